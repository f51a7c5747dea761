// The transformation history of a series against its undoing, the Ljung-Box statistic against
// R, and the name containers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/shared/name_list.h"
#include "gui/shared/series.h"

namespace korva::gui {
namespace {

#include "gui/shared/testdata/series_stats_ref.inc"

// A trend, a sine and a step of period 4. No value falls below 10 - 3 = 7, so the logarithms and
// square roots of the cases below have valid arguments.
CSeries Seasonal(int n) {
    CSeries s(0, n);
    for (int i = 0; i < n; ++i) s.values[static_cast<size_t>(i)] = static_cast<float>(10 + 0.5 * i + 3 * std::sin(i * 1.7) + (i % 4));
    return s;
}

TEST(SeriesModel, PrepareThenResetRestoresTheValues) {
    struct Case {
        int type;
        double params[3];
        int diffs, order, period;
    };
    const Case cases[] = {
        {CSeries::kLog, {1, 0, 0}, 0, 0, 0},   {CSeries::kExp, {0.1, -1, 0}, 0, 0, 0}, {CSeries::kPower, {1, 0, 2}, 0, 0, 0},
        {CSeries::kSqrt, {2, 1, 0}, 0, 0, 0},  {CSeries::kLog, {1, 0, 0}, 1, 0, 0},    {CSeries::kNone, {1, 0, 0}, 2, 0, 0},
        {CSeries::kNone, {1, 0, 0}, 0, 1, 4},  {CSeries::kSqrt, {1, 0, 0}, 1, 2, 3},   {CSeries::kLog, {1, 0, 0}, 0, 2, 4},
    };
    for (const Case& c : cases) {
        CSeries s = Seasonal(24);
        const std::vector<float> before = s.values;
        ASSERT_EQ(s.PrepareModel(c.type, c.params, c.diffs, c.order, c.period), 1);
        // Each difference costs one value and each seasonal pass a whole period: one difference
        // and two passes of period 3 leave 24 - 1 - 6 = 17.
        EXPECT_EQ(s.length, 24 - c.diffs - c.period * c.order);
        EXPECT_EQ(s.seasonOrder, c.order);
        EXPECT_EQ(s.ResetModel(), 1);
        ASSERT_EQ(s.length, 24) << c.type << " " << c.diffs << " " << c.order;
        // The values are kept as floats between the steps, so the way back through sums and
        // inverse functions is exact only up to rounding.
        for (int i = 0; i < 24; ++i) EXPECT_NEAR(s.values[static_cast<size_t>(i)], before[static_cast<size_t>(i)], 1e-3) << i;
        EXPECT_EQ(s.lengthChange, 0);
    }
}

TEST(SeriesModel, TransformationsLeaveMissingValuesAndStoreNoNan) {
    CSeries s(0, 4);
    // -1e36f lies exactly on the limit, and IsValidValue asks for strictly more, so it counts as
    // missing. The square root must pass over it instead of failing on a negative argument.
    s.values = {4, -1e36f, 9, 16};
    const double sqrtParams[3] = {1, 0, 0};
    ASSERT_EQ(s.Transform(CSeries::kSqrt, sqrtParams), 1);
    EXPECT_EQ(s.values, (std::vector<float>{2, -1e36f, 3, 4}));
    ASSERT_EQ(s.Untransform(), 1);
    EXPECT_EQ(s.values, (std::vector<float>{4, -1e36f, 9, 16}));

    CSeries negative(0, 3);
    negative.values = {4, -2, 9};
    const double half[3] = {1, 0, 0.5};
    EXPECT_EQ(negative.Transform(CSeries::kPower, half), -2);  // a negative base to a fractional power
    EXPECT_EQ(negative.values, (std::vector<float>{4, -2, 9}));
    EXPECT_EQ(negative.transform, CSeries::kNone);
    const double square[3] = {1, 0, 2};
    // Works on the series that has just failed, so it also depends on that failure having left the
    // values alone: (-2)^2 = 4.
    EXPECT_EQ(negative.Transform(CSeries::kPower, square), 1);
    EXPECT_EQ(negative.values, (std::vector<float>{16, 4, 81}));
    for (float v : negative.values) EXPECT_FALSE(std::isnan(v));

    CSeries logs(0, 3);
    // The bad value stands last, so a transformation writing in place would already have turned
    // the leading 1 into ln 1 = 0 when it met it.
    logs.values = {1, 2.718281828f, -1};
    const double logParams[3] = {1, 0, 0};
    EXPECT_EQ(logs.Transform(CSeries::kLog, logParams), -1);
    EXPECT_EQ(logs.values[0], 1.0f);  // a failure leaves every value as it was
}

TEST(SeriesModel, DifferencingNeverMakesTheLengthNegative) {
    CSeries s(0, 3);
    s.values = {1, 3, 6};
    // Ten passes are asked for but three use up the values: 1 3 6, then 2 3, then 1, then nothing.
    // The values removed are 1, 2 and 1, and Integrate rebuilds from them in reverse: 1, then 2 3,
    // then 1 3 6.
    s.Difference(10);
    EXPECT_EQ(s.length, 0);
    EXPECT_EQ(s.diffOrder, 3);
    s.Integrate(nullptr);
    EXPECT_EQ(s.length, 3);
    EXPECT_EQ(s.values, (std::vector<float>{1, 3, 6}));
    CSeries t(0, 5);
    t.values = {1, 2, 4, 7, 11};
    t.SeasonalDifference(2, 3);  // only one pass of lag 2 leaves more than a period
    EXPECT_GE(t.length, 0);
    t.SeasonalIntegrate(nullptr);
    EXPECT_EQ(t.values, (std::vector<float>{1, 2, 4, 7, 11}));
}

TEST(SeriesModel, LjungBoxIsThatOfR) {
    CSeries s(0, static_cast<int>(kLjungSeries.size()));
    s.values = kLjungSeries;
    for (size_t k = 0; k < kLjungLags.size(); ++k) {
        // LjungBox fills r[0] to r[lags], so the buffer needs one element more than there are
        // lags.
        std::vector<float> r(static_cast<size_t>(kLjungLags[k]) + 1);
        EXPECT_NEAR(s.LjungBox(kLjungLags[k], r.data()), kLjungBox[k], kLjungBox[k] * 1e-5) << kLjungLags[k];
    }
}

TEST(NameList, NamesOfAnyWidthAnOffsetAndFlags) {
    const std::string wide = std::string(80, 'a') + std::string(80, 'b');
    CNameList list(2, wide.c_str(), 80);
    EXPECT_EQ(std::string(list.GetName(1)), std::string(80, 'b'));
    // Two names are held, so index 2 is past the end and reads as an empty text.
    EXPECT_EQ(std::string(list.GetName(2)), "");
    CNameList three(3, "AAABBBCCC", 3);
    three.SetFirst(1);
    // The offset is added to the index asked for: 0 + 1 is the second name.
    EXPECT_EQ(std::string(three.GetName(0)), "BBB");
    three.SetFirst(0);
    const uint8_t flags[] = {0, 2, 2};
    three.SetFlags(flags);
    // Counting among the flagged names starts at 0: BBB is number 0 and CCC number 1, so number 2
    // below gives a null pointer.
    EXPECT_EQ(std::string(three.GetNthFlagged(1, 2)), "CCC");
    EXPECT_EQ(three.GetNthFlagged(2, 2), nullptr);
    // The index redirects positions to names, so position 0 now shows name 2.
    const int index[] = {2, 0};
    three.SetIndex(index);
    EXPECT_EQ(std::string(three.GetName(0)), "CCC");
}

TEST(StringPool, ATextLargerThanABlockGetsItsOwnBlock) {
    CStringPool pool(8);
    EXPECT_EQ(pool.Add("abc"), 1);
    EXPECT_EQ(pool.Add(std::string(30, 'z')), 1);
    EXPECT_EQ(pool.Add("de"), 1);
    EXPECT_EQ(std::string(pool.GetAt(0)), "abc");
    EXPECT_EQ(std::string(pool.GetAt(1)), std::string(30, 'z'));
    EXPECT_EQ(std::string(pool.GetAt(2)), "de");
    // Setting position 5 of a pool of three texts extends it, and the positions skipped read as
    // empty.
    EXPECT_EQ(pool.SetAt(5, "x"), 1);
    EXPECT_EQ(std::string(pool.GetAt(4)), "");
    CWordArray words{5, 1, 4, 1};
    SortWords(words);
    EXPECT_EQ(words, (CWordArray{1, 1, 4, 5}));
    // The 1 means "found" and is no position, as 4 stands at index 2 of the sorted words.
    EXPECT_EQ(ContainsWord(4, words), 1);
}

}  // namespace
}  // namespace korva::gui
