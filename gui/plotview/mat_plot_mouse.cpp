// The matrix object's mouse, scroll bars and brushing: the current cell, the read-out of the
// mouse position and of the nearest case in the status bar, scrolling by cells, and the brush
// rectangle that marks the cases inside it in every cell.
#include <algorithm>
#include <cstdio>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

bool IsEmpty(const ui::Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

ui::Rect Intersect(const ui::Rect& a, const ui::Rect& b) {
    ui::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? ui::Rect{} : r;
}

ui::Rect Offset(const ui::Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

bool CMatPlotObject::GetBrushCell(int& col, int& row) const {
    if (m_nBrushKind < 1) {
        col = m_nCurCol - m_nFirstCol, row = m_nCurRow - m_nFirstRow;
    } else {
        col = m_nBrushCol - m_nFirstCol, row = m_nBrushRow - m_nFirstRow;
    }
    return col >= 0 && row >= 0 && col < m_nVisCols && row < m_nVisRows;
}

void CMatPlotObject::StoreBrushInCell(const ui::Rect& r, int colOffset, int rowOffset) {
    ui::Rect cell;
    if (!GetCellRect(cell, colOffset, rowOffset)) return;
    m_rcBrushInCell = Offset(r, -cell.left, -cell.top);
    const int w = std::max(cell.width(), 1), h = std::max(cell.height(), 1);
    m_rcBrushUnits = {ui::mul_div(m_rcBrushInCell.left, kCodedRange, w), ui::mul_div(m_rcBrushInCell.top, kCodedRange, h),
                      ui::mul_div(m_rcBrushInCell.right, kCodedRange, w), ui::mul_div(m_rcBrushInCell.bottom, kCodedRange, h)};
}

ui::Rect CMatPlotObject::BrushFromUnits(int colOffset, int rowOffset) const {
    ui::Rect cell;
    if (!GetCellRect(cell, colOffset, rowOffset)) return {};
    const int w = cell.width(), h = cell.height();
    const ui::Rect in{ui::mul_div(m_rcBrushUnits.left, w, kCodedRange), ui::mul_div(m_rcBrushUnits.top, h, kCodedRange),
                      ui::mul_div(m_rcBrushUnits.right, w, kCodedRange), ui::mul_div(m_rcBrushUnits.bottom, h, kCodedRange)};
    return Offset(in, cell.left, cell.top);
}

ui::Rect CMatPlotObject::FitBrushToCell(const ui::Rect& r) {
    ui::Rect best;
    long long bestArea = 0;
    int bestCol = -1, bestRow = -1;
    for (int c = 0; c < m_nVisCols; ++c) {
        for (int j = 0; j < m_nVisRows; ++j) {
            if (IsDiagonal(c, j)) continue;
            ui::Rect cell;
            if (!GetCellRect(cell, c, j)) continue;
            const ui::Rect part = Intersect(cell, r);
            const long long area = static_cast<long long>(part.width()) * part.height();
            if (area > bestArea) best = part, bestArea = area, bestCol = c, bestRow = j;
        }
    }
    if (bestCol < 0) return {};
    StoreBrushInCell(best, bestCol, bestRow);
    m_nBrushCol = m_nFirstCol + bestCol;
    m_nBrushRow = m_nFirstRow + bestRow;
    return best;
}

void CMatPlotObject::DrawBrushRect(ui::Dc& dc, const ui::Rect& r) {
    int col = 0, row = 0;
    if (!GetBrushCell(col, row) || !m_bBrushMode || IsEmpty(r)) return;
    const int rop = dc.set_rop2(m_nXorRop);
    const ui::ColorRef colour = m_pColors.size() > 8 ? m_pColors[8] : 0;
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, colour});
    const ui::Brush brush = dc.select_brush({true, 0});
    dc.rectangle(r.left, r.top, r.right, r.bottom);
    // The handles: squares just inside the outline at the corners and the middles of the sides
    // (where the sides are long enough), none touching the outline or another, so that every
    // pixel is inverted once and a second drawing takes them away.
    dc.select_pen({ui::PenStyle::Null, 1, 0});
    dc.select_brush({false, colour});
    const int s = m_brushTracker.handle_size;
    const ui::Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    const bool corners = in.width() >= 2 * s + 1 && in.height() >= 2 * s + 1;
    const bool sidesH = in.width() >= 3 * s + 2, sidesV = in.height() >= 3 * s + 2;
    const int midX = in.left + (in.width() - s) / 2, midY = in.top + (in.height() - s) / 2;
    // Without a pen a rectangle fills up to its right and bottom edges, these not included.
    auto square = [&](int x, int y) { dc.rectangle(x, y, x + s + 1, y + s + 1); };
    if (corners) {
        square(in.left, in.top);
        square(in.right - s, in.top);
        square(in.right - s, in.bottom - s);
        square(in.left, in.bottom - s);
    }
    if (corners && sidesH) {
        square(midX, in.top);
        square(midX, in.bottom - s);
    }
    if (corners && sidesV) {
        square(in.left, midY);
        square(in.right - s, midY);
    }
    dc.select_brush(brush);
    dc.select_pen(pen);
    dc.set_rop2(rop);
}

