// Agreement of a listed number with its reference at the precision it was printed with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace korva::jobtest {

// Half a unit of the last printed decimal, or `relative` of the value for an exponent form.
inline void expect_printed_within(double got, double want, int decimals, double relative,
                                  const std::string& what) {
    const double tolerance =
        std::max(0.5 * std::pow(10.0, -decimals) + 1e-9, relative * std::fabs(want));
    EXPECT_NEAR(got, want, tolerance) << what;
}

}  // namespace korva::jobtest
