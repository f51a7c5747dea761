// Demo assembly.
#include "gui/demo/demo_app.h"

#include "gui/demo/demo_document.h"
#include "gui/demo/demo_form.h"
#include "gui/demo/scene_view.h"
#include "gui/demo/survey_view.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/qt/text_view.h"
#include "platform/ui/qt/toolbar_icons.h"
#include "platform/ui/qt/view.h"

namespace korva::demo {
namespace {

// Builds the demo's main window and answers its application-level commands. The constructor hands
// the menus, toolbar and accelerators to the frame, then registers four document templates: scene,
// grid, form and survey. Commands come in through on_command by id, and on_update_command sets the
// state shown for some of the same ids, so a new command usually needs a case in both. A survey
// takes a detour: open_survey parks the loaded document in opened_, and the fourth template's
// factory moves it out again. The information window and the report tab share the lines made by
// info_lines.
std::vector<ui::Menu> demo_menus() {
    return {{"&File",
             {{ui::kIdFileNew, "&New"},
              {ui::kIdFileSaveAs, "Save &As..."},
              {ui::kIdFilePrint, "&Print..."},
              {ui::kIdFileClose, "&Close"},
              {0, ""},
              {ui::kIdAppExit, "E&xit"}}},
            {"&Edit", {{ui::kIdEditCopy, "&Copy"}}},
            {"&View", {{ui::kIdViewToolbar, "&Toolbar"}, {ui::kIdViewStatusBar, "&Status Bar"}}},
            {"&Demo",
             {{kIdToggleMark, "&Mark"},
              {kIdBrushMode, "&Brush"},
              {kIdSettings, "&Settings..."},
              {kIdInfoWindow, "&Information"},
              {kIdNobodyHandles, "&Unavailable"},
              {0, ""},
              {kIdSurveyColors, "C&olors..."},
              {kIdSaveColors, "Save Colo&rs"}}},
            {"&Window",
             {{ui::kIdWindowNew, "&New Window"},
              {kIdGridWindow, "New &Grid Window"},
              {kIdFormWindow, "New &Form Window"},
              {kIdSurveyPlots, "Survey Plots"},
              {0, ""},
              {ui::kIdWindowCascade, "&Cascade"},
              {ui::kIdWindowTile, "&Tile"}}},
            {"&Help", {{ui::kIdHelp, "&Help"}, {ui::kIdAppAbout, "&About Datavista"}}}};
}

// The brush's image: a dotted rectangle with a handle in each corner.
void draw_brush_icon(ui::Dc& dc, const ui::Rect& c) {
    dc.select_pen({ui::PenStyle::Dot, 1, 0});
    dc.select_brush({true, 0});
    dc.rectangle(c.left + 2, c.top + 2, c.right - 2, c.bottom - 2);
    // The null pen keeps the handles from getting the dotted outline. Each handle is 4 wide and
    // overlaps a corner of the rectangle: with c from 0 to 16 the outline spans 2 to 14 and the
    // handles span 1 to 5 and 12 to 16.
    dc.select_pen({ui::PenStyle::Null, 1, 0});
    dc.select_brush({false, 0});
    for (int x : {c.left + 1, c.right - 4})
        for (int y : {c.top + 1, c.bottom - 4}) dc.rectangle(x, y, x + 4, y + 4);
}

// The toolbar: the layer's images of the framework's commands, the demo's own for the brush.
ui::ToolbarSpec demo_toolbar() {
    ui::IconStrip icons;
    for (int id : {ui::kIdFileNew, ui::kIdFileSaveAs, ui::kIdEditCopy, ui::kIdFilePrint, ui::kIdHelp}) icons.add_standard(id);
    icons.add(kIdBrushMode, draw_brush_icon);
    // The images were added in another order than the buttons (the brush comes after Help in the
    // strip but before it on the bar), so the ids go along to pair each image with its command. A
    // 0 among the buttons names no command and parts the groups.
    return {kDemoToolbar,
            {ui::kIdFileNew, ui::kIdFileSaveAs, 0, ui::kIdEditCopy, ui::kIdFilePrint, 0, kIdBrushMode, 0, ui::kIdHelp},
            icons.strip(),
            icons.ids(),
            icons.image_width()};
}

}  // namespace

DemoApplication::DemoApplication(ui::UiSession& session)
    : session_(session), frame_(std::make_unique<ui::MainFrame>(session, demo_menus(), 2)) {
    // The session keeps a plain pointer to this object, so the object must stay at its address for
    // as long as the session uses it.
    session_.application = this;
    gui::InstallResources(session_, gui::Program::Plotview);
    frame_->setWindowTitle("Korva window demo");
    frame_->add_toolbar(demo_toolbar());
    frame_->set_accelerators({{"Ctrl+N", ui::kIdFileNew}, {"Ctrl+C", ui::kIdEditCopy}, {"Ctrl+P", ui::kIdFilePrint},
                              {"Ctrl+B", kIdBrushMode}, {"F1", ui::kIdHelp}});
    // Nothing is kept from the add_template calls. Windows are opened later through constants such
    // as kGridTemplate and kSurveyTemplate, so the order of the four registrations has to agree
    // with them. The lambdas hold session by reference, which refers to the caller's object and so
    // stays usable after the constructor returns.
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
    ui::PaneLayout controls;
    controls.name = "Controls";
    controls.make_view = [&session](ui::Document& d) -> ui::View* {
        return new DemoForm(static_cast<DemoDocument&>(d), session);
    };
    // This template has no view factory of its own; its view comes from the tab pane, so controls
    // must be filled in before it is copied into the layout.
    frame_->add_template({[] { return std::make_unique<DemoDocument>(); }, nullptr,
                          ui::PaneLayout{ui::PaneLayout::Kind::kTabs, "", {}, {controls}}});
    // Works once per loaded survey: the move leaves opened_ null, so open_survey has to fill it
    // before each opening with this template.
    frame_->add_template({[this] { return std::move(opened_); },
                          [this](ui::Document& d) -> ui::View* {
                              return new SurveyView(static_cast<SurveyDocument&>(d), session_);
                          }});
    // Made last because it takes the frame as its parent.
    info_ = std::make_unique<InfoWindow>(session_, frame_.get());
}

std::vector<std::string> DemoApplication::info_lines() const {
    const ui::View* view = frame_->active_view();
    // The active view may belong to a survey, which is no DemoDocument; the cast then gives null
    // and the answer is the same as with no view at all. A marked document titled "A" with two
    // views gives "Title: A", "Marked: yes" and "Views: 2".
    const auto* demo = view ? dynamic_cast<const DemoDocument*>(&view->document()) : nullptr;
    if (!demo) return {"No document"};
    return {"Title: " + demo->title(), std::string("Marked: ") + (demo->marked() ? "yes" : "no"),
            "Views: " + std::to_string(demo->views().size())};
}

void DemoApplication::add_report() {
    ui::View* view = frame_->active_view();
    if (!view) return;
    std::string report;
    for (const std::string& line : info_lines()) report += line + "\r\n";
    // The text is captured by value, so the tab shows the document as it was when the report was
    // made and does not follow later changes.
    frame_->add_tab(*view, "Report", [report](ui::Document& d) -> ui::View* {
        auto* text = new ui::TextView(d);
        text->set_text(report);
        return text;
    });
}

void DemoApplication::open_survey() {
    int firstOpenDone = 1;
    gui::LoadedDataSet loaded;
    if (gui::OpenDataFile(session_, gui::Program::Plotview, data_path_, firstOpenDone, loaded) != gui::kOpenOk) return;
    // Must come before open_new, whose template factory takes the document from opened_. When the
    // file is not opened, the return above leaves opened_ as it was and no window appears.
    opened_ = std::make_unique<SurveyDocument>(MakeSurveyData(loaded));
    frame_->open_new(kSurveyTemplate);
}

// True means the id was dealt with here, even if nothing happened, as for a grid window without an
// active view. Ids such as kIdBrushMode get false.
bool DemoApplication::on_command(int id) {
    switch (id) {
        case ui::kIdFileNew: new_document(); return true;
        case kIdGridWindow:
        case kIdFormWindow:
            if (ui::View* view = frame_->active_view())
                frame_->open_view(view->document(), id == kIdGridWindow ? kGridTemplate : kFormWindowTemplate);
            return true;
        case kIdInfoWindow:
            info_->show_lines(info_lines());
            return true;
        case kIdAddReport:
            add_report();
            return true;
        case kIdSurveyPlots: open_survey(); return true;
        case ui::kIdAppAbout: {
            // The dialog can live on the stack because do_modal returns only after it has been
            // closed.
            gui::CAboutDlg about(session_, gui::Program::Plotview, frame_.get());
            about.do_modal();
            return true;
        }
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
        case kIdSurveyPlots:
        case ui::kIdAppAbout:
        case ui::kIdHelp: state.enabled = true; return true;
        case kIdGridWindow:
        case kIdFormWindow: state.enabled = frame_->active_view() != nullptr; return true;
        case kIdInfoWindow:
            state.enabled = true;
            // The check mark follows the window's existence, while the command itself only shows
            // the window with fresh lines and does not toggle it.
            state.checked = info_->exists();
            return true;
        default: return false;
    }
}

void DemoApplication::load_settings(const std::string& directory) {
    // Comes first because it alone is given the directory; the two loads after it receive no path.
    gui::ResetPlotSettings(gui::Program::Plotview, directory);
    const gui::QtReaderUi reader(session_, gui::Program::Plotview);
    gui::LoadColorSettings(reader);
    gui::LoadFontSettings();
}

}  // namespace korva::demo
