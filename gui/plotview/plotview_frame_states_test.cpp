// The main window in each state: the menus and toolbar buttons with no window, on the windows of a
// data file, on a rotation window and on a 3D histogram window; the commands' states worked out
// again when the active window changes or the last one closes; the menus' keys and the shown
// accelerators in each kind of window; the status panes cleared when the window that wrote them
// goes, another window becomes active or another document opens.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <set>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/testing/menu_probe.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace ids = plotview_ids;

const std::string kPearsonPath = std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat";
constexpr int kToolbar = 144;
constexpr int kPresses = 5;  // each menu key, pressed this often in every kind of window

std::vector<std::string> ShownMenus(ui::MainFrame& frame) {
    std::vector<std::string> out;
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->isVisible()) out.push_back(menu->text().toStdString());
    return out;
}

// The commands of the shown menu of that title, 0 for a separator, submenus left out.
std::vector<int> ShownMenuItems(ui::MainFrame& frame, const std::string& title) {
    std::vector<int> out;
    for (QAction* menu : frame.menuBar()->actions()) {
        if (!menu->isVisible() || menu->text().toStdString() != title || !menu->menu()) continue;
        for (QAction* item : menu->menu()->actions())
            if (!item->menu()) out.push_back(item->isSeparator() ? 0 : item->data().toInt());
    }
    return out;
}

// The toolbar's buttons and separators that show.
std::vector<int> ShownButtons(ui::MainFrame& frame) {
    std::vector<int> out;
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        if (bar->objectName() != QString::number(kToolbar)) continue;
        for (QAction* action : bar->actions())
            if (action->isVisible()) out.push_back(action->isSeparator() ? 0 : action->data().toInt());
    }
    return out;
}

const std::vector<std::string> kEmptyMenus = {"&File", "&View", "&Help"};
const std::vector<std::string> kMatrixMenus = {"&File", "&Edit", "&View", "&Tools", "&Window", "&Help"};
const std::vector<std::string> kPictureMenus = {"&File", "&Edit", "&View", "&Window", "&Help"};
const std::vector<int> kAllButtons = {57601, 57604, 0,     57634, 57607, 0,     32877, 32876, 32875, 0,
                                      32773, 32774, 32793, 32776, 32775, 32782, 32791, 32795, 0,     32814,
                                      32818, 32816, 0,     32810, 32812, 0,     57664};

class FrameStates : public PlotviewRun {
protected:
    void Settle() {
        for (int i = 0; i < 3; ++i) ui::process_events();
    }
    void OpenMatrixFile() {
        responder.answer_file(kPearsonPath);
        Send(ui::kIdFileOpen);
        Settle();
    }
    C3DRotView* OpenRotation() {
        responder.answer_dialog({select3d_ids::kTemplate, {}, ui::kIdOk});
        Send(ids::kScatter3D);
        Settle();
        return dynamic_cast<C3DRotView*>(app.Frame().active_view());
    }
    bool Enabled(int id) {
        QAction* action = app.Frame().action(id);
        return action && action->isEnabled();
    }
};

TEST_F(FrameStates, WithNoWindowTheMenusAreFileViewAndHelpAndTheToolbarOpenAndAbout) {
    Start();
    Settle();
    ui::MainFrame& f = app.Frame();
    EXPECT_EQ(ShownMenus(f), kEmptyMenus);
    EXPECT_EQ(ShownMenuItems(f, "&File"), (std::vector<int>{ui::kIdFileOpen, ui::kIdFilePrintSetup, 0, ui::kIdFileMruFirst,
                                                            ui::kIdFileMruFirst + 1, ui::kIdFileMruFirst + 2,
                                                            ui::kIdFileMruFirst + 3, 0, ui::kIdAppExit}));
    EXPECT_EQ(ShownMenuItems(f, "&View"), (std::vector<int>{ui::kIdViewToolbar, ui::kIdViewStatusBar}));
    EXPECT_EQ(ShownMenuItems(f, "&Help"), (std::vector<int>{ids::kManual, ui::kIdAppAbout}));
    EXPECT_EQ(ShownButtons(f), (std::vector<int>{ui::kIdFileOpen, 0, ui::kIdAppAbout}));
    EXPECT_TRUE(Enabled(ui::kIdFileOpen));
    // Every button keeps its place: the bar's order is that of the resource.
    EXPECT_EQ(f.toolbar_buttons(kToolbar), kAllButtons);
}

