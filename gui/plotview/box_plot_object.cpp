// The box-plot object's set-up, drawing, cell selection and row scrolling.
#include "gui/plotview/box_plot_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/plotbase/view_general.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/series.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr int kMarginLeft = 24, kMarginTop = 16, kMarginRight = 8, kMarginBottom = 16;
constexpr int kTickLength = 3;
constexpr int kLabelGap = 5;
constexpr int kTitleGap = 4;  // beside a cell's title, inside its cell
constexpr const char* kParallelTitle = "PARALLEL BOX_PLOT";
constexpr ui::ColorRef kWindowBackground = 0xFFFFFF;

// Gives the y of a value, with 4 pixels kept free at both ends of the plot. In a plot from 92 to
// 200 the scale 0 to 10 has 100 pixels, so 0 lies at 196, 5 at 146 and 10 at 96. A scale of no
// height puts every tick at the bottom end. The 4 has to match the record's vertical inset, or the
// ticks and the boxes drawn by DrawBox no longer line up.
int TickY(float tick, float lo, float hi, const ui::Rect& plot) {
    if (!(hi - lo > 0)) return plot.bottom - 4;
    return plot.bottom - static_cast<int>((tick - lo) * static_cast<float>(plot.height() - 8) / (hi - lo)) - 4;
}

}  // namespace

// Keeps plain pointers that the object does not own. This comes before Initialise, which uses the
// view without testing it.
void CBoxPlotObject::Attach(CViewGeneral& view, ui::Document& document) {
    m_pView = &view;
    m_pDoc = &document;
}

void CBoxPlotObject::Initialise() {
    // Moving the record out leaves the shared slot empty, so the next window cannot pick up the
    // same one. With no record waiting, m_pData stays null and Draw, the mouse and the scrolling
    // do nothing.
    m_pData = std::move(record_.g_pBoxPlotData);
    if (!m_pData) return;
    m_nVars = m_pData->m_nVars;
    m_nGroups = m_pData->m_nMode == 1 ? 1 : m_pData->m_nGroups;
    m_groupNumbers = m_pData->m_groupNumbers;
    if (m_groupNumbers.empty()) {
        // Numbers made here count from 0 and are marked as the object's own, which makes DrawCell
        // add 1: three groups are labelled 1, 2 and 3. Numbers that came with the record are shown
        // unchanged.
        for (int g = 0; g < m_nGroups; ++g) m_groupNumbers.push_back(g);
        m_bOwnsGroupNumbers = 1;
    }
    m_nFirstCol = m_nFirstRow = 0;
    m_nCurRow = m_nCurCol = 0;
    m_nVScrollPos = m_nHScrollPos = 0;
    m_colRange = {0, m_pData->m_nVisCols};
    m_rowRange = {0, m_pData->m_nVisRows};
    m_pView->set_scroll_pos(ui::kSbHorz, 0);
    m_pView->set_scroll_pos(ui::kSbVert, 0);
    m_nTotalCols = m_pData->m_nCols;
    m_nVisCols = m_pData->m_nVisCols;
    m_nVisRows = m_pData->m_nVisRows;
    // The row count is worked out again because the layout may have changed after the record was
    // built.
    if (m_nVisCols > 0) m_pData->m_nRows = m_nVars / m_nVisCols + (m_nVars % m_nVisCols ? 1 : 0);
    m_nTotalRows = m_pData->m_nRows;
    // The rows scroll by the vertical bar, shown while there are more rows than the window holds
    // (the columns always fit, so no horizontal bar); a page is the visible rows.
    m_pView->show_scroll_bar(ui::kSbVert, m_nTotalRows > m_nVisRows);
    m_pView->set_scroll_range(ui::kSbHorz, 0, m_nTotalCols - m_nVisCols);
    // The last position is the first row that still fills the window: 4 rows with 3 visible scroll
    // from 0 to 1.
    m_pView->set_scroll_range(ui::kSbVert, 0, m_nTotalRows - m_nVisRows);
    m_pView->set_scroll_page(ui::kSbVert, m_nVisRows);
    // Comes after the scroll bar is shown or hidden, because the minimum width includes the bar.
    FitTitles();
}

