// The configuration dialog, its variable chooser and the run that copies its choice back.
#include "gui/plotview/matrix_config_dialog.h"

#include <anacore32.h>

#include <algorithm>
#include <cstdlib>

#include "gui/plotbase/whole_number_field.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/shared/dialogs/run_series_selection.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = config_ids;

// Every packed group name takes this many characters: three groups make a string of 24.
constexpr int kGroupNameWidth = 8;

// Rectangles are given as left, top, right and bottom. Controls numbered -1 are captions and the
// frame, which the dialog's code never addresses.
korva::ui::DialogTemplate ConfigTemplate() {
    return {kMatrixConfigTemplate,
            "Configuration of the matrix of plots",
            186,
            96,
            {{-1, ControlKind::GroupBox, "Visible cells", {7, 5, 110, 60}},
             {-1, ControlKind::Static, "Columns", {13, 18, 50, 26}},
             {ids::kColumns, ControlKind::Edit, "", {52, 16, 84, 28}},
             {ids::kColumnsBar, ControlKind::ScrollBar, "", {84, 16, 92, 28}},
             {-1, ControlKind::Static, "Rows", {13, 38, 50, 46}},
             {ids::kRows, ControlKind::Edit, "", {52, 36, 84, 48}},
             {ids::kRowsBar, ControlKind::ScrollBar, "", {84, 36, 92, 48}},
             {ids::kVariables, ControlKind::Button, "&Variables...", {120, 10, 178, 24}},
             {ids::kSymbols, ControlKind::Button, "&Symbols...", {120, 30, 178, 44}},
             {korva::ui::kIdOk, ControlKind::Button, "OK", {10, 72, 55, 86}},
             {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {70, 72, 115, 86}},
             {ids::kHelp, ControlKind::Button, "&Help", {130, 72, 175, 86}}}};
}

}  // namespace

// Works on a copy of the count, so that a cancelled choice leaves count and flags as they were;
// the list is brought to nVars entries in either case.
int RunVariableSelection(korva::ui::UiSession& session, int nVars, int& count, std::vector<int16_t>& flags,
                         std::vector<int>& list, const std::string& names, int nameWidth) {
    // Room for the case that every variable is chosen; entries added here start at 0.
    list.resize(static_cast<size_t>(std::max(nVars, 0)));
    int chosen = count;
    if (RunSeriesSelection(session, Program::Plotview, nVars, chosen, nullptr, list, names, nameWidth, nullptr, 0) != 1)
        return count;
    count = chosen;
    // Flags are rebuilt from nothing, so variables dropped from the list lose theirs. With nVars 5
    // and the list 3, 1 they become 0, 1, 0, 1, 0; numbers outside the variables are passed over.
    flags.assign(static_cast<size_t>(std::max(nVars, 0)), 0);
    for (int k = 0; k < count; ++k)
        if (list[static_cast<size_t>(k)] >= 0 && list[static_cast<size_t>(k)] < nVars) flags[static_cast<size_t>(list[static_cast<size_t>(k)])] = 1;
    return count;
}

// Copies the group tables besides the configuration, because config holds only pointers to the
// caller's arrays. Symbols... edits the copies, and RunConfiguration writes them back after OK. A
// null table leaves its copy at zeros.
CMatrixConfigDlg::CMatrixConfigDlg(korva::ui::UiSession& session, const MatrixConfiguration& given, QWidget* parent)
    : ModalDialog(session, ConfigTemplate(), parent), config(given), session_(session) {
    const size_t groups = static_cast<size_t>(std::max(config.nGroups, 0));
    symbols.assign(groups, 0);
    colors.assign(groups, 0);
    for (size_t g = 0; g < groups; ++g) {
        if (config.groupSymbols) symbols[g] = config.groupSymbols[g];
        if (config.groupColors) colors[g] = config.groupColors[g];
    }
    if (config.groupNames.empty() && groups > 0) {
        // One character more than the names need, for a terminator; the assign below gives the
        // length explicitly and leaves that character out.
        std::vector<char> buffer(groups * kGroupNameWidth + 1, '\0');
        nmform(static_cast<int>(groups), kGroupNameWidth, "GROUP", buffer.data());
        config.groupNames.assign(buffer.data(), groups * kGroupNameWidth);
    }
}

// showing_ is up while the fields are written, so that on_notice does not take the dialog's own
// text for typing. Without it, writing the columns could call Show again from inside Show.
void CMatrixConfigDlg::Show() {
    showing_ = true;
    set_text(ids::kColumns, std::to_string(config.visibleCols));
    set_text(ids::kRows, std::to_string(config.visibleRows));
    showing_ = false;
}

