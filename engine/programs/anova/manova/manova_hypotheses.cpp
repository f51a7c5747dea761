// MNVTST: the hypothesis tests, last statement first. Each test's hypothesis matrix is the sum
// of the outer products of its terms' orthogonal estimates (adjusted for the covariates); with
// one dependent variable it is a line of the analysis-of-variance table, with several a section
// with Wilks' lambda, the roots, the discriminant correlations, the canonical scores, Bartlett's
// decomposition and the univariate F ratios.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/listing_markup.h"
#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/anova/manova/manova_rows.h"
#include "engine/programs/anova/manova/manova_state.h"
#include "engine/programs/anova/manova/manova_stats.h"

namespace korva::manova {

namespace {

// What every test uses of the within-cells correlations R_e.
struct Standardising {
    Eigen components;  // of R_e
    Matrix loadings;   // vector j times sqrt(root j)
    Matrix scores;     // P: vector j over sqrt(root j), P' R_e P = I
    Matrix estimates;  // y: NC x p, the standardised parameter estimates
};

Standardising standardise(const ManovaRun& s) {
    const ErrorTerm& er = s.error;
    const int32_t p = s.p, n = s.design.cells;
    Standardising st{MNVEIG(er.correlation), Matrix(p, p), Matrix(p, p), Matrix(n, p)};
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) {
            const double root = std::max(st.components.values[size_t(j)], 0.0);
            st.loadings(i, j) = st.components.vectors(i, j) * std::sqrt(root);
            st.scores(i, j) = st.components.vectors(i, j) / std::sqrt(root);
        }
    for (int32_t t = 0; t < n; ++t)
        for (int32_t j = 0; j < p; ++j) {
            double sum = 0;
            for (int32_t i = 0; i < p; ++i)
                sum += er.parameters(t, i) / er.sd[size_t(i)] * st.scores(i, j);
            st.estimates(t, j) = sum;
        }
    return st;
}

void list_adjusted_components(const ManovaRun& s, const Standardising& st) {
    program::open_section(msg::kMnvAdjustedComponentSection);
    heading(msg::kMnvAdjustedComponentHeading);
    for (int32_t i = 0; i < s.p; ++i)
        put_row("(1X,A5,14F8.4)", s.identifiers[size_t(i)], row_of(st.loadings, i, s.p), 14,
                "(6X,14F8.4)");
    show_spread(msg::kMnvAdjustedRoots, items(st.components.values), 14, "(6X,(14F8.4))");
    show(msg::kMnvComponentsEnd);
}

void anova_head(const ManovaRun& s) {
    const ErrorTerm& er = s.error;
    const int32_t q = s.covariates;
    program::open_section(msg::kMnvAnovaSection);
    HBEGIN(2);
    show(msg::kMnvAnovaHeading);
    show(msg::kMnvAnovaCovariates, {q});
    HEND();
    show(msg::kMnvAnovaColumns);
    const double within_df = q + er.degrees;
    show(msg::kMnvAnovaWithin, {rounded(within_df), er.first_square, er.first_square / within_df});
    if (q > 0) {
        const double ms = er.variance(0, 0);
        const double ms_r = ms * er.regression_root;
        show(msg::kMnvAnovaError, {rounded(er.degrees), er.degrees * ms, ms});
        show(msg::kMnvAnovaRegression, {q, q * ms_r, ms_r, er.regression_root});
    }
}

// The hypothesis matrix of terms [first, last) of the dependent variables, adjusted for the
// covariates: (H + W)_adj - W_adj.
Matrix hypothesis(const ManovaRun& s, int32_t first, int32_t last) {
    const Design& d = s.design;
    const int32_t v = s.analysed(), p = s.p;
    Matrix h(v, v);
    for (int32_t t = first; t < last; ++t)
        for (int32_t i = 0; i < v; ++i)
            for (int32_t j = 0; j < v; ++j) h(i, j) += d.estimates(t, i) * d.estimates(t, j);
    if (s.covariates == 0) return h.block(0, p);
    const ErrorTerm& er = s.error;
    for (int32_t i = 0; i < v; ++i)
        for (int32_t j = 0; j < v; ++j) h(i, j) += er.unadjusted(i, j);
    Matrix coefficients, explained;
    // The covariate block of H + W holds that of W, already known to be positive definite.
    MNVADJ(h, p, s.covariates, coefficients, explained);
    Matrix out(p, p);
    for (int32_t i = 0; i < p; ++i)
        for (int32_t j = 0; j < p; ++j) out(i, j) = h(i, j) - er.adjusted(i, j);
    return out;
}

void multivariate_listing(const ManovaRun& s, int32_t k, int32_t first, int32_t df,
                          const Standardising& st, const Eigen& e, const Matrix& a) {
    const ErrorTerm& er = s.error;
    const Test& test = s.tests[size_t(k)];
    const int32_t p = s.p, roots = std::min(p, df);
    const WilksTest w = wilks_test(e.values, p, df, er.degrees);
    open_named_section(format_message(msg::kMnvTestSection, {std::string_view(test.name)}));
    heading(msg::kMnvTestHeading, {k + 1, std::string_view(test.name)});
    show(msg::kMnvTestColumns);
    put("(3X,I4,10X,I4,17X,I4,22X,I4)", {p, s.covariates, df, roots});
    show(msg::kMnvTestWilks, {w.lambda, w.f, rounded(w.df1), rounded(w.df2)});
    show(msg::kMnvRootCaption);
    for (int32_t i = 0; i < roots; ++i) put("(5X,I3,F20.4)", {i + 1, e.values[size_t(i)]});
    show(msg::kMnvDiscriminantCaption);
    for (int32_t i = 0; i < p; ++i) {
        std::vector<double> c(static_cast<size_t>(roots));
        for (int32_t r = 0; r < roots; ++r)
            for (int32_t l = 0; l < p; ++l) c[size_t(r)] += st.loadings(i, l) * e.vectors(l, r);
        put_row("(1X,A5,14F8.4)", s.identifiers[size_t(i)], c, 14, "(6X,14F8.4)");
    }
    // Canonical scores of the test's terms, and the negated sum over the roots.
    show(msg::kMnvScoreCaption);
    std::vector<double> negated(size_t(df), 0.0);
    for (int32_t r = 0; r < roots; ++r) {
        std::vector<FormatValue> line{FormatValue(r + 1)};
        for (int32_t t = 0; t < df; ++t) {
            double z = 0;
            for (int32_t l = 0; l < p; ++l) z += e.vectors(l, r) * st.estimates(first + t, l);
            z /= std::sqrt(double(df));
            negated[size_t(t)] -= z;
            line.emplace_back(z);
        }
        put("(1X,I5,(14F8.4))", line);
    }
    show(msg::kMnvScoreSumCaption);
    std::vector<FormatValue> line{FormatValue(roots + 1)};
    for (double z : negated) line.emplace_back(z);
    put("(1X,I5,(14F8.4))", line);
    show(msg::kMnvBartlettCaption);
    show(msg::kMnvBartlettColumns);
    for (const BartlettStep& b : bartlett_steps(e.values, p, df, er.degrees))
        show(msg::kMnvBartlettLine, {b.from, roots, b.chi_square, rounded(b.degrees)});
    show(msg::kMnvUnivariateCaption);
    const std::vector<std::string> ids(s.identifiers.begin(), s.identifiers.begin() + p);
    show_spread(msg::kMnvUnivariateColumns, items(ids), 8, "(1X,8A14)");
    std::vector<double> f(static_cast<size_t>(p));
    for (int32_t i = 0; i < p; ++i) f[size_t(i)] = a(i, i);
    put("(5X,8F14.4)", items(f));
    show(msg::kMnvUnivariateDegrees, {df, rounded(er.degrees)});
}

}  // namespace

