#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/shared/drawing/histogram_cell.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RecordingDc;
using Calls = std::vector<std::string>;

struct Reference {
    const char* name;
    std::vector<float> values;
    int bins;
    std::vector<int> counts;
    const char *skew, *kurt, *std;
};

const Reference kReferences[] = {
#include "gui/shared/drawing/testdata/histogram_reference.inc"
};

std::vector<std::string> Starting(const Calls& calls, const std::string& prefix) {
    Calls out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// The bars of a 200 x 150 cell whose legend takes 2 pixels (H = 148): k equal bins of the
// ascending values from lo over span, each bar as tall as its count to the fullest one.
Calls ExpectedBars(double lo, double span, int bins, const std::vector<int>& counts) {
    const int fullest = *std::max_element(counts.begin(), counts.end());
    auto edge = [&](int e) {
        if (e == bins) return 200;
        return static_cast<int>((lo + e * span / bins - lo) / span * 200);
    };
    Calls expected;
    for (int i = 0; i < bins; ++i) {
        if (counts[static_cast<std::size_t>(i)] == 0) continue;
        expected.push_back("Rectangle " + std::to_string(edge(i)) + "," +
                           std::to_string(150 - static_cast<int>(148.0 * counts[static_cast<std::size_t>(i)] / fullest)) +
                           "," + std::to_string(edge(i + 1)) + ",150");
    }
    return expected;
}

TEST(DrawHistogramCell, BarsFollowRsCountsAndTheLegendRsMoments) {
    for (const Reference& r : kReferences) {
        RecordingDc dc;
        SetStdRange(0, 32600);  // positions are data units
        HistogramOptions o;
        o.bins = r.bins;
        o.statistics = true;
        const int n = static_cast<int>(r.values.size());
        const float share = DrawHistogramCell(dc, n, r.values.data(), nullptr, nullptr, o, 0, 0, 200, 150);
        const int fullest = *std::max_element(r.counts.begin(), r.counts.end());
        EXPECT_FLOAT_EQ(share, static_cast<float>(fullest) / n) << r.name;
        const float lo = r.values.front(), span = r.values.back() - lo;
        EXPECT_EQ(Starting(dc.drawing_calls(), "Rectangle"), ExpectedBars(lo, span, r.bins, r.counts)) << r.name;
        EXPECT_EQ(Starting(dc.drawing_calls(), "TextOut"),
                  (Calls{std::string("TextOut 0,1 \"") + r.skew + "\"", std::string("TextOut 0,13 \"") + r.kurt + "\"",
                         std::string("TextOut 0,25 \"") + r.std + "\""}))
            << r.name;
    }
    ClearStdRange();
}

struct FaithfulBins {
    int bins;
    std::vector<int> counts;
};
struct FaithfulVariable {
    const char* name;
    std::vector<float> values;
    std::vector<FaithfulBins> bins;
};
const FaithfulVariable kFaithful[] = {
#include "gui/shared/drawing/testdata/faithful_bins.inc"
};

// Data on a bin edge (faithful's eruptions of 4.6 minutes: the edge of 7 bins from 1.6 to 5.1)
// are rounded to plot positions like every value; their bin is still the one below the edge,
// so the counts are R's.
TEST(DrawHistogramCell, WholePositionsOfDataOnAnEdgeCountInTheBinBelowAsInRsHist) {
    for (const FaithfulVariable& v : kFaithful) {
        const int n = static_cast<int>(v.values.size());
        std::vector<std::int16_t> positions(v.values.size());
        std::int16_t* columns[] = {positions.data()};
        std::vector<double> minimums, maximums;
        ASSERT_EQ(ScaleColumnsToPositions(1, kPositionScale, n, nullptr, v.values.data(), columns, minimums, maximums, 0), 1);
        std::vector<float> sorted(positions.begin(), positions.end());
        std::sort(sorted.begin(), sorted.end());
        for (const FaithfulBins& b : v.bins) {
            RecordingDc dc;
            SetStdRange(minimums[0], maximums[0]);
            HistogramOptions o;
            o.bins = b.bins;
            o.statistics = true;
            o.wholePositions = true;
            const float share = DrawHistogramCell(dc, n, sorted.data(), nullptr, nullptr, o, 0, 0, 200, 150);
            EXPECT_FLOAT_EQ(share, static_cast<float>(*std::max_element(b.counts.begin(), b.counts.end())) / n)
                << v.name << " in " << b.bins;
            EXPECT_EQ(Starting(dc.drawing_calls(), "Rectangle"),
                      ExpectedBars(sorted.front(), sorted.back() - sorted.front(), b.bins, b.counts))
                << v.name << " in " << b.bins;
        }
    }
    ClearStdRange();
}

TEST(DrawHistogramCell, TheDeviationComesInDataUnitsOnceARangeIsSet) {
    const std::vector<float> x{0, 3260, 6520, 9780, 13040, 16300};
    HistogramOptions o;
    o.statistics = true;
    ClearStdRange();
    RecordingDc unset;
    DrawHistogramCell(unset, 6, x.data(), nullptr, nullptr, o, 0, 0, 100, 100);
    EXPECT_EQ(Starting(unset.drawing_calls(), "TextOut").back(), "TextOut 0,25 \"Std=6.1e+03\"");
    RecordingDc set;
    SetStdRange(10, 20);  // 32600 positions are 10 units
    DrawHistogramCell(set, 6, x.data(), nullptr, nullptr, o, 0, 0, 100, 100);
    EXPECT_EQ(Starting(set.drawing_calls(), "TextOut").back(), "TextOut 0,25 \"Std=1.87\"");
    ClearStdRange();
}

TEST(DrawHistogramCell, FewValuesConstantsAndOutliersOfTheScale) {
    HistogramOptions o;
    o.statistics = true;
    o.normalDensity = true;
    o.dotPlot = true;
    RecordingDc dc;
    EXPECT_EQ(DrawHistogramCell(dc, 0, nullptr, nullptr, nullptr, o, 0, 0, 100, 100), 0);
    const float missing[] = {-2e36f, 1e36f};
    EXPECT_EQ(DrawHistogramCell(dc, 2, missing, nullptr, nullptr, o, 0, 0, 100, 100), 0);
    EXPECT_TRUE(dc.log().empty());

    // One value, alone, the only valid one or the only active one: the first of four bins holds
    // every case and is drawn as a bar, its share 1 written over it.
    const float one[] = {5}, withMissing[] = {3, -2e36f, 1e36f}, two[] = {1, 2};
    const std::uint8_t flags[] = {1, 0};
    const int cases[] = {0, 1};
    struct Single {
        const char* name;
        int n;
        const float* values;
        const std::uint8_t* active;
        const int* caseNumbers;
    };
    o.bins = 4;
    for (const Single& c : {Single{"alone", 1, one, nullptr, nullptr}, Single{"one valid", 3, withMissing, nullptr, nullptr},
                            Single{"one active", 2, two, flags, cases}}) {
        RecordingDc single;
        EXPECT_EQ(DrawHistogramCell(single, c.n, c.values, c.active, c.caseNumbers, o, 0, 0, 100, 100), 1.0f) << c.name;
        const Calls bars = Starting(single.drawing_calls(), "Rectangle");
        ASSERT_EQ(bars.size(), 1u) << c.name;
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(bars[0].c_str(), "Rectangle %d,%d,%d,%d", &left, &top, &right, &bottom), 4);
        EXPECT_EQ(left, 0) << c.name;
        EXPECT_NEAR(right, 25, 1) << c.name;  // a quarter of the cell, not a line at its edge
        EXPECT_EQ(top, 14) << c.name;
        EXPECT_EQ(bottom, 100) << c.name;
        EXPECT_EQ(Starting(single.drawing_calls(), "TextOut"), (Calls{"TextOut 0,0 \"1.0000\""})) << c.name;
    }

    // A constant: one bin holds all, no density curve, no legend (no deviation).
    const float constant[] = {7.1f, 7.1f, 7.1f, 7.1f, 7.1f};
    RecordingDc flat;
    o.bins = 0;  // counts as one bin
    EXPECT_EQ(DrawHistogramCell(flat, 5, constant, nullptr, nullptr, o, 0, 0, 100, 100), 1.0f);
    // The label line takes 12 + 2 pixels; the four outline lines and one dot column, no curve.
    EXPECT_EQ(Starting(flat.drawing_calls(), "Rectangle"), (Calls{"Rectangle 0,14,100,100"}));
    EXPECT_EQ(Starting(flat.drawing_calls(), "LineTo").size(), 5u);
    EXPECT_TRUE(Starting(flat.drawing_calls(), "TextOut 0,1").empty());
}

