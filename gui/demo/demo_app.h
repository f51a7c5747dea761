// Assembly of the demo: its menus, its document templates (drawing view, grid view and the
// tabbed form window of the same document), the information window, and the application's own
// commands.
#pragma once

#include <memory>
#include <string>

#include "gui/demo/info_window.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::demo {

constexpr int kSceneTemplate = 0;
constexpr int kGridTemplate = 1;
constexpr int kFormWindowTemplate = 2;
constexpr int kDemoToolbar = 1;
constexpr int kSurveyTemplate = 3;

class DemoApplication : public ui::CommandTarget {
public:
    explicit DemoApplication(ui::UiSession& session);
    ui::MainFrame& frame() { return *frame_; }
    ui::Document* new_document() { return frame_->open_new(kSceneTemplate); }
    // The colour and font settings of datavista.ini in the directory (empty: next to the
    // program), written complete at the first start.
    void load_settings(const std::string& directory = {});

    bool on_command(int id) override;
    bool on_update_command(int id, ui::CommandState& state) override;
    int help_requests() const { return help_requests_; }
    InfoWindow& info_window() { return *info_; }

private:
    void add_report();
    std::vector<std::string> info_lines() const;
    // File Open of a data set (the plotting program's dialogs), then a Survey Plots window.
    void open_survey();

    ui::UiSession& session_;
    std::unique_ptr<ui::MainFrame> frame_;
    std::unique_ptr<InfoWindow> info_;
    int help_requests_ = 0;
    std::unique_ptr<ui::Document> opened_;  // the data set File Open read, for its new window
    std::string data_path_;
};

}  // namespace korva::demo