// Sets the view's minimum width so that the widest title fits its cell. With 2 visible columns, a
// widest title of 60 pixels and a bar of 16, that is 2 * (60 + 4) + 16 = 144. The font of the
// backing context is put back, as later drawing shares that context.
void CBoxPlotObject::FitTitles() {
    ui::Dc& dc = m_pView->backing();
    const ui::LogFont oldFont = dc.select_font(m_pData->m_lfVarNames);
    int widest = 0;
    if (m_pData->m_nMode == 1) {
        widest = dc.text_extent(kParallelTitle).cx;
    } else {
        for (const std::string& name : m_pData->m_names) widest = std::max(widest, dc.text_extent(name).cx);
    }
    dc.select_font(oldFont);
    // The client area holds the titles; the scroll bar stands beside it.
    const ui::ScrollBar* vertical = m_pView->scroll_bar_shown(ui::kSbVert) ? m_pView->scroll_bar(ui::kSbVert) : nullptr;
    const int bar = vertical ? vertical->width() : 0;
    m_pView->setMinimumWidth(std::max(m_nVisCols, 1) * (widest + kTitleGap) + bar);
}

// Index 0 fills the box, 1 the plot area, 2 draws the whiskers, 3 the median, 4 the mean, and 5
// fills the cell around the plot. A missing entry gives 0, black, instead of a read past the end.
ui::ColorRef CBoxPlotObject::Element(int i) const {
    const auto& colors = m_pData->m_pColors;
    return i < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(i)] : 0;
}

void CBoxPlotObject::Draw(ui::Dc& dc) {
    if (!m_pData || !m_pView) return;
    const ui::Rect area = m_pView->GetPrintRect(dc);
    // The cell edges are laid out anew for each target, as a page and the window differ in size.
    // The later steps all read those edges.
    if (!LayoutCells(area)) return;
    FillOutsideCells(dc, area);
    DrawCells(dc, m_colRange, m_rowRange);
    // OnVScroll moves the picture by this distance for one line, so it relies on an earlier draw.
    if (m_pRowEdges.size() >= 2) m_nRowHeight = m_pRowEdges[1] - m_pRowEdges[0];
    DrawSelectionFrame(dc, 16);
}

void CBoxPlotObject::FillOutsideCells(ui::Dc& dc, const ui::Rect& area) {
    // The strips the equal cells leave at the right and the bottom show the window's background.
    if (!HasLayout()) return;
    // One past the last edge, because DrawCell widens each cell by a pixel and the strip must not
    // cover that border.
    const int right = m_pColEdges.back() + 1, bottom = m_pRowEdges.back() + 1;
    if (right < area.right) FillSolidRect(dc, right, area.top, area.right, area.bottom, kWindowBackground);
    if (bottom < area.bottom) FillSolidRect(dc, area.left, bottom, area.right, area.bottom, kWindowBackground);
}

// Both ranges leave out their end and count from the first visible cell, not from the first
// variable; DrawCell adds the scroll offset.
void CBoxPlotObject::DrawCells(ui::Dc& dc, std::array<int, 2> cols, std::array<int, 2> rows) {
    for (int r = rows[0]; r < rows[1] && r < m_nVisRows; ++r)
        for (int c = cols[0]; c < cols[1] && c < m_nVisCols; ++c) DrawCell(dc, c, r);
}

ui::Rect CBoxPlotObject::BoxSlot(const ui::Rect& plot, int g) const {
    const int insetX = m_pData->InsetX(), insetY = m_pData->InsetY();
    const int w = plot.width() - 2 * insetX;
    const int groups = std::max(m_nGroups, 1);
    // Multiplying before dividing spreads the remainder: a width of 100 for 3 groups is cut at 0,
    // 33, 66 and 100, so the slots meet without gaps and the last ends at the inset.
    return {plot.left + insetX + w * g / groups, plot.top + insetY, plot.left + insetX + w * (g + 1) / groups,
            plot.bottom - insetY};
}

int CBoxPlotObject::BoxWidth(int count, int w, int var) const {
    // Without reflection each box takes two thirds of its slot, rounded: 40 of 60 pixels.
    if (!m_pData->m_bReflect) return static_cast<int>(2.0 * w / 3 + 0.5);
    auto total = [&](int v) {
        long long sum = 0;
        for (int g = 0; g < m_nGroups; ++g) sum += m_pData->Box(v, g).count;
        return sum;
    };
    // The first variable's total sets every cell's widths; when it has no value at all the
    // cell's own total is used, and no box is wider than its slot.
    long long t = total(0);
    if (t <= 0) t = total(var);
    if (t <= 0) return 0;
    const int width = static_cast<int>((count + 0.5) * w / static_cast<double>(t) + 0.5);
    // With a total of 40 and a slot of 60, a group of 10 gets 10.5 * 60 / 40, rounded to 16. A
    // single group of 40 would get 61, and is held to 60.
    return std::min(width, w);
}

