/*
 * Sets up the main window's menus, toolbar and status panes, and opens further windows on the
 * active document. The constructor registers one menu set for each kind of window and keeps the
 * numbers it gets back. To open a window, the caller writes the kind into the shared record and
 * sends Window New; on_command passes that to OnWindowNew, which picks the template and the
 * caption. For the matrix kind it also moves the document's zoom depth, which must be raised
 * before the window opens. Commands not handled here go on to the base class.
 */
#include "gui/plotview/vplots_frame.h"

#include <algorithm>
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

// File: Open, the commands of the window shown, Print Setup, the recent files and Exit.
ui::Menu FileMenu(std::vector<ui::MenuItem> windowItems) {
    std::vector<ui::MenuItem> items = {{ui::kIdFileOpen, "&Open..."}};
    // The window's own items go between Open and Print Setup; with an empty list those two simply
    // follow each other.
    items.insert(items.end(), windowItems.begin(), windowItems.end());
    // The recent files take four consecutive ids from kIdFileMruFirst on, so no other command may
    // use the three that follow it.
    const std::vector<ui::MenuItem> rest = {{ui::kIdFilePrintSetup, "P&rint Setup..."},
                                            {0, ""},
                                            {ui::kIdFileMruFirst, "Recent File"},
                                            {ui::kIdFileMruFirst + 1, ""},
                                            {ui::kIdFileMruFirst + 2, ""},
                                            {ui::kIdFileMruFirst + 3, ""},
                                            {0, ""},
                                            {ui::kIdAppExit, "E&xit"}};
    items.insert(items.end(), rest.begin(), rest.end());
    return {"&File", items};
}

// Items and menus that several sets have in common. The sets copy them, so a text or id changed
// here changes in each set that lists it.
const ui::MenuItem kClose{ui::kIdFileClose, "&Close"};
const ui::MenuItem kSaveAs{ui::kIdFileSaveAs, "Save &As..."};
const ui::MenuItem kPrint{ui::kIdFilePrint, "&Print..."};
const ui::MenuItem kPreview{ui::kIdFilePrintPreview, "Print Pre&view"};
const ui::MenuItem kToolbar{ui::kIdViewToolbar, "&Toolbar"};
const ui::MenuItem kStatusBar{ui::kIdViewStatusBar, "&Status Bar"};
const ui::MenuItem kFontScales{ids::kFontScales, "&Font for Scales..."};
const ui::MenuItem kFontLabels{ids::kFontLabels, "Font for Labels..."};
const ui::MenuItem kBasicColors{ids::kBasicColors, "Basic Colors..."};
const ui::MenuItem kSaveColors{ids::kSaveColors, "Save Colors..."};
const ui::MenuItem kSaveFonts{ids::kSaveFonts, "Save Fonts..."};
const ui::Menu kEditMenu{"&Edit", {{ui::kIdEditCopy, "&Copy"}}};
const ui::Menu kWindowMenu{"&Window", {{ui::kIdWindowCascade, "&Cascade"}, {ui::kIdWindowTile, "&Tile"}}};
const ui::Menu kHelpMenu{"&Help", {{ids::kManual, "Korvadesk &Manual"}, {ui::kIdAppAbout, "&About Datavista"}}};

// With no window open: the file commands, the bars and the help.
std::vector<ui::Menu> EmptyFrameMenus() { return {FileMenu({}), {"&View", {kToolbar, kStatusBar}}, kHelpMenu}; }

// The windows on a data file: matrix, zoom, box-plot, companion and grouped plot windows.
std::vector<ui::Menu> MatrixMenus() {
    // Of the sets in use this one alone has a Tools menu and the saving of masked cases, so
    // brushing, zooming, grouping and masking are not on the menus of the rotation and 3D
    // histogram windows.
    return {FileMenu({kClose, kSaveAs, {ids::kSaveMasked, "Save masked cases"}, kPrint, kPreview}),
            kEditMenu,
            {"&View",
             {{ids::kConfiguration, "&Configuration..."},
              {ids::kScales, "Sc&ales..."},
              kToolbar,
              kStatusBar,
              {ids::kInfo, "&Info"},
              {ids::kCellInfo, "C&ell Info"},
              {ids::kBrushAppearance, "&Brush appearance..."},
              kFontScales,
              kFontLabels,
              kBasicColors,
              kSaveColors,
              kSaveFonts}},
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
            kWindowMenu,
            kHelpMenu};
}

// The 3D rotation window: its picture, and the look commands its view takes.
std::vector<ui::Menu> RotationMenus() {
    // No Font for Scales here, which is the one difference from the 3D histogram set below.
    return {FileMenu({kClose, kSaveAs, kPrint, kPreview}),
            kEditMenu,
            {"&View", {kToolbar, kStatusBar, kFontLabels, kBasicColors, kSaveColors, kSaveFonts}},
            kWindowMenu,
            kHelpMenu};
}

// The 3D histogram window of a matrix file: its picture, fonts and colours.
std::vector<ui::Menu> Hist3dMenus() {
    return {FileMenu({kClose, kSaveAs, kPrint, kPreview}),
            kEditMenu,
            {"&View", {kToolbar, kStatusBar, kFontScales, kFontLabels, kBasicColors, kSaveColors, kSaveFonts}},
            kWindowMenu,
            kHelpMenu};
}

// Has to agree with the number of panes listed in the set_status_panes call of the constructor.
constexpr int kStatusPanes = 4;  // message, HOR=, VER=, a spare one of no width
constexpr int kToolbarId = 144;

