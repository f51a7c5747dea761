#include "gui/ksv/engines/any_length_dft.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "gui/ksv/engines/mixed_radix_fft.h"

namespace korva::ksv {

namespace {

// The mixed-radix plan's general butterfly costs the square of its factor per point: above
// this factor the chirp's three power-of-two transforms are the cheaper way.
constexpr int kLargestDirectFactor = 31;

int LargestPrimeFactor(int n) {
    int largest = 1;
    for (int p = 2; static_cast<long long>(p) * p <= n; ++p)
        while (n % p == 0) {
            largest = p;
            n /= p;
        }
    return std::max(largest, n);
}

size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 1;
    while (p < n) p *= 2;
    return p;
}

void TransformWithPlan(std::vector<double>& re, std::vector<double>& im, int sign) {
    CMixedRadixFft plan(static_cast<int>(re.size()), 1, 1);
    if (!plan.valid) throw std::bad_alloc();
    plan.Transform(re.data(), im.data(), sign);
}

// Bluestein: jk = (j^2 + k^2 - (k - j)^2) / 2 turns the transform into a convolution with the
// chirp exp(sign i pi m^2 / n), whose angle is taken from m^2 mod 2n to keep it exact.
void ChirpTransform(std::vector<double>& re, std::vector<double>& im, int sign) {
    const size_t n = re.size();
    const size_t L = PowerOfTwoAtLeast(2 * n - 1);
    std::vector<double> wr(n), wi(n);
    const uint64_t period = 2 * static_cast<uint64_t>(n);
    for (size_t m = 0; m < n; ++m) {
        const uint64_t square = static_cast<uint64_t>(m) * m % period;
        const double angle = sign * std::numbers::pi * static_cast<double>(square) / static_cast<double>(n);
        wr[m] = std::cos(angle);
        wi[m] = std::sin(angle);
    }
    std::vector<double> yr(L, 0.0), yi(L, 0.0), hr(L, 0.0), hi(L, 0.0);
    for (size_t j = 0; j < n; ++j) {
        yr[j] = re[j] * wr[j] - im[j] * wi[j];
        yi[j] = re[j] * wi[j] + im[j] * wr[j];
        hr[j] = wr[j];
        hi[j] = -wi[j];
        if (j > 0) {
            hr[L - j] = wr[j];
            hi[L - j] = -wi[j];
        }
    }
    TransformWithPlan(yr, yi, -1);
    TransformWithPlan(hr, hi, -1);
    for (size_t k = 0; k < L; ++k) {
        const double r = yr[k] * hr[k] - yi[k] * hi[k];
        yi[k] = yr[k] * hi[k] + yi[k] * hr[k];
        yr[k] = r;
    }
    TransformWithPlan(yr, yi, +1);
    const double scale = 1.0 / static_cast<double>(L);
    for (size_t k = 0; k < n; ++k) {
        const double cr = yr[k] * scale, ci = yi[k] * scale;
        re[k] = cr * wr[k] - ci * wi[k];
        im[k] = cr * wi[k] + ci * wr[k];
    }
}

}  // namespace

bool HasOnlySmallFactors(int n) { return LargestPrimeFactor(std::max(n, 1)) <= kLargestDirectFactor; }

void AnyLengthTransform(std::vector<double>& re, std::vector<double>& im, int sign) {
    const size_t n = re.size();
    if (n <= 1) return;
    if (HasOnlySmallFactors(static_cast<int>(n))) TransformWithPlan(re, im, sign);
    else ChirpTransform(re, im, sign);
}

std::vector<double> LaggedProductSums(const std::vector<double>& a, const std::vector<double>& b, int maxLag) {
    const size_t na = a.size(), nb = b.size(), M = static_cast<size_t>(std::max(maxLag, 0));
    std::vector<double> sums(2 * M + 1, 0.0);
    if (na == 0 || nb == 0) return sums;
    // Lags beyond both lengths have no pair; a transform this long wraps none of the others
    // around onto a lag that is read.
    const size_t reach = std::min(M, std::max(na, nb));
    const size_t L = PowerOfTwoAtLeast(std::max(na, nb) + reach + 1);
    const bool same = &a == &b;
    std::vector<double> re(L, 0.0), im(L, 0.0);
    std::copy(a.begin(), a.end(), re.begin());
    if (!same) std::copy(b.begin(), b.end(), im.begin());
    TransformWithPlan(re, im, -1);
    // With z = a + i b: A(k) = (Z(k) + conj Z(-k)) / 2, B(k) = (Z(k) - conj Z(-k)) / 2i; the
    // lagged products are the inverse of conj(A) B.
    std::vector<double> pr(L), pi(L);
    for (size_t k = 0; k < L; ++k) {
        const size_t m = (L - k) % L;
        if (same) {
            pr[k] = re[k] * re[k] + im[k] * im[k];
            pi[k] = 0.0;
            continue;
        }
        const double ar = 0.5 * (re[k] + re[m]), ai = 0.5 * (im[k] - im[m]);
        const double br = 0.5 * (im[k] + im[m]), bi = -0.5 * (re[k] - re[m]);
        pr[k] = ar * br + ai * bi;
        pi[k] = ar * bi - ai * br;
    }
    TransformWithPlan(pr, pi, +1);
    const double scale = 1.0 / static_cast<double>(L);
    for (size_t s = 0; s <= reach; ++s) {
        sums[M + s] = pr[s] * scale;
        sums[M - s] = pr[(L - s) % L] * scale;
    }
    return sums;
}

}  // namespace korva::ksv
