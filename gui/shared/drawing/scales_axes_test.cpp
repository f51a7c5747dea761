/*
 * Checks the tick arithmetic through returned numbers and the painters through the calls they
 * leave on a RecordingDc. Each painter test sets up a small frame, draws once per recorder and
 * compares call texts such as "LineTo 15,56", so the pixel, the label text and the order of calls
 * are all pinned. A fresh recorder is made for each further drawing, because the calls of one
 * would mix with the next. The expected pixels rest on recorded digits being 7 wide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gui/shared/drawing/scales_axes.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RecordingDc;
using Calls = std::vector<std::string>;

// One row of inputs (min, max, count) with the step, the first tick and the decimals expected from
// them. The fields are filled by position, so their order must match the rows of the included
// table.
struct NiceCase {
    float min, max;
    int count;
    float step, start;
    int decimals;
};

const NiceCase kScriptCases[] = {
#include "gui/shared/drawing/testdata/nice_steps.inc"
};

TEST(NiceStep, TheTableCasesAndTheScriptsRandomRanges) {
    // For 0.3..9.7 the range is 9.4: five steps of 1 cover 5, five of 2 cover 10, so the step is 2
    // and its first multiple from 0.3 up is 2. In the first row 5 x 2 equals the range exactly,
    // which is enough.
    const NiceCase own[] = {{0, 10, 5, 2, 0, 0},
                            {0.3f, 9.7f, 5, 2, 2, 0},
                            {-3.5f, 7, 10, 2, -2, 0},
                            {0, 1e9f, 5, 5000000, 0, 0},
                            {4, 4, 3, 0.00001f, 4.00001f, 0},
                            {-1, 1, 4, 0.5f, -1, 1}};
    // The pointer type carries the row count 6, so a row added to own needs the same change here
    // or the list no longer compiles. The null entry ends the loop.
    for (const auto* cases : {&own, static_cast<const NiceCase(*)[6]>(nullptr)}) {
        if (!cases) break;
        for (const NiceCase& c : *cases) {
            // No row expects -99, so a start that NiceStep leaves unwritten fails the comparison.
            float start = -99;
            EXPECT_FLOAT_EQ(NiceStep(c.min, c.max, c.count, start), c.step) << c.min << " " << c.max;
            EXPECT_FLOAT_EQ(start, c.start) << c.min << " " << c.max;
        }
    }
    int i = 0;
    for (const NiceCase& c : kScriptCases) {
        float start = 0;
        const float step = NiceStep(c.min, c.max, c.count, start);
        // Exact equality here, where the rows above allow the few units in the last place of
        // EXPECT_FLOAT_EQ: the table fixes the very float that comes out.
        EXPECT_EQ(step, c.step) << "row " << i;
        EXPECT_EQ(start, c.start) << "row " << i;
        EXPECT_EQ(CountDecimals(c.count, start, step), c.decimals) << "row " << i;
        ++i;
    }
    // Pins the length of the included table, so a cut or extended one does not pass unnoticed.
    EXPECT_EQ(i, 200);
}

TEST(AxisTicks, AHugeRangeGetsAFewTicksInsteadOfRunningOn) {
    struct Case {
        float lo, hi;
    };
    // At the table's largest step, 5000000, the range 0..1e9 would take 200 steps; growing tenfold
    // gives 20 at 5e7 and 2 at 5e8, the first count within 5 + 1.
    for (const Case c : {Case{0, 1e9f}, Case{-3e12f, 4e12f}, Case{0, 10}, Case{1e30f, 3e30f}}) {
        const AxisTicks t = MakeAxisTicks(c.lo, c.hi, 5);
        EXPECT_LE(t.steps, 6) << c.hi;
        EXPECT_GT(t.step, 0) << c.hi;
        EXPECT_GE(t.start + t.steps * t.step, c.lo) << c.hi;
    }
}

TEST(NiceStep, InfiniteAndHugeRangesStayFinite) {
    float start = 0;
    EXPECT_EQ(NiceStep(-1e30f, 1e30f, 5, start), 5000000.0f);
    EXPECT_TRUE(std::isfinite(start));
    const float inf = std::numeric_limits<float>::infinity();
    // No count of steps reaches an infinite range, so the largest step is the answer, and the
    // start must still come from min alone.
    EXPECT_EQ(NiceStep(0, inf, 5, start), 5000000.0f);
    EXPECT_EQ(start, 0.0f);
}

TEST(ThinnedStep, GrowsByOneTwoFiveUntilTheRangeTakesTheTicks) {
    EXPECT_EQ(ThinnedStep(2, 10, 5), 2.0f);             // already fits
    EXPECT_EQ(ThinnedStep(5000000, 9e9, 10), 1e9f);    // 5e6, 1e7, 2e7, 5e7, ... 1e9
    // Over a range of 12 a step of 2 takes 6 steps, one more than allowed, while 5 takes 2.4.
    EXPECT_EQ(ThinnedStep(0.5f, 12, 5), 5.0f);          // 0.5, 1, 2, 5
    EXPECT_EQ(ThinnedStep(2, 1e300, 5) > 0, true);      // stays finite for any range
    EXPECT_EQ(ThinnedStep(0, 100, 5), 0.0f);            // no step to grow
    EXPECT_EQ(FirstTick(-3.5f, 2), -2.0f);
    EXPECT_EQ(FirstTick(0.3f, 2), 2.0f);
}

TEST(CountDecimals, LabelsOfTicks) {
    // The labels are 0, 0.25 and 0.5; the one needing the most decimals decides for all three.
    EXPECT_EQ(CountDecimals(3, 0, 0.25f), 2);
    EXPECT_EQ(CountDecimals(0, 0, 0.25f), 0);
    EXPECT_EQ(CountDecimals(-4, 0, 0.25f), 0);
    EXPECT_EQ(CountDecimals(2, 0.1234567f, 1), 5);
    EXPECT_EQ(CountDecimals(4, 10, 10), 0);
    // Digits are cut, not rounded: 1.5 at 0 decimals gives "1". The format must print at least as
    // many decimals as are kept, as "%f" does for 0.125 at 5.
    struct Label {
        double value;
        int decimals;
        const char* format;
        const char* text;
    } labels[] = {{0.5, 2, "%.5f", "0.50"}, {3, 0, "%.5f", "3"},     {-2.25, 1, "%.5f", "-2.2"},
                  {1.5, 0, "%f", "1"},      {0.125, 5, "%f", "0.12500"}, {1e30, 0, "%.5f", "1000000000000000019884624838656"},
                  // A zero reached by adding float steps may lie a little below 0: no minus sign.
                  {-1.5e-8, 1, "%f", "0.0"}, {-1.5e-8, 0, "%f", "0"}, {-0.4, 1, "%f", "-0.4"}};
    for (const Label& l : labels) EXPECT_EQ(FormatTickLabel(l.value, l.decimals, l.format), l.text);
}

TEST(IndexAxisSteps, LabelsThatFitChooseTheFirstStepReachingTheLastIndex) {
    struct Case {
        int digit, x0, x1;
        double first, last;
        int fit, major, minor;
    } cases[] = {
        {10, 0, 400, 1, 100, 9, 20, 5},           // 1 + 9 x 10 is not beyond 100
        {10, 0, 320, 1, 1000000, 3, 0, 0},        // no row reaches
        {10, 0, 40, 1, 100, 0, 0, 0},             // too narrow
        {10, 0, 200, 0, 0, 9, 1, 1},              // log10 of 0 counts as 0
        {0, 0, 200, 0, 50, 199, 1, 1},            // no digit width: one pixel per label
        {8, 0, 500, 50, 2000, 11, 200, 50},
    };
    // The expected fits agree with the width over the digit width times one more than the digits
    // of last, less one: 400 / (10 x 4) - 1 = 9. The major step is then the first to reach last
    // from first: 50 + 11 x 100 falls short of 2000, 50 + 11 x 200 does not.
    for (const Case& c : cases) {
        // Starting from -1 shows that both steps are written even when the result is 0.
        int major = -1, minor = -1;
        EXPECT_EQ(IndexAxisSteps(c.digit, c.x0, c.x1, c.first, c.last, major, minor), c.fit) << c.x1;
        EXPECT_EQ(major, c.major) << c.x1 << " " << c.last;
        EXPECT_EQ(minor, c.minor) << c.x1 << " " << c.last;
    }
}

TEST(DrawIndexAxis, TicksLabelsAndGridAtMajorIndexes) {
    RecordingDc dc;  // digits 7 wide
    IndexAxis a;
    a.left = 10;
    a.right = 110;
    a.margin = 5;
    a.gridTop = 0;
    a.axisY = 50;
    a.major = 5;
    a.minor = 1;
    a.first = 0;
    a.last = 10;
    a.grid = true;
    a.minGridGap = 0;
    a.leftInset = 10;
    DrawIndexAxis(dc, a);
    const Calls calls = dc.drawing_calls();
    // Offsets (110 - 10 - 10) x k / 10 = 9 k.
    const Calls start{"MoveTo 15,50", "LineTo 15,0", "MoveTo 15,50", "LineTo 15,56", "TextOut 12,56 \"0\"",
                      "MoveTo 24,50", "LineTo 24,52"};
    // Stops the test here when calls are lacking, since the next line would otherwise step past
    // the end of the vector.
    ASSERT_GE(calls.size(), start.size());
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 7), start);
    // Index 5 lies at 15 + 45 = 60, and half of one 7 pixel digit, cut to 3, puts the label's left
    // at 57.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut 57,56 \"5\""), calls.end());
    // "10" at x 105: 7 x 2 / 2 + 98 + 1 = 106 stays left of right + inset - 1 = 109.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut 98,56 \"10\""), calls.end());
}

TEST(DrawIndexAxis, TheLastLabelAtTheWindowsEdgeMovesInside) {
    RecordingDc dc;  // digits 7 wide
    IndexAxis a;
    a.left = 0;
    // No clip is set, so the area labels must stay in is the whole surface and the frame's right
    // edge is also the surface's.
    a.right = dc.device_caps(korva::ui::kHorzRes);
    a.rightInset = 10;
    a.axisY = 50;
    a.major = 6;
    a.first = 0;
    a.last = 12;
    DrawIndexAxis(dc, a);
    // "12" centred on the right edge would show half; it ends the label gap before the edge
    // instead, touching neither the edge nor a frame along it.
    const std::string last = "TextOut " + std::to_string(a.right - 14 - kLabelEdgeGap) + ",56 \"12\"";
    const Calls calls = dc.drawing_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), last), calls.end()) << ::testing::PrintToString(calls);
}

TEST(DrawIndexAxis, OneIndexWithAFittedWidthPutsItsTickAtTheMargin) {
    RecordingDc dc;
    IndexAxis a;
    a.left = 20;
    a.right = 200;
    a.margin = 4;
    a.axisY = 30;
    a.major = 1;
    // With first equal to last there is no span to divide by; the tick falls at left + margin =
    // 24.
    a.first = a.last = 7;
    a.labels = false;
    DrawIndexAxis(dc, a);
    EXPECT_EQ(dc.drawing_calls(), (Calls{"MoveTo 24,30", "LineTo 24,36"}));

    RecordingDc none;
    a.major = 0;  // steps that do not fit: nothing
    DrawIndexAxis(none, a);
    EXPECT_TRUE(none.log().empty());
}

// Major ticks end 6 pixels below the axis, minor ones 2; a minor tick needs more than one pixel
// from the index before it.
TEST(DrawIndexAxis, LongAndBackwardAxesTickWhereTheirOffsetsSay) {
    struct Case {
        const char* label;
        int left, right, pixelsPerIndex;
        double first, last;
        int major, minor;
        long majorTicks, minorTicks;
    } cases[] = {
        {"100,000 indexes over 400 pixels: no room for a minor tick", 0, 400, 0, 1, 100000, 20000, 5000, 5, 0},
        {"two pixels an index: every minor tick", 0, 400, 2, 1, 40, 10, 5, 4, 4},
        {"a frame of negative width: offsets go back after the first", 100, 0, 0, 0, 10, 5, 1, 1, 0},
    };
    // Major ticks stand at multiples of the major step, and minor ones skip those: 1..40 with
    // steps 10 and 5 gives majors 10, 20, 30, 40 and minors 5, 15, 25, 35. On the backward frame
    // index 5 lies left of index 0, so the first tick alone remains.
    for (const Case& c : cases) {
        RecordingDc dc;
        IndexAxis a;
        a.left = c.left;
        a.right = c.right;
        a.pixelsPerIndex = c.pixelsPerIndex;
        a.axisY = 50;
        a.major = c.major;
        a.minor = c.minor;
        a.first = c.first;
        a.last = c.last;
        a.labels = false;
        DrawIndexAxis(dc, a);
        const Calls calls = dc.drawing_calls();
        // Counts lines by the row they end on. The comma belongs to the pattern, so that ",56"
        // does not match a row such as 156.
        auto ending = [&](const std::string& row) {
            return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
                return call.rfind("LineTo ", 0) == 0 && call.size() > row.size() &&
                       call.compare(call.size() - row.size(), row.size(), row) == 0;
            });
        };
        EXPECT_EQ(ending(",56"), c.majorTicks) << c.label;
        EXPECT_EQ(ending(",52"), c.minorTicks) << c.label;
    }
}

TEST(DrawXAxisNice, AnEmptyRangePutsEveryTickAtTheMarginAndLabelsOverlap) {
    RecordingDc dc;
    // With min equal to max the loop is ended by its count: 2 + 2 = 4 ticks, all at pixel 5.
    // Labels after the first would cover it and are left out, and gridEndY 0 gives no grid line.
    DrawXAxisNice(dc, 0, 100, 40, 2, 5, 1, 0, 3, 3, 3, 20, 0);
    EXPECT_EQ(dc.drawing_calls(),
              (Calls{"MoveTo 5,40", "LineTo 5,44", "TextOut 2,45 \"3\"", "MoveTo 5,40", "LineTo 5,44", "MoveTo 5,40",
                     "LineTo 5,44", "MoveTo 5,40", "LineTo 5,44"}));
}

TEST(DrawXAxisNice, TicksFromTheFirstNiceValueWithGridLines) {
    RecordingDc dc;
    // 0..10 over 100 - 20 = 80 pixels: ticks at 2, 4, ... every 16 pixels.
    DrawXAxisNice(dc, 0, 100, 60, 5, 10, 2, 0, 2, 0, 10, 10, 3);
    const Calls calls = dc.drawing_calls();
    // The tick comes before its grid line here, the reverse of the index axis.
    const Calls first{"MoveTo 26,60", "LineTo 26,64", "MoveTo 26,60", "LineTo 26,3", "TextOut 23,65 \"2\""};
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5), first);
    // Labels 2, 4, 6, 8 and 10. The next tick, 12, would lie at 10 + 12 x 8 = 106, past the margin
    // at 90, so the limit of 7 ticks is not reached.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("TextOut", 0) == 0; }), 5);
}

TEST(DrawXAxisEqual, NIntervalsGiveNPlusOneTicksAndNegativeNothing) {
    RecordingDc dc;
    DrawXAxisEqual(dc, 0, 100, 10, 4, 10, 1, 0, 2, 10);
    const Calls calls = dc.drawing_calls();
    // Four intervals of 80 / 4 = 20 pixels put ticks at 10, 30, 50, 70 and 90; a tick stays even
    // where its label is left out.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.rfind("MoveTo", 0) == 0; }), 5);
    // "0.0" ends at 0 + 21 + 4, so "0.5" (left 20) is left out and "1.0" drawn.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "TextOut 20,15 \"0.5\""), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut 40,15 \"1.0\""), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "MoveTo 90,10"), calls.end());
    RecordingDc none;
    DrawXAxisEqual(none, 0, 100, 10, -1, 10, 1, 0, 2, 10);
    EXPECT_TRUE(none.log().empty());
    RecordingDc one;
    DrawXAxisEqual(one, 0, 100, 10, 0, 10, 1, 0, 2, 10);  // no interval: one tick, no division
    // The three calls are the tick's MoveTo and LineTo and its label.
    EXPECT_EQ(one.drawing_calls().size(), 3u);
}

TEST(FitVerticalText, FitsCentredOrCutWithAColon) {
    struct Case {
        int top, bottom;
        const char* text;
        const char* call;
    } cases[] = {{0, 100, "ABC", "TextOut 3,60 \"ABC\""},   // e 21: 99 - (100 - 21) / 2
                 {0, 30, "ABCDEF", "TextOut 3,29 \"AB:\""},  // cut texts sit at the bottom
                 {0, 2, "ABCDEF", nullptr}};                  // no character left: nothing
    for (const Case& c : cases) {
        RecordingDc dc;
        // The result is 1 even for the box in which nothing is drawn.
        EXPECT_EQ(FitVerticalText(dc, 0, c.top, 20, c.bottom, c.text), 1);
        EXPECT_EQ(dc.drawing_calls(), c.call ? Calls{c.call} : Calls{}) << c.text;
    }
}

}  // namespace
