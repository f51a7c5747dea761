/*
 * Draws plot symbols and filled rectangles on small white raster contexts and checks the pixels
 * they leave. The pixel tests use a pure red pen and a pure blue brush, which ink() turns into a
 * map from position to colour letter, so that outline and fill can be told apart. These maps are
 * compared with a text file of expected pixels, with the reach the library reports, or with
 * counts. One further test compares a sheet of all symbols with a golden image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/qt/golden_image.h"
#include "platform/ui/qt/painter_dc.h"

namespace {

using namespace korva::gui;
using korva::ui::PenStyle;
using korva::ui::RasterDc;
using korva::ui::rgb;

const std::string kDrawingTestData = KORVA_DRAWING_TESTDATA;
constexpr ColorRef kPen = rgb(255, 0, 0), kBrush = rgb(0, 0, 255);

using Pixels = std::map<std::pair<int, int>, char>;

// White pixels are left out, and a colour that is neither pen nor brush becomes '?', so a blended
// or wrong colour fails a comparison instead of passing unseen.
Pixels ink(const RasterDc& dc) {
    Pixels out;
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x) {
            const ColorRef c = dc.get_pixel(x, y);
            if (c != 0xFFFFFF) out[{x, y}] = c == kPen ? 'r' : c == kBrush ? 'b' : '?';
        }
    return out;
}

TEST(SymbolPixels, RectangleLineAndPixelKindsMatchTheScriptsPixelSets) {
    std::ifstream in(kDrawingTestData + "/symbol_pixels.txt");
    ASSERT_TRUE(in);
    std::string line;
    int kinds = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int kind = 0;
        fields >> kind;
        Pixels expected;
        for (std::string item; fields >> item;) {
            int x = 0, y = 0;
            // An item is a colour letter, one character that is skipped, and then the position as
            // "x,y".
            ASSERT_EQ(std::sscanf(item.c_str() + 2, "%d,%d", &x, &y), 2);
            expected[{x, y}] = item[0];
        }
        // A fresh surface for each kind keeps the ink of one out of the next; the centre (10, 10)
        // leaves 10 pixels on every side.
        RasterDc dc(21, 21);
        dc.select_pen({PenStyle::Solid, 1, kPen});
        dc.select_brush({false, kBrush});
        ASSERT_EQ(DrawSymbol(dc, 10, 10, kind), 1);
        EXPECT_EQ(ink(dc), expected) << "kind " << kind;
        ++kinds;
    }
    // Without this count an empty or shortened data file would pass.
    EXPECT_EQ(kinds, 12);
}

TEST(SymbolPixels, EachKindsInkReachesItsReachAndNoFurther) {
    for (int kind = 0; kind <= 30; ++kind)
        for (bool filled : {false, true}) {
            RasterDc dc(21, 21);
            dc.select_pen({PenStyle::Solid, 1, kPen});
            dc.select_brush({!filled, kBrush});
            DrawSymbol(dc, 10, 10, kind);
            int farthest = 0;
            // Reach is the larger of the horizontal and vertical distances from the centre: a
            // pixel at (13, 8) counts as 3, not 5.
            for (const auto& [at, colour] : ink(dc))
                farthest = std::max({farthest, std::abs(at.first - 10), std::abs(at.second - 10)});
            EXPECT_EQ(farthest, SymbolReach(kind)) << "kind " << kind << (filled ? " filled" : " outlined");
        }
    EXPECT_EQ(SymbolReach(31), 0);
    EXPECT_EQ(SymbolReach(-1), 0);
}

TEST(SymbolPixels, AllKindsFilledAndOutlinedEqualTheirGolden) {
    RasterDc dc(kSymbolKindCount * 14, 30);
    dc.select_pen({PenStyle::Solid, 1, rgb(0, 0, 128)});
    for (int kind = 0; kind < kSymbolKindCount; ++kind) {
        dc.select_brush({false, rgb(0, 160, 0)});
        // Each kind has a strip 14 pixels wide, centred at x = 7, 21, 35 and so on, filled in the
        // upper row and outlined in the lower.
        DrawSymbol(dc, 7 + 14 * kind, 7, kind);
        dc.select_brush({true, 0});
        DrawSymbol(dc, 7 + 14 * kind, 22, kind);
    }
    // The first number past the last kind must be refused; this comes before the golden
    // comparison, so ink left by it would be in the compared picture.
    EXPECT_EQ(DrawSymbol(dc, 5, 5, kSymbolKindCount), 0);
    EXPECT_EQ(korva::ui::compare_with_golden(dc.to_dib(), kDrawingTestData + "/symbols.bmp"), "");
}

TEST(DrawFilledRectPixels, WidthMinusOneFillsWithoutBorderAndWidthZeroDotsIt) {
    RasterDc none(20, 20);
    DrawFilledRect(none, 1, 2, 2, 12, 12, -1, kPen, kBrush);
    const Pixels filled = ink(none);
    // Without a pen the fill keeps one pixel short on the right and bottom: [2, 11) x [2, 11).
    EXPECT_EQ(filled.size(), 81u);
    EXPECT_EQ(filled.count({10, 10}), 1u);
    EXPECT_EQ(filled.count({11, 11}), 0u);
    for (const auto& [at, c] : filled) EXPECT_EQ(c, 'b');

    RasterDc dotted(20, 20);
    DrawFilledRect(dotted, 0, 2, 2, 12, 12, 0, kPen, kBrush);
    int border = 0;
    for (const auto& [at, c] : ink(dotted)) {
        // A single blue pixel would fail here, so the interior must stay unfilled.
        EXPECT_EQ(c, 'r');
        ++border;
    }
    EXPECT_GT(border, 0);
    EXPECT_LT(border, 40);  // a solid outline of 10 x 10 with its corner would take 41
}

}  // namespace
