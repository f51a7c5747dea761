// KSV's main frame: every key its menus show runs the command of its item, and the Window menu
// lists the open windows and brings the chosen one forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QMenuBar>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/name_correct_dialog.h"
#include "gui/ksv/dialogs/paired_oper_dialog.h"
#include "gui/ksv/dialogs/sort_dialog.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/lst_view.h"
#include "gui/ksv/views/series_plot_view.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/file_dialogs.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/testing/menu_probe.h"
#include "platform/ui/qt/testing/modal_watch.h"

namespace korva::ksv {
namespace {

TEST(KsvFrame, EveryKeyTheMenusShowRunsItsCommand) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    const std::string pdf = s.dir.file("printed.pdf");
    std::size_t views = 0;
    const std::map<int, ui::CommandEffect> effects = {
        // No data file was read since the last window was made: another series window.
        {ui::kIdFileNew,
         {[&] { views = s.Document()->views().size(); }, [&] { return s.Document()->views().size() == views + 3; }}},
        // The file dialog and both selections answered: all three asked for.
        {ui::kIdFileOpen,
         {[&] { s.AnswerOpen(testing::FixturePath("series3.dat")); }, [&] { return s.responder.all_used(); }}},
        {ui::kIdFilePrint,
         {[&] { s.responder.answer_file(pdf); }, [&] { return std::filesystem::exists(pdf); }}},
        // The series window opens with its lower plot active, which copies its picture.
        {ui::kIdEditCopy,
         {[] { QApplication::clipboard()->clear(); }, [] { return ui::clipboard_dib().has_value(); }}},
        {cmd::kManual,
         {[&] { ASSERT_TRUE(s.app->LastManualPath().empty()); }, [&] { return !s.app->LastManualPath().empty(); }}},
    };
    const std::vector<int> pressed = ui::expect_shown_shortcuts_work(frame, effects);
    EXPECT_EQ(pressed, (std::vector<int>{ui::kIdFileNew, ui::kIdFileOpen, ui::kIdFilePrint, ui::kIdEditCopy, cmd::kManual}));
}

// The commands of the menus (not the Window menu's list of windows) enabled as the menus open.
std::set<int> EnabledMenuCommands(ui::MainFrame& frame) {
    std::set<int> out;
    for (QAction* top : frame.menuBar()->actions()) {
        if (!top->menu() || !top->isVisible()) continue;
        emit top->menu()->aboutToShow();
        for (const QAction* a : top->menu()->actions())
            if (!a->isSeparator() && a->isEnabled() && a->data().toInt() < ui::kIdFirstMdiChild) out.insert(a->data().toInt());
    }
    return out;
}

std::set<int> Joined(std::initializer_list<std::set<int>> sets) {
    std::set<int> out;
    for (const std::set<int>& s : sets) out.insert(s.begin(), s.end());
    return out;
}

TEST(KsvFrame, EachStateEnablesTheCommandsItsWindowsAndTheFrameHandle) {
    // The frame's and the application's own, in every state.
    const std::set<int> always = {ui::kIdFileNew, ui::kIdFileOpen, ui::kIdFilePrintSetup, ui::kIdAppExit, cmd::kManual,
                                  ui::kIdAppAbout};
    // The document's Transformations, Analysis and Save Data Set, and the file just opened in
    // the recent list.
    const std::set<int> onDocument = {cmd::kAverage,      cmd::kPairedArithmetic, cmd::kDifferencesMaRoc,
                                      cmd::kStatistics,   cmd::kCorrelations,     cmd::kSpectrum,
                                      cmd::kCrossSpectrum, cmd::kFrequencyFilters, cmd::kTrend,
                                      cmd::kAutoregression, cmd::kSaveDataSet,   ui::kIdFileMruFirst};
    const std::set<int> printed = {ui::kIdFileSaveAs, ui::kIdFilePrint, ui::kIdFilePrintPreview};
    // The lower plot: copy, its time-axis scale and both plots' colours and scale font; Zoom, the
    // label font and the saves belong to other windows.
    const std::set<int> lowerPlot = {ui::kIdEditCopy, cmd::kOxScaleLower, cmd::kScaleFont, cmd::kBasicColours};
    // New Window, Cascade and Tile while a child window is open: with none, New Window could
    // only fail.
    const std::set<int> windows = {ui::kIdWindowNew, ui::kIdWindowCascade, ui::kIdWindowTile};
    struct State {
        std::string name;
        std::function<void(testing::KsvSession&)> reach;
        std::set<int> enabled;
    };
    const std::vector<State> states = {
        {"no document", [](testing::KsvSession&) {}, always},
        {"series window after File Open", [](testing::KsvSession& s) { ASSERT_NE(s.OpenFixture(), nullptr); },
         Joined({always, onDocument, printed, lowerPlot, windows, {cmd::kDataTable}})},
        {"data table",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             ASSERT_TRUE(s.app->Frame().send_command(cmd::kDataTable));
         },
         Joined({always, onDocument, printed, windows, {cmd::kSortTable}})},
        {"every window closed",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             ASSERT_TRUE(s.app->Frame().close_document(*s.Document()));
         },
         Joined({always, {ui::kIdFileMruFirst}})},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        testing::KsvSession s;
        state.reach(s);
        ui::process_events();
        EXPECT_EQ(EnabledMenuCommands(s.app->Frame()), state.enabled);
    }
}

