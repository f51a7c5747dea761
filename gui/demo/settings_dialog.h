// The demo's settings dialog (template 100): a title edit, a list of title suggestions whose
// double choice fills the edit, OK and Cancel. An empty title is refused by OK.
#pragma once

#include <string>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::demo {

constexpr int kDlgSettings = 100;
constexpr int kIdcTitle = 1001;
constexpr int kIdcSuggestions = 1002;
constexpr int kIdcUseSuggestion = 1003;

class SettingsDialog : public ui::ModalDialog {
    Q_OBJECT
public:
    SettingsDialog(ui::UiSession& session, std::string title);

    const std::string& chosen_title() const { return chosen_; }
    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

private:
    ui::UiSession& session_;
    std::string chosen_;
};

}  // namespace korva::demo
