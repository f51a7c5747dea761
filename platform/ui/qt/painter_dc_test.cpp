/*
 * Draws on small RasterDc images and compares single pixels, whole pixel sets or a stored picture
 * with what the drawing rules demand. ink gathers the pixels that are no longer white, and
 * draw_shapes and draw_reference_scene hold drawings that more than one check can use. Several
 * tests mix calls that go through the painter with direct pixel writes and with reads, because the
 * painter stays open between calls and state could leak from one to the next. The last test looks
 * at the program's number locale instead.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using korva::ui::Brush;
using korva::ui::Pen;
using korva::ui::PenStyle;
using korva::ui::RasterDc;
using korva::ui::rgb;

const std::string kUiTestData = KORVA_UI_TESTDATA;

// Relies on the image starting out white, so something drawn in white does not show up here. The
// tests that use it draw in black.
std::set<std::pair<int, int>> ink(const RasterDc& dc) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.get_pixel(x, y) != 0xFFFFFF) out.insert({x, y});
    return out;
}

// Each line of the data file gives a kind, four coordinates, a separator and then the expected
// pixels as x,y pairs, with the separator standing apart from its neighbours by spaces.
TEST(PainterDc, AxisAlignedLinesAndRectanglesMatchTheirPixelSets) {
    std::ifstream cases(kUiTestData + "/gdi_pixels.txt");
    // Without this stop, an unreadable file would leave the loop with nothing to compare.
    ASSERT_TRUE(cases);
    std::string line;
    int checked = 0;
    while (std::getline(cases, line)) {
        std::istringstream in(line);
        std::string kind, coords, colon;
        in >> kind >> coords >> colon;
        int a, b, c, d;
        ASSERT_EQ(std::sscanf(coords.c_str(), "%d,%d,%d,%d", &a, &b, &c, &d), 4);
        std::set<std::pair<int, int>> want;
        for (std::string p; in >> p;) {
            int x, y;
            std::sscanf(p.c_str(), "%d,%d", &x, &y);
            want.insert({x, y});
        }
        RasterDc dc(16, 12);
        dc.select_pen({PenStyle::Solid, 1, 0});
        // Pen and brush are both black, so a filled rectangle is compared as one set of outline
        // and inside; only the hollow brush shows the outline alone.
        dc.select_brush(kind == "outline" ? Brush{true, 0} : Brush{false, 0});
        if (kind == "line") {
            dc.move_to(a, b);
            dc.line_to(c, d);
        } else {
            dc.rectangle(a, b, c, d);
        }
        EXPECT_EQ(ink(dc), want) << line;
        ++checked;
    }
    // Guards against a shortened data file, whose missing cases would otherwise pass unnoticed.
    EXPECT_EQ(checked, 9);
}

// Selects its own pen and brush first, so a second call draws exactly the same pixels as the
// first. It leaves the wide green pen and the yellow brush selected for whoever draws next.
void draw_shapes(RasterDc& dc) {
    dc.select_pen({PenStyle::Solid, 1, rgb(0, 0, 255)});
    dc.select_brush({false, rgb(255, 255, 0)});
    dc.move_to(5, 5);
    dc.line_to(90, 60);
    // Goes on from (90, 60), where the line before it ended, so the shared corner is drawn once: a
    // line leaves out its end pixel.
    dc.line_to(90, 5);
    dc.rectangle(10, 40, 50, 70);
    dc.ellipse(50, 10, 95, 45);
    const korva::ui::Point triangle[] = {{20, 75}, {60, 95}, {5, 95}};
    dc.polygon(triangle, 3);
    // Three pixels wide, so this line is drawn by the painter and not plotted directly.
    dc.select_pen({PenStyle::Solid, 3, rgb(0, 128, 0)});
    dc.move_to(60, 70);
    dc.line_to(95, 95);
}

// The shapes overlap, which does not matter: XOR with the same colours twice cancels in any order.
// It does matter that both passes cover the same pixels, so one stray pixel would fail the test.
TEST(PainterDc, XorDrawnTwiceRestoresEveryPixel) {
    RasterDc dc(100, 100);
    dc.select_brush({false, rgb(200, 30, 30)});
    dc.rectangle(0, 0, 60, 100);
    dc.set_text_color(rgb(0, 0, 0));
    dc.text_out(10, 10, "Korva");
    const auto before = dc.to_dib().bits;
    dc.set_rop2(korva::ui::kR2XorPen);
    draw_shapes(dc);
    // Shows that the first pass changed something; if nothing were drawn, the final comparison
    // would hold for no good reason.
    EXPECT_NE(dc.to_dib().bits, before);
    draw_shapes(dc);
    EXPECT_EQ(dc.to_dib().bits, before);
}

TEST(PainterDc, AndAndOrCopiesKeepTheirColours) {
    RasterDc dc(4, 1);
    dc.set_pixel(0, 0, rgb(255, 0, 0));
    dc.set_pixel(1, 0, rgb(255, 0, 0));
    RasterDc source(2, 1);
    source.set_pixel(0, 0, rgb(255, 255, 255));
    source.set_pixel(1, 0, rgb(0, 0, 255));
    dc.bit_blt(0, 0, 2, 1, source, 0, 0, korva::ui::kSrcAnd);
    EXPECT_EQ(dc.get_pixel(0, 0), rgb(255, 0, 0));  // white source keeps the red
    // Red and blue share no bits, so AND leaves black.
    EXPECT_EQ(dc.get_pixel(1, 0), rgb(0, 0, 0));
    dc.bit_blt(2, 0, 2, 1, source, 0, 0, korva::ui::kSrcPaint);
    // The target was still white here, and OR with any colour keeps it white.
    EXPECT_EQ(dc.get_pixel(2, 0), rgb(255, 255, 255));
    // Pixel 3 is made red again so that OR with the source's blue pixel, picked by sx 1, has a
    // visible result: magenta.
    dc.set_pixel(3, 0, rgb(255, 0, 0));
    dc.bit_blt(3, 0, 1, 1, source, 1, 0, korva::ui::kSrcPaint);
    EXPECT_EQ(dc.get_pixel(3, 0), rgb(255, 0, 255));
}

// The painter stays open between calls: each call still sees only its own state, and every
// read (pixels, the image, a copy from it) sees all that was drawn before it.
TEST(PainterDc, CallsDrawnOnOneOpenPainterKeepTheirOwnStateAndReadsSeeThem) {
    RasterDc dc(40, 20);
    // Without an outline the fill stops one pixel short of the right and bottom edges, so this
    // rectangle covers 0 to 8 both ways.
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.select_brush({false, rgb(0, 200, 0)});
    dc.rectangle(0, 0, 10, 10);
    // A read between two drawing calls, so the XOR that follows has to work after the image was
    // looked at.
    EXPECT_EQ(dc.get_pixel(5, 5), rgb(0, 200, 0));
    // XOR in one call (green on green gives black), then a plain fill that is not XORed.
    dc.set_rop2(korva::ui::kR2XorPen);
    dc.rectangle(0, 0, 10, 10);
    dc.set_rop2(korva::ui::kR2CopyPen);
    // The clipped option without a rectangle must not set any clip.
    dc.ext_text_out(0, 0, korva::ui::kEtoClipped, nullptr, "");
    const korva::ui::Rect clip{20, 0, 22, 2};
    // Narrows the painter's clip to 2 x 2 pixels for this call alone; the rectangle after it lies
    // outside and shows whether the clip was put back.
    dc.ext_text_out(20, 0, korva::ui::kEtoClipped | korva::ui::kEtoOpaque, &clip, "W");
    dc.rectangle(30, 10, 40, 20);  // outside the text's clip: drawn
    EXPECT_EQ(dc.get_pixel(5, 5), rgb(0, 0, 0));
    EXPECT_EQ(dc.get_pixel(35, 15), rgb(0, 200, 0));
    // Drawing after a read, then a copy of this context into another, then direct pixels.
    dc.rectangle(10, 10, 20, 20);
    // Starts black, so green at (15, 15) can only have come from the copy.
    RasterDc copy(40, 20, rgb(0, 0, 0));
    copy.bit_blt(0, 0, 40, 20, dc, 0, 0, korva::ui::kSrcCopy);
    EXPECT_EQ(copy.get_pixel(15, 15), rgb(0, 200, 0));
    dc.rectangle(0, 10, 5, 20);
    // Written after the rectangle that covers it, so it must win, while its neighbour at (3, 12)
    // keeps the fill.
    dc.set_pixel(2, 12, rgb(1, 2, 3));
    EXPECT_EQ(dc.to_dib().pixel(2, 12), rgb(1, 2, 3));
    EXPECT_EQ(dc.to_dib().pixel(3, 12), rgb(0, 200, 0));
}

// Shapes the painter draws and pixels written straight into the image, interleaved on the open
// painter: each lands in its order, and a clip changed between calls holds for the next one.
TEST(PainterDc, PainterShapesAndDirectPixelsInterleaveInOrderUnderTheCurrentClip) {
    // The expected colours depend on order: the line must lie over the first polygon, and the
    // second polygon over the line.
    RasterDc dc(30, 30);
    const korva::ui::Point square[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.select_brush({false, rgb(0, 0, 200)});
    dc.polygon(square, 4);
    dc.select_pen({PenStyle::Solid, 1, rgb(200, 0, 0)});
    dc.move_to(0, 10);
    dc.line_to(30, 10);  // thin line over the polygon, written directly
    dc.set_pixel(5, 5, rgb(1, 2, 3));
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.select_brush({false, rgb(0, 150, 0)});
    const korva::ui::Point over[] = {{12, 8}, {18, 8}, {18, 14}, {12, 14}};
    dc.polygon(over, 4);  // the painter again, over the line
    {
        // The clip lasts until the end of this block. Only columns 22 to 25 of the ellipse may
        // appear.
        korva::ui::ClippedTo clip(dc, {22, 0, 26, 30});
        dc.select_brush({false, rgb(90, 90, 90)});
        dc.ellipse(20, 20, 30, 30);
    }
    dc.ellipse(0, 22, 8, 30);  // the clip is gone again
    EXPECT_EQ(dc.get_pixel(3, 10), rgb(200, 0, 0));
    EXPECT_EQ(dc.get_pixel(3, 3), rgb(0, 0, 200));
    EXPECT_EQ(dc.get_pixel(5, 5), rgb(1, 2, 3));
    EXPECT_EQ(dc.get_pixel(15, 10), rgb(0, 150, 0));
    // Beyond the first polygon, which ends at x 20, the line lies on the white ground.
    EXPECT_EQ(dc.get_pixel(25, 10), rgb(200, 0, 0));
    EXPECT_EQ(dc.get_pixel(24, 25), rgb(90, 90, 90));
    // Inside the ellipse but one column left of the clip, so it stays white.
    EXPECT_EQ(dc.get_pixel(21, 25), 0xFFFFFFu);
    // The grey brush was selected inside the block and is still in use: leaving the block restores
    // the clip, not the brush.
    EXPECT_EQ(dc.get_pixel(4, 26), rgb(90, 90, 90));
}

// Filled, outlined and unframed rectangles, whole, cut by a clip and at the image's edges: the
// outline on [left, right) x [top, bottom), the fill inside it, or short of the far edges unframed.
TEST(PainterDc, RectanglesKeepTheirPixelsWhereverTheyLie) {
    struct Case {
        korva::ui::Rect r;
        bool framed;
        korva::ui::ClipRect clip;
    };
    // The two rectangles that reach outside the 20 x 16 image are left to the painter, while the
    // others qualify for direct writing, so both ways are held to the same rule.
    const Case cases[] = {
        {{2, 3, 9, 8}, true, {}},       {{2, 3, 9, 8}, false, {}},
        {{0, 0, 20, 16}, true, {}},     {{15, 10, 20, 16}, true, {}},
        {{-3, 4, 6, 9}, false, {}},      {{14, -2, 23, 5}, false, {}},
        {{1, 1, 3, 3}, true, {}},       {{3, 3, 15, 12}, true, {true, {5, 0, 9, 7}}},
        {{3, 3, 15, 12}, false, {true, {0, 5, 20, 6}}},
    };
    const korva::ui::ColorRef edge = rgb(200, 0, 0), inside = rgb(0, 0, 200);
    for (const Case& c : cases) {
        RasterDc dc(20, 16);
        if (c.clip.active) dc.intersect_clip_rect(c.clip.rect);
        dc.select_pen(c.framed ? Pen{PenStyle::Solid, 1, edge} : Pen{PenStyle::Null, 1, 0});
        dc.select_brush({false, inside});
        dc.rectangle(c.r.left, c.r.top, c.r.right, c.r.bottom);
        const auto& r = c.r;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                korva::ui::ColorRef want = 0xFFFFFF;
                const bool on_edge = x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                                     (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
                // The outline is tested first, so the fill formula below serves framed rectangles
                // too. In the 2 x 2 case all four pixels are outline and no inside is left.
                if (c.framed && on_edge) want = edge;
                else if (x >= r.left && x < r.right - 1 && y >= r.top && y < r.bottom - 1) want = inside;
                // Applied last: whatever the shape demands, a pixel outside the clip keeps the
                // white ground.
                if (!korva::ui::clip_allows(c.clip, x, y)) want = 0xFFFFFF;
                ASSERT_EQ(dc.get_pixel(x, y), want) << r.left << "," << r.top << " at " << x << "," << y;
            }
    }
}

// Copies cut at the edges of the target and of the source, for every bitwise copy code: each
// target pixel is the code applied to the source pixel over it, or unchanged where none is.
TEST(PainterDc, BitCopiesAreCutToBothImages) {
    // Red grows with x up to 200 and green with y up to 180, so no two source pixels are alike and
    // a copy off by one column or row is noticed.
    RasterDc source(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.set_pixel(x, y, rgb(40 * x, 60 * y, 0x0F));
    struct Case {
        int x, y, width, height, sx, sy;
    };
    // In turn: over the target's left and top edges, over its right and bottom edges, from inside
    // the source, from before the source's corner, and past the source's end, where just 2 x 1
    // pixels remain.
    const Case cases[] = {{-2, -1, 6, 4, 0, 0}, {5, 3, 6, 4, 0, 0}, {1, 1, 6, 4, 2, 1}, {0, 0, 8, 8, -3, -2}, {2, 0, 3, 3, 4, 3}};
    for (std::uint32_t rop : {korva::ui::kSrcCopy, korva::ui::kSrcAnd, korva::ui::kSrcPaint, korva::ui::kSrcInvert}) {
        for (const Case& c : cases) {
            // Neither white nor black, so AND, OR, XOR and plain copying lead to different
            // results.
            RasterDc dc(8, 6, rgb(0x55, 0xAA, 0xF0));
            dc.bit_blt(c.x, c.y, c.width, c.height, source, c.sx, c.sy, rop);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 8; ++x) {
                    // The source position belonging to a target pixel. In the third case target
                    // (1, 1) takes source (2, 1).
                    const int fx = x - c.x + c.sx, fy = y - c.y + c.sy;
                    const bool covered = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height &&
                                         fx >= 0 && fx < 6 && fy >= 0 && fy < 4;
                    const korva::ui::ColorRef d = rgb(0x55, 0xAA, 0xF0);
                    korva::ui::ColorRef want = d;
                    if (covered) {
                        const korva::ui::ColorRef s = source.get_pixel(fx, fy);
                        // A ColorRef can be combined as one number, since the bitwise codes treat
                        // the three colour bytes independently.
                        want = rop == korva::ui::kSrcCopy ? s : rop == korva::ui::kSrcAnd ? (s & d) : rop == korva::ui::kSrcPaint ? (s | d) : (s ^ d);
                    }
                    ASSERT_EQ(dc.get_pixel(x, y), want) << std::hex << rop << std::dec << " at " << x << "," << y << " case " << c.x << "," << c.y;
                }
        }
    }
}

// Unrotated text must lie right of and below its point; turned by 900 it must lie right of and
// above it.
TEST(PainterDc, TextByItsTopLeftAndUpwardWithEscapement900) {
    RasterDc dc(120, 120);
    dc.set_bk_mode(korva::ui::kTransparent);
    dc.text_out(30, 20, "HHH");
    auto flat = ink(dc);
    ASSERT_FALSE(flat.empty());
    for (auto [x, y] : flat) {
        EXPECT_GE(x, 30);
        EXPECT_GE(y, 20);
    }
    const auto extent = dc.text_extent("HHH");

    RasterDc up(120, 120);
    up.set_bk_mode(korva::ui::kTransparent);
    korva::ui::LogFont font;
    // 900 tenths of a degree, a quarter turn counterclockwise.
    font.lfEscapement = font.lfOrientation = 900;
    up.select_font(font);
    up.text_out(30, 100, "HHH");
    const auto turned = ink(up);
    ASSERT_FALSE(turned.empty());
    // Both start values lie beyond what the loop is expected to find, so the first pixels replace
    // them.
    int min_y = 1000, max_x = 0;
    for (auto [x, y] : turned) {
        EXPECT_GE(x, 30);
        EXPECT_LE(y, 100);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
    }
    EXPECT_GT(100 - min_y, max_x - 30);  // runs upward: longer than wide
    EXPECT_EQ(up.text_extent("HHH"), extent);  // extents along the baseline
}

}  // namespace

// Also drawn by the font test with other fonts present.
void draw_reference_scene(RasterDc& dc) {
    // The steps build on each other and their order shows in the picture: ground, shapes, text,
    // symbol and finally the XOR frame. The context is left with the XOR operation and the white
    // pen set.
    dc.select_brush({false, rgb(230, 230, 230)});
    dc.select_pen({PenStyle::Null, 1, 0});
    // One more than 160 x 120, because an unframed fill stops one pixel short of its far edges;
    // with the exact size, the last column and row would stay white.
    dc.rectangle(0, 0, 161, 121);
    draw_shapes(dc);
    dc.set_text_color(rgb(128, 0, 0));
    dc.set_bk_color(rgb(255, 255, 255));
    korva::ui::LogFont font;
    font.lfHeight = -14;
    font.set_face("Times New Roman");
    dc.select_font(font);
    // The background mode is still opaque here, so the text stands on a white box; the upward text
    // below has none.
    dc.text_out(100, 5, "Abc");
    font.lfEscapement = 900;
    font.set_face("Arial");
    dc.select_font(font);
    dc.set_bk_mode(korva::ui::kTransparent);
    dc.text_out(140, 110, "Upward");

    // White where the picture is to be kept, black where the symbol goes. The symbol image is the
    // reverse, coloured on black, with the same ellipse so that the two fit exactly.
    RasterDc mask(20, 20, rgb(255, 255, 255));
    mask.select_brush({false, rgb(0, 0, 0)});
    mask.select_pen({PenStyle::Null, 1, 0});
    mask.ellipse(2, 2, 19, 19);
    RasterDc symbol(20, 20, rgb(0, 0, 0));
    symbol.select_brush({false, rgb(255, 0, 0)});
    symbol.select_pen({PenStyle::Null, 1, 0});
    symbol.ellipse(2, 2, 19, 19);
    // AND first cuts a black hole and OR then fills it. On the grey ground 230 stays 230 outside
    // the disc, while inside it becomes 0 and then red. The other way round, the mask would
    // blacken the symbol.
    dc.bit_blt(100, 60, 20, 20, mask, 0, 0, korva::ui::kSrcAnd);
    dc.bit_blt(100, 60, 20, 20, symbol, 0, 0, korva::ui::kSrcPaint);

    dc.set_rop2(korva::ui::kR2XorPen);
    dc.select_pen({PenStyle::Solid, 1, rgb(255, 255, 255)});
    dc.select_brush({true, 0});
    // Inverts a frame five pixels away from the 20 x 20 symbol on all sides.
    dc.rectangle(95, 55, 125, 85);
}

namespace {

// The scene contains text, so its pixels depend on the fonts present; hence the check for them
// comes before anything is drawn.
TEST(PainterDc, ReferenceSceneEqualsItsGolden) {
    KORVA_SKIP_GOLDEN_WITHOUT_FONTS();
    RasterDc dc(160, 120);
    draw_reference_scene(dc);
    EXPECT_EQ(korva::ui::compare_with_golden(dc.to_dib(), kUiTestData + "/reference_scene.bmp"), "");
}

}  // namespace

namespace {

TEST(AppStart, NumbersKeepTheDecimalPoint) {
    // A null locale only asks for the current setting and changes nothing. Under a locale with a
    // decimal comma, the text below would come out as 1,5.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

}  // namespace
