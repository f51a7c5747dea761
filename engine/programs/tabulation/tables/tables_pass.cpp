// TABPAS: the one pass over the input dataset. Every accepted case's values become integer
// codes in units of their last decimal, every labelled filter is decided on it, and the case is
// stored column-wise in blocks on work file ISR01, from which every table is built.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cases/case_reader.h"
#include "engine/cases/input_dataset.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/dictionary_records.h"
#include "engine/data/filter_evaluation.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/little_endian.h"
#include "engine/programs/common/program_frame.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// Values above it are stored as they stand, not scaled.
constexpr float kScaledValueBound = 999999;
constexpr int32_t kTrue = -1;

void print_format(int32_t number, std::initializer_list<FormatValue> items) {
    PRTLIN(TextView(format_message(number, items)));
}

// Appends values first..first+count-1 of the block (B each) as one record of width values.
void append_values(std::string_view file, const std::vector<int32_t>& block, int32_t B,
                   int32_t first, int32_t count, int32_t width) {
    std::vector<char> record(std::size_t(width) * 4, 0);
    for (int32_t k = 0; k < count * B; ++k)
        store_i32(record.data() + 4 * k, block[std::size_t(first * B + k)]);
    int32_t key = 0;
    ISRWRT(TextView(file), key, TextView(record.data(), int(record.size())), int(record.size()));
}

// Blocks of more than 200 cases go straight to ISR01, one record per value; smaller ones to
// ISR02, g values to a record, for the regrouping.
void write_block(const TablesState& s, const std::vector<int32_t>& block, int32_t g) {
    const int32_t B = s.block_cases;
    if (g == 1) {
        for (int32_t i = 0; i < s.values_per_case; ++i) append_values("01", block, B, i, 1, B);
        return;
    }
    for (int32_t first = 0; first < s.values_per_case; first += g)
        append_values("02", block, B, first, std::min(g, s.values_per_case - first), B * g);
}

// Groups of g blocks of ISR02 become one block of B * g cases of ISR01, so that a table's read
// of one value touches few records when the cases have many values.
void regroup(TablesState& s, int32_t g) {
    const int32_t B = s.block_cases;
    const int32_t groups = (s.values_per_case + g - 1) / g;
    const int32_t wide = B * g;
    std::vector<char> record(std::size_t(wide) * 4);
    int32_t super_blocks = 0;
    for (int32_t first = 1; first <= s.block_count; first += g, ++super_blocks) {
        const int32_t blocks = std::min(g, s.block_count - first + 1);
        for (int32_t j = 1; j <= groups; ++j) {
            const int32_t values = std::min(g, s.values_per_case - (j - 1) * g);
            std::vector<int32_t> merged(std::size_t(values) * std::size_t(wide), 0);
            for (int32_t b = 0; b < blocks; ++b) {
                int32_t key = (first + b - 1) * groups + j;
                ISRRD(TextView(std::string_view("02")), key,
                      TextRef(record.data(), int(record.size())));
                for (int32_t v = 0; v < values; ++v)
                    for (int32_t k = 0; k < B; ++k)
                        merged[std::size_t(v * wide + b * B + k)] =
                            load_i32(record.data() + 4 * (v * B + k));
            }
            for (int32_t v = 0; v < values; ++v) append_values("01", merged, wide, v, 1, wide);
        }
    }
    s.block_cases = wide;
    s.block_count = super_blocks;
}

// How the pass tells a list variable's values beyond the codes TABLES takes from the values its
// dictionary codes make missing.
struct LargeValueTest {
    int32_t scale = 1;
    int32_t md1 = 0, md2 = 0;  // in the variable's codes
    bool md1_declared = false, md2_declared = false;
};

LargeValueTest large_value_test(const TablesState& s, Workspace& W, int32_t position,
                                int32_t scale) {
    const float md1 = std::bit_cast<float>(VARMD1(s.dataset, W, position));
    const float md2 = std::bit_cast<float>(VARMD2(s.dataset, W, position));
    const bool md1_on = s.missing == kMd1Only || s.missing == kBoth;
    const bool md2_on = s.missing == kMd2Only || s.missing == kBoth;
    return {scale, scaled_missing_code(md1, scale), scaled_missing_code(md2, scale),
            md1_on && md1 != kMd1AbsentReal, md2_on && md2 != kMd2AbsentReal};
}

// The code of v, held whole when it lies beyond the codes taken (the 32-bit code of a value
// past the largest field would otherwise read as the marker 1.5E9); counted when no dictionary
// code makes it missing.
int32_t coded_value(float v, const LargeValueTest& t, int32_t& too_large) {
    const int32_t code = scaled_code(v, t.scale, kScaledValueBound);
    const double units =
        t.scale >= 2 && v <= kScaledValueBound ? double(float(double(v) * t.scale)) : double(v);
    if (!(units > kAbsentMd1 || units < -kAbsentMd1)) return code;
    const int32_t whole = int32_t(std::clamp(std::round(units), -2147483647.0, 2147483647.0));
    const bool by_code = (t.md1_declared && whole == t.md1) ||
                         (t.md2_declared && ((t.md2 >= 0 && whole >= t.md2) ||
                                             (t.md2 < 0 && whole <= t.md2)));
    if (!by_code) ++too_large;
    return whole;
}

}  // namespace