int32_t MNVTST(ManovaRun& s) {
    const ErrorTerm& er = s.error;
    const int32_t p = s.p;
    const Standardising st = standardise(s);
    if (s.covariates > 0) list_adjusted_components(s, st);
    if (p == 1) anova_head(s);
    std::vector<int32_t> first_term(s.tests.size() + 1, 0);
    for (size_t k = 0; k < s.tests.size(); ++k)
        first_term[k + 1] = first_term[k] + s.tests[k].degrees;
    for (int32_t k = int32_t(s.tests.size()) - 1; k >= 0; --k) {
        const int32_t first = first_term[size_t(k)], df = s.tests[size_t(k)].degrees;
        const Matrix h = hypothesis(s, first, first + df);
        Matrix a(p, p);
        for (int32_t i = 0; i < p; ++i)
            for (int32_t j = 0; j < p; ++j)
                a(i, j) = h(i, j) / (er.sd[size_t(i)] * er.sd[size_t(j)] * df);
        const Eigen e = MNVEIG(congruence(st.scores, a));
        if (p == 1) {
            const double f = e.values[0];
            const double ms = er.variance(0, 0) * f;
            put("('0',A12,12X,I6,F14.4,F17.4,F15.4)",
                {std::string_view(s.tests[size_t(k)].name), df, df * ms, ms, f});
            continue;
        }
        multivariate_listing(s, k, first, df, st, e, a);
    }
    return 0;
}

}  // namespace korva::manova
