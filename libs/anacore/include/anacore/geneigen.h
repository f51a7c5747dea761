/* Generalised eigenproblem A x = lambda B x with B positive definite (Cholesky reduction to
   standard form and back-transformation of the vectors), and the inverse of a positive-definite
   matrix with the logarithm of its determinant. Matrices are n x n, row-major. */
#ifndef ANACORE_GENEIGEN_H
#define ANACORE_GENEIGEN_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* B = L L': L's diagonal in dl (OUT) and its other elements in b's strict lower triangle (a pivot
   below 1e-12, 1e-16 for doubles, is raised to it); C = inv(L) A inv(L') in a's lower triangle
   with the diagonal. The strict upper triangle of a and the upper triangle of b are kept. */
ANACORE_API void ANACORE_CALL triangl(int32_t n, float* a, float* b, double* dl);
ANACORE_API void ANACORE_CALL triangl2D(int32_t n, double* a, double* b, double* dl);

/* The m columns of z (n x m) turned in place from eigenvectors y of C into x = inv(L') y, with
   b and dl from triangl. */
ANACORE_API void ANACORE_CALL rebaka(int32_t n, int32_t m, const float* b, const double* dl,
                                     float* z);
ANACORE_API void ANACORE_CALL rebaka2D(int32_t n, int32_t m, const double* b, const double* dl,
                                       double* z);

/* Eigenvalues (OUT) of A x = lambda B x in descending order, the eigenvectors x in the columns of
   a; b is consumed. Returns 0, or -1 when the work arrays cannot be allocated (nothing
   changed). */
ANACORE_API int32_t ANACORE_CALL geneig2D(int32_t n, double* a, double* b, double* values);

/* The upper triangle of a (with the diagonal) replaced by that of its inverse, logdet (OUT) =
   ln det A. Returns 0, or -1 when a is not positive definite (a partly transformed, logdet 0). */
ANACORE_API int32_t ANACORE_CALL invers(int32_t n, float* a, float* logdet);
ANACORE_API int32_t ANACORE_CALL invers2D(int32_t n, double* a, double* logdet);

ANACORE_END_DECLS

#endif
