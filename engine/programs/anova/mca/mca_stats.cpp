// MCA's formulas. The category and total sums are held about the data-pass mean, so sums of
// squares about a mean come from those sums without the cancellation of raw sums; the raw
// sums are rebuilt only where they are printed or where a formula takes them as they stand.
#include "engine/programs/anova/mca/mca_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::mca {

namespace {

// The adjusted form 1 - (1 - r) * ratio, 0 when df is not positive or the result not above 0;
// a value that is not finite stays so (its statistic is undefined).
double adjusted(double r, double ratio, double df, bool& not_positive, double& raw) {
    not_positive = false;
    // The unclamped value goes out through raw before any test, so a caller can still report it
    // when the result is set to 0. For r = 0.1 and ratio = 1.25 it is 1 - 0.9 * 1.25 = -0.125, and
    // the function returns 0 with not_positive set.
    raw = 1 - (1 - r) * ratio;
    if (df <= 0) return 0;
    // This comes before the sign test because minus infinity would otherwise be turned into 0 and
    // reported as not positive.
    if (!std::isfinite(raw)) return raw;
    if (raw <= 0) {
        not_positive = true;
        return 0;
    }
    return raw;
}

}  // namespace

double clamped_variance(double q, double s, double w) {
    // An empty set has no spread; without this test 0 / 0 would give NaN.
    if (w == 0) return 0;
    return std::max(0.0, q - s * s / w);
}

double weighted_deviation(double q, double s, double w, double n) {
    // For deviations 1, 2, 3 of weight 1, q = 14, s = 6 and w = 3: the numerator is 14 - 12 = 2,
    // the divisor 3 - 1 = 2, and the result 1.
    return std::sqrt(clamped_variance(q, s, w) / (w - w / n));
}

DependentSummary dependent_summary(const AnalysisPass& p, double cv_when_zero) {
    DependentSummary d;
    d.n = int32_t(p.n_used);
    d.gm = p.grand_mean();
    d.tss = clamped_variance(p.swy2, p.swy, p.sw);
    d.sd = weighted_deviation(p.swy2, p.swy, p.sw, double(p.n_used));
    d.cv = d.gm == 0 ? cv_when_zero : 100 * d.sd / d.gm;
    d.swy = p.raw_swy();
    d.swy2 = p.raw_swy2();
    // With one predictor the explained sum of squares comes from the category totals alone,
    // through one_way_fit, which needs d.tss already set. With more, it is built from the fitted
    // effects, so those must be final before this call.
    if (p.m == 1) {
        d.ess = one_way_fit(p, d.tss).bss;
    } else {
        for (const Category& c : p.categories) d.ess += p.raw_sum(c) * c.effect;
    }
    d.rss = d.tss - d.ess;
    return d;
}

// The category must carry weight, since its mean divides by c.w.
CategoryLine category_line(const AnalysisPass& p, const Category& c) {
    // The coefficient of variation printed when the mean is 0.
    constexpr double kCvOfZeroMean = 1e15;
    CategoryLine l;
    const double gm = p.grand_mean();
    l.percent = 100 * c.w / p.sw;
    l.mean = p.shift + c.s / c.w;
    // Both terms are means about the same shift, so the shift cancels and need not be added back.
    l.deviation = c.s / c.w - p.swy / p.sw;
    l.adjusted = c.effect;
    l.adjusted_mean = c.effect + gm;
    // A category of one case keeps sd = 0, and so a coefficient of variation of 0 unless its mean
    // is 0, instead of the value that is not finite from weighted_deviation.
    if (c.count > 1) l.sd = weighted_deviation(c.q, c.s, c.w, double(c.count));
    l.cv = l.mean == 0 ? kCvOfZeroMean : 100 * l.sd / l.mean;
    l.sum = p.raw_sum(c);
    l.sum_percent = 100 * l.sum / p.raw_swy();
    l.squares = p.raw_squares(c);
    return l;
}

PredictorFit predictor_fit(const AnalysisPass& p, int32_t i, double tss) {
    PredictorFit f;
    const double base = p.swy / p.sw;
    for (int32_t k = 0; k < p.n[size_t(i)]; ++k) {
        // The categories of all predictors lie in one array; offset gives where predictor i's
        // begin.
        const Category& c = p.categories[size_t(p.offset[size_t(i)] + k)];
        // An empty category would give 0 / 0 here, and the NaN would spread through ssu to eta.
        if (c.count == 0) continue;
        const double deviation = c.s / c.w - base;
        f.ssu += c.w * deviation * deviation;
        f.ssa += c.w * c.effect * c.effect;
        ++f.g;
    }
    f.eta2 = f.ssu / tss;
    f.beta2 = f.ssa / tss;
    f.eta = std::sqrt(f.eta2);
    f.beta = std::sqrt(f.beta2);
    f.df = int32_t(p.n_used) - f.g;
    double raw = 0;
    // With n_used = 5, two categories and eta2 = 0.75, df is 3 and the ratio 4/3, so the adjusted
    // value is 1 - 0.25 * 4/3 = 0.667. When df is 0 the ratio is infinite, but adjusted returns 0
    // on df first.
    f.adjusted_eta2 = adjusted(f.eta2, double(p.n_used - 1) / f.df, f.df, f.not_positive, raw);
    f.adjusted_eta = std::sqrt(f.adjusted_eta2);
    return f;
}

