// Grid layout, cell frames and labels of a matrix of plots.
#include "gui/shared/drawing/cell_layout.h"

#include <algorithm>

#include "gui/shared/drawing/anacore_dc.h"

namespace korva::gui {
namespace {

constexpr const char* kLabelSample = "ABWabw123";
constexpr const char* kNumberSample = "123456789.-+eE";

int SampleHeight(Dc& dc, const std::optional<LogFont>& font) {
    if (!font) return dc.text_extent(kLabelSample).cy;
    const LogFont previous = dc.select_font(*font);
    const int h = dc.text_extent(kLabelSample).cy;
    dc.select_font(previous);
    return h;
}

bool Selected(const HeaderStyle& h, int i) {
    return h.selection && i >= 0 && static_cast<std::size_t>(i) < h.selection->size() && (*h.selection)[static_cast<std::size_t>(i)];
}

const char* NameOf(CNameList* names, int i) { return names ? names->GetName(i) : ""; }

}  // namespace

void DrawCellLabel(const HeaderStyle& header, Dc& dc, int left, int top, int right, int bottom, const char* text,
                   int mode) {
    ColorRef textColor = static_cast<ColorRef>(mode), backColor = static_cast<ColorRef>(mode);
    korva::ui::Brush previousBrush;
    korva::ui::Pen previousPen;
    const bool selects = mode == 0 || mode == 1;
    if (selects) {
        previousBrush = dc.select_brush(mode == 0 ? header.brush : header.selectedBrush);
        previousPen = dc.select_pen(mode == 0 ? header.pen : header.selectedPen);
        textColor = mode == 0 ? header.textColor : header.selectedTextColor;
        backColor = mode == 0 ? header.backColor : header.selectedBackColor;
    }
    MyRectangle(AsAnacoreDc(dc), 1, left, top, right, bottom);
    MyDrawText(AsAnacoreDc(dc), left + 1, top + 1, right - 1, bottom - 1, textColor, backColor, header.textMode,
               text ? text : "");
    if (selects) {
        dc.select_brush(previousBrush);
        dc.select_pen(previousPen);
    }
}

int LayoutGridCells(HeaderStyle* left, HeaderStyle* top, int extraTop, int extraLeft, bool leftLabels,
                    bool topLabels, const Rect& area, Dc& dc, GridCounts& g, CNameList* columnNames,
                    CNameList* rowNames, bool draw) {
    const int W = area.right - area.left - extraLeft;
    const int H = area.bottom - area.top - extraTop;
    if (left && leftLabels && left->textMode == 1) {
        left->size = std::max(W / 25, 14);
        left->size = std::max(left->size, 2 * SampleHeight(dc, left->font));
    }
    if (top && topLabels) top->size = std::max(top->size, static_cast<int>(1.5 * SampleHeight(dc, top->font)));
    const int L = left ? left->size : 0;
    const int T = top ? top->size : 0;

    bool rowsComputed = false;
    if (g.rowCount > 0) {
        g.cellHeight = (H - T) / g.rowCount;
    } else {
        if (g.cellHeight <= 0) g.cellHeight = static_cast<int>(1.5 * dc.text_extent(kNumberSample).cy);
        if (H - g.cellHeight - T < 0 || g.cellHeight < 1) return 0;
        g.rowCount = (H - T) / g.cellHeight;
        rowsComputed = true;
    }
    if (g.columnCount > 0) {
        g.cellWidth = (W - L) / g.columnCount;
    } else {
        if (g.cellWidth <= 0) g.cellWidth = dc.text_extent(kNumberSample).cx / 2 + 2;
        if (W - L < g.cellWidth) {
            g.cellWidth = W - L;
            if (W - L <= 0) return 0;
        }
        g.columnCount = (W - L) / g.cellWidth;
        return 1;
    }
    // Cells narrower or lower than a pixel hold nothing.
    if (g.cellWidth < 1 || g.cellHeight < 1) return 0;
    if (rowsComputed || !draw) return 1;

    g.columnEdges.assign(static_cast<std::size_t>(g.columnCount) + 1, 0);
    g.rowEdges.assign(static_cast<std::size_t>(g.rowCount) + 1, 0);
    g.columnEdges[0] = area.left + L + extraLeft;
    for (int i = 1; i <= g.columnCount; ++i) g.columnEdges[i] = g.columnEdges[i - 1] + g.cellWidth;
    g.columnEdges.back() = std::min(g.columnEdges.back(), area.right);
    g.rowEdges[0] = area.top + T;
    for (int j = 1; j <= g.rowCount; ++j) g.rowEdges[j] = g.rowEdges[j - 1] + g.cellHeight;
    g.rowEdges.back() = std::min(g.rowEdges.back(), area.bottom);

    for (int i = 0; i < g.columnCount; ++i)
        for (int j = 0; j < g.rowCount; ++j)
            MyRectangle(AsAnacoreDc(dc), 0, g.columnEdges[i], g.rowEdges[j], g.columnEdges[i + 1], g.rowEdges[j + 1]);
    if (L <= 0 && T <= 0) return 1;

    const int previousMode = dc.set_bk_mode(korva::ui::kTransparent);
    const unsigned previousAlign = dc.set_text_align(korva::ui::kTaLeft | korva::ui::kTaTop);
    {
        const korva::ui::Brush corner{false, top ? top->backColor : left->backColor};
        const korva::ui::Brush previous = dc.select_brush(corner);
        dc.rectangle(area.left, area.top, g.columnEdges[0] + 1, g.rowEdges[0] + 1);
        dc.select_brush(previous);
    }
    auto withFont = [&](const HeaderStyle& h, auto&& body) {
        const LogFont previous = h.font ? dc.select_font(*h.font) : dc.current_font();
        body();
        if (h.font) dc.select_font(previous);
    };
    if (left && leftLabels)
        withFont(*left, [&] {
            for (int j = 0; j < g.rowCount; ++j)
                DrawCellLabel(*left, dc, area.left, g.rowEdges[j], g.columnEdges[0] - extraLeft + 1, g.rowEdges[j + 1] + 1,
                              NameOf(rowNames, j), Selected(*left, j) ? 1 : 0);
        });
    dc.set_text_align(previousAlign);
    if (top && topLabels)
        withFont(*top, [&] {
            for (int i = 0; i < g.columnCount; ++i)
                DrawCellLabel(*top, dc, g.columnEdges[i], area.top, g.columnEdges[i + 1] + 1, g.rowEdges[0] + 1,
                              NameOf(columnNames, i), Selected(*top, i) ? 1 : 0);
        });
    dc.set_bk_mode(previousMode);
    return 1;
}

}  // namespace korva::gui
