// Wilks' lambda, Rao's F and Bartlett's decomposition.
#include "engine/programs/anova/manova/manova_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::manova {

namespace {

// Turns the roots of a test into Wilks' lambda with its F, and into Bartlett's chi-squares. Both
// use at most min(p, q) roots, as counted here, and none when p or q is not positive. Roots should
// pass through clear_negative_residue first, since both take q * root / error_df as not negative.
size_t root_count(const std::vector<double>& roots, int32_t p, int32_t q) {
    return std::min(roots.size(), size_t(std::max(0, std::min(p, q))));
}

}  // namespace

WilksTest wilks_test(const std::vector<double>& roots, int32_t p, int32_t q, double error_df) {
    WilksTest t;
    const size_t s = root_count(roots, p, q);
    for (size_t i = 0; i < s; ++i) t.lambda /= 1.0 + q * roots[i] / error_df;
    // With p and q of 1 and 2 the fraction below would be 0 / 0, so the root is set to 1.
    const double pq = double(p) * q;
    const double tr =
        pq == 2 ? 1.0 : std::sqrt((pq * pq - 4) / (double(p) * p + double(q) * q - 5));
    t.df1 = pq;
    t.df2 = ((2 * error_df + q - p - 1) * tr - pq + 2) / 2;
    const double root = std::pow(t.lambda, 1.0 / tr);
    t.f = (1 - root) / root * (t.df2 / t.df1);
    return t;
}

std::vector<BartlettStep> bartlett_steps(const std::vector<double>& roots, int32_t p, int32_t q,
                                         double error_df) {
    const size_t s = root_count(roots, p, q);
    const double m = (error_df + q) - (p + q + 1) / 2.0;
    std::vector<double> chi(s);
    for (size_t i = 0; i < s; ++i) chi[i] = m * std::log(1.0 + q * roots[i] / error_df);
    std::vector<BartlettStep> steps(s);
    double tail = 0;
    // Summed from the last root back, so step j covers root j and all after it. For p = 3 and q =
    // 2 the degrees are 6, then 2.
    for (size_t j = s; j-- > 0;) {
        tail += chi[j];
        steps[j] =
            BartlettStep{int32_t(j + 1), tail, double(p - int32_t(j)) * double(q - int32_t(j))};
    }
    return steps;
}

// Sets tiny negative roots to 0 in place. Returns false at the first root below the limit, with
// those before it already changed.
bool clear_negative_residue(std::vector<double>& roots) {
    constexpr double kNegativeLimit = -1e-10;
    for (double& r : roots) {
        if (r < kNegativeLimit) return false;
        r = std::max(r, 0.0);
    }
    return true;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t rounded(double x) { return int32_t(std::lround(x)); }

}  // namespace korva::manova
