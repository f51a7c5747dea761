// KSV's main frame: every key its menus show runs the command of its item, and the Window menu
// lists the open windows and brings the chosen one forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <filesystem>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/series_plot_view.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/testing/menu_probe.h"

namespace korva::ksv {
namespace {

bool LastBoxSays(const ui::ScriptedResponder& responder, std::size_t before, const std::string& text) {
    return responder.box_log().size() == before + 1 && responder.box_log().back().find(text) != std::string::npos;
}

TEST(KsvFrame, EveryKeyTheMenusShowRunsItsCommand) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    const std::string pdf = s.dir.file("printed.pdf");
    std::size_t boxes = 0;
    const std::map<int, ui::CommandEffect> effects = {
        // No data file was read since the last window was made: the framework's refusal.
        {ui::kIdFileNew,
         {[&] { boxes = s.responder.box_log().size(); }, [&] { return LastBoxSays(s.responder, boxes, "Command failed."); }}},
        // The file dialog and both selections answered: all three asked for.
        {ui::kIdFileOpen,
         {[&] { s.AnswerOpen(testing::FixturePath("series3.dat")); }, [&] { return s.responder.all_used(); }}},
        {ui::kIdFilePrint,
         {[&] { s.responder.answer_file(pdf); }, [&] { return std::filesystem::exists(pdf); }}},
        // Copy is a command of the plots, not of the series list.
        {ui::kIdEditCopy,
         {[&] {
              QApplication::clipboard()->clear();
              for (ui::View* v : frame.views_beside(*frame.active_view()))
                  if (dynamic_cast<COneSerVw*>(v)) frame.activate(*v);
          },
          [] { return ui::clipboard_dib().has_value(); }}},
        {cmd::kManual,
         {[&] { ASSERT_TRUE(s.app->LastManualPath().empty()); }, [&] { return !s.app->LastManualPath().empty(); }}},
    };
    const std::vector<int> pressed = ui::expect_shown_shortcuts_work(frame, effects);
    EXPECT_EQ(pressed, (std::vector<int>{ui::kIdFileNew, ui::kIdFileOpen, ui::kIdFilePrint, ui::kIdEditCopy, cmd::kManual}));
}

TEST(KsvFrame, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOneForward) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    ASSERT_TRUE(ui::send_command(frame, cmd::kDataTable));
    ui::process_events();
    EXPECT_EQ(ui::opened_menu(frame, ui::kIdWindowNew),
              (std::vector<std::string>{"&New Window", "&Data Table", "-", "&1 Graphics of series",
                                        "&2 Table of series values checked"}));
    QAction* first = ui::menu_entry(frame, ui::kIdWindowNew, ui::kIdFirstMdiChild);
    ASSERT_NE(first, nullptr);
    first->trigger();
    ui::process_events();
    ASSERT_NE(frame.active_view(), nullptr);
    EXPECT_EQ(frame.caption(*frame.active_view()), "Graphics of series");
    EXPECT_EQ(ui::opened_menu(frame, ui::kIdWindowNew).back(), "&2 Table of series values");
}

}  // namespace
}  // namespace korva::ksv
