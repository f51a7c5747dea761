/*
 * Scrolls a cell grid and maps between window points and visible cells. Scrolling turns a
 * scroll-bar code into a first visible index, clamps it and stores it as the scroll position too;
 * columns and rows share this one path. LayoutCells turns the visible counts and a rectangle into
 * two arrays of cell edges, and HitTestCell and GetCellRect read those arrays only, so it has to
 * run before them and again whenever the rectangle or a visible count changes. Scrolling leaves
 * the edges as they are, since cells are addressed by their offset from the first visible one.
 */
#include "gui/plotbase/grid_object.h"

#include <new>

#include "platform/ui/core/scroll_codes.h"

namespace korva::gui {

namespace {

// The new first index for a code, or the old one when the code moves nothing; bottom is the
// index the end code gives.
bool ScrollTarget(int code, int position, int first, int visible, int bottom, int& target) {
    // The targets are raw and may lie outside the grid; ApplyScroll clamps them.
    switch (code) {
        case korva::ui::kSbLineUp: target = first - 1; return true;
        case korva::ui::kSbLineDown: target = first + 1; return true;
        case korva::ui::kSbPageUp: target = first - visible; return true;
        case korva::ui::kSbPageDown: target = first + visible; return true;
        case korva::ui::kSbThumbPosition: target = position; return true;
        case korva::ui::kSbTop: target = 0; return true;
        case korva::ui::kSbBottom: target = bottom; return true;
        default: return false;  // thumb track, end of scrolling and anything above
    }
}

// Keeps the first index between 0 and total - visible. With 10 columns, 4 visible and the first at
// 5, a page down aims at 9 and stops at 6. A code that moves nothing leaves both outputs
// untouched.
void ApplyScroll(int code, int position, int total, int visible, int& first, int& scrollPos) {
    int target = first;
    if (!ScrollTarget(code, position, first, visible, total - visible, target)) return;
    const int last = total - visible;
    if (target > last) target = last;
    // This clamp has to come second: with 3 columns and 4 slots the last first index is -1, and
    // only this line brings it back to 0.
    if (target < 0) target = 0;
    first = scrollPos = target;
}

}  // namespace

void CGridObject::ScrollColumns(int code, int position) {
    ApplyScroll(code, position, m_nTotalCols, m_nVisCols, m_nFirstCol, m_nHScrollPos);
}

void CGridObject::ScrollRows(int code, int position) {
    // The bottom code shows the last row, as the end code of the columns shows the last column.
    ApplyScroll(code, position, m_nTotalRows, m_nVisRows, m_nFirstRow, m_nVScrollPos);
}

int CGridObject::LayoutCells(const korva::ui::Rect& rect) {
    if (m_nVisCols <= 0 || m_nVisRows <= 0) {
        m_pColEdges.clear();
        m_pRowEdges.clear();
        return 0;
    }
    try {
        m_pColEdges.assign(static_cast<size_t>(m_nVisCols) + 1, 0);
        m_pRowEdges.assign(static_cast<size_t>(m_nVisRows) + 1, 0);
    } catch (const std::bad_alloc&) {
        // Both arrays are emptied, since a failure on the second would otherwise leave new column
        // edges beside old row edges.
        m_pColEdges = {};
        m_pRowEdges = {};
        return 0;
    }
    // Whole-number division gives all cells one size and leaves the remainder blank at the right
    // and bottom: a width of 103 over 4 columns gives 25 each and 3 pixels over.
    const int cellH = rect.height() / m_nVisRows;
    const int cellW = rect.width() / m_nVisCols;
    m_pColEdges[0] = rect.left;
    for (int i = 0; i < m_nVisCols; ++i) m_pColEdges[static_cast<size_t>(i) + 1] = m_pColEdges[static_cast<size_t>(i)] + cellW;
    m_pRowEdges[0] = rect.top;
    for (int j = 0; j < m_nVisRows; ++j) m_pRowEdges[static_cast<size_t>(j) + 1] = m_pRowEdges[static_cast<size_t>(j)] + cellH;
    return 1;
}

// On 0 the caller's col and row are unchanged. The grid's own column is m_nFirstCol plus the
// offset.
int CGridObject::HitTestCell(int x, int y, int16_t& col, int16_t& row) const {
    if (!HasLayout()) return 0;
    // The counts come from the arrays, not from m_nVisCols and m_nVisRows, which may have changed
    // since the layout.
    const int cols = static_cast<int>(m_pColEdges.size()) - 1;
    const int rows = static_cast<int>(m_pRowEdges.size()) - 1;
    for (int i = 0; i < cols; ++i) {
        if (x < m_pColEdges[static_cast<size_t>(i)] || x >= m_pColEdges[static_cast<size_t>(i) + 1]) continue;
        for (int j = 0; j < rows; ++j) {
            if (y < m_pRowEdges[static_cast<size_t>(j)] || y >= m_pRowEdges[static_cast<size_t>(j) + 1]) continue;
            col = static_cast<int16_t>(i);
            row = static_cast<int16_t>(j);
            return 1;
        }
    }
    return 0;
}

bool CGridObject::GetCellRect(korva::ui::Rect& out, int colOffset, int rowOffset) const {
    out = {};
    if (!HasLayout()) return false;
    // A cell needs the edge after it as well, so with 5 column edges the last valid offset is 3.
    if (colOffset < 0 || rowOffset < 0 || colOffset + 1 >= static_cast<int>(m_pColEdges.size()) ||
        rowOffset + 1 >= static_cast<int>(m_pRowEdges.size()))
        return false;
    out = {m_pColEdges[static_cast<size_t>(colOffset)], m_pRowEdges[static_cast<size_t>(rowOffset)],
           m_pColEdges[static_cast<size_t>(colOffset) + 1], m_pRowEdges[static_cast<size_t>(rowOffset) + 1]};
    return true;
}

}  // namespace korva::gui
