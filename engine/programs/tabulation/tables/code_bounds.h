// The codes a bivariate key holds and the code bounds a table's cases are tested against: what
// the table builder and the tally of the pass both go by.
#pragma once

#include <cstdint>

namespace korva::tables {

// A bivariate key holds two 16-bit codes: the codes beyond kSmallestCode to kLargeCode are
// counted as kLargeCode.
inline constexpr int32_t kSmallestCode = -32766;
inline constexpr int32_t kLargeCode = 32767;

// The code ranges of a table and the MD1 codes that keep a row or column out of its margins, as
// its cases are tested against them.
struct CodeBounds {
    int32_t row_low, row_high, row_excluded;
    int32_t col_low, col_high, col_excluded;
};

}  // namespace korva::tables
