// Least squares by Householder reflections, for the few columns of a model's Jacobian: the
// triangular factor keeps the condition of the matrix itself, where the normal equations
// square it (a power trend's coefficients are correlated to ten digits).
#pragma once

#include <vector>

namespace korva::ksv {

// Factorises the m x p matrix a (column-major, m >= p) as Q R and applies Q' to b (m values).
// Afterwards r holds R (p x p, row-major, upper) and b's first p values Q'b. False when a
// column is zero or dependent on those before it.
bool HouseholderQr(std::vector<double>& a, int m, int p, std::vector<double>& b, std::vector<double>& r);

// Solves R x = c for the upper triangular p x p R (row-major); false on a zero pivot.
bool SolveUpper(const std::vector<double>& r, int p, const double* c, double* x);

// (R'R)^-1 from the upper triangular R, p x p row-major; false on a zero pivot.
bool InverseOfNormal(const std::vector<double>& r, int p, std::vector<double>& inverse);

}  // namespace korva::ksv
