/* Correlation functions of series with gaps and Daniels' rank test for trend. */
#ifndef ANACORE_CORRELATION_H
#define ANACORE_CORRELATION_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Cross-correlations r[k] of x at time i with y at time i - k, k = 0 .. maxLag, over
   positions a .. end - 1 (end = n, or last + 1 when 0 < last, a < last and last < n), skipping
   missing pairs; y == x gives the autocorrelation, and then pacf (maxLag floats, or null)
   receives the partial autocorrelations. standardise (16-bit) != 0 first standardises x and y
   over the range in place. Returns 0, or -2 when the range holds fewer than maxLag + 4
   positions or fewer than two valid pairs (r and pacf untouched). */
ANACORE_API int32_t ANACORE_CALL MyCrossCorr(float* x, float* y, int32_t n, int32_t maxLag,
                                             float* r, float* pacf, int32_t standardise, int32_t a,
                                             int32_t last);

/* Spearman's rank correlation of the valid values with time (equal values take their mean
   rank), as z = rho * sqrt(m - 1) for m valid values, and its two-sided normal p-value.
   Returns 1 (z and p are -2e36 when fewer than two values are valid or all are equal), or -1
   when a work array cannot be allocated. */
ANACORE_API int32_t ANACORE_CALL DanielsTest(int32_t n, const float* x, float* z, float* p);

ANACORE_END_DECLS

#endif
