// Vector, matrix and list utilities: R references (testdata/vectors.R) and the small cases that
// show which triangle is read and what a zero vector or a zero variance gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/vectors_ref.inc"

TEST(Vectors, QuadraticFormReadsUpperTriangleOnly) {
    const float a[] = {2.0f, 1.0f, 7.0f, 3.0f};
    const float x[] = {1.0f, 1.0f};
    // Row by row the matrix is (2 1; 7 3), and the off-diagonal 1 counts twice: 2 + 2*1 + 3 = 7.
    // Reading both triangles would give 2 + 1 + 7 + 3 = 13.
    EXPECT_DOUBLE_EQ(quadr(2, a, x), 7.0);
    const double a2[] = {2.0, 1.0, 7.0, 3.0};
    const double x2[] = {1.0, 1.0};
    EXPECT_DOUBLE_EQ(quadr2D(2, a2, x2), 7.0);
    EXPECT_EQ(quadr(0, a, x), 0.0);

    // Only the upper triangle of the reference matrix is passed on; the lower holds rubbish.
    std::vector<float> s(std::begin(kCovariance), std::end(kCovariance));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < i; ++j) s[i * 4 + j] = 99.0f;
    EXPECT_NEAR(quadr(4, s.data(), kFormX), kForm, 1e-6);
}

TEST(Vectors, CorrelationMatrixMatchesCov2cor) {
    std::vector<float> c(std::begin(kCovariance), std::end(kCovariance));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < i; ++j) c[i * 4 + j] = -5.0f;
    // The result is written to both triangles: all 16 cells are compared below, so each -5 under
    // the diagonal must have been replaced from its mirror cell above.
    cormat(4, c.data());
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[k], kCorrelation[k], 1e-6) << k;

    float small[] = {4.0f, 2.0f, 2.0f, 9.0f};
    cormat(2, small);
    // Covariance over the product of the standard deviations: 2 / (2 * 3) = 1/3.
    EXPECT_FLOAT_EQ(small[1], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(small[2], 1.0f / 3.0f);
}

TEST(Vectors, CorrelationOfConstantVariableIsMarkedMissing) {
    float c[] = {4.0f, 0.0f, 0.0f, 0.0f};
    cormat(2, c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    // The second variable has variance 0, so its row, its column and even its diagonal cell get
    // the marker; only the first variable keeps a 1 on the diagonal.
    EXPECT_EQ(c[1], ANACORE_NO_RESULT);
    EXPECT_EQ(c[2], ANACORE_NO_RESULT);
    EXPECT_EQ(c[3], ANACORE_NO_RESULT);
}

TEST(Vectors, Lengths) {
    float x[] = {3.0f, 4.0f};
    EXPECT_DOUBLE_EQ(norm0(2, x), 5.0);
    // norm divides x by its length in place, so norm0, which leaves x alone, has to be called
    // first to see 3 and 4 as well.
    EXPECT_DOUBLE_EQ(norm(2, x), 5.0);
    EXPECT_FLOAT_EQ(x[0], 0.6f);
    EXPECT_FLOAT_EQ(x[1], 0.8f);

    float zero[] = {0.0f, 0.0f};
    // Starting at 7, a value norm1 is not expected to return, shows that it writes the status both
    // for a zero vector (-1) and after scaling (0).
    int32_t status = 7;
    EXPECT_EQ(norm(2, zero), 0.0);
    EXPECT_EQ(norm1(2, zero, &status), 0.0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(zero[0], 0.0f);

    float y[] = {0.0f, 2.0f};
    EXPECT_DOUBLE_EQ(norm1(2, y, &status), 2.0);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(y[1], 1.0f);

    double d[] = {1.0, 2.0, 2.0};
    EXPECT_DOUBLE_EQ(norm2D(3, d), 3.0);
    EXPECT_DOUBLE_EQ(d[2], 2.0 / 3.0);
}

TEST(Vectors, Standardising) {
    float x[] = {1.0f, 2.0f, 3.0f};
    float mean = 0.0f;
    // The divisor is n: the deviations -1, 0, 1 give sqrt(2/3) = 0.8165, and -1 / 0.8165 =
    // -1.2247. With n - 1 the deviation would be 1.
    EXPECT_NEAR(norm_cen(3, x, &mean), 0.816496580927726, 1e-7);
    EXPECT_EQ(mean, 2.0f);
    EXPECT_NEAR(x[0], -1.22474487, 1e-6);
    EXPECT_EQ(x[1], 0.0f);

    std::vector<float> v(std::begin(kCentreX), std::end(kCentreX));
    EXPECT_NEAR(norm_cen(6, v.data(), &mean), kCentreSd, 1e-6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[i], kCentred[i], 1e-6) << i;

    // With no spread there is nothing to divide by: the result is 0 and the values stay as they
    // were, not even centred.
    float same[] = {5.0f, 5.0f};
    EXPECT_EQ(norm_cen(2, same, &mean), 0.0);
    EXPECT_EQ(same[0], 5.0f);

    // With n = 0 the data pointer may be null; the mean is still overwritten, with the marker.
    EXPECT_EQ(norm_cen(0, nullptr, &mean), 0.0);
    EXPECT_EQ(mean, ANACORE_NO_RESULT);
}

TEST(Vectors, InnerAndLinearCombination) {
    const float x[] = {1.0f, 2.0f, 3.0f};
    float y[] = {4.0f, -5.0f, 6.0f};
    EXPECT_DOUBLE_EQ(inner(3, x, y), 12.0);
    EXPECT_EQ(inner(0, x, y), 0.0);
    // y is both an input and the output, so each cell must be read before it is written: 2*1 - 4 =
    // -2, 2*2 + 5 = 9, 2*3 - 6 = 0.
    EXPECT_EQ(lincom(3, 2.0, x, -1.0, y, y), 0);
    EXPECT_FLOAT_EQ(y[0], -2.0f);
    EXPECT_FLOAT_EQ(y[1], 9.0f);
    EXPECT_FLOAT_EQ(y[2], 0.0f);
    float z[] = {1.0f, 1.0f};
    initfl(2, z);
    EXPECT_EQ(z[1], 0.0f);
}

TEST(Vectors, RowsAndColumnsCopyCellsBitForBit) {
    // 2 x 3 integer matrix: rows (1 2 3) and (4 5 6).
    int32_t m[] = {1, 2, 3, 4, 5, 6};
    int32_t out[3] = {0, 0, 0};
    get_row_or_col(2, 3, 1, m, out, 'r');
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{4, 5, 6}));
    get_row_or_col(2, 3, 2, m, out, 'c' | 0x4100);  // only the low byte of the kind counts
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 6);
    // An unknown kind copies nothing, so this -1 must survive the call.
    out[0] = -1;
    get_row_or_col(2, 3, 0, m, out, 'x');
    EXPECT_EQ(out[0], -1);

    const int32_t row[] = {7, 8, 9};
    ins_row_or_col(2, 3, 0, m, row, 'r');
    const int32_t col[] = {-1, -2};
    // The column goes in after the row and wins where they cross: the 8 just written to row 0
    // becomes -1, and the 5 below it becomes -2.
    ins_row_or_col(2, 3, 1, m, col, 'c');
    EXPECT_EQ(std::vector<int32_t>(m, m + 6), (std::vector<int32_t>{7, -1, 9, 4, -2, 6}));

    const float nan_bits = ANACORE_NO_RESULT;
    float fm[] = {1.0f, nan_bits};
    float fo[2];
    get_row_or_col(2, 1, 0, fm, fo, 'c');
    // Comparing bytes rather than floats also catches a changed bit pattern that == would accept,
    // such as -0 for 0.
    EXPECT_EQ(std::memcmp(fo, fm, sizeof fm), 0);
}

