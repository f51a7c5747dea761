// MANOVA's test statistics from the characteristic roots of a hypothesis: Wilks' lambda, Rao's
// F approximation with its degrees of freedom, and Bartlett's chi-square decomposition. Pure.
#pragma once

#include <cstdint>
#include <vector>

namespace korva::manova {

struct WilksTest {
    double lambda = 1;
    double f = 0;
    double df1 = 0;
    double df2 = 0;
};

// Wilks' lambda of the first min(p, q) roots, q hypothesis and error_df error degrees of
// freedom, p variables; and Rao's F.
WilksTest wilks_test(const std::vector<double>& roots, int32_t p, int32_t q, double error_df);

struct BartlettStep {
    int32_t from = 0;  // 1-based first root of the step
    double chi_square = 0;
    double degrees = 0;
};

// Bartlett's chi-squares of the roots from j to s, j = 1..s.
std::vector<BartlettStep> bartlett_steps(const std::vector<double>& roots, int32_t p, int32_t q,
                                         double error_df);

// The roots of a correlation matrix with rounding residue below 0 set to 0; false when one is
// clearly negative (below -1e-10).
bool clear_negative_residue(std::vector<double>& roots);

// Nearest integer of a degrees-of-freedom value, for the listing.
int32_t rounded(double x);

}  // namespace korva::manova
