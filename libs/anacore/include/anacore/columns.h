/* Data preparation for plots and statistics: columns taken out of a data block (a row-major
   float matrix, or column pointers when the matrix is null) under a case mask and a
   missing-value mode (16-bit: below 2 take all, 2 drop |v| >= 1e36, above 2 drop all),
   equal-width cut points and groups, distinct-value groups, jitter of 16-bit plot positions
   (0 .. 32600, negative = not shown), slice sorts, and a header-cell layout into a heap block. */
#ifndef ANACORE_COLUMNS_H
#define ANACORE_COLUMNS_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Column var of the block into out, packed: cases whose mask byte is 1 (all when mask is
   null) and whose value passes the mode. out holds nCases floats, however few are taken: the
   whole column is copied there before it is packed. *missing (or null) is not set but added
   to: 1 for each case of the mask whose value the mode drops (cases outside the mask are not
   counted), so a caller sets it to 0 first or sums over several calls (from 5, one value
   dropped leaves 6). Returns the number taken. */
ANACORE_API int32_t ANACORE_CALL GetColumn(int32_t nVars, int32_t nCases, int32_t var,
                                           const unsigned char* mask, const float* matrix,
                                           const float* const* cols, int32_t mode, double unused,
                                           float* out, float* missing);

/* Columns idx[0 .. count - 1] into outCols, count columns of nCases floats each (index -1:
   case numbers 1 .. nCases; another negative index does not fill its column, whose nCases
   values, the caller's own, are tested and packed as the others are), keeping the cases whose
   mask byte is 1 and whose whole row passes the mode, packed at the front; caseNums (or null,
   else nCases integers) receives their case indices, and 1 is added to *missing (or null; not
   set, as in GetColumn) for each row of the mask that the mode drops. Returns the number of
   cases kept. */
ANACORE_API int32_t ANACORE_CALL GetSetColumns(int32_t nVars, int32_t nCases, const int32_t* idx,
                                               const unsigned char* mask, const float* matrix,
                                               const float* const* cols, int32_t mode,
                                               double unused, int32_t count, float* const* outCols,
                                               int32_t* caseNums, float* missing);

/* Column var of the matrix (when given) into values (nCases floats), then packed to the values
   that pass the mode and whose mask byte shares a bit with bits. Returns the number taken. */
ANACORE_API int32_t ANACORE_CALL FormColumn(int32_t nCases, int32_t nVars, int32_t var,
                                            const float* matrix, float* values,
                                            const unsigned char* mask, int32_t bits, int32_t mode);

/* Sorts values ascending in place and writes into (*cuts)[0 .. k - 1] the upper edges of k
   equal-width classes from the smallest value min to the largest max: (*cuts)[i] = min +
   (max - min) (i + 1) / k, the last raised to max + 1e-5 so that max falls inside it. The
   lower edge min is not stored (it is values[0] after the call): 1 .. 6 with k = 5 gives 2,
   3, 4, 5, 6.00001. When *cuts is null an array of k + 1 floats is allocated with calloc
   (the caller frees it) and its last cell (*cuts)[k] stays 0, holding no edge; an array the
   caller passes needs k floats, and nothing past them is written. Returns k, or 0 when n or k is
   below 1 (nothing done) or the array cannot be allocated (values sorted, *cuts still null). */
ANACORE_API int32_t ANACORE_CALL FormCutPoints(int32_t n, float* values, int32_t k, float** cuts);

/* Sorts values and gives each case the class of its value among the k cut points (-1 for a
   missing value or a case whose mask byte shares no bit with bits). Returns 1, or 0 when the
   work array cannot be allocated (groups untouched). */
ANACORE_API int32_t ANACORE_CALL FormGroupsByCutPoints(int32_t n, float* values, int32_t k,
                                                       const float* cuts, int32_t* groups,
                                                       const unsigned char* mask, int32_t bits);

/* Sorts values and gives each case the number of its class of values closer than 1e-6, in
   ascending order. Returns the number of classes, or 0 when a work array cannot be allocated. */
ANACORE_API int32_t ANACORE_CALL GetGrouping(int32_t n, float* values, int32_t* groups);

/* Adds normal noise of deviation a * b (16-bit each; 5 when 0) to the shown positions of each
   of the m arrays, rescales them to 0 .. 32600 and moves the axis ends lo[i], hi[i] with them.
   Returns 1, or 0 at the first array without a shown position or without work storage. */
ANACORE_API int32_t ANACORE_CALL Jittering(int32_t m, int32_t n, int16_t* const* arrays, int32_t a,
                                           int32_t b, double* lo, double* hi);

/* Slice sorts: each sorts x[lo .. hi] ascending in place by vsrtr's sort (sorting.h: a slice
   holding NaN comes back in no defined order; a missing code 1e36 sorts as the number it is),
   does nothing when hi < lo, and returns 0. A companion (or null) is not shifted by lo: its
   element i moves along with element i of the slice, so qusort1(2, 4, x, c) moves c[0 .. 2]. */
/* Floats with a companion of any 4-byte cells (positions or a second float variable). */
ANACORE_API int32_t ANACORE_CALL qusort1(int32_t lo, int32_t hi, float* x, void* companion);
/* qusort1 without a companion. */
ANACORE_API int32_t ANACORE_CALL qusort(int32_t lo, int32_t hi, float* x);
/* qusort1 with the companion typed as 32-bit integers (through vsrtr_int, the same sort): the
   same result as qusort1 on the same cells. */
ANACORE_API int32_t ANACORE_CALL qusort3(int32_t lo, int32_t hi, float* x, int32_t* companion);
/* qusort3 without a companion: the same result as qusort. */
ANACORE_API int32_t ANACORE_CALL qusort2(int32_t lo, int32_t hi, float* x);
/* 16-bit integer keys (SortMyint) with a 32-bit integer companion, or null. */
ANACORE_API int32_t ANACORE_CALL QusortInt(int32_t lo, int32_t hi, int16_t* x, int32_t* companion);

/* Sum of x[i] * y[i] over the pairs in which both are valid; 0 when none is. */
ANACORE_API double ANACORE_CALL inner2D(int32_t n, const double* x, const double* y);

/* count cells of width w from offset in the heap block buf, each the name centred with its
   number 1, 2, ... after it, then a terminator at offset + count * w. Returns offset. */
ANACORE_API int32_t ANACORE_CALL nmform_b(int32_t count, int32_t w, const char* name, char* buf,
                                          int32_t offset);

ANACORE_END_DECLS

#endif
