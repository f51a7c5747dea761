// The main window in each state: the menus and toolbar buttons with no window, on the windows of a
// data file, on a rotation window and on a 3D histogram window; the commands' states worked out
// again when the active window changes or the last one closes; the status panes cleared when
// the window that wrote them goes or another document opens.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/core/recent_file_menu.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace ids = plotview_ids;

const std::string kPearsonPath = std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat";
constexpr int kToolbar = 144;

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

TEST_F(StatusPanes, ClosingAnotherWindowLeavesThem) {
    C3DRotView* rot = OpenRotation();
    ASSERT_NE(rot, nullptr);
    const std::string object = app.Frame().status_text(0);
    app.Frame().close_view(*rot);
    Settle();
    EXPECT_EQ(app.Frame().status_text(0), object);
}

}  // namespace
}  // namespace korva::gui::testing
