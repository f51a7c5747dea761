// Column summaries against R (moments, order statistics, distinct values) and against direct
// evaluations of the shortest half and the median absolute deviation; transformations, missing
// values and the refusal of a record too short for its end slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "anacore32.h"
#include "libs/anacore/src/test_support.h"
#include "libs/anacore/testdata/statistics_ref.inc"

using namespace anacore_test;

namespace {

// Two more than the smallest accepted record: slots 14 and 15 stay 0, and the end slots are 16 and
// 17.
constexpr int kL = 18;

// Runs WinSurvo on one variable through its column pointer, with mode 2 so that missing values are
// dropped. The fill of -9 exposes any slot the function fails to write, since its own start value
// is 0.
std::vector<float> summarise(const std::vector<float>& values, int type,
                             float* missing_slot = nullptr) {
    std::vector<float> rec(kL, -9);
    const int idx = 0;
    const float* col = values.data();
    EXPECT_EQ(WinSurvo(1, static_cast<int>(values.size()), 1, nullptr, 0, &idx, nullptr, &col, 0, 2,
                       0, kL, rec.data(), type),
              1);
    if (missing_slot) *missing_slot = rec[kL - 1];
    return rec;
}

TEST(ColumnSummary, MatchesR) {
    const std::vector<float> column = floats(kSummaryColumn);
    const std::vector<float> rec = summarise(column, 0);
    // The reference runs in its own order: mean, standard deviation, mean absolute deviation,
    // minimum, low tail, high tail, maximum, quartile range and number of distinct values.
    const double* r = kSummaryMoments;
    EXPECT_NEAR(rec[0], r[0], 1e-4);
    EXPECT_NEAR(rec[3], r[1], 1e-4);
    EXPECT_NEAR(rec[4], r[2], 1e-4);
    EXPECT_FLOAT_EQ(rec[8], r[3]);
    EXPECT_FLOAT_EQ(rec[9], r[4]);
    EXPECT_FLOAT_EQ(rec[12], r[5]);
    EXPECT_FLOAT_EQ(rec[13], r[6]);
    EXPECT_NEAR(rec[7], r[7], 1e-4);
    EXPECT_EQ(rec[kL - 2], r[8]);

    // Quartiles, shortest half and median absolute deviation by their definitions.
    std::vector<float> w = column;
    std::sort(w.begin(), w.end());
    const int m = static_cast<int>(w.size());
    float med, q1, q3;
    // The same routine fills the record, so this checks that its three results reach slots 1, 10
    // and 11, not how quartiles are defined.
    MedQuart(m, w.data(), &med, &q1, &q3);
    EXPECT_EQ(rec[1], med);
    EXPECT_EQ(rec[10], q1);
    EXPECT_EQ(rec[11], q3);
    const int h = m / 2;
    // Ties must keep the first window, as in describe_values, or the midpoint could differ
    // although the length agrees.
    int best = 0;
    for (int i = 1; i + h < m; ++i)
        if (w[i + h] - w[i] < w[best + h] - w[best]) best = i;
    EXPECT_FLOAT_EQ(rec[2], (w[best] + w[best + h]) / 2);
    EXPECT_NEAR(rec[6], (w[best + h] - w[best]) * 0.7407407, 1e-4);
    std::vector<float> dev(m);
    for (int i = 0; i < m; ++i) dev[i] = std::fabs(w[i] - med);
    std::sort(dev.begin(), dev.end());
    EXPECT_FLOAT_EQ(rec[5], m % 2 ? dev[m / 2] : (dev[m / 2 - 1] + dev[m / 2]) / 2);
}

// With h = 5 every window is 5 wide, so the first, 1 .. 6, gives midpoint 3.5. Two values cut from
// each end leave 3 .. 8, a range of 5; the 5% cut of ten values is 0, so the tails are 1 and 10.
TEST(ColumnSummary, OneToTen) {
    std::vector<float> v;
    for (int i = 1; i <= 10; ++i) v.push_back(static_cast<float>(i));
    const std::vector<float> rec = summarise(v, 0);
    EXPECT_FLOAT_EQ(rec[0], 5.5f);
    EXPECT_FLOAT_EQ(rec[2], 3.5f);
    EXPECT_FLOAT_EQ(rec[6], 5 * 0.7407407f);
    EXPECT_FLOAT_EQ(rec[7], 5);
    EXPECT_FLOAT_EQ(rec[9], 1);
    EXPECT_FLOAT_EQ(rec[12], 10);
    EXPECT_FLOAT_EQ(rec[kL - 2], 10);
}

TEST(ColumnSummary, Transformations) {
    // With no spread the values are not rescaled: the moments turn 0 while median and minimum keep
    // the value 4.
    const std::vector<float> constant(5, 4.0f);
    const std::vector<float> a = summarise(constant, 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[1], 4);
    EXPECT_EQ(a[8], 4);
    // The values become 0, 0.5 and 1, and the standard deviation sqrt(200 / 3) is divided by the
    // range 20.
    const std::vector<float> b = summarise({10, 20, 30}, 2);
    EXPECT_FLOAT_EQ(b[0], 0.5f);
    EXPECT_NEAR(b[3], std::sqrt(200.0 / 3) / 20, 1e-6);
    EXPECT_FLOAT_EQ(b[13], 1);
    // Mean 2.5 and variance 1.25 put the maximum at 1.5 / sqrt(1.25), about 1.34. Slots 0 and 3
    // are set to exactly 0 and 1, which allows the exact comparisons.
    const std::vector<float> c = summarise({1, 2, 3, 4}, 1);
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[3], 1);
    EXPECT_NEAR(c[13], 1.5 / std::sqrt(1.25), 1e-6);
}

