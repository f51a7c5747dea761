// The moving average and the rates of change leave missing what R leaves NA, and the data
// table's model terms compute them by the same rule; the cross Ljung-Box statistic correlates
// over the times both series measure, as R's ccf. R's values: testdata/window_transforms.R.
#include "gui/shared/window_transforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/data_table.h"
#include "gui/shared/model_records.h"
#include "gui/shared/series.h"

namespace korva::gui {
namespace {

#include "testdata/window_transforms_ref.inc"

void ExpectAsR(const std::vector<float>& got, const std::vector<float>& want, const std::string& what) {
    // Stops this helper on a length mismatch, before the loop could index past the end of got.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        // Missing values have to match in both directions: a number where R has NA fails, and so
        // does a gap where R has a number.
        if (!IsValidValue(want[i])) EXPECT_FALSE(IsValidValue(got[i])) << what << " case " << i << " " << got[i];
        else EXPECT_NEAR(got[i], want[i], 1e-5) << what << " case " << i;
    }
}

// Gives the return value to expect, counted from R's own results.
int Valid(const std::vector<float>& v) {
    int count = 0;
    for (float x : v) count += IsValidValue(x);
    return count;
}

TEST(WindowTransforms, MovingAverageAndRatesOfChangeAreMissingWhereRGivesNa) {
    const int n = static_cast<int>(kWindowSeries.size());
    // The transform works in place, so the shared reference series is copied first.
    std::vector<float> ma = kWindowSeries;
    EXPECT_EQ(TrailingMovingAverage(ma.data(), n, 3), Valid(kMovingAverage3));
    ExpectAsR(ma, kMovingAverage3, "moving average of 3");
    const struct {
        const char* what;
        int lag, L, kind;
        const std::vector<float>& want;
    } rates[] = {
        {"relative at lag 1 (a zero divisor)", 1, 1, kRocRelative, kRelative1},
        {"relative to the centred mean of 3", 1, 2, kRocRelativeToMean, kRelativeToMean1Of2},
        {"log ratio (a zero and a negative value)", 1, 1, kRocLogRatio, kLogRatio1},
        {"deviation from the centred mean of 3 at lag 2", 2, 2, kRocDeviationFromMean, kDeviationFromMean2Of2},
    };
    for (const auto& r : rates) {
        // A fresh copy for each kind, as the previous call has overwritten its own.
        std::vector<float> v = kWindowSeries;
        EXPECT_EQ(RateOfChange(v.data(), n, r.lag, r.L, r.kind), Valid(r.want)) << r.what;
        ExpectAsR(v, r.want, r.what);
    }
    // Zero divisors alone leave no value: -1.
    std::vector<float> zeros = {0, 0, 0};
    // Case 0 has no base at lag 1, while cases 1 and 2 would divide by 0. No value is left and at
    // least one divisor was zero, hence -1.
    EXPECT_EQ(RateOfChange(zeros.data(), 3, 1, 1, kRocRelative), -1);
}

TEST(WindowTransforms, TheDataTablesModelTermsFollowTheSameRule) {
    const int n = static_cast<int>(kWindowSeries.size());
    const struct {
        int kind, lag, window;
        const std::vector<float>& want;
    } terms[] = {
        {4, 0, 3, kMovingAverage3},
        {5, 2, 2, kDeviationFromMean2Of2},
        {6, 1, 1, kLogRatio1},
        {8, 1, 1, kLogRatio1},
    };
    // One default-constructed table serves all terms, because ApplyTermTransform gets its data
    // through the work buffer.
    const CDataTable table;
    for (const auto& t : terms) {
        ModelTerm term;
        term.kind = t.kind;
        term.lag = t.lag;
        term.window = t.window;
        std::vector<float> work = kWindowSeries;
        table.ApplyTermTransform(n, term, work.data());
        // Kinds 6 and 8 are both held against the same log ratio at lag 1. The results are
        // compared with R's values, not with the functions above, so each path is checked on its
        // own.
        ExpectAsR(work, t.want, "term kind " + std::to_string(t.kind));
    }
}

TEST(WindowTransforms, TheCrossLjungBoxStatisticCorrelatesOverTheCommonValidSpan) {
    const int n = static_cast<int>(kCrossA.size());
    CSeries a(0, n), b(0, n);
    a.values = kCrossA;
    b.values = kCrossB;
    const SeriesSpan span = CommonValidSpan(a, b);
    // The common span runs from case 2 to case 9.
    EXPECT_EQ(span.start, 2);
    EXPECT_EQ(span.count, 8);
    // Room for 4 values, one more than the 3 passed to LjungBox; ExpectAsR also requires kCrossR
    // to have as many.
    std::vector<float> r(4);
    // EXPECT_NEAR takes an absolute bound, so the product makes it relative to the expected
    // statistic.
    EXPECT_NEAR(a.LjungBox(3, r.data(), &b), kCrossLjungBox, kCrossLjungBox * 1e-5);
    ExpectAsR(r, kCrossR, "cross-correlations");
}

}  // namespace
}  // namespace korva::gui
