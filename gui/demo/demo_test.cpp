/*
 * Drives the demo by sending commands to its frame and reads the effect from the document, the
 * views' hints, written files, the clipboard or the responder's logs. The fixture's tests start
 * with one document open in a scene view. Dialogs, file names and message boxes are answered by
 * script, so each answer is queued before the command that needs it. Grid tests first open a grid
 * on the same document, then clear its record of asked cells before the step they measure. The
 * last test builds its own session, because it leaves a dialog unanswered, which the fixture's
 * destructor would report as a failure.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/qt/url_catcher.h"
#include "gui/demo/demo_app.h"
#include "gui/demo/demo_document.h"
#include "gui/demo/demo_test_fixture.h"
#include "gui/demo/scene_view.h"
#include "gui/demo/settings_dialog.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/grid_view.h"
#include "platform/ui/qt/printer_dc.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva;
using ui::ControlAction;
using demo::DemoTest;

// Reads in binary so that line ends stay as written. A file that cannot be opened gives an empty
// vector, not an error.
std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(DemoTest, CommandTheViewLacksReachesTheDocumentAndUnknownOnesAreGreyed) {
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->backing().width(), 200);
    EXPECT_GT(scene->backing().height(), 150);
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdToggleMark));
    EXPECT_TRUE(document->marked());
    EXPECT_EQ(scene->hints().back(), demo::kHintMark);
    EXPECT_FALSE(ui::send_command(demo.frame(), demo::kIdNobodyHandles));

    // The actions take their enabled and checked states from the command handlers at this call, so
    // it must come between the command and the checks.
    demo.frame().update_commands();
    EXPECT_TRUE(demo.frame().action(demo::kIdToggleMark)->isEnabled());
    EXPECT_TRUE(demo.frame().action(demo::kIdToggleMark)->isChecked());
    EXPECT_FALSE(demo.frame().action(demo::kIdNobodyHandles)->isEnabled());
    EXPECT_TRUE(demo.frame().action(ui::kIdFileSaveAs)->isEnabled());
}

TEST_F(DemoTest, WindowNewViewGetsTheHintsAndTheLastViewClosesTheDocument) {
    ui::send_command(demo.frame(), ui::kIdWindowNew);
    ASSERT_EQ(document->views().size(), 2u);
    // The cast is unchecked: it relies on Window New making another view of the active view's kind
    // and on the list keeping the older view first.
    auto* second = static_cast<demo::SceneView*>(document->views()[1]);
    ui::send_command(demo.frame(), demo::kIdToggleMark);
    EXPECT_EQ(second->hints().back(), demo::kHintMark);
    EXPECT_EQ(scene->hints().back(), demo::kHintMark);

    document->set_modified();  // it has no save: closing must not ask
    demo.frame().close_view(*scene);
    ui::process_events();
    EXPECT_EQ(demo.frame().documents().size(), 1u);
    demo.frame().close_view(*second);
    ui::process_events();
    // The document goes with its last view, so from here on the test asks only the frame.
    EXPECT_TRUE(demo.frame().documents().empty());
    EXPECT_TRUE(responder.box_log().empty());
    demo.frame().update_commands();
    EXPECT_FALSE(demo.frame().action(ui::kIdWindowNew)->isEnabled());
}

TEST_F(DemoTest, GridAsksOnlyForVisibleCells) {
    ui::send_command(demo.frame(), demo::kIdGridWindow);
    auto* grid = dynamic_cast<ui::GridView*>(demo.frame().active_view());
    ASSERT_NE(grid, nullptr);
    // The start, the middle and a place near the end of the 1000 by 40 table. From row 995 the
    // rows no longer fill a page, so the top row is held back, while column 38 may still be
    // leftmost.
    for (auto [top, left] : {std::pair{0, 0}, std::pair{500, 10}, std::pair{995, 38}}) {
        document->clear_asked();
        grid->scroll_to(top, left);
        // Near the end the grid stops where its last page shows full.
        const int first_row = grid->top_row(), first_col = grid->left_col();
        EXPECT_EQ(first_row, std::min(top, grid->last_top_row()));
        EXPECT_EQ(first_col, left);
        const int rows = grid->visible_rows(grid->backing().height());
        const int cols = grid->visible_cols(grid->backing().width());
        // Without a visible cell the checks below would pass with nothing tested.
        ASSERT_GT(rows * cols, 0);
        // An upper bound, not an exact count: the bar column is drawn without asking for its text.
        EXPECT_LE(static_cast<int>(document->asked().size()), rows * cols);
        for (auto [r, c] : document->asked()) {
            EXPECT_GE(r, first_row);
            EXPECT_LT(r, first_row + rows);
            EXPECT_GE(c, first_col);
            EXPECT_LT(c, first_col + cols);
        }
    }
    const std::string text = grid->export_text();
    EXPECT_EQ(text.substr(0, 6), "\t1\t2\t3");
    // The export covers the whole table although the grid is scrolled to its end. The row labelled
    // 1000 has index 999, so its first cells are 1000 * 0.5 + 0 = 500.00 and 501.00.
    EXPECT_NE(text.find("\r\n1000\t500.00\t501.00"), std::string::npos);
}

TEST_F(DemoTest, XorMarkerDrawnTwiceRestoresEveryPixel) {
    const ui::Dib before = ui::grab_view(*scene);
    ui::click_at(*scene, 60, 50);
    // Shows that the first click did draw something; otherwise the comparison after the second
    // click would prove nothing.
    EXPECT_NE(ui::grab_view(*scene).bits, before.bits);
    ui::click_at(*scene, 60, 50);
    EXPECT_EQ(ui::grab_view(*scene).bits, before.bits);
}

TEST_F(DemoTest, SaveAsWritesTheBackingImageAndCopyPutsItOnTheClipboard) {
    // Given without an extension: Save As has to add .bmp itself.
    const std::string path = testing::TempDir() + "demo_view";
    responder.answer_file(path);
    ui::send_command(demo.frame(), ui::kIdFileSaveAs);
    const ui::Dib image = ui::grab_view(*scene);
    EXPECT_EQ(file_bytes(path + ".bmp"), ui::bmp_file_bytes(image));
    std::remove((path + ".bmp").c_str());

    ui::send_command(demo.frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->bits, image.bits);
}

TEST_F(DemoTest, BitmapWriteErrorIsReported) {
    responder.answer_file("/nonexistent-dir/view.bmp");
    // The error box needs its own answer, or the fixture would count it as unanswered at the end.
    responder.answer_box(ui::kIdOk);
    ui::send_command(demo.frame(), ui::kIdFileSaveAs);
    EXPECT_EQ(responder.box_log(), (std::vector<std::string>{"Demo: Cannot write /nonexistent-dir/view.bmp"}));
}

TEST_F(DemoTest, PrintGivesAOnePagePdf) {
    const std::string path = testing::TempDir() + "demo_print.pdf";
    // Removes what an earlier run may have left, so that pdfinfo cannot report on an old file.
    std::remove(path.c_str());
    responder.answer_file(path);
    ui::send_command(demo.frame(), ui::kIdFilePrint);
    // Needs the pdfinfo program on the machine. Its error output is joined in, so a failed check
    // prints the reason.
    FILE* info = popen(("pdfinfo " + path + " 2>&1").c_str(), "r");
    ASSERT_NE(info, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, info)) out += buf;
    pclose(info);
    EXPECT_NE(out.find("Pages:           1\n"), std::string::npos) << out;
    std::remove(path.c_str());
}

TEST_F(DemoTest, GridPrintsThroughThePrinterContext) {
    ui::send_command(demo.frame(), demo::kIdGridWindow);
    auto* grid = dynamic_cast<ui::GridView*>(demo.frame().active_view());
    ASSERT_NE(grid, nullptr);
    const std::string path = testing::TempDir() + "demo_grid.pdf";
    // Forgets the cells the window asked for, so the counts below belong to the printing.
    document->clear_asked();
    EXPECT_TRUE(ui::print_view_to_pdf(*grid, path));
    // A page holds more cells than the window, and still not all 40000.
    EXPECT_GT(document->asked().size(), 200u);
    EXPECT_LT(document->asked().size(), 40000u);
    EXPECT_FALSE(ui::print_view_to_pdf(*grid, "/nonexistent-dir/grid.pdf"));
    std::remove(path.c_str());
}

TEST_F(DemoTest, SettingsDialogPlaysItsScriptedAnswer) {
    // The steps play in order within one dialog: pick a suggestion, take it over as the title,
    // press Help, then end with OK. Help must leave the dialog open for the OK to count.
    responder.answer_dialog({demo::kDlgSettings,
                             {{demo::kIdcSuggestions, ControlAction::Kind::Select, "", {1}},
                              {demo::kIdcUseSuggestion, ControlAction::Kind::Click, "", {}},
                              {ui::kIdHelp, ControlAction::Kind::Click, "", {}}},
                             ui::kIdOk});
    ui::send_command(demo.frame(), demo::kIdSettings);
    EXPECT_EQ(document->title(), "Panel wave 3");
    EXPECT_EQ(scene->hints().back(), demo::kHintTitle);
    EXPECT_EQ(demo.help_requests(), 1);
    EXPECT_EQ(demo.frame().status_text(0), "Help requested");
    // An answer left over would mean that an expected window never opened.
    EXPECT_TRUE(responder.all_used());
}

TEST_F(DemoTest, EmptyTitleIsRefusedWithABox) {
    responder.answer_dialog({demo::kDlgSettings,
                             {{demo::kIdcTitle, ControlAction::Kind::SetText, "", {}}},
                             ui::kIdOk});
    // Pressing OK with an empty title brings up a message box inside the dialog's run, so a second
    // answer is queued for it.
    responder.answer_box(ui::kIdOk);
    ui::send_command(demo.frame(), demo::kIdSettings);
    EXPECT_EQ(document->title(), "Demo");
    EXPECT_EQ(responder.box_log(), (std::vector<std::string>{"Settings: The title must not be empty."}));
}

TEST_F(DemoTest, FirstStartWritesDatavistaIniAndASecondKeepsIt) {
    gui::testing::TempDir dir;
    demo.load_settings(dir.path());
    const std::vector<std::uint8_t> expected = file_bytes(std::string(KORVA_GUI_TESTDATA) + "/first_start.ini");
    // A missing test file reads as empty and would equal an ini file that was not written, so this
    // is ruled out first.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(file_bytes(dir.file("datavista.ini")), expected);
    EXPECT_EQ(gui::CurrentPlotSettings().viewColors.size(), 24u);
    // The file exists now, so this load must leave its bytes as they are.
    demo.load_settings(dir.path());
    EXPECT_EQ(file_bytes(dir.file("datavista.ini")), expected);
}

TEST_F(DemoTest, HelpAboutShowsDatavistaAndItsAddressOpens) {
    // Made before the dialog opens, so that the address clicked in it is collected here for the
    // check.
    ui::UrlCatcher catcher;
    demo.frame().update_commands();
    ASSERT_NE(demo.frame().action(ui::kIdAppAbout), nullptr);
    EXPECT_TRUE(demo.frame().action(ui::kIdAppAbout)->isEnabled());
    EXPECT_EQ(demo.frame().action(ui::kIdAppAbout)->text().toStdString(), "&About Datavista");
    responder.answer_dialog(ui::DialogAnswer{gui::kAboutTemplate,
                                             {ControlAction{gui::about_ids::kAddress, ControlAction::Kind::Click, "", {}}},
                                             ui::kIdOk});
    EXPECT_TRUE(ui::send_command(demo.frame(), ui::kIdAppAbout));
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
    EXPECT_TRUE(responder.all_used());
    EXPECT_EQ(responder.beeps(), 0);
}

TEST(DemoResponder, UnansweredModalIsRecorded) {
    ui::ScriptedResponder responder;
    ui::UiSession session;
    session.responder = &responder;
    demo::SettingsDialog dialog(session, "T");
    // With no answer queued, the modal call returns as cancelled instead of waiting for a user,
    // and the responder notes the dialog.
    EXPECT_EQ(dialog.do_modal(), ui::kIdCancel);
    EXPECT_EQ(responder.unanswered(), (std::vector<std::string>{"dialog 100"}));
}

}  // namespace

