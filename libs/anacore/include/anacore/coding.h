/* Value coding: classes of neighbouring values of an ascending list, neighbours closer than a
   tolerance sharing one class that stands for its members by their mean. */
#ifndef ANACORE_CODING_H
#define ANACORE_CODING_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* Number of classes of the n ascending values x at tolerance tol; 1 when n <= 0. */
ANACORE_API int32_t ANACORE_CALL cat_numb(int32_t n, const float* x, float tol);

/* cls[c] = mean of class c of the n ascending values x (OUT, m cells). Returns 0, or -2 when the
   values form more than m classes (the first m class values written). */
ANACORE_API int32_t ANACORE_CALL coding1(int32_t n, const float* x, int32_t m, float tol,
                                         float* cls);

/* Codes y by the classes of the ascending keys key (order[r] = case of the r-th smallest key):
   cls (OUT, m cells) the standardised class means of y, casev (OUT, n cells, by case) the class
   mean of each case. Returns 1 - W/n (W the within-class sum of squares), -10 when the keys form
   more than m classes, -2e36 when n <= 0. A single class or equal class means give scores 0. */
ANACORE_API double ANACORE_CALL coding0(int32_t n, int32_t m, const float* y, const float* key,
                                        float tol, const int32_t* order, float* cls, float* casev);

ANACORE_END_DECLS

#endif
