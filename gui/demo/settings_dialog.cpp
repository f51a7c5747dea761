// Demo settings dialog.
#include "gui/demo/settings_dialog.h"

#include "platform/ui/core/command_ids.h"

namespace korva::demo {
namespace {

constexpr const char* kSuggestions[] = {"Survey 2026", "Panel wave 3", "Pilot"};

ui::DialogTemplate settings_template() {
    using ui::ControlKind;
    // Each rectangle gives left, top, right and bottom edges within the 180 x 110 dialog.
    return {kDlgSettings, "Settings", 180, 110,
            {{0, ControlKind::Static, "Title:", {7, 7, 40, 17}},
             {kIdcTitle, ControlKind::Edit, "", {45, 5, 170, 17}},
             {kIdcSuggestions, ControlKind::List, "", {7, 22, 120, 90}},
             {kIdcUseSuggestion, ControlKind::Button, "Use", {125, 22, 170, 36}},
             {ui::kIdOk, ControlKind::Button, "OK", {70, 92, 115, 106}},
             {ui::kIdCancel, ControlKind::Button, "Cancel", {125, 92, 170, 106}}}};
}

}  // namespace

SettingsDialog::SettingsDialog(ui::UiSession& session, std::string title)
    : ModalDialog(session, settings_template()), session_(session), chosen_(std::move(title)) {}

void SettingsDialog::on_init_dialog() {
    set_text(kIdcTitle, chosen_);
    // Items must go in by array order, because on_control uses the list's selected index to look
    // up kSuggestions.
    for (const char* s : kSuggestions) add_item(kIdcSuggestions, s);
}

// Copies the selected suggestion into the edit only, so it can still be changed or cancelled.
// Without a selection the edit stays as it is.
void SettingsDialog::on_control(int id) {
    if (id != kIdcUseSuggestion) return;
    const auto chosen = selection(kIdcSuggestions);
    if (chosen.empty()) return;
    set_text(kIdcTitle, kSuggestions[chosen.front()]);
}

// Returning false refuses the OK. The chosen title is stored only after the check, so after Cancel
// chosen_title() still gives the title passed in.
bool SettingsDialog::on_ok() {
    const std::string title = text(kIdcTitle);
    if (title.empty()) {
        ui::message_box(session_, "The title must not be empty.", "Settings", ui::kMbOk);
        return false;
    }
    chosen_ = title;
    return true;
}

}  // namespace korva::demo
