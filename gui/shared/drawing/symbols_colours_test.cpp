/*
 * Checks the drawing primitives by the calls they make rather than by pixels. A RecordingDc stands
 * in for the drawing context and logs each call as a line of text, which the tests compare with
 * the expected lines in order. Selecting a pen, brush or mode is logged too, so a missing restore
 * shows up as a missing line. The functions that only compute, such as the palette lookup and the
 * font builder, are checked through their results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/recording_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::RecordingDc;
using Calls = std::vector<std::string>;

TEST(GetStdColor, PaletteByTheLowSixteenBitsAndOtherValuesPassThrough) {
    // Written out again because the table in the implementation is local to its file; a change to
    // either one alone fails here.
    const ColorRef palette[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                0xC0C0C0, 0x00BF00, 0xBF0000, 0x00BFBF, 0xA0A0A0, 0x808080, 0xFF0000,
                                0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0xFF4080};
    for (int i = 0; i < 21; ++i) EXPECT_EQ(GetStdColor(i), palette[i]) << i;
    struct Case {
        std::int32_t in;
        ColorRef out;
    } cases[] = {{21, 21u},
                 {0x00030005, 0x800080u},  // low 16 bits 5
                 {-1, 0xFFFFFFFFu},
                 {0x00FF00FF, 0x00FF00FFu},  // low 16 bits 255
                 {0x0000FFFF, 0x0000FFFFu},  // low 16 bits read as -1
                 {0x12340014, 0xFF4080u}};
    for (const Case& c : cases) EXPECT_EQ(GetStdColor(c.in), c.out) << c.in;
}

TEST(DrawSymbol, EachKindMakesItsCallsAndKindsOutsideTheTableDrawNothing) {
    struct Case {
        int kind;
        Calls calls;
    } cases[] = {
        {0, {"PatBlt 10,20,1,1 0xf00021"}},
        {1, {"Rectangle 10,20,12,22"}},
        {3, {"Rectangle 7,17,13,23"}},
        {6, {"Polygon 4 8,20 10,18 12,20 10,22", "MoveTo 8,20", "LineTo 10,18", "LineTo 12,20", "LineTo 10,22",
             "LineTo 8,20"}},
        {10, {"Polygon 3 7,22 10,17 13,22", "MoveTo 7,22", "LineTo 10,17", "LineTo 13,22", "LineTo 7,22"}},
        {13, {"Polygon 3 10,20 6,20 10,16", "MoveTo 10,20", "LineTo 6,20", "LineTo 10,16", "LineTo 10,20"}},
        {14, {"Ellipse 8,18,12,22"}},
        {18, {"Ellipse 4,14,16,26"}},
        {19, {"Ellipse 8,18,12,22"}},  // the same circle as 14
        {23, {"Ellipse 4,14,16,26"}},
        {25, {"MoveTo 7,20", "LineTo 13,20", "MoveTo 10,19", "LineTo 10,17", "MoveTo 10,21", "LineTo 10,23"}},
        {27, {"MoveTo 9,19", "LineTo 11,21"}},
        {30, {"MoveTo 6,16", "LineTo 14,24", "MoveTo 6,24", "LineTo 9,21", "MoveTo 14,16", "LineTo 11,19"}},
    };
    for (const Case& c : cases) {
        // A new context for each kind keeps the calls of one case out of the next.
        RecordingDc dc;
        EXPECT_EQ(DrawSymbol(dc, 10, 20, c.kind), 1);
        EXPECT_EQ(dc.drawing_calls(), c.calls) << "kind " << c.kind;
    }
    for (int kind : {-1, 31, 1000}) {
        RecordingDc dc;
        EXPECT_EQ(DrawSymbol(dc, 10, 20, kind), 0);
        // The whole log has to be empty here, so a rejected kind may not even select something.
        EXPECT_TRUE(dc.log().empty()) << kind;
    }
}

TEST(DrawFilledRect, PenByWidthFillByModeOutlineAlwaysAndEverythingRestored) {
    struct Case {
        int mode, width;
        const char* pen;  // the pen selected, "" when the context's own is used
        bool filled;
    } cases[] = {{1, 3, "SelectPen 0,3 0xff", true},  {1, -1, "SelectPen 5,1 0xff", true},
                 {0, 0, "SelectPen 2,1 0xff", false}, {1, 1, "SelectPen 0,1 0xff", true},
                 {1, -2, "", true},                   {2, 2, "SelectPen 0,2 0xff", false}};
    for (const Case& c : cases) {
        RecordingDc dc;
        // A pen and brush that no case uses make the restoring calls recognisable. The log is then
        // cleared so that this preparation is not compared.
        dc.select_pen({korva::ui::PenStyle::Dash, 1, 0x123456});
        dc.select_brush({false, 0x654321});
        dc.clear_log();
        DrawFilledRect(dc, c.mode, 1, 2, 30, 40, c.width, 0x0000FF, 0x00FF00);
        Calls expected;
        // The expected log is built in the order of the function: own pen, fill between two brush
        // selections, outline, old pen. Mode 2 with width 2 shows that only mode 1 fills.
        if (*c.pen) expected.push_back(c.pen);
        if (c.filled) {
            expected.push_back("SelectBrush 0xff00");
            expected.push_back("Rectangle 1,2,30,40");
            expected.push_back("SelectBrush 0x654321");
        }
        // These lines are expected for each row, even with the null pen of width -1, since the
        // outline calls are made regardless of the pen. They reach 30,40 itself.
        for (const char* line : {"MoveTo 1,2", "LineTo 30,2", "LineTo 30,40", "LineTo 1,40", "LineTo 1,2"})
            expected.push_back(line);
        if (*c.pen) expected.push_back("SelectPen 1,1 0x123456");
        EXPECT_EQ(dc.log(), expected) << "mode " << c.mode << " width " << c.width;
    }
}

TEST(CreatePlotFont, ARotatedFontBecomesUprightAndNoFontGivesTimesOfTheHeight) {
    LogFont rotated;
    rotated.lfHeight = -17;
    rotated.lfWeight = 700;
    rotated.lfEscapement = 900;
    rotated.lfOrientation = 900;
    rotated.lfItalic = 1;
    rotated.set_face("DejaVu Sans");
    // The 99 must have no effect: the height stays -17, as do weight, italic and face, and only
    // the two angles are reset.
    const LogFont upright = CreatePlotFont(&rotated, 99);
    EXPECT_EQ(upright.lfEscapement, 0);
    EXPECT_EQ(upright.lfOrientation, 0);
    EXPECT_EQ(upright.lfHeight, -17);
    EXPECT_EQ(upright.lfWeight, 700);
    EXPECT_EQ(upright.lfItalic, 1);
    EXPECT_STREQ(upright.lfFaceName, "DejaVu Sans");

    const LogFont times = CreatePlotFont(nullptr, 12);
    // The requested 12 is stored as -12.
    EXPECT_EQ(times.lfHeight, -12);
    EXPECT_EQ(times.lfWeight, 400);
    EXPECT_EQ(times.lfOutPrecision, 7);
    EXPECT_EQ(times.lfCharSet, 0);
    EXPECT_EQ(times.lfEscapement, 0);
    EXPECT_STREQ(times.lfFaceName, "Times New Roman");
}

TEST(FitTextLines, ThreeLinesOfAThirteenPixelFontNeedMoreThan39Pixels) {
    RecordingDc dc;  // 13 pixels high
    struct Case {
        int height, result, offset;
    } cases[] = {{39, 0, 1}, {40, 1, 15}, {0, 0, 1}, {-5, 0, 1}, {1000, 1, 15}};
    for (const Case& c : cases) {
        // The odd starting value proves that lineOffset is written on failure too, where 1 is
        // expected.
        int offset = -7;
        EXPECT_EQ(FitTextLines(dc, c.height, offset), c.result) << c.height;
        EXPECT_EQ(offset, c.offset) << c.height;
    }
}

// The routines no caller uses: one table of their calls.
TEST(UncalledPrimitives, FillsMarkersAndOutlines) {
    // One context serves all three routines, so the log runs on from one to the next. The black
    // pen, the white brush and mode 13 in the expected lines are the state the context started
    // with, selected back after use.
    RecordingDc dc;
    FillSolidRect(dc, 1, 2, 3, 4, 0xABCDEF);
    XorSquareMarker(dc, 10, 10, 3, 0x00FF00);
    DrawRectOutline(dc, 0, 0, 5, 6);
    EXPECT_EQ(dc.log(), (Calls{"SelectBrush 0xabcdef", "SelectPen 0,1 0xabcdef", "Rectangle 1,2,3,4",
                               "SelectPen 0,1 0x0", "SelectBrush 0xffffff", "SelectPen 0,1 0xff00", "SetROP2 7",
                               "Rectangle 7,7,13,13", "SetROP2 13", "SelectPen 0,1 0x0", "MoveTo 0,0",
                               "LineTo 5,0", "LineTo 5,6", "LineTo 0,6", "LineTo 0,0"}));
    // Five elements and a count of 4: the last one keeps its 1, so the fill stops at the count.
    std::vector<int> values(5, 1);
    EXPECT_EQ(FillInts(4, values.data(), -3), -3);
    EXPECT_EQ(values, (std::vector<int>{-3, -3, -3, -3, 1}));
    EXPECT_EQ(FillInts(0, nullptr, 9), 9);
    // The entries not listed are 0, which means hollow. Symbol 31 is one past the table and has to
    // give 0 from the range check, without a read.
    const std::uint8_t filled[31] = {1, 0, 1};
    EXPECT_EQ(IsHollowSymbol(filled, 1), 1);
    EXPECT_EQ(IsHollowSymbol(filled, 2), 0);
    EXPECT_EQ(IsHollowSymbol(filled, 31), 0);
}

}  // namespace
