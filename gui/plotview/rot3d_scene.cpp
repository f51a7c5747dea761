// The rotation view's frames, the case under the mouse, and its pictures: copy, print,
// preview and Save As.
#include <cstdio>
#include <memory>
#include <optional>

#include "gui/plotbase/save_view_bitmap.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

// Pixels left untouched along each edge of the target. For a 400 by 300 client area the inner
// rectangle runs from 2,2 to 398,298.
constexpr int kClipBorder = 2;

bool IsBrushedState(uint8_t s) { return s == kBrushed || s == kEnteredBrush || s == kGroupBrushed; }

void Line(ui::Dc& dc, ui::Point a, ui::Point b) {
    dc.move_to(a.x, a.y);
    dc.line_to(b.x, b.y);
}

}  // namespace

// Draws one frame, and for a code below 10 first turns the scene by one step. The turn changes
// m_cube and the stored coordinates in place, so each such call adds to the last one, and a mere
// repaint must pass 10 or more. The caller must already have set the origin, the scales and
// m_fixedEnds.
void C3DRotView::Draw3DScene(ui::Dc& target, const ui::Rect& rect, int code) {
    // The memory picture starts at 0,0 and reaches to the right and bottom edges, so the same
    // coordinates serve both it and the target. If none can be made, drawing goes straight to the
    // target, clipped to the inner rectangle.
    std::unique_ptr<ui::Dc> memory = target.create_memory_dc(rect.right, rect.bottom);
    ui::Dc& dc = memory ? *memory : target;
    std::optional<ui::ClippedTo> clip;
    const ui::Rect inner{rect.left + kClipBorder, rect.top + kClipBorder, rect.right - kClipBorder, rect.bottom - kClipBorder};
    if (!memory) clip.emplace(target, inner);
    FillSolidRect(dc, rect.left, rect.top, rect.right, rect.bottom, m_background);

    CVplotsDoc& doc = Doc();
    const CMatPlotObject* matrix = doc.FindMatrixByZoomLevel(0);
    const size_t n = static_cast<size_t>(PointCount());
    const uint8_t* mask = doc.ShownCaseFlags();
    // Brush states count only when they cover all n cases. Otherwise the pointer stays null, and
    // the loop below draws each shown case as brushed.
    const uint8_t* brush = matrix && matrix->m_pBrushState.size() >= n ? matrix->m_pBrushState.data() : nullptr;

    double step = 0;
    if (code < 10) {
        step = RotationStep(m_step, code, m_angles);
        // The cube that carries the axes turns by the same step and code as the points below.
        // Turning one without the other would pull the axes away from the cloud.
        if (step != 0) RotateCorners(step, code, m_cube);
    }
    {
        ui::SelectedPen pen(dc, {ui::PenStyle::Solid, 1, m_axisColor});
        // The fixed axes come from the unturned cube, the second set from the turned one. In both,
        // element 0 is the common origin and elements 1 to 3 are the ends of X, Y and Z.
        for (size_t k = 1; k < 4; ++k) Line(dc, m_fixedEnds[0], m_fixedEnds[k]);
        const auto ends = ComputeAxisEnds(m_ex, m_ey, m_rotAxisScale, m_origin, m_cube);
        for (size_t k = 1; k < 4; ++k) Line(dc, ends[0], ends[k]);
        const int mode = dc.set_bk_mode(ui::kTransparent);
        for (size_t k = 0; k < 3; ++k) {
            if (!m_labels[k]) continue;
            dc.text_out(ends[k + 1].x, ends[k + 1].y, m_axisNames[k]);
            m_labelDrawn[k] = 1;
        }
        dc.set_bk_mode(mode);
    }
    ui::Pen currentPen = dc.select_pen({ui::PenStyle::Solid, 1, m_brushColor});
    // The pen that was selected before is saved here, and currentPen is then set to the one now in
    // use, so that the comparison in the loop starts from the real state. The brush is handled the
    // same way.
    const ui::Pen oldPen = currentPen;
    currentPen = {ui::PenStyle::Solid, 1, m_brushColor};
    ui::Brush currentBrush = dc.select_brush({true, m_brushColor});
    const ui::Brush oldBrush = currentBrush;
    currentBrush = {true, m_brushColor};
    const bool haveScreen = m_screenX.size() >= n && m_screenY.size() >= n && m_drawnLastFrame.size() >= n;
    for (size_t i = 0; i < n && m_x.size() >= n; ++i) {
        // Cleared before the skips below, so a case that is now hidden or missing loses its mark
        // from an earlier frame and NearestCase passes over it.
        if (haveScreen) m_drawnLastFrame[i] = 0;
        // A hidden case is skipped before the turn, so its coordinates stay behind those of the
        // shown cases. When the set of shown cases changes, kReload rebuilds the coordinates from
        // the codes.
        if (mask && !mask[i]) continue;
        // The marker is compared exactly, so a marked case must be left out before RotatePoint
        // could alter it.
        const bool missing = m_x[i] == kRotMissing || m_y[i] == kRotMissing || m_z[i] == kRotMissing;
        if (missing) continue;
        if (step != 0) RotatePoint(step, code, m_x[i], m_y[i], m_z[i]);
        // Brushed by the case's own state: brushed, just entered, or brushed in a group colour.
        const bool brushed = !brush || IsBrushedState(brush[i]);
        const ui::ColorRef colour = brushed ? m_brushColor
                                            : GetStdColor(i < doc.m_caseColors.size() ? doc.m_caseColors[i] : 0);
        // A case without an entry of its own falls back to symbol 2, and to standard colour 0
        // above.
        const int symbol = brushed ? m_nBrushSymbol : (i < doc.m_caseSymbols.size() ? doc.m_caseSymbols[i] : 2);
        const ui::Point p = ProjectPoint(m_ex, m_ey, m_origin, m_x[i], m_y[i], m_z[i], m_pointScale);
        if (haveScreen) {
            m_screenX[i] = p.x;
            m_screenY[i] = p.y;
            m_drawnLastFrame[i] = 1;
        }
        // The range test guards the index into the flags, and a symbol outside it is drawn
        // unfilled.
        const bool filled = symbol >= 0 && symbol < kSymbolKinds && doc.m_displayFlags[static_cast<size_t>(symbol)];
        // Pen and brush change only when the colour or the fill does: most cases share them.
        const ui::Pen pen{ui::PenStyle::Solid, 1, colour};
        const ui::Brush fill{!filled, colour};
        if (!(pen == currentPen)) dc.select_pen(currentPen = pen);
        if (!(fill == currentBrush)) dc.select_brush(currentBrush = fill);
        DrawSymbol(dc, p.x, p.y, symbol);
    }
    dc.select_pen(oldPen);
    dc.select_brush(oldBrush);
    // Only the inner part is copied, which gives the same border as the clipped path.
    if (memory) target.bit_blt(inner.left, inner.top, inner.width(), inner.height(), *memory, inner.left, inner.top, ui::kSrcCopy);
}

