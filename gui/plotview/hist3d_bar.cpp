/*
 * Builds the control bar of a 3D histogram window and passes its events on to the view. Create
 * docks the bar and has to succeed before the controls can be reached; until then Controls returns
 * null and UpdateData does nothing. Check box states live in the bar's own fields and are
 * refreshed from the controls before the view is told of a click. Scrolls go to the view as a
 * control id and a code, without the position.
 */
#include "gui/plotview/hist3d_bar.h"

#include "gui/plotview/hist3d_view.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = hist3d_ids;

namespace {

// The three bytes of each colour are equal, so the order of red, green and blue does not matter.
constexpr ui::ColorRef kFace = 0xC0C0C0, kLight = 0xFFFFFF, kShadow = 0x808080, kGrey = 0x808080;

ui::ControlTemplate Arrows(int id, int left, int top, int right, int bottom) {
    return {id, ui::ControlKind::ScrollBar, "", {left, top, right, bottom}};
}

}  // namespace

ui::DialogTemplate Hist3dBarTemplate() {
    using K = ui::ControlKind;
    return {ids::kLeftBar,
            "",
            49,
            248,
            {{ids::kStart, K::OwnerButton, "START", {4, 4, 45, 20}},
             {ids::kColors, K::Button, "Colors", {4, 24, 45, 38}},
             {-1, K::GroupBox, "Hide/Show", {2, 42, 47, 102}},
             {ids::kWalls, K::Check, "Walls", {6, 52, 46, 62}},
             {ids::kScale, K::Check, "Scale", {6, 64, 46, 74}},
             {ids::kLabels, K::Check, "Labels", {6, 76, 46, 86}},
             {ids::kDiagonals, K::Check, "Diagonals", {6, 88, 46, 98}},
             {ids::kRotateGroup, K::GroupBox, "Rotate", {2, 104, 47, 128}},
             Arrows(ids::kTurn, 6, 114, 43, 124),
             {1234, K::GroupBox, "Columns", {2, 130, 47, 154}},
             Arrows(ids::kColStretch, 6, 140, 43, 150),
             {1236, K::GroupBox, "Rows", {2, 156, 47, 180}},
             Arrows(ids::kRowStretch, 6, 166, 43, 176),
             {1238, K::GroupBox, "Center", {2, 182, 47, 246}},
             Arrows(ids::kMoveX, 6, 192, 43, 202),
             Arrows(ids::kMoveY, 20, 205, 29, 243)}};
}

// The bar object is registered as the owner of its controls, so it must outlive them. The initial
// check states can be written only after the docking has set m_pBar.
bool C3DHistBar::Create(ui::MainFrame& frame) {
    m_pBar = frame.add_dialog_bar(m_pView, Hist3dBarTemplate(), ui::DockSide::kLeft, *this);
    if (!m_pBar) return false;
    UpdateData(true);
    for (int id : {ids::kTurn, ids::kColStretch, ids::kRowStretch})
        if (ui::ScrollBar* bar = m_pBar->controls().scroll_bar(id)) {
            // A range on both sides of 0 leaves the thumb room to move either way from the middle.
            bar->set_range(-16000, 16000);
            bar->set_position(0);
        }
    return true;
}

ui::ControlSet* C3DHistBar::Controls() const { return m_pBar ? &m_pBar->controls() : nullptr; }

void C3DHistBar::UpdateData(bool write) {
    ui::ControlSet* c = Controls();
    if (!c) return;
    // Each control id is paired with the field that holds its state, so one loop serves both
    // directions. A new check box needs an entry here as well as a case in on_control.
    const std::pair<int, int*> boxes[] = {
        {ids::kLabels, &m_bLabels}, {ids::kWalls, &m_bWalls}, {ids::kScale, &m_bScale}, {ids::kDiagonals, &m_bDiagonals}};
    for (const auto& [id, state] : boxes) {
        if (write) c->set_checked(id, *state != 0);
        else *state = c->checked(id) ? 1 : 0;
    }
}

void C3DHistBar::on_control(int id) {
    switch (id) {
        case ids::kStart: m_pView.OnStart(); break;
        case ids::kColors: m_pView.OnColors(); break;
        case ids::kWalls:
        case ids::kScale:
        case ids::kLabels:
        case ids::kDiagonals:
            // The fields must hold the new states before the view is called, or it would find
            // those from before the click.
            UpdateData(false);
            m_pView.OnCheckBoxes();
            break;
        default: break;
    }
}

void C3DHistBar::on_scroll(int id, int code, int position) {
    (void)position;
    // The first scroll from a control other than kMoveY changes the range of kColStretch, once per
    // bar object. The event itself is still passed on below.
    if (m_bFirstScroll && id != ids::kMoveY) {
        m_bFirstScroll = false;
        if (ui::ControlSet* c = Controls())
            if (ui::ScrollBar* bar = c->scroll_bar(ids::kColStretch)) bar->set_range(0, 32000);
    }
    m_pView.OnBarScroll(id, code);
}

// Paints the START button, the one owner-drawn control of the bar, and puts back the brush, pen,
// text colour and background mode it found.
void C3DHistBar::on_draw_item(const ui::DrawItem& item) {
    if (item.control_id != ids::kStart || !item.dc) return;
    ui::Dc& dc = *item.dc;
    const ui::Rect r = item.item_rect;
    const bool pressed = (item.state & ui::kOdsSelected) != 0;
    const bool disabled = (item.state & ui::kOdsDisabled) != 0;
    const ui::Brush brush = dc.select_brush({false, kFace});
    // This saves the caller's pen. The later select_pen calls drop their results, since those are
    // only the pens chosen in here.
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Null, 1, 0});
    // By the GDI rule a rectangle without a pen stops one pixel short at the right and bottom,
    // hence the + 1.
    dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
    dc.select_pen({ui::PenStyle::Solid, 1, pressed ? kShadow : kLight});
    // The edge is one path in two colours, the second pen going on from where the first stopped.
    // For a 60 by 24 item at 0,0 the first runs 0,23 to 0,0 to 59,0 and the second 59,23 back to
    // 0,23. Pressed swaps the colours, so the button looks sunken.
    dc.move_to(r.left, r.bottom - 1);
    dc.line_to(r.left, r.top);
    dc.line_to(r.right - 1, r.top);
    dc.select_pen({ui::PenStyle::Solid, 1, pressed ? kLight : kShadow});
    dc.line_to(r.right - 1, r.bottom - 1);
    dc.line_to(r.left, r.bottom - 1);
    dc.select_pen(pen);
    dc.select_brush(brush);
    const int shift = pressed ? 1 : 0;
    const ui::ColorRef text = dc.set_text_color(disabled ? kGrey : 0);
    const int mode = dc.set_bk_mode(ui::kTransparent);
    dc.draw_text("START", {r.left + shift, r.top + shift, r.right + shift, r.bottom + shift},
                 ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine);
    dc.set_bk_mode(mode);
    dc.set_text_color(text);
}

}  // namespace korva::gui
