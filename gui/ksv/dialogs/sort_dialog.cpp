// The sorting dialog.
#include "gui/ksv/dialogs/sort_dialog.h"

#include "platform/ui/core/command_ids.h"

namespace korva::ksv {
namespace {

// Offers a list of columns and two direction radios, and keeps the choice for GetResult. A click
// on a radio sets descending_ at once, while the list is read in on_ok, so the column is current
// only after OK. Both members also set the opening state of the controls.
ui::DialogTemplate SortTemplate() {
    using ui::ControlKind;
    return {CSortDlg::kTemplate,
            "Sorting",
            160,
            120,
            {{-1, ControlKind::Static, "Sort by", {7, 5, 90, 14}},
             {CSortDlg::kColumns, ControlKind::List, "", {7, 16, 90, 110}},
             {CSortDlg::kDescending, ControlKind::Radio, "Descending", {96, 20, 155, 32}},
             {CSortDlg::kAscending, ControlKind::Radio, "Ascending", {96, 36, 155, 48}},
             {ui::kIdOk, ControlKind::Button, "OK", {100, 70, 150, 84}},
             {ui::kIdCancel, ControlKind::Button, "Cancel", {100, 90, 150, 104}}}};
}

}  // namespace

CSortDlg::CSortDlg(ui::UiSession& session, std::vector<std::string> names, QWidget* parent)
    : ModalDialog(session, SortTemplate(), parent), names_(std::move(names)) {}

void CSortDlg::on_init_dialog() {
    set_checked(descending_ ? kDescending : kAscending, true);
    // "Index" goes in first, so a list row is itself the column number: row 0 is the index, row 2
    // the second name.
    add_item(kColumns, "Index");
    for (const std::string& name : names_) add_item(kColumns, name);
    select(kColumns, {column_});
}

void CSortDlg::on_control(int id) {
    if (id == kDescending) descending_ = true;
    if (id == kAscending) descending_ = false;
}

bool CSortDlg::on_ok() {
    const auto chosen = selection(kColumns);
    // With no row selected the sort falls back to 0, the stored order.
    column_ = chosen.empty() ? 0 : chosen.front();
    return true;
}

}  // namespace korva::ksv
