// Demo assembly.
#include "gui/demo/demo_app.h"

#include "gui/demo/demo_document.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/plot_settings.h"
#include "gui/demo/scene_view.h"
#include "gui/demo/survey_view.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/view.h"

namespace korva::demo {
namespace {

std::vector<ui::Menu> demo_menus() {
    return {{"&File",
             {{ui::kIdFileNew, "&New", true},
              {ui::kIdFileSaveAs, "Save &As...", true},
              {ui::kIdFilePrint, "&Print...", true},
              {ui::kIdFileClose, "&Close"},
              {0, ""},
              {ui::kIdAppExit, "E&xit"}}},
            {"&Edit", {{ui::kIdEditCopy, "&Copy", true}}},
            {"&Demo",
             {{kIdToggleMark, "&Mark"},
              {kIdSettings, "&Settings..."},
              {kIdNobodyHandles, "&Unavailable"},
              {0, ""},
              {kIdSurveyColors, "C&olors..."},
              {kIdSaveColors, "Save Colo&rs"}}},
            {"&Window",
             {{ui::kIdWindowNew, "&New Window"}, {kIdGridWindow, "New &Grid Window"}, {kIdSurveyPlots, "Survey Plots"}}},
            {"&Help", {{ui::kIdHelp, "&Help"}, {ui::kIdAppAbout, "&About Datavista"}}}};
}

}  // namespace

DemoApplication::DemoApplication(ui::UiSession& session)
    : session_(session), frame_(std::make_unique<ui::MainFrame>(session, demo_menus(), 2)) {
    session_.application = this;
    gui::InstallResources(session_, gui::Program::Plotview);
    frame_->setWindowTitle("Korva window demo");
    frame_->add_template({[] { return std::make_unique<DemoDocument>(); },
                          [&session](ui::Document& d) -> ui::View* {
                              return new SceneView(static_cast<DemoDocument&>(d), session);
                          }});
    frame_->add_template({[] { return std::make_unique<DemoDocument>(); },
                          [](ui::Document& d) -> ui::View* {
                              auto& demo = static_cast<DemoDocument&>(d);
                              auto* grid = new ui::GridView(demo, demo);
                              grid->set_header_width(48);
                              grid->set_col_width(0, 90);
                              return grid;
                          }});
    frame_->add_template({[this] { return std::move(opened_); },
                          [this](ui::Document& d) -> ui::View* {
                              return new SurveyView(static_cast<SurveyDocument&>(d), session_);
                          }});
}

void DemoApplication::open_survey() {
    gui::InstallResources(session_, gui::Program::Plotview);
    int firstOpenDone = 1;
    gui::LoadedDataSet loaded;
    if (gui::OpenDataFile(session_, gui::Program::Plotview, data_path_, firstOpenDone, loaded) != gui::kOpenOk) return;
    opened_ = std::make_unique<SurveyDocument>(MakeSurveyData(loaded));
    frame_->open_new(kSurveyTemplate);
}

bool DemoApplication::on_command(int id) {
    switch (id) {
        case ui::kIdFileNew: new_document(); return true;
        case kIdGridWindow:
            if (ui::View* view = frame_->active_view()) frame_->open_view(view->document(), kGridTemplate);
            return true;
        case ui::kIdAppAbout: {
            gui::CAboutDlg about(session_, gui::Program::Plotview, frame_.get());
            about.do_modal();
            return true;
        }
        case kIdSurveyPlots: open_survey(); return true;
        case ui::kIdHelp:
            ++help_requests_;
            frame_->set_status_text(0, "Help requested");
            return true;
        default: return false;
    }
}

bool DemoApplication::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdFileNew:
        case ui::kIdAppAbout:
        case kIdSurveyPlots:
        case ui::kIdHelp: state.enabled = true; return true;
        case kIdGridWindow: state.enabled = frame_->active_view() != nullptr; return true;
        default: return false;
    }
}

void DemoApplication::load_settings(const std::string& directory) {
    gui::ResetPlotSettings(gui::Program::Plotview, directory);
    const gui::QtReaderUi reader(session_, gui::Program::Plotview);
    gui::LoadColorSettings(reader);
    gui::LoadFontSettings();
}

}  // namespace korva::demo
