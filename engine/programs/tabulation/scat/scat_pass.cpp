// SCTPAR: the statements (scat_params.cpp), the dataset, the one pass that scales every value
// to an integer in units of its last decimal and writes the case records, and the table of the
// variables' statistics.
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/field_numbers.h"
#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/files/formatted_io.h"
#include "engine/files/little_endian.h"
#include "engine/files/scratch_units.h"
#include "engine/programs/tabulation/scat/scat_state.h"
#include "engine/programs/tabulation/scat/scat_stats.h"

namespace korva::scat {

// Defined in scat_params.cpp; the two signatures must stay the same.
void read_statements(ScatState& s, Workspace& W);

namespace {

constexpr int32_t kAlphabetic = 1;
// Largest value scaled by its decimals; a larger one is taken as it stands.
constexpr float kLargestScaled = 999999;
// Missing-data codes from which a code is not scaled.
constexpr int64_t kMd1Blank = 1500000000;
constexpr int64_t kMd2Blank = 1600000000;
// A maximum above it marks the variable's line.
constexpr int64_t kMarkedMaximum = 999999998;
// Items in order: variable number, name, scale factor, minimum, maximum, count-independent mean
// and deviation, number of valid cases, mark. The list in variable_table must follow it.
constexpr std::string_view kTableLine = "('0',I5,5X,A24,3I13,2F15.2,I13,2X,A8)";

// Whole-number multiplication keeps the factor exact; d = 0 gives 1.
int64_t power_of_ten(int32_t d) {
    int64_t p = 1;
    for (int32_t k = 0; k < d; ++k) p *= 10;
    return p;
}

// The dictionary word holds the bits of a float, so it is reinterpreted and not converted.
float md_value(int32_t word) { return std::bit_cast<float>(word); }

// Rounding is needed because decimals are inexact in a float: 0.29 with d = 2 comes to about
// 28.999999, which must become 29 and not 28.
int64_t scaled(float v, int32_t d) {
    if (d == 0 || v > kLargestScaled) return RDRFLD(v);
    return std::llround(double(v) * double(power_of_ten(d)));
}

// A missing-data code in scaled units: converted, then multiplied unless it is the blank code.
int64_t scaled_code(float code, int32_t d, int64_t blank) {
    // With d = 2 a code that converts to 99 becomes 9900, the scale of the values it is compared
    // with.
    const int64_t whole = RDRFLD(code);
    return whole >= blank ? whole : whole * power_of_ten(d);
}

// Runs after read_statements, since it opens the dataset for the finished variable list. It fills
// the decimals that the pass and the table scale by.
void open_dataset(ScatState& s, Workspace& W) {
    const int32_t dataset = program::open_real_input(
        s.suffix, s.dictionary_print, msg::kSctDictionarySection, s.variables, s.variable_count,
        s.bad_data, s.filter, s.record_length, W);
    if (dataset < 0) end_step();
    s.dataset = dataset;
    s.dataset_open = true;
    for (int32_t p = 1; p <= s.variable_count; ++p) {
        if (VARTYP(s.dataset, W, p) == kAlphabetic)
            program::fail_step(program::Printing::Direct, msg::kSctAlphabetic);
        // Decimals are indexed by list position from 1, the variables from 0. A negative variable
        // number takes NDEC, the others their dictionary decimals.
        s.decimals[std::size_t(p)] =
            s.variables[std::size_t(p - 1)] < 0 ? s.recode_decimals : VARDEC(s.dataset, W, p);
    }
}

// Reads each case once, scales its variables, adds the valid ones to the statistics and writes the
// case record. Missing values stay in the record as kMissing, so a case is written whatever it
// lacks.
void data_pass(ScatState& s, Workspace& W) {
    const bool test_md1 = s.missing == kBoth || s.missing == kMd1Only;
    const bool test_md2 = s.missing == kBoth || s.missing == kMd2Only;
    std::vector<char> record(std::size_t(std::max(s.record_length, 1)), ' ');
    // Element 0 is unused. The arrays are reused, and each case overwrites the entries of all
    // listed variables and weights.
    std::array<int64_t, kMaxVariables + 1> values{};
    std::array<int32_t, kMaxVariables + 1> flags{};
    for (;;) {
        // Tested before the read, so a limit of 100 stops after exactly 100 cases.
        if (s.cases_read == s.case_limit) {
            write_message(kResultsUnit, msg::kSctCaseLimit, {s.cases_read});
            break;
        }
        int32_t status = 0;
        RDCASE(s.dataset, TextRef(record.data(), int(record.size())), status, W);
        if (status > 1) end_step();
        if (status == 1) {
            write_message(kResultsUnit, msg::kSctEndOfData, {s.cases_read});
            break;
        }
        ++s.cases_read;
        for (int32_t p = 1; p <= s.variable_count; ++p) {
            // WRKLOC counts from 1, hence the step back.
            const float v = load_f32(record.data() + WRKLOC(s.dataset, W, p) - 1);
            const float md1 = md_value(VARMD1(s.dataset, W, p));
            const float md2 = md_value(VARMD2(s.dataset, W, p));
            // The second code is a bound whose sign gives its direction: 99 catches 99 and above,
            // -9 catches -9 and below.
            const bool equal = test_md1 && v == md1;
            const bool beyond = test_md2 && ((md2 >= 0 && v >= md2) || (md2 < 0 && v <= md2));
            // An absent code is a marker (1.5E9, 1.6E9) that catches large values too.
            const bool by_code =
                (equal && md1 != kMd1AbsentReal) || (beyond && md2 != kMd2AbsentReal);
            int64_t& value = values[std::size_t(p)];
            VariableStatistics& st = s.statistics[std::size_t(p)];
            const int32_t d = s.decimals[std::size_t(p)];
            // Counted before the missing test, so a large value caught only by an absent code's
            // marker is still reported.
            if (!by_code && v != kMd1AbsentReal && scaled(v, d) >= kMissingFrom) ++st.too_large;
            if (equal || beyond) {
                value = kMissing;
                continue;
            }
            value = scaled(v, d);
            st.minimum = std::min(st.minimum, value);
            st.maximum = std::max(st.maximum, value);
            // Summed as doubles because ten squares of 1000000000 already exceed an int64_t.
            st.sum += double(value);
            st.squares += double(value) * double(value);
            ++st.count;
        }
        // Weights are judged after the variable loop, which has filled their scaled values. Both
        // codes apply here, whatever the missing-data option says.
        for (int32_t w = 1; w <= s.weight_count; ++w) {
            const int32_t p = s.weights[std::size_t(w)];
            const int32_t d = s.decimals[std::size_t(p)];
            const int64_t value = values[std::size_t(p)];
            const int64_t md1 = scaled_code(md_value(VARMD1(s.dataset, W, p)), d, kMd1Blank);
            const int64_t md2 = scaled_code(md_value(VARMD2(s.dataset, W, p)), d, kMd2Blank);
            // A negative second code needs no test of its own, as values below 1 are already
            // invalid.
            const bool invalid =
                value < 1 || value == kMissing || value == md1 || (md2 >= 0 && md2 <= value);
            flags[std::size_t(w)] = invalid ? 0 : 1;
        }
        write_case(s, values, flags);
    }
    // The bad values are asked for before the dataset is closed.
    if (const int32_t bad = DSNBAD(s.dataset, W); bad != 0)
        write_message(kResultsUnit, msg::kSctBadValues, {bad});
    if (const int32_t bad_cases = CLSDS(s.dataset, 0, W); bad_cases > 0)
        write_message(kResultsUnit, msg::kSctBadDataCases, {bad_cases});
    if (s.cases_read == 0) program::fail_step(program::Printing::Direct, msg::kSctNoCases);
    for (int32_t p = 1; p <= s.variable_count; ++p) {
        const int32_t too_large = s.statistics[std::size_t(p)].too_large;
        if (too_large == 0) continue;
        const std::string id = program::variable_identifier(s.variables[std::size_t(p - 1)]);
        show_error(1, msg::kSctTooLargeValues, {too_large, std::string_view(id)});
    }
}

// A new section of level 3 named by message section, and a heading block holding heading.
void section_with_heading(int32_t section, int32_t heading) {
    int32_t tag = 0;
    int32_t parent = 0;
    TAGNEW(3, tag, parent);
    SECOUT(tag, 3, parent, message_text(section), 0, 0);
    HBEGIN(2);
    write_message(kResultsUnit, heading);
    HEND();
}

void variable_table(ScatState& s, Workspace& W) {
    bool marked = false;
    for (int32_t p = 1; p <= s.variable_count; ++p) {
        const VariableStatistics& st = s.statistics[std::size_t(p)];
        const int32_t number = s.variables[std::size_t(p - 1)];
        // Skipping the variable also keeps the divisions below from a zero count.
        if (st.count == 0) {
            show_error(1, msg::kSctNoValidValue, {number});
            continue;
        }
        std::string mark(8, ' ');
        // 999999998 is not marked, 999999999 is. The text is cut or padded to the 8 places of the
        // format.
        if (st.maximum > kMarkedMaximum) {
            mark = message_text(msg::kSctMark).substr(0, 8);
            mark.resize(8, ' ');
            marked = true;
        }
        // The figures stay in scaled units, and the table prints the factor beside them: 12.34
        // with two decimals counts as 1234 with factor 100.
        const double mean = st.sum / st.count;
        // Mean of the squares less the square of the mean, with divisor n: for 2 and 4 it is 20 /
        // 2 - 9 = 1.
        const double variance = st.squares / st.count - mean * mean;
        double sd = 0;
        // Rounding can push the variance of nearly equal values just below 0; the deviation then
        // stays 0 instead of the root of a negative number.
        if (variance < 0) {
            write_message(kResultsUnit, msg::kSctNegativeVariance,
                          {number, variance, mean, st.squares, st.count});
        } else {
            sd = std::sqrt(variance);
        }
        if (p == 1) {
            section_with_heading(msg::kSctVariableSection, msg::kSctVariableHeading);
            write_message(kResultsUnit, msg::kSctVariableColumns);
        }
        FixedText<24> name;
        VARNAM(s.dataset, W, p, name.ref());
        write_unit(kResultsUnit, kTableLine,
                   {number, name.str(), power_of_ten(s.decimals[std::size_t(p)]), st.minimum,
                    st.maximum, mean, sd, st.count, std::string_view(mark)});
    }
    section_with_heading(msg::kSctPlotSection, msg::kSctPlotHeading);
    write_message(kResultsUnit, msg::kSctPlotNote);
    if (marked) write_message(kResultsUnit, msg::kSctMarkNote);
}

}  // namespace

// Returns 0 when the request and case units are ready to read, and -1 when a case limit of 0 asked
// for the parameters alone. The order is fixed: the statements give the variable list, the opened
// dataset the decimals, and the pass the statistics for the table.
int32_t SCTPAR(ScatState& s, Workspace& W) {
    program::open_program(program::Printing::Direct, msg::kSctHeading, msg::kSctBanner);
    read_statements(s, W);
    open_dataset(s, W);
    if (s.case_limit == 0) {
        write_message(kResultsUnit, msg::kSctParametersOnly);
        return -1;
    }
    data_pass(s, W);
    variable_table(s, W);
    // Each unit is closed off with an end-of-file and rewound, so that reading starts at its first
    // record.
    unit_end_file(kRequestUnit);
    unit_rewind(kRequestUnit);
    unit_end_file(kCaseUnit);
    unit_rewind(kCaseUnit);
    return 0;
}

}  // namespace korva::scat
