// Helpers of the anacore32 tests: reference tables as float series, and comparisons.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace anacore_test {

constexpr float kNoResult = -2e36f;

template <std::size_t N>
std::vector<float> floats(const double (&v)[N]) {
    return std::vector<float>(v, v + N);
}

template <std::size_t N>
constexpr int count(const double (&)[N]) {
    return static_cast<int>(N);
}

// Expects got[from + i] == want[i] within tol, relative to max(1, |want|).
inline void expect_near_all(const float* got, const double* want, int n, double tol,
                            const char* what) {
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::fabs(want[i])))
            << what << " at " << i;
    }
}

}  // namespace anacore_test
