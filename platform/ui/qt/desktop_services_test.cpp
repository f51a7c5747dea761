// Shell open hands only existing files to the desktop service, as file URLs, and only web and
// mail addresses as URLs; beeps are counted in tests; the wait cursor nests and goes away;
// widgets keep the cursor they are given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/message_beep.h"
#include "platform/ui/qt/shell_open.h"

namespace {

using namespace korva::ui;

// Stands in for the desktop: Qt calls the handler's slot by its name, so the class needs Q_OBJECT,
// the slot must stay called "open", and the generated moc file is included at the end.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(ShellOpen, OnlyAnExistingFileReachesTheDesktopAsAFileUrl) {
    UrlCatcher catcher;
    // From here a file URL given to QDesktopServices goes to the catcher instead of starting a
    // program.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    const std::string path = ::testing::TempDir() + "shell_open_doc.txt";
    // The temporary stream closes at the end of this statement, so the file is on disk before it
    // is opened below.
    std::ofstream(path) << "x";
    EXPECT_EQ(shell_open_document(path), ShellOpenResult::kOpened);
    // Asserted rather than expected, because the next checks index the first element.
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_EQ(catcher.urls[0].toLocalFile().toStdString().find("shell_open_doc.txt") != std::string::npos, true);
    // Text that is not a document path goes nowhere, whatever it holds.
    for (const std::string& text : {std::string(), std::string("xdg-open /etc/passwd; rm -rf /tmp/x"),
                                   std::string("/no/such/file.txt"), ::testing::TempDir()}) {
        // The last text is the temporary directory itself: it exists, yet a directory is not a
        // document.
        EXPECT_EQ(shell_open_document(text), ShellOpenResult::kNotADocument) << text;
    }
    // Still the one URL from the first call, so none of the refused texts reached the handler.
    EXPECT_EQ(catcher.urls.size(), 1u);
    // Handlers are registered for the whole process, so this one is removed before the catcher
    // goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    std::remove(path.c_str());
}

TEST(ShellOpen, OnlyWebAndMailAddressesReachTheDesktopAsUrls) {
    UrlCatcher catcher;
    // The schemes that must be refused get a handler too: if one slipped through, it would show up
    // as a caught URL instead of opening something on the machine running the test.
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    const struct {
        std::string text;
        bool opened;
    } cases[] = {
        {"https://korva.example.org/", true},
        {"http://korva.example.org/a?b=c", true},
        {"mailto:help@korva.example.org", true},
        {"", false},
        {"korva.example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://korva.example.org/", false},
        {"https://", false},
        {"mailto:", false},
        {"https://korva.example.org/a b", false},
        {"xdg-open https://korva.example.org/; rm -rf /tmp/x", false},
    };
    for (const auto& c : cases) {
        // The catcher collects over all rows, so each row is judged by growth: one more URL if
        // opened, none if refused.
        const std::size_t before = catcher.urls.size();
        const ShellOpenResult result = shell_open_url(c.text);
        EXPECT_EQ(result == ShellOpenResult::kOpened, c.opened) << c.text;
        if (!c.opened) {
            EXPECT_EQ(result, ShellOpenResult::kNotADocument) << c.text;
        }
        ASSERT_EQ(catcher.urls.size(), before + (c.opened ? 1 : 0)) << c.text;
        if (c.opened) {
            // The address must arrive as it was typed, query included.
            EXPECT_EQ(catcher.urls.back().toString().toStdString(), c.text);
        }
    }
    for (const char* scheme : {"http", "https", "mailto", "file", "javascript", "ftp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST(MessageBeep, CountedByTheResponder) {
    ScriptedResponder responder;
    UiSession session;
    // The session reaches the responder through this pointer, and the two beeps are read back from
    // the responder.
    session.responder = &responder;
    message_beep(session);
    message_beep(session);
    EXPECT_EQ(responder.beeps(), 2);
}

TEST(Cursors, WaitCursorNestsAndIsRestored) {
    // An empty override stack at the start is what gives the same check at the end its meaning.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The inner object removed only its own entry, taking the stack from two to one, so the
        // outer wait cursor still shows.
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Cursors, WidgetKeepsItsCursor) {
    QWidget widget;
    // The arrow comes last on purpose: after the hand it has to replace a different cursor,
    // whereas on a fresh widget it would match the default anyway.
    for (CursorKind kind : {CursorKind::kCross, CursorKind::kSizeHorizontal, CursorKind::kHand, CursorKind::kArrow}) {
        set_widget_cursor(widget, kind);
        EXPECT_EQ(widget_cursor(widget), kind);
    }
}

}  // namespace

#include "desktop_services_test.moc"