// Every shown menu's Alt key opens that menu on every one of five presses, and every key shown
// beside an enabled item runs its command, in each kind of window.
TEST(KsvFrame, EveryMenuKeyAndShownAcceleratorWorksInEveryState) {
    struct State {
        std::string name;
        std::function<void(testing::KsvSession&)> reach;
    };
    const std::vector<State> states = {
        {"no document", [](testing::KsvSession&) {}},
        {"series window", [](testing::KsvSession& s) { ASSERT_NE(s.OpenFixture(), nullptr); }},
        {"series list",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             for (ui::View* v : s.app->Frame().views_beside(*s.app->Frame().active_view()))
                 if (v == s.Document()->m_pListView) s.app->Frame().activate(*v);
         }},
        {"data table",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             ASSERT_TRUE(s.app->Frame().send_command(cmd::kDataTable));
         }},
        {"statistics",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             ASSERT_TRUE(s.app->Frame().send_command(cmd::kStatistics));
         }},
        {"every window closed",
         [](testing::KsvSession& s) {
             ASSERT_NE(s.OpenFixture(), nullptr);
             ASSERT_TRUE(s.app->Frame().close_document(*s.Document()));
         }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        testing::KsvSession s;
        state.reach(s);
        for (int i = 0; i < 3; ++i) ui::process_events();
        ui::MainFrame& frame = s.app->Frame();
        const std::vector<QAction*> titles = ui::shown_menu_titles(frame);
        EXPECT_FALSE(titles.empty());
        for (QAction* title : titles) EXPECT_EQ(ui::alt_key_opens_menu(frame, *title, 5), 5) << title->text().toStdString();
        const std::string pdf = s.dir.file("printed.pdf");
        std::size_t boxes = 0, views = 0;
        int manuals = 0;
        const std::map<int, ui::CommandEffect> effects = {
            // With a document another series window; with none the framework's refusal.
            {ui::kIdFileNew,
             {[&] {
                  boxes = s.responder.box_log().size();
                  views = s.Document() ? s.Document()->views().size() : 0;
              },
              [&] {
                  if (s.Document()) return s.Document()->views().size() == views + 3;
                  const auto& log = s.responder.box_log();
                  return log.size() == boxes + 1 && log.back().find("Command failed.") != std::string::npos;
              }}},
            // The file dialog asked for (after a Yes to discarding results), and cancelled: the
            // state stays.
            {ui::kIdFileOpen,
             {[&] {
                  if (s.Document() && !s.Document()->discard_question().empty()) s.responder.answer_box(ui::kIdYes);
                  s.responder.answer_file("");
              },
              [&] { return s.responder.all_used(); }}},
            {ui::kIdFilePrint, {[&] { s.responder.answer_file(pdf); }, [&] { return std::filesystem::exists(pdf); }}},
            {ui::kIdEditCopy, {[] { QApplication::clipboard()->clear(); }, [] { return ui::clipboard_dib().has_value(); }}},
            // The manual looked for in a folder of this press; it is not there, which one box says.
            {cmd::kManual,
             {[&] {
                  s.app->Globals().programDir = s.dir.path() + "/press" + std::to_string(++manuals);
                  s.responder.answer_box(ui::kIdOk);
              },
              [&] { return s.app->LastManualPath() == s.app->Globals().programDir + "/Korva.chm" && s.responder.all_used(); }}},
        };
        const std::vector<int> pressed = ui::expect_shown_shortcuts_work(frame, effects);
        EXPECT_FALSE(pressed.empty());
    }
}

// Right after a dialog or a message box closes, keys go to the window that had them: Ctrl+F4
// closes the series window at once, with no click in it first. (On an X screen without a window
// manager the keyboard went to no window.)
// The main frame shown and holding the keyboard, as a user's click leaves it.
::testing::AssertionResult HoldsTheKeyboard(ui::MainFrame& frame) {
    frame.show();
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame)) return ::testing::AssertionFailure() << "the main frame is not active";
    return ::testing::AssertionSuccess();
}

