/* Series transformations: repeated differences, rates of change, element-wise arithmetic and
   moving averages over float series with gaps (|value| >= 1e36 is missing, -2e36 marks a
   result that cannot be formed). Every routine keeps the series length. */
#ifndef ANACORE_SERIES_H
#define ANACORE_SERIES_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Differences of the given order (16-bit) at the given lag, in place; the first order * lag
   positions take the first computed difference. Returns n, or 0 when order * lag >= n. */
ANACORE_API int32_t ANACORE_CALL SimpleDif(int32_t order, int32_t lag, int32_t n, float* x);

/* Rate of change at lag L, in place; kind (16-bit) 0 relative change, 1 relative deviation
   from the centred mean of 2w - 1 values, 2 log ratio, 3 deviation from that mean. Returns
   the number of values computed, -1 on a zero divisor or a log of a value <= 0, 0 when the
   lag, window or kind does not fit the series. */
ANACORE_API int32_t ANACORE_CALL ROC1(int32_t lag, int32_t n, float* x, int32_t kind, int32_t w);

/* x[i] = x[i] op b for i = end - 1 .. start, b = y[i - start] (y holds end - start values)
   or the constant c; op (16-bit) 0 add, 1 subtract, 2 multiply, 3 divide. Then, as in
   SimpleDif, the front x[0 .. start - 1] takes the value of x[start]: x = 1, 4, 9, ..., 100
   times 3 from start 2 gives 27, 27, 27, 48, 75, ..., 300. x[end ..] is neither read nor
   written. Returns the number of values computed, -1 on a zero divisor (x then partly
   changed), 0 when start is not one of 0 .. end - 1 or op is out of range (x untouched). */
ANACORE_API int32_t ANACORE_CALL PairOper(int32_t end, int32_t op, float* x, const float* y,
                                          int32_t start, double c);

/* Moving average of the valid values in a window (none valid: -2e36). Trailing (centred == 0;
   out may be x): out[i] is the mean of x[i - w + 1 .. i], so the first w - 1 positions hold the
   running means of the i + 1 values there, and a window longer than the series gives running
   means throughout; it returns n for any w >= 1. Centred (out distinct from x): out[i] is the
   mean of the 2w - 1 values x[i - w + 1 .. i + w - 1] for every i from w - 1 to n - w, which
   is R's filter(x, rep(1 / (2w - 1), 2w - 1)); the w - 1 positions at each end, where R has
   NA, repeat the nearest mean (x = 1, 4, ..., 100 with w = 2: 4.667, 4.667, 9.667, ...,
   81.667, 81.667), and w = 1 gives x itself (a missing value as -2e36). Each mean is summed
   over its own window's values, in a time that does not grow with w. Returns n, or 0 (out
   untouched) when n or w is below 1, when centred with 2w - 1 > n or out == x, or when the
   work space (64 bytes a value) cannot be had. */
ANACORE_API int32_t ANACORE_CALL MA_TRANSFORM(int32_t n, const float* x, float* out, int32_t w,
                                              int32_t centred);

ANACORE_END_DECLS

#endif