void CMatPlotObject::DrawCellFrame(int colOffset, int rowOffset, int colorIndex) {
    ui::Rect cell;
    // Only cells inside the visible grid: a current cell scrolled out of view has no frame.
    if (m_nZoomLevel != 0 || colOffset >= m_nVisCols || rowOffset >= m_nVisRows || !GetCellRect(cell, colOffset, rowOffset))
        return;
    ui::Dc& dc = m_pView->backing();
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 1, m_pColors.at(static_cast<size_t>(colorIndex))});
    dc.move_to(cell.left, cell.top);
    dc.line_to(cell.right, cell.top);
    dc.line_to(cell.right, cell.bottom);
    dc.line_to(cell.left, cell.bottom);
    dc.line_to(cell.left, cell.top);
    dc.select_pen(pen);
}

void CMatPlotObject::ShowOnScreen() { m_pView->update(); }

void CMatPlotObject::OnMouseMove(unsigned flags, int x, int y) {
    (void)flags;
    if (tracking_ != Tracking::kNone) {
        ui::Dc& dc = m_pView->backing();
        if (tracking_ == Tracking::kBrush) {
            // The brush itself follows the drag (no outline of the tracker's own), its cases
            // recoloured at every step.
            m_brushTracker.move({x, y}, nullptr);
            ApplyBrushRect(true);
        } else if (IsEmpty(pressBrush_)) {
            rubberBand_.move({x, y}, &dc);
        } else {
            // A band drawn while a brush was placed is the brush as it grows: its part in the
            // cell it covers most is drawn and brushes at every step.
            rubberBand_.move({x, y}, nullptr);
            if (const ui::Rect band = ui::normalized(rubberBand_.rect); !IsEmpty(band)) {
                m_brushTracker.rect = band;
                ApplyBrushRect(true);
            }
        }
        ShowOnScreen();
        // The read-out follows the drag; the nearest case, a pass over every case, waits for the
        // mouse to move free again, so that a drag step stays as quick as the brush it places.
        ShowPosition(x, y, false);
        return;
    }
    // Over the brush the cursor shows what a press there does (resize by a handle, move).
    const ui::CursorKind cursor = m_bBrushMode && !IsEmpty(m_rcBrushWork) ? ui::cursor_of(m_brushTracker.cursor_at({x, y}))
                                                                         : ui::CursorKind::kArrow;
    if (ui::widget_cursor(*m_pView) != cursor) ui::set_widget_cursor(*m_pView, cursor);
    ShowPosition(x, y, true);
}

