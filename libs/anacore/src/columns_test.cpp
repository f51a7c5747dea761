// Column extraction, cut points and groups (against R's findInterval), distinct-value groups,
// slice sorts and the inner product over valid pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

// Stands for a missing value in the data below; mode 2 drops it with either sign, while mode 0
// keeps it.
constexpr float kMiss = 1e36f;

// Three cases by two variables, as a matrix and as column pointers.
struct Block {
    // The matrix and the column vectors hold the same numbers, so a case can switch between the
    // two sources and expect the same result.
    std::vector<float> matrix = {1, 10, kMiss, 20, 3, -1e36f};
    std::vector<float> c0 = {1, kMiss, 3}, c1 = {10, 20, -1e36f};
    // These point into the block's own vectors; a copied Block would still point into the
    // original, so each test builds its own.
    float* cols[2] = {c0.data(), c1.data()};
};

TEST(GetColumn, ModesAndMask) {
    Block b;
    // Deselects the third case, whose value for variable 1 is missing; the count of 0 shows that
    // the mask is applied first.
    const unsigned char mask[3] = {1, 1, 0};
    struct Case {
        const char* what;
        int var, mode;
        const unsigned char* mask;
        bool by_matrix;
        std::vector<float> want;
        float missing;
    } cases[] = {{"mode 2", 0, 2, nullptr, true, {1, 3}, 1},
                 {"mode 0", 0, 0, nullptr, true, {1, kMiss, 3}, 0},
                 {"mode 3 drops all", 0, 3, nullptr, true, {}, 3},
                 {"mask skips uncounted", 1, 2, mask, true, {10, 20}, 0},
                 {"column pointers", 1, 2, nullptr, false, {10, 20}, 1},
                 {"low 16 bits of the mode", 0, 0x10002, nullptr, true, {1, 3}, 1}};
    // A null matrix switches to the column pointers. The mode 0x10002 must act as 2, since only
    // its low 16 bits are used.
    for (const Case& c : cases) {
        std::vector<float> out(3);
        float missing = 0;
        const int got = GetColumn(2, 3, c.var, c.mask, c.by_matrix ? b.matrix.data() : nullptr,
                                  b.cols, c.mode, 0, out.data(), &missing);
        ASSERT_EQ(got, static_cast<int>(c.want.size())) << c.what;
        EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + got), c.want) << c.what;
        EXPECT_EQ(missing, c.missing) << c.what;
    }
}

TEST(GetColumn, CounterIsAddedTo) {
    Block b;
    std::vector<float> out(3);
    // Starting at 5, the one missing value must give 6; the function never resets the counter.
    float missing = 5;
    EXPECT_EQ(GetColumn(2, 3, 0, nullptr, b.matrix.data(), b.cols, 2, 0, out.data(), &missing), 2);
    EXPECT_EQ(missing, 6);
}

TEST(GetSetColumns, CaseNumbersAndDroppedRows) {
    Block b;
    // Case numbers, variable 1, and an index that leaves the caller's column alone. The third row
    // falls out because variable 1 is missing there.
    const int idx[3] = {-1, 1, -5};
    std::vector<float> o0(3), o1(3), o2 = {7, 7, 7};
    float* out[3] = {o0.data(), o1.data(), o2.data()};
    int cases[3] = {-1, -1, -1};
    float missing = 0;
    const int got =
        GetSetColumns(2, 3, idx, nullptr, b.matrix.data(), b.cols, 2, 0, 3, out, cases, &missing);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(o0[0], 1);
    EXPECT_EQ(o0[1], 2);
    EXPECT_EQ(o1[0], 10);
    EXPECT_EQ(o1[1], 20);
    EXPECT_EQ(o2, (std::vector<float>{7, 7, 7}));
    EXPECT_EQ(cases[0], 0);
    EXPECT_EQ(cases[1], 1);
    EXPECT_EQ(missing, 1);
}

TEST(FormColumn, MaskBitsAndMode) {
    Block b;
    // Bits 4 select the second and third cases. The second is missing in variable 0, so only the
    // value 3 remains.
    const unsigned char mask[3] = {2, 4, 6};
    std::vector<float> values(3);
    EXPECT_EQ(FormColumn(3, 2, 0, b.matrix.data(), values.data(), mask, 4, 2), 1);
    EXPECT_EQ(values[0], 3);
    // With a null matrix the given values are the input, packed to 5, 6 in place; with a null mask
    // the bits argument has no effect.
    std::vector<float> given = {5, kMiss, 6};
    EXPECT_EQ(FormColumn(3, 2, 0, nullptr, given.data(), nullptr, 0, 2), 2);
    EXPECT_EQ(given[1], 6);
}

