// The 3D histogram's geometry and drawing on their own: the floor layout worked by hand, turning,
// the value range and its baseline, the painting order, the scale of huge ranges, and the drawing
// calls of a chart on a recording context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui/plotview/hist3d_chart.h"
#include "gui/plotview/hist3d_layout.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {
namespace {

namespace ui = korva::ui;

TEST(Hist3dLayout, AThreeByTwoFloorInSixHundredByFourHundred) {
    const Hist3dGeometry g = LayOut3DHist({0, 0, 600, 400}, 3, 2, {}, true);
    // Column width 1200 / 9 = 133 held to 120; band 66; row depth 334 / 4 = 83.
    EXPECT_EQ(g.colWidth, 120);
    EXPECT_EQ(g.rowDepth, 83);
    // Left is (600 - 3 * 120) / 2 = 120 and top is (400 - 66) / 2 = 167, which is also the head
    // room; two rows of 83 end at 333.
    EXPECT_EQ(g.floor, (ui::Rect{120, 167, 480, 333}));
    EXPECT_EQ(g.headRoom, 167);
    EXPECT_EQ(g.shift, 116);
    EXPECT_EQ(g.colStep, 120);
    EXPECT_EQ(g.rowStep, 83);
    // A bar takes 0.3 of its cell, which leaves 0.7 * 83 / 2 = 29.05 in front and behind; the wall
    // is the head room less that, 167 - 29.
    EXPECT_EQ(g.inset, 29);
    EXPECT_EQ(g.wall, 138);
    // Unturned corners (236,167) (596,167) (480,333) (120,333), box raised by 167: x 120..596,
    // y 0..333 centred in 600 x 400 moves them by (300 - 358, 200 - 166).
    EXPECT_EQ(g.offset, (ui::Point{-58, 34}));
    EXPECT_EQ(g.corners[0], (ui::Point{178, 201}));
    EXPECT_EQ(g.corners[2], (ui::Point{422, 367}));
}

TEST(Hist3dLayout, StretchRoundsHalfUpAndOneRowLiesFlat) {
    Hist3dControls k;
    k.colStretch = 1.5f;
    const Hist3dGeometry g = LayOut3DHist({0, 0, 300, 300}, 5, 1, k, true);
    EXPECT_EQ(g.colWidth, 60);  // 600 / 15 = 40, times 1.5
    EXPECT_EQ(g.rowDepth, 0);
    EXPECT_EQ(LayOut3DHist({0, 0, 300, 300}, 5, 1, k, false).rowDepth, 120);  // 250 / 2 = 125, held to 120
    // The stretch works on the held size: it shows however large the window.
    Hist3dControls stretched;
    stretched.colStretch = 0.75f;
    stretched.rowStretch = 1.5f;
    const Hist3dGeometry wide = LayOut3DHist({0, 0, 600, 400}, 3, 2, stretched, true);
    EXPECT_EQ(wide.colWidth, 90);   // 133 held to 120, times 0.75
    EXPECT_EQ(wide.rowDepth, 125);  // 83 times 1.5, rounded half up
    stretched.colStretch = 1.5f;
    EXPECT_EQ(LayOut3DHist({0, 0, 600, 400}, 3, 2, stretched, true).colWidth, 180);
    k.colStretch = 1.0f;
    k.dx = 10, k.dy = -4;
    // The offsets move the area itself, so the sizes and the centring stay the same and every
    // corner moves by exactly (10, -4).
    const Hist3dGeometry moved = LayOut3DHist({0, 0, 300, 300}, 5, 2, k, true);
    const Hist3dGeometry still = LayOut3DHist({0, 0, 300, 300}, 5, 2, {}, true);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(moved.corners[i], (ui::Point{still.corners[i].x + 10, still.corners[i].y - 4}));
}

TEST(Hist3dLayout, TurningAQuarterTurnsTheFloorAboutItsCentre) {
    const float pi = 4 * std::atan(1.0f);
    // With y downward a positive angle turns clockwise on the screen: the point 10 to the right
    // ends 10 below, and half a turn takes the point 10 above to the same place.
    EXPECT_EQ(TurnPoint({110, 100}, {100, 100}, std::cos(pi / 2), std::sin(pi / 2)), (ui::Point{100, 110}));
    EXPECT_EQ(TurnPoint({100, 90}, {100, 100}, std::cos(pi), std::sin(pi)), (ui::Point{100, 110}));
    Hist3dControls k;
    k.angle = pi / 2;
    // A quarter turn in float leaves a cosine of about -4e-8, not 0. Both back corners should lie
    // 83 right of the centre, but 83 less a tiny amount is cut to 82, hence the tolerance of 1 in
    // x.
    const Hist3dGeometry g = LayOut3DHist({0, 0, 600, 400}, 3, 2, k, true);
    // The back edge (0 -> 1) runs left to right unturned and top to bottom turned by a quarter.
    EXPECT_NEAR(g.corners[1].x, g.corners[0].x, 1);
    EXPECT_GT(g.corners[1].y, g.corners[0].y);
}

struct RangeCase {
    const char* label;
    std::vector<float> values;
    float largest, smallest, baseline;
    bool bothSigns;
};

class Hist3dRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Hist3dRanges, LargestSmallestAndBaseline) {
    const RangeCase& c = GetParam();
    // The values form a single row, where (0, 0) would count as diagonal: with skipDiagonal set,
    // the first value of each case would be left out.
    const Hist3dRange r = FindHist3dRange(c.values.data(), 1, static_cast<int>(c.values.size()), false);
    EXPECT_FLOAT_EQ(r.largest, c.largest);
    EXPECT_FLOAT_EQ(r.smallest, c.smallest);
    EXPECT_FLOAT_EQ(r.baseline, c.baseline);
    EXPECT_EQ(r.bothSigns, c.bothSigns);
}

