// A table request's cells counted in the pass; see dense_code_tally.h.
#include "engine/programs/tabulation/tables/dense_code_tally.h"

#include <algorithm>
#include <utility>

#include "engine/programs/tabulation/tables/tables_state.h"

namespace korva::tables {

namespace {

// The most cells the array keeps (4 bytes each); cases of codes spread wider are kept by key.
constexpr int64_t kMostCells = int64_t(1) << 16;

// The codes first..first+extent-1 of one side widened to take code, with as many again to
// spare on the side it grows (when spared), so that codes met one by one outward widen it
// seldom.
void widen(int32_t& first, uint32_t& extent, int32_t code, int64_t low, int64_t high,
           bool spared) {
    if (extent == 0) {
        first = code;
        extent = 1;
        return;
    }
    int64_t lo = first, hi = int64_t(first) + extent - 1;
    const int64_t spare = spared ? hi - lo + 1 : 0;
    if (code < lo) lo = std::max(low, std::min<int64_t>(code, lo - spare));
    if (code > hi) hi = std::min(high, std::max<int64_t>(code, hi + spare));
    first = int32_t(lo);
    extent = uint32_t(std::min<int64_t>(hi - lo + 1, kMostCells + 1));
}

// The order of the key table: a bivariate key by its row code, then its column code.
int64_t key_rank(int32_t key, bool bivariate) {
    if (!bivariate) return key;
    const auto u = uint32_t(key);
    return int64_t(int16_t(u & 0xffffu)) * 65536 + int16_t(u >> 16);
}

}  // namespace

bool DenseCodeTally::takes(const TableRequest& r) {
    return r.row_pos != 0 && r.weight_pos == 0 && r.mean_pos == 0 && r.filter_idx == 0 &&
           r.repeat_idx == 0 && !r.names_unknown_filter();
}

std::vector<DenseCodeTally> DenseCodeTally::of_requests(
    int32_t table_count, int32_t missing,
    const std::function<TableRequest(int32_t number)>& request) {
    std::vector<DenseCodeTally> tallies;
    for (int32_t number = 1; number <= table_count && tallies.size() < kMostTallies; ++number)
        if (const TableRequest r = request(number); takes(r))
            tallies.emplace_back(number, r, code_bounds(r, missing));
    return tallies;
}

DenseCodeTally::DenseCodeTally(int32_t request_number, const TableRequest& r,
                               const CodeBounds& bounds)
    : request_number_(request_number),
      row_value_(r.row_pos),
      col_value_(r.col_pos),
      bivariate_(r.col_pos != 0),
      cols_(r.col_pos != 0 ? 0 : 1),
      bounds_(bounds) {}

void DenseCodeTally::add(const int32_t* rows, const int32_t* cols, int32_t count) {
    // The array in locals: the counts written could otherwise be its own fields.
    int32_t* counts = counts_.data();
    int32_t row0 = row0_, col0 = col0_;
    uint32_t row_count = rows_, col_count = cols_;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t row = rows[k], col = cols != nullptr ? cols[k] : 0;
        const uint32_t r = uint32_t(row) - uint32_t(row0);
        const uint32_t c = uint32_t(col) - uint32_t(col0);
        if (r < row_count && c < col_count) {
            ++counts[std::size_t(r) * col_count + c];
            continue;
        }
        add_outside(row, col);
        counts = counts_.data();
        row0 = row0_;
        col0 = col0_;
        row_count = rows_;
        col_count = cols_;
    }
}

void DenseCodeTally::add_outside(int32_t row, int32_t col) {
    if (!bivariate_) {
        if (!widened(row, 0)) add_key(row);
        return;
    }
    const BivariateCase c = bivariate_case(row, col, bounds_);
    if (c.beyond == Beyond::kMissing) {
        ++missing_beyond_;
        return;
    }
    if (c.beyond == Beyond::kCounted) {
        ++counted_beyond_;
        add_key(c.key);
        return;
    }
    if (!widened(row, col)) add_key(c.key);
}