void CMatPlotObject::ShowPosition(int x, int y, bool nearest) {
    int16_t c = 0, r = 0;
    if (!HasLayout() || !HitTestCell(x, y, c, r)) return;
    m_ptMouse = {x, y};
    if (IsDiagonal(c, r)) return;
    ui::Rect cell;
    GetCellRect(cell, c, r);
    const int w = cell.width() - 2 * m_nMarginX, h = cell.height() - 2 * m_nMarginY;
    int p = x - cell.left - m_nMarginX;
    if (p < 0) p = 0;
    if (p > w) p = cell.width() - m_nMarginX;
    int q = cell.bottom - y - m_nMarginY;
    if (q < 0) q = 0;
    if (q > h) q = cell.height() - m_nMarginY;
    const double hor = PixelToValue(m_nFirstCol + c, m_pColVars.data(), 0, p, w);
    const double ver = PixelToValue(m_nFirstRow + r, m_pRowVars.data(), m_bSymmetric ? 0 : m_nCols, q, h);
    ui::MainFrame* frame = record_.frame;
    char text[64];
    if (frame) {
        // During a drag the panes are painted with the drag's own redraw, not each on its own.
        std::snprintf(text, sizeof text, "HOR=%.4g", hor);
        frame->set_status_text(1, text, m_pView, nearest);
        std::snprintf(text, sizeof text, "VER=%.4g", ver);
        frame->set_status_text(2, text, m_pView, nearest);
    }
    if (!nearest) return;
    int added = 0;
    m_nHotObject = FindNearestCase(Cells(), m_nCases, x, y, c, r, true, nullptr, nullptr, added);
    std::string object = "OBJ:";
    const std::string& ids = *m_pDoc->m_dataSet->labels;
    if (m_nHotObject >= 0 && m_nCases > 0) {
        const size_t width = ids.size() / static_cast<size_t>(m_nCases);
        object += ids.substr(static_cast<size_t>(m_nHotObject) * width, width);
    }
    if (frame) frame->set_status_text(0, object, m_pView);
}

void CMatPlotObject::OnLButtonDown(unsigned flags, int x, int y) {
    (void)flags;
    int16_t c = 0, r = 0;
    const bool hit = HasLayout() && HitTestCell(x, y, c, r);
    m_bCellChanged = 0;
    if (m_nZoomLevel == 0 && hit && (m_nFirstCol + c != m_nCurCol || m_nFirstRow + r != m_nCurRow)) {
        m_bCellChanged = 1;
        DrawCurrentFrame(1);
        m_nCurCol = m_nFirstCol + c;
        m_nCurRow = m_nFirstRow + r;
        RedrawCurrentFrame();
        ShowOnScreen();
        RefreshCellInfo();
        UpdateZoomChild();
    }
    if (m_nBrushKind == 0 || !hit || IsDiagonal(c, r)) return;
    ui::Rect cell;
    GetCellRect(cell, c, r);
    m_brushTracker.SetLimits(m_rcCells, cell);
    ui::Dc& dc = m_pView->backing();
    pressBrush_ = IsEmpty(m_rcBrushWork) ? ui::Rect{} : m_rcBrush;
    if (!IsEmpty(m_rcBrushWork) && m_brushTracker.hit_test({x, y}) != ui::RectTracker::kHitNothing) {
        m_brushTracker.set_bounds(m_rcCells);
        if (m_brushTracker.press({x, y}, nullptr, false)) tracking_ = Tracking::kBrush;
        ShowOnScreen();
        return;
    }
    // Outside the brush (or with none yet) a drag draws a new one; a click in another cell moves
    // the placed brush there.
    pressInOtherCell_ = !IsEmpty(pressBrush_) && Offset(m_rcBrushInCell, cell.left, cell.top) != m_rcBrush;
    rubberBand_ = ui::RectTracker({x, y, x, y}, ui::RectTracker::kSolidLine);
    rubberBand_.set_bounds(m_rcCells);
    // The first brush is drawn as a band (inverted), a new one as the brush itself.
    rubberBand_.press_rubber_band({x, y}, IsEmpty(pressBrush_) ? &dc : nullptr, m_bCanInvert != 0);
    m_ptMouse = {x, y};
    tracking_ = Tracking::kRubberBand;
    ShowOnScreen();
}

