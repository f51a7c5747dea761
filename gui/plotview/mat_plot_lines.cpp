// Smoothed lines: the main window's cells draw the chosen lines themselves; for the cell of a
// zoom window the main window's object computes the curves once, and the zoom windows draw
// their points inside their own axes. Points of both go to pixels by one formula of the axis
// windows, so the marks of the main window and the drawing of the zoom windows agree.
#include <anacore32.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/smoothing_dialog.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

// The least-squares line and the three local smoothers, in the order of the flags that OnSmoothing
// exchanges with its dialog.
constexpr int kMethods = 4;

// A code's pixel along an axis window {span, low} of a cell side starting at origin.
int CurvePixel(int code, const ScaleEntry& w, int origin, int length, int margin) {
    // With length 120 and margin 10 the inner side is 100 pixels; in a window starting at 100 with
    // span 200, code 150 lies 10 + 50 * 100 / 200 = 35 pixels from the origin.
    const int inner = length - 2 * margin;
    // A window without span would divide by zero, so its codes go to the middle of the side.
    if (w.range < 1) return origin + margin + inner / 2;
    return origin + margin + ui::mul_div(code - w.minimum, inner, w.range);
}

// Mirror of CurvePixel for the vertical side: pixel rows grow downwards, so the offset is taken
// from the bottom. An offset of 25 with margin 10 and bottom 300 gives row 265.
int CurveRow(int code, const ScaleEntry& w, int bottom, int length, int margin) {
    const int inner = length - 2 * margin;
    if (w.range < 1) return bottom - margin - inner / 2;
    return bottom - margin - ui::mul_div(code - w.minimum, inner, w.range);
}

// The row of a code that may lie beyond the coded range, rounded as the codes' rows are; far
// rows are only kept within what a drawing coordinate holds, the clip cuts them at the frame.
int LineRow(double code, const ScaleEntry& w, int bottom, int length, int margin) {
    const int inner = length - 2 * margin;
    if (w.range < 1) return bottom - margin - inner / 2;
    constexpr double kFarRow = 1e6;
    const double offset = std::clamp((code - w.minimum) * inner / w.range, -kFarRow, kFarRow);
    // The offset is rounded before it is subtracted: 2.5 taken from 100 gives 97, whereas rounding
    // 97.5 would give 98 and put the line a pixel away from the coded rows.
    return bottom - margin - static_cast<int>(std::lround(offset));
}

}  // namespace

// Builds the list of line kinds from the string table, where each entry has the form name=colour
// index. The same colours go into m_pLineColors, from which CurveColour reads.
void CMatPlotObject::InitialiseLines() {
    const ui::StringTable& strings = m_pView->Session().strings;
    const std::string& count = strings.load(ids::kLineKindCount);
    // An empty count text falls back to kMethods. The result is also the number of entries written
    // to m_pLineColors, hence the upper bound.
    m_nLineKinds = std::clamp(count.empty() ? kMethods : std::atoi(count.c_str()), 0, 16);
    m_pLineElems.clear();
    for (int i = 0; i < m_nLineKinds; ++i) {
        const std::string text = strings.load(ids::kLineKindFirst + i);
        const size_t eq = text.find('=');
        // "Abc=3" gives the name "Abc" and index 3. A text without '=' loses its last character
        // and gets index 0; an empty one stays empty.
        const std::string name = eq == std::string::npos ? text.substr(0, text.empty() ? 0 : text.size() - 1) : text.substr(0, eq);
        const int index = eq == std::string::npos ? 0 : std::atoi(text.c_str() + eq + 1);
        m_pLineColors[static_cast<size_t>(i)] = GetStdColor(index);
        m_pLineElems.push_back({name, index, m_pLineColors[static_cast<size_t>(i)]});
    }
}

// The zero point count is what tells InheritLines that there are no curves to take over. The
// choice of lines itself is kept.
void CMatPlotObject::DropLines() {
    m_pLineX.clear();
    m_pLineY.clear();
    m_pLinePoints.clear();
    m_nLinePoints = 0;
}

