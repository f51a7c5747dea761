// RANK's classification by outranking: one statement of thresholds after another, each read
// from the setup and applied to all the ranked cases, with the classes it forms. An erroneous
// statement does not stop the others but fails the step.
#include <array>
#include <cstdio>
#include <string>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/programs/common/keyword_table_builder.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/rank/rank_lines.h"
#include "engine/programs/rank/rank_stats.h"

namespace korva::rank {

namespace {

// Reads threshold statements in a loop until the setup has no more, and for each valid one derives
// the outranking relation from the ranked cases, forms the classes and prints them. The loop in
// RNKCLS only remembers that something went wrong and goes on, so one run reports on every
// statement; the verdict comes after the last. Values are used by their position in this table, so
// its order must match the order in which RNKCLS fills the thresholds.
constexpr auto kTable = program::keyword_table(
    program::integer_keyword("DCON", 1, 1),
    program::integer_keyword("PCON", 1, 51),
    program::integer_keyword("DDIS", 1, 2),
    program::integer_keyword("PDIS", 1, 10));
constexpr int32_t kEntries = kTable.entry_count();

// The number is set in four columns after the heading, so statement 3 ends in three blanks and a
// 3.
void open_statement(int32_t number, const OutrankingThresholds& t) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%4d", number);
    open_subsection(message_text(msg::kRnkClassesStatement) + suffix);
    HBEGIN(2);
    program::show(program::Printing::Direct, msg::kRnkClassesHeading);
    HEND();
    program::show(program::Printing::Direct, msg::kRnkThresholds);
    program::show(program::Printing::Direct, msg::kRnkConcordanceDistance,
                  {t.concordance_distance});
    program::show(program::Printing::Direct, msg::kRnkConcordanceLevel, {t.concordance_level});
    program::show(program::Printing::Direct, msg::kRnkDiscordanceDistance,
                  {t.discordance_distance});
    program::show(program::Printing::Direct, msg::kRnkDiscordanceLevel, {t.discordance_level});
}

// Prints the classes of one statement; false when no class could be formed.
bool print_classes(const RankRun& s, const Classes& c) {
    // Classes are numbered from 1 again for each statement.
    int32_t number = 0;
    for (const Members& members : c.classes) {
        program::show(program::Printing::Direct, msg::kRnkClass, {++number});
        program::show(program::Printing::Direct, msg::kRnkClassMembers);
        print_code_name_list(s, members);
        if (has_unfilled(s, members))
            program::show(program::Printing::Direct, msg::kRnkUnfilledMember);
    }
    switch (c.end) {
        case ClassEnd::Complete:
            break;
        case ClassEnd::NoFirstClass:
            program::show_error(2, msg::kRnkNoFirstClass);
            break;
        case ClassEnd::Cycle:
            program::show(program::Printing::Direct, msg::kRnkNoFurtherClass);
            // Lists the codes that got into no class, ten to a line in fields of 8 columns.
            put("(/,6(10I8,/))", code_items(s, c.left));
            if (has_unfilled(s, c.left))
                program::show(program::Printing::Direct, msg::kRnkUnfilledLeft);
            break;
        case ClassEnd::OneClass:
            program::show_error(1, msg::kRnkOneClass);
            break;
    }
    // A cycle or a single class still counts as success, though it is reported; only the lack of a
    // first class fails.
    return c.end != ClassEnd::NoFirstClass;
}

}  // namespace

bool RNKCLS(const RankRun& s) {
    program::open_section(msg::kRnkClassesSection);
    TAGLEV(4);
    int32_t statements = 0;
    bool erroneous = false;
    bool classless = false;  // a statement formed no class
    for (;;) {
        // Set up anew in each pass, so no value carries over from the statement before.
        std::array<int32_t, kEntries> slots{};
        std::array<int32_t, kEntries> v{};
        std::array<char, 4> strings{};
        const int32_t result = program::read_parameters(kTable.words(), slots, v, strings);
        // Result 2 ends the loop and 1 marks an erroneous statement, which is skipped without a
        // number: of three statements with the second wrong, the others print as 1 and 2.
        if (result == 2) break;
        if (result == 1) {
            erroneous = true;
            continue;
        }
        const OutrankingThresholds t{v[0], v[1], v[2], v[3]};
        open_statement(++statements, t);
        if (!print_classes(s, outranking_classes(outranking(s.cases, t)))) classless = true;
    }
    // One erroneous statement fails the step even if others formed classes; the extra message
    // comes only when none was valid.
    if (erroneous) {
        if (statements == 0) program::show_error(2, msg::kRnkNoValidClassStatement);
        return false;
    }
    // Reached without errors, so the setup held no statement at all, which is an error as well.
    if (statements == 0) {
        program::show_error(2, msg::kRnkNoClassStatement);
        return false;
    }
    return !classless;
}

}  // namespace korva::rank
