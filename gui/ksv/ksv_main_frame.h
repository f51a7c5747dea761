// KSV's main window: its menus, toolbar and status panes, the window templates, and Window New
// by the globals' view kind.
#pragma once

#include <memory>

#include "platform/ui/qt/main_frame.h"

namespace korva::ksv {

class CKsvApp;

class CMainFrame : public ui::MainFrame {
    Q_OBJECT
public:
    // Null when the frame cannot be made.
    static std::unique_ptr<CMainFrame> Create(CKsvApp& app);
    CMainFrame(CKsvApp& app, const std::vector<ui::Menu>& menus);

    // At an eighth of the screen from its corner, three quarters of its size, shown.
    void Place();
    void OnWindowNew();

    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;

private:
    void AddTemplates();
    CKsvApp& app_;
};

}  // namespace korva::ksv