TEST(DrawHistogramCell, WithTheLegendInItsBandTheFullestBarsShareStillShowsUnderIt) {
    // Eight of eleven values in the last of four bins: "0.7273" between the legend and that bar.
    const float x[] = {0, 1, 2, 9, 9, 9, 9, 9, 9, 9, 9};
    HistogramOptions o;
    o.bins = 4;
    o.statistics = true;
    o.legendAboveBars = true;
    RecordingDc dc;
    EXPECT_FLOAT_EQ(DrawHistogramCell(dc, 11, x, nullptr, nullptr, o, 0, 0, 200, 150), 8.0f / 11);
    const Calls texts = Starting(dc.drawing_calls(), "TextOut");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].substr(0, 18), "TextOut 150,39 \"0.") << texts[0];
    EXPECT_NE(texts[0].find("\"0.7273\""), std::string::npos) << texts[0];
    // Three legend lines of 12 pixels and the gap: the band ends at 1 + 36 + 2; the label's line
    // of 14 pixels follows, and the fullest bar starts under it.
    EXPECT_EQ(texts[1], "TextOut 0,1 \"Skew=-1.131\"");
    const Calls bars = Starting(dc.drawing_calls(), "Rectangle");
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.back(), "Rectangle 150,53,200,150");
}

TEST(DrawHistogramCell, FourValuesInEightBinsShowNoDeviation) {
    const float x[] = {1, 2, 4, 8};
    HistogramOptions o;
    o.bins = 8;
    o.statistics = true;
    RecordingDc dc;
    DrawHistogramCell(dc, 4, x, nullptr, nullptr, o, 0, 0, 100, 100);
    const Calls texts = Starting(dc.drawing_calls(), "TextOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, 18), "TextOut 0,1 \"Skew=");
    EXPECT_EQ(texts[1].substr(0, 19), "TextOut 0,13 \"Kurt=");
}

