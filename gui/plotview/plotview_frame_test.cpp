// plotview's main frame: every key its menus show runs the command of its item, and the Window
// menu lists the open windows and brings the chosen one forward.
#include <QApplication>
#include <QClipboard>
#include <filesystem>

#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/testing/menu_probe.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

TEST_F(SurveyRun, EveryKeyTheMenusShowRunsItsCommand) {
    ui::MainFrame& frame = app.Frame();
    const std::string pdf = dir.file("printed.pdf");
    const std::map<int, ui::CommandEffect> effects = {
        // The file dialog and both selections answered: all three asked for.
        {ui::kIdFileOpen, {[&] { AnswerOpen(); }, [&] { return responder.all_used() && Matrix() != nullptr; }}},
        {ui::kIdFilePrint, {[&] { responder.answer_file(pdf); }, [&] { return std::filesystem::exists(pdf); }}},
        {ui::kIdEditCopy, {[] { QApplication::clipboard()->clear(); }, [] { return ui::clipboard_dib().has_value(); }}},
    };
    const std::vector<int> pressed = ui::expect_shown_shortcuts_work(frame, effects);
    EXPECT_EQ(pressed, (std::vector<int>{ui::kIdFileOpen, ui::kIdFilePrint, ui::kIdEditCopy}));
}

TEST_F(SurveyRun, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOneForward) {
    ui::MainFrame& frame = app.Frame();
    CViewGeneral* main = View();
    ASSERT_NE(main, nullptr);
    // The current cell zoomed: a second window.
    const ui::Point corner = CellProbe{m}.Corner(1, 0);
    ui::click_at(*main, corner.x + 3, corner.y + 3);
    Send(plotview_ids::kZoom);
    ASSERT_NE(View(), main);
    EXPECT_EQ(ui::opened_menu(frame, ui::kIdWindowTile),
              (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 MATRIX PLOT", "&2 Zoom Window. Level:1 checked"}));
    QAction* first = ui::menu_entry(frame, ui::kIdWindowTile, ui::kIdFirstMdiChild);
    ASSERT_NE(first, nullptr);
    first->trigger();
    ui::process_events();
    EXPECT_EQ(View(), main);
    EXPECT_EQ(ui::opened_menu(frame, ui::kIdWindowTile).back(), "&2 Zoom Window. Level:1");
}

}  // namespace
}  // namespace korva::gui::testing