void CMatPlotObject::OnLButtonDblClk(unsigned flags, int x, int y) {
    (void)flags;
    int16_t c = 0, r = 0;
    if (HasLayout() && HitTestCell(x, y, c, r)) OnCellInfo();
}

void CMatPlotObject::OnLButtonUp(unsigned flags, int x, int y) {
    (void)flags;
    const Tracking was = tracking_;
    tracking_ = Tracking::kNone;
    ui::Dc& dc = m_pView->backing();
    if (was == Tracking::kBrush) {
        if (m_brushTracker.release({x, y}, nullptr)) m_rcBrushWork = m_brushTracker.rect;
        // The live steps brushed already: where the last one placed the brush, the zoom and
        // rotation windows are told; elsewhere the step at the release places it.
        if (ui::normalized(m_brushTracker.rect) == m_rcBrush) {
            m_rcBrushWork = m_rcBrush;
            if (m_rcBrush != pressBrush_) {
                NotifyRotationWindow(ids::kHintBrushChanged);
                UpdateZoomChild();
            }
        } else {
            ApplyBrushRect();
        }
        ShowOnScreen();
    } else if (was == Tracking::kRubberBand) {
        const bool first = IsEmpty(pressBrush_);
        const bool drawn = rubberBand_.release({x, y}, first ? &dc : nullptr);
        if (first) FinishBrushPlacement(drawn);
        else FinishNewBrush(drawn, x, y);
    }
}