TEST(KsvFrame, KeysReachTheWindowThatHadThemRightAfterADialogMessageBoxOrPrintPreviewCloses) {
    // Shown for real (no scripted answer while it runs) and closed by Return.
    const auto closed_by_return = [](testing::KsvSession& s, ui::KeyboardUser& user,
                                     const std::function<void()>& show) {
        s.session.responder = nullptr;
        EXPECT_TRUE(user.close_modal_by_key(show, ui::kVkReturn));
        s.session.responder = &s.responder;
    };
    const auto box = [&](testing::KsvSession& s, ui::KeyboardUser& user) {
        closed_by_return(s, user, [&] { ui::message_box(s.session, "Shown", "Seriview", ui::kMbOk); });
    };
    const auto dialog = [&](testing::KsvSession& s, ui::KeyboardUser& user) {
        closed_by_return(s, user, [&] {
            CSortDlg sort(s.session, {"GDP"});
            sort.do_modal();
        });
    };
    // File Open shows its selection dialog as soon as the file dialog closes, before the X server
    // has made the window the keyboard went back to the active one.
    const auto box_then_dialog = [&](testing::KsvSession& s, ui::KeyboardUser& user) {
        box(s, user);
        dialog(s, user);
    };
    // A box opened as a dialog closes (as Paired Arithmetic's "Cannot divide by zero!" does):
    // its first Return closes it.
    const auto dialog_then_box = [&](testing::KsvSession& s, ui::KeyboardUser& user) {
        dialog(s, user);
        box(s, user);
    };
    // File Open's own box ("File not found", for a name that is not there) closed by Return:
    // Escape then reaches the file dialog again and cancels it.
    const auto file_dialog_box = [](testing::KsvSession& s, ui::KeyboardUser& user) {
        s.session.responder = nullptr;
        enum { kTyping, kInBox, kBackInDialog, kCancelled } stage = kTyping;
        ui::ModalWatch watch(user, 5000, [&](QWidget& modal) {
            if (QApplication::activeWindow() != &modal) return;
            auto* files = qobject_cast<QFileDialog*>(&modal);
            if (stage == kTyping && files) {
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                if (!name) return;
                name->setText("not_there.dat");
                name->setFocus();
                stage = kInBox;
                watch.type(ui::kVkReturn);
            } else if (stage == kInBox && !files) {
                stage = kBackInDialog;
                watch.type(ui::kVkReturn);
            } else if (stage == kBackInDialog && files) {
                stage = kCancelled;
                watch.type(ui::kVkEscape);
            }
        });
        const std::optional<std::string> chosen = ui::file_open(s.session, {"Open", "Data|*.dat||", s.dir.path(), "", ""});
        EXPECT_EQ(stage, kCancelled);
        EXPECT_FALSE(chosen.has_value());
        s.session.responder = &s.responder;
    };
    // The preview holds the keyboard while it shows: Escape closes it.
    const auto preview = [](testing::KsvSession& s, ui::KeyboardUser& user) {
        ui::MainFrame& frame = s.app->Frame();
        ASSERT_TRUE(frame.send_command(ui::kIdFilePrintPreview));
        const QPointer<ui::PrintPreview> shown = frame.preview();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(ui::settle_until([&] { return QApplication::activeWindow() == shown; }));
        user.press(ui::kVkEscape);
        EXPECT_TRUE(ui::settle_until([&] { return shown.isNull(); }));
    };
    const struct {
        const char* what;
        std::function<void(testing::KsvSession&, ui::KeyboardUser&)> use;
    } cases[] = {
        {"a message box", box},
        {"a dialog", dialog},
        {"a dialog opened as a message box closes", box_then_dialog},
        {"a message box opened as a dialog closes", dialog_then_box},
        {"the print preview", preview},
        {"a box of the file dialog", file_dialog_box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::KsvSession s;
        ASSERT_NE(s.OpenFixture(), nullptr);
        ui::MainFrame& frame = s.app->Frame();
        ASSERT_TRUE(HoldsTheKeyboard(frame));
        ui::KeyboardUser user;
        ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
        c.use(s, user);
        user.press(ui::kVkF1 + 3, ui::kMkControl);
        EXPECT_TRUE(ui::settle_until([&] { return frame.documents().empty(); }));
    }
}

// Paired arithmetic as a user runs it: chosen from the menu with the mouse, series 0 divided by
// a series of zeros, the dialog and then "Correction of names" closed by Return in an edit;
// "Cannot divide by zero!" then closes on the first Return typed once it is on the screen.
TEST(KsvFrame, TheBoxAfterTheNamesDialogClosesOnItsFirstReturn) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    // Series 3: series 0 less itself, zeros.
    s.responder.answer_dialog({paired_ids::kTemplate,
                               {testing::Select(gui::series_ids::kAvailableList, {0}), testing::Click(gui::series_ids::kAdd),
                                testing::Click(paired_ids::kAddButton + 1), testing::Select(paired_ids::kOperand, {1})},
                               ui::kIdOk});
    s.responder.answer_dialog({names_ids::kTemplate, {}, ui::kIdOk});
    doc->OnPairedArithmetic();
    ASSERT_EQ(doc->m_pSeries->GetSize(), 4);
    ui::MainFrame& frame = s.app->Frame();
    ASSERT_TRUE(HoldsTheKeyboard(frame));
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    s.session.responder = nullptr;
    int dialogs = 0, boxes = 0, moreReturns = 0;
    QPointer<QWidget> box, lastDialog;
    QElapsedTimer since;
    ui::ModalWatch watch(user, 10000, [&](QWidget& modal) {
        auto* dialog = qobject_cast<ui::ModalDialog*>(&modal);
        if (dialog && dialog != lastDialog && QApplication::activeWindow() == dialog) {
            lastDialog = dialog;
            if (++dialogs == 1) {
                dialog->select(gui::series_ids::kAvailableList, {0});
                dialog->click(gui::series_ids::kAdd);
                dialog->click(paired_ids::kAddButton + 3);  // [/]
                dialog->select(paired_ids::kOperand, {4});
                dialog->on_control(paired_ids::kOperand);
                dialog->set_focus(paired_ids::kConstant);
            } else {
                dialog->select(names_ids::kList, {0});
                dialog->on_control(names_ids::kList);
                dialog->set_focus(names_ids::kEdit);
            }
            watch.type(ui::kVkReturn);
        } else if (!dialog && &modal != box && modal.windowHandle() && modal.windowHandle()->isExposed()) {
            box = &modal;
            ++boxes;
            since.start();
            watch.type(ui::kVkReturn);
        } else if (!dialog && &modal == box && since.elapsed() > 1500) {
            ++moreReturns;  // the first one went nowhere
            since.start();
            watch.type(ui::kVkReturn);
        }
    });
    ui::XServerInput mouse;
    if (mouse.available()) {
        QAction* title = nullptr;
        for (QAction* a : frame.menuBar()->actions())
            if (a->text() == "&Transformations") title = a;
        ASSERT_NE(title, nullptr);
        const auto click = [&mouse](QWidget& on, const QRect& r) {
            mouse.move_pointer(on, r.center().x(), r.center().y());
            mouse.left_button(true);
            mouse.left_button(false);
        };
        click(*frame.menuBar(), frame.menuBar()->actionGeometry(title));
        ASSERT_TRUE(ui::settle_until([&] { return title->menu()->isVisible(); }));
        QAction* item = nullptr;
        for (QAction* a : title->menu()->actions())
            if (a->data().toInt() == cmd::kPairedArithmetic) item = a;
        ASSERT_NE(item, nullptr);
        click(*title->menu(), title->menu()->actionGeometry(item));
        EXPECT_TRUE(ui::settle_until([&] { return boxes == 1 && !QApplication::activeModalWidget(); }, 8000));
    } else {
        ASSERT_TRUE(frame.send_command(cmd::kPairedArithmetic));
    }
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(moreReturns, 0);
    EXPECT_EQ(doc->m_pSeries->GetSize(), 4);
    s.session.responder = &s.responder;
}

