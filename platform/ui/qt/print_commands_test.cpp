// The frame's Print, Print Preview and Print Setup: the set-up dialog answered by script changes
// the paper and orientation that printing and preview then use; a cancelled or unanswered set-up
// keeps it; the preview shows the active view, opens sized to the screen and centred on the frame,
// and ends with the view or Escape.
#include <gtest/gtest.h>

#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

// Drives a main frame's three print commands with a scripted responder standing in for the
// dialogs. Each answer is queued before the command that asks for it, and the results are read
// from the session's page set-up, from a printed PDF or from the frame's preview window. The
// fixture wires session, responder and one document template together, and its destructor fails
// the test if its responder was asked something it had no answer for. Tests that close a preview
// run the pending events before they expect it gone.
class PlainDocument : public Document {};

// Claims two pages, enough for one step forward to succeed and the next to fail, and counts how
// often it hears that a preview ended.
class TwoPageView : public View {
public:
    using View::View;
    void on_draw(Dc& dc) override { dc.text_out(10, 10, "page"); }
    bool on_prepare_printing(PrintInfo& info) override {
        info.last_page = 2;
        return true;
    }
    void on_end_print_preview() override { ++preview_ended; }
    int preview_ended = 0;
};

// Returns the output of the pdfinfo tool, which must be installed. The test matches its lines
// literally, column padding included.
std::string pdf_info(const std::string& path) { return command_output("pdfinfo " + path); }

class PrintCommandTest : public testing::Test {
protected:
    PrintCommandTest() : frame(session, {{"&File", {{kIdFilePrint, "&Print..."}, {kIdFilePrintPreview, "Print Pre&view"},
                                                    {kIdFilePrintSetup, "P&rint Setup..."}}}}) {
        session.responder = &responder;
        frame.add_template({[] { return std::make_unique<PlainDocument>(); },
                            [](Document& d) -> View* { return new TwoPageView(d); }});
        frame.resize(640, 480);
        frame.show();
    }
    // Runs while the members still exist. It checks the fixture's own responder only, so a test
    // that leaves a question open on purpose must use another one.
    ~PrintCommandTest() override { EXPECT_TRUE(responder.unanswered().empty()); }

    // Declared first and so destroyed last: the session points at it, and the frame is built on
    // the session.
    ScriptedResponder responder;
    UiSession session;
    MainFrame frame;
};

TEST_F(PrintCommandTest, SetUpAnsweredByScriptChangesThePrintedPages) {
    ASSERT_NE(frame.open_new(0), nullptr);
    responder.answer_page_setup(PageSetup{Paper::kLetter, true, 300});
    EXPECT_TRUE(send_command(frame, kIdFilePrintSetup));
    EXPECT_EQ(session.page_setup, (PageSetup{Paper::kLetter, true, 300}));

    const std::string path = testing::TempDir() + "print_setup_letter.pdf";
    // A file left by an earlier run could otherwise satisfy the checks even if nothing was
    // printed.
    std::remove(path.c_str());
    responder.answer_file(path);
    EXPECT_TRUE(send_command(frame, kIdFilePrint));
    const std::string info = pdf_info(path);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    // Letter is 8.5 by 11 inches, 612 by 792 points at 72 to the inch; landscape swaps the two.
    EXPECT_NE(info.find("Page size:       792 x 612 pts (letter)"), std::string::npos) << info;
    std::remove(path.c_str());
}

