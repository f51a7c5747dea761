// FACTOR's own eigen solver: Householder reduction of a symmetric matrix to tridiagonal form
// and the implicit symmetric QR iteration with the program's shift rule, counting the
// iterations spent on each eigenvalue. Pure numerics; FAEIGN prints.
#pragma once

#include <cstdint>
#include <vector>

namespace korva::factor {

inline constexpr int32_t kMaxIterations = 50;  // per eigenvalue; more fails the analysis

struct EigenResult {
    std::vector<double> values;      // unsorted, as the iteration leaves them
    std::vector<int32_t> iterations;  // per unsorted eigenvalue
    bool converged = true;
};

// a: n x n symmetric, column-major; OUT: the eigenvectors by columns, in the unsorted order.
EigenResult solve_symmetric(int32_t n, std::vector<double>& a);

}  // namespace korva::factor