// As the program starts, before any click: Ctrl+O asks for a file.
TEST(KsvFrame, KeysReachTheWindowAtStartWithoutAClick) {
    testing::KsvSession s;
    ui::MainFrame& frame = s.app->Frame();
    frame.show();
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    ASSERT_TRUE(ui::settle_until([&] { return QApplication::activeWindow() == &frame; }));
    s.responder.answer_file("");
    user.press('O', ui::kMkControl);
    EXPECT_TRUE(ui::settle_until([&] { return s.responder.all_used(); }));
}

TEST(KsvFrame, TheSeriesWindowOpensWithTheLowerPlotActiveAndSoDoesItsNewWindow) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    ui::process_events();
    ui::View* lower = frame.active_view();
    ASSERT_NE(dynamic_cast<COneSerVw*>(lower), nullptr);
    s.app->Globals().viewKind = view_kind::kSeriesGraphs;
    ASSERT_TRUE(frame.send_command(ui::kIdWindowNew));
    ui::process_events();
    EXPECT_NE(frame.active_view(), lower);
    EXPECT_NE(dynamic_cast<COneSerVw*>(frame.active_view()), nullptr);
}

TEST(KsvFrame, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOneForward) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    ASSERT_TRUE(ui::send_command(frame, cmd::kDataTable));
    ui::process_events();
    EXPECT_EQ(ui::opened_menu(frame, ui::kIdWindowNew),
              (std::vector<std::string>{"&New Window", "&Cascade", "&Tile", "&Data Table", "-", "&1 Graphics of series",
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
