// MATPRT, the printer of matrices and vectors on the results listing in vertical slices of as
// many columns as fit on a line, and TRIIDX, the position of an element of a packed lower
// triangle. Callers describe the matrix, its labels and layout in one request; the page
// service decides where pages break.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/files/fixed_text.h"

namespace korva {

// Most values one printed line holds: the repeat count of the line's edit format.
inline constexpr int32_t kMatprtMaxColumns = 35;
// Width of a row or column name in the name texts.
inline constexpr int32_t kMatprtNameWidth = 8;

// Position (from 1) of element (i, j) of a packed lower triangle with diagonal stored row by
// row: (1,1) 1, (2,1) 2, (2,2) 3, (3,1) 4, ...
constexpr int32_t TRIIDX(int32_t i, int32_t j) {
    const int32_t l = i < j ? i : j;
    const int32_t h = i < j ? j : i;
    return l + (h * h - h) / 2;
}

// What MATPRT prints. Element (i, j) from 1 is, for a full matrix, value (j - 1) * leading + i,
// for a packed triangle value TRIIDX(i, j); both counted from 1.
struct MatrixPrintRequest {
    std::span<const float> reals;       // a REAL matrix, or
    std::span<const int32_t> integers;  // an INTEGER matrix (used when reals is empty)
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t leading = 0;  // distance between the columns of a full matrix
    bool packed = false;  // a packed lower triangle (rows and columns over the same objects)
    // 16-bit codes of the rows and the columns, used as the control text says.
    std::span<const int16_t> row_codes;
    std::span<const int16_t> column_codes;
    char type = 'F';       // 'F' REAL values with decimals, 'I' whole numbers
    int32_t places = 0;    // positions before the decimal point (type 'F'), or the width ('I')
    int32_t decimals = 0;  // 'F' with 0 decimals prints whole numbers, truncated toward zero
    // 23 characters; positions 9 (row labels without names: '1' none, '2' the row number,
    // another character the row code), 10 (column labels without names: '1' none, '2' the
    // column number, '0' the column code, another character an empty heading field), 13 ('2':
    // no blank line before later slices), 19 ('0' a plain title, digit d a title in a heading
    // block of level d), 23 ('1' a row code is shown as a variable identifier).
    std::string_view options;
    std::string_view title;  // 0 or 1 characters: no title
    // Packed names of kMatprtNameWidth characters: row i takes the name at (i - 1) * step + 1
    // (counted in names); a step of 0 means no names.
    TextView row_names;
    int32_t row_step = 0;
    TextView column_names;
    int32_t column_step = 0;
};

// Prints the matrix in slices of columns, each line holding at most kMatprtMaxColumns values;
// a packed triangle's slice starts on its diagonal. A slice whose rows do not fit on the page
// goes on after a new page with its column heading repeated.
void MATPRT(const MatrixPrintRequest& request);

}  // namespace korva