void CMatPlotObject::OnSmoothing() {
    CSmoothingDlg dialog(m_pView->Session());
    // Flag 0 is the least-squares line and flags 1 to 3 are the smoothers; the same order is used
    // when they are read back.
    std::vector<int> flags = {m_bRegressionLine, m_pLineShown[0], m_pLineShown[1], m_pLineShown[2]};
    std::vector<CTextItem*> elements;
    // These pointers go into the vector itself, so m_pLineElems must not be resized while the
    // dialog uses them.
    for (CTextItem& e : m_pLineElems) elements.push_back(&e);
    dialog.CColorsDlg::Exchange(elements, 0);
    dialog.Exchange(flags, m_nNeighbours, kMethods, 0);
    // A window of k neighbours each side is cut to n / 2 - 1 for the n cases of a cell.
    const int shown = static_cast<int>(std::count_if(m_pCaseShown.begin(), m_pCaseShown.end(), [](uint8_t s) { return s != 0; }));
    // 100 shown cases allow 49 neighbours; 3 cases would give 0, so at least 1 is always offered.
    dialog.m_nMaxNeighbours = std::max(1, shown / 2 - 1);
    const bool confirmed = dialog.do_modal() == ui::kIdOk;
    if (confirmed) {
        dialog.Exchange(flags, m_nNeighbours, kMethods, 1);
        for (size_t i = 0; i < m_pLineElems.size(); ++i) m_pLineColors[i] = m_pLineElems[i].value;
        if (m_pColors.size() > 7) m_pColors[7] = m_pLineColors[0];
        m_bRegressionLine = flags[0];
        for (int i = 0; i < 3; ++i) m_pLineShown[static_cast<size_t>(i)] = flags[static_cast<size_t>(i) + 1];
        // The flags count as 0 or 1 here: the sum is the number of smoother rows that ComputeLines
        // allocates and reads back.
        m_nLocalLines = m_pLineShown[0] + m_pLineShown[1] + m_pLineShown[2];
    }
    // Runs after a cancelled dialog too, so curves never remain when no line is chosen.
    if (!AnyLineSelected()) {
        DropLines();
        UpdateZoomChild();
    }
    if (!confirmed) return;
    // A cell the smoothers cannot take (too many cases) is said once, here, never while drawing.
    if (AnyLineSelected() && !ComputeLines(m_nCurCol, m_nCurRow)) {
        ui::UiSession& session = m_pView->Session();
        // The number of points in the cell decides which message fits: above the limit the text
        // names both numbers, otherwise the general failure is told.
        const int shown = CellPointCount(m_nCurCol, m_nCurRow);
        const std::string text =
            shown > ANACORE_SMOOTHING_MAX_POINTS
                ? session.strings.format(ids::kSmoothingCap, std::to_string(ANACORE_SMOOTHING_MAX_POINTS),
                                         std::to_string(shown))
                : session.strings.load(ids::kSmoothingFailed);
        ui::message_box(session, text, session.strings.load(ids::kMainCaption), ui::kMbOk | ui::kMbIconExclamation);
    }
    // Comes after ComputeLines, because the zoom windows read the curves and marks it leaves
    // behind.
    UpdateZoomChild();
    m_pView->invalidate();
}

// Counts the cases that are shown and have a code of 0 or more in both variables of the cell.
// Positions outside the matrix are clamped as in ComputeLines, so both speak of the same cell.
int CMatPlotObject::CellPointCount(int column, int row) const {
    if (m_nCases <= 0 || m_pColVars.empty() || m_pRowVars.empty()) return 0;
    const int col = std::clamp(column, 0, m_nCols - 1), rw = std::clamp(row, 0, m_nRows - 1);
    const int16_t* x = m_ppCoded[static_cast<size_t>(m_pColVars[static_cast<size_t>(col)])];
    const int16_t* y = m_ppCoded[static_cast<size_t>(m_pRowVars[static_cast<size_t>(rw)])];
    int count = 0;
    for (size_t c = 0; c < static_cast<size_t>(m_nCases); ++c) count += m_pCaseShown[c] && x[c] >= 0 && y[c] >= 0;
    return count;
}

