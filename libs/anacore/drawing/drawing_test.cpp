/*
 * Drawing functions run against a context that records its calls as text, and the tests compare
 * that log with the exact calls expected. Expected positions follow from the recorder's default
 * font, 7 pixels per character and 13 high. Logs are cleared between steps, since setting colours
 * is recorded as well. Where only the drawing matters, drawing_calls() leaves the colour changes
 * out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anacore/drawing.h"
#include "libs/anacore/drawing/recording_support.h"

namespace {

using anacore_test::as_arg;
using anacore_test::Calls;
using anacore_test::count_prefix;
using korva::ui::RecordingDc;

TEST(MyRectangle, OutlineFillAndOtherModes) {
    RecordingDc dc;
    // A rectangle of zero width still gets its four lines, with no special case for left equal to
    // right.
    EXPECT_EQ(MyRectangle(as_arg(dc), 0, 4, 5, 4, 9), 1);
    EXPECT_EQ(dc.log(), (Calls{"MoveTo 4,5", "LineTo 4,5", "LineTo 4,9", "LineTo 4,9",
                               "LineTo 4,5"}));
    dc.clear_log();
    MyRectangle(as_arg(dc), 2, 1, 2, 3, 4);
    EXPECT_TRUE(dc.log().empty());
    // Only the low 16 bits of each argument count.
    MyRectangle(as_arg(dc), 0x10001, 0x10005, 0x2FFFF, 0x30010, 0x40020);
    // The low half is taken as signed: 0x2FFFF becomes -1 for the top, while 0x10001 becomes mode
    // 1.
    EXPECT_EQ(dc.log(), (Calls{"Rectangle 5,-1,16,32"}));
    EXPECT_EQ(MyRectangle(nullptr, 1, 0, 0, 1, 1), 0);
}

TEST(Polylnrel, ClosedOutlineAfterOptionalFill) {
    RecordingDc dc;
    const int dx1[] = {3}, dy1[] = {-2};
    // A single point gives a line back to itself at 10 + 3, 20 - 2. The result is 0 although
    // something was drawn.
    EXPECT_EQ(Polylnrel(as_arg(dc), 1, 0, 10, 20, dx1, dy1), 0);
    EXPECT_EQ(dc.log(), (Calls{"MoveTo 13,18", "LineTo 13,18"}));

    dc.clear_log();
    const int dx3[] = {0, 4, 0}, dy3[] = {0, 0, 4};
    Polylnrel(as_arg(dc), 3, 1, 1, 1, dx3, dy3);
    // The fill comes first so that the outline lies on top of it, and the last line returns to the
    // first point.
    EXPECT_EQ(dc.log(), (Calls{"Polygon 3 1,1 5,1 1,5", "MoveTo 1,1", "LineTo 5,1", "LineTo 1,5",
                               "LineTo 1,1"}));
}

TEST(Polylnrel, FillsAnyNumberOfPointsAndNothingBelowOne) {
    RecordingDc dc;
    std::vector<int> dx(40), dy(40);
    // The second coordinate cycles through 0, 1, 2, so point 3 is 3,0 and point 39 is 39,0.
    for (int i = 0; i < 40; ++i) dx[i] = i, dy[i] = i % 3;
    Polylnrel(as_arg(dc), 40, 1, 0, 0, dx.data(), dy.data());
    ASSERT_FALSE(dc.log().empty());
    EXPECT_EQ(dc.log()[0].rfind("Polygon 40 0,0 1,1 2,2 3,0", 0), 0u);
    EXPECT_EQ(dc.log()[0].substr(dc.log()[0].size() - 4), "39,0");
    // Forty points need 39 connecting lines and one that closes the shape.
    EXPECT_EQ(count_prefix(dc.log(), "LineTo"), 40);
    EXPECT_EQ(dc.log().back(), "LineTo 0,0");

    dc.clear_log();
    Polylnrel(as_arg(dc), 0, 1, 0, 0, dx.data(), dy.data());
    // A count below one must return before the offset arrays are read, as they are null here.
    Polylnrel(as_arg(dc), -4, 0, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(dc.log().empty());
}

TEST(VTextOut, CentresTextThatFits) {
    RecordingDc dc;
    EXPECT_EQ(V_TextOut(as_arg(dc), 0, 0, 20, 40, "ABC"), 1);
    // e = 21 along, c = 13 across: a = 3, b = 9.
    EXPECT_EQ(dc.log(), (Calls{"TextOut 3,30 \"ABC\""}));
}

TEST(VTextOut, CutTextEndsWithColonFromTheBottom) {
    RecordingDc dc;
    V_TextOut(as_arg(dc), 10, 100, 30, 138, "ABCDEFGH");  // five characters fit in 38
    // Of the five characters that fit, two are given up and a colon is added, leaving "ABC:". Cut
    // text is not centred along the cell but starts one pixel above its bottom, at 137.
    EXPECT_EQ(dc.log(), (Calls{"TextOut 13,137 \"ABC:\""}));
}

TEST(VTextOut, CutLeavingNothingDrawsNothing) {
    RecordingDc dc;
    // Five pixels hold no 7-pixel character, so nothing is drawn, yet the call still reports 1.
    EXPECT_EQ(V_TextOut(as_arg(dc), 0, 0, 20, 5, "AB"), 1);
    EXPECT_TRUE(dc.log().empty());
}

TEST(VTextOut, TakesTextsOfAnyLength) {
    RecordingDc dc;
    const std::string long_text(300, 'Q');
    V_TextOut(as_arg(dc), 0, 0, 20, 3000, long_text.c_str());
    // 300 characters take 2100 pixels, leaving (3000 - 2100) / 2 = 450 at each end: 3000 - 450 - 1
    // = 2549.
    EXPECT_EQ(dc.log(), (Calls{"TextOut 3,2549 \"" + long_text + "\""}));
    dc.clear_log();
    V_TextOut(as_arg(dc), 0, 0, 20, 700, long_text.c_str());  // 100 fit: 98 and ':'
    EXPECT_EQ(dc.log(), (Calls{"TextOut 3,699 \"" + std::string(98, 'Q') + ":\""}));
}

TEST(GetVTextExtent, ScalesByAspectWhenPrinting) {
    struct Case {
        bool printing;
        // Three characters measure 21. When printing, this grows by aspect_y / aspect_x, as in 21
        // * 40 / 30 = 28, but a ratio below one does not shrink it and a zero aspect_x leaves it
        // alone.
        int aspect_x, aspect_y, want;
    } cases[] = {{false, 36, 72, 21}, {true, 36, 36, 21}, {true, 36, 72, 42},
                 {true, 72, 36, 21}, {true, 30, 40, 28}, {true, 0, 40, 21}};
    for (const auto& c : cases) {
        RecordingDc dc({c.printing, c.aspect_x, c.aspect_y});
        EXPECT_EQ(GetVTextExtent(as_arg(dc), "ABCDE", 3), c.want)
            << c.printing << " " << c.aspect_x << " " << c.aspect_y;
    }
    RecordingDc dc;
    // A count beyond the end of the text is limited to its length, giving two characters of 7
    // pixels.
    EXPECT_EQ(GetVTextExtent(as_arg(dc), "AB", 10), 14);
    EXPECT_EQ(AveGetDigitWidth(as_arg(dc)), 7);
}

TEST(MyDrawText, CentresOnlyWhenNarrowerThanTheCellLessTwo) {
    RecordingDc dc;
    dc.set_text_color(0x111111);
    dc.set_bk_color(0x222222);
    dc.clear_log();
    EXPECT_EQ(MyDrawText(as_arg(dc), 0, 0, 23, 10, 0xFF, 0xFF00, 0, "ABC"), 1);  // 21 == 23 - 2
    EXPECT_EQ(MyDrawText(as_arg(dc), 0, 0, 24, 10, 0xFF, 0xFF00, 0, "ABC"), 1);  // 21 < 22
    // The two flag values differ in the centring bit 0x1 only. The limit is strict: text exactly
    // as wide as the cell less two stays left-aligned.
    EXPECT_EQ(dc.drawing_calls(), (Calls{"DrawText \"ABC\" 0,0,23,10 0x824",
                                         "DrawText \"ABC\" 0,0,24,10 0x825"}));
    // MyDrawText puts the caller's colours back, unlike MyTextOut.
    EXPECT_EQ(dc.text_color(), 0x111111u);
    EXPECT_EQ(dc.bk_color(), 0x222222u);
}

TEST(MyDrawText, VerticalModeAndOtherModes) {
    RecordingDc dc;
    dc.set_text_color(0x111111);
    dc.set_bk_color(0x222222);
    dc.clear_log();
    EXPECT_EQ(MyDrawText(as_arg(dc), 0, 100, 20, 138, 1, 2, 1, "ABCDEFGH"), 1);
    // Mode 1 cuts and places the text as V_TextOut does for a cell of this size.
    EXPECT_EQ(dc.drawing_calls(), (Calls{"TextOut 3,137 \"ABC:\""}));
    dc.clear_log();
    EXPECT_EQ(MyDrawText(as_arg(dc), 0, 0, 50, 10, 1, 2, 3, "ABC"), 0);
    EXPECT_TRUE(dc.drawing_calls().empty());
    // The colours are intact after the rejected mode 3 too.
    EXPECT_EQ(dc.text_color(), 0x111111u);
    EXPECT_EQ(dc.bk_color(), 0x222222u);
}

TEST(MyTextOut, LeavesItsColoursInTheContext) {
    RecordingDc dc;
    EXPECT_EQ(MyTextOut(as_arg(dc), 5, 6, 0xFF, 0xFF00, 0, "Hi"), 1);
    // No restoring calls follow the text, so later drawing by the caller uses these colours.
    EXPECT_EQ(dc.log(), (Calls{"SetTextColor 0xff", "SetBkColor 0xff00", "TextOut 5,6 \"Hi\""}));
    EXPECT_EQ(MyTextOut(as_arg(dc), 5, 6, 0xFF, 0xFF00, 2, "Hi"), 0);
    EXPECT_EQ(dc.text_color(), 0xFFu);
}

TEST(MyVtextDraw, TurnsThePixelsAndDropsThoseOutsideTheTurnedImage) {
    RecordingDc dc;
    EXPECT_EQ(MyVtextDraw(as_arg(dc), nullptr, 40, 50, 0, 0xFFFFFF, "AB"), 1);  // 14 x 13
    const Calls& log = dc.log();
    EXPECT_EQ(count_prefix(log, "CreateMemoryDc mem1 14,13"), 1);
    EXPECT_EQ(count_prefix(log, "CreateMemoryDc mem2 13,14"), 1);
    EXPECT_EQ(count_prefix(log, "mem1: TextOut 0,0 \"AB\""), 1);
    // The 14 x 13 source has 182 pixels, but 13 of them turn to a position outside the 13 x 14
    // image and are not written.
    EXPECT_EQ(count_prefix(log, "mem2: SetPixel"), 13 * 13);
    for (const auto& line : log)
        if (line.rfind("mem2: SetPixel", 0) == 0) {
            // The number after the first comma of a SetPixel entry is its y, which must stay
            // within rows 0 to 13.
            const int y = std::stoi(line.substr(line.find(',') + 1));
            EXPECT_LT(y, 14) << line;
        }
    EXPECT_EQ(log.back(), "BitBlt 40,48,13,13 mem2 0,0 0xcc0020");
}

TEST(MyVtextDraw, BoxPlacementAndEmptyBox) {
    RecordingDc dc;
    const anacore_rect box{10, 10, 40, 30};  // 30 wide, 20 tall
    MyVtextDraw(as_arg(dc), &box, 0, 0, 0, 0xFFFFFF, "AB");
    // The box is laid on its side: its width of 30 gives 31 along the text and its height of 20
    // gives 19 across. The text is centred across at (19 - 13) / 2 = 3.
    EXPECT_EQ(count_prefix(dc.log(), "mem1: Rectangle 0,0,31,19"), 1);
    EXPECT_EQ(count_prefix(dc.log(), "mem1: ExtTextOut 1,3 0x6 0,0,31,19 \"AB\""), 1);
    // The turned image starts above the box, at 30 - 31 = -1, so a box wider than it is tall is
    // overrun upward.
    EXPECT_EQ(dc.log().back(), "BitBlt 10,-1,20,29 mem2 0,0 0xcc0020");

    dc.clear_log();
    const anacore_rect empty{10, 10, 10, 30};
    MyVtextDraw(as_arg(dc), &empty, 0, 0, 0, 0xFFFFFF, "AB");
    MyVtextDraw(as_arg(dc), nullptr, 0, 0, 0, 0xFFFFFF, "");
    // Neither an empty box nor an empty text gets as far as creating a memory context.
    EXPECT_TRUE(dc.log().empty());
}

}  // namespace