int32_t block_record(const TablesState& s, int32_t block, int32_t value) {
    return (block - 1) * s.values_per_case + value;
}

int32_t TABPAS(TablesState& s, Workspace& W) {
    s.cases_read = 0;
    s.block_count = 0;
    s.block_cases = std::min(kBlockValues / std::max(s.values_per_case, 1), kMaxBlockCases);
    // Blocks of at most 200 cases are regrouped g at a time.
    constexpr int32_t kRegroupedBlockCases = 200;
    constexpr int32_t kMostGroupedBlocks = 17;
    const int32_t g = s.block_cases > kRegroupedBlockCases
                          ? 1
                          : std::min(kMaxBlockCases / s.block_cases, kMostGroupedBlocks);
    const int32_t n = s.variable_count;
    std::vector<int32_t> location(static_cast<std::size_t>(n));
    std::vector<LargeValueTest> tests(location.size());
    std::vector<int32_t> too_large(location.size(), 0);
    for (int32_t i = 1; i <= n; ++i) {
        location[std::size_t(i - 1)] = WRKLOC(s.dataset, W, i);
        const bool recoded = s.variables[std::size_t(i - 1)] < 0;
        const int32_t scale = power_of_ten(recoded ? s.recode_decimals : VARDEC(s.dataset, W, i));
        tests[std::size_t(i - 1)] = large_value_test(s, W, i, scale);
    }
    std::vector<char> record(std::size_t(std::max(s.record_length, 1)), ' ');
    std::vector<int32_t> block(std::size_t(s.values_per_case * s.block_cases), 0);
    int32_t made_bytes = 0;  // of each case converted ahead
    const int32_t B = s.block_cases;
    // Case k of the block from its working record.
    auto store_case = [&](const char* working, int32_t k) {
        ++s.cases_read;
        for (int32_t i = 0; i < n; ++i) {
            const float v = load_f32(working + location[std::size_t(i)] - 1);
            block[std::size_t(i * B + k)] =
                coded_value(v, tests[std::size_t(i)], too_large[std::size_t(i)]);
        }
        if (s.filters.empty()) return;
        // The filters read the whole record.
        if (working != record.data())
            std::memcpy(record.data(), working, std::size_t(made_bytes));
        for (std::size_t f = 0; f < s.filters.size(); ++f) {
            const bool pass =
                FLTAPP(std::span<const unsigned char>(
                           W.bytes(s.filters[f].location, kFilterBytes), kFilterBytes),
                       W, s.dataset, TextView(record.data(), int(record.size())));
            block[std::size_t((n + int32_t(f)) * B + k)] = pass ? kTrue : 0;
        }
    };
    bool made_ahead = true;  // cases may come converted ahead
    bool reading = true;
    while (reading) {
        int32_t in_block = 0;
        while (in_block < B) {
            if (s.case_limit >= 0 && s.cases_read >= s.case_limit) {
                print_format(msg::kTabCaseLimit, {s.case_limit});
                reading = false;
                break;
            }
            if (made_ahead) {
                const int32_t most = s.case_limit >= 0 ? std::min(B - in_block, s.case_limit - s.cases_read)
                                                       : B - in_block;
                const MadeCases made = take_cases_made(s.dataset, most, int32_t(record.size()), W);
                made_ahead = made.count != kNoCasesMade;
                made_bytes = made.stride;
                for (int32_t k = 0; k < made.count; ++k)
                    store_case(made.records + std::size_t(k) * std::size_t(made.stride), in_block++);
                if (made.count > 0) continue;
            }
            int32_t status = 0;
            RDCASE(s.dataset, TextRef(record.data(), int(record.size())), status, W);
            if (status >= 2) return 1;
            if (status == 1) {
                reading = false;
                break;
            }
            store_case(record.data(), in_block++);
        }
        if (in_block > 0) {
            ++s.block_count;
            write_block(s, block, g);
        }
    }
    const int32_t read = DSNRD(s.dataset, W);
    CLSDS(s.dataset, 0, W);
    if (s.cases_read > 0 && g > 1) regroup(s, g);
    print_format(msg::kTabCasesRead, {n, s.cases_read});
    if (read > 0) print_format(msg::kTabDataCasesRead, {read});
    if (const int32_t bad = DSNBAD(s.dataset, W); bad > 0) print_format(msg::kTabBadValues, {bad});
    for (int32_t i = 0; i < n; ++i) {
        if (too_large[std::size_t(i)] == 0) continue;
        const std::string id = program::variable_identifier(s.variables[std::size_t(i)]);
        print_format(msg::kTabTooLargeValues, {too_large[std::size_t(i)], std::string_view(id)});
    }
    if (s.cases_read > 0) return 0;
    program::no_case(program::Printing::Paged, read);
    return 1;
}

}  // namespace korva::tables
