/* Column summaries: per variable a record of L floats (L >= 16) with classical and robust
   location, spread and order statistics of its m values taken, optionally standardised
   (type 1: (x - mean) / sd) or range-scaled (type 2: (x - min) / (max - min)) first. W below
   is the taken values sorted, positions from 1; R expressions take x as those values.
   0  mean: mean(x)
   1  median, by MedQuart's rule (sorting.h)
   2  midpoint of the shortest half: the first i with the least W[i + h] - W[i], h = floor(m/2)
   3  standard deviation with divisor m: sqrt(mean((x - mean(x))^2)), sd(x) * sqrt((m - 1) / m)
   4  mean absolute deviation from slot 0: mean(abs(x - mean(x)))
   5  median absolute deviation from slot 1, without a constant: median(abs(x - slot1)), that is
      mad(x, center = slot1, constant = 1)
   6  length of the shortest half * 0.7407407
   7  W[m - q] - W[q + 1], q = floor(m/4): a quartile range by order statistics, not IQR(x)
   8  minimum W[1]
   9  5 % point W[floor(0.05 m) + 1]: quantile(x, 0.05, type = 1) except where 0.05 m is a
      whole number, where it is the next value (precip[1:20]: 11.5, type 1 gives 7)
   10 lower and 11 upper quartile, by MedQuart's rule: mtcars' mpg gives 15.5 and 22.8, where
      quantile(type = 1) gives 15.2 and 22.8, type 7 15.425 and 22.8
   12 95 % point W[m - floor(0.05 m)]: quantile(x, 0.95, type = 1)
   13 maximum W[m]
   L - 2 number of distinct values (neighbours closer than 1e-7 count as one)
   L - 1 pvsurvo5: the variable number (its int32 bits); WinSurvo: the missing count (float)
   A variable with no value taken (m = 0) gets a record of zeros but slot L - 1. */
#ifndef ANACORE_SUMMARY_H
#define ANACORE_SUMMARY_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Summaries of the nVars columns of the row-major nCases x nVars matrix data; varNums[v] goes to
   slot L - 1 of record v. mode (16-bit): below 2 every value is taken, missing codes included
   as numbers; 2 takes the values of magnitude below 1e36; above 2 takes none. moments (16-bit)
   1 computes the means and standard deviations (divisor m, as slot 3) into the arrays, and the
   minima and maxima; 0 takes the mean and standard deviation from the arrays. A variable with
   no value taken (nCases 0, all missing under mode 2, or mode above 2) gets the empty record
   and leaves its means, sds, maxima and minima as they were. Returns 1, or 0 when the work
   column cannot be allocated, L is below 16 or data is null. */
ANACORE_API int32_t ANACORE_CALL pvsurvo5(int32_t nVars, int32_t nCases, const float* data,
                                          const int32_t* varNums, int32_t mode, int32_t unused1,
                                          int32_t unused2, float* means, float* sds, float* maxima,
                                          float* minima, int32_t moments, int32_t L, float* records,
                                          int32_t type);

/* Summaries of the variables idx[0 .. c - 1] of the data block (matrix, or cols when matrix is
   null) over the cases whose mask byte is 1 (every case when mask is null), taken as GetColumn
   takes them: mode (16-bit) 2 drops the missing values and counts them in slot L - 1, below 2
   takes every value, above 2 takes none and counts every case. Mean and standard deviation are
   always computed (divisor m). Returns 1, or 0 when the work column cannot be allocated or L
   is below 16. */
ANACORE_API int32_t ANACORE_CALL WinSurvo(int32_t nVars, int32_t nCases, int32_t c,
                                          const unsigned char* mask, int32_t unused1,
                                          const int32_t* idx, const float* matrix,
                                          const float* const* cols, int32_t unused2, int32_t mode,
                                          double unused3, int32_t L, float* records, int32_t type);

ANACORE_END_DECLS

#endif