// Computes the chosen curves of one cell: shared x codes in m_pLineX, one row of y codes per curve
// in m_pLineY, and a mark per point in m_pLinePoints. Mark 0 is a point left out, 1 a point within
// the horizontal reach, and 2 one where at least one curve also lies within the vertical reach.
// Returns true when no line is chosen; a failed allocation or estimation drops the old curves.
bool CMatPlotObject::ComputeLines(int column, int row) {
    if (!AnyLineSelected()) return true;
    if (m_nCases <= 0 || m_pColVars.empty() || m_pRowVars.empty()) return false;
    const int col = std::clamp(column, 0, m_nCols - 1), rw = std::clamp(row, 0, m_nRows - 1);
    const int16_t* x = m_ppCoded[static_cast<size_t>(m_pColVars[static_cast<size_t>(col)])];
    const int16_t* y = m_ppCoded[static_cast<size_t>(m_pRowVars[static_cast<size_t>(rw)])];
    const size_t n = static_cast<size_t>(m_nCases);
    const int curves = m_nLocalLines + m_bRegressionLine;
    std::vector<int16_t> local;
    try {
        m_pLineX.assign(n, 0);
        m_pLinePoints.assign(n, 0);
        // Room for one row even without a smoother, so that LineEstimation gets a real buffer when
        // only the least-squares line is wanted.
        local.assign(n * static_cast<size_t>(std::max(m_nLocalLines, 1)), 0);
    } catch (const std::bad_alloc&) {
        DropLines();
        return false;
    }
    // The bandwidth shrinks with the square root of the case count: 100 cases give 1.41 / 10 =
    // 0.141, and 25 cases give 1 / 5 = 0.2.
    const double bandwidth = m_nLocalLines == 0 ? 0.0 : (m_nCases > 25 ? 1.41 : 1.0) / std::sqrt(static_cast<double>(m_nCases));
    const int kind = m_nLocalLines == 0 ? 0 : 3;
    const SmootherSelection sel{m_pLineShown[0], m_pLineShown[1], m_pLineShown[2]};
    float goodness[3] = {};
    RegressionLine line{};
    int count = 0;
    const double result = LineEstimation(m_nCases, &count, x, y, m_pCaseShown.data(), m_nNeighbours, 0.0f,
                                         m_pLineX.data(), local.data(), m_nLocalLines, m_bRegressionLine, &sel, goodness,
                                         &line, kind, bandwidth);
    if (result <= -1 || count <= 0) {
        DropLines();
        return false;
    }
    // One row of the point count per curve: the rows are read back with that length.
    m_nLinePoints = count;
    const size_t points = static_cast<size_t>(count);
    m_pLineY.assign(points * static_cast<size_t>(curves), 0);
    // The rows in local are packed by the returned point count, not by n: with 80 points from 100
    // cases the second curve starts at 80.
    for (int c = 0; c < m_nLocalLines; ++c)
        std::copy_n(local.begin() + static_cast<long>(static_cast<size_t>(c) * points), points,
                    m_pLineY.begin() + static_cast<long>(static_cast<size_t>(c) * points));
    // Kept apart from the coded row below, which is held to the coded range; LinesToPixels needs
    // the line as it runs beyond that range.
    m_dLineSlope = line.slope;
    m_dLineIntercept = line.intercept;
    if (m_bRegressionLine)
        for (size_t k = 0; k < points; ++k) {
            // The least-squares row follows the smoothers' rows. Since v is never negative, adding
            // 0.5 and truncating rounds to the nearest code: 12.6 becomes 13.
            const double v = std::clamp(m_pLineX[k] * static_cast<double>(line.slope) + line.intercept, 0.0,
                                        static_cast<double>(kCodedRange));
            m_pLineY[static_cast<size_t>(m_nLocalLines) * points + k] = static_cast<int16_t>(v + 0.5);
        }
    // The marks against the brush rectangle in brush mode, else against the cell.
    ui::Rect cell;
    // GetCellRect takes positions counted from the first displayed cell: column 5 with first
    // column 3 is asked for as 2. Without a rectangle no pixels can be compared, and every point
    // is marked 2 below.
    const bool visible = HasLayout() && GetCellRect(cell, col - m_nFirstCol, rw - m_nFirstRow);
    const bool brushing = m_nBrushKind == 1;
    const ui::Rect ref = brushing ? ui::normalized(m_rcBrush) : cell;
    const ScaleEntry& wx = m_pAxisWindow[static_cast<size_t>(col)];
    const ScaleEntry& wy = m_pAxisWindow[static_cast<size_t>(RowAxis(rw))];
    int first = -1, last = -1;
    for (size_t k = 0; k < points; ++k) {
        if (!brushing || !visible) {
            m_pLinePoints[k] = 1;
            continue;
        }
        const int px = CurvePixel(m_pLineX[k], wx, cell.left, cell.width(), m_nMarginX);
        if (px >= ref.left && px <= ref.right) {
            m_pLinePoints[k] = 1;
            if (first < 0) first = static_cast<int>(k);
            last = static_cast<int>(k);
        }
    }
    // One point on each side of the brushed stretch is marked as well, so the curve runs on to the
    // edge of the zoom window instead of stopping at its last inner point: with 10 to 20 inside, 9
    // and 21 join. The test also covers first = -1, when nothing is inside.
    if (first > 0) m_pLinePoints[static_cast<size_t>(first) - 1] = 1;
    if (last >= 0 && static_cast<size_t>(last) + 1 < points) m_pLinePoints[static_cast<size_t>(last) + 1] = 1;
    for (int c = 0; c < curves; ++c)
        for (size_t k = 0; k < points; ++k) {
            if (!m_pLinePoints[k]) continue;
            if (!visible) {
                m_pLinePoints[k] = 2;
                continue;
            }
            const int py = CurveRow(m_pLineY[static_cast<size_t>(c) * points + k], wy, cell.bottom, cell.height(), m_nMarginY);
            // One curve inside is enough, and a later curve outside does not lower the mark.
            // InheritLines stretches the vertical axis for points marked 2 only.
            if (py >= ref.top && py <= ref.bottom) m_pLinePoints[k] = 2;
        }
    return true;
}