TEST_F(FrameStates, EachKindOfWindowShowsItsOwnMenusAndTheButtonsOfThem) {
    Start();
    Open();
    Settle();
    CViewGeneral* matrix = View();
    ASSERT_NE(matrix, nullptr);
    ui::MainFrame& f = app.Frame();
    EXPECT_EQ(ShownMenus(f), kMatrixMenus);
    EXPECT_EQ(ShownButtons(f), kAllButtons);
    EXPECT_EQ(f.shown_menus(), app.Frame().m_nMatrixMenus);

    ASSERT_NE(OpenRotation(), nullptr);
    EXPECT_EQ(ShownMenus(f), kPictureMenus);
    EXPECT_EQ(f.shown_menus(), app.Frame().m_nRotationMenus);
    EXPECT_EQ(ShownMenuItems(f, "&View"), (std::vector<int>{ui::kIdViewToolbar, ui::kIdViewStatusBar, ids::kFontLabels,
                                                            ids::kBasicColors, ids::kSaveColors, ids::kSaveFonts}));
    EXPECT_EQ(ShownButtons(f), (std::vector<int>{57601, 57604, 0, 57634, 57607, 0, 32877, 32876, 0, 57664}));
    for (int id : {ids::kFontLabels, ids::kBasicColors, ids::kSaveFonts, ids::kSaveColors}) EXPECT_TRUE(Enabled(id)) << id;

    // Back on the matrix window: its menus and every button again.
    f.activate(*matrix);
    Settle();
    EXPECT_EQ(ShownMenus(f), kMatrixMenus);
    EXPECT_EQ(ShownButtons(f), kAllButtons);

    OpenMatrixFile();
    ASSERT_NE(dynamic_cast<C3DHistView*>(f.active_view()), nullptr);
    EXPECT_EQ(ShownMenus(f), kPictureMenus);
    EXPECT_EQ(f.shown_menus(), app.Frame().m_nHist3dMenus);
    EXPECT_EQ(ShownMenuItems(f, "&View"), (std::vector<int>{ui::kIdViewToolbar, ui::kIdViewStatusBar, ids::kFontScales,
                                                            ids::kFontLabels, ids::kBasicColors, ids::kSaveColors,
                                                            ids::kSaveFonts}));
    EXPECT_EQ(ShownButtons(f), (std::vector<int>{57601, 57604, 0, 57634, 57607, 0, 32877, 32876, 32875, 0, 57664}));
}

TEST_F(FrameStates, TheToolbarButtonsShowTheirCommandsWithoutTheirKeys) {
    Start();
    Open();
    Settle();
    std::map<int, std::string> shown;
    for (QToolBar* bar : app.Frame().findChildren<QToolBar*>()) {
        if (bar->objectName() != QString::number(kToolbar)) continue;
        for (QAction* action : bar->actions())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && !action->isSeparator())
                shown[action->data().toInt()] = button->text().toStdString();
    }
    EXPECT_EQ(shown[ui::kIdFileOpen], "Open");
    EXPECT_EQ(shown[ui::kIdEditCopy], "Copy");
    EXPECT_EQ(shown[ui::kIdFilePrint], "Print");
    for (const auto& [id, text] : shown) EXPECT_EQ(text.find('\t'), std::string::npos) << id;
}

TEST_F(FrameStates, ClosingTheLastWindowDisablesItsCommandsWithoutAMenuOpened) {
    Start();
    Open();
    Settle();
    EXPECT_TRUE(Enabled(ui::kIdFilePrint));
    EXPECT_TRUE(Enabled(ids::kScatter3D));
    Send(ui::kIdFileClose);
    Settle();
    ASSERT_TRUE(app.Frame().documents().empty());
    EXPECT_FALSE(Enabled(ui::kIdFilePrint));
    EXPECT_FALSE(Enabled(ids::kScatter3D));
    EXPECT_EQ(ShownMenus(app.Frame()), kEmptyMenus);
    EXPECT_EQ(ShownButtons(app.Frame()), (std::vector<int>{ui::kIdFileOpen, 0, ui::kIdAppAbout}));
}

TEST_F(FrameStates, TheActiveWindowsCommandStatesShowOnTheToolbar) {
    Start();
    Open();
    Settle();
    EXPECT_FALSE(app.Frame().action(ids::kBrush)->isChecked());
    Send(ids::kBrush);
    Settle();
    EXPECT_TRUE(app.Frame().action(ids::kBrush)->isChecked());  // no menu was opened
}

