// MCA's formulas over the category table, totals and effects of an analysis: the dependent
// variable's summary, the category lines, eta and beta per predictor, the multiple correlation,
// the one-way analysis of variance, the convergence threshold and the residual moments. Pure
// functions: no I/O. A statistic whose denominator is 0 comes out not finite, and its caller
// prints asterisks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/programs/anova/mca/mca_state.h"

namespace korva::mca {

// The missing-data rule of the dependent and weight variables under MDVA choice (inline: the
// data pass tests every case).
inline bool is_missing(float v, float md1, float md2, int32_t choice) {
    if ((choice == kMd1Only || choice == kBothCodes) && v == md1) return true;
    if (choice == kMd2Only || choice == kBothCodes) return md2 >= 0 ? v >= md2 : v <= md2;
    return false;
}

// q - s^2 / w of sums about a shift, never below 0 (rounding can make it so).
double clamped_variance(double q, double s, double w);

// The standard deviation of n cases of total weight w from those sums: divisor w - w/n, which
// is n - 1 without weights and does not change when every weight is multiplied by a factor.
// Not finite for a single case.
double weighted_deviation(double q, double s, double w, double n);

// Summary of the dependent variable over the used cases of an analysis.
struct DependentSummary {
    int32_t n = 0;  // N truncated
    double gm = 0, tss = 0, sd = 0, cv = 0, swy = 0, swy2 = 0, ess = 0, rss = 0;
};
// cv_when_zero: the coefficient of variation printed when the grand mean is 0.
DependentSummary dependent_summary(const AnalysisPass& p, double cv_when_zero);

// One printed category line.
struct CategoryLine {
    double percent = 0, mean = 0, deviation = 0, adjusted = 0, adjusted_mean = 0, sd = 0, cv = 0,
           sum = 0, sum_percent = 0, squares = 0;
};
CategoryLine category_line(const AnalysisPass& p, const Category& c);

// Eta and beta of one predictor (two or more predictors).
struct PredictorFit {
    double ssu = 0, ssa = 0, eta2 = 0, beta2 = 0, eta = 0, beta = 0, adjusted_eta2 = 0,
           adjusted_eta = 0;
    int32_t g = 0;                  // categories with a case
    int32_t df = 0;                 // N' - g
    bool not_positive = false;      // adjusted eta squared came out 0 or below (df > 0)
};
PredictorFit predictor_fit(const AnalysisPass& p, int32_t i, double tss);

// The multiple correlation of an analysis with two or more predictors.
struct MultipleFit {
    double r2 = 0, adjusted_r2 = 0, adjusted_r = 0, ratio = 0;
    double d = 0;               // residual degrees of freedom
    bool not_positive = false;  // adjusted R squared came out 0 or below (d > 0)
    double raw_adjusted = 0;    // its value before it was set to 0
};
MultipleFit multiple_fit(const AnalysisPass& p, double tss, double ess,
                         const std::vector<int32_t>& used_categories);

// The one-way analysis of variance of an analysis with one predictor.
struct OneWayFit {
    int32_t groups = 0;  // categories of two or more cases
    double bss = 0, wss = 0, eta2 = 0, ratio = 0, adjusted_eta2 = 0, adjusted_eta = 0, f = 0;
    double raw_adjusted = 0;
    int32_t between_df = 0, within_df = 0;
    bool no_within = false;     // N - G = 0
    bool not_positive = false;  // adjusted eta squared came out 0 or below
};
OneWayFit one_way_fit(const AnalysisPass& p, double tss);

// The convergence threshold of a test; 0 where its formula has no finite value.
double convergence_threshold(const AnalysisPass& p, int32_t test, double criterion);

// Decimals of the predicted value and residual from the dependent variable's decimals and
// width: d - w + 6, at most d when d is not 0, and not below 0.
int32_t residual_decimals(int32_t decimals, int32_t width);

// Moment sums of the residuals and their statistics.
struct ResidualMoments {
    int64_t n = 0;
    double sw = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    void add(double r, double w);
    double mean() const;
    double variance() const;
    double skewness() const;
    double kurtosis() const;
    bool shapeless() const;
};

}  // namespace korva::mca