TEST(DrawHistogramCell, TheShareOverAFullestLastBarMovesInFromTheCellsRightEdge) {
    // Eight of eleven values in the last of four bins: "0.7273" over it.
    const float x[] = {0, 1, 2, 9, 9, 9, 9, 9, 9, 9, 9};
    HistogramOptions o;
    o.bins = 4;
    RecordingDc dc;
    DrawHistogramCell(dc, 11, x, nullptr, nullptr, o, 10, 0, 90, 100);
    const Calls texts = Starting(dc.drawing_calls(), "TextOut");
    ASSERT_EQ(texts.size(), 1u);
    int px = 0, py = 0;
    ASSERT_EQ(std::sscanf(texts[0].c_str(), "TextOut %d,%d", &px, &py), 2) << texts[0];
    EXPECT_NE(texts[0].find("\"0.7273\""), std::string::npos) << texts[0];
    dc.select_font(CreatePlotFont(nullptr, o.fontHeight));
    EXPECT_LE(px + dc.text_extent("0.7273").cx, 90) << texts[0];
    EXPECT_GE(px, 10) << texts[0];
}

// Evenly spread values (the middle bin a little fuller): the normal curve rises above every bar,
// and the fullest bar's share is written above the curve where it runs under the label, never
// through it.
TEST(DrawHistogramCell, TheSharesLabelStandsAboveTheDensityCurve) {
    std::vector<float> x;
    for (int i = 0; i < 200; ++i) x.push_back(static_cast<float>(i) / 199);
    for (int i = 0; i < 3; ++i) x.push_back(0.52f);
    std::sort(x.begin(), x.end());
    HistogramOptions o;
    o.bins = 10;
    o.normalDensity = true;
    RecordingDc dc;
    DrawHistogramCell(dc, static_cast<int>(x.size()), x.data(), nullptr, nullptr, o, 0, 0, 200, 150);
    int labelX = -1, labelY = -1;
    std::string label;
    for (const auto& c : dc.drawing_calls()) {
        const size_t quote = c.find('"');
        if (std::sscanf(c.c_str(), "TextOut %d,%d", &labelX, &labelY) == 2 && quote != std::string::npos)
            label = c.substr(quote + 1, c.rfind('"') - quote - 1);
    }
    ASSERT_EQ(label.rfind("0.", 0), 0u) << label;
    const int width = dc.text_extent(label).cx, height = dc.text_extent("Ag").cy;
    int under = 1 << 30, curvePoints = 0;
    for (const auto& c : dc.drawing_calls()) {
        int px = 0, py = 0;
        if (std::sscanf(c.c_str(), "LineTo %d,%d", &px, &py) == 2 && px >= labelX && px <= labelX + width) {
            under = std::min(under, py);
            ++curvePoints;
        }
    }
    ASSERT_GT(curvePoints, 0);
    EXPECT_LE(labelY + height, under) << "label at " << labelY << ", curve at " << under;
}