void CMatrixConfigDlg::on_init_dialog() {
    for (int bar : {ids::kColumnsBar, ids::kRowsBar})
        if (korva::ui::ScrollBar* b = scroll_bar(bar)) {
            // At least 1 as the upper end, so that the range stays valid with no variables.
            b->set_range(1, std::max(config.nVars, 1));
            b->set_position(1);
        }
    Show();
}

// Follows the two count fields as they are typed in. Text without a number gives 0, which is
// allowed to stand so that a field can be emptied and retyped; on_ok refuses it later.
void CMatrixConfigDlg::on_notice(const korva::ui::ControlNotice& notice) {
    if (showing_ || notice.kind != korva::ui::Notice::kEditChanged) return;
    if (notice.control_id != ids::kColumns && notice.control_id != ids::kRows) return;
    int& value = notice.control_id == ids::kColumns ? config.visibleCols : config.visibleRows;
    value = std::atoi(text(notice.control_id).c_str());
    // Compared unsigned: a negative number is above the count as well.
    if (static_cast<unsigned>(value) > static_cast<unsigned>(config.nVars)) {
        // With 12 variables, 500 becomes 12, and so does -3, which is 4294967293 when compared
        // unsigned. Show then puts the corrected number into the field.
        value = config.nVars;
        Show();
    }
}

// The bars serve as up and down buttons: only the line codes move the count, by one, between 1 and
// nVars. Other codes just rewrite the fields.
void CMatrixConfigDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != ids::kColumnsBar && id != ids::kRowsBar) return;
    int& value = id == ids::kColumnsBar ? config.visibleCols : config.visibleRows;
    if (code == korva::ui::kSbLineUp && value < config.nVars) ++value;
    else if (code == korva::ui::kSbLineDown && value > 1) --value;
    Show();
}

void CMatrixConfigDlg::on_control(int id) {
    if (id == ids::kVariables) {
        // Changes the dialog's own copy, so Cancel of the configuration drops the new choice of
        // variables too.
        config.nCols = RunVariableSelection(session_, config.nVars, config.nCols, config.varFlags, config.colVars,
                                            config.names, config.nameWidth);
    } else if (id == ids::kSymbols) {
        static const uint8_t kFilled[20] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        CGroupSymbolsDlg dialog(session_, this);
        dialog.m_nItems = config.nGroups;
        // The group dialog is handed the addresses of the dialog's copies and not of the caller's
        // tables.
        dialog.m_pItemSymbols = symbols.data();
        dialog.m_pItemColors = colors.data();
        dialog.m_pNames = config.groupNames;
        dialog.m_pFilled = kFilled;
        dialog.do_modal();
    } else if (id == ids::kHelp) {
        if (send_to_main) send_to_main(korva::ui::kIdHelp);
    }
}

// Reads both fields again with a lower bound of 1, which on_notice does not enforce. If the
// columns are refused the rows are not read, so one message appears at a time.
bool CMatrixConfigDlg::on_ok() {
    return ReadWholeNumber(*this, session_, ids::kColumns, kFieldColumns, 1, 32000, config.visibleCols) &&
           ReadWholeNumber(*this, session_, ids::kRows, kFieldRows, 1, 32000, config.visibleRows);
}

int RunConfiguration(korva::ui::UiSession& session, MatrixConfiguration& config) {
    CMatrixConfigDlg dialog(session, config);
    if (dialog.do_modal() != korva::ui::kIdOk) return 0;
    MatrixConfiguration chosen = dialog.config;
    // on_ok has limited both counts to 32000, so they fit into 16 bits and keep their values.
    chosen.visibleCols = static_cast<int16_t>(chosen.visibleCols);
    chosen.visibleRows = static_cast<int16_t>(chosen.visibleRows);
    // The results go through the caller's pointers into the caller's own arrays, each of which
    // must hold nGroups entries. The pointers themselves are kept in the new configuration.
    for (int g = 0; g < config.nGroups; ++g) {
        if (config.groupSymbols) config.groupSymbols[g] = dialog.symbols[static_cast<size_t>(g)];
        if (config.groupColors) config.groupColors[g] = dialog.colors[static_cast<size_t>(g)];
    }
    chosen.groupSymbols = config.groupSymbols;
    chosen.groupColors = config.groupColors;
    config = std::move(chosen);
    return 1;
}

}  // namespace korva::gui
