// TABNXT and TABBLD: the next table request (one repetition of a REPE request per call) built
// from the counts of the pass or the case blocks of ISR01 into the current table; TABMRG, the
// margins of a bivariate table. A table that cannot be built is reported and skipped here.
#include <algorithm>
#include <bit>
#include <vector>

#include "engine/cases/input_dataset.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/core/small_sorts.h"
#include "engine/data/dictionary_access.h"
#include "engine/data/keyed_work_files.h"
#include "engine/files/little_endian.h"
#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// Turns stored table requests into filled current tables, one table per call. TABNXT takes the
// next request or the next repetition of the present one, sets its code ranges, has accumulate
// collect the cells from a pass tally or from the case blocks, and has TABMRG derive the margins
// of a bivariate table. TABBLD does the same for the request already in s, always from the blocks.
// The position in the requests and in the repetition items lives in TablesState between calls, so
// s.request must be left intact until a repeated request is finished.
constexpr int32_t kAllCodes = 1500000000;

// The B codes of list value (or filter result) value in block, into codes; record is the
// read buffer, kept from read to read.
void read_block_values(const TablesState& s, int32_t block, int32_t value,
                       std::vector<int32_t>& codes, std::vector<char>& record) {
    // A record holds one value for a full block of cases at 4 bytes each. The last block is read
    // at full length too, so callers must stop at its real number of cases.
    record.resize(std::size_t(s.block_cases) * 4);
    int32_t key = block_record(s, block, value);
    ISRRD(TextView(std::string_view("01")), key, TextRef(record.data(), int(record.size())));
    codes.resize(std::size_t(s.block_cases));
    for (int32_t k = 0; k < s.block_cases; ++k)
        codes[std::size_t(k)] = load_i32(record.data() + 4 * k);
}

bool beyond_bivariate_codes(int32_t c) { return c > kLargeCode || c < kSmallestCode; }

// The MD1 codes that keep a row or column out of the margins: none unless that side's MD flag
// and MDVA say so.
struct ExcludedCodes {
    int32_t row, col;
};
ExcludedCodes excluded_codes(const TableRequest& r, int32_t missing) {
    const bool md1 = missing == kMd1Only || missing == kBoth;
    // kAllCodes also serves as the mark for no exclusion: the 16-bit codes that TABMRG compares
    // with it can never equal 1500000000.
    return {r.flag(kMdRow) && md1 ? r.row_md1 : kAllCodes,
            r.flag(kMdCol) && md1 ? r.col_md1 : kAllCodes};
}
ExcludedCodes excluded_codes(const TablesState& s) { return excluded_codes(s.request, s.missing); }

// Sorts out a code that does not fit a bivariate key. It is judged by its value as read, before it
// is replaced: inside the range and not excluded it is kCounted, otherwise kMissing, which
// therefore also covers codes out of range.
Beyond beyond_kind(int32_t c, int32_t low, int32_t high, int32_t excluded) {
    if (!beyond_bivariate_codes(c)) return Beyond::kNo;
    return c >= low && c <= high && c != excluded ? Beyond::kCounted : Beyond::kMissing;
}

// The bounds of request r whose code ranges are set.
CodeBounds ranged_bounds(const TableRequest& r, int32_t missing) {
    const ExcludedCodes excluded = excluded_codes(r, missing);
    return {r.row_low, r.row_high, excluded.row, r.col_low, r.col_high, excluded.col};
}

// MD1 matches one exact code, while MD2 is open-ended and its sign gives the direction: an MD2 of
// 9 makes 9 and above missing, an MD2 of -1 makes -1 and below missing.
bool is_missing(int32_t v, int32_t md1, int32_t md2, int32_t choice) {
    const bool md1_on = choice == kMd1Only || choice == kBoth;
    const bool md2_on = choice == kMd2Only || choice == kBoth;
    return (md1_on && v == md1) || (md2_on && ((md2 >= 0 && v >= md2) || (md2 < 0 && v <= md2)));
}

