// Symmetric and generalised eigenproblems and the positive-definite inverse against R's eigen,
// chol, solve and determinant (testdata/eigen.R), plus the small cases of the reduction's branches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/eigen_ref.inc"

template <class T>
std::vector<T> lower_only(const double* a, int n) {
    // The routines read the lower triangle only: rubbish above it must not matter.
    std::vector<T> m(a, a + n * n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) m[i * n + j] = static_cast<T>(77.0);
    return m;
}

// Column j of got equals column j of want up to its sign. The QL splitting tolerance is 1e-6
// relative, so vectors agree to about that, values much closer.
template <class T>
void expect_columns_up_to_sign(const T* got, const double* want, int n, int cols, double tol,
                               const char* label) {
    for (int j = 0; j < cols; ++j) {
        int pivot = 0;
        for (int i = 0; i < n; ++i)
            if (std::fabs(want[i * cols + j]) > std::fabs(want[pivot * cols + j])) pivot = i;
        const double sign = (got[pivot * cols + j] < 0) == (want[pivot * cols + j] < 0) ? 1 : -1;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(sign * got[i * cols + j], want[i * cols + j], tol)
                << label << " row " << i << " column " << j;
    }
}

struct SymCase {
    const char* label;
    const double* a;
    const double* values;
    const double* vectors;
    int n;
};

TEST(SymmetricEigen, MatchesR) {
    const SymCase cases[] = {{"4x4", kSym4, kSym4Values, kSym4Vectors, 4},
                             {"6x6 with an empty last row", kSym6, kSym6Values, kSym6Vectors, 6}};
    for (const auto& c : cases) {
        std::vector<double> a = lower_only<double>(c.a, c.n);
        std::vector<double> values(c.n);
        int32_t err = -1;
        EXPECT_EQ(vpropc2D(c.n, a.data(), values.data(), &err), 0);
        EXPECT_EQ(err, 0);
        for (int j = 0; j < c.n; ++j) EXPECT_NEAR(values[j], c.values[j], 1e-9) << c.label;
        expect_columns_up_to_sign(a.data(), c.vectors, c.n, c.n, 1e-6, c.label);

        std::vector<float> af = lower_only<float>(c.a, c.n);
        std::vector<float> vf(c.n);
        int16_t errf = -1;
        EXPECT_EQ(vpropc(c.n, af.data(), vf.data(), &errf), 0);
        EXPECT_EQ(errf, 0);
        for (int j = 0; j < c.n; ++j) EXPECT_NEAR(vf[j], c.values[j], 1e-5) << c.label;
        expect_columns_up_to_sign(af.data(), c.vectors, c.n, c.n, 1e-4, c.label);
    }
}

TEST(SymmetricEigen, SmallCases) {
    double one[] = {4.5};
    double v1[1];
    int32_t err = -1;
    vpropc2D(1, one, v1, &err);
    EXPECT_EQ(v1[0], 4.5);
    EXPECT_EQ(one[0], 1.0);
    EXPECT_EQ(err, 0);

    float two[] = {2, 1, 1, 2};
    float v2[2];
    int16_t errf = -1;
    vpropc(2, two, v2, &errf);
    EXPECT_NEAR(v2[0], 3.0f, 1e-6);
    EXPECT_NEAR(v2[1], 1.0f, 1e-6);
    const double want2[] = {0.70710678, -0.70710678, 0.70710678, 0.70710678};
    expect_columns_up_to_sign(two, want2, 2, 2, 1e-6, "2x2");

    double diag[] = {1, 0, 0, 0, 3, 0, 0, 0, 2};
    double v3[3];
    vpropc2D(3, diag, v3, &err);
    EXPECT_EQ(std::vector<double>(v3, v3 + 3), (std::vector<double>{3, 2, 1}));
    const double perm[] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
    expect_columns_up_to_sign(diag, perm, 3, 3, 0.0, "diagonal");
}

// An empty matrix has nothing to reduce: the outputs the caller passed stay untouched.
TEST(SymmetricEigen, EmptyMatrixWritesNothing) {
    double d[] = {7}, e[] = {7};
    float af[] = {5};
    double ad[] = {5};
    EXPECT_EQ(tridic(0, af, d, e), 0);
    EXPECT_EQ(tridic2D(0, ad, d, e), 0);
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(e[0], 7);
    EXPECT_EQ(af[0], 5);
    EXPECT_EQ(ad[0], 5);
}