// Draws into the backing picture, then asks for a repaint. The origin and scales must be updated
// first, because ComputeAxisEnds and the projection of the points use them.
void C3DRotView::DrawOnScreen(int code) {
    const ui::Rect client{0, 0, client_width(), client_height()};
    m_rcDraw = m_rcLastScreen = client;
    UpdateOriginAndScales(client);
    m_fixedEnds = ComputeAxisEnds(m_ex, m_ey, m_fixedAxisScale, m_origin, InitUnitCube());
    Draw3DScene(backing(), client, code);
    update();
}

void C3DRotView::on_draw(ui::Dc& dc) {
    if (dc.is_printing()) {
        if (m_picture.empty() || m_rcLastScreen.width() <= 0) return;
        const int width = dc.device_caps(ui::kHorzRes) - 2;
        // Keeps the proportions of the last screen frame: 800 by 600 on a printable width of 2400
        // gives a height of 1800. The product is taken in 64 bits because it can exceed an int at
        // printer resolutions.
        const int height = static_cast<int>(static_cast<long long>(width) * m_rcLastScreen.height() / m_rcLastScreen.width());
        PaintDIB(dc, {0, 0, width, height}, m_picture, m_rcLastScreen);
        return;
    }
    const ui::Rect client{0, 0, client_width(), client_height()};
    m_rcDraw = m_rcLastScreen = client;
    UpdateOriginAndScales(client);
    m_fixedEnds = ComputeAxisEnds(m_ex, m_ey, m_fixedAxisScale, m_origin, InitUnitCube());
    // Code 10 draws without turning, so repainting never advances the rotation.
    Draw3DScene(dc, client, 10);
}

