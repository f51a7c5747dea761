/*
 * Checks SortFloats on columns chosen to reach its different paths: the comparison sort for short
 * input, counting for whole numbers close together, and radix passes for the rest. The first test
 * runs generated columns through both SortFloats and std::sort and compares the results. The
 * second places infinities, both zeros and a denormal by hand, where the expected position of each
 * is known.
 */
#include "gui/shared/float_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace korva::gui {
namespace {

// Generated columns of both sizes (the comparison sort below the cut, the radix sort above it;
// the counting of whole numbers of a small span among them), compared with std::sort bit for
// bit where the values differ.
TEST(FloatSortTest, OrdersLikeAComparisonSort) {
    // The cases draw from this one seeded engine in turn, so a changed size or a new case in the
    // middle alters the values of the cases after it.
    std::mt19937 random(5);
    struct Case {
        std::string label;
        size_t size;
        std::function<float()> value;
    };
    std::uniform_int_distribution<int> codes(0, 9999);
    std::uniform_int_distribution<int> few(-3, 3);
    std::normal_distribution<float> normal(0.0f, 1e6f);
    std::uniform_real_distribution<float> tiny(-1e-30f, 1e-30f);
    std::uniform_int_distribution<int> wide(-100000, 100000);
    // Calls are counted so that the 50,000th value is the odd one: counting has to give up midway
    // and leave the column intact for the radix passes.
    size_t halves = 0, huge = 0;
    const Case cases[] = {
        {"integer codes", 1000000, [&] { return static_cast<float>(codes(random)); }},
        {"few codes with negatives", 200000, [&] { return static_cast<float>(few(random)); }},
        {"whole numbers of a wide span", 200000, [&] { return static_cast<float>(wide(random)); }},
        {"codes and one half", 100000, [&] { return ++halves == 50000 ? 2.5f : static_cast<float>(codes(random)); }},
        {"codes and one huge whole number", 100000, [&] { return ++huge == 50000 ? 3e7f : static_cast<float>(codes(random)); }},
        {"wide normal values", 100000, [&] { return normal(random); }},
        {"tiny values round zero", 50000, [&] { return tiny(random); }},
        {"one value", 10000, [] { return 7.5f; }},
        {"small column", 100, [&] { return normal(random); }},
        {"empty", 0, [] { return 0.0f; }},
    };
    for (const Case& c : cases) {
        std::vector<float> values(c.size);
        for (float& v : values) v = c.value();
        std::vector<float> expected = values;
        std::sort(expected.begin(), expected.end());
        SortFloats(values);
        ASSERT_EQ(values.size(), expected.size()) << c.label;
        // Bits tell -0 from +0, which std::sort treats as equal; the whole-number cases cast from
        // int and so hold only +0.
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint32_t>(values[i]), std::bit_cast<uint32_t>(expected[i])) << c.label << " at " << i;
    }
}

TEST(FloatSortTest, ExtremesAndSignedZerosInALargeColumn) {
    std::vector<float> values(10000, 1.0f);
    // This -0 makes the counting path refuse the column, so the radix passes do the sorting.
    values[10] = -0.0f;
    values[20] = 0.0f;
    values[30] = -INFINITY;
    values[40] = INFINITY;
    values[50] = -3e38f;
    values[60] = 1e-45f;
    SortFloats(values);
    EXPECT_EQ(values.front(), -INFINITY);
    EXPECT_EQ(values[1], -3e38f);
    EXPECT_TRUE(std::signbit(values[2]) && values[2] == 0.0f);
    EXPECT_TRUE(!std::signbit(values[3]) && values[3] == 0.0f);
    EXPECT_EQ(values[4], 1e-45f);
    EXPECT_EQ(values[5], 1.0f);
    EXPECT_EQ(values.back(), INFINITY);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

}  // namespace
}  // namespace korva::gui
