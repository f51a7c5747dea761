// TABPAS: the one pass over the input dataset. Every accepted case's values become integer
// codes in units of their last decimal, every labelled filter is decided on it, the first
// unweighted, unfiltered tables count it, and unless they are all the tables the case is stored
// column-wise in blocks on work file ISR01, from which the other tables are built.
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

// Appends values first..first+count-1 of the block (B each) as one record of width values;
// record is the write buffer, kept from write to write.
void append_values(std::string_view file, const std::vector<int32_t>& block, int32_t B,
                   int32_t first, int32_t count, int32_t width, std::vector<char>& record) {
    int32_t key = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // The block's own bytes are the record's.
        if (count * B == width) {
            ISRWRT(TextView(file), key,
                   TextView(reinterpret_cast<const char*>(&block[std::size_t(first * B)]),
                            width * 4),
                   width * 4);
            return;
        }
    }
    record.assign(std::size_t(width) * 4, 0);
    for (int32_t k = 0; k < count * B; ++k)
        store_i32(record.data() + 4 * k, block[std::size_t(first * B + k)]);
    ISRWRT(TextView(file), key, TextView(record.data(), int(record.size())), int(record.size()));
}

// Blocks of more than 200 cases go straight to ISR01, one record per value; smaller ones to
// ISR02, g values to a record, for the regrouping.
void write_block(const TablesState& s, const std::vector<int32_t>& block, int32_t g,
                 std::vector<char>& record) {
    const int32_t B = s.block_cases;
    if (g == 1) {
        for (int32_t i = 0; i < s.values_per_case; ++i)
            append_values("01", block, B, i, 1, B, record);
        return;
    }
    for (int32_t first = 0; first < s.values_per_case; first += g)
        append_values("02", block, B, first, std::min(g, s.values_per_case - first), B * g,
                      record);
}

// Groups of g blocks of ISR02 become one block of B * g cases of ISR01, so that a table's read
// of one value touches few records when the cases have many values.
void regroup(TablesState& s, int32_t g) {
    const int32_t B = s.block_cases;
    const int32_t groups = (s.values_per_case + g - 1) / g;
    const int32_t wide = B * g;
    std::vector<char> record(std::size_t(wide) * 4);
    std::vector<char> written;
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
            for (int32_t v = 0; v < values; ++v)
                append_values("01", merged, wide, v, 1, wide, written);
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

// The codes of count values stride bytes apart from first into codes. A value whose code in
// units is a whole number below 2^24 in size is that code, found without coded_value's steps
// and without a branch on the value; the others are then coded one by one.
void code_values(const char* first, std::size_t stride, int32_t count, const LargeValueTest& t,
                 int32_t& too_large, int32_t* codes) {
    bool all_whole = true;
    for (int32_t k = 0; k < count; ++k) {
        const float v = load_f32(first + std::size_t(k) * stride);
        const float units =
            t.scale >= 2 && v <= kScaledValueBound ? float(double(v) * t.scale) : v;
        const bool small = std::fabs(units) < kWholeFloatBound;
        const auto whole = int32_t(small ? units : 0.0f);
        all_whole &= small & (float(whole) == units);
        codes[k] = whole;
    }
    if (all_whole) return;
    for (int32_t k = 0; k < count; ++k) {
        const float v = load_f32(first + std::size_t(k) * stride);
        const float units =
            t.scale >= 2 && v <= kScaledValueBound ? float(double(v) * t.scale) : v;
        if (std::fabs(units) >= kWholeFloatBound || float(codes[k]) != units)
            codes[k] = coded_value(v, t, too_large);
    }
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
    // The requests read from their file once, for the tallies and for the blocks.
    std::vector<TableRequest> requests;
    for (int32_t number = 1; number <= s.table_count; ++number)
        requests.push_back(stored_request(number));
    s.tallies = DenseCodeTally::of_requests(s.table_count, s.missing, [&](int32_t number) {
        return requests[std::size_t(number - 1)];
    });
    // The case blocks are for the tables built and not tallied (a request whose filter name was
    // not found is not built).
    const std::size_t built = std::size_t(std::count_if(
        requests.begin(), requests.end(), [](const TableRequest& r) { return !r.names_unknown_filter(); }));
    const bool keep_blocks = s.matrix_mode || s.tallies.size() < built;
    std::vector<char> record(std::size_t(std::max(s.record_length, 1)), ' ');
    std::vector<int32_t> block(std::size_t(s.values_per_case * s.block_cases), 0);
    std::vector<char> written;
    const int32_t B = s.block_cases;
    int32_t in_block = 0;
    // Cases in_block.. of the block from count working records stride bytes apart; a full
    // block goes to the work file.
    auto store_cases = [&](const char* first, std::size_t stride, int32_t count) {
        s.cases_read += count;
        for (int32_t i = 0; i < n; ++i)
            code_values(first + location[std::size_t(i)] - 1, stride, count,
                        tests[std::size_t(i)], too_large[std::size_t(i)],
                        &block[std::size_t(i * B + in_block)]);
        for (DenseCodeTally& tally : s.tallies) {
            const int32_t col = tally.col_value();
            tally.add(&block[std::size_t((tally.row_value() - 1) * B + in_block)],
                      col != 0 ? &block[std::size_t((col - 1) * B + in_block)] : nullptr, count);
        }
        // The filters read the whole record, as RDCASE leaves it.
        for (int32_t k = 0; k < count && !s.filters.empty(); ++k) {
            const char* working = first + std::size_t(k) * stride;
            if (working != record.data()) std::memcpy(record.data(), working, stride);
            for (std::size_t f = 0; f < s.filters.size(); ++f) {
                const bool pass =
                    FLTAPP(std::span<const unsigned char>(
                               W.bytes(s.filters[f].location, kFilterBytes), kFilterBytes),
                           W, s.dataset, TextView(record.data(), int(record.size())));
                block[std::size_t((n + int32_t(f)) * B + in_block + k)] = pass ? kTrue : 0;
            }
        }
        in_block += count;
        if (in_block == B) {
            ++s.block_count;
            if (keep_blocks) write_block(s, block, g, written);
            in_block = 0;
        }
    };
    bool made_ahead = true;  // cases may come converted ahead
    for (;;) {
        if (s.case_limit >= 0 && s.cases_read >= s.case_limit) {
            print_format(msg::kTabCaseLimit, {s.case_limit});
            break;
        }
        if (made_ahead) {
            const int32_t most = s.case_limit >= 0
                                     ? std::min(B - in_block, s.case_limit - s.cases_read)
                                     : B - in_block;
            const MadeCases made = take_cases_made(s.dataset, most, int32_t(record.size()), W);
            made_ahead = made.count != kNoCasesMade;
            if (made.count > 0) {
                store_cases(made.records, std::size_t(made.stride), made.count);
                continue;
            }
        }
        int32_t status = 0;
        RDCASE(s.dataset, TextRef(record.data(), int(record.size())), status, W);
        if (status >= 2) return 1;
        if (status == 1) break;
        store_cases(record.data(), record.size(), 1);
    }
    if (in_block > 0) {
        ++s.block_count;
        if (keep_blocks) write_block(s, block, g, written);
    }
    const int32_t read = DSNRD(s.dataset, W);
    CLSDS(s.dataset, 0, W);
    if (s.cases_read > 0 && g > 1 && keep_blocks) regroup(s, g);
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
