// A variable's missing-data test as bounds: a value is missing when equal to equal, at least
// from or at most to. A test left out compares with NaN, which nothing equals or passes, so a
// case loop tests every value the same way whatever tests its program asked for.
#pragma once

#include <cmath>
#include <limits>

namespace korva::program {

struct MissingBounds {
    float equal = 0, from = 0, to = 0;
    // Comparisons that raise no floating-point exception on NaN, so that the compiler may test
    // without a branch (a loop testing case after case then runs on vectors) or with one.
    bool missing(float v) const {
        return v == equal || std::isgreaterequal(v, from) || std::islessequal(v, to);
    }
};

// The bounds of the codes md1 and md2 under the tests asked for: a second code of 0 or more
// is a lower bound, a negative one an upper bound.
inline MissingBounds missing_bounds(float md1, float md2, bool test_first, bool test_second) {
    constexpr float kNever = std::numeric_limits<float>::quiet_NaN();
    return {test_first ? md1 : kNever, test_second && md2 >= 0 ? md2 : kNever,
            test_second && !(md2 >= 0) ? md2 : kNever};
}

}  // namespace korva::program
