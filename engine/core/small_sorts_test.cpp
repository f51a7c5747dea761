// The shell sort of 16-bit arrays and the weighted key table merge.
#include "engine/core/small_sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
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
    std::vector<int32_t> keys(6), counts(6);
    std::vector<int64_t> sums(6);
    const std::vector<int32_t> values = {7, 3, 7, 9, 1};
    const std::vector<int32_t> weights = {2, 1, 5, 0, 4};
    const int m = SRTINS(keys, counts, sums, values, weights, 0, 5, 0);
    ASSERT_EQ(m, 3);  // the weight-0 value 9 is ignored
    EXPECT_EQ(std::vector<int32_t>(keys.begin(), keys.begin() + 3),
              (std::vector<int32_t>{1, 3, 7}));
    EXPECT_EQ(std::vector<int32_t>(counts.begin(), counts.begin() + 3),
              (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(std::vector<int64_t>(sums.begin(), sums.begin() + 3),
              (std::vector<int64_t>{4, 1, 7}));
}

TEST(SmallSortsTest, HalfWordOrderAndWideSums) {
    // Mode 1 orders by the low signed half first: 0x0001FFFF (low -1) before 0x00000001.
    std::vector<int32_t> keys(2), counts(2);
    std::vector<int64_t> sums(2);
    const std::vector<int32_t> values = {0x00000001, 0x0001ffff, 0x00000001};
    const std::vector<int32_t> weights = {INT32_MAX, 1, 1};
    EXPECT_EQ(SRTINS(keys, counts, sums, values, weights, 0, 3, 1), 2);
    EXPECT_EQ(keys[0], 0x0001ffff);
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(sums[1], int64_t(INT32_MAX) + 1);  // no wrap at 32 bits
}

TEST(SmallSortsTest, CountsPastSixteenBits) {
    // 40,000 cases of one key: the count and the weight sum hold them all.
    std::vector<int32_t> keys(1), counts(1);
    std::vector<int64_t> sums(1);
    const std::vector<int32_t> values(40000, 5), weights(40000, 100000);
    EXPECT_EQ(SRTINS(keys, counts, sums, values, weights, 0, 40000, 0), 1);
    EXPECT_EQ(counts[0], 40000);
    EXPECT_EQ(sums[0], int64_t(40000) * 100000);
}

TEST(SmallSortsTest, NoKeyBeyondTheRoom) {
    // Room for two keys: the third new key stops the merge, and nothing past the room is written.
    std::vector<int32_t> keys(3, -1), counts(3, -1);
    std::vector<int64_t> sums(3, -1);
    const KeyTotals two{
        std::span(keys).first(2), std::span(counts).first(2), std::span(sums).first(2), {}};
    const std::vector<int32_t> values = {4, 2, 4, 9, 2}, w(5, 1);
    EXPECT_EQ(accumulate_keys(two, values, w, {}, 0, 5, 0), 3);
    EXPECT_EQ(keys[0], 2);
    EXPECT_EQ(keys[1], 4);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(keys[2], -1);
    EXPECT_EQ(counts[2], -1);
}

TEST(SmallSortsTest, MeanSumsAreWide) {
    // Code times weight passes 32 bits: the sum is kept in 64.
    std::vector<int32_t> keys(2), counts(2);
    std::vector<int64_t> sums(2), means(2);
    const std::vector<int32_t> values = {1, 1, 2}, w = {70000, 70000, 3}, codes = {50000, 1, 7};
    EXPECT_EQ(accumulate_keys(KeyTotals{keys, counts, sums, means}, values, w, codes, 0, 3, 0), 2);
    EXPECT_EQ(means[0], int64_t(50000) * 70000 + 70000);
    EXPECT_EQ(means[1], 21);
    EXPECT_EQ(sums[0], 140000);
}

// Many distinct keys, some met often and some once, from the ends of both halves: the table
// holds the keys in the order of each mode with the counts and sums a plain map gives, merged
// over several calls as a table pass merges its blocks.
TEST(SmallSortsTest, MergedKeysMatchAnOrderedMapInBothModes) {
    std::mt19937 random(11);
    const int32_t edges[] = {INT32_MIN, INT32_MAX, 0, -1, 1, 0x7fff0000, int32_t(0x80008000u),
                             0x0000ffff, 0x00008000, 0x7fff7fff, int32_t(0x8000ffffu)};
    std::vector<int32_t> values;
    for (int i = 0; i < 20000; ++i) {
        const int r = int(random() % 10);
        if (r == 0) values.push_back(edges[random() % std::size(edges)]);
        else if (r < 4) values.push_back(int32_t(random()));
        else values.push_back(int32_t((random() % 9) | ((random() % 7) << 16)));
    }
    std::vector<int32_t> weights(values.size());
    for (int32_t& w : weights) w = int32_t(random() % 4);
    for (int mode : {0, 1}) {
        auto half = [](int32_t v, int shift) { return int16_t((uint32_t(v) >> shift) & 0xffffu); };
        auto before = [&](int32_t a, int32_t b) {
            if (mode == 0) return a < b;
            if (half(a, 0) != half(b, 0)) return half(a, 0) < half(b, 0);
            return half(a, 16) < half(b, 16);
        };
        std::map<int32_t, std::pair<int32_t, int64_t>, decltype(before)> want(before);
        for (std::size_t j = 0; j < values.size(); ++j) {
            if (weights[j] == 0) continue;
            auto& [count, sum] = want[values[j]];
            ++count;
            sum += weights[j];
        }
        std::vector<int32_t> keys(values.size()), counts(values.size());
        std::vector<int64_t> sums(values.size());
        int m = 0;
        for (std::size_t first = 0; first < values.size(); first += 400) {
            const std::size_t n = std::min<std::size_t>(400, values.size() - first);
            m = SRTINS(keys, counts, sums, std::span(values).subspan(first, n),
                       std::span(weights).subspan(first, n), m, int(n), mode);
        }
        ASSERT_EQ(m, int(want.size())) << "mode " << mode;
        int i = 0;
        for (const auto& [key, totals] : want) {
            EXPECT_EQ(keys[std::size_t(i)], key) << "mode " << mode << " at " << i;
            EXPECT_EQ(counts[std::size_t(i)], totals.first) << key;
            EXPECT_EQ(sums[std::size_t(i)], totals.second) << key;
            ++i;
        }
    }
}

}  // namespace
}  // namespace korva
