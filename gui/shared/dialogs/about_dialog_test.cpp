// The About box of both programs: the address and the icon open the suite's address through the
// desktop (caught by a test URL handler), the address turns purple, the icon keeps its picture,
// and a target the desktop may not open beeps and leaves the link blue.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/qt/url_catcher.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/dialogs/scripted_session.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/cursors.h"

namespace korva::gui {
namespace {

using korva::ui::DialogAnswer;
using testing::Click;

// The id must be that of a label in the template, because the cast result is dereferenced
// unchecked.
QLabel& Label(CAboutDlg& dlg, int id) { return *qobject_cast<QLabel*>(dlg.control(id)); }
QColor TextColour(CAboutDlg& dlg, int id) { return Label(dlg, id).palette().color(QPalette::WindowText); }

const Program kPrograms[] = {Program::Ksv, Program::Plotview};

// The click is queued before do_modal and played while the box runs, so it takes the scripted path
// through on_control to the address link. Colour, underline and cursor are read after the box has
// closed.
TEST(AboutDialog, TheAddressOpensItselfAndTurnsPurple) {
    for (Program program : kPrograms) {
        // A fresh catcher for each program, so the list compared below holds this round's single
        // address and nothing from the round before.
        ui::UrlCatcher catcher;
        testing::ScriptedSession s(program);
        CAboutDlg dlg(s.session, program);
        EXPECT_EQ(dlg.windowTitle().toStdString(), program == Program::Ksv ? "About Seriview" : "About Datavista");
        EXPECT_EQ(dlg.text(about_ids::kAddress), "https://korva.example.org/");
        s.responder.answer_dialog(DialogAnswer{kAboutTemplate, {Click(about_ids::kAddress)}, korva::ui::kIdOk});
        EXPECT_EQ(dlg.do_modal(), korva::ui::kIdOk);
        EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
        EXPECT_EQ(dlg.AddressLink().Color(), kLinkVisited);
        EXPECT_EQ(TextColour(dlg, about_ids::kAddress), QColor(0x80, 0x00, 0x80));
        EXPECT_TRUE(Label(dlg, about_ids::kAddress).font().underline());
        EXPECT_EQ(korva::ui::widget_cursor(Label(dlg, about_ids::kAddress)), korva::ui::CursorKind::kHand);
        EXPECT_EQ(s.responder.beeps(), 0);
    }
}

// The icon has no text to open, so this covers the target that on_init_dialog copies into its
// link. The picture is grabbed before and after the press to show that following the link does not
// repaint the label.
TEST(AboutDialog, TheIconOpensTheSameAddressAndKeepsItsPicture) {
    for (Program program : kPrograms) {
        ui::UrlCatcher catcher;
        testing::ScriptedSession s(program);
        CAboutDlg dlg(s.session, program);
        // Called by hand because this dialog is never run: it attaches the links, and the press
        // below needs them.
        dlg.on_init_dialog();
        const QImage before = Label(dlg, about_ids::kIcon).grab().toImage();
        ASSERT_FALSE(Label(dlg, about_ids::kIcon).pixmap().isNull());
        // A real press of the left button on the icon.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the catcher can be checked at once
        // without an event loop.
        QCoreApplication::sendEvent(&Label(dlg, about_ids::kIcon), &press);
        EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
        EXPECT_EQ(Label(dlg, about_ids::kIcon).grab().toImage(), before);
        EXPECT_FALSE(dlg.IconLink().IsTextStatic());
        EXPECT_FALSE(Label(dlg, about_ids::kIcon).font().underline());
        EXPECT_EQ(korva::ui::widget_cursor(Label(dlg, about_ids::kIcon)), korva::ui::CursorKind::kHand);
        // The address was not clicked: still blue.
        EXPECT_EQ(TextColour(dlg, about_ids::kAddress), QColor(0x00, 0x00, 0xFF));
    }
}

// One dialog runs three times with a different target each time. A link left purple by one round
// would show in the next, since the links are attached only once.
TEST(AboutDialog, ARefusedTargetBeepsAndStaysBlue) {
    ui::UrlCatcher catcher;
    testing::ScriptedSession s(Program::Plotview);
    CAboutDlg dlg(s.session, Program::Plotview);
    for (const char* target : {"javascript:alert(1)", "ftp://korva.example.org/", "/no/such/file.txt"}) {
        dlg.set_text(about_ids::kAddress, target);
        // The stored target is emptied after the control's text changes, which leaves the new text
        // as what the click has to open.
        dlg.AddressLink().link.text.clear();
        s.responder.answer_dialog(DialogAnswer{kAboutTemplate, {Click(about_ids::kAddress)}, korva::ui::kIdOk});
        dlg.do_modal();
        EXPECT_EQ(dlg.AddressLink().Color(), kLinkUnvisited) << target;
        EXPECT_EQ(TextColour(dlg, about_ids::kAddress), QColor(0x00, 0x00, 0xFF)) << target;
    }
    // The session outlives the loop, so the beeps add up: three refused targets, one beep each.
    EXPECT_EQ(s.responder.beeps(), 3);
    EXPECT_TRUE(catcher.urls.empty());
}

// A result above 32 means the target was opened, the convention ShellExecute uses. The catcher's
// count is checked beside the results, so a refusal that still passed its target on would fail.
TEST(LinkTarget, OpensWebMailAndFileTargetsAndNothingElse) {
    ui::UrlCatcher catcher;
    // The file has to exist for its path to count as a target. The inner braces close the stream,
    // so the text is written out before the link is opened.
    const std::string file = ::testing::TempDir() + "link_target.txt";
    { std::ofstream(file) << "x"; }
    // An empty target has a result of its own, 0, distinct from kShellRefused.
    EXPECT_EQ(CLinkTarget("").Open(), 0);
    EXPECT_TRUE(catcher.urls.empty());
    EXPECT_GT(CLinkTarget("https://korva.example.org/").Open(), 32);
    EXPECT_GT(CLinkTarget("mailto:help@korva.example.org").Open(), 32);
    EXPECT_GT(CLinkTarget(file).Open(), 32);
    EXPECT_EQ(catcher.urls.size(), 3u);
    EXPECT_EQ(CLinkTarget("rm -rf /").Open(), kShellRefused);
    EXPECT_EQ(CLinkTarget("javascript:alert(1)").Open(), kShellRefused);
    EXPECT_EQ(catcher.urls.size(), 3u);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace korva::gui