// Draws one visible cell in layers: background, plot area, title, then the boxes with their group
// labels, and the value scale last. The range of the variable comes first, since the tick labels
// decide how far the plot's left side moves in and the boxes are placed inside the result.
void CBoxPlotObject::DrawCell(ui::Dc& dc, int c, int r) {
    const int v = (m_nFirstRow + r) * m_nTotalCols + m_nFirstCol + c;
    ui::Rect cell;
    if (!GetCellRect(cell, c, r)) return;
    // The rectangle call leaves out its right and bottom edges, so the cell is widened to get its
    // border drawn.
    cell.right += 1;
    cell.bottom += 1;
    const ui::Brush oldBrush = dc.select_brush({false, Element(1)});
    // The last row can have more cells than variables. Such a cell is painted plain, and just the
    // brush needs restoring because nothing else has been selected yet.
    if (v >= m_nVars) {
        dc.rectangle(cell.left, cell.top, cell.right, cell.bottom);
        dc.select_brush(oldBrush);
        return;
    }
    // The limits start reversed, so the first valid value replaces them. If none is valid, hi
    // stays below lo, and the cell gets its frame and title but no boxes, labels or scale.
    float hi = -1e36f, lo = 1e36f;
    for (int g = 0; g < m_nGroups; ++g) {
        const BoxStats& b = m_pData->Box(v, g);
        if (IsValidValue(b.maximum) && b.maximum > hi) hi = b.maximum;
        if (IsValidValue(b.minimum) && b.minimum < lo) lo = b.minimum;
    }
    const bool hasBoxes = hi >= lo;
    ui::Rect plot{cell.left + kMarginLeft, cell.top + kMarginTop, cell.right - kMarginRight, cell.bottom - kMarginBottom};
    AxisTicks ticks;
    if (hasBoxes) ticks = MakeAxisTicks(lo, hi, m_pData->m_nTicks);

    const ui::LogFont oldFont = dc.select_font(m_pData->m_lfScale);
    const ui::Size sample = dc.text_extent("-+123456789");
    // The sample has 11 characters, so this is the mean character width used to place the tick
    // labels.
    const int avgWidth = sample.cx / 11, charHeight = sample.cy;
    std::vector<std::string> labels;
    if (hasBoxes) {
        int widest = 0;
        for (int k = 0; k <= ticks.steps + 1; ++k) {
            const float tick = ticks.start + static_cast<float>(k) * ticks.step;
            // Ticks above the plot are dropped here, before the left margin is measured, so a
            // label that is not drawn does not widen it.
            if (TickY(tick, lo, hi, plot) < plot.top) break;
            labels.push_back(FormatTickLabel(tick, ticks.decimals, "%f"));
            widest = std::max(widest, dc.text_extent(labels.back()).cx);
        }
        plot.left = cell.left + std::max(kMarginLeft, widest + kLabelGap);
    }
    dc.select_brush({false, Element(5)});
    dc.rectangle(cell.left, cell.top, cell.right, cell.bottom);
    dc.select_brush({false, Element(1)});
    dc.rectangle(plot.left, plot.top, plot.right, plot.bottom);

    // The title.
    dc.select_font(m_pData->m_lfVarNames);
    const ui::ColorRef oldText = dc.set_text_color(m_pData->TextColor());
    const ui::ColorRef oldBk = dc.set_bk_color(Element(5));
    const int oldMode = dc.set_bk_mode(ui::kTransparent);
    const int titleHeight = dc.text_extent("Ag").cy;
    // A title of 20 pixels over a 16 pixel margin moves the plot's top down by 4, and the boxes
    // and ticks below use the lowered top.
    if (plot.top - cell.top < titleHeight) plot.top += titleHeight - (plot.top - cell.top);
    const std::string title = m_pData->m_nMode == 1 ? kParallelTitle : m_pData->m_names[static_cast<size_t>(v)];
    dc.draw_text(title, {cell.left, cell.top, cell.right, plot.top - 1}, ui::kDtNoPrefix | ui::kDtVCenter);

    dc.select_font(m_pData->m_lfScale);
    if (hasBoxes) {
        for (int g = 0; g < m_nGroups; ++g) {
            const BoxStats& b = m_pData->Box(v, g);
            const ui::Rect slot = BoxSlot(plot, g);
            // A group without values keeps its place and label, empty, so that every cell shows
            // the groups at the same places.
            if (!b.Empty()) DrawBox(dc, b, slot, lo, hi, v);
            const int cx = slot.left + slot.width() / 2;
            ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, m_pData->TextColor()});
            dc.move_to(cx, plot.bottom);
            dc.line_to(cx, plot.bottom + kTickLength);
            char text[32];
            std::string label;
            if (m_pData->m_nMode == 1) {
                label = g < static_cast<int>(m_pData->m_names.size()) ? m_pData->m_names[static_cast<size_t>(g)] : "";
            } else {
                std::snprintf(text, sizeof text, "%d", m_groupNumbers[static_cast<size_t>(g)] + (m_bOwnsGroupNumbers ? 1 : 0));
                label = text;
            }
            dc.text_out(cx - dc.text_extent(label).cx / 2, plot.bottom + kTickLength, label);
        }
        ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, m_pData->TextColor()});
        for (size_t k = 0; k < labels.size(); ++k) {
            const float tick = ticks.start + static_cast<float>(k) * ticks.step;
            const int y = TickY(tick, lo, hi, plot);
            // The labels were collected before the title could lower the plot's top, so each tick
            // is tested again at its new place.
            if (y < plot.top) break;
            dc.move_to(plot.left - kTickLength, y);
            dc.line_to(plot.left, y);
            // Labels end near the tick by the mean character width, not by their measured width: 3
            // characters of 6 pixels start 18 pixels left of the tick.
            dc.text_out(plot.left - kTickLength - avgWidth * static_cast<int>(labels[k].size()), y - charHeight / 2,
                        labels[k]);
        }
    }
    // The next cell and the selection frame use the same context, so everything changed above is
    // put back.
    dc.set_bk_mode(oldMode);
    dc.set_bk_color(oldBk);
    dc.set_text_color(oldText);
    dc.select_font(oldFont);
    dc.select_brush(oldBrush);
}

