/*
 * Runs a dialog that picks two grouping variables, the number of groups on each side, and either X
 * and Y or a dependent variable. The caller's choices come in through the public members, go into
 * the controls, and are back in the same members when on_ok returns true. Choosing a variable
 * decides how its side is grouped: coded whole values give one group per distinct value, anything
 * else gives intervals with an editable count. The two Switch methods keep a side's flag, count,
 * enabled state and radio buttons in step, so a change of grouping has to go through them.
 */
#include "gui/plotview/grouped_plot_dlg.h"

#include <string>

#include "gui/plotbase/whole_number_field.h"
#include "gui/plotview/grouped_plot_settings.h"
#include "gui/plotview/open_data_set.h"
#include "gui/plotview/plotview_ids.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {

namespace ui = korva::ui;
namespace ids = grouped_ids;

namespace {

// The X and Y controls overlap the dependent variable's place in the last group box, so they start
// hidden and on_init_dialog swaps them in by mode. The group flag on the box after each radio pair
// ends that pair's group.
ui::DialogTemplate GroupedTemplate() {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = ids::kTemplate;
    t.caption = "Grouped plot";
    t.width_units = 306;
    t.height_units = 268;
    // The row and the column "By values / By intervals" pairs are groups of their own.
    t.controls = {
        {ui::kIdOk, ControlKind::Button, "OK", {70, 246, 130, 260}},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {176, 246, 236, 260}},
        {-1, ControlKind::Static, "Row variable", {7, 7, 140, 17}},
        {-1, ControlKind::Static, "Column variable", {160, 7, 299, 17}},
        {ids::kRowList, ControlKind::List, "", {7, 19, 146, 110}},
        {ids::kColumnList, ControlKind::List, "", {160, 19, 299, 110}},
        {-1, ControlKind::GroupBox, "Number of rows", {7, 116, 146, 170}},
        {ids::kRows, ControlKind::Edit, "", {14, 128, 50, 140}},
        {ids::kRowsArrows, ControlKind::ScrollBar, "", {52, 128, 60, 140}},
        {ids::kRowsByValues, ControlKind::Radio, "By values", {70, 128, 140, 138}, ui::kCtlGroup},
        {ids::kRowsByIntervals, ControlKind::Radio, "By intervals", {70, 144, 140, 154}},
        {-1, ControlKind::GroupBox, "Number of columns", {160, 116, 299, 170}, ui::kCtlGroup},
        {ids::kColumns, ControlKind::Edit, "", {167, 128, 203, 140}},
        {ids::kColumnsArrows, ControlKind::ScrollBar, "", {205, 128, 213, 140}},
        {ids::kColumnsByValues, ControlKind::Radio, "By values", {223, 128, 293, 138}, ui::kCtlGroup},
        {ids::kColumnsByIntervals, ControlKind::Radio, "By intervals", {223, 144, 293, 154}},
        {-1, ControlKind::GroupBox, "Variables for creating their scatter plots within cells", {7, 176, 299, 238},
         ui::kCtlGroup},
        {ids::kYLabel, ControlKind::Static, "Y-variable", {14, 190, 140, 200}, ui::kCtlHidden},
        {ids::kY, ControlKind::Combo, "", {14, 202, 146, 280}, ui::kCtlHidden},
        {ids::kXLabel, ControlKind::Static, "X-variable", {160, 190, 290, 200}, ui::kCtlHidden},
        {ids::kX, ControlKind::Combo, "", {160, 202, 292, 280}, ui::kCtlHidden},
        {ids::kDependentLabel, ControlKind::Static, "Dependent variable", {14, 190, 140, 200}},
        {ids::kDependent, ControlKind::Combo, "", {14, 202, 146, 280}},
    };
    return t;
}

// -1 means no selection, the same value the variable members use for none.
int First(const std::vector<int>& s) { return s.empty() ? -1 : s.front(); }

}  // namespace

// dataSet may be null, which leaves the lists empty. Session and data set are kept by reference
// and pointer, so both must outlive the dialog. A null caption leaves the title as it is.
CGroupedPlotDlg::CGroupedPlotDlg(ui::UiSession& session, CDataTable* dataSet, int mode, const char* caption,
                                 QWidget* parent)
    : ModalDialog(session, GroupedTemplate(), parent), session_(session), dataSet_(dataSet), mode_(mode) {
    if (caption) setWindowTitle(QString::fromUtf8(caption));
}

