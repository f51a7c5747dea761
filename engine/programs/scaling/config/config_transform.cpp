// The transformation statements that follow CONFIG's parameter statement with TRAN: each a
// rotation of two dimensions by an angle or a translation of one dimension by an amount,
// printed or plotted after it when asked.
#include <array>
#include <cmath>

#include "engine/core/keyword_reader.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/scaling/config/config_print.h"
#include "engine/programs/scaling/config/config_run.h"
#include "engine/programs/scaling/config/config_stats.h"

namespace korva::config {

namespace {

// Reads the transformation statements one at a time and applies each to the configuration held in
// the run, until the input ends or a statement fails. The loop in transformations has
// read_statement decode a statement, open_transformation start its section of the listing, and
// apply check the dimensions, change run.c and print or plot the result. The changes accumulate:
// each statement works on the coordinates that the one before it left.
constexpr auto kTable = program::keyword_table(
    program::real_keyword("DEGR", 1, 0.0f),
    program::integer_keyword("DIME", 2, 0),
    program::real_keyword("ADD", 1, 0.0f),
    program::word_set_keyword("PRIN", {"CONF", "PLOT"}));
// kEntries relies on PRIN being the last entry of kTable; an entry added after it must take its
// place here.
constexpr int32_t eDegr = kTable.entry_number("DEGR"), eDime = kTable.entry_number("DIME"),
                  eAdd = kTable.entry_number("ADD"), ePrin = kTable.entry_number("PRIN"),
                  kEntries = ePrin;

// One word for DEGR, two for DIME, one for ADD and two for PRIN: 1 + 2 + 1 + 2 = 6.
constexpr int32_t kValueWords = 6;
// An amount smaller than this makes the statement a rotation.
constexpr float kNoAmount = 0.001f;

struct Statement {
    float degrees = 0;
    int32_t d1 = 0, d2 = 0;
    float amount = 0;
    bool print = false, plot = false;
};

// RDPARM's result; the statement in st when 0.
int32_t read_statement(Statement& st) {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 4> strings{};
    PRMRST();
    const int32_t result = RDPARM(kTable.words(), slots, kEntries, 1, values, strings);
    // Entry numbers and slots both count from 1. With DIME's slot at 2, value(eDime, 1) reads
    // values[2], the second dimension.
    auto value = [&](int32_t entry, int32_t k = 0) {
        return values[size_t(slots[size_t(entry - 1)] - 1 + k)];
    };
    // The slots start as zeros, and a zero slot would index before the start of values, so nothing
    // is decoded unless the result is 0.
    if (result != 0) return result;
    st.degrees = word_real(value(eDegr));
    st.d1 = value(eDime, 0);
    st.d2 = value(eDime, 1);
    st.amount = word_real(value(eAdd));
    st.print = value(ePrin, 0) != 0;
    st.plot = value(ePrin, 1) != 0;
    return 0;
}

void open_transformation(const ConfigRun& run, int32_t t) {
    std::vector<std::string> number;
    format_write("(I4)", std::initializer_list<FormatValue>{t}, number);
    const std::string name = message_text(msg::kCfgTransformSection) + number.front();
    int32_t tag = 0, parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, TextView(name), 0, 0);
    title_line(run);
    heading(msg::kCfgTransformHeading, {t});
}

bool within(int32_t d, int32_t m) { return d >= 1 && d <= m; }

// Applies one statement; false when its dimensions do not fit it.
bool apply(ConfigRun& run, Statement st) {
    Configuration& c = run.c;
    // ADD alone decides the kind: with ADD 0.5 the statement is a translation and its DEGR is not
    // used.
    if (std::fabs(st.amount) < kNoAmount) {
        // In two dimensions there is only one pair to turn, so a missing second dimension selects
        // 1 and 2, whatever the first one was.
        if (st.d2 == 0 && c.m == 2) {
            st.d1 = 1;
            st.d2 = 2;
        }
        if (!within(st.d1, c.m) || !within(st.d2, c.m) || st.d1 == st.d2) {
            fail(run, msg::kCfgBadDimensions);
            return false;
        }
        program::show(program::Printing::Layout, msg::kCfgRotation, {st.d1, st.d2, st.degrees});
        if (st.print) program::show(program::Printing::Layout, msg::kCfgRotationPrinted);
        if (st.plot) program::show(program::Printing::Layout, msg::kCfgRotationPlotted);
        rotate(c, st.d1, st.d2, st.degrees);
    } else {
        // A translation moves one dimension, so a second one is refused rather than ignored: DIME
        // 1, 2 with ADD 0.5 fails.
        if (st.d2 != 0 || !within(st.d1, c.m)) {
            fail(run, msg::kCfgBadDimensions);
            return false;
        }
        program::show(program::Printing::Layout, msg::kCfgTranslation, {st.d1, st.amount});
        if (st.print) program::show(program::Printing::Layout, msg::kCfgTranslationPrinted);
        if (st.plot) program::show(program::Printing::Layout, msg::kCfgTranslationPlotted);
        if (!st.print && !st.plot)
            program::show_in_block(1, program::Printing::Layout, msg::kCfgTranslationUnseen);
        translate(c, st.d1, st.amount);
    }
    // Output comes after the change, so it shows the transformed coordinates.
    if (st.print) print_configuration(c, false);
    if (st.plot) CFPLOT(run, false);
    return true;
}

}  // namespace

bool transformations(ConfigRun& run) {
    bool printed_last = false;
    for (int32_t t = 1;; ++t) {
        Statement st;
        const int32_t result = read_statement(st);
        if (result == 1) {
            fail(run, msg::kCfgTransformErrors);
            return false;
        }
        if (result == 2) {
            if (t == 1) {
                EBEGIN(2);
                program::show(program::Printing::Layout, msg::kCfgNoTransforms);
                EEND();
            }
            // The final configuration is printed once: a print after an earlier statement does not
            // count, because later statements have changed the coordinates since.
            if (!printed_last) print_configuration(run.c, false);
            return true;
        }
        open_transformation(run, t);
        if (!apply(run, st)) return false;
        printed_last = st.print;
    }
}

}  // namespace korva::config
