// Sort, interval search and quartiles: the sort against std::sort with the companion checked as a
// permutation, brackets against R's findInterval (testdata/sorting.R), and the quartile rule
// against a direct evaluation of its positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "anacore32.h"

namespace {

#include "libs/anacore/testdata/sorting_ref.inc"

// Sorts a copy of keys with the positions as companion; checks order and that the companion maps
// every sorted value back to its original position.
void expect_sorted_with_positions(const std::vector<float>& keys, const char* label) {
    std::vector<float> x = keys;
    std::vector<int32_t> pos(keys.size());
    std::iota(pos.begin(), pos.end(), 0);
    // The sort moves its companion in 4-byte cells, so int32_t positions travel whole.
    vsrtr(x.data(), static_cast<int32_t>(x.size()), pos.data());
    std::vector<float> expect = keys;
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(x, expect) << label;
    // Sorting the positions must give back 0 .. n-1. Comparing through keys alone would miss a
    // position that was duplicated among tied keys.
    std::vector<int32_t> seen = pos;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(seen[i], static_cast<int32_t>(i)) << label;
        ASSERT_EQ(keys[pos[i]], x[i]) << label << " at " << i;
    }
}

TEST(Sorting, SortsWithCompanion) {
    std::mt19937 gen(17);
    std::uniform_real_distribution<float> uni(-50.0f, 50.0f);
    std::uniform_int_distribution<int> few(0, 4);
    // A segment with j - i below 11 goes to straight insertion unless it starts at position 1, so
    // 11, 12 and 13 lie around that limit. With n = 1 the sort leaves before its first partition.
    for (const int n : {1, 2, 3, 11, 12, 13, 40, 257, 1000}) {
        std::vector<float> random(n), ties(n), ascending(n);
        for (int i = 0; i < n; ++i) {
            random[i] = uni(gen);
            // Only five values occur, so every size above 5 has ties. The sort is not stable,
            // which is why the helper compares keys[pos[i]] with x[i] and expects no fixed order
            // of positions.
            ties[i] = static_cast<float>(few(gen));
            ascending[i] = static_cast<float>(i);
        }
        expect_sorted_with_positions(random, "random");
        expect_sorted_with_positions(ties, "ties");
        expect_sorted_with_positions(ascending, "ascending");
    }
}

TEST(Sorting, SmallCaseAndDescendingThousand) {
    float x[] = {3.0f, 1.0f, 2.0f};
    int32_t comp[] = {0, 1, 2};
    vsrtr(x, 3, comp);
    EXPECT_EQ(std::vector<float>(x, x + 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    // Slot i holds the old index of the value now there: 1.0 came from index 1, 2.0 from index 2
    // and 3.0 from index 0.
    EXPECT_EQ(std::vector<int32_t>(comp, comp + 3), (std::vector<int32_t>{1, 2, 0}));

    std::vector<float> down(1000);
    std::vector<int32_t> pos(1000);
    for (int i = 0; i < 1000; ++i) {
        // Index i starts with 1000 - i, so the value i + 1 that ends in slot i came from index 999
        // - i.
        down[i] = static_cast<float>(1000 - i);
        pos[i] = i;
    }
    vsrtr_int(down.data(), 1000, pos.data());
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(down[i], static_cast<float>(i + 1));
        ASSERT_EQ(pos[i], 999 - i);
    }
}

// The sort exchanges and inserts only on strict inequality and skips the exchange of two equal
// keys, so a constant array must leave the companion untouched.
TEST(Sorting, EqualValuesMoveNothing) {
    std::vector<float> x(12, 4.5f);
    std::vector<int32_t> comp(12);
    std::iota(comp.begin(), comp.end(), 0);
    vsrtr(x.data(), 12, comp.data());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(comp[i], i);
    // A count of 0 returns before any access, and a null companion turns the companion moves into
    // no-ops.
    vsrtr(x.data(), 0, nullptr);
    vsrtr(x.data(), 12, nullptr);
}

TEST(Sorting, SixteenBitKeysAreSigned) {
    int16_t x[] = {300, -7, 12, -32768, 32767, 0, 12, 5, -1, 2, 9, 1, 4};
    int32_t comp[13];
    // Each companion cell is computed from its own key, so the pairing can be checked after the
    // sort without the original order. The key 12 occurs twice, but both copies carry 36 and may
    // land either way round.
    for (int i = 0; i < 13; ++i) comp[i] = 3 * x[i];
    EXPECT_EQ(SortMyint(x, 13, comp), 0);
    // Read as unsigned, -32768 would be 32768 and would sort after 32767.
    EXPECT_EQ(x[0], -32768);
    EXPECT_EQ(x[12], 32767);
    for (int i = 0; i < 13; ++i) {
        if (i > 0) {
            EXPECT_LE(x[i - 1], x[i]);
        }
        EXPECT_EQ(comp[i], 3 * x[i]);
    }
}

TEST(Sorting, BracketsMatchFindInterval) {
    constexpr int32_t n = sizeof(kTable) / sizeof(kTable[0]);
    for (const auto& row : kBrackets) {
        // The search writes -1 or an index from 0 up, so an output still at -9 was not written.
        int32_t lower = -9, upper = -9;
        fsearch(n, row.v, kTable, &upper, &lower);
        EXPECT_EQ(lower, row.lower) << row.v;
        EXPECT_EQ(upper, row.upper) << row.v;
        lower = upper = -9;
        EXPECT_EQ(_Fsearch(n, row.v, kTable, &upper, &lower), 0);
        EXPECT_EQ(lower, row.lower) << row.v;
        EXPECT_EQ(upper, row.upper) << row.v;
    }
}

TEST(Sorting, BracketEdges) {
    const float t[] = {1.0f, 2.0f, 3.0f, 4.0f};
    struct Row {
        float v;
        int32_t lower, upper;
    };
    // 2.5 lies between t[1] and t[2]; 3.0 hits t[2], so both indices are 2. Below the table there
    // is no lower neighbour, above it no upper one, and -1 marks the absent side.
    for (const Row& r : {Row{2.5f, 1, 2}, Row{3.0f, 2, 2}, Row{0.0f, -1, 0}, Row{9.0f, 3, -1}}) {
        int32_t lower, upper;
        fsearch(4, r.v, t, &upper, &lower);
        EXPECT_EQ(lower, r.lower) << r.v;
        EXPECT_EQ(upper, r.upper) << r.v;
    }
    int32_t lower = 0, upper = 0;
    fsearch(0, 1.0f, t, &upper, &lower);
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, -1);
}