// Code ranges of the table: all codes when none is given, narrowed by MD2. They are tested on
// the codes as read, so a valid code beyond the 16 bits of a bivariate key stays in the base.
void set_code_ranges(TableRequest& r, int32_t missing) {
    const bool md2 = missing == kMd2Only || missing == kBoth;
    // Whether a range was given can be told only once, because the zeros that mean none are
    // overwritten below. Without ranges_seen, the second repetition of a request would take the
    // filled-in limits for a range of the user's.
    if (!r.ranges_seen) {
        r.row_range_given = r.row_low != 0 || r.row_high != 0;
        r.col_range_given = r.col_low != 0 || r.col_high != 0;
        r.ranges_seen = true;
    }
    auto side = [&](int32_t& low, int32_t& high, int32_t code2, bool md) {
        if (low == 0 && high == 0) {
            low = -kAllCodes;
            high = kAllCodes;
        }
        // MD2 cuts the range just short of its code: with MD2 = 9 a range of 1 to 12 becomes 1 to
        // 8, and with MD2 = -1 the low end is raised to 0. Repeating the step changes nothing, so
        // it may run for each repetition.
        if (md2 && md) {
            if (code2 < 0 && low < code2 + 1) low = code2 + 1;
            if (code2 >= 0 && high > code2 - 1) high = code2 - 1;
        }
    };
    side(r.row_low, r.row_high, r.row_md2, r.flag(kMdRow));
    side(r.col_low, r.col_high, r.col_md2, r.flag(kMdCol));
}

int16_t row_code(int32_t key) { return int16_t(uint32_t(key) & 0xffffu); }
int16_t col_code(int32_t key) { return int16_t(uint32_t(key) >> 16); }

void too_many_codes(TablesState& s, std::string_view side) {
    left_out_result(s, msg::kTabTooManyCodes, {kMaxCodes, side, s.request.table_no});
}

