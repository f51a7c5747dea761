/*
 * Checks that the block-wise sums of MomentSums equal, bit for bit, sums taken one case at a time.
 * The class and a plain reference accumulator receive the same generated values and weights in the
 * same order. The means and centred products that finish derives are then compared with the same
 * formulas applied to the reference sums. Those formulas must keep finish's order of evaluation,
 * since a regrouped expression can round differently.
 */
#include "engine/programs/regression/regressn/regressn_moments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/programs/common/sweep_operator.h"

namespace korva::regressn {
namespace {

// The sums as one case at a time made them: about the first case's values, each case's
// weighted deviations added to the sums and the lower triangle of products.
struct CaseByCase {
    int32_t m;
    std::vector<double> shift, sum, centred;
    std::vector<float> maxima, minima;
    explicit CaseByCase(int32_t slots)
        : m(slots), shift(size_t(slots)), sum(size_t(slots)),
          centred(size_t(slots * (slots + 1) / 2)), maxima(size_t(slots), -1.0e30f),
          minima(size_t(slots), 1.0e30f) {}
    void add(const float* x, double weight, bool first) {
        // The first case must come with first set, because all later deviations are taken from its
        // values.
        if (first) std::copy(x, x + m, shift.begin());
        for (int32_t i = 0; i < m; ++i) maxima[size_t(i)] = std::max(maxima[size_t(i)], x[i]);
        for (int32_t i = 0; i < m; ++i) minima[size_t(i)] = std::min(minima[size_t(i)], x[i]);
        std::vector<double> deviation;
        for (int32_t i = 0; i < m; ++i) deviation.push_back(double(x[i]) - shift[size_t(i)]);
        double* row = centred.data();
        for (int32_t i = 0; i < m; ++i) {
            const double wd = weight * deviation[size_t(i)];
            sum[size_t(i)] += wd;
            for (int32_t j = 0; j <= i; ++j) row[j] += wd * deviation[size_t(j)];
            // Row i of the packed triangle has i + 1 elements, so the rows start at 0, 1, 3, 6.
            row += i + 1;
        }
    }
};

// Unlike ==, this tells 0.0 from -0.0.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values of a wide range and large means with a small spread, where a changed order of
// additions shows in the last bits.
float value_of(int32_t k, int32_t i) {
    const uint32_t h = uint32_t(k) * 2654435761u + uint32_t(i) * 40503u;
    const float spread = float(h % 100003u) / 7.0f;
    // Slots 0, 3, 6 lie between 1000000 and about 1014286, slots 1, 4, 7 between -5000 and about
    // 9286, and the others are whole numbers from -8 to 8.
    return i % 3 == 0 ? 1.0e6f + spread : i % 3 == 1 ? spread - 5000.0f : float(h % 17u) - 8.0f;
}

TEST(MomentSums, BlocksGiveTheCaseByCaseSumsBitForBit) {
    struct Shape {
        int32_t slots, cases;
        bool weighted;
    };
    // The case counts 255, 256 and 257 lie around kBlock, and 7 and 9 slots exceed
    // kMostFixedSlots.
    const Shape shapes[] = {{1, 1, false},   {2, 255, true},  {3, 256, false}, {4, 257, true},
                            {4, 1000, false}, {5, 513, true},  {6, 700, true},  {7, 300, false},
                            {9, 600, true},  {4, 2, true}};
    for (const Shape& shape : shapes) {
        const int32_t m = shape.slots;
        MomentSums blocks(m);
        CaseByCase single(m);
        double weight_sum = 0;
        for (int32_t k = 0; k < shape.cases; ++k) {
            std::vector<float> x(static_cast<size_t>(m));
            for (int32_t i = 0; i < m; ++i) x[size_t(i)] = value_of(k, i);
            const double w = shape.weighted ? double(float(1 + k % 7) / 3.0f) : 1.0;
            blocks.add(std::span<const float>(x), w);
            single.add(x.data(), w, k == 0);
            weight_sum += w;
        }
        RegressnRun s;
        s.n = double(shape.cases);
        // Scales the weights to add up to the case count: two cases weighing 1/3 and 2/3 give a
        // factor of about 2.
        const double factor = s.n / weight_sum;
        // s.n must be set by now, as finish divides by it; finish also sums the cases of a
        // part-filled block.
        blocks.finish(s, factor);
        SCOPED_TRACE(::testing::Message() << m << " slots, " << shape.cases << " cases");
        EXPECT_EQ(s.maxima, single.maxima);
        EXPECT_EQ(s.minima, single.minima);
        for (int32_t i = 0; i < m; ++i) {
            const double sum_i = factor * single.sum[size_t(i)];
            EXPECT_TRUE(same_bits(s.means[size_t(i)], single.shift[size_t(i)] + sum_i / s.n)) << i;
            for (int32_t j = 0; j <= i; ++j) {
                const size_t at = size_t(program::packed_index(i, j));
                const double sum_j = factor * single.sum[size_t(j)];
                EXPECT_TRUE(same_bits(s.correlations[at],
                                      factor * single.centred[at] - sum_i * sum_j / s.n))
                    << i << "," << j;
            }
        }
    }
}

}  // namespace
}  // namespace korva::regressn
