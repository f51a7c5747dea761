/* Column summaries: per variable a record of L floats (L >= 16) with classical and robust
   location, spread and order statistics of its values, optionally standardised (type 1) or
   range-scaled (type 2) first. Slots: 0 mean, 1 median, 2 midpoint of the shortest half,
   3 standard deviation, 4 mean absolute deviation, 5 median absolute deviation, 6 shortest
   half length * 0.7407407, 7 trimmed quartile range, 8 minimum, 9 5 % point, 10 lower
   quartile, 11 upper quartile, 12 95 % point, 13 maximum, L - 2 number of distinct values,
   L - 1 the variable number (pvsurvo5, integer bits) or the missing count (WinSurvo). */
#ifndef ANACORE_SUMMARY_H
#define ANACORE_SUMMARY_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Summaries of the nVars columns of the row-major nCases x nVars matrix data. moments (16-bit)
   1 computes means and standard deviations into the arrays (and minima and maxima), 0 takes
   them from there. Returns 1, or 0 when the work column cannot be allocated, L is below 16 or
   data is null. */
ANACORE_API int32_t ANACORE_CALL pvsurvo5(int32_t nVars, int32_t nCases, const float* data,
                                          const int32_t* varNums, int32_t mode, int32_t unused1,
                                          int32_t unused2, float* means, float* sds, float* maxima,
                                          float* minima, int32_t moments, int32_t L, float* records,
                                          int32_t type);

/* Summaries of the variables idx[0 .. c - 1] of the data block over the cases whose mask byte
   is 1, counting missing values in slot L - 1 under mode 2. Returns 1, or 0 when the work
   column cannot be allocated or L is below 16. */
ANACORE_API int32_t ANACORE_CALL WinSurvo(int32_t nVars, int32_t nCases, int32_t c,
                                          const unsigned char* mask, int32_t unused1,
                                          const int32_t* idx, const float* matrix,
                                          const float* const* cols, int32_t unused2, int32_t mode,
                                          double unused3, int32_t L, float* records, int32_t type);

ANACORE_END_DECLS

#endif
