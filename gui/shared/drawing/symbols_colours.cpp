// Palette, symbols, rectangles, plot fonts and fills.
#include "gui/shared/drawing/symbols_colours.h"

#include <array>

#include "gui/shared/drawing/anacore_dc.h"

namespace korva::gui {
namespace {

using korva::ui::Brush;
using korva::ui::Pen;
using korva::ui::PenStyle;

// The position in this table is the palette index that GetStdColor looks up, so a reordering
// changes the colour of each stored index. A list shorter than kStdColorCount would still compile
// and leave black (0) at its end.
constexpr std::array<ColorRef, kStdColorCount> kStdColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
    0xC0C0C0, 0x00BF00, 0xBF0000, 0x00BFBF, 0xA0A0A0, 0x808080, 0xFF0000,
    0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0xFF4080};

// The points are offsets from (x, y), at most four of them because dx and dy hold four. The first
// point is not repeated at the end: the calls the tests record show the closing edge being drawn.
void Polygon(Dc& dc, int x, int y, std::initializer_list<std::array<int, 2>> points) {
    std::array<std::int32_t, 4> dx{}, dy{};
    int n = 0;
    for (const auto& p : points) {
        dx[n] = p[0];
        dy[n] = p[1];
        ++n;
    }
    Polylnrel(AsAnacoreDc(dc), n, 1, x, y, dx.data(), dy.data());
}

}  // namespace

void DrawLine(Dc& dc, int x0, int y0, int x1, int y1) {
    dc.move_to(x0, y0);
    dc.line_to(x1, y1);
}

ColorRef GetStdColor(std::int32_t index) {
    // The cast gives the low half its sign: 0x0000FFFF becomes -1 and fails the range check, while
    // 0x00030005 becomes 5 and picks 0x800080.
    const int low = static_cast<std::int16_t>(index & 0xFFFF);
    if (low >= 0 && low < kStdColorCount) return kStdColors[static_cast<std::size_t>(low)];
    return static_cast<ColorRef>(index);
}

int SymbolReach(int kind) {
    if (kind < 0 || kind >= kSymbolKindCount) return 0;
    // Kind 1 covers x to x + 1 and y to y + 1, so its reach is also 1.
    if (kind <= 4) return kind;                                  // a pixel, a 2 x 2 square, squares
    if (kind <= 7) return kind - 4;                              // diamonds
    // The table repeats the largest offset of each triangle written out in DrawSymbol, so the two
    // must change together. Kind 10 goes 3 up and sideways but only 2 down, and counts as 3.
    if (kind <= 13) return std::array{1, 2, 3, 3, 3, 4}[kind - 8];  // triangles
    // Two runs of five with the same radii 2 to 6: 14 and 19 give 2, 18 and 23 give 6.
    if (kind <= 23) return (kind <= 18 ? kind - 14 : kind - 19) + 2;  // circles
    if (kind <= 26) return kind - 22;                            // crosses
    if (kind == 27) return 1;
    return kind - 26;                                            // diagonal crosses
}

int DrawSymbol(Dc& dc, int x, int y, int kind) {
    if (kind < 0 || kind >= kSymbolKindCount) return 0;
    // The shapes below that use r take their size from SymbolReach, so drawing and reach agree.
    // The chain tests rising upper bounds, so each branch relies on the ones before it.
    const int r = SymbolReach(kind);
    if (kind == 0) {
        dc.pat_blt(x, y, 1, 1, korva::ui::kPatCopy);
    } else if (kind == 1) {
        dc.rectangle(x, y, x + 2, y + 2);
    } else if (kind <= 4) {
        dc.rectangle(x - r, y - r, x + r, y + r);
    } else if (kind <= 7) {
        Polygon(dc, x, y, {{-r, 0}, {0, -r}, {r, 0}, {0, r}});
    } else if (kind == 8) {
        Polygon(dc, x, y, {{-1, 1}, {0, -1}, {1, 1}});
    } else if (kind == 9) {
        Polygon(dc, x, y, {{-2, 2}, {0, -2}, {2, 2}});
    } else if (kind == 10) {
        Polygon(dc, x, y, {{-3, 2}, {0, -3}, {3, 2}});
    } else if (kind == 11) {
        Polygon(dc, x, y, {{-3, 3}, {0, -3}, {3, 3}});
    } else if (kind == 12) {
        // The right angle sits on the point itself, and the legs run left and up from it.
        Polygon(dc, x, y, {{0, 0}, {-3, 0}, {0, -3}});
    } else if (kind == 13) {
        Polygon(dc, x, y, {{0, 0}, {-4, 0}, {0, -4}});
    } else if (kind <= 23) {
        dc.ellipse(x - r, y - r, x + r, y + r);
    } else if (kind <= 26) {
        DrawLine(dc, x - r, y, x + r, y);
        // The horizontal line has already drawn the centre, so the upright starts one pixel away
        // on both sides. A second pass over the centre would undo it in an exclusive-or mode.
        DrawLine(dc, x, y - 1, x, y - r);
        DrawLine(dc, x, y + 1, x, y + r);
    } else if (kind == 27) {
        DrawLine(dc, x - 1, y - 1, x + 1, y + 1);
    } else {
        // The second diagonal in two pieces that leave the centre out.
        DrawLine(dc, x - r, y - r, x + r, y + r);
        DrawLine(dc, x - r, y + r, x - 1, y + 1);
        DrawLine(dc, x + r, y - r, x + 1, y - 1);
    }
    return 1;
}

