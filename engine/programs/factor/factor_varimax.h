// Kaiser's normalised varimax criterion and rotation as FACTOR computes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva::factor {

inline constexpr int32_t kMaxSweeps = 50;

// A rows x columns matrix of loadings, column-major.
struct Loadings {
    int32_t rows = 0, columns = 0;
    std::vector<double> v;
    double& operator()(int32_t i, int32_t f) { return v[size_t(f) * size_t(rows) + size_t(i)]; }
    double operator()(int32_t i, int32_t f) const { return v[size_t(f) * size_t(rows) + size_t(i)]; }
};

double varimax_criterion(const Loadings& a);
// The rotation (cos, sin OUT) of one pair of factors from the criterion's numerator and
// denominator; false when the pair stays as it is.
bool pair_rotation(double num, double den, double& c, double& s);
// Rotates a in place; returns the criterion at the start of each cycle (at most 51).
std::vector<double> varimax(Loadings& a);

}  // namespace korva::factor