// Accumulates the cases of every block; false when the table is skipped (reported). tally,
// when given, holds the table's cells counted in the pass, which stand for the blocks.
bool accumulate(TablesState& s, Workspace& W, const DenseCodeTally* tally) {
    TableRequest& r = s.request;
    CurrentTable& t = s.table;
    const bool bivariate = r.col_pos != 0;
    const int32_t B = s.block_cases;
    std::vector<int32_t> keys, cols, values, means;
    std::vector<char> record;
    std::vector<int32_t> weights(static_cast<std::size_t>(B));
    std::vector<Beyond> beyond(static_cast<std::size_t>(B), Beyond::kNo);
    const CodeBounds bounds = ranged_bounds(r, s.missing);
    int32_t counted_beyond = 0, missing_beyond = 0;
    int32_t mean_md1 = 0, mean_md2 = 0;
    if (r.mean_pos != 0) {
        // A negative entry in s.variables marks a recoded variable, whose decimals come from
        // s.recode_decimals instead of the dictionary.
        const bool recoded = s.variables[std::size_t(r.mean_pos - 1)] < 0;
        const int32_t scale =
            power_of_ten(recoded ? s.recode_decimals : VARDEC(s.dataset, W, r.mean_pos));
        // The dictionary returns the missing code as the bit pattern of a float. It is scaled by
        // the variable's decimals so that it can be compared with the integer codes in the blocks.
        mean_md1 =
            scaled_missing_code(std::bit_cast<float>(VARMD1(s.dataset, W, r.mean_pos)), scale);
        mean_md2 =
            scaled_missing_code(std::bit_cast<float>(VARMD2(s.dataset, W, r.mean_pos)), scale);
    }
    const bool exclude = FltcomRecord{r.repeat_filter}.type() == 'E';
    // The totals are views of the table's own arrays, so accumulate_keys writes straight into
    // s.table. Without a mean variable the last span is empty.
    const KeyTotals totals{t.key, t.count, t.weighted,
                           r.mean_pos != 0 ? std::span<int64_t>(t.mean_sum) : std::span<int64_t>()};
    if (tally != nullptr) {
        t.key_count = tally->fill(t.key, t.count, t.weighted);
        counted_beyond = tally->counted_beyond();
        missing_beyond = tally->missing_beyond();
        if (t.key_count > kMaxKeys) {
            left_out_result(s, msg::kTabTooManyKeys, {kMaxKeys, r.table_no, r.repeat_number});
            return false;
        }
    }
    for (int32_t b = 1; tally == nullptr && b <= s.block_count; ++b) {
        // Every block but the last is full. With 250 cases in blocks of 100, the third has 250 - 2
        // * 100 = 50.
        const int32_t n = b < s.block_count ? B : s.cases_read - (s.block_count - 1) * B;
        // Each case starts with weight 1, and the steps below replace that or set it to 0 to drop
        // the case. The reset is needed because the vector still holds the previous block's
        // values.
        std::fill(weights.begin(), weights.end(), 1);
        read_block_values(s, b, r.row_pos, keys, record);
        if (bivariate) {
            read_block_values(s, b, r.col_pos, cols, record);
            for (int32_t k = 0; k < n; ++k) {
                const BivariateCase c =
                    bivariate_case(keys[std::size_t(k)], cols[std::size_t(k)], bounds);
                beyond[std::size_t(k)] = c.beyond;
                // From here on keys holds the packed row and column instead of the row codes; for
                // a univariate table it keeps the codes as read.
                keys[std::size_t(k)] = c.key;
            }
        }
        if (r.weight_pos != 0) {
            read_block_values(s, b, r.weight_pos, values, record);
            for (int32_t k = 0; k < n; ++k) {
                const int32_t v = values[std::size_t(k)];
                int32_t& w = weights[std::size_t(k)];
                // Missing, unusable and negative weights all become 0. That is why only a
                // non-negative MD2 needs the extra test below: codes at or under a negative one
                // are already 0. The count of zero weights is taken before the filters, so it
                // includes cases they would drop anyway.
                w = v == r.weight_md1 || beyond_taken_codes(v) ? 0 : std::max(v, 0);
                if (r.weight_md2 >= 0 && v >= r.weight_md2) w = 0;
                if (w == 0) ++r.zero_weight_count;
            }
        }
        if (r.filter_idx != 0) {
            read_block_values(s, b, s.variable_count + r.filter_idx, values, record);
            for (int32_t k = 0; k < n; ++k)
                if (values[std::size_t(k)] == 0) weights[std::size_t(k)] = 0;
        }
        if (r.repeat_idx != 0) {
            read_block_values(s, b, r.repeat_idx, values, record);
            for (int32_t k = 0; k < n; ++k) {
                const int32_t v = values[std::size_t(k)];
                const bool inside = v >= r.repeat_low && v <= r.repeat_high;
                // An including filter drops the cases outside the item's limits and an excluding
                // one drops those inside. For limits 1 to 3, a case of 2 is kept by the first and
                // dropped by the second.
                if (inside == exclude) weights[std::size_t(k)] = 0;
            }
        }
        if (r.mean_pos != 0) {
            read_block_values(s, b, r.mean_pos, means, record);
            for (int32_t k = 0; k < n; ++k)
                if (is_missing(means[std::size_t(k)], mean_md1, mean_md2, s.missing) ||
                    beyond_taken_codes(means[std::size_t(k)]))
                    weights[std::size_t(k)] = 0;
        }
        // A missing code beyond the 16 bits would join the valid codes counted as 32767.
        for (int32_t k = 0; bivariate && k < n; ++k) {
            int32_t& w = weights[std::size_t(k)];
            // This runs after weights, filters and means, so a case they have already dropped does
            // not enter the counts reported for codes beyond 16 bits.
            if (w == 0 || beyond[std::size_t(k)] == Beyond::kNo) continue;
            if (beyond[std::size_t(k)] == Beyond::kMissing) {
                w = 0;
                ++missing_beyond;
            } else {
                ++counted_beyond;
            }
        }
        // Passing the present key count lets each block add to the cells of the blocks before it.
        // The limit is checked after each block, so an oversized table stops the reading early.
        t.key_count =
            accumulate_keys(totals, keys, weights, means, t.key_count, n, bivariate ? 1 : 0);
        if (t.key_count > kMaxKeys) {
            left_out_result(s, msg::kTabTooManyKeys, {kMaxKeys, r.table_no, r.repeat_number});
            return false;
        }
    }
    if (t.key_count == 0) {
        // An empty pair of the matrix-of-tables mode is the matrices' own -99, not a table
        // left out.
        if (s.matrix_mode) {
            buffered_error(s, msg::kTabEmptyTable, {r.table_no, r.repeat_number});
        } else {
            left_out_result(s, msg::kTabEmptyTable, {r.table_no, r.repeat_number});
        }
        return false;
    }
    if (counted_beyond + missing_beyond > 0)
        buffered_error(s, msg::kTabCodesBeyond16Bits,
                       {r.table_no, r.repeat_number, counted_beyond, missing_beyond});
    return true;
}