// Curves are numbered among the chosen smoothers only. With the first and third shown, curve 0
// takes colour 1, curve 1 takes colour 3, and curve 2 falls through to colour 0, the least-squares
// line.
ColorRef CMatPlotObject::CurveColour(int curve) const {
    int local = 0;
    for (int m = 0; m < 3; ++m)
        if (m_pLineShown[static_cast<size_t>(m)] && local++ == curve) return m_pLineColors[static_cast<size_t>(m) + 1];
    return m_pLineColors[0];
}

namespace {

// The marks a zoom window reads: its parent's when the parent set its own, else the main window's.
const std::vector<uint8_t>* ParentMarks(const CMatPlotObject* parent, const CMatPlotObject* main) {
    // InheritLines empties a zoom window's marks, so a parent whose brush has marked nothing yet
    // fails the size test and the main window's marks are used.
    if (parent && parent->m_nZoomLevel > 0 && parent->m_pLinePoints.size() == static_cast<size_t>(main->m_nLinePoints))
        return &parent->m_pLinePoints;
    return &main->m_pLinePoints;
}

}  // namespace

// Takes over the main window's curves for this zoom window: their counts are copied here, while
// the points stay in the main object. Everything is reset first, so an early return leaves a
// window without curves.
void CMatPlotObject::InheritLines() {
    const CMatPlotObject* main = m_pDoc ? m_pDoc->FindMatrixByZoomLevel(0) : nullptr;
    m_nMainLines = 0;
    m_nMainCases = m_nZoomPoints = 0;
    m_pLinePoints.clear();
    if (!main || !main->AnyLineSelected() || m_bSymmetric || main->m_nLinePoints <= 0) return;
    m_nMainLines = static_cast<int16_t>(main->m_nLocalLines + main->m_bRegressionLine);
    m_nMainCases = main->m_nLinePoints;
    const std::vector<uint8_t>& marks = *ParentMarks(Parent(), main);
    const size_t points = static_cast<size_t>(m_nMainCases);
    if (main->m_pLineY.size() < points * static_cast<size_t>(m_nMainLines) || marks.size() < points) {
        m_nMainLines = 0;
        return;
    }
    // The vertical axis reaches every curve point inside the window above.
    ScaleEntry& wy = m_pAxisWindow[static_cast<size_t>(RowAxis(0))];
    // Starts from the window already set, so it can only widen: 100 to 300 with curve points at 80
    // and 350 becomes 80 to 350, a span of 270.
    int low = wy.minimum, high = wy.minimum + wy.range;
    for (int c = 0; c < m_nMainLines; ++c)
        for (size_t k = 0; k < points; ++k)
            if (marks[k] == 2) {
                const int v = main->m_pLineY[static_cast<size_t>(c) * points + k];
                low = std::min(low, v);
                high = std::max(high, v);
            }
    wy.minimum = low;
    wy.range = high - low;
    // Points marked 1 count as well, since LinesToPixels draws every point with a mark.
    m_nZoomPoints = static_cast<int>(std::count_if(marks.begin(), marks.begin() + static_cast<long>(points),
                                                    [](uint8_t m) { return m != 0; }));
}