// -2e36 lies below the missing limit of -1e36. AllNegative and LargestExactlyZero expect 1e-6 as
// the largest and both signs set, since their bars need a zero level to hang from. The labels name
// the tests, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hist3dRanges,
    ::testing::Values(RangeCase{"Positive", {1, 3, 2}, 3, 1, 0, false},
                      RangeCase{"BothSigns", {-1, 3, 2}, 3, -1, -1, true},
                      RangeCase{"AllNegative", {-1, -3}, 1e-6f, -3, -3, true},
                      RangeCase{"LargestExactlyZero", {0, -2}, 1e-6f, -2, -2, true},
                      RangeCase{"MissingLeftOut", {2, -2e36f, 5}, 5, 2, 0, false},
                      RangeCase{"AllMissing", {-2e36f, -2e36f}, 0, 0, 0, false},
                      RangeCase{"NotFinite", {INFINITY, 2, NAN}, 2, 2, 0, false},
                      RangeCase{"AllEqual", {4, 4}, 4, 4, 0, false}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.label); });

// The largest becomes 1e-6, so zero lies just short of the top: with a wall of 104, the 0 keeps
// height 0, -1 hangs 25 and -4 hangs 103.
TEST(Hist3dBars, ALargestOfZeroWithNegativesStillHangsItsBars) {
    const std::vector<float> values = {0, -1, -2, -4};
    const Hist3dRange range = FindHist3dRange(values.data(), 2, 2, false);
    const Hist3dGeometry g = LayOut3DHist({0, 0, 400, 300}, 2, 2, {}, true);
    const auto bars = Hist3dBars(g, range, values.data(), false);
    ASSERT_EQ(bars.size(), 4u);
    for (const Hist3dBar& b : bars) {
        // Bars come in painting order, not cell order, so the value is looked up by the bar's own
        // row and column.
        const float v = values[static_cast<size_t>(b.row * 2 + b.col)];
        if (v < 0) {
            EXPECT_LT(b.height, 0) << v;
        } else {
            EXPECT_EQ(b.height, 0);
        }
    }
}

// A bar rises as far as its value's tick on the scale, which spans the walls' height: a bar of 8
// reaches the scale's 8, at every window size.
TEST(Hist3dBars, HeightsReachTheirValuesOnTheScaleAndEqualValuesGiveNone) {
    const std::vector<float> values = {1, 2, 4, 3};
    const Hist3dGeometry g = LayOut3DHist({0, 0, 400, 300}, 2, 2, {}, true);
    // Only with a wall lower than the head room can the check tell which of the two the bars are
    // scaled to. Here they are 104 and 125, so 1, 2, 4 and 3 rise 26, 52, 104 and 78.
    ASSERT_LT(g.wall, g.headRoom);
    for (const Hist3dBar& b : Hist3dBars(g, FindHist3dRange(values.data(), 2, 2, false), values.data(), false))
        EXPECT_EQ(b.height, static_cast<int>(g.wall * (values[static_cast<size_t>(b.row * 2 + b.col)] / 4)));
    // In 640 x 480 the wall is 177: 8 rises all of it, 1 rises 22 (22.125 cut) and 0 gives a bar
    // of height 0.
    const std::vector<float> eight = {1, 2, 3, 4, 5, 6, 7, 8, 0};
    for (const ui::Rect area : {ui::Rect{0, 0, 640, 480}, ui::Rect{0, 0, 1280, 1000}}) {
        const Hist3dGeometry big = LayOut3DHist(area, 3, 3, {}, true);
        for (const Hist3dBar& b : Hist3dBars(big, FindHist3dRange(eight.data(), 3, 3, false), eight.data(), false)) {
            const float v = eight[static_cast<size_t>(b.row * 3 + b.col)];
            EXPECT_EQ(b.height, static_cast<int>(v * big.wall / 8)) << v << " in " << area.right;
        }
    }
    // A range of 0 makes Normalise give 0 for the value and the zero level alike; the four bars
    // are still listed, at height 0.
    const std::vector<float> equal = {0, 0, 0, 0};
    for (const Hist3dBar& b : Hist3dBars(g, FindHist3dRange(equal.data(), 2, 2, false), equal.data(), false))
        EXPECT_EQ(b.height, 0);
}