TEST_F(PrintCommandTest, CancelledOrUnansweredSetUpKeepsThePaper) {
    // A responder of its own, because the second set-up below goes unanswered and the fixture's
    // destructor would report that as a failure.
    ScriptedResponder cancelling;
    session.responder = &cancelling;
    cancelling.answer_page_setup(std::nullopt);
    send_command(frame, kIdFilePrintSetup);
    EXPECT_EQ(session.page_setup, PageSetup{});
    // No answer is queued this time, so the request is recorded as unanswered and the set-up must
    // stay as it was.
    send_command(frame, kIdFilePrintSetup);
    EXPECT_EQ(session.page_setup, PageSetup{});
    EXPECT_EQ(cancelling.unanswered(), std::vector<std::string>{"print setup"});
    // The local responder dies at the end of this test, before the session does, so the session
    // must stop pointing at it.
    session.responder = &responder;
    // Print Setup needs no document; Print and Print Preview need a view.
    frame.update_commands();
    EXPECT_TRUE(frame.action(kIdFilePrintSetup)->isEnabled());
    EXPECT_FALSE(frame.action(kIdFilePrintPreview)->isEnabled());
    EXPECT_FALSE(frame.action(kIdFilePrint)->isEnabled());
}

TEST_F(PrintCommandTest, PreviewShowsTheActiveViewOnTheSetUpsPaperAndEndsWithIt) {
    ASSERT_NE(frame.open_new(0), nullptr);
    // The cast holds because the fixture's only template creates this view type.
    auto* view = static_cast<TwoPageView*>(frame.active_view());
    responder.answer_page_setup(PageSetup{Paper::kA4, true, 300});
    // Set up before the preview opens, since a preview keeps its own copy of the set-up.
    send_command(frame, kIdFilePrintSetup);
    EXPECT_TRUE(send_command(frame, kIdFilePrintPreview));
    PrintPreview* preview = frame.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->last_page(), 2);
    EXPECT_GT(preview->page_image().width, preview->page_image().height);  // landscape
    EXPECT_TRUE(preview->next_page());
    EXPECT_FALSE(preview->next_page());

    // Closing the view ends its preview.
    frame.close_view(*view);
    process_events();
    EXPECT_EQ(frame.preview(), nullptr);
}

TEST_F(PrintCommandTest, ClosingThePreviewTellsTheViewOnce) {
    ASSERT_NE(frame.open_new(0), nullptr);
    auto* view = static_cast<TwoPageView*>(frame.active_view());
    ASSERT_NE(frame.print_preview(*view), nullptr);
    // A second preview replaces the first, which ends.
    ASSERT_NE(frame.print_preview(*view), nullptr);
    // The one call so far comes from the replaced preview; the second is still open.
    EXPECT_EQ(view->preview_ended, 1);
    frame.preview()->end_preview();
    process_events();
    // One more, not two: ending the preview and destroying its window both could tell the view,
    // but only the first does.
    EXPECT_EQ(view->preview_ended, 2);
    EXPECT_EQ(frame.preview(), nullptr);
}

TEST_F(PrintCommandTest, ThePreviewOpensAsTallAsTheScreenAllowsCentredOnTheFrameAndEscapeClosesIt) {
    frame.setGeometry(100, 80, 640, 480);
    ASSERT_NE(frame.open_new(0), nullptr);
    auto* view = static_cast<TwoPageView*>(frame.active_view());
    PrintPreview* preview = frame.print_preview(*view);
    ASSERT_NE(preview, nullptr);
    const QRect screen = frame.screen()->availableGeometry();
    const QRect at = preview->geometry();
    EXPECT_TRUE(screen.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    // open_over aims at 85 percent of the screen's height, so three quarters leaves slack for
    // rounding: on 800 rows the aim is 680 and the limit 600.
    EXPECT_GE(at.height(), screen.height() * 3 / 4);
    // A portrait page: its image is taller than wide and lies wholly in the window.
    const Dib page = preview->page_image();
    EXPECT_GT(page.height, page.width);
    EXPECT_LE(page.height, at.height());
    // One pixel of tolerance, as centres of even and odd widths cannot coincide in whole pixels.
    EXPECT_LE(std::abs(at.center().x() - frame.frameGeometry().center().x()), 1);
    press_key(*preview, kVkEscape);
    process_events();
    EXPECT_EQ(frame.preview(), nullptr);
    EXPECT_EQ(view->preview_ended, 1);
}

}  // namespace