TEST(FormCutPoints, EqualWidthClasses) {
    std::vector<float> v = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    float* cuts = nullptr;
    EXPECT_EQ(FormCutPoints(11, v.data(), 5, &cuts), 5);
    ASSERT_NE(cuts, nullptr);
    // The range 0 .. 10 in five classes gives a width of 2. The last cut lies just above 10, so
    // the maximum still falls below it.
    const float want[] = {2, 4, 6, 8, 10.00001f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(cuts[i], want[i]);
    EXPECT_EQ(cuts[5], 0);
    // The cut points come with a side effect: the input list is left sorted.
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    // The array is handed over to the caller, who releases it with free.
    std::free(cuts);
    float* none = nullptr;
    // No classes or no values return 0 and leave the pointer as it was, so there is nothing to
    // release.
    EXPECT_EQ(FormCutPoints(11, v.data(), 0, &none), 0);
    EXPECT_EQ(FormCutPoints(0, v.data(), 3, &none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST(FormGroupsByCutPoints, MatchesFindInterval) {
    std::vector<float> v = floats(kGroupValues);
    const int n = static_cast<int>(v.size());
    float* cuts = nullptr;
    // FormCutPoints sorts its argument, while the groups are compared case by case, so it gets a
    // copy and v keeps the case order.
    std::vector<float> sorted = v;
    ASSERT_EQ(FormCutPoints(n, sorted.data(), 5, &cuts), 5);
    expect_near_all(cuts, kCuts, 5, 1e-6, "cuts");
    std::vector<int> groups(n);
    EXPECT_EQ(FormGroupsByCutPoints(n, v.data(), 5, cuts, groups.data(), nullptr, 0), 1);
    // The values hold an empty class (4 .. 6); those above it keep their own interval.
    for (int i = 0; i < n; ++i) EXPECT_EQ(groups[i], kGroups[i]) << "case " << i;
    std::free(cuts);
}

TEST(FormGroupsByCutPoints, MissingAndMaskedKeepMinusOne) {
    std::vector<float> v = {0, 1, 2, kMiss, 10};
    const float cuts[] = {2, 4, 6, 8, 10.00001f};
    const unsigned char mask[] = {1, 1, 0, 1, 1};
    // The fill of 99 makes sure that the -1 of the masked and the missing case is written by the
    // function.
    std::vector<int> groups(5, 99);
    FormGroupsByCutPoints(5, v.data(), 5, cuts, groups.data(), mask, 1);
    // The values 0 and 1 lie below the first cut, 2, and form group 0; 10 lies below 10.00001 and
    // gets the last group, 4.
    EXPECT_EQ(groups, (std::vector<int>{0, 0, -1, -1, 4}));
}

TEST(GetGrouping, DistinctValues) {
    // Groups are numbered from 0 by ascending value, 1, 2, 3 becoming 0, 1, 2, and are returned in
    // case order.
    std::vector<float> v = {3, 1, 3, 2};
    std::vector<int> groups(4, -7);
    EXPECT_EQ(GetGrouping(4, v.data(), groups.data()), 3);
    EXPECT_EQ(groups, (std::vector<int>{2, 0, 2, 1}));
}

TEST(GetGrouping, ChainedValuesFarFromTheirClassMeanAreNumbered) {
    // One class chained by steps below 1e-6 spans 3.6e-6: its ends lie 1.8e-6 from the mean.
    std::vector<float> v = {1.8e-6f, 0, 6e-7f, 1.2e-6f, 2.4e-6f, 3e-6f, 3.6e-6f, 5};
    std::vector<int> groups(v.size(), -7);
    EXPECT_EQ(GetGrouping(static_cast<int>(v.size()), v.data(), groups.data()), 2);
    // The seven chained values must share group 0, including both ends; 5 forms the second class.
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(SortWrappers, SliceWithUnshiftedCompanion) {
    std::vector<float> x = {9, 8, 5, 3, 4, 1};
    std::vector<int> c = {0, 1, 2, 3, 4, 5};
    // The bounds are inclusive and shift only x: x[2 .. 4] is sorted while its companions are c[0
    // .. 2]. Sorting 5, 3, 4 therefore turns 0, 1, 2 into 1, 2, 0, and the rest of c stays put.
    qusort1(2, 4, x.data(), c.data());
    EXPECT_EQ(x, (std::vector<float>{9, 8, 3, 4, 5, 1}));
    EXPECT_EQ(c, (std::vector<int>{1, 2, 0, 3, 4, 5}));
    std::vector<float> y = {9, 8, 5, 3, 4, 1};
    std::vector<int> d = {0, 1, 2, 3, 4, 5};
    qusort3(2, 4, y.data(), d.data());
    EXPECT_EQ(y, x);
    EXPECT_EQ(d, c);
    std::vector<float> z = {3, 2, 1};
    qusort(0, 2, z.data());
    EXPECT_EQ(z, (std::vector<float>{1, 2, 3}));
    // A right bound below the left one is an empty slice.
    qusort2(0, -1, z.data());
    std::vector<int16_t> s = {5, -2, 7, 1};
    std::vector<int> e = {0, 1, 2, 3};
    EXPECT_EQ(QusortInt(0, 3, s.data(), e.data()), 0);
    EXPECT_EQ(s, (std::vector<int16_t>{-2, 1, 5, 7}));
    EXPECT_EQ(e, (std::vector<int>{1, 3, 0, 2}));
}

TEST(Inner2D, SkipsMissingPairs) {
    const double x[] = {1, 2, 1e36, 4, -3};
    const double y[] = {2, -1e37, 5, 0.5, 1};
    // The second pair has a missing y and the third a missing x, which leaves 1 * 2 + 4 * 0.5 - 3
    // * 1 = 1.
    EXPECT_DOUBLE_EQ(inner2D(5, x, y), 2 + 2 - 3);
    // Both pairs of this shifted range have a missing side, so the sum is empty and gives 0.
    EXPECT_EQ(inner2D(2, x + 1, y + 1), 0);
}

}  // namespace