// The array widened to take the case of codes row and col, and the case counted in it; false
// when it would need more cells than it keeps.
bool DenseCodeTally::widened(int32_t row, int32_t col) {
    // A bivariate array stays within the codes its keys hold.
    const int64_t low = bivariate_ ? kSmallestCode : INT32_MIN;
    const int64_t high = bivariate_ ? kLargeCode : INT32_MAX;
    int32_t row0 = row0_, col0 = col0_;
    uint32_t rows = rows_, cols = cols_;
    // With room to spare when it fits, else just the codes met.
    for (const bool spared : {true, false}) {
        row0 = row0_, col0 = col0_;
        rows = rows_, cols = cols_;
        widen(row0, rows, row, low, high, spared);
        if (bivariate_) widen(col0, cols, col, low, high, spared);
        if (int64_t(rows) * cols <= kMostCells) break;
    }
    if (int64_t(rows) * cols > kMostCells) return false;
    std::vector<int32_t> counts(std::size_t(rows) * cols, 0);
    for (uint32_t r = 0; r < rows_; ++r)
        std::copy_n(counts_.begin() + std::ptrdiff_t(std::size_t(r) * cols_), cols_,
                    counts.begin() + std::ptrdiff_t((int64_t(row0_) - row0 + r) * cols +
                                                    (int64_t(col0_) - col0)));
    counts_ = std::move(counts);
    row0_ = row0;
    col0_ = col0;
    rows_ = rows;
    cols_ = cols;
    ++counts_[std::size_t((int64_t(row) - row0_) * cols_ + (int64_t(col) - col0_))];
    return true;
}

void DenseCodeTally::add_key(int32_t key) {
    if (too_many_keys_) return;
    ++beyond_array_[key];
    // Distinct keys beyond a table's room already leave the table out.
    if (beyond_array_.size() > std::size_t(kMaxKeys)) {
        too_many_keys_ = true;
        beyond_array_ = {};
    }
}

int32_t DenseCodeTally::fill(std::span<int32_t> keys, std::span<int32_t> counts,
                             std::span<int64_t> weighted) const {
    const std::size_t room = std::min({keys.size(), counts.size(), weighted.size()});
    if (too_many_keys_) return int32_t(room) + 1;
    std::vector<std::pair<int32_t, int32_t>> others(beyond_array_.begin(), beyond_array_.end());
    std::sort(others.begin(), others.end(), [&](const auto& a, const auto& b) {
        return key_rank(a.first, bivariate_) < key_rank(b.first, bivariate_);
    });
    auto other = others.begin();
    std::size_t m = 0;
    // Each key in order, the cases of an array cell and those kept by its key added.
    auto put = [&](int32_t key, int32_t n) {
        if (m > 0 && keys[m - 1] == key) {
            counts[m - 1] += n;
            weighted[m - 1] += n;
            return true;
        }
        if (m == room) return false;
        keys[m] = key;
        counts[m] = n;
        weighted[m] = n;
        ++m;
        return true;
    };
    for (uint32_t r = 0; r < rows_; ++r) {
        for (uint32_t c = 0; c < cols_; ++c) {
            const int32_t n = counts_[std::size_t(r) * cols_ + c];
            if (n == 0) continue;
            const auto row = int32_t(int64_t(row0_) + r);
            const auto col = int32_t(int64_t(col0_) + c);
            const int32_t key =
                bivariate_ ? int32_t((uint32_t(row) & 0xffffu) | (uint32_t(col) << 16)) : row;
            for (; other != others.end() &&
                   key_rank(other->first, bivariate_) <= key_rank(key, bivariate_);
                 ++other)
                if (!put(other->first, other->second)) return int32_t(room) + 1;
            if (!put(key, n)) return int32_t(room) + 1;
        }
    }
    for (; other != others.end(); ++other)
        if (!put(other->first, other->second)) return int32_t(room) + 1;
    return int32_t(m);
}

}  // namespace korva::tables
