/*
 * Builds the pane's form and turns its clicks and scroll arrows into hint codes. A control's code
 * goes through SendRotationHint to the document, which passes it to the views, and
 * C3DRotView::on_update acts on it. Switching 2D-view on is the exception: it also writes to the
 * rotation view directly and asks the frame for a new window through fields of the shared record.
 * The pane's flags are copies, taken from the rotation view once in on_initial_update and then
 * flipped in step with it.
 */
#include "gui/plotview/rot3d_ctrl_view.h"

#include <algorithm>

#include "gui/plotview/rot3d_view.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {

namespace ids = rot_pane_ids;
namespace ui = korva::ui;
namespace hints = rot_hints;

namespace {

// Each rectangle gives left, top, right and bottom edges in the template's own units, not a width
// and height: START runs from 4 to 52 of the 56 units. The Labels box has the id -1 because no
// code here addresses it.
ui::DialogTemplate PaneTemplate() {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = ids::kTemplate;
    t.width_units = 56;
    t.height_units = 192;
    t.controls = {
        {ids::kStart, ControlKind::OwnerButton, "START", {4, 4, 52, 18}},
        {ids::kCentre, ControlKind::OwnerButton, "CENTER", {4, 22, 52, 36}},
        {ids::kRotate, ControlKind::GroupBox, "Rotate", {2, 40, 54, 104}},
        {ids::kLabelOX, ControlKind::Static, "OX", {6, 50, 20, 58}},
        {ids::kTurnX, ControlKind::ScrollBar, "", {20, 50, 50, 58}},
        {ids::kLabelOY, ControlKind::Static, "OY", {6, 62, 20, 70}},
        {ids::kTurnY, ControlKind::ScrollBar, "", {20, 62, 50, 70}},
        {ids::kLabelOZ, ControlKind::Static, "OZ", {6, 74, 20, 82}},
        {ids::kTurnZ, ControlKind::ScrollBar, "", {20, 74, 50, 82}},
        {ids::kSpreadLabel, ControlKind::Static, "Spread", {6, 88, 34, 98}},
        {ids::kSpread, ControlKind::ScrollBar, "", {38, 84, 46, 102}},
        {-1, ControlKind::GroupBox, "Labels", {2, 108, 54, 160}},
        {ids::kShowX, ControlKind::Check, "OX", {8, 118, 50, 128}},
        {ids::kShowY, ControlKind::Check, "OY", {8, 130, 50, 140}},
        {ids::kShowZ, ControlKind::Check, "OZ", {8, 142, 50, 152}},
        {ids::k2DView, ControlKind::Check, "2D-view", {4, 166, 54, 176}},
    };
    return t;
}

}  // namespace

C3DCtrlView::C3DCtrlView(ui::Document& document, ui::UiSession& session, PlotviewRecord& record)
    : FormView(document, PaneTemplate()), session_(session), record_(record) {
    set_background(0xFFFFFF);
    // As wide and as tall as its form needs in the program's font.
    setFixedWidth(std::max(kRotationPaneWidth, form_size().cx));
    setMinimumHeight(form_size().cy);
}

C3DCtrlView::~C3DCtrlView() = default;

// Looked up afresh on each call instead of being cached, so no pointer is kept to a view that may
// have closed. Callers must accept null.
C3DRotView* C3DCtrlView::RotationView() const {
    if (!record_.frame) return nullptr;
    for (ui::View* view : record_.frame->views_beside(*this))
        if (auto* rot = dynamic_cast<C3DRotView*>(view)) return rot;
    return nullptr;
}

void C3DCtrlView::on_initial_update() {
    m_bCentred = 0;
    // The positions carry no meaning, since on_scroll reads only the arrow codes.
    if (ui::ScrollBar* x = controls().scroll_bar(ids::kTurnX)) x->set_range(0, 32000), x->set_position(0);
    for (int id : {ids::kTurnY, ids::kTurnZ})
        if (ui::ScrollBar* bar = controls().scroll_bar(id)) bar->set_range(1, 32000), bar->set_position(0);
    // Without a rotation view beside the pane, the label and 2D-view flags keep their present
    // values and ShowFields still writes them to the boxes.
    if (const C3DRotView* rot = RotationView()) {
        m_bCentred = rot->m_bCentred;
        m_bLabelX = rot->m_labels[0];
        m_bLabelY = rot->m_labels[1];
        m_bLabelZ = rot->m_labels[2];
        m_b2DView = rot->m_b2DView;
    }
    ShowFields();
    controls().redraw_owner_buttons();
}