// The keys in every kind of window: each shown menu's Alt key opens that menu on every press,
// each key shown beside an enabled item runs its command, and the commands no window on the
// route carries out are greyed (the box-plot window's, also once the matrix window is gone).
class PlotviewKeys : public FrameStates {
protected:
    void OpenBoxes() {
        responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
        Send(ids::kBoxWhisker);
        Settle();
    }
    // The survey's matrix window, then its box-plot window, the matrix window closed.
    void BoxesWithoutTheMatrix() {
        Open();
        Settle();
        CViewGeneral* matrix = View();
        ASSERT_NE(matrix, nullptr);
        OpenBoxes();
        ASSERT_NE(View(), matrix);
        app.Frame().close_view(*matrix);
        Settle();
        ASSERT_NE(View(), nullptr);
        ASSERT_NE(dynamic_cast<CBoxPlotObject*>(View()->Object()), nullptr);
    }

    // Every shown menu's Alt key, pressed kPresses times; every shown key of an enabled item.
    std::vector<int> ExpectKeysWork(const std::string& state) {
        SCOPED_TRACE(state);
        ui::MainFrame& frame = app.Frame();
        for (QAction* title : ui::shown_menu_titles(frame))
            EXPECT_EQ(ui::alt_key_opens_menu(frame, *title, kPresses), kPresses) << title->text().toStdString();
        const std::string pdf = dir.file("printed.pdf");
        const std::map<int, ui::CommandEffect> effects = {
            // The file dialog asked for, and cancelled: the window stays as it is.
            {ui::kIdFileOpen, {[&] { responder.answer_file(""); }, [&] { return responder.all_used(); }}},
            {ui::kIdFilePrint,
             {[&] {
                  std::filesystem::remove(pdf);
                  responder.answer_file(pdf);
              },
              [&] { return std::filesystem::exists(pdf); }}},
            {ui::kIdEditCopy,
             {[] { QApplication::clipboard()->clear(); }, [] { return ui::clipboard_dib().has_value(); }}},
        };
        const std::vector<int> pressed = ui::expect_shown_shortcuts_work(frame, effects);
        EXPECT_FALSE(pressed.empty());
        EXPECT_TRUE(responder.all_used());
        return pressed;
    }
};

