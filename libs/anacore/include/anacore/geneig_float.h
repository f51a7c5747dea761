/* Symmetric generalised eigenproblem A x = lambda B x on float matrices. */
#ifndef ANACORE_GENEIG_FLOAT_H
#define ANACORE_GENEIG_FLOAT_H

#include "anacore/api.h"

ANACORE_BEGIN_DECLS

/* A and B n x n row-major, B symmetric positive definite (a diagonal below 1e-12 is raised to
   it and a ridge of 1e-6 keeps a singular B factorable). Eigenvalues in descending order into
   values, eigenvectors into the columns of A, B's triangular factor into B. Returns 0, or -1
   when the work arrays cannot be allocated (nothing changed). */
ANACORE_API int32_t ANACORE_CALL geneig2(int32_t n, float* A, float* B, float* values);

ANACORE_END_DECLS

#endif