TEST(DrawHistogramCell, DensityFormCurveAndDotsStayInTheCell) {
    std::vector<float> x;
    for (int i = 0; i < 1000; ++i) x.push_back(static_cast<float>(50 + 10 * std::sin(i * 0.7) * std::cos(i * 1.3)));
    std::sort(x.begin(), x.end());
    HistogramOptions o;
    o.bins = 12;
    o.normalDensity = true;
    o.dotPlot = true;
    RecordingDc dc;
    const float share = DrawHistogramCell(dc, 1000, x.data(), nullptr, nullptr, o, 10, 20, 210, 170);
    EXPECT_GT(share, 0);
    int points = 0;
    for (const auto& c : dc.drawing_calls()) {
        int px = 0, py = 0;
        if (std::sscanf(c.c_str(), "LineTo %d,%d", &px, &py) == 2 || std::sscanf(c.c_str(), "MoveTo %d,%d", &px, &py) == 2) {
            EXPECT_GE(px, 10) << c;
            EXPECT_LE(px, 210) << c;
            EXPECT_GE(py, 20 - 1) << c;
            EXPECT_LE(py, 170) << c;
            ++points;
        }
    }
    EXPECT_GT(points, 100);
}

// With the statistics on their band above the bars, the density curve and the dot columns are
// scaled into the rows below the band and the fullest bar's share: the tallest of them reaches
// their foot, none passes it.
TEST(DrawHistogramCell, UnderTheStatisticsBandTheCurveAndTheDotsAreScaledIntoTheBarsRows) {
    std::vector<float> x;  // evenly spread: the curve's peak stands above the bars
    for (int i = 0; i < 200; ++i) x.push_back(static_cast<float>(i % 100));
    std::sort(x.begin(), x.end());
    const int left = 10, top = 20, right = 210, bottom = 170;
    for (const bool dots : {false, true}) {
        SCOPED_TRACE(dots ? "with the dot plot" : "without the dot plot");
        HistogramOptions o;
        o.bins = 10;
        o.histogram = true;
        o.normalDensity = true;
        o.statistics = true;
        o.dotPlot = dots;
        o.legendAboveBars = true;
        RecordingDc dc;
        HistogramScale scale;
        const float fullest = DrawHistogramCell(dc, 200, x.data(), nullptr, nullptr, o, left, top, right, bottom, &scale);
        // The fullest bar's share, then the three lines of the band.
        const Calls texts = Starting(dc.drawing_calls(), "TextOut");
        ASSERT_EQ(texts.size(), 4u);
        int y1 = 0, y3 = 0, label = 0, unused = 0;
        ASSERT_EQ(std::sscanf(texts[0].c_str(), "TextOut %d,%d", &unused, &label), 2);
        ASSERT_EQ(std::sscanf(texts[1].c_str(), "TextOut %d,%d", &unused, &y1), 2);
        ASSERT_EQ(std::sscanf(texts[3].c_str(), "TextOut %d,%d", &unused, &y3), 2);
        const int lineHeight = (y3 - y1) / 2;
        EXPECT_GE(label, y3 + lineHeight);  // under the band
        const int bandFoot = y3 + lineHeight + lineHeight + 2;  // below the third line and the share's line
        int highest = bottom, curvePoints = 0;
        for (const auto& c : dc.drawing_calls()) {
            int px = 0, py = 0;
            if (std::sscanf(c.c_str(), "LineTo %d,%d", &px, &py) != 2 && std::sscanf(c.c_str(), "MoveTo %d,%d", &px, &py) != 2)
                continue;
            EXPECT_GE(py, bandFoot) << c;
            EXPECT_LE(py, bottom) << c;
            EXPECT_GE(px, left) << c;
            EXPECT_LE(px, right) << c;
            highest = std::min(highest, py);
            ++curvePoints;
        }
        EXPECT_GT(curvePoints, 100);
        EXPECT_LE(highest, bandFoot + 3);  // scaled up to the band, not left low
        // The scale reported for a scale beside the cell: its top is the tallest mark's row, and
        // the fullest bar stands at its share on it.
        EXPECT_EQ(scale.top, highest);
        ASSERT_GT(scale.share, fullest);
        int barTop = bottom;
        for (const std::string& r : Starting(dc.drawing_calls(), "Rectangle")) {
            int l = 0, t = 0;
            if (std::sscanf(r.c_str(), "Rectangle %d,%d", &l, &t) == 2) barTop = std::min(barTop, t);
        }
        EXPECT_NEAR(barTop, bottom - (bottom - scale.top) * fullest / scale.share, 1.0);
    }
}

