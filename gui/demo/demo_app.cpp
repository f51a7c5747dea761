// Demo assembly.
#include "gui/demo/demo_app.h"

#include "gui/demo/demo_document.h"
#include "gui/demo/demo_form.h"
#include "gui/demo/scene_view.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/text_view.h"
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
              {kIdBrushMode, "&Brush"},
              {kIdSettings, "&Settings..."},
              {kIdInfoWindow, "&Information"},
              {kIdNobodyHandles, "&Unavailable"}}},
            {"&Window",
             {{ui::kIdWindowNew, "&New Window"},
              {kIdGridWindow, "New &Grid Window"},
              {kIdFormWindow, "New &Form Window"},
              {0, ""},
              {ui::kIdWindowCascade, "&Cascade"},
              {ui::kIdWindowTile, "&Tile"}}},
            {"&Help", {{ui::kIdHelp, "&Help"}}}};
}

}  // namespace

DemoApplication::DemoApplication(ui::UiSession& session)
    : session_(session), frame_(std::make_unique<ui::MainFrame>(session, demo_menus(), 2)) {
    session_.application = this;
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
    ui::PaneLayout controls;
    controls.name = "Controls";
    controls.make_view = [&session](ui::Document& d) -> ui::View* {
        return new DemoForm(static_cast<DemoDocument&>(d), session);
    };
    frame_->add_template({[] { return std::make_unique<DemoDocument>(); }, nullptr,
                          ui::PaneLayout{ui::PaneLayout::Kind::kTabs, "", {}, {controls}}});
    info_ = std::make_unique<InfoWindow>(session_, frame_.get());
}

std::vector<std::string> DemoApplication::info_lines() const {
    const ui::View* view = frame_->active_view();
    if (!view) return {"No document"};
    const auto& demo = static_cast<const DemoDocument&>(view->document());
    return {"Title: " + demo.title(), std::string("Marked: ") + (demo.marked() ? "yes" : "no"),
            "Views: " + std::to_string(demo.views().size())};
}

void DemoApplication::add_report() {
    ui::View* view = frame_->active_view();
    if (!view) return;
    std::string report;
    for (const std::string& line : info_lines()) report += line + "\r\n";
    frame_->add_tab(*view, "Report", [report](ui::Document& d) -> ui::View* {
        auto* text = new ui::TextView(d);
        text->set_text(report);
        return text;
    });
}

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
        case ui::kIdHelp: state.enabled = true; return true;
        case kIdGridWindow:
        case kIdFormWindow: state.enabled = frame_->active_view() != nullptr; return true;
        case kIdInfoWindow:
            state.enabled = true;
            state.checked = info_->exists();
            return true;
        default: return false;
    }
}

}  // namespace korva::demo
