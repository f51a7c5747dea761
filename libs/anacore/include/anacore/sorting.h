/* Sorting, searching and quartiles: the in-place quicksort with an optional companion array, the
   interval search in an ascending table, and the median and quartiles of an ascending vector. */
#ifndef ANACORE_SORTING_H
#define ANACORE_SORTING_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Sorts x[0 .. n-1] ascending in place (not stable); every move in x is made in comp (n 4-byte
   cells) too when comp is not null. */
ANACORE_API void ANACORE_CALL vsrtr(float* x, int32_t n, void* comp);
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

/* Median and quartiles (OUT) of the n ascending values x. */
ANACORE_API void ANACORE_CALL MedQuart(int32_t n, const float* x, float* med, float* q1, float* q3);

ANACORE_END_DECLS

#endif
