// The transform of any length against the direct sum (small factors, a large prime, twice a
// large prime) and the lagged-product sums against the direct double loop.
#include "gui/ksv/engines/any_length_dft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace korva::ksv {
namespace any_length_dft_test {

// Deterministic test signal whose values stay within 1.25 in size, so the absolute error limits
// below have a known scale.
std::vector<double> Wave(size_t n, double a, double b) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = std::sin(a * static_cast<double>(i) + b) + 0.25 * std::cos(3.1 * static_cast<double>(i) * a);
    return v;
}

TEST(AnyLengthTransform, EqualsTheDirectSumForSmallFactorsAndLargePrimes) {
    // 1 and 2 are the smallest lengths and 7 and 64 have small factors; 74 = 2 * 37, 1009 and 422
    // = 2 * 211 each have a prime above 31 and so need the chirp.
    for (size_t n : {1u, 2u, 7u, 64u, 74u, 1009u, 2u * 211u}) {
        for (int sign : {+1, -1}) {
            std::vector<double> re = Wave(n, 0.37, 0.1), im = Wave(n, 0.11, 2.0);
            // The transform overwrites its input, and the direct sum needs the original points.
            const std::vector<double> xr = re, xi = im;
            AnyLengthTransform(re, im, sign);
            double worst = 0.0;
            for (size_t k = 0; k < n; ++k) {
                long double sr = 0, si = 0;
                for (size_t j = 0; j < n; ++j) {
                    // Whole turns are dropped from j k before the angle is formed: for n = 7, j =
                    // k = 5 gives 25 % 7 = 4. The reference then keeps its precision where j k
                    // reaches a million.
                    const long double angle = sign * 2 * std::numbers::pi_v<long double> * static_cast<long double>(j * k % n) / n;
                    sr += xr[j] * std::cos(angle) - xi[j] * std::sin(angle);
                    si += xr[j] * std::sin(angle) + xi[j] * std::cos(angle);
                }
                worst = std::max({worst, std::fabs(re[k] - static_cast<double>(sr)), std::fabs(im[k] - static_cast<double>(si))});
            }
            // The unscaled sums grow with n, and so does the limit: 6.4e-9 at n = 64.
            EXPECT_LT(worst, 1e-10 * static_cast<double>(n)) << "n " << n << " sign " << sign;
        }
    }
}

TEST(LaggedProductSums, EqualTheDirectSumsAtEveryLag) {
    struct Case {
        size_t na, nb;
        int maxLag;
    };
    // Lags short of both lengths, past the shorter one, and past both.
    for (const Case c : {Case{50, 50, 10}, Case{40, 25, 39}, Case{9, 13, 30}, Case{1, 1, 3}}) {
        const std::vector<double> a = Wave(c.na, 0.5, 0.3), b = Wave(c.nb, 0.21, 1.2);
        for (bool same : {false, true}) {
            // The same object goes in as both arguments here, which covers the lagged products of
            // a sequence with itself.
            const std::vector<double>& other = same ? a : b;
            const std::vector<double> sums = LaggedProductSums(a, other, c.maxLag);
            // Lags without any overlap still have an entry, 61 of them for maxLag 30, and must
            // come out near 0; a circular convolution that wrapped round would show there.
            ASSERT_EQ(sums.size(), 2u * c.maxLag + 1);
            for (int s = -c.maxLag; s <= c.maxLag; ++s) {
                double direct = 0.0;
                // Signed indices let j + s go below 0, as 0 - 3 does, before the range test.
                for (long j = 0; j < static_cast<long>(a.size()); ++j) {
                    const long at = j + s;
                    if (at >= 0 && at < static_cast<long>(other.size())) direct += a[static_cast<size_t>(j)] * other[static_cast<size_t>(at)];
                }
                EXPECT_NEAR(sums[static_cast<size_t>(s + c.maxLag)], direct, 1e-12) << c.na << " " << c.nb << " lag " << s;
            }
        }
    }
}

}  // namespace any_length_dft_test
}  // namespace korva::ksv
