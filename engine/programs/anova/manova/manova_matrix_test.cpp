// MANOVA's matrix routines, design terms and test statistics: the eigenpairs' order and sign
// rule, the inverse and covariance adjustment, the orthonormalisation with its dependence test
// and triangular inverse, contrast columns, effect order and degrees of freedom, the swap of
// terms, and Wilks' lambda, Rao's F and Bartlett's degrees of freedom in their exact cases.
#include "engine/programs/anova/manova/manova_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/programs/anova/manova/manova_stats.h"
#include "engine/programs/anova/manova/manova_terms.h"

namespace korva::manova {
namespace {

Matrix from_rows(const std::vector<std::vector<double>>& rows) {
    Matrix m(int32_t(rows.size()), int32_t(rows.front().size()));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) m(int32_t(i), int32_t(j)) = rows[i][j];
    return m;
}

TEST(ManovaEigen, TwoByTwoRootsAndPositiveFirstVector) {
    const Eigen e = MNVEIG(from_rows({{2, 1}, {1, 1}}));
    EXPECT_NEAR(e.values[0], 2.618034, 1e-6);
    EXPECT_NEAR(e.values[1], 0.381966, 1e-6);
    EXPECT_GT(e.vectors(0, 0), 0);
    EXPECT_GT(e.vectors(1, 0), 0);
    // The second vector's largest component is positive.
    const double big =
        std::fabs(e.vectors(0, 1)) > std::fabs(e.vectors(1, 1)) ? e.vectors(0, 1) : e.vectors(1, 1);
    EXPECT_GT(big, 0);
}

TEST(ManovaEigen, DiagonalMatrixGivesSortedUnitVectors) {
    const Eigen e = MNVEIG(from_rows({{1, 0, 0}, {0, 3, 0}, {0, 0, 2}}));
    EXPECT_EQ(e.values, (std::vector<double>{3, 2, 1}));
    const int32_t unit_row[] = {1, 2, 0};  // the variable each root belongs to
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(e.vectors(i, j), i == unit_row[j] ? 1.0 : 0.0) << i << "," << j;
}

TEST(ManovaEigen, NegativeLargestComponentIsTurned) {
    // Eigenvector of the root 3 is (1, -1)/sqrt(2): the first of the equal components leads.
    const Eigen e = MNVEIG(from_rows({{2, -1}, {-1, 2}}));
    EXPECT_NEAR(e.values[0], 3, 1e-12);
    EXPECT_GT(e.vectors(0, 0), 0);
    EXPECT_LT(e.vectors(1, 0), 0);
}

TEST(ManovaInverse, InverseAndRefusalOfASingularMatrix) {
    Matrix inverse;
    ASSERT_TRUE(MNVINV(from_rows({{4, 2}, {2, 3}}), inverse));
    EXPECT_NEAR(inverse(0, 0), 3.0 / 8, 1e-14);
    EXPECT_NEAR(inverse(0, 1), -2.0 / 8, 1e-14);
    EXPECT_NEAR(inverse(1, 0), -2.0 / 8, 1e-14);
    EXPECT_NEAR(inverse(1, 1), 4.0 / 8, 1e-14);
    EXPECT_FALSE(MNVINV(from_rows({{1, 1}, {1, 1}}), inverse));
}

TEST(ManovaAdjust, PartialsOutTheCovariates) {
    // One dependent variable, two covariates: y'y - y'X (X'X)^-1 X'y.
    Matrix a = from_rows({{10, 3, 2}, {3, 4, 1}, {2, 1, 2}});
    Matrix coefficients, explained;
    ASSERT_TRUE(MNVADJ(a, 1, 2, coefficients, explained));
    // (X'X)^-1 = [[2,-1],[-1,4]]/7; b = (6-2, -3+8)/7 = (4/7, 5/7); explained = 12/7+10/7.
    EXPECT_NEAR(coefficients(0, 0), 4.0 / 7, 1e-14);
    EXPECT_NEAR(coefficients(1, 0), 5.0 / 7, 1e-14);
    EXPECT_NEAR(explained(0, 0), 22.0 / 7, 1e-14);
    EXPECT_NEAR(a(0, 0), 10 - 22.0 / 7, 1e-14);
    EXPECT_EQ(a(1, 1), 4);
}

TEST(ManovaOrthonormal, FactorReproducesTheTermsAndInverts) {
    Matrix terms = from_rows({{1, 1, 1}, {1, 0, -1}, {2, 1, 1}});
    const Matrix original = terms;
    const std::vector<double> lengths = {std::sqrt(3.0), std::sqrt(2.0), std::sqrt(6.0)};
    Matrix factor;
    ASSERT_EQ(MNVORT(terms, lengths, 1e-8, factor), 0);
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t c = 0; c < 3; ++c) {
            double sum = 0;
            for (int32_t j = 0; j <= k; ++j) sum += factor(k, j) * terms(j, c);
            EXPECT_NEAR(sum, original(k, c), 1e-14);
        }
    const Matrix inverse = MNVTRI(factor);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            double sum = 0;
            for (int32_t k = 0; k < 3; ++k) sum += factor(i, k) * inverse(k, j);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-14);
        }
}