TEST(Hist3dBars, NearerBarsComeLaterAtEveryAngle) {
    std::vector<float> values(36, 1.0f);
    // Runs from -3 to about 6 radians, more than a whole turn, so that each side of the floor
    // comes to the front at some step.
    for (float angle = -3.0f; angle < 6.3f; angle += 0.37f) {
        Hist3dControls k;
        k.angle = angle;
        const Hist3dGeometry g = LayOut3DHist({0, 0, 500, 400}, 6, 6, k, true);
        const auto bars = Hist3dBars(g, FindHist3dRange(values.data(), 6, 6, false), values.data(), false);
        ASSERT_EQ(bars.size(), 36u);
        for (size_t i = 1; i < bars.size(); ++i) {
            auto depth = [](const Hist3dBar& b) {
                int y = 0;
                for (const ui::Point& p : b.footprint) y += p.y;
                return y;
            };
            EXPECT_LE(depth(bars[i - 1]), depth(bars[i])) << angle;
        }
    }
}

class Hist3dChartDrawing : public ::testing::Test {
protected:
    // The settings are global and one test changes a colour in them, so they are reset before each
    // test. The session is a member and already exists when this body runs.
    Hist3dChartDrawing() {
        ResetPlotSettings(Program::Plotview);
        InstallPlotviewStrings(session);
    }
    int TextCount(const ui::RecordingDc& dc) {
        return static_cast<int>(std::count_if(dc.log().begin(), dc.log().end(),
                                              [](const std::string& l) { return l.rfind("TextOut", 0) == 0; }));
    }
    ui::UiSession session;
};

TEST_F(Hist3dChartDrawing, AHugeRangeKeepsItsScaleToElevenTicks) {
    C3DHistChart chart(session.strings, 2, 1, {0, 6e9f});
    chart.m_rcDraw = {0, 0, 400, 300};
    chart.m_bLabels = 0;
    ui::RecordingDc dc;
    chart.Draw(dc);
    EXPECT_GE(TextCount(dc), 2);
    EXPECT_LE(TextCount(dc), 12);
    // The step grew past the table's last one: its second tick is 5,000,000,000.
    const bool top = std::any_of(dc.log().begin(), dc.log().end(),
                                 [](const std::string& l) { return l.find("\"5000000000\"") != std::string::npos; });
    // The quotes belong to the searched text, so a longer number that merely contains 5000000000
    // does not count.
    EXPECT_TRUE(top) << ::testing::PrintToString(dc.log());
}

TEST_F(Hist3dChartDrawing, ColoursComeFromTheSettingsByIndexAndTheStateIsRestored) {
    C3DHistChart chart(session.strings, 2, 2, {1, 2, 3, 4});
    ASSERT_EQ(chart.m_colorElems.size(), 6u);
    EXPECT_EQ(chart.m_colorElems[0].text, "Bar (positive values)");
    EXPECT_EQ(chart.m_colorElems[5].text, "Labels and scale");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(chart.m_colors[static_cast<size_t>(i)], CurrentPlotSettings().hist3d[static_cast<size_t>(i)]);
    // The chart holds its own copies, so a changed setting shows in it only after ReloadColors, in
    // m_colors and m_colorElems alike.
    CurrentPlotSettings().hist3d[kFloor] = 0x123456;
    chart.ReloadColors();
    EXPECT_EQ(chart.m_colors[kFloor], 0x123456u);
    EXPECT_EQ(chart.m_colorElems[kFloor].value, 0x123456u);
    chart.m_rcDraw = {0, 0, 300, 200};
    ui::RecordingDc dc;
    const ui::ColorRef text = dc.text_color();
    chart.Draw(dc);
    EXPECT_EQ(dc.text_color(), text);
    // lfEscapement is in tenths of a degree, counterclockwise; with y downward, (10, -10) runs up
    // to the right, so 45 degrees. A vertical line is expected to leave the text level.
    EXPECT_EQ(TurnedLabelFont({}, 10, -10).lfEscapement, 450);
    EXPECT_EQ(TurnedLabelFont({}, 0, 10).lfEscapement, 0);
}

TEST_F(Hist3dChartDrawing, AllMissingCellsDrawTheFloorAndNoBar) {
    C3DHistChart chart(session.strings, 2, 2, {-2e36f, -2e36f, -2e36f, -2e36f});
    chart.m_rcDraw = {0, 0, 300, 200};
    // -2e36 counts as missing, so there is no bar and the range is all 0; drawing has to cope with
    // both.
    EXPECT_TRUE(chart.Bars(chart.Layout(chart.m_rcDraw)).empty());
    ui::RecordingDc dc;
    chart.Draw(dc);
    EXPECT_GT(TextCount(dc), 0);  // the labels and the ticks on the floor line
}

}  // namespace
}  // namespace korva::gui
