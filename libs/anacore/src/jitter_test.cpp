// Jitter of plot positions: the shown positions fill the full scale, hidden ones stay, the axis
// ends follow the rescale, and a single shown point lands mid-scale without a zero division.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "anacore32.h"

namespace {

TEST(Jittering, RescalesShownPositionsAndMovesTheAxis) {
    std::vector<int16_t> a = {100, -1, 5000, 5000, 20000, -32600};
    std::vector<int16_t> b = {300, 300, 300, 300, 300, 301};
    int16_t* arrays[2] = {a.data(), b.data()};
    double lo[2] = {0, 10}, hi[2] = {32.6, 20};
    EXPECT_EQ(Jittering(2, 6, arrays, 0, 7, lo, hi), 1);
    EXPECT_EQ(a[1], -1);
    EXPECT_EQ(a[5], -32600);
    const std::vector<int16_t> shown = {a[0], a[2], a[3], a[4]};
    EXPECT_EQ(*std::min_element(shown.begin(), shown.end()), 0);
    EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 32600);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[4], 32600);
    // With sigma 5 the ends lie near the old positions 100 and 20000 in data units.
    EXPECT_NEAR(lo[0], 0.1, 0.05);
    EXPECT_NEAR(hi[0], 20.0, 0.05);
    EXPECT_LT(lo[1], 10 + 300 / 32600.0 * 10 + 0.02);
    EXPECT_GT(hi[1], lo[1]);
}

TEST(Jittering, SinglePointAndNoShownPoint) {
    std::vector<int16_t> one = {-1, 1000, -1};
    std::vector<int16_t> none = {-1, -5, -1};
    int16_t* arrays[2] = {one.data(), none.data()};
    double lo[2] = {0, 0}, hi[2] = {32.6, 1};
    EXPECT_EQ(Jittering(2, 3, arrays, 2, 3, lo, hi), 0);
    EXPECT_EQ(one, (std::vector<int16_t>{-1, 16300, -1}));
    // The axis keeps its width, centred on the point's value near position 1000.
    EXPECT_NEAR(hi[0] - lo[0], 32.6, 1e-9);
    EXPECT_NEAR((lo[0] + hi[0]) / 2, 1.0, 0.1);
    EXPECT_EQ(none, (std::vector<int16_t>{-1, -5, -1}));
    EXPECT_EQ(lo[1], 0);
    EXPECT_EQ(hi[1], 1);
}

}  // namespace
