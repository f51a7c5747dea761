/*
 * Offers the same list of names three times and hands back the index picked in each. The caller
 * sets the names, their width, the count and any starting choice before the dialog is initialised;
 * on_init_dialog fills the lists from them, and on_ok writes the picks into the same three index
 * fields.
 */
#include "gui/plotview/select_3d_vars_dlg.h"

#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = select3d_ids;

namespace {

ui::DialogTemplate Select3DTemplate() {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = ids::kTemplate;
    t.caption = "Selection of variables for 3D scatter plots";
    t.width_units = 162;
    t.height_units = 119;
    t.controls = {
        {-1, ControlKind::Static, "OX", {10, 12, 30, 22}},
        {ids::kX, ControlKind::Combo, "", {34, 10, 150, 80}},
        {-1, ControlKind::Static, "OY", {10, 34, 30, 44}},
        {ids::kY, ControlKind::Combo, "", {34, 32, 150, 100}},
        {-1, ControlKind::Static, "OZ", {10, 56, 30, 66}},
        {ids::kZ, ControlKind::Combo, "", {34, 54, 150, 118}},
        {ui::kIdOk, ControlKind::Button, "OK", {24, 94, 74, 108}},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {88, 94, 138, 108}},
    };
    return t;
}

int Selected(const ui::ModalDialog& d, int id) {
    const std::vector<int> s = d.selection(id);
    // -1 stands for no choice, the same value on_init_dialog takes as nothing to select.
    return s.empty() ? -1 : s.front();
}

}  // namespace

CSelect3DVarsDlg::CSelect3DVarsDlg(ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, Select3DTemplate(), parent) {}

void CSelect3DVarsDlg::on_init_dialog() {
    // Names go in from index 0 without gaps, so a list position is also the variable's index. A
    // width of 0, the default, would make the entries empty.
    for (int id : {ids::kX, ids::kY, ids::kZ})
        for (int i = 0; i < m_nVars && i < static_cast<int>(m_names.size()); ++i)
            add_item(id, m_names[static_cast<size_t>(i)].substr(0, static_cast<size_t>(m_nNameWidth)));
    if (m_nXVar >= 0) select(ids::kX, {m_nXVar});
    if (m_nYVar >= 0) select(ids::kY, {m_nYVar});
    if (m_nZVar >= 0) select(ids::kZ, {m_nZVar});
}

bool CSelect3DVarsDlg::on_ok() {
    m_nXVar = Selected(*this, ids::kX);
    m_nYVar = Selected(*this, ids::kY);
    m_nZVar = Selected(*this, ids::kZ);
    return true;
}

}  // namespace korva::gui
