// The shell sort of 16-bit arrays and the weighted key table merge.
#include "engine/core/small_sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korva {
namespace {

TEST(SmallSortsTest, ShellSort) {
    std::vector<int16_t> a = {5, -3, 9, 0, -32768, 32767, 5, 1};
    std::vector<int16_t> want = a;
    std::sort(want.begin(), want.end());
    SHLSRT(a, static_cast<int>(a.size()));
    EXPECT_EQ(a, want);
    std::vector<int16_t> one = {4, 1};
    SHLSRT(one, 1);
    EXPECT_EQ(one, (std::vector<int16_t>{4, 1}));
    std::vector<int16_t> part = {3, 2, 1, 0};
    SHLSRT(part, 3);
    EXPECT_EQ(part, (std::vector<int16_t>{1, 2, 3, 0}));
}

TEST(SmallSortsTest, MergeCountsAndSums) {
    std::vector<int32_t> keys(6), sums(6);
    std::vector<int16_t> counts(6);
    const std::vector<int32_t> values = {7, 3, 7, 9, 1};
    const std::vector<int32_t> weights = {2, 1, 5, 0, 4};
    const int m = SRTINS(keys, counts, sums, values, weights, 0, 5, 0);
    ASSERT_EQ(m, 3);  // the weight-0 value 9 is ignored
    EXPECT_EQ(std::vector<int32_t>(keys.begin(), keys.begin() + 3),
              (std::vector<int32_t>{1, 3, 7}));
    EXPECT_EQ(std::vector<int16_t>(counts.begin(), counts.begin() + 3),
              (std::vector<int16_t>{1, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(sums.begin(), sums.begin() + 3),
              (std::vector<int32_t>{4, 1, 7}));
}

TEST(SmallSortsTest, HalfWordOrderAndWrappingSums) {
    // Mode 1 orders by the low signed half first: 0x0001FFFF (low -1) before 0x00000001.
    std::vector<int32_t> keys(2), sums(2);
    std::vector<int16_t> counts(2);
    const std::vector<int32_t> values = {0x00000001, 0x0001ffff, 0x00000001};
    const std::vector<int32_t> weights = {INT32_MAX, 1, 1};
    EXPECT_EQ(SRTINS(keys, counts, sums, values, weights, 0, 3, 1), 2);
    EXPECT_EQ(keys[0], 0x0001ffff);
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(sums[1], INT32_MIN);  // INT32_MAX + 1 wraps
    std::vector<int32_t> full(1), fsums(1);
    std::vector<int16_t> fcounts(1);
    const std::vector<int32_t> two = {1, 2}, w = {1, 1};
    EXPECT_DEATH(SRTINS(full, fcounts, fsums, two, w, 0, 2, 0), "");
}

}  // namespace
}  // namespace korva