void C3DCtrlView::ShowFields() {
    controls().set_checked(ids::kShowX, m_bLabelX != 0);
    controls().set_checked(ids::kShowY, m_bLabelY != 0);
    controls().set_checked(ids::kShowZ, m_bLabelZ != 0);
    controls().set_checked(ids::k2DView, m_b2DView != 0);
}

void C3DCtrlView::SendRotationHint(int code) {
    // The pane's changes are views of the data, not edits: the document stays unmodified.
    document().update_all_views(this, (code & 0xFFFF) | hints::kFromPane);
}

// Only the two arrow codes choose a real hint. Any other scroll code on a known bar still sends
// kIgnored, for which C3DRotView::on_update has no case, and an unknown id sends nothing.
void C3DCtrlView::on_scroll(int id, int code, int position) {
    (void)position;
    int hint = hints::kIgnored;
    auto arrows = [&](int less, int more) {
        if (code == ui::kSbLineUp) hint = less;  // line left and line up share their code
        if (code == ui::kSbLineDown) hint = more;
    };
    // The turn codes come in pairs, 0 and 1 for X, 2 and 3 for Y, 4 and 5 for Z, so the down arrow
    // of the OY bar sends 3. They must match the cases 0 to 5 of C3DRotView::on_update.
    switch (id) {
        case ids::kTurnX: arrows(0, 1); break;
        case ids::kTurnY: arrows(2, 3); break;
        case ids::kTurnZ: arrows(4, 5); break;
        case ids::kSpread: arrows(hints::kSpreadUp, hints::kSpreadDown); break;
        default: return;
    }
    SendRotationHint(hint);
}

void C3DCtrlView::on_control(int id) {
    switch (id) {
        case ids::kStart: SendRotationHint(hints::kReset); break;
        // The hint carries no on or off value: the view flips its own flag when the hint arrives.
        // Pane and view therefore agree only while each click sends exactly one hint, which holds
        // for the label boxes too.
        case ids::kCentre:
            m_bCentred = !m_bCentred;
            SendRotationHint(hints::kCentre);
            break;
        case ids::kShowX: m_bLabelX = controls().checked(id); SendRotationHint(hints::kLabelX); break;
        case ids::kShowY: m_bLabelY = controls().checked(id); SendRotationHint(hints::kLabelY); break;
        case ids::kShowZ: m_bLabelZ = controls().checked(id); SendRotationHint(hints::kLabelZ); break;
        case ids::k2DView: Toggle2DView(); break;
        default: break;
    }
}

// Flips the flag itself rather than reading the check box, and copies it to the rotation view
// first, so that a pane initialised later beside that view starts with the same state.
void C3DCtrlView::Toggle2DView() {
    m_b2DView = !m_b2DView;
    C3DRotView* rot = RotationView();
    if (rot) rot->m_b2DView = m_b2DView;
    if (m_b2DView) {
        record_.g_viewKind = plotview_ids::kViewCompanion;
        // The request travels in the record, so both fields must be set before the command is
        // sent. The pane pointer is cleared straight after, and whoever needs it must read it
        // while send_command runs.
        record_.g_pRotationPane = this;
        if (record_.frame) record_.frame->send_command(ui::kIdWindowNew);
        record_.g_pRotationPane = nullptr;
    } else {
        SendRotationHint(hints::kClosing);
    }
}

// Paints START and CENTER, dark grey while pressed and light grey otherwise. The text mode and
// colour are put back at the end because the device context belongs to the caller.
void C3DCtrlView::on_draw_item(const ui::DrawItem& item) {
    if (!item.dc || (item.control_id != ids::kStart && item.control_id != ids::kCentre)) return;
    ui::Dc& dc = *item.dc;
    const ui::Rect& r = item.item_rect;
    const bool down = (item.state & ui::kOdsSelected) != 0;
    DrawFilledRect(dc, 1, r.left, r.top, r.right - 1, r.bottom - 1, 1, 0, down ? 0x808080 : 0xC0C0C0);
    const int mode = dc.set_bk_mode(ui::kTransparent);
    const ui::ColorRef text = dc.set_text_color(0);
    dc.draw_text(item.control_id == ids::kStart ? "START" : "CENTER", r,
                 ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
    dc.set_text_color(text);
    dc.set_bk_mode(mode);
}

}  // namespace korva::gui
