// Generalised eigenproblem on float matrices: eigenvalues against R's eigen(solve(B, A)),
// eigenvectors through the defining equation, and the scaling and zero-diagonal cases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

constexpr int kN = 4;

// max |A x - lambda B x| / |x| over the columns x of vectors.
double worst_residual(const std::vector<float>& a, const std::vector<float>& b,
                      const std::vector<float>& vectors, const std::vector<float>& values, int n) {
    double worst = 0;
    for (int j = 0; j < n; ++j) {
        double len = 0;
        for (int i = 0; i < n; ++i) len += vectors[i * n + j] * vectors[i * n + j];
        for (int i = 0; i < n; ++i) {
            double ax = 0, bx = 0;
            for (int k = 0; k < n; ++k) {
                ax += a[i * n + k] * vectors[k * n + j];
                bx += b[i * n + k] * vectors[k * n + j];
            }
            // Dividing by the vector's length keeps the residual independent of how the
            // eigenvectors are normalised.
            worst = std::max(worst, std::fabs(ax - values[j] * bx) / std::sqrt(len));
        }
    }
    return worst;
}

TEST(Geneig2, MatchesRAndSolvesTheProblem) {
    const std::vector<float> a0 = floats(kGenA), b0 = floats(kGenB);
    std::vector<float> a = a0, b = b0, values(kN);
    EXPECT_EQ(geneig2(kN, a.data(), b.data(), values.data()), 0);
    expect_near_all(values.data(), kGenValues, kN, 1e-4, "eigenvalues");
    // By now a holds the eigenvectors, so the equation is checked with the untouched copies a0 and
    // b0.
    EXPECT_LT(worst_residual(a0, b0, a, values, kN), 1e-4);
}

TEST(Geneig2, IdentityAndDiagonalScaling) {
    const std::vector<float> a0 = floats(kGenA);
    std::vector<float> eye(kN * kN, 0);
    for (int i = 0; i < kN; ++i) eye[i * kN + i] = 1;
    std::vector<float> a = a0, b = eye, plain(kN);
    geneig2(kN, a.data(), b.data(), plain.data());
    std::vector<float> sym = a0, sym_values(kN);
    int16_t err = 0;
    vpropc(kN, sym.data(), sym_values.data(), &err);
    for (int i = 0; i < kN; ++i) EXPECT_NEAR(plain[i], sym_values[i] / (1 + 1e-6), 1e-5);
    // D A D and D B D: the same eigenvalues, vector component i divided by d_i.
    const float d[kN] = {2, 0.5f, 3, 1};
    const std::vector<float> b0 = floats(kGenB);
    std::vector<float> da(kN * kN), db(kN * kN), base_a = a0, base_b = b0, base(kN), scaled(kN);
    for (int i = 0; i < kN; ++i)
        for (int j = 0; j < kN; ++j) {
            da[i * kN + j] = d[i] * a0[i * kN + j] * d[j];
            db[i * kN + j] = d[i] * b0[i * kN + j] * d[j];
        }
    geneig2(kN, base_a.data(), base_b.data(), base.data());
    geneig2(kN, da.data(), db.data(), scaled.data());
    // Both calls scale B to the same unit-diagonal matrix, up to rounding, so the vectors can be
    // compared without normalising their lengths first.
    for (int j = 0; j < kN; ++j) {
        EXPECT_NEAR(scaled[j], base[j], 1e-4 * std::fabs(base[j]) + 1e-5);
        double dot = 0;
        // An eigenvector's sign is arbitrary: the dot product with the expected vector, base_a's
        // column divided by d, tells whether to flip it.
        for (int i = 0; i < kN; ++i) dot += da[i * kN + j] * base_a[i * kN + j] / d[i];
        const float sign = dot >= 0 ? 1.0f : -1.0f;
        for (int i = 0; i < kN; ++i)
            EXPECT_NEAR(sign * da[i * kN + j], base_a[i * kN + j] / d[i], 2e-4) << i << j;
    }
}

TEST(Geneig2, ZeroDiagonalOfB) {
    std::vector<float> a = {2, 0, 0, 3}, b = {0, 0, 0, 1}, values(2);
    EXPECT_EQ(geneig2(2, a.data(), b.data(), values.data()), 0);
    for (float v : values) EXPECT_TRUE(std::isfinite(v));
    for (float v : a) EXPECT_TRUE(std::isfinite(v));
    // B's zero is raised to 1e-12, so the first diagonal entry of A becomes 2 / 1e-12 = 2e12 and
    // its huge eigenvalue sorts first. The ordinary one, 3 / 1 reduced by the ridge, therefore
    // comes second.
    EXPECT_NEAR(values[1], 3 / (1 + 1e-6), 1e-4);
}

}  // namespace
