// The lagged series matrix against R's embed(), its labels and names, and the requests it
// refuses or shortens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/shared/lag_matrix.h"

namespace korva::gui {
namespace {

#include "testdata/lag_matrix_ref.inc"

std::unique_ptr<CSeries> MakeSeries(const std::string& name, const std::vector<float>& values) {
    auto s = std::make_unique<CSeries>(0, static_cast<int>(values.size()));
    s->values = values;
    s->name = name;
    return s;
}

// The order of the Add calls fixes the numbers used below: 0 is GDP, 1 is RATE, 2 is PRICES.
CSeriesArray ThreeSeries() {
    CSeriesArray a;
    a.Add(MakeSeries("GDP", kLagSeries1));
    a.Add(MakeSeries("RATE", kLagSeries2));
    a.Add(MakeSeries("PRICES", kLagSeries3));
    return a;
}

// Each series gives lag + 1 columns with the oldest value first, where embed() puts the current
// one first. The largest lag sets the rows for all series: lag 2 on 10 points leaves 8 rows of 3
// columns, lags (1, 0) leave 9 rows of 2 + 1 columns.
TEST(LagMatrix, EqualsEmbedWithColumnsReversed) {
    const CSeriesArray series = ThreeSeries();
    const struct {
        const char* name;
        std::vector<int> numbers, lags;
        int offset;
        const std::vector<float>& expected;
    } cases[] = {
        {"lags (2)", {0}, {2}, 0, kEmbedLag2},
        {"lags (1, 0)", {0, 1}, {1, 0}, 0, kEmbedLags10},
        {"all lags 0 after 2 points", {0, 1, 2}, {0, 0, 0}, 2, kEmbedLags000Offset2},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.numbers.size());
        const auto m = BuildLagMatrix(series, 10, c.numbers.data(), n, 0, c.lags.data(), c.offset);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(*m, c.expected) << c.name;
    }
}

TEST(LagMatrix, RowLabelsAndColumnNames) {
    const CSeriesArray series = ThreeSeries();
    const int lags[] = {2, 0}, numbers[] = {0, 2};
    EXPECT_EQ(LagColumnNames(series, 1, numbers, lags, 12, 4),
              std::string("L2_GDP      L1_GDP      L0_GDP      "));
    // PRICES cut to 6 - 4 = 2 characters, then the field to 6.
    EXPECT_EQ(LagColumnNames(series, 2, numbers, lags, 6, 4), std::string("L2_GD L1_GD L0_GD L0_PR "));
    // The first row needs offset 1 plus the largest lag 2 points before it, so the labels run from
    // R4 to R10, 7 in all, each padded to 7 characters.
    EXPECT_EQ(LagRowLabels(0, 10, 1, 2, lags), std::string("R4     R5     R6     R7     R8     R9     R10    "));
}

TEST(LagMatrix, AnyPrefixWidthIsSafe) {
    CSeriesArray series;
    series.Add(MakeSeries(std::string(40, 'N'), kLagSeries1));
    const int numbers[] = {0}, lags[] = {12};
    for (int prefix : {0, 1, 3, 12, 1000, -1000}) {
        const auto names = LagColumnNames(series, 1, numbers, lags, 5, prefix);
        ASSERT_TRUE(names) << prefix;
        ASSERT_EQ(names->size(), 13u * 5) << prefix;
        // From a prefix of 5 on, 5 - prefix leaves no room for the name and L12_ is padded. Below
        // that at least one N follows, and the field cuts the rest, even for -1000.
        EXPECT_EQ(names->substr(0, 5), prefix >= 5 ? "L12_ " : "L12_N") << prefix;
    }
    EXPECT_FALSE(LagColumnNames(series, 1, numbers, lags, 0, 1));
}

TEST(LagMatrix, AShortSeriesGivesTheMissingValue) {
    CSeriesArray series;
    series.Add(MakeSeries("LONG", kLagSeries1));
    series.Add(MakeSeries("SHORT", {1.0f, 2.0f, 3.0f}));
    const int numbers[] = {0, 1}, lags[] = {0, 1};
    const auto m = BuildLagMatrix(series, 6, numbers, 2, 0, lags, 0);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), 5u * 3);
    // The slice is rows 1 and 2 of the 5, with the columns L0 of LONG, then L1 and L0 of SHORT.
    // Row 2 stands at point 4, one past the end of SHORT, so only its lagged 3 exists.
    EXPECT_EQ((std::vector<float>(m->begin() + 3, m->begin() + 9)),
              (std::vector<float>{kLagSeries1[2], 2.0f, 3.0f, kLagSeries1[3], 3.0f, static_cast<float>(kNoValue)}));
}

TEST(LagMatrix, RefusedAndEmptyRequests) {
    const CSeriesArray series = ThreeSeries();
    const int one[] = {0}, unknown[] = {3}, negative[] = {-1}, lag1[] = {1}, lagNeg[] = {-2};
    EXPECT_FALSE(BuildLagMatrix(series, 10, unknown, 1, 0, lag1, 0));
    EXPECT_FALSE(BuildLagMatrix(series, 10, negative, 1, 0, lag1, 0));
    EXPECT_FALSE(BuildLagMatrix(series, 10, one, 1, 0, lagNeg, 0));
    EXPECT_FALSE(BuildLagMatrix(series, 10, one, 1, 0, lag1, -1));
    EXPECT_FALSE(LagColumnNames(series, 1, unknown, lag1, 8, 3));
    EXPECT_FALSE(LagRowLabels(0, 10, 0, 1, lagNeg));
    float row[2] = {7.0f, 7.0f};
    EXPECT_FALSE(BuildLagRow(0, series, unknown, 1, 0, lag1, 0, row));
    // A refused row leaves the caller's buffer as it was.
    EXPECT_EQ(row[0], 7.0f);
    // N <= b + M: no rows, but a matrix.
    for (int length : {0, 5, 6}) {
        const auto m = BuildLagMatrix(series, length, one, 1, 0, lag1, 5);
        ASSERT_TRUE(m) << length;
        EXPECT_TRUE(m->empty()) << length;
        EXPECT_EQ(LagRowLabels(0, length, 5, 1, lag1), std::string()) << length;
    }
    CSeriesArray withHole = ThreeSeries();
    // Growing from 3 to 5 leaves slots 3 and 4 without a series: number 4 is within the array's
    // size and must still be refused.
    withHole.SetSize(5);
    const int hole[] = {4};
    EXPECT_FALSE(BuildLagMatrix(withHole, 10, hole, 1, 0, lag1, 0));
}

TEST(LagMatrix, MaxAndSum) {
    const int values[] = {-3, 0, 2, 1};
    EXPECT_EQ(MaxOf(4, values), 2);
    // The count limits the search to -3 and 0; the 2 behind them is not looked at.
    EXPECT_EQ(MaxOf(2, values), 0);
    EXPECT_EQ(SumOf(4, values), 0);
}

}  // namespace
}  // namespace korva::gui