// Marks the curve points inside this window's brush for the zoom window below, which reads them
// through ParentMarks. Only points the window above marked are considered, so each level narrows
// the stretch.
void CMatPlotObject::MarkLinePoints() {
    const CMatPlotObject* main = m_pDoc ? m_pDoc->FindMatrixByZoomLevel(0) : nullptr;
    if (!main || m_nMainLines <= 0 || !HasLayout()) return;
    const std::vector<uint8_t>& marks = *ParentMarks(Parent(), main);
    const size_t points = static_cast<size_t>(m_nMainCases);
    ui::Rect cell;
    if (!GetCellRect(cell, 0, 0) || marks.size() < points) return;
    // Marks already there are kept and can only rise in this method; InheritLines is what clears
    // them.
    m_pLinePoints.resize(points, 0);
    const ui::Rect brush = ui::normalized(m_rcBrush);
    const ScaleEntry& wx = m_pAxisWindow[0];
    const ScaleEntry& wy = m_pAxisWindow[static_cast<size_t>(RowAxis(0))];
    for (size_t k = 0; k < points; ++k) {
        if (!marks[k]) continue;
        const int px = CurvePixel(main->m_pLineX[k], wx, cell.left, cell.width(), m_nMarginX);
        if (px < brush.left || px > brush.right) continue;
        m_pLinePoints[k] = std::max<uint8_t>(m_pLinePoints[k], 1);
        for (int c = 0; c < m_nMainLines; ++c) {
            const int py = CurveRow(main->m_pLineY[static_cast<size_t>(c) * points + k], wy, cell.bottom, cell.height(), m_nMarginY);
            if (py >= brush.top && py <= brush.bottom) m_pLinePoints[k] = 2;
        }
    }
}

// Gives one list of pixel points per curve, in the order of the rows of m_pLineY, so that the
// index also serves CurveColour. The result is empty when there are no curves, no layout or no
// cell rectangle.
std::vector<std::vector<ui::Point>> CMatPlotObject::LinesToPixels() const {
    std::vector<std::vector<ui::Point>> lines;
    const CMatPlotObject* main = m_pDoc ? m_pDoc->FindMatrixByZoomLevel(0) : nullptr;
    ui::Rect cell;
    if (!main || m_nMainLines <= 0 || !HasLayout() || !GetCellRect(cell, 0, 0)) return lines;
    const std::vector<uint8_t>& marks = *ParentMarks(Parent(), main);
    const size_t points = static_cast<size_t>(m_nMainCases);
    if (marks.size() < points || main->m_pLineY.size() < points * static_cast<size_t>(m_nMainLines)) return lines;
    const ScaleEntry& wx = m_pAxisWindow[0];
    const ScaleEntry& wy = m_pAxisWindow[static_cast<size_t>(RowAxis(0))];
    // The least-squares line is the last curve; its rows come from the line, not its held row.
    const int straight = main->m_bRegressionLine ? m_nMainLines - 1 : -1;
    for (int c = 0; c < m_nMainLines; ++c) {
        std::vector<ui::Point> curve;
        for (size_t k = 0; k < points; ++k) {
            if (!marks[k]) continue;
            const int x = main->m_pLineX[k];
            const int y = c == straight
                              ? LineRow(x * main->m_dLineSlope + main->m_dLineIntercept, wy, cell.bottom, cell.height(), m_nMarginY)
                              : CurveRow(main->m_pLineY[static_cast<size_t>(c) * points + k], wy, cell.bottom,
                                         cell.height(), m_nMarginY);
            curve.push_back({CurvePixel(x, wx, cell.left, cell.width(), m_nMarginX), y});
        }
        lines.push_back(std::move(curve));
    }
    return lines;
}

void CMatPlotObject::DrawZoomLines(ui::Dc& dc) {
    const CMatPlotObject* main = m_pDoc ? m_pDoc->FindMatrixByZoomLevel(0) : nullptr;
    if (!main) return;
    ui::Rect cell;
    if (!GetCellRect(cell, 0, 0)) return;
    // Curve points may lie outside the cell, above all the outer neighbours and the extended line,
    // so drawing is cut one pixel inside the frame. The clip is set only once the cell is known,
    // and every path from here reaches restore_clip.
    const ui::ClipRect clip = dc.intersect_clip_rect({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1});
    const std::vector<std::vector<ui::Point>> lines = LinesToPixels();
    for (size_t c = 0; c < lines.size(); ++c) {
        // The earlier pen is put back after each curve, so the caller's pen is selected again at
        // the end.
        const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, 2, main->CurveColour(static_cast<int>(c))});
        for (size_t k = 0; k < lines[c].size(); ++k) {
            if (k == 0) dc.move_to(lines[c][k].x, lines[c][k].y);
            else dc.line_to(lines[c][k].x, lines[c][k].y);
        }
        dc.select_pen(pen);
    }
    dc.restore_clip(clip);
}

}  // namespace korva::gui
