// MNVERR: the error term (the within-cells matrix, optionally augmented by a range of design
// terms), its correlations and principal components, the adjustment for the covariates with
// the error variances, the test of the covariate regression, and the parameter estimates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/anova/manova/manova_rows.h"
#include "engine/programs/anova/manova/manova_state.h"
#include "engine/programs/anova/manova/manova_stats.h"

namespace korva::manova {

namespace {

// A within-cells sum of squares at most this share of the variable's raw sum of squares is
// rounding residue of a variable that is constant within the cells.
constexpr double kZeroVarianceShare = 1e-20;
// A root (of S, relative to its largest; of the covariates' correlations) or an adjusted
// variance (relative to the unadjusted one) at or below this share is taken as 0.
constexpr double kSingularShare = 1e-10;

Matrix correlations(const Matrix& cross, const std::vector<double>& d) {
    const int32_t n = cross.rows();
    Matrix r(n, n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) r(i, j) = cross(i, j) / (d[size_t(i)] * d[size_t(j)]);
    return r;
}

void list_correlations(const Matrix& r, const std::vector<std::string>& ids, int32_t columns) {
    show_spread(columns, items(ids), 14, "(6X,(14A8))");
    for (int32_t i = 0; i < r.rows(); ++i)
        put_row("('0',A5,1X,14F8.4)", ids[size_t(i)], row_of(r, i, r.cols()), 14, "(7X,14F8.4)");
}

// Lists the loadings of the variables on the components of a correlation matrix with its
// roots (message roots as the format of the first 14).
void list_components(const Eigen& e, const std::vector<std::string>& ids, int32_t roots,
                     std::string_view roots_overflow) {
    const int32_t n = int32_t(e.values.size());
    for (int32_t i = 0; i < n; ++i) {
        std::vector<double> loadings(static_cast<size_t>(n));
        for (int32_t j = 0; j < n; ++j)
            loadings[size_t(j)] = e.vectors(i, j) * std::sqrt(std::max(e.values[size_t(j)], 0.0));
        put_row("(1X,A5,14F8.4)", ids[size_t(i)], loadings, 14, "(6X,14F8.4)");
    }
    show_spread(roots, items(e.values), 14, roots_overflow);
}

// Principal components of the within-cells correlations; false on a negative root.
bool within_components(ManovaRun& s, const Matrix& r) {
    Eigen e = MNVEIG(r);
    if (!clear_negative_residue(e.values)) {
        MNVMSG(kResultsUnit, kNegativeRoot);
        return false;
    }
    program::open_section(msg::kMnvComponentSection);
    heading(msg::kMnvComponentHeading);
    show(msg::kMnvLoadingCaption);
    list_components(e, s.identifiers, msg::kMnvRoots, "(6X,14F8.4)");
    return true;
}

// The covariates' block of the within-cells correlations must be clearly non-singular.
bool covariates_independent(const ManovaRun& s, const Matrix& r) {
    if (s.covariates < 2) return true;
    const Eigen e = MNVEIG(r.block(s.p, s.covariates));
    return e.values.back() > kSingularShare;
}

void list_error_variances(const ManovaRun& s, const ErrorTerm& er) {
    const std::vector<std::string> ids(s.identifiers.begin(), s.identifiers.begin() + s.p);
    program::open_section(msg::kMnvErrorSection);
    heading(msg::kMnvErrorHeading, {s.covariates});
    show_spread(msg::kMnvErrorColumns, items(ids), 7, "(6X,A13,6A17)");
    for (int32_t i = 0; i < s.p; ++i)
        put_row("('0',A5,1X,7E17.6)", ids[size_t(i)], row_of(er.variance, i, s.p), 7,
                "(7X,7E17.6)");
    show(msg::kMnvDeviations);
    put("(7X,7E17.6)", items(er.sd));
    show(msg::kMnvErrorDegrees, {rounded(er.degrees)});
}

// The whitening of S: its eigenvectors over the roots' square roots; false when singular.
bool whitening(const Matrix& variance, Matrix& t) {
    const Eigen e = MNVEIG(variance);
    const double largest = e.values.front();
    const int32_t p = variance.rows();
    for (double root : e.values)
        if (!(root > 0) || root <= kSingularShare * largest) return false;
    t = Matrix(p, p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) t(i, j) = e.vectors(i, j) / std::sqrt(e.values[size_t(j)]);
    return true;
}

void covariate_regression(ManovaRun& s, const Matrix& t, const Matrix& explained) {
    ErrorTerm& er = s.error;
    const Eigen e = MNVEIG(congruence(t, explained, s.covariates));
    if (s.p == 1) er.regression_root = e.values[0];
    const int32_t roots = std::min(s.p, s.covariates);
    const WilksTest w = wilks_test(e.values, s.p, s.covariates, er.degrees);
    program::open_section(msg::kMnvRegressionSection);
    heading(msg::kMnvRegressionHeading, {s.covariates});
    show(msg::kMnvRegressionRoots, {roots});
    put("(8X,7F15.4)", items(std::span<const double>(e.values).first(size_t(roots))));
    show(msg::kMnvRegressionWilks, {w.lambda, w.f, rounded(w.df1), rounded(w.df2)});
}

void parameter_estimates(ManovaRun& s) {
    const Design& d = s.design;
    ErrorTerm& er = s.error;
    const int32_t n = d.cells;
    Matrix adjusted(n, s.p);
    for (int32_t t = 0; t < n; ++t)
        for (int32_t i = 0; i < s.p; ++i) {
            double e = d.estimates(t, i);
            for (int32_t k = 0; k < s.covariates; ++k)
                e -= er.coefficients(k, i) * d.estimates(t, s.p + k);
            adjusted(t, i) = e;
        }
    er.parameters = Matrix(n, s.p);
    for (int32_t t = 0; t < n; ++t)
        for (int32_t i = 0; i < s.p; ++i) {
            double sum = 0;
            for (int32_t r = t; r < n; ++r) sum += d.inverse_factor(r, t) * adjusted(r, i);
            er.parameters(t, i) = sum;
        }
}

}  // namespace

int32_t MNVERR(ManovaRun& s) {
    const Design& d = s.design;
    ErrorTerm& er = s.error;
    const int32_t v = s.analysed(), p = s.p, q = s.covariates;
    Matrix w = d.within;
    int32_t augmenting = 0;
    if (s.augmented) {
        augmenting = s.augment_last - s.augment_first + 1;
        for (int32_t t = s.augment_first - 1; t < s.augment_last; ++t)
            for (int32_t i = 0; i < v; ++i)
                for (int32_t j = 0; j < v; ++j) w(i, j) += d.estimates(t, i) * d.estimates(t, j);
    }
    er.first_square = w(0, 0);

    std::vector<double> dev(static_cast<size_t>(v));
    for (int32_t i = 0; i < v; ++i) {
        if (!(w(i, i) > kZeroVarianceShare * d.raw_squares[size_t(i)])) {
            MNVMSG(kResultsUnit, kZeroVariance);
            return 1;
        }
        dev[size_t(i)] = std::sqrt(w(i, i));
    }
    const Matrix r = correlations(w, dev);
    program::open_section(msg::kMnvCorrelationSection);
    heading(msg::kMnvCorrelationHeading);
    list_correlations(r, s.identifiers, msg::kMnvCorrelationColumns);
    if (!within_components(s, r)) return 1;
    if (q == 0) show(msg::kMnvNoCovariates);

    er.unadjusted = w;
    er.degrees = double(d.cases_in_cells - s.cells + augmenting - q);
    if (er.degrees <= 0 || !covariates_independent(s, r)) {
        MNVMSG(kResultsUnit, kNoErrorTerm);
        return 1;
    }
    Matrix explained;
    er.adjusted = w;
    if (q > 0 && !MNVADJ(er.adjusted, p, q, er.coefficients, explained)) {
        MNVMSG(kResultsUnit, kNoErrorTerm);
        return 1;
    }
    if (q == 0) er.coefficients = Matrix(0, p);
    er.variance = Matrix(p, p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) er.variance(i, j) = er.adjusted(i, j) / er.degrees;
    er.sd.assign(size_t(p), 0.0);
    for (int32_t i = 0; i < p; ++i) er.sd[size_t(i)] = std::sqrt(std::max(er.variance(i, i), 0.0));
    list_error_variances(s, er);
    // Before the standard deviations are inverted: a dependent variable the covariates
    // predict (almost) exactly has no error variance left.
    for (int32_t i = 0; i < p; ++i)
        if (!(er.adjusted(i, i) > kSingularShare * er.unadjusted(i, i))) {
            MNVMSG(kResultsUnit, kSingularError);
            return 1;
        }
    er.correlation = correlations(er.variance, er.sd);
    if (q > 0) {
        const std::vector<std::string> ids(s.identifiers.begin(), s.identifiers.begin() + p);
        program::open_section(msg::kMnvAdjustedSection);
        heading(msg::kMnvAdjustedHeading);
        list_correlations(er.correlation, ids, msg::kMnvAdjustedColumns);
    }
    Matrix t;
    if (!whitening(er.variance, t)) {
        MNVMSG(kResultsUnit, kSingularError);
        return 1;
    }
    if (q > 0) covariate_regression(s, t, explained);
    parameter_estimates(s);
    return 0;
}

}  // namespace korva::manova