// The interaction of a 2 x 2 design with an empty cell (counts 3, 5, 7, 0) depends on the
// main effects: its remainder is rounding noise, far below the tolerance.
TEST(ManovaOrthonormal, DependentInteractionOfAnEmptyCellIsFound) {
    const double w[] = {std::sqrt(3.0), std::sqrt(5.0), std::sqrt(7.0), 0.0};
    DesignTerms d = design_terms({contrast_matrix(2, kNominal), contrast_matrix(2, kNominal)});
    std::vector<double> lengths(4);
    for (int32_t t = 0; t < 4; ++t) {
        double s = 0;
        for (int32_t c = 0; c < 4; ++c) {
            d.terms(t, c) *= w[c];
            s += d.terms(t, c) * d.terms(t, c);
        }
        lengths[size_t(t)] = std::sqrt(s);
    }
    Matrix factor;
    EXPECT_EQ(MNVORT(d.terms, lengths, 1e-8, factor), 4);
}

TEST(ManovaTerms, ContrastColumns) {
    const Matrix nominal = contrast_matrix(3, kNominal);
    const Matrix helmert = contrast_matrix(3, kHelmert);
    const double want_nominal[3][3] = {{1, 1, 0}, {1, 0, 1}, {1, -1, -1}};
    const double want_helmert[3][3] = {{1, 1, 0}, {1, -0.5, 1}, {1, -0.5, -1}};
    for (int32_t l = 0; l < 3; ++l)
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(nominal(l, j), want_nominal[l][j]) << l << "," << j;
            EXPECT_EQ(helmert(l, j), want_helmert[l][j]) << l << "," << j;
        }
}

std::string effect_names(int32_t factors) {
    std::string out;
    for (const auto& e : effect_order(factors)) {
        if (!out.empty()) out += ' ';
        if (e.empty()) out += '1';
        for (int32_t f : e) out += char('A' + f);
    }
    return out;
}

TEST(ManovaTerms, EffectOrder) {
    EXPECT_EQ(effect_names(2), "1 B A AB");
    EXPECT_EQ(effect_names(4), "1 D C B A CD BD AD BC AC AB BCD ACD ABD ABC ABCD");
}

TEST(ManovaTerms, TermsAndDegreesOfTwoFactors) {
    // A with 2 levels, B with 3: constant, B (2 terms), A, AB (2 terms).
    const DesignTerms d =
        design_terms({contrast_matrix(2, kNominal), contrast_matrix(3, kNominal)});
    EXPECT_EQ(d.degrees, (std::vector<int32_t>{1, 2, 1, 2}));
    // Cells (A,B) with B fastest; rows: 1, B col 2, B col 3, A col 2, A2*B2, A2*B3.
    const double want[6][6] = {{1, 1, 1, 1, 1, 1},    {1, 0, -1, 1, 0, -1}, {0, 1, -1, 0, 1, -1},
                               {1, 1, 1, -1, -1, -1}, {1, 0, -1, -1, 0, 1}, {0, 1, -1, 0, -1, 1}};
    for (int32_t t = 0; t < 6; ++t)
        for (int32_t c = 0; c < 6; ++c) EXPECT_EQ(d.terms(t, c), want[t][c]) << t << "," << c;
}

TEST(ManovaTerms, DegreesOfThreeFactors) {
    const DesignTerms d = design_terms(
        {contrast_matrix(3, kNominal), contrast_matrix(2, kNominal), contrast_matrix(2, kHelmert)});
    EXPECT_EQ(d.degrees, (std::vector<int32_t>{1, 1, 1, 2, 1, 2, 2, 2}));
    EXPECT_EQ(d.terms.rows(), 12);
}

TEST(ManovaTerms, ReorderSwapsTheFirstTerms) {
    Matrix terms = from_rows({{1, 1}, {1, -1}});
    reorder_terms(terms, {2, 1});
    EXPECT_EQ(terms(0, 1), -1);
    EXPECT_EQ(terms(1, 1), 1);
}

TEST(ManovaTerms, CellLevelsRunTheLastFactorFastest) {
    EXPECT_EQ(cell_levels(0, {2, 3}), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(cell_levels(4, {2, 3}), (std::vector<int32_t>{1, 1}));
}

TEST(ManovaStats, RaoFDegreesInTheirExactCases) {
    struct Row {
        int32_t p, q;
        double df1, df2;
    };
    // nu_e = 20: p = 3, q = 1 gives 3 and nu_e - 2; p = 2, q = 2 gives 4 and 2 (nu_e - 1); p q = 2
    // takes t = 1.
    const Row rows[] = {{3, 1, 3, 18}, {2, 2, 4, 38}, {1, 2, 2, 20}, {2, 1, 2, 19}, {1, 1, 1, 20}};
    for (const Row& r : rows) {
        const WilksTest w = wilks_test({0.5, 0.2, 0.1}, r.p, r.q, 20);
        EXPECT_DOUBLE_EQ(w.df1, r.df1) << r.p << "," << r.q;
        EXPECT_NEAR(w.df2, r.df2, 1e-12) << r.p << "," << r.q;
    }
    // One variable: F is the root.
    EXPECT_NEAR(wilks_test({2.5}, 1, 3, 20).f, 2.5, 1e-12);
}

TEST(ManovaStats, BartlettDegrees) {
    const auto steps = bartlett_steps({0.9, 0.3}, 3, 2, 30);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].degrees, 6);
    EXPECT_EQ(steps[1].degrees, 2);
    EXPECT_GT(steps[0].chi_square, steps[1].chi_square);
    EXPECT_EQ(bartlett_steps({0.9}, 3, 1, 30)[0].degrees, 3);
}

TEST(ManovaStats, NegativeRootsOfACorrelationMatrix) {
    std::vector<double> residue = {1.9, 0.1, -5e-11};
    EXPECT_TRUE(clear_negative_residue(residue));
    EXPECT_EQ(residue.back(), 0.0);
    std::vector<double> negative = {1.9, 0.1, -2e-10};
    EXPECT_FALSE(clear_negative_residue(negative));
}

}  // namespace
}  // namespace korva::manova
