// The cell grid of a plot object: how many rows and columns the whole grid has, how many a
// window shows at once, which cell is first on screen and which is current, and where the
// visible cells lie in the window. It draws nothing itself; the plot objects derive from it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/core/gdi_types.h"

namespace korva::gui {

class CGridObject {
public:
    CGridObject() = default;
    virtual ~CGridObject() = default;

    // Applies a scroll-bar code to the first visible column (row) and its scroll position; the
    // position argument is read by the thumb-position code only.
    void ScrollColumns(int code, int position);
    void ScrollRows(int code, int position);
    // Fills the edge arrays for the visible cells of the rectangle; 0 (arrays emptied) when a
    // visible count is 0 or memory is short.
    int LayoutCells(const korva::ui::Rect& rect);
    // 1 and the offsets from the first visible cell of the cell holding the point (left and top
    // edges inside, right and bottom outside); 0 outside every cell or without a layout.
    int HitTestCell(int x, int y, int16_t& col, int16_t& row) const;
    // The rectangle of a visible cell; false (and an empty rectangle) for offsets outside the
    // laid-out cells, so a stale offset never reads past the edge arrays.
    bool GetCellRect(korva::ui::Rect& out, int colOffset, int rowOffset) const;
    bool HasLayout() const { return !m_pColEdges.empty() && !m_pRowEdges.empty(); }

    korva::ui::Rect m_rcArea;
    std::vector<int> m_pColEdges;  // visible columns + 1 x coordinates
    std::vector<int> m_pRowEdges;  // visible rows + 1 y coordinates
    int m_nTotalRows = 0;
    int m_nTotalCols = 0;
    int m_nVisRows = 0;
    int m_nVisCols = 0;
    int m_nFirstRow = 0;
    int m_nFirstCol = 0;
    int m_nVScrollPos = 0;
    int m_nHScrollPos = 0;
    int m_nCurRow = 0;
    int m_nCurCol = 0;
    korva::ui::Rect m_rcSecond, m_rcThird;
};

}  // namespace korva::gui
