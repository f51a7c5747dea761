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

/* x[i] = x[i] op b for i = end - 1 .. start, b = y[i - start] or the constant c; op (16-bit)
   0 add, 1 subtract, 2 multiply, 3 divide. Returns the number of values computed, -1 on a
   zero divisor, 0 when start or op is out of range. */
ANACORE_API int32_t ANACORE_CALL PairOper(int32_t end, int32_t op, float* x, const float* y,
                                          int32_t start, double c);

/* Moving average of width w: trailing (centred == 0, out may be x) or centred over 2w - 1
   values (out distinct from x, n >= 2w + 1). Returns n, or 0 when the window does not fit. */
ANACORE_API int32_t ANACORE_CALL MA_TRANSFORM(int32_t n, const float* x, float* out, int32_t w,
                                              int32_t centred);

ANACORE_END_DECLS

#endif