// True sends a side to intervals. A missing data set or a number out of range, such as the -1 of
// an empty selection, counts as quantitative; these tests come first so that GetVarType and
// HasFractions are reached only with a valid number.
bool CGroupedPlotDlg::Quantitative(int var) {
    // Values with a fraction are no codes, whatever decimals the dictionary gives.
    return !dataSet_ || var < 0 || var >= dataSet_->nvars || dataSet_->GetVarType(var) != kKindCoded ||
           dataSet_->HasFractions(var);
}

void CGroupedPlotDlg::on_init_dialog() {
    const int n = dataSet_ ? dataSet_->GetVarCount() : 0;
    for (int i = 0; i < n; ++i) {
        const char* name = dataSet_->GetVarName(i);
        // A variable without a name still gets an item, because the position in the list is used
        // as the variable number.
        const std::string text = name ? name : "";
        for (int id : {ids::kRowList, ids::kColumnList, ids::kX, ids::kY, ids::kDependent}) add_item(id, text);
    }
    // The selections must be set before ColumnChosen and RowChosen, which read the variables back
    // from the lists and would otherwise reset them to -1.
    if (m_nRowVar >= 0) select(ids::kRowList, {m_nRowVar});
    if (m_nColumnVar >= 0) select(ids::kColumnList, {m_nColumnVar});
    if (m_nDependentVar >= 0) select(ids::kDependent, {m_nDependentVar});
    // X and Y default to 0, so the upper bound matters: with no variables there is no item 0 to
    // select.
    if (m_nXVar >= 0 && m_nXVar < n) select(ids::kX, {m_nXVar});
    if (m_nYVar >= 0 && m_nYVar < n) select(ids::kY, {m_nYVar});
    ColumnChosen();
    RowChosen();
    // Mode 1 shows neither the dependent variable nor X and Y, mode 3 shows X and Y, and other
    // modes keep the dependent variable.
    if (mode_ == 1 || mode_ == 3) {
        controls().show(ids::kDependent, false);
        controls().show(ids::kDependentLabel, false);
    }
    if (mode_ == 3)
        for (int id : {ids::kXLabel, ids::kYLabel, ids::kX, ids::kY}) controls().show(id, true);
    ShowCounts();
}

void CGroupedPlotDlg::ShowCounts() {
    set_text(ids::kRows, std::to_string(m_nRows));
    set_text(ids::kColumns, std::to_string(m_nColumns));
}

// Going to intervals brings back m_nRowIntervals, which only the arrows change here: after arrows
// to 5 and a spell by values showing 12, the count is 5 again.
void CGroupedPlotDlg::SwitchRows(bool intervals) {
    if (intervals) {
        m_nRows = m_nRowIntervals;
    } else {
        // Without a data set or a chosen variable there is nothing to count, so the present number
        // stays.
        m_nRows = dataSet_ && m_nRowVar >= 0 ? dataSet_->CountDistinct(m_nRowVar) : m_nRows;
    }
    m_bRowsByIntervals = intervals ? 1 : 0;
    enable(ids::kRows, intervals);
    enable(ids::kRowsArrows, intervals);
    set_checked(ids::kRowsByIntervals, intervals);
    set_checked(ids::kRowsByValues, !intervals);
    ShowCounts();
}

// Same steps as SwitchRows for the other side. ShowCounts rewrites both fields, so m_nRows must be
// current too or the rows field shows a stale number.
void CGroupedPlotDlg::SwitchColumns(bool intervals) {
    if (intervals) {
        m_nColumns = m_nColumnIntervals;
    } else {
        m_nColumns = dataSet_ && m_nColumnVar >= 0 ? dataSet_->CountDistinct(m_nColumnVar) : m_nColumns;
    }
    m_bColumnsByIntervals = intervals ? 1 : 0;
    enable(ids::kColumns, intervals);
    enable(ids::kColumnsArrows, intervals);
    set_checked(ids::kColumnsByIntervals, intervals);
    set_checked(ids::kColumnsByValues, !intervals);
    ShowCounts();
}

// A new variable sets the grouping afresh, replacing a radio choice made for the former one. As
// on_init_dialog also comes through here, the flag and count the caller passed in are replaced on
// opening.
void CGroupedPlotDlg::ColumnChosen() {
    m_nColumnVar = First(selection(ids::kColumnList));
    SwitchColumns(Quantitative(m_nColumnVar));
}

void CGroupedPlotDlg::RowChosen() {
    m_nRowVar = First(selection(ids::kRowList));
    SwitchRows(Quantitative(m_nRowVar));
}

