#include "gui/plotview/vplots_frame.h"

#include <cstdio>

#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/standard_accelerators.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

std::vector<ui::Menu> MatrixMenus() {
    return {{"&File",
             {{ui::kIdFileOpen, "&Open..."},
              {ui::kIdFileClose, "&Close"},
              {ui::kIdFileSaveAs, "Save &As..."},
              {ids::kSaveMasked, "Save masked cases"},
              {ui::kIdFilePrint, "&Print..."},
              {ui::kIdFilePrintPreview, "Print Pre&view"},
              {ui::kIdFilePrintSetup, "P&rint Setup..."},
              {0, ""},
              {ui::kIdFileMruFirst, "Recent File"},
              {ui::kIdFileMruFirst + 1, ""},
              {ui::kIdFileMruFirst + 2, ""},
              {ui::kIdFileMruFirst + 3, ""},
              {0, ""},
              {ui::kIdAppExit, "E&xit"}}},
            {"&Edit", {{ui::kIdEditCopy, "&Copy"}}},
            {"&View",
             {{ids::kConfiguration, "&Configuration..."},
              {ids::kScales, "Sc&ales..."},
              {ui::kIdViewToolbar, "&Toolbar"},
              {ui::kIdViewStatusBar, "&Status Bar"},
              {ids::kInfo, "&Info"},
              {ids::kCellInfo, "C&ell Info"},
              {ids::kBrushAppearance, "&Brush appearance..."},
              {ids::kFontScales, "&Font for Scales..."},
              {ids::kFontLabels, "Font for Labels..."},
              {ids::kBasicColors, "Basic Colors..."},
              {ids::kSaveColors, "Save Colors..."},
              {ids::kSaveFonts, "Save Fonts..."}}},
            {"&Tools",
             {{ids::kBrush, "&Brush"},
              {ids::kZoom, "&Zoom"},
              {ids::kGrouping, "&Grouping..."},
              {ids::kCancelGrouping, "Cancel grouping"},
              {ids::kHistograms, "&Histograms..."},
              {ids::kSmoothing, "&Smoothing..."},
              {ids::kScatter3D, "3D Scatte&r Plots..."},
              {ids::kDirected, "&Directed Mode"},
              {ids::kBoxWhisker, "&Box-Whisker Plots..."},
              {0, "&Jittering", false, {{ids::kJitterMore, "More"}, {ids::kJitterLess, "Less"}, {ids::kJitterRestore, "Restore"}}},
              {ids::kMasking, "&Masking"},
              {ids::kUnmasking, "&Unmasking"},
              {ids::kApplyMasking, "Apply saved masking"},
              {ids::kGroupedPlot, "Grouped plot..."}}},
            {"&Window", {{ui::kIdWindowCascade, "&Cascade"}, {ui::kIdWindowTile, "&Tile"}}},
            {"&Help", {{ids::kManual, "Korvadesk &Manual"}, {ui::kIdAppAbout, "&About Datavista"}}}};
}

constexpr int kStatusPanes = 4;  // message, HOR=, VER=, a spare one of no width
constexpr int kToolbarId = 144;

const std::vector<int> kToolbarButtons = {
    ui::kIdFileOpen, ui::kIdFileSaveAs, 0, ui::kIdEditCopy, ui::kIdFilePrint, 0, ids::kBasicColors,
    ids::kFontLabels, ids::kFontScales, 0, ids::kBrush, ids::kZoom, ids::kGrouping, ids::kHistograms,
    ids::kSmoothing, ids::kScatter3D, ids::kDirected, ids::kBoxWhisker, 0, ids::kJitterRestore,
    ids::kJitterLess, ids::kJitterMore, 0, ids::kMasking, ids::kUnmasking, 0, ui::kIdAppAbout};

}  // namespace

CMainFrame::CMainFrame(ui::UiSession& session, PlotviewRecord& record)
    : MainFrame(session, MatrixMenus(), kStatusPanes), record_(record) {
    add_toolbar({kToolbarId, kToolbarButtons, {}, {}, 16});
    // The read-out panes three times as wide as their strings of spaces; the last one hidden.
    set_status_panes({{0, -1},
                      {ids::kPaneHor, 3 * status_text_width(std::string(9, ' '))},
                      {ids::kPaneVer, 3 * status_text_width(std::string(8, ' '))},
                      {ids::kPaneSpare, 0}});
    set_accelerators(ui::standard_accelerators());
}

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
        case ids::kViewRotation:
            made = open_view(active->document(), kRotationTemplate);
            // The plot, not the pane, is the active view of the window.
            if (made)
                for (ui::View* view : views_beside(*made))
                    if (view != made) activate(*view);
            break;
        default: return;  // no window of that kind
    }
    if (!made) return;
    std::string caption;
    char text[64];
    switch (kind) {
        case ids::kViewBoxPlots: caption = "BoxPlot"; break;
        case ids::kViewCompanion: caption = "2D-companion projections"; break;
        case ids::kViewRotation: caption = "3D_Rotating Plot"; break;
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