MultipleFit multiple_fit(const AnalysisPass& p, double tss, double ess,
                         const std::vector<int32_t>& used_categories) {
    MultipleFit f;
    int32_t c = 0;
    for (int32_t g : used_categories) c += g;
    // Each predictor uses up one degree of freedom less than its categories. Two predictors of 4
    // and 3 categories over 100 cases leave 2 + 100 - 1 - 7 = 94, the same as 99 - 3 - 2.
    f.d = double(p.m) + double(p.n_used) - 1 - c;
    f.r2 = ess / tss;
    f.ratio = double(p.n_used - 1) / f.d;
    f.adjusted_r2 = adjusted(f.r2, f.ratio, f.d, f.not_positive, f.raw_adjusted);
    f.adjusted_r = std::sqrt(f.adjusted_r2);
    return f;
}

OneWayFit one_way_fit(const AnalysisPass& p, double tss) {
    OneWayFit f;
    double between = 0;
    for (const Category& c : p.categories) {
        // A category of one case or none is left out of both the group count and the between sum.
        if (c.count <= 1) continue;
        ++f.groups;
        between += c.s * c.s / c.w;
    }
    // Groups with s = 2, w = 2 and s = 10, w = 2 give between = 2 + 50 = 52; less 12 * 12 / 4 =
    // 36, bss is 16.
    f.bss = std::max(0.0, between - p.swy * p.swy / p.sw);
    f.wss = tss - f.bss;
    f.eta2 = f.bss / tss;
    f.between_df = f.groups - 1;
    // Kept as a double so that dividing by 0 below gives a value that is not finite instead of an
    // integer fault.
    const double within = double(p.n_used) - f.groups;
    f.within_df = int32_t(within);
    f.no_within = within == 0;
    f.ratio = double(p.n_used - 1) / within;
    f.f = (f.bss / f.between_df) / (f.wss / within);
    f.adjusted_eta2 = adjusted(f.eta2, f.ratio, within, f.not_positive, f.raw_adjusted);
    f.adjusted_eta = std::sqrt(f.adjusted_eta2);
    return f;
}

double convergence_threshold(const AnalysisPass& p, int32_t test, double criterion) {
    double t = 0;
    switch (test) {
        case kCutoff:
            t = criterion;
            break;
        case kPctMean:
            // A percentage-style test scales the criterion by the mean: a mean of 50 and a
            // criterion of 0.005 give 0.25.
            t = std::fabs(p.grand_mean() * criterion);
            break;
        case kPctRatio: {
            const double tss = clamped_variance(p.swy2, p.swy, p.sw);
            // The square root is the standard deviation, with the divisor of weighted_deviation. A
            // deviation of 10, a mean of 50 and a criterion of 0.005 give 0.001.
            t = std::fabs(std::sqrt(tss / (p.sw - p.sw / double(p.n_used))) * criterion /
                          p.grand_mean());
            break;
        }
        default:
            t = 0;
    }
    return std::isfinite(t) ? t : 0;
}

int32_t residual_decimals(int32_t decimals, int32_t width) {
    int32_t p = decimals - width + 6;
    // The cap is skipped for whole numbers, which may gain decimals: 0 decimals in width 3 give 3,
    // while 2 decimals in width 5 give 3 cut to 2.
    if (decimals != 0 && p > decimals) p = decimals;
    return std::max(p, 0);
}

void ResidualMoments::add(double r, double w) {
    ++n;
    sw += w;
    s1 += w * r;
    s2 += w * r * r;
    s3 += w * r * r * r;
    s4 += w * r * r * r * r;
}

double ResidualMoments::mean() const { return s1 / sw; }

double ResidualMoments::variance() const {
    const double m = mean();
    // The weighted variance about the mean is rescaled by n / (n - 1), where n counts cases and
    // not weight.
    return (s2 / sw - m * m) * double(n) / double(n - 1);
}

// Undefined for three cases or fewer, or without spread: the formulas divide by zero there.
bool ResidualMoments::shapeless() const { return n <= 3 || !(variance() > 0); }

double ResidualMoments::skewness() const {
    if (shapeless()) return std::nan("");
    const double m = mean();
    const double v = s2 / sw - m * m;
    // Third moment about the mean, from the sums about 0. v must be the variance with divisor sw,
    // not variance(), or the expansion no longer holds.
    const double m3 = s3 / sw - 3 * v * m - m * m * m;
    const double s2n = variance();
    return double(n) * m3 / ((double(n) - 2) * s2n * std::sqrt(s2n));
}

double ResidualMoments::kurtosis() const {
    if (shapeless()) return std::nan("");
    const double m = mean();
    const double v = s2 / sw - m * m;
    const double m3 = s3 / sw - 3 * v * m - m * m * m;
    // Fourth moment about the mean, by the same expansion; it reuses m3, so m3 must be computed
    // first.
    const double m4 = s4 / sw - ((6 * v + m * m) * m + 4 * m3) * m;
    const double s2n = variance();
    // The 3 taken off is the kurtosis of a normal distribution, which therefore comes out near 0.
    return double(n) * m4 / ((double(n) - 3) * s2n * s2n) - 3;
}

}  // namespace korva::mca