// The counts of the data's values (in any order) are R's hist counts, a value just above an
// edge in the bin above it and one on an edge in the bin below.
TEST(EqualBinCounts, RsCountsOfTheReferencesAndTheEdges) {
    for (const Reference& r : kReferences) {
        std::vector<float> shuffled(r.values.rbegin(), r.values.rend());
        EXPECT_EQ(EqualBinCounts(shuffled, r.bins), r.counts) << r.name;
    }
    const struct {
        std::vector<float> values;
        int bins;
        std::vector<int> counts;
    } kEdges[] = {
        {{4, 1, 2, 3}, 3, {2, 1, 1}},
        {{0, 1.0001f, 2}, 2, {1, 2}},
        {{0, 1, 2}, 2, {2, 1}},
        {{1.6f, 4.6f, 5.1f}, 7, {1, 0, 0, 0, 0, 1, 1}},
        {{5, 5, 5}, 4, {3, 0, 0, 0}},
        {{7}, 0, {1}},
        {{}, 2, {0, 0}},
    };
    for (const auto& e : kEdges) EXPECT_EQ(EqualBinCounts(e.values, e.bins), e.counts) << e.values.size() << " values";
}

TEST(FullestBinShare, EqualBinsBetweenTheEnds) {
    const float x[] = {1, 2, 2, 3, 10};
    EXPECT_FLOAT_EQ(FullestBinShare(5, x, 3), 0.8f);
    EXPECT_FLOAT_EQ(FullestBinShare(5, x, 0), 1.0f);
    const float same[] = {4, 4};
    EXPECT_FLOAT_EQ(FullestBinShare(2, same, 5), 1.0f);
    EXPECT_FLOAT_EQ(FullestBinShare(1, x, 5), 0.0f);
    EXPECT_NEAR(NormalDensity(0), 0.39894228, 1e-8);
    EXPECT_NEAR(NormalDensity(1.5), 0.12951760, 1e-8);
}

}  // namespace