// The tally the pass made of stored request number, if any.
const DenseCodeTally* pass_tally(const TablesState& s, int32_t number) {
    for (const DenseCodeTally& tally : s.tallies)
        if (tally.request_number() == number) return &tally;
    return nullptr;
}

// Reads the next request that can be built; false when none is left.
bool next_request(TablesState& s) {
    for (;;) {
        // Requests are numbered from 1, and the key moves on before any check, so a rejected
        // request is not read again.
        if (s.request_key > s.table_count) return false;
        s.request = stored_request(s.request_key++);
        TableRequest& r = s.request;
        r.repeat_number = 0;
        if (r.names_unknown_filter()) {
            left_out_result(s, msg::kTabNoSuchFilter, {r.table_no});
            continue;
        }
        s.any_stat = r.any_statistic();
        if (r.repeat_idx == 0) return true;
        FltcomRecord f{r.repeat_filter};
        // Repetitions run through the items of the filter's first term only, so a filter of two or
        // more terms is refused.
        if (f.term_count() >= 2) {
            left_out_result(s, msg::kTabRepeatTerms, {r.repeat_name.str(), r.table_no});
            continue;
        }
        r.repeat_active = true;
        r.repeat_item = 1;
        s.repeat_items = f.item_count(1);
        return true;
    }
}

bool repeating(const TablesState& s) {
    return s.request.repeat_idx != 0 && s.request.repeat_active;
}

}  // namespace

// The request is taken by value, so setting the ranges here leaves the caller's request unmarked
// and unnarrowed.
CodeBounds code_bounds(TableRequest r, int32_t missing) {
    set_code_ranges(r, missing);
    return ranged_bounds(r, missing);
}

// Packs both codes into one key, with any code beyond 16 bits replaced by kLargeCode. Row 3 and
// column -1 give 0xffff0003, from which row_code and col_code recover 3 and -1. If either side is
// missing the case is missing; otherwise std::max lets a counted side prevail, which relies on
// kCounted ranking above kNo.
BivariateCase bivariate_case(int32_t rc, int32_t cc, const CodeBounds& b) {
    const Beyond br = beyond_kind(rc, b.row_low, b.row_high, b.row_excluded);
    const Beyond bc = beyond_kind(cc, b.col_low, b.col_high, b.col_excluded);
    const uint32_t row = uint32_t(beyond_bivariate_codes(rc) ? kLargeCode : rc) & 0xffffu;
    const uint32_t col = uint32_t(beyond_bivariate_codes(cc) ? kLargeCode : cc) & 0xffffu;
    return {int32_t(row | (col << 16)), br == Beyond::kMissing || bc == Beyond::kMissing
                                            ? Beyond::kMissing
                                            : std::max(br, bc)};
}

bool next_repetition(TablesState& s) {
    TableRequest& r = s.request;
    if (r.repeat_item > s.repeat_items) return false;
    FltcomRecord f{r.repeat_filter};
    r.repeat_low = int32_t(f.value(r.repeat_item));
    r.repeat_high = r.repeat_low;
    // Kind '1' marks the low end of a range whose high end is the next item. Items 1 (kind '1'), 3
    // and 5 thus make two repetitions, 1 to 3 and 5 to 5, and then the function returns false.
    if (f.kind(r.repeat_item) == '1') {
        ++r.repeat_item;
        r.repeat_high = int32_t(f.value(r.repeat_item));
    }
    ++r.repeat_item;
    ++r.repeat_number;
    return true;
}