TEST(ColumnSummary, MissingValues) {
    float missing = 0;
    // Only 1 and 3 remain, giving mean 2 and two distinct values; the dropped one is counted in
    // the last slot.
    const std::vector<float> rec = summarise({1, 1e36f, 3}, 0, &missing);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(rec[0], 2);
    EXPECT_EQ(rec[kL - 2], 2);
    // With nothing left the statistics are skipped, but the count of 2 is already in the last
    // slot, so the loop stops short of it.
    const std::vector<float> none = summarise({1e36f, -1e36f}, 0, &missing);
    EXPECT_EQ(missing, 2);
    for (int s = 0; s < kL - 1; ++s) EXPECT_EQ(none[s], 0) << "slot " << s;
}

TEST(ColumnSummary, MatrixFormWithGivenOrComputedMoments) {
    // Two variables by four cases, row-major.
    const float data[] = {1, 10, 2, 20, 3, 30, 4, 1e36f};
    const int nums[] = {7, 9};
    float means[2] = {0, 0}, sds[2] = {0, 0}, maxima[2] = {0, 0}, minima[2] = {0, 0};
    std::vector<float> rec(2 * kL);
    EXPECT_EQ(pvsurvo5(2, 4, data, nums, 2, 0, 0, means, sds, maxima, minima, 1, kL, rec.data(), 0),
              1);
    // The second variable keeps 10, 20 and 30, because its fourth case is missing and must not
    // enter the moments.
    EXPECT_FLOAT_EQ(means[0], 2.5f);
    EXPECT_FLOAT_EQ(means[1], 20);
    EXPECT_FLOAT_EQ(sds[1], std::sqrt(200.0f / 3));
    EXPECT_EQ(minima[0], 1);
    EXPECT_EQ(maxima[1], 30);
    int stored = 0;
    // The last slot of the second record holds the variable number 9 as int bits, so it is copied
    // out and not read as a float.
    std::memcpy(&stored, &rec[2 * kL - 1], sizeof stored);
    EXPECT_EQ(stored, 9);
    // With the flag 0 the moments come from the arrays.
    means[0] = 100;
    sds[0] = 7;
    pvsurvo5(2, 4, data, nums, 2, 0, 0, means, sds, maxima, minima, 0, kL, rec.data(), 0);
    EXPECT_EQ(rec[0], 100);
    EXPECT_EQ(rec[3], 7);
}

TEST(ColumnSummary, RefusesShortRecordsAndMissingMatrix) {
    const float data[] = {1, 2};
    const int nums[] = {1};
    float m = 0, s = 0, hi = 0, lo = 0;
    std::vector<float> rec(kL, 5);
    // A length of 15 is one below the minimum, where the end slots would run into the statistics.
    EXPECT_EQ(pvsurvo5(1, 2, data, nums, 0, 0, 0, &m, &s, &hi, &lo, 1, 15, rec.data(), 0), 0);
    EXPECT_EQ(pvsurvo5(1, 2, nullptr, nums, 0, 0, 0, &m, &s, &hi, &lo, 1, kL, rec.data(), 0), 0);
    const int idx = 0;
    const float* col = data;
    EXPECT_EQ(WinSurvo(1, 2, 1, nullptr, 0, &idx, nullptr, &col, 0, 0, 0, 1, rec.data(), 0), 0);
    // Every refusal happens before the records are cleared, so the fill of 5 survives all three
    // calls.
    EXPECT_EQ(rec, std::vector<float>(kL, 5));
}

}  // namespace
