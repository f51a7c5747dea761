// TABPAS: the one pass over the input dataset. Every accepted case's values become integer
// codes in units of their last decimal, every labelled filter is decided on it, and the case is
// stored column-wise in blocks on work file ISR01, from which every table is built.
#include <algorithm>
#include <vector>

#include "engine/core/filter_evaluation.h"
#include "engine/core/little_endian.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/data/case_reader.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/input_dataset.h"
#include "engine/data/keyed_work_files.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// Values above it are stored as they stand, not scaled.
constexpr float kScaledValueBound = 999999;
constexpr int32_t kTrue = -1;

void print_format(int32_t number, std::initializer_list<FormatValue> items) {
    PRTLIN(TextView(format_message(number, items)));
}

void write_block(const TablesState& s, const std::vector<int32_t>& block) {
    const int32_t bytes = s.block_cases * 4;
    std::vector<char> record(std::size_t(bytes), ' ');
    for (int32_t i = 0; i < s.values_per_case; ++i) {
        for (int32_t k = 0; k < s.block_cases; ++k)
            store_i32(record.data() + 4 * k, block[std::size_t(i * s.block_cases + k)]);
        int32_t key = 0;
        ISRWRT(TextView(std::string_view("01")), key, TextView(record.data(), bytes), bytes);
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
    const int32_t n = s.variable_count;
    std::vector<int32_t> location(static_cast<std::size_t>(n));
    std::vector<int32_t> scale(location.size());
    for (int32_t i = 1; i <= n; ++i) {
        location[std::size_t(i - 1)] = WRKLOC(s.dataset, W, i);
        const bool recoded = s.variables[std::size_t(i - 1)] < 0;
        scale[std::size_t(i - 1)] =
            power_of_ten(recoded ? s.recode_decimals : VARDEC(s.dataset, W, i));
    }
    std::vector<char> record(std::size_t(std::max(s.record_length, 1)), ' ');
    std::vector<int32_t> block(std::size_t(s.values_per_case * s.block_cases), 0);
    const int32_t B = s.block_cases;
    bool reading = true;
    while (reading) {
        int32_t in_block = 0;
        for (int32_t k = 0; k < B; ++k) {
            if (s.case_limit >= 0 && s.cases_read >= s.case_limit) {
                print_format(msg::kTabCaseLimit, {s.case_limit});
                reading = false;
                break;
            }
            int32_t status = 0;
            RDCASE(s.dataset, TextRef(record.data(), int(record.size())), status, W);
            if (status >= 2) return 1;
            if (status == 1) {
                reading = false;
                break;
            }
            ++s.cases_read;
            ++in_block;
            for (int32_t i = 0; i < n; ++i) {
                const float v = load_f32(record.data() + location[std::size_t(i)] - 1);
                block[std::size_t(i * B + k)] =
                    scaled_code(v, scale[std::size_t(i)], kScaledValueBound);
            }
            for (std::size_t f = 0; f < s.filters.size(); ++f) {
                const bool pass =
                    FLTAPP(std::span<const unsigned char>(
                               W.bytes(s.filters[f].location, kFilterBytes), kFilterBytes),
                           W, s.dataset, TextView(record.data(), int(record.size())));
                block[std::size_t((n + int32_t(f)) * B + k)] = pass ? kTrue : 0;
            }
        }
        if (in_block > 0) {
            ++s.block_count;
            write_block(s, block);
        }
    }
    const int32_t from_file = CLSDS(s.dataset, 0, W);
    print_format(msg::kTabCasesRead, {n, s.cases_read});
    if (from_file > 0) print_format(msg::kTabDataCasesRead, {from_file});
    if (const int32_t bad = DSNBAD(s.dataset, W); bad > 0) print_format(msg::kTabBadValues, {bad});
    return s.cases_read == 0 ? 1 : 0;
}

}  // namespace korva::tables
