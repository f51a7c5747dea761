// QUANTILE's formulas against the values of testdata/quantile_reference.R (kept beside its
// output quantile_reference.inc): N-tiles with ties, unweighted and weighted, Lorenz tables
// and curve heights, and the Smirnov statistic, with the cases where the positions would leave
// the sorted values.
#include "engine/programs/tabulation/quantile/quantile_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace korva::quantile {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

const std::map<std::string, Block>& blocks() {
    static const std::map<std::string, Block> all = {
#include "engine/programs/tabulation/quantile/testdata/quantile_reference.inc"
    };
    return all;
}

std::vector<float> floats(const Numbers& v) { return std::vector<float>(v.begin(), v.end()); }
std::vector<int32_t> ints(const Numbers& v) { return std::vector<int32_t>(v.begin(), v.end()); }

// Sorts the values, the weights following them.
void sort_with(std::vector<float>& x, std::vector<int32_t>& w) {
    std::vector<std::size_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return x[a] < x[b]; });
    std::vector<float> xs;
    std::vector<int32_t> ws;
    for (auto k : order) {
        xs.push_back(x[k]);
        if (!w.empty()) ws.push_back(w[k]);
    }
    x = xs;
    w = ws;
}

void expect_near(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 2e-5 * std::max(1.0, std::fabs(want))) << what;
}

