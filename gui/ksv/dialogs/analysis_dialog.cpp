// The analysis dialogs' shared parts.
#include "gui/ksv/dialogs/analysis_dialog.h"

#include <algorithm>

#include "gui/ksv/ksv_strings.h"
#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/core/command_ids.h"

namespace korva::ksv {

// Gives the analysis dialogs their common behaviour: filling and reading a series list, refusing
// an input, and placing the buttons. The names are kept here in list order, so a selected position
// is also an index into them. The refusal helpers all end in RefuseText, whose false result a
// derived on_ok can return directly to keep the dialog open.
CAnalysisDlg::CAnalysisDlg(ui::UiSession& session, ui::DialogTemplate layout, std::vector<std::string> seriesNames,
                           QWidget* parent)
    : ModalDialog(session, std::move(layout), parent), session_(session), names_(std::move(seriesNames)) {}

void CAnalysisDlg::on_control(int id) {
    if (id == kAnalysisHelpButton) on_button(ui::kIdHelp);
}

void CAnalysisDlg::FillSeries(int id, int chosen) {
    for (const std::string& name : names_) add_item(id, name);
    // With no names nothing is selected, which also keeps the clamp from getting an upper bound of
    // -1.
    if (!names_.empty()) select(id, {std::clamp(chosen, 0, static_cast<int>(names_.size()) - 1)});
}

int CAnalysisDlg::ChosenSeries(int id) const {
    const std::vector<int> chosen = selection(id);
    // An empty selection reads as series 0, so a caller cannot tell it from a real choice of the
    // first one.
    return chosen.empty() ? 0 : chosen.front();
}

bool CAnalysisDlg::RefuseText(const std::string& text, int focus) {
    ui::message_box(session_, text, session_.strings.load(ids::kAppTitle), ui::kMbOk | ui::kMbIconExclamation);
    // Focus 0 means that no control is to be focused.
    if (focus) set_focus(focus);
    return false;
}

bool CAnalysisDlg::Refuse(int stringId, int focus) { return RefuseText(session_.strings.load(stringId), focus); }

bool CAnalysisDlg::RefuseWithRange(int stringId, const std::string& field, int lo, int hi, int focus) {
    return RefuseTextWithRange(session_.strings.load(stringId), field, lo, hi, focus);
}

bool CAnalysisDlg::RefuseTextWithRange(const std::string& text, const std::string& field, int lo, int hi, int focus) {
    // An upper bound below lo is raised to lo, so the message does not show a reversed range.
    return RefuseText(text + "\n" + gui::WholeNumberRefusal(session_.strings, field, lo, std::max(hi, lo)), focus);
}

void CAnalysisDlg::AddButtons(ui::DialogTemplate& d) {
    // Positions count from the template's right and bottom edges, so its size must be set before
    // this call. A height of 110 puts the buttons at 90 to 104.
    const int top = d.height_units - 20;
    d.controls.push_back({ui::kIdOk, ui::ControlKind::Button, "OK", {d.width_units - 170, top, d.width_units - 120, top + 14}});
    d.controls.push_back({ui::kIdCancel, ui::ControlKind::Button, "Cancel", {d.width_units - 115, top, d.width_units - 65, top + 14}});
    d.controls.push_back({kAnalysisHelpButton, ui::ControlKind::Button, "&Help", {d.width_units - 60, top, d.width_units - 10, top + 14}});
}

}  // namespace korva::ksv