// Hidden combos are read as well, so their variables keep whatever was selected on opening, or
// become -1 when nothing was.
void CGroupedPlotDlg::ReadSelections() {
    m_nRowVar = First(selection(ids::kRowList));
    m_nColumnVar = First(selection(ids::kColumnList));
    m_nDependentVar = First(selection(ids::kDependent));
    m_nXVar = First(selection(ids::kX));
    m_nYVar = First(selection(ids::kY));
}

void CGroupedPlotDlg::on_control(int id) {
    switch (id) {
        case ids::kColumnList: ColumnChosen(); break;
        case ids::kRowList: RowChosen(); break;
        // The flag test makes a click on the button already chosen do nothing. Without it, a
        // repeated "By intervals" would replace a typed count with the stored m_nRowIntervals.
        case ids::kRowsByValues: if (m_bRowsByIntervals) SwitchRows(false); break;
        case ids::kRowsByIntervals: if (!m_bRowsByIntervals) SwitchRows(true); break;
        case ids::kColumnsByValues: if (m_bColumnsByIntervals) SwitchColumns(false); break;
        case ids::kColumnsByIntervals: if (!m_bColumnsByIntervals) SwitchColumns(true); break;
        default: break;
    }
}

// Text that does not parse leaves the former count. The range is not checked here but in on_ok, so
// a typed 250 can stand in the member until then.
void CGroupedPlotDlg::on_notice(const ui::ControlNotice& notice) {
    // A typed count counts once its edit loses the focus.
    if (notice.kind != ui::Notice::kFocusLost) return;
    const std::string text = this->text(notice.control_id);
    if (notice.control_id == ids::kColumns) m_nColumns = ui::parse_whole_number(text).value_or(m_nColumns);
    if (notice.control_id == ids::kRows) m_nRows = ui::parse_whole_number(text).value_or(m_nRows);
}

// Line and page codes both move the count by one, and the position plays no part. The limits stop
// the arrows at 1 and kMaxGroupCount.
void CGroupedPlotDlg::on_scroll(int id, int code, int position) {
    (void)position;
    ReadSelections();
    const bool up = code == ui::kSbLineUp || code == ui::kSbPageUp;
    const bool down = code == ui::kSbLineDown || code == ui::kSbPageDown;
    if (id == ids::kColumnsArrows) {
        if (up && m_nColumns < kMaxGroupCount) ++m_nColumns;
        if (down && m_nColumns > 1) --m_nColumns;
        // Stored so that SwitchColumns can restore this count after a spell by values.
        m_nColumnIntervals = m_nColumns;
    } else if (id == ids::kRowsArrows) {
        if (up && m_nRows < kMaxGroupCount) ++m_nRows;
        if (down && m_nRows > 1) --m_nRows;
        m_nRowIntervals = m_nRows;
    }
    ShowCounts();
}

bool CGroupedPlotDlg::on_ok() {
    ReadSelections();
    // Group counts make the cells of the plot: 1 .. 100 of each, typed or by the arrows.
    // By values a side has its variable's distinct values, which the greyed field shows: more than
    // 100 are refused by that side's name, the typed counts by their field's name and range.
    int rows = m_nRows, columns = m_nColumns;
    // Both sides are checked on local copies, so a refusal of the columns leaves m_nRows as it
    // was. Returning false keeps the dialog open.
    if (!ReadGroupCount(ids::kRows, ids::kRowsByIntervals, m_bRowsByIntervals != 0, kFieldNumberOfRows, rows)) return false;
    if (!ReadGroupCount(ids::kColumns, ids::kColumnsByIntervals, m_bColumnsByIntervals != 0, kFieldNumberOfColumns,
                        columns))
        return false;
    m_nRows = rows;
    m_nColumns = columns;
    return true;
}

bool CGroupedPlotDlg::ReadGroupCount(int field, int intervalsButton, bool byIntervals, int fieldName, int& count) {
    if (byIntervals) return ReadWholeNumber(*this, session_, field, fieldName, 1, kMaxGroupCount, count);
    // By values there is no text to read, since the field is disabled; the count handed in is the
    // one to judge.
    if (count >= 1 && count <= kMaxGroupCount) return true;
    ui::message_box(session_,
                    session_.strings.format(plotview_ids::kByValuesTooMany, session_.strings.load(fieldName),
                                            std::to_string(count)),
                    windowTitle().toStdString(), ui::kMbOk | ui::kMbIconExclamation);
    // The focus goes to the side's "By intervals" button, because the count cannot be edited until
    // that grouping is chosen.
    set_focus(intervalsButton);
    return false;
}

}  // namespace korva::gui
