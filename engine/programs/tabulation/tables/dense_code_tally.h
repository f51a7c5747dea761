// The cases of an unweighted, unfiltered table request counted by their codes during the data
// pass, so that its table is built from the counts rather than from every case read back from
// the work file: in a dense array over the codes met so far, and the few cases whose codes lie
// beyond it by their keys.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/programs/tabulation/tables/code_bounds.h"

namespace korva::tables {

struct TableRequest;

class DenseCodeTally {
public:
    // Whether the table of request r depends on nothing but its row and column codes (no
    // weight, filter, repetition or mean) and is built (it names no filter that was not found).
    static bool takes(const TableRequest& r);
    // The tallies of the first of requests 1 to table_count (request(number) gives each) that
    // take one, at most kMostTallies, their bounds by missing (the MDVA choice).
    static std::vector<DenseCodeTally> of_requests(
        int32_t table_count, int32_t missing,
        const std::function<TableRequest(int32_t number)>& request);
    // Requests counted in the pass at most (each tally keeps up to 256 KB).
    static constexpr std::size_t kMostTallies = 8;

    // The tally of stored request number r, its cases tested against bounds.
    DenseCodeTally(int32_t request_number, const TableRequest& r, const CodeBounds& bounds);

    int32_t request_number() const { return request_number_; }
    // List indexes of the row and column variables (column 0: a univariate table).
    int32_t row_value() const { return row_value_; }
    int32_t col_value() const { return col_value_; }

    // count cases of codes rows[k] and cols[k] (cols null for a univariate table).
    void add(const int32_t* rows, const int32_t* cols, int32_t count);
    // The table's keys in the order of the key table (a bivariate key: row code in the low 16
    // bits, column code in the high), each with its count, taken for its weighted count too;
    // the number of keys, or room + 1 when they do not fit the arrays.
    int32_t fill(std::span<int32_t> keys, std::span<int32_t> counts,
                 std::span<int64_t> weighted) const;
    // Cases of a bivariate table with a code beyond 16 bits: counted under 32767, or missing.
    int32_t counted_beyond() const { return counted_beyond_; }
    int32_t missing_beyond() const { return missing_beyond_; }

private:
    void add_outside(int32_t row, int32_t col);
    bool widened(int32_t row, int32_t col);
    void add_key(int32_t key);

    int32_t request_number_ = 0;
    int32_t row_value_ = 0, col_value_ = 0;
    bool bivariate_ = false;
    int32_t row0_ = 0, col0_ = 0;  // codes of the first cell
    uint32_t rows_ = 0, cols_ = 0;
    std::vector<int32_t> counts_;  // row by row
    // The keys of the cases beyond the array, until they are more than a table takes.
    std::unordered_map<int32_t, int32_t> beyond_array_;
    bool too_many_keys_ = false;
    int32_t counted_beyond_ = 0, missing_beyond_ = 0;
    CodeBounds bounds_;
};

}  // namespace korva::tables