int32_t TABMRG(TablesState& s) {
    CurrentTable& t = s.table;
    const TableRequest& r = s.request;
    int16_t codes = 0;
    // Columns are collected from all cells, even excluded ones, whose margins then stay 0 until
    // compact drops them. The codes have to end up ascending for the binary search below; a result
    // of 0 from INSSRT is reported as too many codes.
    for (int32_t i = 0; i < t.key_count; ++i) {
        if (INSSRT(t.col_code, codes, col_code(t.key[std::size_t(i)])) == 0) {
            too_many_codes(s, "column");
            return 1;
        }
    }
    t.col_code_count = codes;
    t.row_margin.fill(0);
    t.row_margin_w.fill(0);
    t.col_margin.fill(0);
    t.col_margin_w.fill(0);
    const auto [row_excluded, col_excluded] = excluded_codes(s);
    int32_t row = 0;  // index from 0
    for (int32_t i = 0; i < t.key_count; ++i) {
        if (row >= kMaxCodes) {
            too_many_codes(s, "row");
            return 1;
        }
        const int32_t key = t.key[std::size_t(i)];
        const int32_t rc = row_code(key), cc = col_code(key);
        if (rc >= r.row_low && rc <= r.row_high && rc != row_excluded && cc >= r.col_low &&
            cc <= r.col_high && cc != col_excluded) {
            const auto at =
                std::lower_bound(t.col_code.begin(), t.col_code.begin() + codes, int16_t(cc));
            const std::size_t j = std::size_t(at - t.col_code.begin());
            t.row_margin[std::size_t(row)] += t.count[std::size_t(i)];
            t.row_margin_w[std::size_t(row)] += t.weighted[std::size_t(i)];
            t.col_margin[j] += t.count[std::size_t(i)];
            t.col_margin_w[j] += t.weighted[std::size_t(i)];
        }
        // The row index moves on at the last cell of each row, whether or not the row is in range,
        // and so finishes as the number of rows. This needs the keys grouped by row: cells of rows
        // 1, 1, 4 use indexes 0, 0, 1 and leave 2.
        if (i + 1 == t.key_count || row_code(t.key[std::size_t(i + 1)]) != rc) ++row;
    }
    t.row_code_count = row;
    return 0;
}

// Returns 0 for a table built and 1 for one that was not. It does not step through repetitions, so
// the limits already in s.request apply.
int32_t TABBLD(TablesState& s, Workspace& W) {
    if (s.matrix_mode) BUFRST();
    s.table.key_count = 0;
    s.request.zero_weight_count = 0;
    set_code_ranges(s.request, s.missing);
    const bool built =
        accumulate(s, W, nullptr) && (s.request.col_pos == 0 || TABMRG(s) == 0);
    BUFFLS();
    return built ? 0 : 1;
}

// Returns 0 for a bivariate table, 1 for a univariate one and 2 when no request is left. Tables
// that fail are reported on the way and passed over within the same call.
int32_t TABNXT(TablesState& s, Workspace& W) {
    BUFRST();
    // A new request is read on the first call, or when the present one has no repetitions;
    // otherwise the call resumes with the next repetition.
    bool fresh = s.request_key == 1 || !repeating(s);
    for (;;) {
        if (fresh && !next_request(s)) {
            BUFFLS();
            return 2;
        }
        if (repeating(s) && !next_repetition(s)) {
            fresh = true;
            continue;
        }
        s.table.key_count = 0;
        s.request.zero_weight_count = 0;
        set_code_ranges(s.request, s.missing);
        // next_request has already advanced the key, so the present request's number is one less.
        // A tally found under it spares reading the blocks.
        if (accumulate(s, W, pass_tally(s, s.request_key - 1)) &&
            (s.request.col_pos == 0 || TABMRG(s) == 0)) {
            s.request.key_count = s.table.key_count;
            s.request.col_code_count = s.table.col_code_count;
            BUFFLS();
            return s.request.col_pos == 0 ? 1 : 0;
        }
        // A failed repetition does not end its request: the next one is tried before a new request
        // is read.
        fresh = !repeating(s);
    }
}

}  // namespace korva::tables