// The quartiles lie at the 1-based real positions n/4 + 1 and its mirror n + 1 - (n/4 + 1),
// interpolated between the neighbouring order statistics.
double at_position(const std::vector<float>& x, double pos) {
    const int lo = static_cast<int>(std::floor(pos));
    const double frac = pos - lo;
    // A whole position needs no neighbour. Returning here also keeps x[lo] from being read past
    // the end when pos equals the size.
    if (frac == 0.0) return x[lo - 1];
    return x[lo - 1] + frac * (static_cast<double>(x[lo]) - x[lo - 1]);
}

TEST(Sorting, QuartilesFollowTheirPositions) {
    std::mt19937 gen(3);
    std::uniform_int_distribution<int> small(0, 6);
    // Counts below 5 have their own rules in MedQuart and are covered by QuartileCases.
    for (int n = 5; n <= 41; ++n) {
        std::vector<float> x(n);
        for (auto& v : x) v = static_cast<float>(small(gen));
        std::sort(x.begin(), x.end());
        const double p1 = n / 4.0 + 1.0;
        const double q1 = at_position(x, p1);
        const double q3 = at_position(x, n + 1 - p1);
        double med = n % 2 ? x[n / 2] : (static_cast<double>(x[n / 2 - 1]) + x[n / 2]) / 2;
        // Keys from 0 to 6 tie often, so this replacement is exercised as well. The values are
        // small multiples of 1/8, exact in float, so comparing in double here decides as MedQuart
        // does in float.
        if (!(q1 < med && med < q3)) med = (q1 + q3) / 2;
        float m, a, b;
        MedQuart(n, x.data(), &m, &a, &b);
        EXPECT_FLOAT_EQ(a, static_cast<float>(q1)) << n;
        EXPECT_FLOAT_EQ(b, static_cast<float>(q3)) << n;
        EXPECT_FLOAT_EQ(m, static_cast<float>(med)) << n;
    }
}

TEST(Sorting, QuartileCases) {
    struct Row {
        const char* label;
        std::vector<float> x;
        float med, q1, q3;
    };
    // In the last row n = 5 gives k = 2 and w = 0.25, so q1 = 1 and q3 = 2 - 0.25 * (2 - 1) =
    // 1.75. The median 1 is not above q1 and becomes (1 + 1.75) / 2 = 1.375.
    const std::vector<Row> rows = {
        {"empty", {}, 0.0f, 0.0f, 0.0f},
        {"one", {4.0f}, 4.0f, 4.0f, 4.0f},
        {"two", {1.0f, 2.0f}, 1.5f, 1.5f, 1.5f},
        {"three", {5.0f, 6.0f, 7.0f}, 6.0f, 6.0f, 6.0f},
        {"four", {1.0f, 2.0f, 3.0f, 4.0f}, 2.5f, 2.0f, 3.0f},
        {"five", {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 3.0f, 2.25f, 3.75f},
        {"eight", {1, 2, 3, 4, 5, 6, 7, 8}, 4.5f, 3.0f, 6.0f},
        {"median on a quartile", {1.0f, 1.0f, 1.0f, 2.0f, 9.0f}, 1.375f, 1.0f, 1.75f},
    };
    for (const auto& r : rows) {
        float m = -1, a = -1, b = -1;
        MedQuart(static_cast<int32_t>(r.x.size()), r.x.data(), &m, &a, &b);
        EXPECT_FLOAT_EQ(m, r.med) << r.label;
        EXPECT_FLOAT_EQ(a, r.q1) << r.label;
        EXPECT_FLOAT_EQ(b, r.q3) << r.label;
    }
}

}  // namespace
