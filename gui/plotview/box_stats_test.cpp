// The box rule on small tables of values, the record's limits and its save form.
#include <gtest/gtest.h>

#include <vector>

#include "gui/plotview/box_plot_data.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/box_stats.h"

namespace korva::gui {
namespace {

struct BoxCase {
    std::vector<float> values;
    float median, lower, upper;
};

TEST(BoxStats, TheQuartileAndMedianRuleOnSmallTables) {
    const std::vector<BoxCase> cases = {
        {{7}, 7, 7, 7},
        {{3, 1}, 2, 2, 2},
        {{1, 2, 3}, 2, 2, 2},
        {{4, 1, 3, 2}, 2.5f, 2, 3},
        {{5, 4, 3, 2, 1}, 3, 2.25f, 3.75f},
        {{1, 2, 3, 4, 5, 6, 7, 8}, 4.5f, 3, 6},
        {{1, 2, 3, 4, 5, 6}, 3.5f, 2.5f, 4.5f},
        // Ties put the median on a quartile: it becomes the quartiles' midpoint.
        {{1, 2, 2, 2, 2, 3, 3, 3}, 2.5f, 2, 3},
        // The README's examples (testdata/box_examples.R): ranks 1 and 5 from 0, three quarters
        // of the way to 2 and to 4, where R's hinges are 30 and 240; August's ozone of
        // airquality, halfway from ranks 6 and 19 to 7 and 18, where boxplot.stats gives 28 and 84.
        {{10, 20, 40, 80, 160, 320, 640}, 80, 35, 200},
        {{9, 9, 16, 21, 22, 23, 28, 31, 35, 39, 44, 44, 45, 59, 65, 66, 73, 76, 78, 84, 85, 89, 110, 118, 122, 168},
         52, 29.5f, 81},
    };
    for (const BoxCase& c : cases) {
        std::vector<float> v = c.values;
        BoxStats b;
        ASSERT_EQ(ComputeBoxStats(static_cast<int>(v.size()), v.data(), b, kBoxPercentileCount), static_cast<int>(v.size()));
        EXPECT_FLOAT_EQ(b.median, c.median) << v.size();
        EXPECT_FLOAT_EQ(b.lowerQuartile, c.lower) << v.size();
        EXPECT_FLOAT_EQ(b.upperQuartile, c.upper) << v.size();
        EXPECT_FLOAT_EQ(b.minimum, v.front());
        EXPECT_FLOAT_EQ(b.maximum, v.back());
        // From five values on, the 0.25 pair is the quartiles; below, every pair is the median.
        EXPECT_FLOAT_EQ(b.lowerValues[4], v.size() >= 5 ? b.lowerQuartile : b.median);
        EXPECT_FLOAT_EQ(b.upperValues[4], v.size() >= 5 ? b.upperQuartile : b.median);
    }
}

TEST(BoxStats, PercentileValuesAreThreePointMeansAndTheTailsAreOrderStatistics) {
    std::vector<float> v;
    for (int i = 1; i <= 21; ++i) v.push_back(static_cast<float>(i));
    BoxStats b;
    ComputeBoxStats(21, v.data(), b, kBoxPercentileCount);
    // p = 0.05: k = trunc(20 x 0.05 + 0.1) = 1, mean of v[0..2] = 2; mirrored k' = 19: 20.
    EXPECT_FLOAT_EQ(b.lowerValues[0], 2);
    EXPECT_FLOAT_EQ(b.upperValues[0], 20);
    EXPECT_FLOAT_EQ(b.percentile5, v[1]);    // round(1.05)
    EXPECT_FLOAT_EQ(b.percentile95, v[20]);  // round(19.95) = 20
    EXPECT_FLOAT_EQ(b.mean, 11);
    EXPECT_EQ(b.count, 21);
}

TEST(BoxStats, NoValuesLeaveTheBoxEmptyAndMissingOrUnflaggedCasesNeverEnter) {
    BoxStats empty;
    EXPECT_EQ(ComputeBoxStats(0, nullptr, empty, 8), 0);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.count, 0);

