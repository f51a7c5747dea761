/*
 * Lets the user set the visible columns and rows with arrows, the reflect option and the colours
 * before a box-plot window is made. Exchange with direction 0 comes before the dialog is shown,
 * and with direction 1 after it is accepted. In between the members hold the values, ShowFields
 * writes them to the controls, and on_ok checks them and makes the column count equal to the
 * visible columns.
 */
#include "gui/plotview/box_plot_dlg.h"

#include <algorithm>
#include <string>

#include "gui/plotbase/whole_number_field.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = box_dlg_ids;

namespace {

ui::DialogTemplate BoxPlotTemplate() {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = ids::kTemplate;
    t.caption = "Creation of Box-Whisker plots";
    t.width_units = 115;
    t.height_units = 162;
    t.controls = {
        {ui::kIdOk, ControlKind::Button, "OK", {8, 140, 38, 154}},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {43, 140, 73, 154}},
        {ids::kHelp, ControlKind::Button, "&Help", {78, 140, 108, 154}},
        {-1, ControlKind::GroupBox, "Visible", {7, 7, 108, 68}},
        {ids::kColumnsLabel, ControlKind::Static, "Columns", {14, 22, 50, 32}},
        {ids::kColumns, ControlKind::Edit, "", {54, 20, 84, 32}},
        {ids::kColumnsArrows, ControlKind::ScrollBar, "", {86, 20, 94, 32}},
        {-1, ControlKind::Static, "Rows ", {14, 44, 50, 54}},
        {ids::kRows, ControlKind::Edit, "", {54, 42, 84, 54}},
        {ids::kRowsArrows, ControlKind::ScrollBar, "", {86, 42, 94, 54}},
        {ids::kColors, ControlKind::Button, "Colors", {7, 78, 60, 92}},
        {ids::kReflect, ControlKind::Check, "Reflect group sizes", {7, 104, 108, 116}},
    };
    return t;
}

}  // namespace

CBoxPlotDlg::CBoxPlotDlg(ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, BoxPlotTemplate(), parent), session_(session) {}

void CBoxPlotDlg::Exchange(int& variables, int& columns, int& visibleColumns, int& visibleRows,
                           std::vector<CTextItem*>& elements, int& reflect, int direction) {
    if (direction == 0) {
        m_nVariables = variables;
        m_nColumns = std::min(columns, variables);
        m_nVisColumns = std::min(visibleColumns, m_nColumns);
        m_nVisRows = visibleRows;
        // The caller's list is kept by address for the Colors button, so it has to outlive the
        // dialog. For the same reason direction 1 has no colours to copy back.
        elements_ = &elements;
        m_bReflect = reflect;
        return;
    }
    columns = m_nColumns;
    visibleColumns = m_nVisColumns;
    visibleRows = m_nVisRows;
    reflect = m_bReflect;
}

void CBoxPlotDlg::ShowFields() {
    // Setting an edit's text can raise a change notice, which on_notice would answer by calling
    // this method again; the flag breaks that loop.
    showing_ = true;
    set_text(ids::kRows, std::to_string(m_nVisRows));
    set_text(ids::kColumns, std::to_string(m_nVisColumns));
    set_checked(ids::kReflect, m_bReflect != 0);
    showing_ = false;
}

void CBoxPlotDlg::on_init_dialog() {
    // Rounds up, so 5 variables in 2 columns give 3 rows; without columns the count is 1, which
    // avoids a division by zero.
    m_nRows = m_nColumns > 0 ? m_nVariables / m_nColumns + (m_nVariables % m_nColumns ? 1 : 0) : 1;
    ShowFields();
}

void CBoxPlotDlg::on_notice(const ui::ControlNotice& notice) {
    // Every change of either edit shows the fields again, so only the arrows change them.
    if (notice.kind == ui::Notice::kEditChanged && !showing_ &&
        (notice.control_id == ids::kColumns || notice.control_id == ids::kRows))
        ShowFields();
}

void CBoxPlotDlg::on_control(int id) {
    if (id == ids::kReflect) m_bReflect = checked(ids::kReflect) ? 1 : 0;
    if (id != ids::kColors || !elements_) return;
    CColorsDlg colors(session_, Program::Plotview, this);
    colors.Exchange(*elements_, 0);
    colors.do_modal();
}

void CBoxPlotDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id == ids::kColumnsArrows) {
        // The upper arrow raises the number. Columns stop at the variable count, rows at m_nRows,
        // which does not follow the columns until OK is pressed.
        if (code == ui::kSbLineUp && m_nVisColumns < m_nVariables) ++m_nVisColumns;
        if (code == ui::kSbLineDown && m_nVisColumns > 1) --m_nVisColumns;
    } else if (id == ids::kRowsArrows) {
        if (code == ui::kSbLineUp && m_nVisRows < m_nRows) ++m_nVisRows;
        if (code == ui::kSbLineDown && m_nVisRows > 1) --m_nVisRows;
    }
    ShowFields();
}

bool CBoxPlotDlg::on_ok() {
    // All columns will be visible, so the shown number becomes the column count. The two tests
    // below keep it between 1 and the variable count before it is used as a divisor.
    m_nColumns = m_nVisColumns;
    if (m_nColumns <= 0) {
        ui::message_box(session_, session_.strings.load(plotview_ids::kNoColumns), "", ui::kMbOk);
        return false;
    }
    if (m_nColumns > m_nVariables) {
        ui::message_box(session_, session_.strings.load(plotview_ids::kColumnsPastVariables), "", ui::kMbOk);
        return false;
    }
    // The row limit follows the final columns: 6 variables opened with 2 columns allow 3 visible
    // rows, but once the columns are raised to 3 the limit is 2, and 3 rows are refused below.
    m_nRows = m_nVariables / m_nColumns + (m_nVariables % m_nColumns ? 1 : 0);
    // Both fields are read into locals, so a refusal of the second does not leave the first half
    // applied.
    int rows = m_nVisRows, columns = m_nVisColumns;
    if (!ReadWholeNumber(*this, session_, ids::kRows, kFieldRows, 1, m_nRows, rows)) return false;
    if (!ReadWholeNumber(*this, session_, ids::kColumns, kFieldColumns, 1, m_nVariables, columns)) return false;
    m_nVisRows = rows;
    m_nVisColumns = columns;
    m_bReflect = checked(ids::kReflect) ? 1 : 0;
    return true;
}

}  // namespace korva::gui
