// The series model: values past the end, transformations and their undoing, differencing and
// integration, padding, and the collection's bounds and extremes.
#include "gui/shared/series.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "gui/shared/result_table.h"
#include "gui/shared/series_array.h"

namespace {

using namespace korva::gui;

// The constructor takes the length from the list and assign then replaces the values, so length
// and values agree.
CSeries Make(std::initializer_list<float> v) {
    CSeries s(0, static_cast<int>(v.size()));
    s.values.assign(v);
    return s;
}

TEST(Series, ValueOutsideTheSeriesIsNoValue) {
    CSeries s = Make({1, 2, 3});
    EXPECT_EQ(s.GetValue(2), 3.0);
    EXPECT_EQ(s.GetValue(3), kNoValue);
    EXPECT_EQ(s.GetValue(-1), kNoValue);
    // This constructor sets the length but stores no values, so even index 0, inside the range 0
    // to 4, must read as no value.
    CSeries named(5, "x");
    EXPECT_FALSE(named.HasValues());
    EXPECT_EQ(named.GetValue(0), kNoValue);
    EXPECT_EQ(named.last, 4);
}

TEST(Series, ModelRoundTripRestoresTheValues) {
    // The entries are scale, shift and power: sqrtShift means the root of 2x + 1, which turns 4
    // into 3, and pw means x^0.5.
    const double log[3] = {1, 0, 0}, sqrtShift[3] = {2, 1, 0}, pw[3] = {1, 0, 0.5};
    struct {
        int code;
        const double* params;
        int diffs;
    } cases[] = {{CSeries::kLog, log, 1}, {CSeries::kSqrt, sqrtShift, 2}, {CSeries::kPower, pw, 0}, {CSeries::kNone, log, 1}};
    for (const auto& c : cases) {
        CSeries s = Make({4, 9, 7, 12, 15, 11});
        ASSERT_EQ(s.PrepareModel(c.code, c.params, c.diffs, 0, 0), 1);
        EXPECT_EQ(s.length, 6 - c.diffs);
        // The undoing runs backwards, integration before the inverse function, because the
        // differences were taken of transformed values.
        EXPECT_EQ(s.ResetModel(), 1);
        ASSERT_EQ(s.length, 6);
        const float want[] = {4, 9, 7, 12, 15, 11};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(s.values[i], want[i], 1e-4) << c.code << " " << i;
    }
}

TEST(Series, FailedTransformationsRecordNothing) {
    const double params[3] = {1, 0, 0};
    // The 0 makes the logarithm fail, since its argument must be strictly positive.
    CSeries s = Make({3, 0, 2});
    EXPECT_EQ(s.Transform(CSeries::kLog, params), -1);
    EXPECT_EQ(s.transform, CSeries::kNone);
    EXPECT_EQ(s.PrepareModel(CSeries::kLog, params, 1, 0, 0), -1);
    CSeries neg = Make({1, -1});
    EXPECT_EQ(neg.Transform(CSeries::kSqrt, params), -2);
    // The argument 100 is above the limit of 87, near which e^x leaves the float range; the code
    // for it is positive, unlike the other two.
    CSeries big = Make({100});
    EXPECT_EQ(big.Transform(CSeries::kExp, params), 2);
}

TEST(Series, CopiedModelTransformsAnotherSeriesBack) {
    const double params[3] = {1, 0, 0};
    CSeries source = Make({2, 4, 8, 16});
    source.PrepareModel(CSeries::kLog, params, 1, 0, 0);
    // A copy holding the differenced log values integrates and exponentiates back.
    CSeries copy = Make({source.values[0], source.values[1], source.values[2]});
    // The three differences are each ln 2 = 0.693 and do not tell the starting level. The recorded
    // first value, ln 2 as well, supplies it: 4 x 0.693 = 2.773, and its exponential is 16.
    copy.CopyModel(source);
    copy.ResetModel();
    ASSERT_EQ(copy.length, 4);
    EXPECT_NEAR(copy.values[3], 16.0, 1e-4);
}

TEST(Series, SeasonalDifferenceIntegratesBack) {
    CSeries s = Make({1, 5, 2, 6, 3, 8, 4, 9});
    // At lag 2 the first results are 2 - 1 = 1 and 6 - 5 = 1; the leading 1 and 5 are kept for the
    // way back. Small whole numbers are exact in floats, so the values can be compared for
    // equality.
    s.SeasonalDifference(2, 1);
    ASSERT_EQ(s.length, 6);
    EXPECT_EQ(s.values[0], 1.0f);
    s.SeasonalIntegrate(nullptr);
    const float want[] = {1, 5, 2, 6, 3, 8, 4, 9};
    ASSERT_EQ(s.length, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.values[i], want[i]);
}

TEST(Series, PadFrontAddsNoValues) {
    CSeries s = Make({1, 2});
    s.PadFront(3);
    EXPECT_EQ(s.length, 5);
    // last was 1 and moves by the three values put in front, so index 2 is the final pad and index
    // 3 the old first value.
    EXPECT_EQ(s.last, 4);
    EXPECT_FALSE(IsValidValue(s.GetValue(2)));
    EXPECT_EQ(s.GetValue(3), 1.0);
}

TEST(SeriesArray, BoundsAndExtremes) {
    CSeriesArray a;
    // -1e36f is missing, so it must not become the minimum: that is -3 over both series and 1 over
    // the first alone.
    a.Add(std::make_unique<CSeries>(Make({1, -1e36f, 7})));
    a.Add(std::make_unique<CSeries>(Make({-3, 2})));
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_THROW(a.GetAt(2), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    EXPECT_EQ(a.GetMaxValue(nullptr), 7.0);
    EXPECT_EQ(a.GetMinValue(nullptr), -3.0);
    const unsigned char first[] = {1, 0};
    EXPECT_EQ(a.GetMinValue(first), 1.0);
    EXPECT_EQ(a.GetMaxLength(nullptr), 3);
    // The detached series now belongs to out and stays usable after leaving the collection.
    std::unique_ptr<CSeries> out = a.Detach(0);
    EXPECT_EQ(out->length, 3);
    EXPECT_EQ(a.GetSize(), 1);
    CSeriesArray empty;
    EXPECT_EQ(empty.GetMaxValue(nullptr), kNoValue);
}

TEST(ResultTable, StorageIsRowByRowAndLabelsLoad) {
    // Columns come first here but the row comes first in GetAt: (1, 2) is the last cell of two
    // rows by three columns, and row 2 is outside.
    CResultTable t(3, 2);
    EXPECT_EQ(t.GetAt(1, 2), 0.0f);
    EXPECT_EQ(t.SetAt(1, 2, 7.0f), 7.0f);
    EXPECT_EQ(t.GetAt(1, 2), 7.0f);
    EXPECT_EQ(t.GetAt(2, 0), -2e36f);
    CResultTable none(2, 2, {});
    EXPECT_EQ(none.GetAt(0, 0), -2e36f);
    korva::ui::StringTable strings({{10, "a"}, {11, "b"}, {12, "c"}});
    EXPECT_TRUE(t.LoadColLabels(10, strings));
    EXPECT_EQ(t.colLabels[2], "c");
    // Two row labels from 11 need the strings 11 and 12, which exist; from 12 they need 13, which
    // does not. The failed load must leave no labels behind.
    EXPECT_FALSE(t.LoadRowLabels(11, strings) && t.LoadRowLabels(12, strings));
    EXPECT_TRUE(t.rowLabels.empty());
    t.NumberRowLabels("Group");
    // Numbering starts at 1, so index 1 carries 2.
    EXPECT_EQ(t.rowLabels[1], "Group2");
}

}  // namespace
