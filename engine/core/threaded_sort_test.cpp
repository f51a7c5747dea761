#include "engine/core/threaded_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    std::vector<float> all_equal(150000, 2.5f);
    std::vector<float> descending = drawn_values(300000, 5);
    std::sort(descending.rbegin(), descending.rend());
    const std::vector<Row> rows = {
        {"many ties", drawn_values(250000, 1)},
        {"fewer values than are split", drawn_values(1000, 2)},
        {"a negative zero beside zeros", negative_zero},
        {"every value the same", all_equal},
        {"values in descending order", descending},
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
    // With a NaN std::sort's order is its own: the same one is given.
    std::vector<float> expected = with_nan;
    std::sort(expected.begin(), expected.end());
    std::vector<float> sorted = with_nan;
    sort_on_threads(sorted, 4);
    EXPECT_TRUE(same_bits(sorted, expected));
}

}  // namespace
}  // namespace korva