void CBoxPlotObject::DrawBox(ui::Dc& dc, const BoxStats& b, const ui::Rect& slot, float lo, float hi, int var) {
    float range = hi - lo;
    // When all values are equal the tiny range prevents a division by zero, and every line falls
    // on the slot's bottom, where TickY also puts its ticks.
    if (!(range > 0)) range = 1e-6f;
    const int h = slot.height(), w = slot.width();
    // Maps lo to the slot's bottom and hi to its top; y grows downwards, so the upper quartile is
    // the top of the box.
    auto y = [&](float x) { return slot.bottom - static_cast<int>((x - lo) / range * static_cast<float>(h)); };
    const int width = BoxWidth(b.count, w, var);
    // The box is centred in its slot. With a slot of 33 and a width of 16 it starts 8 pixels in,
    // and right is one more than the width to make up for the edge the rectangle leaves out.
    const int left = slot.left + (w - width) / 2, right = left + width + 1, cx = left + width / 2;
    {
        ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, m_pData->m_outline});
        const ui::Brush old = dc.select_brush({false, Element(0)});
        dc.rectangle(left, y(b.upperQuartile), right, y(b.lowerQuartile));
        dc.select_brush(old);
    }
    auto line = [&](ui::PenStyle style, ui::ColorRef color, int x0, int y0, int x1, int y1) {
        ui::SelectedPen pen(dc, {style, 1, color});
        dc.move_to(x0, y0);
        dc.line_to(x1, y1);
    };
    line(ui::PenStyle::Dot, Element(3), left + 1, y(b.median), right - 1, y(b.median));
    // Drawn after the median, so where the two fall on the same row the solid mean line covers the
    // dotted one.
    line(ui::PenStyle::Solid, Element(4), left + 1, y(b.mean), right - 1, y(b.mean));
    // The end lies one pixel past the maximum, and past the minimum below, so that a line that
    // omits its end point, as GDI's does, still reaches the extreme.
    line(ui::PenStyle::Solid, Element(2), cx, y(b.upperQuartile), cx, y(b.maximum) - 1);
    line(ui::PenStyle::Solid, Element(2), cx, y(b.lowerQuartile), cx, y(b.minimum) + 1);
}