int IsHollowSymbol(const std::uint8_t* fillTable, int symbol) {
    if (!fillTable || symbol < 0 || symbol >= kSymbolKindCount) return 0;
    return fillTable[symbol] == 0 ? 1 : 0;
}

void DrawFilledRect(Dc& dc, int fillMode, int left, int top, int right, int bottom, int penWidth,
                    ColorRef penColor, ColorRef fillColor) {
    // Widths below -1 select no pen here, so there is none to put back at the end.
    const bool ownPen = penWidth >= -1;
    Pen pen{PenStyle::Solid, penWidth, penColor};
    if (penWidth == -1) pen = {PenStyle::Null, 1, penColor};
    else if (penWidth == 0) pen = {PenStyle::Dot, 1, penColor};
    const Pen previousPen = ownPen ? dc.select_pen(pen) : Pen{};
    // The fill goes first so that the outline lies on top of it.
    if (fillMode == 1) {
        const Brush previousBrush = dc.select_brush({false, fillColor});
        dc.rectangle(left, top, right, bottom);
        dc.select_brush(previousBrush);
    }
    MyRectangle(AsAnacoreDc(dc), 0, left, top, right, bottom);
    if (ownPen) dc.select_pen(previousPen);
}

void DrawRectOutline(Dc& dc, int left, int top, int right, int bottom) {
    dc.move_to(left, top);
    dc.line_to(right, top);
    dc.line_to(right, bottom);
    dc.line_to(left, bottom);
    dc.line_to(left, top);
}

LogFont CreatePlotFont(const LogFont* source, int height) {
    LogFont font;
    if (source) {
        font = *source;
        font.lfEscapement = 0;
        font.lfOrientation = 0;
        return font;
    }
    // A negative lfHeight asks for the height of the characters rather than of the whole cell.
    font.lfHeight = -height;
    font.lfWeight = 400;
    font.lfOutPrecision = korva::ui::kOutTtOnlyPrecis;
    font.lfCharSet = 0;
    font.set_face("Times New Roman");
    return font;
}

int FitTextLines(Dc& dc, int height, int& lineOffset) {
    lineOffset = 1;
    const int h = dc.text_extent("Ag").cy;
    // The comparison is strict: with h = 13 a height of 39 fails and leaves lineOffset at 1, while
    // 40 passes and gives 15.
    if (3 * h >= height) return 0;
    lineOffset = h + 2;
    return 1;
}

void FillSolidRect(Dc& dc, int left, int top, int right, int bottom, ColorRef color) {
    const Brush previousBrush = dc.select_brush({false, color});
    // The pen has the fill's colour because the rectangle's border is drawn with the pen, not the
    // brush.
    const Pen previousPen = dc.select_pen({PenStyle::Solid, 1, color});
    dc.rectangle(left, top, right, bottom);
    dc.select_pen(previousPen);
    dc.select_brush(previousBrush);
}

void XorSquareMarker(Dc& dc, int x, int y, int halfSize, ColorRef color) {
    const Pen previousPen = dc.select_pen({PenStyle::Solid, 1, color});
    // The mode also governs the inside, which is filled with the context's own brush, so the same
    // call has to be repeated with the same brush to erase the marker.
    const int previousMode = dc.set_rop2(korva::ui::kR2XorPen);
    dc.rectangle(x - halfSize, y - halfSize, x + halfSize, y + halfSize);
    dc.set_rop2(previousMode);
    dc.select_pen(previousPen);
}

int FillInts(int count, int* array, int value) {
    // A null array or a count of 0 or less writes nothing, and value is still returned.
    for (int i = 0; array && i < count; ++i) array[i] = value;
    return value;
}

}  // namespace korva::gui
