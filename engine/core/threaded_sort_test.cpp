#include "engine/core/threaded_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korva {
namespace {

// Values of few distinct codes (many ties), some negative, some extreme.
std::vector<float> drawn_values(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> code(-40, 200);
    std::vector<float> v(n);
    for (float& x : v) x = float(code(random)) / 4.0f;
    v[n / 3] = 1.5e9f;
    v[n / 2] = -3.0e38f;
    return v;
}

// Reals of any bits but NaN and negative zero: every sign, size, infinity and subnormal.
std::vector<float> any_reals(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<float> v;
    while (v.size() < n) {
        const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isnan(x) && !(x == 0 && std::signbit(x))) v.push_back(x);
    }
    v[5] = std::numeric_limits<float>::infinity();
    v[6] = -std::numeric_limits<float>::infinity();
    v[7] = std::numeric_limits<float>::denorm_min();
    v[8] = -std::numeric_limits<float>::denorm_min();
    v[9] = 0.0f;
    return v;
}

// Values close together, sharing their high bits, with runs of equal ones.
std::vector<float> close_values(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = 1000.0f + float((k * 7919) % 613) / 8.0f;
    return v;
}

// Values whose second lowest byte of bits is one for all, the bytes below and above it not: a
// pass that moves nothing between two that move the values.
std::vector<float> shared_middle_byte(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<float> v(n);
    for (float& x : v) {
        const auto bits = static_cast<std::uint32_t>(random());
        x = std::bit_cast<float>(0x3f000000u | (bits & 0x00ff00ffu) | 0x00005a00u);
    }
    return v;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(SortOnThreads, GivesStdSortsValuesBitForBitOnAnyNumberOfThreads) {
    struct Row {
        std::string label;
        std::vector<float> values;
    };
    std::vector<float> negative_zero = drawn_values(200000, 3);
    negative_zero[77] = -0.0f;
    negative_zero[78] = 0.0f;
    std::vector<float> with_nan = drawn_values(200000, 4);
    with_nan[1234] = std::nanf("");
    // Found by the thread that counts the last share.
    std::vector<float> late_negative_zero = drawn_values(200000, 7);
    late_negative_zero[199990] = -0.0f;
    std::vector<float> all_equal(150000, 2.5f);
    std::vector<float> descending = drawn_values(300000, 5);
    std::sort(descending.rbegin(), descending.rend());
    const std::vector<Row> rows = {
        {"many ties", drawn_values(250000, 1)},
        {"fewer values than are split", drawn_values(1000, 2)},
        {"a negative zero beside zeros", negative_zero},
        {"a negative zero among the last values", late_negative_zero},
        {"every value the same", all_equal},
        {"values in descending order", descending},
        {"reals of every sign and size", any_reals(400000, 6)},
        {"values sharing their high bits", close_values(300000)},
        {"values sharing a middle byte of their bits", shared_middle_byte(300007, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<float> expected = row.values;
        std::sort(expected.begin(), expected.end());
        for (int threads : {1, 2, 3, 4, 8}) {
            SCOPED_TRACE(threads);
            std::vector<float> sorted = row.values;
            sort_on_threads(sorted, threads);
            EXPECT_TRUE(same_bits(sorted, expected));
        }
    }
    // With a NaN std::sort's order is its own: the same one is given, wherever the NaN lies.
    std::vector<float> late_nan = drawn_values(200000, 8);
    late_nan[199990] = std::nanf("");
    for (const std::vector<float>* values : {&with_nan, &late_nan}) {
        std::vector<float> expected = *values;
        std::sort(expected.begin(), expected.end());
        std::vector<float> sorted = *values;
        sort_on_threads(sorted, 4);
        EXPECT_TRUE(same_bits(sorted, expected));
    }
}

}  // namespace
}  // namespace korva