// Returns -1 when no case was drawn. There is no small catch radius, so a mouse far from the cloud
// still gets the nearest case.
int C3DRotView::NearestCase(int x, int y) const {
    int best = -1, bestDistance = 1000000;
    for (size_t i = 0; i < m_screenX.size() && i < m_drawnLastFrame.size(); ++i) {
        if (!m_drawnLastFrame[i]) continue;  // not drawn in the last frame: its position is stale
        const int d = CityBlockDistance(x, y, m_screenX[i], m_screenY[i]);
        // On a tie the later case wins, and being drawn later it lies on top: with cases 4 and 9
        // both at distance 3, the result is 9.
        if (d <= bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void C3DRotView::on_mouse_move(int x, int y, unsigned flags) {
    (void)flags;
    if (x < m_rcDraw.left || x >= m_rcDraw.right || y < m_rcDraw.top || y >= m_rcDraw.bottom) return;
    const int nearest = NearestCase(x, y);
    ui::MainFrame* frame = record_.frame;
    if (!frame || nearest < 0 || nearest >= m_nN) return;
    std::string text = "IND:";
    if (const auto& labels = Doc().m_dataSet->labels; labels && m_nN > 0) {
        // The labels are one string of equally wide fields, one per case. With 1200 characters and
        // 100 cases a field is 12 wide, and case 7 starts at 84.
        const size_t width = labels->size() / static_cast<size_t>(m_nN);
        text += labels->substr(static_cast<size_t>(nearest) * width, width);
    }
    frame->set_status_text(0, text, this);
    frame->set_status_text(1, "", this);
    frame->set_status_text(2, "", this);
}

void C3DRotView::on_activate_view(bool active, ui::View* activated, ui::View* deactivated) {
    (void)activated, (void)deactivated;
    if (active) SendHint(rot_hints::kRotated);
}

bool C3DRotView::on_prepare_printing(ui::PrintInfo& info) {
    info.first_page = info.last_page = 1;
    // The screen picture is taken before printing starts, since on_draw only scales m_picture when
    // it prints. An empty capture returns false.
    if (m_picture.empty()) m_picture = DibToBlock(capture());
    return !m_picture.empty();
}

void C3DRotView::on_print(ui::Dc& dc, int page) {
    (void)page;
    on_draw(dc);
}

// Emptying the picture makes the next print capture a new one, because on_prepare_printing reuses
// what is there.
void C3DRotView::on_end_printing() { m_picture.clear(); }

bool C3DRotView::on_command(int id) {
    switch (id) {
        case ui::kIdEditCopy:
            if (m_picture.empty()) m_picture = DibToBlock(capture());
            if (const auto dib = BlockToDib(m_picture)) ui::set_clipboard_dib(*dib);
            m_picture.clear();  // the clipboard holds it now
            return true;
        case ui::kIdFileSaveAs: SaveViewAsBmp(*this, session_, record_.g_strBitmapDir); return true;
        // This view's picture whichever pane of the window is the active view: the frame would
        // print the control pane.
        case ui::kIdFilePrint:
            if (record_.frame) record_.frame->print(*this);
            return true;
        case ui::kIdFilePrintPreview:
            if (record_.frame) record_.frame->print_preview(*this);
            return true;
        // Taken and ignored, so that they are neither disabled nor passed on to the frame.
        case ids::kFontLabels:
        case ids::kBasicColors:
        case ids::kSaveFonts:
        case ids::kSaveColors: return true;
        default: return false;
    }
}

// Enables the same ids that on_command handles, so a command added to one list belongs in the
// other.
bool C3DRotView::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdEditCopy:
        case ui::kIdFileSaveAs:
        case ui::kIdFilePrint:
        case ui::kIdFilePrintPreview:
        case ids::kFontLabels:
        case ids::kBasicColors:
        case ids::kSaveFonts:
        case ids::kSaveColors: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::gui