TEST_F(PlotviewKeys, EveryMenuKeyAndShownAcceleratorWorksInEveryKindOfWindow) {
    Start();
    Settle();
    ExpectKeysWork("no window");
    Open();
    Settle();
    CViewGeneral* matrix = View();
    ASSERT_NE(matrix, nullptr);
    ExpectKeysWork("matrix window");
    OpenBoxes();
    ExpectKeysWork("box-plot window");
    app.Frame().activate(*matrix);
    C3DRotView* rotation = OpenRotation();
    ASSERT_NE(rotation, nullptr);
    ExpectKeysWork("rotation window");
    // Its control pane's arrows clicked: the window's picture commands stay its own.
    for (ui::View* pane : app.Frame().views_beside(*rotation))
        if (pane != rotation) ui::click_at(*pane, 5, 5);
    Settle();
    ASSERT_NE(app.Frame().active_view(), rotation);
    for (int id : {ui::kIdFileSaveAs, ui::kIdEditCopy, ids::kBasicColors, ids::kFontLabels}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_EQ(ExpectKeysWork("rotation window, its pane clicked"),
              (std::vector<int>{ui::kIdFileOpen, ui::kIdFilePrint, ui::kIdEditCopy}));
    OpenMatrixFile();
    ASSERT_NE(dynamic_cast<C3DHistView*>(app.Frame().active_view()), nullptr);
    ExpectKeysWork("3D histogram window");
}

TEST_F(PlotviewKeys, TheMenuKeysWorkOnTheBoxPlotWindowLeftAfterTheMatrixWindowCloses) {
    Start();
    BoxesWithoutTheMatrix();
    ExpectKeysWork("box-plot window alone");
}

// The box-plot window shows the matrix windows' menus: what its object does not carry out, and
// nothing else on the route takes, is greyed.
TEST_F(PlotviewKeys, TheBoxPlotWindowEnablesOnlyWhatItsRouteCarriesOut) {
    Start();
    Open();
    Settle();
    OpenBoxes();
    ASSERT_NE(dynamic_cast<CBoxPlotObject*>(View()->Object()), nullptr);
    struct Row {
        int id;
        bool enabled;
    };
    const std::vector<Row> table = {
        // Its own: zoom, fonts and colours; the document's and the frame's.
        {ids::kZoom, true},        {ids::kFontScales, true},   {ids::kFontLabels, true},  {ids::kBasicColors, true},
        {ids::kScatter3D, true},   {ids::kGroupedPlot, true},  {ui::kIdFilePrint, true},  {ui::kIdEditCopy, true},
        {ui::kIdFileSaveAs, true},
        // The matrix window's: nothing on this route does them.
        {ids::kMasking, false},    {ids::kUnmasking, false},   {ids::kCellInfo, false},   {ids::kBrush, false},
        {ids::kGrouping, false},   {ids::kCancelGrouping, false}, {ids::kHistograms, false}, {ids::kSmoothing, false},
        {ids::kDirected, false},   {ids::kBoxWhisker, false},  {ids::kJitterMore, false}, {ids::kJitterLess, false},
        {ids::kJitterRestore, false}, {ids::kApplyMasking, false}, {ids::kSaveMasked, false},
        {ids::kConfiguration, false}, {ids::kScales, false},   {ids::kInfo, false},       {ids::kBrushAppearance, false},
    };
    for (const Row& row : table) EXPECT_EQ(Enabled(row.id), row.enabled) << row.id;
}

TEST_F(PlotviewKeys, EveryEnabledToolsItemOfTheBoxPlotWindowLeftAloneDoesSomething) {
    Start();
    BoxesWithoutTheMatrix();
    // The Tools items of the box-plot window alone: zoom opens a window, the grouped plot asks
    // for its dialog; nothing else is enabled (3D Scatter Plots turns the main matrix window's
    // cases, so without that window it is grey).
    const std::set<int> tools = {ids::kBrush,      ids::kZoom,       ids::kGrouping,      ids::kCancelGrouping,
                                 ids::kHistograms, ids::kSmoothing,  ids::kScatter3D,     ids::kDirected,
                                 ids::kBoxWhisker, ids::kJitterMore, ids::kJitterLess,    ids::kJitterRestore,
                                 ids::kMasking,    ids::kUnmasking,  ids::kApplyMasking,  ids::kGroupedPlot};
    std::set<int> enabled;
    for (int id : tools)
        if (Enabled(id)) enabled.insert(id);
    EXPECT_EQ(enabled, (std::set<int>{ids::kZoom, ids::kGroupedPlot}));
    const std::size_t windows = app.Frame().documents().front()->views().size();
    Send(ids::kZoom);
    Settle();
    EXPECT_EQ(app.Frame().documents().front()->views().size(), windows + 1);
}

// The mouse over a cell of the survey's matrix window: the read-out panes filled.
class StatusPanes : public FrameStates {
protected:
    void SetUp() override {
        Start();
        Open();
        Settle();
        ASSERT_NE(Matrix(), nullptr);
        matrix = View();
        const ui::Point c = CellProbe{Matrix()}.Corner(1, 0);
        ui::move_to(*matrix, c.x + 10, c.y + 10);
        ui::process_events();
        ASSERT_NE(app.Frame().status_text(1), "");
        ASSERT_NE(app.Frame().status_text(0), "");
    }
    void ExpectPanesEmpty() {
        for (int pane = 0; pane < 3; ++pane) EXPECT_EQ(app.Frame().status_text(pane), "") << pane;
    }
    CViewGeneral* matrix = nullptr;
};

TEST_F(StatusPanes, AnotherDocumentClearsThem) {
    OpenMatrixFile();
    ExpectPanesEmpty();
}

TEST_F(StatusPanes, ClosingTheWindowThatWroteThemClearsThem) {
    app.Frame().close_view(*matrix);
    Settle();
    ExpectPanesEmpty();
}

TEST_F(StatusPanes, AnotherWindowBecomingActiveClearsThem) {
    ASSERT_NE(OpenRotation(), nullptr);
    ExpectPanesEmpty();
}

TEST_F(StatusPanes, ClosingAnotherWindowLeavesThem) {
    C3DRotView* rot = OpenRotation();
    ASSERT_NE(rot, nullptr);
    // Back on the matrix window, whose read-out is written again.
    app.Frame().activate(*matrix);
    const ui::Point c = CellProbe{Matrix()}.Corner(1, 0);
    ui::move_to(*matrix, c.x + 12, c.y + 12);
    ui::process_events();
    const std::string object = app.Frame().status_text(0);
    ASSERT_NE(object, "");
    app.Frame().close_view(*rot);
    Settle();
    EXPECT_EQ(app.Frame().status_text(0), object);
}

}  // namespace
}  // namespace korva::gui::testing
