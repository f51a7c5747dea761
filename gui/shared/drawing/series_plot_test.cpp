/*
 * Checks the layout and painting of series plots by drawing into a RecordingDc, which keeps the
 * calls as text lines such as "LineTo 113,98" that the tests search or parse. Tests of
 * DrawSeriesPlot run the layout and compare the pixel arrays and rows it leaves in the state and
 * the scale with values worked out from the frame's geometry. Tests that call DrawCurves directly
 * fill in the pixel arrays themselves, so they depend on the painting alone. The vertices, rows
 * and labels of the first test come from the included reference data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/series_plot.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::Point;
using korva::ui::RecordingDc;
using Calls = std::vector<std::string>;

#include "gui/shared/drawing/testdata/series_reference.inc"

// The frame is 40,10,300,190. With the margins, data positions run from x 45 to 295 and from row
// 186 for the lowest value up to row 14 for the highest; the expected pixels below follow from
// these numbers.
PlotFrame Frame() {
    PlotFrame f;
    f.outer = {0, 0, 320, 220};
    f.insetLeft = 40;
    f.insetTop = 10;
    f.insetRight = 20;
    f.insetBottom = 30;
    f.marginX = 5;
    f.marginY = 4;
    f.axisMode = 3;
    return f;
}

// The offset is the number of values in the shown curves before the wanted one, since the layout
// packs the curves into one array.
std::vector<Point> Vertices(const SeriesPlotState& s, int offset, int count) {
    std::vector<Point> out;
    for (int i = 0; i < count; ++i)
        out.push_back({s.xPixels[static_cast<std::size_t>(offset + i)], s.yPixels[static_cast<std::size_t>(offset + i)]});
    return out;
}

// Compares whole lines, so "LineTo 40,1" does not match "LineTo 40,10".
bool Has(const Calls& calls, const std::string& line) { return std::find(calls.begin(), calls.end(), line) != calls.end(); }

TEST(DrawSeriesPlot, VerticesRowsAndLabelsEqualTheScript) {
    const PlotCurve curves[] = {InitPlotCurve(nullptr, nullptr, kCurveA, 12, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 0),
                                InitPlotCurve(nullptr, nullptr, kCurveB, 12, nullptr, -9999999, 1, 0xFF00, 0, 1, 0, 0)};
    // No forced range here; the two reference values are what can widen the range of the data.
    ScaleDesc scale = InitScaleDesc(-999999, 0x808080, true, 0.5f, -0.25f, false, 0, 0, 0);
    PlotWindow w{0, 11, 0, 12};
    SeriesPlotState state;
    RecordingDc dc;
    Rect area;
    ASSERT_EQ(DrawSeriesPlot(dc, Frame(), curves, nullptr, scale, w, state, &area), 0);
    // 40 + 5 = 45 on the left and 250 / 4 = 62 in whole pixels, so the right side is 107; top and
    // bottom lie one pixel inside the frame.
    EXPECT_EQ(area, (Rect{45, 11, 45 + 250 / 4, 189}));
    EXPECT_EQ(Vertices(state, 0, 12), kVerticesA);
    // The second curve starts behind the 12 entries of the first.
    EXPECT_EQ(Vertices(state, 12, 12), kVerticesB);
    EXPECT_EQ(scale.firstReferenceRow, kReferenceRows[0]);
    EXPECT_EQ(scale.secondReferenceRow, kReferenceRows[1]);
    EXPECT_EQ(state.baseRow, kBaseRow);
    const Calls calls = dc.drawing_calls();
    for (const std::string& label : kValueLabels) EXPECT_TRUE(Has(calls, label)) << label;
    // The segment into the missing value of B and out of it are left out.
    EXPECT_TRUE(Has(calls, "LineTo 113,98"));
    // A line to row -1 would mean that the mark of a missing value had been taken for a
    // coordinate.
    EXPECT_FALSE(Has(calls, "LineTo 135,-1"));
    // The reference lines span the frame from 40 to 300, not just the data positions from 45 to
    // 295.
    EXPECT_TRUE(Has(calls, "MoveTo 40," + std::to_string(kReferenceRows[0])));
    EXPECT_TRUE(Has(calls, "LineTo 300," + std::to_string(kReferenceRows[1])));
}

TEST(DrawSeriesPlot, AValueFarFromTheOthersKeepsFewLabelsThatNeverOverprint) {
    // One value of -9E9 among values near 100: the range is far wider than the largest step
    // of the table.
    const float values[] = {100, 101, -9e9f, 103, 99, 102};
    const PlotCurve curve = InitPlotCurve(nullptr, nullptr, values, 6, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 0);
    ScaleDesc scale = InitScaleDesc(-999999, 0x808080, false, 0, 0, false, 0, 0, 0);
    PlotWindow w{0, 5, 0, 6};
    SeriesPlotState state;
    RecordingDc dc;
    ASSERT_EQ(DrawSeriesPlot(dc, Frame(), std::span<const PlotCurve>(&curve, 1), nullptr, scale, w, state, nullptr), 0);
    // The value labels stand left of the frame (the index labels below it).
    std::vector<int> rows;
    // "TextOut " is 8 characters long, so the number at position 8 is x and the one after the
    // comma is y; std::stoi stops at the first character that is not a digit.
    for (const std::string& call : dc.drawing_calls())
        if (call.rfind("TextOut ", 0) == 0 && std::stoi(call.substr(8)) < Frame().insetLeft)
            rows.push_back(std::stoi(call.substr(call.find(',') + 1)));
    // With fewer than two labels the comparison of neighbours below would pass without testing
    // anything.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_LE(rows.size(), 12u);
    const int height = dc.text_extent("0").cy;
    // Labels are drawn from the bottom up. Two neighbours less than a text height apart would
    // overprint.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(std::abs(rows[i] - rows[i - 1]), height) << i;
}

// The text drawn, with the rectangle each label covers.
struct DrawnLabel {
    std::string text;
    Rect box;
};
// Rebuilds the boxes from the recorded positions, with the height and character width the caller
// gives. A caller who needs only the positions can pass a height of 0.
std::vector<DrawnLabel> DrawnLabels(const RecordingDc& dc, int height, int charWidth) {
    std::vector<DrawnLabel> out;
    for (const std::string& call : dc.drawing_calls()) {
        if (call.rfind("TextOut ", 0) != 0) continue;
        const std::size_t comma = call.find(','), quote = call.find('"');
        const int x = std::stoi(call.substr(8)), y = std::stoi(call.substr(comma + 1));
        // Cuts off both quotes: in TextOut 12,34 "1.0" the first quote is at 14 and the length is
        // 19, so 19 - 14 - 2 = 3 characters remain.
        const std::string text = call.substr(quote + 1, call.size() - quote - 2);
        out.push_back({text, {x, y, x + static_cast<int>(text.size()) * charWidth, y + height}});
    }
    return out;
}

TEST(DrawSeriesPlot, LabelsAtTheEdgesOfACellMoveInsideItWithAGap) {
    // A correlogram's cell among others: 25 lags in -1..1 with a 16-point scale font, the
    // narrow top and right insets of the matrix cells.
    std::vector<float> lags(25), values(25);
    for (int k = 0; k < 25; ++k) {
        lags[static_cast<std::size_t>(k)] = static_cast<float>(k);
        // The values stay within -0.5 and 0.8, so labels at the ends of the axis can come only
        // from the forced range below.
        values[static_cast<std::size_t>(k)] = k % 2 ? -0.5f : 0.8f;
    }
    // 21 * 7 / 13 is 11 in whole pixels, the width used both for the insets and for the label
    // boxes.
    const int height = 21, charWidth = 21 * 7 / 13;
    struct Cell {
        Rect outer;
        const char* where;
    } cells[] = {{{200, 150, 420, 330}, "inside the surface"}, {{580, 0, 800, 180}, "at the surface's top right"},
                 {{100, 300, 310, 420}, "a narrower one"}};
    for (const Cell& cell : cells) {
        PlotFrame f;
        f.outer = cell.outer;
        // 3 + 44 + 9 = 56 pixels, with room for four characters such as "-1.0".
        f.insetLeft = 3 + 4 * charWidth + 9;
        f.insetTop = 3;
        f.insetRight = 3;
        // 6 + 21 + 3 = 30 pixels, enough for one row of index labels under the frame.
        f.insetBottom = 6 + height + 3;
        f.marginX = f.marginY = 4;
        f.axisMode = 3;
        LogFont font;
        // In a Windows font description a negative height is that of the characters, a positive
        // one that of the cell.
        font.lfHeight = -height;
        f.font = font;
        PlotCurve curve = InitPlotCurve(nullptr, lags.data(), values.data(), 25, nullptr, -9999999, 1, 0xFF, 0, 3, 0, 9);
        // Kind 4 numbers the index axis from 0, so the first lag is labelled 0 rather than 1.
        curve.kind = 4;
        // Forcing -1 to 1 puts a tick at 1.0, near the top edge, where the inset of 3 is far
        // smaller than half a label's height.
        ScaleDesc scale = InitScaleDesc(-999999, 0x808080, false, 0, 0, true, 1.0f, -1.0f, 0);
        PlotWindow w{0, 24, 0, 25};
        SeriesPlotState state;
        RecordingDc dc;
        ASSERT_EQ(DrawSeriesPlot(dc, f, std::span<const PlotCurve>(&curve, 1), nullptr, scale, w, state, nullptr), 0);
        const std::vector<DrawnLabel> labels = DrawnLabels(dc, height, charWidth);
        ASSERT_FALSE(labels.empty()) << cell.where;
        // These record that the two labels at risk were really drawn. The edge checks alone would
        // also pass if a label had been left out.
        bool top = false, lag = false;
        for (const DrawnLabel& l : labels) {
            EXPECT_GE(l.box.left, f.outer.left + kLabelEdgeGap) << cell.where << " " << l.text;
            EXPECT_LE(l.box.right, f.outer.right - kLabelEdgeGap) << cell.where << " " << l.text;
            EXPECT_GE(l.box.top, f.outer.top + kLabelEdgeGap) << cell.where << " " << l.text;
            EXPECT_LE(l.box.bottom, f.outer.bottom - kLabelEdgeGap) << cell.where << " " << l.text;
            top = top || l.text == "1.0";
            // The outer bottom less the bottom inset is the frame's bottom, so a label starting
            // under it belongs to the index axis.
            lag = lag || l.box.top > f.outer.bottom - f.insetBottom;
        }
        EXPECT_TRUE(top) << cell.where;
        EXPECT_TRUE(lag) << cell.where;
        // Nothing of the axes reaches outside the cell: the clip was the cell while they drew.
        EXPECT_NE(std::find(dc.log().begin(), dc.log().end(),
                            "SelectClip " + std::to_string(f.outer.left) + "," + std::to_string(f.outer.top) + "," +
                                std::to_string(f.outer.right) + "," + std::to_string(f.outer.bottom)),
                  dc.log().end())
            << ::testing::PrintToString(dc.log());
    }
}

// One table row for each style, drawn from the same three points, so that a change to one style
// shows up under its own number.
TEST(DrawCurves, TheTenStyles) {
    const float v[] = {1, 2, 3};
    struct Style {
        int style;
        Calls pens;         // pens selected in order, the restoring ones left out
        long symbols;       // drawing calls of symbols
        // pixel: the last point is set by itself; bars: a stroke starts on the baseline under the
        // first point.
        bool pixel, bars;
    } styles[] = {
        {0, {"SelectPen 0,2 0xff"}, 0, true, false},
        {1, {"SelectPen 1,2 0xff"}, 0, true, false},
        {2, {"SelectPen 0,1 0xff", "SelectPen 0,1 0xff00", "SelectPen 2,2 0xff"}, 0, true, true},
        {3, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {4, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {5, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {6, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {7, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {8, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff"}, 3, false, false},
        {9, {"SelectPen 0,2 0xff", "SelectPen 0,1 0xff00"}, 0, false, true},
    };
    for (const Style& s : styles) {
        // Pen width 2 and two different colours make it visible in the log which pen is the line's
        // and which the second one's.
        PlotCurve c = InitPlotCurve(nullptr, nullptr, v, 3, nullptr, -9999999, 1, 0xFF, 0xFF00, 2, 0, s.style);
        SeriesPlotState state;
        // Filled in by hand in place of a layout. The base row 60 lies below the three points, so
        // a bar has a length.
        state.xPixels = {10, 20, 30};
        state.yPixels = {50, 40, 30};
        state.baseRow = 60;
        RecordingDc dc;
        DrawCurves(dc, {&c, 1}, nullptr, state, 0, 2);
        Calls pens;
        // Besides the restoring pens, repeated selections of the same pen count once; the table
        // lists changes of pen, not calls.
        for (const auto& line : dc.log())
            if (line.rfind("SelectPen", 0) == 0 && line != "SelectPen 0,1 0x0" && (pens.empty() || pens.back() != line))
                pens.push_back(line);
        EXPECT_EQ(pens, s.pens) << "style " << s.style;
        const Calls calls = dc.drawing_calls();
        // Polygons and ellipses are counted together, so one number covers the diamond, triangle
        // and circle styles: 3 points, 3 symbols.
        const long symbols = std::count_if(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("Polygon", 0) == 0 || l.rfind("Ellipse", 0) == 0;
        });
        EXPECT_EQ(symbols, s.symbols) << "style " << s.style;
        // 30,30 is the last point. A line in Windows GDI leaves out its end pixel, so the line
        // styles have to set it separately.
        EXPECT_EQ(Has(dc.log(), "SetPixel 30,30 0xff"), s.pixel) << "style " << s.style;
        EXPECT_EQ(Has(calls, "MoveTo 10,60"), s.bars) << "style " << s.style;
        // Style 9 has one bar more than style 2 without a partner.
        EXPECT_EQ(Has(calls, "MoveTo 30,60"), s.style == 9) << "style " << s.style;
        // Only the filled symbols of styles 6 to 8 select a brush in the curve's colour; styles 3
        // to 5 use the brush already in the context.
        EXPECT_EQ(Has(dc.log(), "SelectBrush 0xff"), s.style >= 6 && s.style <= 8) << "style " << s.style;
    }
}

// A value with gaps on both sides is drawn: a short stroke at its row, as the line's pen.
TEST(DrawSeriesPlot, AValueBetweenGapsIsDrawn) {
    // The two 1e37f values are the gaps, and the row arrays below hold -1 at the same places.
    // Indexes 0 and 2 are thus isolated, while 4 and 5 form a segment.
    const float v[] = {1, 1e37f, 5, 1e37f, 2, 3};
    for (int style : {0, 1}) {
        PlotCurve c = InitPlotCurve(nullptr, nullptr, v, 6, nullptr, -9999999, 1, 0xFF, 0xFF00, 1, 0, style);
        SeriesPlotState state;
        state.xPixels = {10, 20, 30, 40, 50, 60};
        state.yPixels = {50, -1, 30, -1, 45, 40};
        RecordingDc dc;
        DrawCurves(dc, {&c, 1}, nullptr, state, 0, 5);
        const Calls calls = dc.drawing_calls();
        // The stroke runs from x - 2 to x + 3, here 28 to 33 around 30, on the value's own row.
        EXPECT_TRUE(Has(calls, "MoveTo 28,30") && Has(calls, "LineTo 33,30")) << style << ::testing::PrintToString(calls);
        EXPECT_TRUE(Has(calls, "MoveTo 8,50")) << style << " the first value has no valid neighbour either";
        // The stroke of x 50 would start at 48. Its value is already visible through the segment
        // to x 60.
        EXPECT_FALSE(Has(calls, "MoveTo 48,45")) << style << " a value with a segment gets no stroke";
    }
}

TEST(DrawSeriesPlot, FixedPixelsPerIndexFromAShownIndex) {
    std::vector<float> v(100);
    for (int i = 0; i < 100; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i);
    const PlotCurve c = InitPlotCurve(nullptr, nullptr, v.data(), 100, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 0);
    ScaleDesc scale;
    // Indexes 50 to 99 of 100, at 4 pixels per index instead of fitted to the frame.
    PlotWindow w{50, 99, 4, 100};
    SeriesPlotState state;
    RecordingDc dc;
    DrawSeriesPlot(dc, Frame(), {&c, 1}, nullptr, scale, w, state);
    // The first drawn point stands at left + margin + 4 x the first index and shows value 50.
    EXPECT_EQ(state.xPixels[0], 45);
    // The x position comes from entry 0 and the row from entry 50: scrolling moves the values
    // along fixed positions.
    EXPECT_TRUE(Has(dc.drawing_calls(), "MoveTo 45," + std::to_string(state.yPixels[50])));
    // Forty thousand values at 4 pixels per index keep growing instead of wrapping.
    std::vector<float> many(40000, 1.0f);
    const PlotCurve lng = InitPlotCurve(nullptr, nullptr, many.data(), 40000, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 0);
    SeriesPlotState s2;
    // Layout alone, as the check is on the pixel array and not on the drawing.
    PlotWindow w2{0, 39999, 4, 40000, kPlotLayout};
    DrawSeriesPlot(dc, Frame(), {&lng, 1}, nullptr, scale, w2, s2);
    // A wrapped product would break the ascending order somewhere, even if the last position
    // happened to be right.
    EXPECT_TRUE(std::is_sorted(s2.xPixels.begin(), s2.xPixels.end()));
    // 45 + 159996 = 160041, beyond what a 16-bit coordinate can hold.
    EXPECT_EQ(s2.xPixels.back(), 45 + 4 * 39999);
}

TEST(DrawSeriesPlot, EachCaseStandsAboveTheTickOfItsNumber) {
    // 60 cases, 0 for cases 1-30 and rising after, fitted to the frame and stretched: the label
    // k is centred on the pixel of case k (index k - 1), the last case's label included.
    std::vector<float> v(60, 0.0f);
    // Index 30, which is case 31, gets 1 and index 59 gets 30.
    for (int i = 30; i < 60; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i - 29);
    const PlotCurve c = InitPlotCurve(nullptr, nullptr, v.data(), 60, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 0);
    // 0 fits the 60 cases into the frame; 4 gives each case a fixed 4 pixels, which puts case 60
    // at 45 + 236 = 281, still inside the frame.
    for (int stretch : {0, 4}) {
        ScaleDesc scale;
        PlotWindow w{0, 59, stretch, 60};
        SeriesPlotState state;
        RecordingDc dc;
        ASSERT_EQ(DrawSeriesPlot(dc, Frame(), {&c, 1}, nullptr, scale, w, state), 0);
        const int charWidth = dc.text_extent("0").cx;
        std::vector<int> numbers;
        // Height 0 is enough, as only the left and top of the boxes are used.
        for (const DrawnLabel& l : DrawnLabels(dc, 0, charWidth)) {
            if (l.box.top != 190 + 6) continue;  // the index labels' row below the frame
            const int k = std::stoi(l.text);
            numbers.push_back(k);
            ASSERT_GE(k, 1);
            ASSERT_LE(k, 60);
            const int centre = l.box.left + static_cast<int>(l.text.size()) * charWidth / 2;
            // The label of case k is compared with entry k - 1. One pixel of tolerance covers the
            // halving of odd widths.
            EXPECT_NEAR(centre, state.xPixels[static_cast<std::size_t>(k - 1)], 1) << "stretch " << stretch << " case " << k;
        }
        // Guards against a loop that skipped every label and so compared nothing.
        EXPECT_GE(numbers.size(), 3u) << stretch;
        // The line leaves 0 at case 30's tick.
        EXPECT_EQ(state.yPixels[29], state.yPixels[0]);
        // A smaller row is higher up: case 31 is the first to rise.
        EXPECT_LT(state.yPixels[30], state.yPixels[29]);
    }
    // In the fitted plot the last case (60) stands on the frame's last position and is labelled.
    ScaleDesc scale;
    PlotWindow w{0, 59, 0, 60};
    SeriesPlotState state;
    RecordingDc dc;
    DrawSeriesPlot(dc, Frame(), {&c, 1}, nullptr, scale, w, state);
    // Index 59 of 0 to 59 takes the full inner width, 45 + 250 = 295.
    EXPECT_EQ(state.xPixels[59], 300 - 5);
    bool last = false;
    for (const DrawnLabel& l : DrawnLabels(dc, 0, dc.text_extent("0").cx)) last = last || l.text == "60";
    EXPECT_TRUE(last);
}

// Without the forced range, the values from -0.02 to 0.03 would fill the whole height and look
// like large ones.
TEST(DrawSeriesPlot, AForcedRangeKeepsSmallBarsInMinusOneToOne) {
    const float r[] = {0.01f, -0.02f, 0.03f};
    const PlotCurve c = InitPlotCurve(nullptr, nullptr, r, 3, nullptr, -9999999, 1, 0xFF, 0, 1, 0, 9);
    ScaleDesc scale = InitScaleDesc(-999999, 0, false, 0, 0, true, 1.0f, -1.0f, 0);
    PlotWindow w{0, 2, 0, 3};
    SeriesPlotState state;
    RecordingDc dc;
    DrawSeriesPlot(dc, Frame(), {&c, 1}, nullptr, scale, w, state);
    EXPECT_EQ(state.yMin, -1.0f);
    EXPECT_EQ(state.yMax, 1.0f);
    // The base value 0 is halfway between -1 and 1: half of the 172 inner rows is 86, plus the
    // margin of 4, so the row is 100.
    EXPECT_EQ(state.baseRow, 190 - (86 + 4));  // mid-height
    // 0.01 is 0.5 % of a range of 2, less than one pixel of 172.
    EXPECT_NEAR(state.yPixels[0], state.baseRow, 2);
}

// Both layouts run before the first plot is redrawn. If any range were shared between plots, the
// redraw would carry the labels of the second.
TEST(DrawSeriesPlot, EachPlotRedrawsWithItsOwnRanges) {
    const float small[] = {0, 1}, large[] = {0, 1000};
    const PlotCurve a = InitPlotCurve(nullptr, nullptr, small, 2, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
    const PlotCurve b = InitPlotCurve(nullptr, nullptr, large, 2, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
    ScaleDesc sa, sb;
    SeriesPlotState stateA, stateB;
    RecordingDc layout;
    DrawSeriesPlot(layout, Frame(), {&a, 1}, nullptr, sa, {0, 1, 0, 2, kPlotLayout}, stateA);
    DrawSeriesPlot(layout, Frame(), {&b, 1}, nullptr, sb, {0, 1, 0, 2, kPlotLayout}, stateB);
    RecordingDc redraw;  // a redraw without layout (0xA0) of the first plot
    // Paints from stateA and sa as the first layout left them; neither is computed again.
    DrawSeriesPlot(redraw, Frame(), {&a, 1}, nullptr, sa, {0, 1, 0, 2, kPlotFrameAndAxes | kPlotCurves}, stateA);
    const Calls calls = redraw.drawing_calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& l) { return l.find("\"1.0\"") != std::string::npos; }));
    // The pattern has no closing quote, so it finds "1000" as well as "1000.0".
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& l) { return l.find("\"1000") != std::string::npos; }));
}

TEST(DrawSeriesPlot, DegenerateFramesRangesAndCurves) {
    // None of these is valid. -1e36f lies exactly on the limit and is out, because the comparison
    // is strict.
    const float missing[] = {-2e36f, 1e37f, -1e36f};
    const float huge[] = {-1e30f, 1e30f};
    const PlotCurve none = InitPlotCurve(nullptr, nullptr, missing, 3, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
    const PlotCurve wide = InitPlotCurve(nullptr, nullptr, huge, 2, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
    ScaleDesc scale;
    {
        PlotFrame f = Frame();
        // The frame's right edge is at 300, so the left one is pulled back to it and the inner
        // width becomes -10. The call returns before the layout, which is why the arrays stay
        // empty.
        f.insetLeft = 400;  // no inner width: nothing drawn, nothing allocated
        SeriesPlotState s;
        RecordingDc dc;
        EXPECT_EQ(DrawSeriesPlot(dc, f, {&wide, 1}, nullptr, scale, {0, 1, 0, 2}, s), 0);
        EXPECT_TRUE(dc.log().empty());
        EXPECT_TRUE(s.xPixels.empty());
    }
    {
        SeriesPlotState s;
        RecordingDc dc;
        EXPECT_EQ(DrawSeriesPlot(dc, Frame(), {&none, 1}, nullptr, scale, {0, 2, 0, 3}, s), 0);
        const Calls calls = dc.drawing_calls();
        EXPECT_TRUE(Has(calls, "Rectangle 40,10,300,190"));  // the frame
        // Ticks of the value axis start 4 pixels left of the frame, at 36. With no valid value
        // there is no range and so no tick.
        EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("MoveTo 36,", 0) == 0; }));
        EXPECT_EQ(s.yPixels, (std::vector<int>{-1, -1, -1}));
    }
    {
        SeriesPlotState s;
        RecordingDc dc;
        EXPECT_EQ(DrawSeriesPlot(dc, Frame(), {&wide, 1}, nullptr, scale, {0, 1, 0, 2}, s), 0);
        // The ends of a range of 2e30 still land on the outermost data rows: 190 - 4 = 186 and 190
        // - 172 - 4 = 14.
        EXPECT_EQ(s.yPixels, (std::vector<int>{186, 14}));
    }
    {
        // A band whose partner never qualifies, and bars without a point: no baseline.
        const float v[] = {1, 2};
        PlotCurve partner = InitPlotCurve(nullptr, nullptr, v, 2, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
        PlotCurve band = InitPlotCurve(nullptr, nullptr, v, 2, nullptr, -9999999, 1, 0, 0, 1, 0, 2);
        band.partner = &partner;
        const PlotCurve both[] = {band, partner};
        // The array holds copies, so the band is pointed at the copy that is drawn with it instead
        // of the separate variable.
        const_cast<PlotCurve&>(both[0]).partner = &both[1];
        SeriesPlotState s;
        s.xPixels = {10, 20, 10, 20};
        s.yPixels = {5, 6, 0, 0};
        RecordingDc dc;
        // Nothing is compared after this drawing; it just has to finish.
        DrawCurves(dc, both, nullptr, s, 0, 1);
        // The rows keep their valid numbers, so an x of -1 must by itself be enough to leave a
        // point out.
        s.xPixels = {-1, -1, -1, -1};
        PlotCurve bars = band;
        bars.partner = nullptr;
        RecordingDc empty;
        DrawCurves(empty, {&bars, 1}, nullptr, s, 0, 1);
        EXPECT_TRUE(empty.drawing_calls().empty());
    }
}

// A series of one value is drawn at mid-height, its only value label there naming that value.
TEST(DrawSeriesPlot, AConstantSeriesHasItsOneLabelAtItsOwnRow) {
    // The values need different numbers of decimals, and the label has to show each in full
    // without trailing zeros.
    const struct {
        float value;
        const char* label;
    } cases[] = {{5.0f, "5"}, {-0.25f, "-0.25"}, {1234.5f, "1234.5"}, {0.0f, "0"}};
    for (const auto& c : cases) {
        // Equal values give a range of no height, where the layout uses the fraction 0.5 instead
        // of dividing by zero: row 190 - 90 = 100.
        const float v[] = {c.value, c.value, c.value, c.value};
        const PlotCurve curve = InitPlotCurve(nullptr, nullptr, v, 4, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
        ScaleDesc scale;
        SeriesPlotState s;
        RecordingDc dc;
        ASSERT_EQ(DrawSeriesPlot(dc, Frame(), {&curve, 1}, nullptr, scale, {0, 3, 0, 4}, s), 0);
        const int row = s.yPixels[0];
        EXPECT_EQ(s.yPixels, (std::vector<int>(4, row))) << c.label;
        std::vector<std::string> labels;
        int labelMiddle = 0;
        // The value labels stand left of the frame (x 40), the time axis' below it.
        for (const auto& line : dc.drawing_calls()) {
            int x = 0, y = 0;
            // sscanf returns 2 only for a text line with both coordinates, which filters out the
            // other calls as well as the labels right of x 40.
            if (std::sscanf(line.c_str(), "TextOut %d,%d", &x, &y) != 2 || x >= 40) continue;
            labels.push_back(line.substr(line.find('"')));
            labelMiddle = y + dc.text_extent(c.label).cy / 2;
        }
        // Comparing the whole list also fails on a second label, not just on a wrong one.
        EXPECT_EQ(labels, std::vector<std::string>{std::string("\"") + c.label + "\""}) << c.label;
        // Halving an odd text height can shift the middle by one pixel.
        EXPECT_LE(std::abs(labelMiddle - row), 1) << c.label;
        EXPECT_TRUE(Has(dc.drawing_calls(), "MoveTo 36," + std::to_string(row))) << c.label;  // its tick
    }
}

TEST(DrawSeriesPlot, LongTitleAndCaption) {
    const float v[] = {1, 2, 3};
    const PlotCurve c = InitPlotCurve(nullptr, nullptr, v, 3, nullptr, -9999999, 1, 0, 0, 1, 0, 0);
    PlotFrame f = Frame();
    // 200 characters are far longer than the frame is wide or high, so both texts overrun their
    // space.
    f.title = std::string(200, 'T');
    f.caption = std::string(200, 'C');
    LogFont rotated;
    rotated.lfHeight = -12;
    // Escapement counts in tenths of a degree, so 900 is a quarter turn and the text runs upward.
    rotated.lfEscapement = 900;
    f.font = rotated;
    ScaleDesc scale;
    SeriesPlotState s;
    RecordingDc dc;
    EXPECT_EQ(DrawSeriesPlot(dc, f, {&c, 1}, nullptr, scale, {0, 2, 0, 3}, s), 0);
    const Calls calls = dc.drawing_calls();
    // The caption is cut to the frame's height and ends in ':'.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& l) {
        // The caption stands right of the frame, whose edge is at 300, so its x begins with 30.
        return l.rfind("TextOut 30", 0) == 0 && l.find("C:\"") != std::string::npos;
    }));
}

// The shown window starts at index 1, so the curve and its partner must both skip their first
// value; skipping it in one alone would join values of different cases.
TEST(DrawCurves, ABandReadsItsPartnerFromTheFirstShownIndexToo) {
    const float v[] = {1, 2, 3, 4};
    PlotCurve curves[2] = {InitPlotCurve(nullptr, nullptr, v, 4, nullptr, -9999999, 1, 0xFF, 0xFF00, 1, 0, 2),
                           InitPlotCurve(nullptr, nullptr, v, 4, nullptr, -9999999, 1, 0, 0, 1, 0, 0)};
    curves[0].partner = &curves[1];
    SeriesPlotState s;
    // Entries 0 to 3 belong to the band and 4 to 7 to its partner, in the order of the curves
    // passed.
    s.xPixels = {10, 20, 30, 40, 10, 20, 30, 40};
    s.yPixels = {5, 6, 7, 8, 50, 60, 70, 80};
    RecordingDc dc;
    DrawCurves(dc, curves, nullptr, s, 1, 3);  // shows values 1..3 at the first three positions
    const Calls calls = dc.drawing_calls();
    // The band's second point: from the partner's value 2 (row 70) to the curve's (row 7).
    const Calls band{"MoveTo 20,70", "LineTo 20,7", "MoveTo 10,60", "LineTo 20,70"};
    // Stops the test here when there are too few calls; the next line would otherwise step past
    // the end of the vector.
    ASSERT_GE(calls.size(), band.size());
    // Only the first four calls are compared; what is drawn after them is left open.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4), band);
}

TEST(InitPlotCurve, FromASeriesAndFromArguments) {
    CSeries series(0, 5);
    series.option = 2;
    series.lineWidth = 3;
    series.symbolKind = 7;
    series.lineStyle = 4;
    series.colour = 0x123456;
    // The arguments that compete with the series differ from its settings, so a field taken from
    // the wrong source shows up. The second colour has no counterpart among the settings made here
    // and comes from the argument.
    const PlotCurve c = InitPlotCurve(&series, nullptr, nullptr, 0, nullptr, 0, 9, 0, 0xABCDEF, 9, 9, 9);
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.xMultiplier, 2);
    EXPECT_EQ(c.penWidth, 3);
    // The names cross over: the series' symbol kind becomes the style and its line style becomes
    // the symbol.
    EXPECT_EQ(c.style, 7);
    EXPECT_EQ(c.symbol, 4);
    EXPECT_EQ(c.colour, 0x123456u);
    EXPECT_EQ(c.secondColour, 0xABCDEFu);
    // Without a range the last index follows from the count: 5 - 1 = 4.
    EXPECT_EQ(c.last, 4);
    const std::pair<int, int> range{3, 9};
    const PlotCurve d = InitPlotCurve(nullptr, nullptr, nullptr, 7, &range, -5, 1, 1, 2, 3, 4, 5);
    EXPECT_EQ(d.first, 3);
    // The range is stored as given although the count is 7; GetCurvesXRange limits the indexes
    // when it reads the x values.
    EXPECT_EQ(d.last, 9);
    EXPECT_EQ(d.missing, -5.0f);
}

}  // namespace
