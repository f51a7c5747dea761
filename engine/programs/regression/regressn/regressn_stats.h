// The results of one regression equation computed from its swept matrix: the fit summary and
// each predictor's coefficients, in the standardised form of the sweep converted back with the
// variables' scales. Pure formulas: no printing, no run state.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korva::regressn {

// One equation as the sweep leaves it.
struct EquationView {
    std::span<const double> a;        // the swept packed matrix of order n
    int32_t n = 0;
    int32_t y = 0;                    // dependent position (from 0)
    std::span<const int32_t> terms;   // positions in the equation, in list order
    std::span<const double> scales;   // per position
    std::span<const double> means;    // per position
    double cases = 0;                 // N
    double df = 0;                    // residual degrees of freedom
    double det = 1;
    double se = 0;                    // standard error of estimate
    bool no_constant = false;
};

struct Coefficient {
    int32_t position = 0;
    double b = 0, se_b = 0, beta = 0, se_beta = 0;
    double partial_r2 = 0, part_r2 = 0, t = 0, others_r2 = 0;
};

struct FitSummary {
    double r2 = 0, r = 0, adjusted_r2 = 0, adjusted_r = 0, f = 0;
    double constant = 0;
    std::vector<Coefficient> coefficients;
};

// Standard error of estimate: s(y) * sqrt(A(y,y) / df), 0 when A(y,y) is not above 0.
double estimate_error(double residual, double scale_y, double df);

FitSummary summarise(const EquationView& e);

}  // namespace korva::regressn
