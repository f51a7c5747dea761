/* Symmetric eigenproblem: Householder tridiagonalisation with the transformation accumulated, then
   the implicit QL algorithm; eigenvalues in descending order. Matrices are n x n, row-major; only
   the lower triangle with the diagonal is read. */
#ifndef ANACORE_SYMEIGEN_H
#define ANACORE_SYMEIGEN_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* a replaced by the orthogonal Q of T = Q'AQ; d (OUT) the diagonal and e (OUT) the subdiagonal
   of T (e[0] = 0, e[i] couples rows i-1 and i). Returns 0. */
ANACORE_API int32_t ANACORE_CALL tridic(int32_t n, float* a, double* d, double* e);
ANACORE_API int32_t ANACORE_CALL tridic2D(int32_t n, double* a, double* d, double* e);

/* Eigenvalues (OUT) in descending order, column j of a the unit eigenvector of values[j];
   err (OUT) 0, or the 1-based number of the eigenvalue whose 100 iterations ran out (then neither
   values nor a may be used). Returns 0. */
ANACORE_API int32_t ANACORE_CALL vpropc(int32_t n, float* a, float* values, int16_t* err);
ANACORE_API int32_t ANACORE_CALL vpropc2D(int32_t n, double* a, double* values, int32_t* err);

ANACORE_END_DECLS

#endif