    const std::vector<float> values = {1, 2, 3e36f, 4, 5, -1.5e36f, 100};
    const std::vector<int> groups = {0, 0, 0, 0, 1, 1, 0};
    const std::vector<std::uint8_t> flags = {1, 1, 1, 1, 0, 1, 2};
    std::vector<BoxStats> boxes(2);
    ASSERT_EQ(ComputeGroupBoxes(2, nullptr, 7, groups.data(), flags.data(), values.data(), boxes.data(), 8), 1);
    EXPECT_EQ(boxes[0].count, 3);  // 1, 2, 4: the huge value and the flag 2 case stay out
    EXPECT_FLOAT_EQ(boxes[0].maximum, 4);
    EXPECT_TRUE(boxes[1].Empty());  // its only valid case is not flagged
    // A list of group values picks the groups by value.
    const std::vector<int> groupValues = {1};
    std::vector<BoxStats> one(1);
    ComputeGroupBoxes(1, groupValues.data(), 7, groups.data(), nullptr, values.data(), one.data(), 8);
    EXPECT_EQ(one[0].count, 1);
    EXPECT_FLOAT_EQ(one[0].mean, 5);
}

TEST(BoxStats, CodesAreDecodedIntoTheVariableRange) {
    const std::vector<std::int16_t> codes = {0, 16300, 32600, -32600};
    const std::int16_t* columns[] = {codes.data()};
    const std::vector<int> group(4, 0);
    const double minima[] = {10}, maxima[] = {20};
    const int vars[] = {0};
    BoxStats box;
    ASSERT_EQ(ComputeBoxPlotStatistics(1, vars, 1, nullptr, 4, group.data(), nullptr, columns, minima, maxima, &box, 8), 1);
    EXPECT_EQ(box.count, 3);
    EXPECT_FLOAT_EQ(box.minimum, 10);
    EXPECT_FLOAT_EQ(box.median, 15);
    EXPECT_FLOAT_EQ(box.maximum, 20);
}

korva::ui::StringTable BoxStrings() {
    korva::ui::StringTable s;
    s.set(10151, "6");
    const char* names[] = {"Box", "Background", "Whiskers", "Median line", "Mean line", "Margins"};
    for (int i = 0; i < 6; ++i) s.set(10152 + i, names[i]);
    return s;
}

// The boxes of a matrix's variables, counted by code, equal those of the decoded values sorted
// group by group: missing codes, unflagged cases, listed group values and more groups than one
// block of counts (70) among them.
TEST(BoxStats, CountedCodesGiveTheBoxesOfTheSortedValues) {
    constexpr int kCases = 5000, kGroups = 70;
    std::vector<std::int16_t> a(kCases), b(kCases);
    std::vector<int> group(kCases), values(kGroups);
    std::vector<std::uint8_t> flags(kCases);
    for (int g = 0; g < kGroups; ++g) values[static_cast<size_t>(g)] = 3 * g + 1;
    for (int j = 0; j < kCases; ++j) {
        a[static_cast<size_t>(j)] = static_cast<std::int16_t>(j % 17 == 0 ? -1 : (j * 7919) % 32601);
        b[static_cast<size_t>(j)] = static_cast<std::int16_t>((j * 104729) % 97);
        group[static_cast<size_t>(j)] = j % 11 == 0 ? 2 : 3 * ((j * 31) % kGroups) + 1;  // 2: no group
        flags[static_cast<size_t>(j)] = j % 13 == 0 ? 0 : 1;
    }
    const std::int16_t* codes[] = {a.data(), b.data()};
    const int vars[] = {1, 0};
    const double minima[] = {-5.5, 100}, maxima[] = {12.25, 100.5};
    std::vector<BoxStats> counted(2 * kGroups);
    ASSERT_EQ(ComputeBoxPlotStatistics(2, vars, kGroups, values.data(), kCases, group.data(), flags.data(), codes, minima,
                                       maxima, counted.data(), kBoxPercentileCount),
              1);
    for (int i = 0; i < 2; ++i) {
        const int s = vars[i];
        std::vector<float> decoded(kCases);
        for (int j = 0; j < kCases; ++j) {
            const std::int16_t c = codes[s][static_cast<size_t>(j)];
            decoded[static_cast<size_t>(j)] =
                c < 0 ? -1.5e36f
                      : static_cast<float>(static_cast<float>(maxima[s] - minima[s]) * (static_cast<float>(c) / 32600.0f) +
                                           minima[s]);
        }
        std::vector<BoxStats> sorted(kGroups);
        ASSERT_EQ(ComputeGroupBoxes(kGroups, values.data(), kCases, group.data(), flags.data(), decoded.data(), sorted.data(),
                                    kBoxPercentileCount),
                  1);
        for (int g = 0; g < kGroups; ++g) {
            const BoxStats& x = counted[static_cast<size_t>(i * kGroups + g)];
            const BoxStats& y = sorted[static_cast<size_t>(g)];
            SCOPED_TRACE(testing::Message() << "variable " << i << " group " << g);
            EXPECT_EQ(x.count, y.count);
            EXPECT_EQ(x.mean, y.mean);
            EXPECT_EQ(x.median, y.median);
            EXPECT_EQ(x.lowerQuartile, y.lowerQuartile);
            EXPECT_EQ(x.upperQuartile, y.upperQuartile);
            EXPECT_EQ(x.lowerValues, y.lowerValues);
            EXPECT_EQ(x.upperValues, y.upperValues);
            EXPECT_EQ(x.minimum, y.minimum);
            EXPECT_EQ(x.maximum, y.maximum);
            EXPECT_EQ(x.percentile5, y.percentile5);
            EXPECT_EQ(x.percentile95, y.percentile95);
        }
    }
}

TEST(BoxPlotData, MoreThan630BoxesMakeNoRecordAndTheLayoutFollowsTheColumns) {
    const auto strings = BoxStrings();
    EXPECT_EQ(CBoxPlotData(631, 1, 0, strings).m_bValid, 0);
    EXPECT_EQ(CBoxPlotData(630, 1, 0, strings).m_bValid, 1);
    CBoxPlotData d(3, 2, 0, strings);
    EXPECT_EQ(d.m_nBoxes, 6);
    EXPECT_EQ(d.m_nRows, 2);
    EXPECT_EQ(d.m_nCols, 2);
    EXPECT_EQ(d.m_nVisCols, 2);
    EXPECT_EQ(d.m_nVisRows, 2);
    ASSERT_EQ(d.m_colorElems.size(), 6u);
    EXPECT_EQ(d.m_colorElems[3].text, "Median line");
    EXPECT_EQ(d.m_pColors.size(), 6u);
    d.m_nCols = 3;
    d.m_nVars = 9;
    d.UpdateLayout();
    EXPECT_EQ(d.m_nRows, 3);
    EXPECT_EQ(d.m_nVisCols, 2);
    EXPECT_EQ(d.m_nVisRows, 3);
    CBoxPlotData parallel(4, 1, 1, strings);
    EXPECT_EQ(parallel.m_nRows + parallel.m_nCols + parallel.m_nVisCols + parallel.m_nVisRows, 4);
}

TEST(BoxPlotData, TheSaveFormHoldsTheRecordFieldByFieldAndReadsBackWhole) {
    const auto strings = BoxStrings();
    CBoxPlotData d(2, 2, 0, strings);
    d.m_names = {"AGE", "INCOME"};
    d.m_groupNumbers = {3, 5};
    std::vector<float> v = {1, 2, 3, 4, 5};
    ComputeBoxStats(5, v.data(), d.Box(1, 0), 8);
    const std::string record = d.RecordBytes();
    ASSERT_EQ(record.size(), 148u);
    auto intAt = [&](size_t at) {
        std::int32_t x = 0;
        for (int i = 3; i >= 0; --i) x = x * 256 + static_cast<unsigned char>(record[at + static_cast<size_t>(i)]);
        return x;
    };
    EXPECT_EQ(intAt(0), 4);        // box count
    EXPECT_EQ(intAt(4), 0);        // pointers are 0
    EXPECT_EQ(intAt(12) & 0xFFFF, 6);
    EXPECT_EQ(intAt(16), 1);       // reflect
    EXPECT_EQ(intAt(44), 0x0000FF);
    EXPECT_EQ(intAt(48), 0xFF0000);
    EXPECT_EQ(intAt(56), 0x00020001);
    EXPECT_EQ(intAt(60), 0x00040004);
    EXPECT_EQ(intAt(64), 2);       // variables
    EXPECT_EQ(intAt(80), 1);       // rows
    EXPECT_EQ(intAt(96), 5);       // ticks
    EXPECT_EQ(intAt(100), 2);      // groups
    EXPECT_EQ(intAt(104), 4);
    EXPECT_EQ(intAt(108), 8);
    EXPECT_EQ(intAt(116), 1);      // valid
    EXPECT_EQ(intAt(132), 0xC0C0C0);

    const std::string form = d.Write();
    EXPECT_EQ(form.substr(0, 148), record);
    CBoxPlotData back(0);
    ASSERT_EQ(back.Read(form), 1);
    EXPECT_EQ(back.m_names, d.m_names);
    EXPECT_EQ(back.m_groupNumbers, d.m_groupNumbers);
    EXPECT_FLOAT_EQ(back.Box(1, 0).upperQuartile, 3.75f);
    EXPECT_EQ(back.m_colorElems.size(), 6u);
    EXPECT_EQ(back.m_pColors, d.m_pColors);
    EXPECT_EQ(back.Write(), form);
    // A short form reads as a failure and leaves the record as it was.
    CBoxPlotData shortForm(0);
    EXPECT_EQ(shortForm.Read(form.substr(0, form.size() - 3)), 0);
    EXPECT_EQ(shortForm.m_nBoxes, 0);
}

TEST(BoxPlotWidths, AFirstVariableWithoutValuesLetsEachCellUseItsOwnTotal) {
    PlotviewRecord record;
    CBoxPlotObject object(record);
    record.g_pBoxPlotData = std::make_unique<CBoxPlotData>(2, 2, 0, BoxStrings());
    object.m_pData = std::move(record.g_pBoxPlotData);
    object.m_nGroups = 2;
    CBoxPlotData& d = *object.m_pData;
    d.Box(1, 0).count = 30;
    d.Box(1, 1).count = 10;
    // The first variable has no value at all: widths come from the cell's own 40 cases.
    EXPECT_EQ(object.BoxWidth(30, 100, 1), 76);  // (30.5) x 100 / 40, rounded
    EXPECT_EQ(object.BoxWidth(10, 100, 1), 26);
    // Never wider than the slot: a variable with more cases than the first.
    d.Box(0, 0).count = 5;
    EXPECT_EQ(object.BoxWidth(30, 100, 1), 100);
    d.m_bReflect = 0;
    EXPECT_EQ(object.BoxWidth(30, 100, 1), 67);
}

}  // namespace
}  // namespace korva::gui
