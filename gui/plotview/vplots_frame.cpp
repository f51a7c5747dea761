#include "gui/plotview/vplots_frame.h"

#include <cstdio>

#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

std::vector<ui::Menu> MatrixMenus() {
    return {{"&File",
             {{ui::kIdFileOpen, "&Open...\tCtrl+O", true},
              {ui::kIdFileClose, "&Close"},
              {ui::kIdFileSaveAs, "Save &As...", true},
              {ids::kSaveMasked, "Save masked cases"},
              {ui::kIdFilePrint, "&Print...\tCtrl+P", true},
              {ui::kIdFilePrintPreview, "Print Pre&view"},
              {ui::kIdFilePrintSetup, "P&rint Setup..."},
              {0, ""},
              {ui::kIdFileMruFirst, "Recent File"},
              {ui::kIdFileMruFirst + 1, ""},
              {ui::kIdFileMruFirst + 2, ""},
              {ui::kIdFileMruFirst + 3, ""},
              {0, ""},
              {ui::kIdAppExit, "E&xit"}}},
            {"&Edit", {{ui::kIdEditCopy, "&Copy\tCtrl+C", true}}},
            {"&View",
             {{ids::kConfiguration, "&Configuration..."},
              {ids::kScales, "Sc&ales..."},
              {ids::kInfo, "&Info"},
              {ids::kCellInfo, "C&ell Info"},
              {ids::kBrushAppearance, "&Brush appearance..."},
              {ids::kFontScales, "&Font for Scales...", true},
              {ids::kFontLabels, "Font for Labels...", true},
              {ids::kBasicColors, "Basic Colors...", true},
              {ids::kSaveColors, "Save Colors..."},
              {ids::kSaveFonts, "Save Fonts..."}}},
            {"&Tools",
             {{ids::kBrush, "&Brush", true},
              {ids::kZoom, "&Zoom", true},
              {ids::kGrouping, "&Grouping...", true},
              {ids::kCancelGrouping, "Cancel grouping"},
              {ids::kHistograms, "&Histograms...", true},
              {ids::kSmoothing, "&Smoothing...", true},
              {ids::kScatter3D, "3D Scatte&r Plots...", true},
              {ids::kDirected, "&Directed Mode", true},
              {ids::kBoxWhisker, "&Box-Whisker Plots...", true},
              {ids::kJitterMore, "Jittering: More", true},
              {ids::kJitterLess, "Jittering: Less", true},
              {ids::kJitterRestore, "Jittering: Restore", true},
              {ids::kMasking, "&Masking", true},
              {ids::kUnmasking, "&Unmasking", true},
              {ids::kApplyMasking, "Apply saved masking"},
              {ids::kGroupedPlot, "Grouped plot..."}}},
            {"&Window", {{ids::kWindowCascade, "&Cascade"}, {ids::kWindowTile, "&Tile"}}},
            {"&Help", {{ids::kManual, "Korvadesk &Manual"}, {ui::kIdAppAbout, "&About Datavista", true}}}};
}

constexpr int kStatusPanes = 4;  // message, HOR=, VER=, a spare one of no width

}  // namespace

CMainFrame::CMainFrame(ui::UiSession& session, PlotviewRecord& record)
    : MainFrame(session, MatrixMenus(), kStatusPanes), record_(record) {}

void CMainFrame::ReportCommandFailed() {
    ui::message_box(session(), session().strings.load(ids::kCommandFailed), session().strings.load(ids::kMainCaption),
                    ui::kMbOk | ui::kMbIconExclamation);
}

void CMainFrame::OnWindowNew() {
    ui::View* active = active_view();
    if (!active) {
        ReportCommandFailed();
        return;
    }
    auto* doc = dynamic_cast<CVplotsDoc*>(&active->document());
    const int kind = record_.g_viewKind;
    ui::View* made = nullptr;
    switch (kind) {
        case ids::kViewMatrix:
            if (doc) ++doc->m_nZoomDepth;
            made = open_view(active->document(), kMatPlotTemplate);
            if (!made) {
                if (doc) --doc->m_nZoomDepth;  // no zoom window came of it
                ui::message_box(session(), "Warning: failed to create new frame\n", session().strings.load(ids::kMainCaption),
                                ui::kMbOk | ui::kMbIconExclamation);
                return;
            }
            break;
        case ids::kViewBoxPlots: made = open_view(active->document(), kPlotWindowTemplate); break;
        case ids::kViewCompanion: made = open_view(active->document(), kMatPlotTemplate); break;
        default: return;  // no window of that kind
    }
    if (!made) return;
    std::string caption;
    char text[64];
    switch (kind) {
        case ids::kViewBoxPlots: caption = "BoxPlot"; break;
        case ids::kViewCompanion: caption = "2D-companion projections"; break;
        default:
            if (doc && doc->m_nZoomDepth > 0) {
                std::snprintf(text, sizeof text, "Zoom Window. Level:%d", doc->m_nZoomDepth);
                caption = text;
            } else {
                caption = "MATRIX PLOT";
            }
    }
    set_caption(*made, caption);
}

bool CMainFrame::on_command(int id) {
    switch (id) {
        case ui::kIdWindowNew: OnWindowNew(); return true;
        case ui::kIdHelp: return true;  // the manual opens from the Help menu only
        default: return MainFrame::on_command(id);
    }
}

bool CMainFrame::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdHelp:
        case ids::kPaneHor:
        case ids::kPaneVer: state.enabled = true; return true;
        default: return MainFrame::on_update_command(id, state);
    }
}

}  // namespace korva::gui