// The one toolbar serves every kind of window, so it also holds buttons for commands that some
// windows' menus lack. Each 0 parts two groups of buttons.
const std::vector<int> kToolbarButtons = {
    ui::kIdFileOpen, ui::kIdFileSaveAs, 0, ui::kIdEditCopy, ui::kIdFilePrint, 0, ids::kBasicColors,
    ids::kFontLabels, ids::kFontScales, 0, ids::kBrush, ids::kZoom, ids::kGrouping, ids::kHistograms,
    ids::kSmoothing, ids::kScatter3D, ids::kDirected, ids::kBoxWhisker, 0, ids::kJitterRestore,
    ids::kJitterLess, ids::kJitterMore, 0, ids::kMasking, ids::kUnmasking, 0, ui::kIdAppAbout};

}  // namespace

// The menus for an empty frame go to the base class, which makes them set 0; the sets added in the
// body get their numbers from add_menus.
CMainFrame::CMainFrame(ui::UiSession& session, PlotviewRecord& record)
    : MainFrame(session, EmptyFrameMenus(), kStatusPanes), record_(record) {
    m_nMatrixMenus = add_menus(MatrixMenus());
    m_nRotationMenus = add_menus(RotationMenus());
    m_nHist3dMenus = add_menus(Hist3dMenus());
    add_toolbar({kToolbarId, kToolbarButtons, {}, {}, 16});
    // The read-out panes three times as wide as their strings of spaces, and never narrower than
    // the longest read-out ("%.4g" of a negative value in E notation or below 0.001, and a
    // space); the last one hidden.
    const int readOut = std::max(status_text_width("VER=-8.888e+38 "), status_text_width("VER=-0.0008888 "));
    // If nine spaces measure 36 pixels and the longest read-out 110, the pane gets max(108, 110) =
    // 110.
    set_status_panes({{0, -1},
                      {ids::kPaneHor, std::max(3 * status_text_width(std::string(9, ' ')), readOut)},
                      {ids::kPaneVer, std::max(3 * status_text_width(std::string(8, ' ')), readOut)},
                      {ids::kPaneSpare, 0}});
    set_accelerators(ui::standard_accelerators());
}

void CMainFrame::ReportCommandFailed() {
    ui::message_box(session(), session().strings.load(ids::kCommandFailed), session().strings.load(ids::kMainCaption),
                    ui::kMbOk | ui::kMbIconExclamation);
}

// The new window shares the document of the active view, so without an active view there is
// nothing to open and the user is told.
void CMainFrame::OnWindowNew() {
    ui::View* active = active_view();
    if (!active) {
        ReportCommandFailed();
        return;
    }
    // Null when the active document is of another class; the zoom depth is then left alone.
    auto* doc = dynamic_cast<CVplotsDoc*>(&active->document());
    // Read once, so that the caption matches the window asked for even if the record changes while
    // it opens: PreparePlotData, for one, writes g_viewKind.
    const int kind = record_.g_viewKind;
    ui::View* made = nullptr;
    switch (kind) {
        case ids::kViewMatrix:
            // Raised before the window opens: at depth 0 a new level 1 window would count as too
            // deep in on_changed_view_list and be closed again.
            if (doc) ++doc->m_nZoomDepth;
            made = open_view(active->document(), kMatPlotTemplate);
            if (!made) {
                if (doc) --doc->m_nZoomDepth;  // no zoom window came of it
                ui::message_box(session(), session().strings.load(ids::kFrameNotCreated), session().strings.load(ids::kMainCaption),
                                ui::kMbOk | ui::kMbIconExclamation);
                return;
            }
            break;
        case ids::kViewBoxPlots: made = open_view(active->document(), kPlotWindowTemplate); break;
        case ids::kViewCompanion: made = open_view(active->document(), kMatPlotTemplate); break;
        case ids::kViewRotation:
            // The window has more than one view and open_view returns just one of them; the others
            // are reached through views_beside.
            made = open_view(active->document(), kRotationTemplate);
            // The plot, not the pane, is the active view of the window.
            if (made)
                for (ui::View* view : views_beside(*made))
                    if (view != made) activate(*view);
            break;
        default: return;  // no window of that kind
    }
    // Only the matrix kind reports a failed opening, above; for the other kinds the command ends
    // here without a message.
    if (!made) return;
    std::string caption;
    char text[64];
    switch (kind) {
        case ids::kViewBoxPlots: caption = "BoxPlot"; break;
        case ids::kViewCompanion: caption = "2D-companion projections"; break;
        case ids::kViewRotation: caption = "3D_Rotating Plot"; break;
        default:
            // Only the matrix kind gets this far. A depth raised from 0 to 1 gives "Zoom Window.
            // Level:1"; one raised from -1 to 0 is the main matrix again, as is a window on
            // another class of document.
            if (doc && doc->m_nZoomDepth > 0) {
                // The fixed text has 19 characters and a positive int16_t at most 5 digits, so 64
                // bytes are ample.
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
        // No menu built here lists Window New; it arrives through send_command, as from
        // On3DScatterPlots.
        case ui::kIdWindowNew: OnWindowNew(); return true;
        case ui::kIdHelp: return true;  // the manual opens from the Help menu only
        default: return MainFrame::on_command(id);
    }
}

// The two read-out panes are asked about by id just like commands, and are kept enabled here along
// with Help.
bool CMainFrame::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdHelp:
        case ids::kPaneHor:
        case ids::kPaneVer: state.enabled = true; return true;
        default: return MainFrame::on_update_command(id, state);
    }
}

}  // namespace korva::gui