void CMatPlotObject::FinishNewBrush(bool drawn, int x, int y) {
    if (drawn) {
        m_brushTracker.rect = ui::normalized(rubberBand_.rect);
        if (IsEmpty(FitBrushToCell(m_brushTracker.rect))) {
            // No cell it may brush: the brush of the press comes back (message 10047).
            m_brushTracker.rect = pressBrush_;
            ApplyBrushRect();
            ui::UiSession& session = m_pView->Session();
            ui::message_box(session, session.strings.load(ids::kBrushReplaced), session.strings.load(ids::kMainCaption),
                            ui::kMbOk | ui::kMbIconExclamation);
        } else {
            ApplyBrushRect();
        }
    } else if (pressInOtherCell_) {
        const int w = m_rcBrush.width(), h = m_rcBrush.height();
        m_brushTracker.rect = m_rcBrushWork = {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
        ApplyBrushRect();
    }
    ShowOnScreen();
}

void CMatPlotObject::FinishBrushPlacement(bool drawn) {
    if (drawn) {
        const ui::Rect fitted = FitBrushToCell(ui::normalized(rubberBand_.rect));
        m_brushTracker.rect = m_rcBrushWork = m_rcBrush = fitted;
    }
    if (IsEmpty(m_rcBrushWork)) {
        ui::UiSession& session = m_pView->Session();
        ui::message_box(session, session.strings.load(ids::kBrushClosed), session.strings.load(ids::kMainCaption),
                        ui::kMbOk | ui::kMbIconExclamation);
        m_rcBrushWork = {};
        m_nBrushKind = 0;
        m_bBrushMode = 0;
        ShowOnScreen();
        return;
    }
    DrawBrushRect(m_pView->backing(), m_rcBrush);
    ApplyBrushRect();
}

void CMatPlotObject::ApplyBrushRect(bool live) {
    m_rcBrushWork = m_brushTracker.rect;
    const ui::Rect fitted = FitBrushToCell(ui::normalized(m_rcBrushWork));
    ui::UiSession& session = m_pView->Session();
    if (IsEmpty(fitted)) {
        if (!live)
            ui::message_box(session, session.strings.load(ids::kBrushReplaced), session.strings.load(ids::kMainCaption),
                            ui::kMbOk | ui::kMbIconExclamation);
        m_rcBrushWork = m_brushTracker.rect = m_rcBrush;
        return;
    }
    m_rcBrushWork = fitted;
    ui::Dc& dc = m_pView->backing();
    DrawCurrentFrame(1);
    m_nCurCol = m_nBrushCol;
    m_nCurRow = m_nBrushRow;
    RedrawCurrentFrame();
    m_brushTracker.rect = m_rcBrushWork;
    DrawBrushRect(dc, m_rcBrush);
    m_rcBrush = m_rcBrushWork;
    const int col = m_nBrushCol - m_nFirstCol, row = m_nBrushRow - m_nFirstRow;
    StoreBrushInCell(m_rcBrush, col, row);
    BrushCellPoints(Cells(), m_nCases, col, row, m_rcBrush, m_pBrushState.data(), m_pCaseGroupCode.data(), m_nBrushColor);
    DrawCells(dc, {m_visRange[0], m_visRange[1]}, {m_visRange[2], m_visRange[3]}, 7);
    DrawBrushRect(dc, m_rcBrush);
    m_bDrawn = 0;
    ShowOnScreen();
    if (live) return;
    NotifyRotationWindow(ids::kHintBrushChanged);
    UpdateZoomChild();
}

// One scroll step over rows (vertical) or columns: the first visible cell moves, a line step
// shifts the band of cells and draws the one that came into view, any other step redraws all.
void CMatPlotObject::ScrollCells(bool rows, int code, int position) {
    if (m_nZoomLevel > 0 || !HasLayout()) return;
    int& first = rows ? m_nFirstRow : m_nFirstCol;
    const int oldFirst = first;
    if (rows) ScrollRows(code, position);
    else ScrollColumns(code, position);
    m_pView->set_scroll_pos(rows ? ui::kSbVert : ui::kSbHorz, rows ? m_nVScrollPos : m_nHScrollPos);
    if (first == oldFirst) return;
    ui::Dc& dc = m_pView->backing();
    const int newFirst = first;
    first = oldFirst;
    DrawCurrentFrame(1);
    if (m_bBrushMode) DrawBrushRect(dc, m_rcBrush);
    first = newFirst;
    if (m_bBrushMode) {
        int col = 0, row = 0;
        m_rcBrush = GetBrushCell(col, row) ? BrushFromUnits(col, row) : ui::Rect{};
        m_rcBrushWork = m_brushTracker.rect = m_rcBrush;
    }
    if (code == ui::kSbLineUp || code == ui::kSbLineDown) {
        const bool back = code == ui::kSbLineUp;
        const int step = back ? 1 : -1;
        if (rows) m_pView->scroll_window(0, step * m_nCellH, &m_rcRowBand);
        else m_pView->scroll_window(step * m_nCellW, 0, &m_rcColBand);
        const int index = back ? 0 : (rows ? m_nVisRows : m_nVisCols) - 1;
        DrawBand(rows ? m_rowLayout : m_colLayout, index, rows ? 'r' : 'c');
        if (rows) DrawCells(dc, {0, m_nVisCols - 1}, {index, index}, 8);
        else DrawCells(dc, {index, index}, {0, m_nVisRows - 1}, 8);
        DrawBrushRect(dc, m_rcBrush);
        RedrawCurrentFrame();
        ShowOnScreen();
    } else if (code != ui::kSbThumbTrack && code != ui::kSbEndScroll) {
        m_bDrawn = 0;
        m_pView->invalidate();
    }
}

void CMatPlotObject::OnVScroll(int code, int position) { ScrollCells(true, code, position); }
void CMatPlotObject::OnHScroll(int code, int position) { ScrollCells(false, code, position); }

}  // namespace korva::gui