TEST(QuantileNtiles, AgainstReference) {
    int checked = 0;
    for (const auto& [label, b] : blocks()) {
        if (!b.count("q")) continue;
        std::vector<float> x = floats(b.at("x"));
        std::vector<int32_t> w = b.count("w") ? ints(b.at("w")) : std::vector<int32_t>{};
        sort_with(x, w);
        const int parts = int(b.at("N")[0]);
        const Numbers& want = b.at("q");
        Ntiles got;
        if (w.empty()) {
            got = ntiles_unweighted(x, parts);
        } else {
            auto weighted = ntiles_weighted(x, w, parts);
            ASSERT_TRUE(weighted) << label;
            got = *weighted;
        }
        ASSERT_EQ(want.size(), std::size_t(parts - 1)) << label;
        for (int j = 1; j < parts; ++j)
            expect_near(got.q[std::size_t(j - 1)], want[std::size_t(j - 1)],
                        label + " point " + std::to_string(j));
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

// The weighted points of the faithful eruptions (nearly all values tied, weights 1 to 5) with
// the cases read forwards and backwards: the sort keeps tied cases in their input order, so the
// runs hold their weights in opposite orders, and the points must not see it.
// The weighted faithful cases sorted from the front and from the back: the runs of tied values
// hold their weights in other orders.
struct BothOrders {
    std::vector<float> forward, backward;
    std::vector<int32_t> forward_w, backward_w;
};

BothOrders tied_cases_both_ways() {
    const Block& data = blocks().at("faithful-data");
    BothOrders o;
    o.forward = floats(data.at("x"));
    o.forward_w = ints(data.at("w"));
    o.backward.assign(o.forward.rbegin(), o.forward.rend());
    o.backward_w.assign(o.forward_w.rbegin(), o.forward_w.rend());
    sort_with(o.forward, o.forward_w);
    sort_with(o.backward, o.backward_w);
    return o;
}

TEST(QuantileNtiles, TiedCasesInAnyOrderGiveTheSameRisingPoints) {
    BothOrders o = tied_cases_both_ways();
    ASSERT_NE(o.forward_w, o.backward_w) << "the runs hold their weights in another order";
    for (const int parts : {4, 10, 20, 100}) {
        const auto a = ntiles_weighted(o.forward, o.forward_w, parts);
        const auto b = ntiles_weighted(o.backward, o.backward_w, parts);
        ASSERT_TRUE(a && b) << parts;
        for (int j = 1; j < parts; ++j) {
            EXPECT_EQ(a->q[std::size_t(j - 1)], b->q[std::size_t(j - 1)])
                << parts << " parts, point " << j;
            if (j > 1) {
                EXPECT_LE(a->q[std::size_t(j - 2)], a->q[std::size_t(j - 1)])
                    << parts << " parts, point " << j;
            }
        }
    }
}

TEST(QuantileNtiles, MinimumAndMaximumOfCountedCases) {
    std::vector<float> x{1, 2, 3, 4, 5, 6};
    std::vector<int32_t> w{0, 2, 1, 1, 3, 0};
    auto got = ntiles_weighted(x, w, 2);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->minimum, 2);
    EXPECT_EQ(got->maximum, 5);
}

TEST(QuantileNtiles, PositionsStayInsideTheValues) {
    // A first weight above the target puts the position below 1: it reads position 1.
    std::vector<float> x{1, 2, 3};
    std::vector<int32_t> w{30, 1, 1};
    auto got = ntiles_weighted(x, w, 4);
    ASSERT_TRUE(got);
    for (int j = 0; j < 3; ++j) {
        EXPECT_GE(got->q[std::size_t(j)], 1) << j;
        EXPECT_LE(got->q[std::size_t(j)], 3) << j;
    }
    // Weights totalling less than the parts leave a point without a position.
    std::vector<int32_t> few{1, 1, 0};
    EXPECT_FALSE(ntiles_weighted(x, few, 4));
    // The only counted case last: no case counts before it.
    std::vector<int32_t> last{0, 0, 9};
    EXPECT_FALSE(ntiles_weighted(x, last, 2));
}

TEST(QuantileNtiles, HalfGapIsHalfTheSmallestPositiveGapWhereverItLies) {
    // Values a whole apart but for one gap of an eighth, at every place in turn.
    for (std::size_t at = 1; at <= 10; ++at) {
        std::vector<float> x(11);
        for (std::size_t k = 0; k < x.size(); ++k) x[k] = float(k);
        x[at] = x[at - 1] + 0.125f;
        EXPECT_EQ(half_gap(x), 0.0625) << at;
    }
    struct Row {
        std::vector<float> x;
        double half;
    };
    const std::vector<Row> rows = {
        {{2, 2, 2, 2, 2, 2, 3}, 0.5},      // ties are no gap
        {{5, 5, 5, 5, 5, 5.5f}, 0.25},     // the gap after the ties
        {{1, 4, 9, 16, 25, 36, 49}, 0.5},  // no gap below one counts
        {{7}, 0.5},
    };
    for (const Row& row : rows) EXPECT_EQ(half_gap(row.x), row.half);
}

TEST(QuantileNtiles, HalfGapOfManyValuesIsTheSameOnAnyNumberOfThreads) {
    // Values a whole apart, long enough to be split, with one gap of an eighth: across the
    // boundary of two shares of three, inside the last share, at the very end.
    const std::size_t n = 300001;
    for (const std::size_t at : {n / 3, n / 3 + 1, 2 * n / 3, n - 2, n - 1}) {
        std::vector<float> x(n);
        for (std::size_t k = 0; k < n; ++k) x[k] = k < at ? float(k) : float(k - 1) + 0.125f;
        for (int threads : {1, 2, 3, 4, 8})
            EXPECT_EQ(half_gap(x, threads), 0.0625) << at << " on " << threads;
    }
}

TEST(QuantileLorenz, AgainstReference) {
    int checked = 0;
    for (const auto& [label, b] : blocks()) {
        if (!b.count("p")) continue;
        std::vector<float> x = floats(b.at("x"));
        std::vector<int32_t> w = ints(b.at("w"));
        sort_with(x, w);
        if (!b.count("weighted")) w.clear();
        const int parts = int(b.at("N")[0]);
        const Lorenz got = lorenz(x, w, parts);
        ASSERT_TRUE(got.finite) << label;
        for (int j = 1; j < parts; ++j)
            expect_near(got.p[std::size_t(j - 1)], b.at("p")[std::size_t(j - 1)],
                        label + " share " + std::to_string(j));
        expect_near(got.g, b.at("g")[0], label + " G");
        expect_near(got.smallest, b.at("smallest")[0], label + " smallest");
        expect_near(got.largest, b.at("largest")[0], label + " largest");
        for (int j = 0; j < kCurvePoints; ++j)
            EXPECT_EQ(got.heights[std::size_t(j)], int(b.at("k")[std::size_t(j)]))
                << label << " height " << j + 1;
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

// The order of tied cases of unequal weights, which a sort may leave either way, does not
// change the weighted Lorenz table (beyond the rounding of the running sums).
TEST(QuantileLorenz, TiedCasesInAnyOrderGiveTheSameTable) {
    for (const int parts : {4, 10, 20}) {
        // The table turns the values into shares in place: a fresh copy for each.
        BothOrders o = tied_cases_both_ways();
        const Lorenz a = lorenz(o.forward, o.forward_w, parts);
        const Lorenz b = lorenz(o.backward, o.backward_w, parts);
        for (int j = 1; j < parts; ++j)
            EXPECT_NEAR(a.p[std::size_t(j - 1)], b.p[std::size_t(j - 1)], 1e-6)
                << parts << " parts, share " << j;
        EXPECT_NEAR(a.g, b.g, 1e-6) << parts;
        EXPECT_EQ(a.heights, b.heights) << parts;
    }
}

TEST(QuantileLorenz, ZeroTotalHasNoShares) {
    std::vector<float> x{0, 0, 0};
    EXPECT_FALSE(lorenz(x, {}, 2).finite);
    std::vector<float> y{-2, 0, 2};
    EXPECT_FALSE(lorenz(y, {}, 2).finite);
}

TEST(QuantileLorenz, FewerThanTenValuesStartFromShareZero) {
    // Below ten values the first curve points fall before position 1, where the share is 0.
    std::vector<float> x{1, 1, 2, 4};
    const Lorenz got = lorenz(x, {}, 2);
    ASSERT_TRUE(got.finite);
    // r = 0.4 for the first point: 0.4 of the first share 0.125, times 40 rows.
    EXPECT_EQ(got.heights[0], 2);
    for (int k : got.heights) {
        EXPECT_GE(k, 0);
        EXPECT_LE(k, kCurveRows);
    }
}

TEST(QuantileSmirnov, AgainstReference) {
    int checked = 0;
    for (const auto& [label, b] : blocks()) {
        if (!b.count("d")) continue;
        std::vector<float> x = floats(b.at("x"));
        std::vector<float> y = floats(b.at("y"));
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        const Smirnov got = smirnov(x, y);
        expect_near(got.d, b.at("d")[0], label + " D");
        expect_near(got.dplus, b.at("dplus")[0], label + " D+");
        expect_near(got.value, b.at("value")[0], label + " value");
        expect_near(got.fx, b.at("fx")[0], label + " Fx");
        expect_near(got.fy, b.at("fy")[0], label + " Fy");
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace
}  // namespace korva::quantile
