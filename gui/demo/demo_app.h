// Assembly of the demo: its menus, its two document templates (drawing view, grid view of the
// same document) and the application's own commands.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::demo {

constexpr int kSceneTemplate = 0;
constexpr int kGridTemplate = 1;
constexpr int kSurveyTemplate = 2;

class DemoApplication : public ui::CommandTarget {
public:
    explicit DemoApplication(ui::UiSession& session);
    ui::MainFrame& frame() { return *frame_; }
    ui::Document* new_document() { return frame_->open_new(kSceneTemplate); }

    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;
    int help_requests() const { return help_requests_; }

private:
    // File Open of a data set (the plotting program's dialogs), then a Survey Plots window.
    void open_survey();

    ui::UiSession& session_;
    std::unique_ptr<ui::MainFrame> frame_;
    int help_requests_ = 0;
    std::unique_ptr<ui::Document> opened_;  // the data set File Open read, for its new window
    std::string data_path_;
};

}  // namespace korva::demo
