/* Sorting, searching and quartiles: the in-place quicksort with an optional companion array, the
   interval search in an ascending table, and the median and quartiles of an ascending vector. */
#ifndef ANACORE_SORTING_H
#define ANACORE_SORTING_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Sorts x[0 .. n-1] ascending in place (not stable); every move in x is made in comp (n 4-byte
   cells) too when comp is not null. Keys are compared as floats, and NaN compares with
   nothing: an array holding NaN comes back in no defined order (each NaN stays where the
   partitions leave it, and the numbers around it need not be ascending), though the sort ends,
   stays inside the array and keeps every key with its comp cell. Take NaN out first (R's
   sort(x) drops it, sort(x, na.last = TRUE) puts it last; this sort does neither). */
ANACORE_API void ANACORE_CALL vsrtr(float* x, int32_t n, void* comp);
/* vsrtr under a second name, with no difference at all: the same float keys, the same moves, the
   same comp of any 4-byte cells (its name suits the integer positions qusort3 passes). */
ANACORE_API void ANACORE_CALL vsrtr_int(float* x, int32_t n, void* comp);
/* The same sort on 16-bit keys with a 32-bit companion; returns 0. */
ANACORE_API int32_t ANACORE_CALL SortMyint(int16_t* x, int32_t n, int32_t* comp);

/* Bracket of v in the ascending table t: lower and upper (OUT) positions with
   t[lower] < v < t[upper], both the position of an equal entry, lower -1 below the table and
   upper -1 above it; both -1 for an empty table. */
ANACORE_API void ANACORE_CALL fsearch(int32_t n, float v, const float* t, int32_t* upper,
                                      int32_t* lower);
/* As fsearch; returns 0. */
ANACORE_API int32_t ANACORE_CALL _Fsearch(int32_t n, float v, const float* t, int32_t* upper,
                                          int32_t* lower);

/* Median and quartiles (OUT) of the n ascending values x; positions from 1 below.
   n >= 4: q1 lies at position n/4 + 1 and q3 at 3n/4, each interpolated between its two
   neighbours: with k = floor(n/4) + 1 and w = (n mod 4)/4, q1 = x[k] + w (x[k+1] - x[k]) and
   q3 = x[n+1-k] - w (x[n+1-k] - x[n-k]). The median is the middle value (the mean of the two
   middle ones for even n), replaced by (q1 + q3) / 2 when it is not strictly between q1 and q3.
   n = 1, 2, 3: all three are the median; n = 0: all three are 0.
   Examples: 1, 2, 3, 4 gives median 2.5, q1 2, q3 3; 1 .. 5 gives 3, 2.25, 3.75; 1, 1, 1, 2, 9
   gives q1 1, q3 1.75 and median 1.375; mtcars' mpg gives q1 15.5, q3 22.8.
   In R: approx(seq_len(n), x, xout = c(n/4 + 1, 3*n/4))$y. That is none of quantile()'s
   types: the nearest, type 7, puts q1 at (n + 3)/4 and q3 at (3n + 1)/4, a quarter of a
   position further from the median (mpg: 15.425 and 22.8; type 1 gives 15.2 and 22.8). */
ANACORE_API void ANACORE_CALL MedQuart(int32_t n, const float* x, float* med, float* q1, float* q3);

ANACORE_END_DECLS

#endif