TEST(SymmetricEigen, ZeroNextToDiagonalKeepsQOrthogonal) {
    const double a0[] = {1, 0, 2, 0, 3, 0, 2, 0, 5};
    double q[9];
    std::copy(a0, a0 + 9, q);
    double d[3], e[3];
    EXPECT_EQ(tridic2D(3, q, d, e), 0);
    EXPECT_EQ(e[0], 0.0);
    // Q'Q = I and Q'AQ is tridiagonal with diagonal d and subdiagonal e.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double qq = 0, t = 0;
            for (int k = 0; k < 3; ++k) {
                qq += q[k * 3 + i] * q[k * 3 + j];
                for (int l = 0; l < 3; ++l) t += q[k * 3 + i] * a0[k * 3 + l] * q[l * 3 + j];
            }
            EXPECT_NEAR(qq, i == j ? 1.0 : 0.0, 1e-12);
            const double want = i == j ? d[i] : (i == j + 1 ? e[i] : (j == i + 1 ? e[j] : 0.0));
            EXPECT_NEAR(t, want, 1e-12) << i << "," << j;
        }
    std::copy(a0, a0 + 9, q);
    double values[3];
    int32_t err;
    vpropc2D(3, q, values, &err);
    EXPECT_NEAR(values[0], 3 + std::sqrt(8.0), 1e-9);
    EXPECT_NEAR(values[1], 3.0, 1e-9);
    EXPECT_NEAR(values[2], 3 - std::sqrt(8.0), 1e-9);
}

TEST(SymmetricEigen, EqualLargestValuesKeepTheirOrder) {
    double a[] = {2, 0, 0, 0, 5, 0, 0, 0, 5};
    double values[3];
    int32_t err;
    vpropc2D(3, a, values, &err);
    EXPECT_EQ(values[0], 5.0);
    EXPECT_EQ(values[2], 2.0);
    EXPECT_EQ(a[0 * 3 + 0], 0.0);
    EXPECT_EQ(a[1 * 3 + 0], 1.0);  // the first 5 (row 2) comes first
    EXPECT_EQ(a[2 * 3 + 1], 1.0);
}

TEST(GeneralisedEigen, ReductionMatchesCholesky) {
    std::vector<double> a(kGenA, kGenA + 16), b(kGenB, kGenB + 16);
    double dl[4];
    triangl2D(4, a.data(), b.data(), dl);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(dl[i], kGenL[i * 4 + i], 1e-12);
        for (int j = 0; j < i; ++j) EXPECT_NEAR(b[i * 4 + j], kGenL[i * 4 + j], 1e-12);
        for (int j = i; j < 4; ++j) EXPECT_EQ(b[i * 4 + j], kGenB[i * 4 + j]);  // upper kept
        for (int j = i + 1; j < 4; ++j) EXPECT_EQ(a[i * 4 + j], kGenA[i * 4 + j]);
    }
    // C in the lower triangle: its eigenvalues are those of the generalised problem.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) a[i * 4 + j] = a[j * 4 + i];
    double values[4];
    int32_t err;
    vpropc2D(4, a.data(), values, &err);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(values[j], kGenValues[j], 1e-9);
    rebaka2D(4, 4, b.data(), dl, a.data());
    expect_columns_up_to_sign(a.data(), kGenVectors, 4, 4, 1e-6, "rebaka2D");
}

TEST(GeneralisedEigen, FloatChainAndWholeDoubleChain) {
    std::vector<float> a(kGenA, kGenA + 16), b(kGenB, kGenB + 16);
    double dl[4];
    triangl(4, a.data(), b.data(), dl);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) a[i * 4 + j] = a[j * 4 + i];
    float values[4];
    int16_t err;
    vpropc(4, a.data(), values, &err);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(values[j], kGenValues[j], 1e-5);
    rebaka(4, 4, b.data(), dl, a.data());
    expect_columns_up_to_sign(a.data(), kGenVectors, 4, 4, 1e-4, "rebaka");

    std::vector<double> ad(kGenA, kGenA + 16), bd(kGenB, kGenB + 16);
    double vd[4];
    EXPECT_EQ(geneig2D(4, ad.data(), bd.data(), vd), 0);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(vd[j], kGenValues[j], 1e-9);
    expect_columns_up_to_sign(ad.data(), kGenVectors, 4, 4, 1e-6, "geneig2D");
}

TEST(GeneralisedEigen, IdentityBGivesTheStandardProblem) {
    std::vector<double> a(kSym4, kSym4 + 16), b(16, 0.0);
    for (int i = 0; i < 4; ++i) b[i * 4 + i] = 1.0;
    double values[4];
    geneig2D(4, a.data(), b.data(), values);
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(values[j], kSym4Values[j], 1e-9);
    expect_columns_up_to_sign(a.data(), kSym4Vectors, 4, 4, 1e-6, "B = I");
}

TEST(GeneralisedEigen, ZeroPivotIsRaised) {
    float a[] = {1, 0, 0, 2};
    float b[] = {0, 0, 0, 4};
    double dl[2];
    triangl(2, a, b, dl);
    EXPECT_NEAR(dl[0], 1e-6, 1e-12);
    EXPECT_DOUBLE_EQ(dl[1], 2.0);
    EXPECT_TRUE(std::isfinite(a[0]));
}

