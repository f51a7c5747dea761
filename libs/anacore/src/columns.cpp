// Extraction of variables from a data block under a case mask and a missing-value mode:
// GetColumn and GetSetColumns (mask byte 1 selects a case) and FormColumn (mask bits).
#include "anacore/columns.h"

#include "libs/anacore/src/column_source.h"
#include "libs/anacore/src/data_rules.h"

using namespace anacore;

// The whole column is copied to out before filtering, so out needs room for nCases values however
// few are kept; the return value tells how many at the front count.
ANACORE_API int ANACORE_CALL GetColumn(int nVars, int nCases, int var, const unsigned char* mask,
                                       const float* matrix, const float* const* cols, int mode,
                                       double, float* out, float* missing) {
    mode = low16(mode);
    copy_column(nVars, nCases, var, matrix, cols, out);
    int taken = 0;
    for (int j = 0; j < nCases; ++j) {
        // The mask is tested before the mode, so an unselected case is never counted as missing.
        if (mask && mask[j] != 1) continue;
        if (passes_mode(mode, out[j])) {
            out[taken++] = out[j];
        } else if (missing) {
            *missing += 1;
        }
    }
    return taken;
}

// A case is kept only if every requested column passes the mode, which keeps the packed columns
// aligned row by row.
ANACORE_API int ANACORE_CALL GetSetColumns(int nVars, int nCases, const int* idx,
                                           const unsigned char* mask, const float* matrix,
                                           const float* const* cols, int mode, double, int count,
                                           float* const* outCols, int* caseNums, float* missing) {
    mode = low16(mode);
    for (int k = 0; k < count; ++k) {
        // Index -1 asks for case numbers from 1. Other negative indices leave the column as the
        // caller filled it, yet it is still tested and packed with the rest.
        if (idx[k] >= 0) {
            copy_column(nVars, nCases, idx[k], matrix, cols, outCols[k]);
        } else if (idx[k] == -1) {
            for (int j = 0; j < nCases; ++j) outCols[k][j] = static_cast<float>(j + 1);
        }
    }
    // Rows move only toward the front (taken <= j), so they are packed in place.
    int taken = 0;
    for (int j = 0; j < nCases; ++j) {
        if (mask && mask[j] != 1) continue;
        bool row_ok = true;
        // Stops at the first failing column, so a row adds one to missing however many of its
        // values fail.
        for (int k = 0; k < count && row_ok; ++k) row_ok = passes_mode(mode, outCols[k][j]);
        if (!row_ok) {
            if (missing) *missing += 1;
            continue;
        }
        for (int k = 0; k < count; ++k) outCols[k][taken] = outCols[k][j];
        // Original positions count from 0, unlike the case-number column, which counts from 1.
        if (caseNums) caseNums[taken] = j;
        ++taken;
    }
    return taken;
}

ANACORE_API int ANACORE_CALL FormColumn(int nCases, int nVars, int var, const float* matrix,
                                        float* values, const unsigned char* mask, int bits,
                                        int mode) {
    mode = low16(mode);
    // Without a matrix, values must already hold the nCases inputs and is packed in place.
    if (matrix) copy_column(nVars, nCases, var, matrix, nullptr, values);
    int taken = 0;
    for (int j = 0; j < nCases; ++j) {
        if (!passes_mode(mode, values[j])) continue;
        // One shared bit is enough: mask 6 passes bits 4, mask 2 does not.
        if (mask && (mask[j] & bits) == 0) continue;
        values[taken++] = values[j];
    }
    return taken;
}
