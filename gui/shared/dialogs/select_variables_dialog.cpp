/*
 * Collects an ID variable, a missing-data treatment and, through the series chooser, the variables
 * to analyse. The caller supplies the names through SetIdVariables and SetVariables before the run
 * and fetches the outcome with GetResult afterwards; in between, on_control keeps the members in
 * step with the controls. flags_, numbers_ and selectedCount describe one selection and persist
 * between openings of the chooser, so each opening starts from the last accepted choice.
 */
#include "gui/shared/dialogs/select_variables_dialog.h"

#include <QWidget>

#include "gui/shared/dialogs/run_series_selection.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

using korva::ui::ControlKind;
using korva::ui::DialogTemplate;

DialogTemplate CSelectVariablesDlg::Template(Program program) {
    const VariablesDialogTexts& t = Resources(program).variables;
    DialogTemplate d;
    d.id = kVariablesTemplate;
    d.caption = "Selection of variables";
    d.width_units = 118;
    d.height_units = 143;
    d.controls = {
        {0, ControlKind::Static, "ID  variable", {7, 7, 110, 16}},
        {series_ids::kIdCombo, ControlKind::Combo, "", {7, 18, 110, 30}},
        {t.group, ControlKind::Static, "Missing data treatment", {7, 36, 110, 46}},
        {t.casewise, ControlKind::Radio, "Casewise deletion", {12, 48, 110, 58}},
        {t.pairwise, ControlKind::Radio, "Pairwise deletion", {12, 60, 110, 70}},
        {t.button, ControlKind::Button, t.buttonText, {7, 80, 110, 94}},
        {korva::ui::kIdOk, ControlKind::Button, "OK", {7, 120, 55, 134}, korva::ui::kCtlDefault},
        {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {62, 120, 110, 134}},
    };
    return d;
}

CSelectVariablesDlg::CSelectVariablesDlg(korva::ui::UiSession& session, Program program, QWidget* parent)
    : ModalDialog(session, Template(program), parent), session_(session), program_(program) {}

void CSelectVariablesDlg::SetIdVariables(int count, int nameWidth, const std::string& names, int index) {
    idCount_ = count;
    idWidth_ = nameWidth;
    idNames_ = names;
    idIndex = index;
}

// No name width is passed; on_control derives it from the length, so all names must be padded to
// the same width.
void CSelectVariablesDlg::SetVariables(int count, const std::string& names) {
    varCount_ = count;
    varNames_ = names;
}

int CSelectVariablesDlg::GetResult(int& treatment, int& index, std::vector<uint8_t>& flags) const {
    treatment = pairwise ? 2 : 1;
    index = idIndex;
    // Sized by varCount_, which must not be negative. If the chooser was never opened flags_ may
    // be empty, and the result is then all zeros.
    flags.assign(static_cast<size_t>(varCount_), 0);
    for (size_t i = 0; i < flags.size() && i < flags_.size(); ++i) flags[i] = static_cast<uint8_t>(flags_[i] & 0xFF);
    return varCount_;
}

void CSelectVariablesDlg::ShowTreatment() {
    const VariablesDialogTexts& t = Resources(program_).variables;
    set_checked(t.pairwise, pairwise != 0);
    set_checked(t.casewise, casewise != 0);
}

void CSelectVariablesDlg::on_init_dialog() {
    const VariablesDialogTexts& t = Resources(program_).variables;
    // With idWidth_ 8, entry 2 takes characters 16 to 23. substr throws if the start lies past the
    // end, so idNames_ must reach as far as idCount_ promises.
    for (int i = 0; i < idCount_; ++i)
        add_item(series_ids::kIdCombo, idNames_.substr(static_cast<size_t>(i) * static_cast<size_t>(idWidth_), static_cast<size_t>(idWidth_)));
    // A negative index, meaning no choice yet, becomes the first entry.
    if (idIndex < 0) idIndex = 0;
    select(series_ids::kIdCombo, {idIndex});
    for (int id : {series_ids::kIdCombo, t.group, t.casewise, t.pairwise}) enable(id, t.choicesEnabled);
    ShowTreatment();
}

void CSelectVariablesDlg::on_control(int id) {
    const VariablesDialogTexts& t = Resources(program_).variables;
    QWidget* w = control(id);
    // A control that doesn't exist counts as disabled.
    const bool enabled = w && w->isEnabled();
    if (id == series_ids::kIdCombo) {
        if (!enabled) return;
        const std::vector<int> chosen = selection(id);
        if (!chosen.empty()) {
            idIndex = chosen.front();
            idName = text(id);
        }
    } else if (id == t.casewise || id == t.pairwise) {
        // The treatment is the button clicked; a disabled button changes nothing.
        if (enabled) {
            pairwise = id == t.pairwise ? 1 : 0;
            casewise = 1 - pairwise;
        }
        // Runs even when the click was ignored, so the radios show the members' state again.
        ShowTreatment();
    } else if (id == t.button) {
        if (!enabled) return;
        // Set up on the first click only, which preserves later choices. numbers_ gets its full
        // size because RunSeriesSelection cuts the count to the size of that vector.
        if (flags_.empty() && varCount_ > 0) {
            flags_.assign(static_cast<size_t>(varCount_), 0);
            numbers_.assign(static_cast<size_t>(varCount_), 0);
            selectedCount = 0;
        }
        // 80 characters for 10 variables give a width of 8; the test avoids dividing by zero.
        const int width = varCount_ > 0 ? static_cast<int>(varNames_.size()) / varCount_ : 0;
        // The return value isn't needed: after Cancel the count and numbers are unchanged and the
        // flags are rebuilt from them.
        RunSeriesSelection(session_, program_, varCount_, selectedCount, flags_.empty() ? nullptr : flags_.data(), numbers_,
                           varNames_, width, nullptr, 0);
    }
}

bool CSelectVariablesDlg::on_ok() {
    const VariablesDialogTexts& t = Resources(program_).variables;
    const int flags = korva::ui::kMbOk | korva::ui::kMbIconExclamation;
    // The checks stop at the first failure, so one OK shows at most one message, and the dialog
    // stays open.
    if (idIndex < 0) {
        korva::ui::message_box(session_, t.noIdText, "Selection of variables", flags);
        return false;
    }
    if (selectedCount <= 0) {
        korva::ui::message_box(session_, t.noVariablesText, "Selection of variables", flags);
        return false;
    }
    return true;
}

}  // namespace korva::gui