// Frames the selected cell in the given view colour, or does nothing when that cell is scrolled
// out of sight. Callers draw with index 16 to show the frame and with index 1 to paint over an old
// one. The transparent mode leaves the picture between the dots untouched.
void CBoxPlotObject::DrawSelectionFrame(ui::Dc& dc, int colorIndex) {
    const int c = m_nCurCol - m_nFirstCol, r = m_nCurRow - m_nFirstRow;
    ui::Rect cell;
    if (c < 0 || r < 0 || c >= m_nVisCols || r >= m_nVisRows || !GetCellRect(cell, c, r)) return;
    const auto& colors = CurrentPlotSettings().viewColors;
    const ui::ColorRef color = colorIndex < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(colorIndex)] : 0;
    ui::SelectedPen pen(dc, {ui::PenStyle::Dot, 1, color});
    const int mode = dc.set_bk_mode(ui::kTransparent);
    DrawRectOutline(dc, cell.left, cell.top, cell.right, cell.bottom);
    dc.set_bk_mode(mode);
}

void CBoxPlotObject::OnLButtonUp(unsigned flags, int x, int y) {
    (void)flags;
    int16_t c = 0, r = 0;
    if (!m_pData || !HitTestCell(x, y, c, r)) return;
    if (m_nFirstCol + c == m_nCurCol && m_nFirstRow + r == m_nCurRow) return;
    ui::Dc& dc = m_pView->backing();
    // The old frame is painted over before the selection fields change, because the frame's place
    // is computed from them. Two frames are drawn instead of all the cells.
    DrawSelectionFrame(dc, 1);
    m_nCurCol = m_nFirstCol + c;
    m_nCurRow = m_nFirstRow + r;
    DrawSelectionFrame(dc, 16);
    m_pView->update();
}

void CBoxPlotObject::OnVScroll(int code, int position) {
    if (!m_pData) return;
    const int firstRow = m_nFirstRow;
    const int offset = m_nCurRow - m_nFirstRow;
    ScrollRows(code, position);
    m_pView->set_scroll_pos(ui::kSbVert, m_nVScrollPos);
    // At either end of the range the rows may not move, and then the picture is left as it is.
    if (m_nFirstRow == firstRow) return;
    ui::Dc& dc = m_pView->backing();
    {
        // The old frame, where it was on the screen.
        const int cur = m_nCurRow, first = m_nFirstRow;
        // The fields go back to their old values for one call so that the frame is found where it
        // still stands. This has to happen before the picture is moved, or the old frame would
        // travel with it.
        m_nFirstRow = firstRow;
        m_nCurRow = firstRow + offset;
        DrawSelectionFrame(dc, 1);
        m_nFirstRow = first;
        m_nCurRow = cur;
    }
    switch (code) {
        case ui::kSbLineUp:
        case ui::kSbLineDown: {
            const bool up = code == ui::kSbLineUp;
            // Moving up a line shifts the picture down by one row and uncovers row 0; moving down
            // uncovers the last visible row. Just that row is drawn anew.
            m_pView->scroll_window(0, up ? m_nRowHeight : -m_nRowHeight);
            const int row = up ? 0 : m_nVisRows - 1;
            DrawCells(dc, {0, m_nVisCols}, {row, row + 1});
            // The shift can carry cell pixels into the strip below the last row, so the strip is
            // filled again.
            FillOutsideCells(dc, m_pView->GetPrintRect(dc));
            DrawSelectionFrame(dc, 16);
            m_pView->update();
            break;
        }
        case ui::kSbPageUp:
        case ui::kSbPageDown:
        case ui::kSbThumbPosition:
        case ui::kSbTop:
        // These moves can jump by more than one row, so the whole window is redrawn.
        case ui::kSbBottom: m_pView->invalidate(); break;
        default: break;
    }
}

// Once the record is gone, the null tests in the other methods turn late draws, clicks, scrolls
// and commands into no-ops.
void CBoxPlotObject::OnDestroy() {
    m_pData.reset();
    m_pColEdges.clear();
    m_pRowEdges.clear();
    m_groupNumbers.clear();
}

}  // namespace korva::gui
