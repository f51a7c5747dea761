// The name-correction and series-name dialogs.
#include "gui/ksv/dialogs/name_correct_dialog.h"

#include <algorithm>

#include "gui/ksv/ksv_strings.h"
#include "platform/ui/core/command_ids.h"

#include <QLineEdit>

namespace korva::ksv {
namespace {

using ui::ControlKind;

// Edits the names of series so that none is blank or repeated, either for a list of proposed
// results or for a single series. In the list dialog, choosing an entry commits the edited text to
// the caller's vector and loads the new entry; OK commits the last one and then checks them all in
// order. The single-name dialog checks its edit and stores the text only if it passes. Both rely
// on the same blank and duplicate tests, which are also open to other dialogs.
ui::DialogTemplate NamesTemplate() {
    return {names_ids::kTemplate,
            "Correction of names",
            180,
            150,
            {{names_ids::kList, ControlKind::List, "", {7, 7, 173, 110}},
             {names_ids::kEdit, ControlKind::Edit, "", {7, 114, 173, 126}},
             {ui::kIdOk, ControlKind::Button, "OK", {30, 132, 80, 144}},
             {ui::kIdCancel, ControlKind::Button, "Cancel", {100, 132, 150, 144}}}};
}

ui::DialogTemplate SeriesNameTemplate() {
    return {CSeriesNameDlg::kTemplate,
            "Change Name Of The Series",
            180,
            60,
            {{CSeriesNameDlg::kNameEdit, ControlKind::Edit, "", {7, 10, 173, 22}},
             {ui::kIdOk, ControlKind::Button, "OK", {30, 36, 80, 48}},
             {ui::kIdCancel, ControlKind::Button, "Cancel", {100, 36, 150, 48}}}};
}

}  // namespace

// An empty name counts as blank too, since nothing is found in it. Only spaces and tabs are looked
// at.
bool IsBlankName(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

void ShowBlankNameMessage(ui::UiSession& session, const std::string& caption) {
    ui::message_box(session, session.strings.load(ids::kEmptySeriesName), caption, ui::kMbOk | ui::kMbIconExclamation);
}

namespace {

// "Flow \t" becomes "Flow", while leading blanks stay and still tell two names apart. A name of
// blanks only becomes empty.
std::string WithoutTrailingBlanks(const std::string& name) {
    const size_t end = name.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

}  // namespace

// Both sides are trimmed, so "Flow" matches a stored "Flow  "; the comparison is otherwise exact,
// including case.
bool IsNameTaken(const std::vector<std::string>& names, const std::string& name) {
    const std::string wanted = WithoutTrailingBlanks(name);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return WithoutTrailingBlanks(n) == wanted; });
}

std::string TakenNameText(const ui::StringTable& strings, const std::string& name) {
    return strings.format(ids::kDuplicateSeriesName, WithoutTrailingBlanks(name));
}

void ShowTakenNameMessage(ui::UiSession& session, const std::string& caption, const std::string& name) {
    ui::message_box(session, TakenNameText(session.strings, name), caption, ui::kMbOk | ui::kMbIconExclamation);
}

// names is held by reference and written to while the dialog is open, so the vector must outlive
// it. The taken names are the dialog's own copy.
CNameCorrectDlg::CNameCorrectDlg(ui::UiSession& session, std::vector<std::string>& names, std::vector<std::string> taken,
                                 QWidget* parent)
    : ModalDialog(session, NamesTemplate(), parent), session_(session), names_(names), taken_(std::move(taken)) {}

void CNameCorrectDlg::on_init_dialog() {
    if (auto* edit = qobject_cast<QLineEdit*>(control(names_ids::kEdit))) edit->setMaxLength(names_ids::kNameLimit);
    for (const std::string& name : names_) add_item(names_ids::kList, name);
    editing_ = -1;
    enable(names_ids::kEdit, false);
}

// Does nothing while no entry is being edited (editing_ is -1), which is the state the dialog
// opens in.
void CNameCorrectDlg::Commit() {
    if (editing_ < 0 || editing_ >= static_cast<int>(names_.size())) return;
    names_[static_cast<size_t>(editing_)] = text(names_ids::kEdit);
}

void CNameCorrectDlg::on_control(int id) {
    if (id != names_ids::kList) return;
    const auto chosen = selection(names_ids::kList);
    const int next = chosen.empty() ? -1 : chosen.front();
    // Choosing the same entry again must not reload it, or the text typed since would be replaced
    // by the stored name.
    if (next == editing_) return;
    // Commit has to come first: Edit changes editing_ and the text that Commit reads.
    Commit();
    Edit(next);
}

void CNameCorrectDlg::Edit(int item) {
    editing_ = item;
    enable(names_ids::kEdit, editing_ >= 0);
    set_text(names_ids::kEdit, editing_ >= 0 ? names_[static_cast<size_t>(editing_)] : "");
}

bool CNameCorrectDlg::on_ok() {
    Commit();
    // Starts with the existing series and grows by each name passed, so of two equal names the
    // later one is refused: with "A", "B", "A" the third is sent back for editing.
    std::vector<std::string> before = taken_;
    for (size_t k = 0; k < names_.size(); ++k) {
        const bool blank = IsBlankName(names_[k]), taken = !blank && IsNameTaken(before, names_[k]);
        before.push_back(names_[k]);
        if (!blank && !taken) continue;
        // The refused one is put in the edit, to be named there.
        if (blank) ShowBlankNameMessage(session_, windowTitle().toStdString());
        else ShowTakenNameMessage(session_, windowTitle().toStdString(), names_[k]);
        select(names_ids::kList, {static_cast<int>(k)});
        Edit(static_cast<int>(k));
        set_focus(names_ids::kEdit);
        return false;
    }
    return true;
}

CSeriesNameDlg::CSeriesNameDlg(ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, SeriesNameTemplate(), parent), session_(session) {}

// The text is stored as typed, trailing blanks included. others must leave out the series' own
// name, or confirming it unchanged would be refused as a duplicate.
bool CSeriesNameDlg::on_ok() {
    const std::string typed = text(kNameEdit);
    if (IsBlankName(typed) || IsNameTaken(others, typed)) {
        if (IsBlankName(typed)) ShowBlankNameMessage(session_, windowTitle().toStdString());
        else ShowTakenNameMessage(session_, windowTitle().toStdString(), typed);
        set_focus(kNameEdit);
        return false;
    }
    name = typed;
    return true;
}

}  // namespace korva::ksv
