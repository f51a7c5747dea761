// Copy of one variable out of a data block: a row-major cases x variables float matrix, or,
// when the matrix is null, the variable's own column pointer.
#pragma once
#include <algorithm>

#include "libs/anacore/src/data_rules.h"

namespace anacore {

inline void copy_column(int nVars, int nCases, int var, const float* matrix,
                        const float* const* cols, float* out) {
    if (matrix) {
        get_row_or_col(nCases, nVars, var, matrix, out, 'c');
    } else {
        std::copy(cols[var], cols[var] + nCases, out);
    }
}

}  // namespace anacore