TEST(Inverse, MatchesSolveAndDeterminant) {
    std::vector<double> a(kPd5, kPd5 + 25);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j) a[i * 5 + j] = -3.0;  // lower triangle neither read nor written
    double logdet = 0;
    EXPECT_EQ(invers2D(5, a.data(), &logdet), 0);
    EXPECT_NEAR(logdet, kPd5LogDet, 1e-12);
    for (int i = 0; i < 5; ++i) {
        for (int j = i; j < 5; ++j) EXPECT_NEAR(a[i * 5 + j], kPd5Inverse[i * 5 + j], 1e-12);
        for (int j = 0; j < i; ++j) EXPECT_EQ(a[i * 5 + j], -3.0);
    }

    std::vector<float> af(kPd5, kPd5 + 25);
    float lf = 0;
    EXPECT_EQ(invers(5, af.data(), &lf), 0);
    EXPECT_NEAR(lf, kPd5LogDet, 2e-5);
    for (int i = 0; i < 5; ++i)
        for (int j = i; j < 5; ++j) EXPECT_NEAR(af[i * 5 + j], kPd5Inverse[i * 5 + j], 2e-5);
}

TEST(Inverse, SmallCases) {
    float a[] = {4, 2, 99, 3};
    float logdet = 0;
    EXPECT_EQ(invers(2, a, &logdet), 0);
    EXPECT_NEAR(a[0], 0.375, 1e-6);
    EXPECT_NEAR(a[1], -0.25, 1e-6);
    EXPECT_NEAR(a[3], 0.5, 1e-6);
    EXPECT_EQ(a[2], 99.0f);
    EXPECT_NEAR(logdet, std::log(8.0), 1e-5);

    float indefinite[] = {1, 2, 2, 1};
    logdet = 5;
    EXPECT_EQ(invers(2, indefinite, &logdet), -1);
    EXPECT_EQ(logdet, 0.0f);

    float zero[] = {0};
    EXPECT_EQ(invers(1, zero, &logdet), 0);
    EXPECT_NEAR(zero[0], 1e18, 1e13);
    EXPECT_NEAR(logdet, 3 * std::log(1e-6), 1e-4);

    double eye[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double ld = 1;
    EXPECT_EQ(invers2D(3, eye, &ld), 0);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(eye[k], k % 4 == 0 ? 1.0 : 0.0, 1e-15);
    EXPECT_NEAR(ld, 0.0, 1e-15);

    // A negative diagonal is refused before any square root of it is taken.
    double negative[] = {-1.0};
    EXPECT_EQ(invers2D(1, negative, &ld), -1);
    EXPECT_EQ(ld, 0.0);
}

// A case of the dependent-row test: the matrix, and invers's or invers2D's result.
template <class T>
struct DependenceRow {
    const char* label;
    int n;
    std::vector<T> a;
    int32_t result;
};

int32_t invert_in_place(int n, std::vector<float>& a, float* logdet) {
    return invers(n, a.data(), logdet);
}
int32_t invert_in_place(int n, std::vector<double>& a, double* logdet) {
    return invers2D(n, a.data(), logdet);
}

template <class T>
void expect_dependence_results(const std::vector<DependenceRow<T>>& rows) {
    for (const auto& row : rows) {
        std::vector<T> a = row.a;
        T logdet = 7;
        EXPECT_EQ(invert_in_place(row.n, a, &logdet), row.result) << row.label;
        if (row.result != 0) {
            EXPECT_EQ(logdet, T(0)) << row.label;
        }
    }
}

// A row that is a combination of the rows before it is refused, at any scale and whatever its
// coefficients; a nearly dependent row is still inverted. In double precision the ridge is
// below the rounding, and the rounding's share is what a dependent row keeps.
TEST(Inverse, DependentRowsAreRefused) {
    expect_dependence_results<float>({
        {"x2 = 2 x1", 2, {1, 2, 2, 4}, -1},
        {"x2 = 2 x1, scale 1e6", 2, {1e6f, 2e6f, 2e6f, 4e6f}, -1},
        {"x3 = x1 - x2, r12 = 0.99", 3, {1, .99f, .01f, .99f, 1, -.01f, .01f, -.01f, .02f}, -1},
        {"x3 = x1 + x2", 3, {1, 0, 1, 0, 1, 1, 1, 1, 2}, -1},
        {"r = 0.9999", 2, {1, .9999f, .9999f, 1}, 0},
        {"zero row kept as the ridge's", 2, {0, 0, 0, 1}, 0},
    });
    expect_dependence_results<double>({
        {"x2 = 3 x1, 0.1 rounded", 2, {0.1, 0.3, 0.3, 0.9}, -1},
        {"x3 = x1 + x2", 3, {2, 1, 3, 1, 1, 2, 3, 2, 5}, -1},
        {"r = 1 - 1e-9", 2, {1, 1 - 1e-9, 1 - 1e-9, 1}, 0},
    });
}

// A matrix holding a value that is not a number is not positive definite: -1, not an inverse
// made of NaNs reported as success.
TEST(Inverse, NotANumberIsRefused) {
    const double nan = std::nan("");
    double ad[] = {4, nan, nan, 3};
    double ld = 1;
    EXPECT_EQ(invers2D(2, ad, &ld), -1);
    EXPECT_EQ(ld, 0.0);
    float af[] = {4, static_cast<float>(nan), 0, 3};
    float lf = 1;
    EXPECT_EQ(invers(2, af, &lf), -1);
    EXPECT_EQ(lf, 0.0f);
}

}  // namespace
