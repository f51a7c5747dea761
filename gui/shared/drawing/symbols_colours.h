// The drawing primitives every plot shares: the standard palette, point symbols, rectangles with
// their own pen and fill, plot fonts, the three-line fit test and a few fills. None keeps state;
// every pen, brush and font selected here is selected back before the call returns.
#pragma once

#include <cstdint>

#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

inline constexpr int kStdColorCount = 21;
inline constexpr int kSymbolKindCount = 31;  // kinds 0 .. 30

// The palette colour when the low 16 bits of index, read as a signed number, lie in 0..20;
// otherwise index itself, so that a colour value passes through.
ColorRef GetStdColor(std::int32_t index);

// Point symbol of the kind centred at (x, y) with the context's pen and brush. 1 when drawn,
// 0 for a kind outside 0..30 (nothing drawn).
int DrawSymbol(Dc& dc, int x, int y, int kind);
// How far the symbol of the kind reaches from its centre, in pixels, in any direction (0 for a
// kind outside 0..30): a point that keeps this far from a border stays clear of it.
int SymbolReach(int kind);

// 1 when the symbol's byte in the fill table is 0 (drawn as an outline).
int IsHollowSymbol(const std::uint8_t* fillTable, int symbol);

// A rectangle with its own pen (width > 0 solid of that width, 0 dotted, -1 none, other widths
// the context's pen) and, with fill mode 1, a solid fill; the outline includes (right, bottom).
void DrawFilledRect(Dc& dc, int fillMode, int left, int top, int right, int bottom, int penWidth,
                    ColorRef penColor, ColorRef fillColor);

// (left, top) -> (right, top) -> (right, bottom) -> (left, bottom) -> (left, top), current pen.
void DrawRectOutline(Dc& dc, int left, int top, int right, int bottom);

// An upright copy of the source font (height unused), or Times New Roman of height pixels.
LogFont CreatePlotFont(const LogFont* source, int height);

// A line from (x0, y0) to (x1, y1), its last pixel left out.
void DrawLine(Dc& dc, int x0, int y0, int x1, int y1);

// 1 when three lines of the context's font fit the height; lineOffset gets 1, and the distance
// of two stacked lines (text height + 2) when they fit.
int FitTextLines(Dc& dc, int height, int& lineOffset);

// [left, right) x [top, bottom) in the colour, outline included.
void FillSolidRect(Dc& dc, int left, int top, int right, int bottom, ColorRef color);

// A square of half size s around (x, y) drawn with an exclusive-or pen: twice erases it.
void XorSquareMarker(Dc& dc, int x, int y, int halfSize, ColorRef color);

// Every element set to value; returns value.
int FillInts(int count, int* array, int value);

}  // namespace korva::gui