TEST(Vectors, IntegerLists) {
    const int32_t flags[] = {1, 0, -1, 1};
    const int32_t src[] = {10, 20, 30, 40};
    // Cells with a nonzero flag, negative ones included, are packed to the front of dst. Three
    // flags are set, so the -9 in the fourth cell must remain.
    int32_t dst[4] = {0, 0, 0, -9};
    icpylist(4, flags, dst, src);
    EXPECT_EQ(std::vector<int32_t>(dst, dst + 4), (std::vector<int32_t>{10, 40, 30, -9}));

    // The result is a 0-based position, which is why a missing value is reported as -1 and not 0.
    EXPECT_EQ(check_list(30, 4, src), 2);
    EXPECT_EQ(check_list(31, 4, src), -1);

    int32_t a[5] = {0, 0, 0, 0, 0};
    setnumb(3, a, 7);
    initint1(2, a, 3, -4);
    EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{7, 8, 9, -4, -4}));
    int32_t b[5];
    intncpy(5, b, a);
    b[1] = 0;
    b[4] = 0;
    EXPECT_EQ(intncmp(5, a, b), 2);
}

TEST(Vectors, SortSetColumnAppliesPermutationToEveryColumn) {
    float c0[] = {1.5f, 2.5f, 3.5f};
    int32_t c1[] = {10, 20, 30};
    void* cols[] = {c0, c1};
    // Entry i names the old cell that moves to place i, so place 0 takes old cell 2. This cycle of
    // three is not its own inverse: applied the other way round it would give 2.5, 3.5, 1.5.
    const int32_t perm[] = {2, 0, 1};
    EXPECT_EQ(SortSetColumn(3, perm, 2, cols), 1);
    EXPECT_EQ(std::vector<float>(c0, c0 + 3), (std::vector<float>{3.5f, 1.5f, 2.5f}));
    EXPECT_EQ(std::vector<int32_t>(c1, c1 + 3), (std::vector<int32_t>{30, 10, 20}));
}

TEST(Vectors, SortSetColumnRefusesWhatIsNotAPermutation) {
    const struct {
        const char* what;
        std::vector<int32_t> perm;
    } cases[] = {{"entry n", {3, 1, 2}},
                 {"negative entry", {0, -1, 2}},
                 {"far past the end", {0, 1, 1 << 30}},
                 {"repeated entry", {0, 2, 2}}};
    // A refused list must leave both columns whole, so the entries have to be checked before the
    // first cell moves. In the last case each entry is in range, yet old cell 1 would be lost, so
    // a range check alone is not enough.
    for (const auto& c : cases) {
        float c0[] = {1.5f, 2.5f, 3.5f};
        int32_t c1[] = {10, 20, 30};
        void* cols[] = {c0, c1};
        EXPECT_EQ(SortSetColumn(3, c.perm.data(), 2, cols), 0) << c.what;
        EXPECT_EQ(std::vector<float>(c0, c0 + 3), (std::vector<float>{1.5f, 2.5f, 3.5f})) << c.what;
        EXPECT_EQ(std::vector<int32_t>(c1, c1 + 3), (std::vector<int32_t>{10, 20, 30})) << c.what;
    }
}

}  // namespace
