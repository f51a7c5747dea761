/* Vector, matrix and list utilities: float vectors, quadratic forms, rows and columns of row-major
   matrices of 4-byte cells, and 32-bit integer lists. */
#ifndef ANACORE_VECTORS_H
#define ANACORE_VECTORS_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* x[0 .. n-1] = 0. */
ANACORE_API void ANACORE_CALL initfl(int32_t n, float* x);
/* Sum of x[i]*y[i]; 0 for n <= 0. */
ANACORE_API double ANACORE_CALL inner(int32_t n, const float* x, const float* y);
/* out[i] = a*x[i] + b*y[i] (out may be x or y); returns 0. */
ANACORE_API int32_t ANACORE_CALL lincom(int32_t n, double a, const float* x, double b,
                                        const float* y, float* out);
/* Covariance matrix c (n x n, upper triangle read) turned into a correlation matrix in place;
   entries of a variable with no positive variance become -2e36. */
ANACORE_API void ANACORE_CALL cormat(int32_t n, float* c);
/* x'Ax with A (n x n) read as symmetric from its diagonal and upper triangle; 0 for n < 1. */
ANACORE_API double ANACORE_CALL quadr(int32_t n, const float* a, const float* x);
ANACORE_API double ANACORE_CALL quadr2D(int32_t n, const double* a, const double* x);
/* Length L of x; x scaled to unit length when L > 0. Returns L (0 for a zero vector, which keeps
   its zeros): {3, 4} returns 5 and leaves x as {0.6, 0.8}. */
ANACORE_API double ANACORE_CALL norm(int32_t n, float* x);
/* As norm; status (OUT) 0 when x was scaled, -1 for a zero vector. */
ANACORE_API double ANACORE_CALL norm1(int32_t n, float* x, int32_t* status);
/* Length of x, x untouched. */
ANACORE_API double ANACORE_CALL norm0(int32_t n, const float* x);
/* As norm on doubles: x scaled too, so {3, 4} returns 5 and leaves x as {0.6, 0.8}. */
ANACORE_API double ANACORE_CALL norm2D(int32_t n, double* x);
/* Population standard deviation s of x, mean (OUT) as a float; x standardised when s > 0.
   n <= 0 returns 0 with mean -2e36. */
ANACORE_API double ANACORE_CALL norm_cen(int32_t n, float* x, float* mean);

/* kind 'r': out = row index of the r x c matrix m (c cells); kind 'c': out = column index (r
   cells); cells copied bit for bit; any other kind copies nothing. */
ANACORE_API void ANACORE_CALL get_row_or_col(int32_t r, int32_t c, int32_t index, const void* m,
                                             void* out, int32_t kind);
/* kind 'r': row index of m = values; any other kind: column index of m = values. */
ANACORE_API void ANACORE_CALL ins_row_or_col(int32_t r, int32_t c, int32_t index, void* m,
                                             const void* values, int32_t kind);

/* dst[i] = src[i] for i < n. */
ANACORE_API void ANACORE_CALL intncpy(int32_t n, int32_t* dst, const int32_t* src);
/* Number of positions i < n with a[i] != b[i]. */
ANACORE_API int32_t ANACORE_CALL intncmp(int32_t n, const int32_t* a, const int32_t* b);
/* dst = the src[i] with flags[i] == 1 in order, then those with flags[i] == -1. */
ANACORE_API void ANACORE_CALL icpylist(int32_t n, const int32_t* flags, int32_t* dst,
                                       const int32_t* src);
/* First i with list[i] == key, or -1. */
ANACORE_API int32_t ANACORE_CALL check_list(int32_t key, int32_t n, const int32_t* list);
/* out[i] = first + i for i < n. */
ANACORE_API void ANACORE_CALL setnumb(int32_t n, int32_t* out, int32_t first);
/* a[start + i] = value for i < n. */
ANACORE_API void ANACORE_CALL initint1(int32_t n, int32_t* a, int32_t start, int32_t value);
/* Reorders each of the m columns cols[c] (n 4-byte cells) so that new col[j] = old col[perm[j]].
   perm must hold each of 0 .. n - 1 exactly once. Returns 1 (also for n <= 0, nothing to do),
   or 0 with nothing changed when perm is not such a permutation (an entry below 0 or not below
   n, or one repeated: {3, 1, 2} for n = 3) or the work copy cannot be allocated. */
ANACORE_API int32_t ANACORE_CALL SortSetColumn(int32_t n, const int32_t* perm, int32_t m,
                                               void** cols);

ANACORE_END_DECLS

#endif
