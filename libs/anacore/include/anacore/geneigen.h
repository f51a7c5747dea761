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
   ln det A; the strict lower triangle is neither read nor written. A is scaled to a unit
   diagonal and a ridge of 1e-6 (invers2D: 1e-16) is added to that diagonal (in float the
   diagonal 1 + 1e-6 is held as 1.00000095): the result is the inverse of the ridged matrix in
   the input's scale, which the ridge moves from solve(A) in R by up to about 1e-6 times the
   condition number of A scaled to a unit diagonal. [[1,0.999],[0.999,1]] gives 499.780,
   -499.280, 499.780 and ln det = -6.2142 (R: solve() and log(det()) of that matrix with the
   diagonal 1.00000095), each 0.095 % smaller in size than solve(A)'s 500.257, -499.756 (ln
   det -6.2151); at 0.9999 the ridge moves it by 0.94 % (4952.20 against solve(A)'s 4999.42).
   Returns 0, or -1 when a is not positive definite (a then partly transformed, logdet 0): a
   negative diagonal, a pivot of at most 1e-12 (invers2D: below 1e-16), or a row that is a
   combination of the rows before it: a pivot of at most twice what the ridge and the rounding
   leave such a row, 2 (ridge + n eps)(1 + b'b), eps 1.19e-7 (invers2D: 2.2e-16) and b the row's
   coefficients on those rows in the unit-diagonal scale. So [[1,2],[2,4]] gives -1 at any
   scale, and invers2D of [[0.1,0.3],[0.3,0.9]] too. A zero diagonal is not refused:
   its pivot is the ridge, and the 1 x 1 matrix (0) gives 1e18 with logdet 3 ln 1e-6 = -41.45.
   n below 1: 0 with logdet 0, a neither read nor written. */
ANACORE_API int32_t ANACORE_CALL invers(int32_t n, float* a, float* logdet);
ANACORE_API int32_t ANACORE_CALL invers2D(int32_t n, double* a, double* logdet);

ANACORE_END_DECLS

#endif
