// The grid of a matrix of plots: how many cells fit into an area, their edges, the cell frames
// and the row and column labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/shared/name_list.h"
#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

// The labels at the left (one per row) or at the top (one per column).
struct HeaderStyle {
    int size = 0;      // width of the label column or height of the label row
    int textMode = 0;  // 0 horizontal, 1 vertical text
    ColorRef textColor = 0, backColor = 0xFFFFFF;
    ColorRef selectedTextColor = 0xFFFFFF, selectedBackColor = 0;
    std::optional<LogFont> font;
    korva::ui::Brush brush, selectedBrush;
    korva::ui::Pen pen, selectedPen;
    const std::vector<std::uint8_t>* selection = nullptr;  // non-zero: label i is selected
    // Vertical labels: every label the strip is to hold whole, so that a scroll keeps its
    // width (all rows, not only the visible ones); empty: the labels laid out.
    std::vector<std::string> wholeLabels;
};

struct GridCounts {
    int cellHeight = 0, cellWidth = 0;  // in and out; <= 0 asks for the text-based size
    int columnCount = 0, rowCount = 0;  // in and out; <= 0 asks how many fit
    std::vector<int> columnEdges, rowEdges;  // columnCount + 1 and rowCount + 1 when drawn
};

// Lays the grid out in the area (the counts that are not given are computed) and, with draw set
// and both counts given, fills the edges and draws the frames and labels. 0 when not even one
// cell (of at least one pixel) fits, else 1.
int LayoutGridCells(HeaderStyle* left, HeaderStyle* top, int extraTop, int extraLeft, bool leftLabels,
                    bool topLabels, const Rect& area, Dc& dc, GridCounts& grid, CNameList* columnNames,
                    CNameList* rowNames, bool draw);

// The lines in which a vertical label is written when it is longer than room along its cell,
// by the extents of the DC's font: broken at blanks only, a word longer than room being a line of
// its own (shortened where it is drawn, never split); without the blanks around the words.
std::vector<std::string> VerticalLabelLines(Dc& dc, std::string_view text, int room);

// One label box, a vertical label in as many lines as the box holds, a horizontal one shortened
// with ':' to the box when it is wider: mode 0 the header's colours, 1 its selected colours, any
// other value both colours (nothing selected).
void DrawCellLabel(const HeaderStyle& header, Dc& dc, int left, int top, int right, int bottom, const char* text,
                   int mode);

}  // namespace korva::gui
