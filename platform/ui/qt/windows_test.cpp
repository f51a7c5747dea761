// Form views, modeless windows, read-only text views, and the tracker drawn on a raster context.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/rect_tracker.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/form_view.h"
#include "platform/ui/qt/modeless_window.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/text_view.h"

namespace {

using namespace korva::ui;

// Adds nothing to Document; the views below take a document in their constructors, and these tests
// need no more of it.
class PlainDocument : public Document {};

constexpr int kStart = 1086, kSpread = 1100, kLabelX = 1105, kSeries = 1085;

// Every control ends at least 4 units short of the right and bottom edges (52 of 56, 188 of 192),
// which leaves bare background in the far corner for the pixel check.
DialogTemplate pane_template() {
    return {132, "", 56, 192,
            {{kStart, ControlKind::Button, "START", {4, 4, 52, 18}},
             {kSpread, ControlKind::ScrollBar, "", {40, 30, 50, 90}},
             {kLabelX, ControlKind::Check, "OX", {4, 100, 40, 110}},
             {kSeries, ControlKind::OwnerList, "", {4, 120, 52, 188}}}};
}

// A control pane: every control turns into a recorded hint.
class ControlPane : public FormView {
public:
    explicit ControlPane(Document& d) : FormView(d, pane_template()) {}
    void on_control(int id) override { hints.push_back(id); }
    // The scroll bar's id and code are packed into one number: id 1100 with code 1 gives 11001.
    // The control ids have four digits, so a scroll hint cannot be mistaken for one from
    // on_control.
    void on_scroll(int id, int code, int) override { hints.push_back(id * 10 + code); }
    // An unusual fixed height that the test finds again in item_rect, which shows that the list
    // asked the view.
    int on_measure_item(int) override { return 20; }
    std::vector<int> hints;
};

TEST(FormView, TheTemplatesControlsSitOnTheViewAndReportToIt) {
    PlainDocument document;
    ControlPane pane(document);
    // At exactly the form's size, the view's last pixel is the template's empty corner.
    pane.resize(pane.form_size().cx, pane.form_size().cy);
    pane.set_background(0x00FFFF);
    pane.show();
    process_events();
    ASSERT_NE(pane.controls().control(kStart), nullptr);
    EXPECT_EQ(pane.controls().control(kStart)->parentWidget(), &pane);
    EXPECT_EQ(pane.template_id(), 132);
    // Three actions make four hints: the scroll action carries two codes, 0 and 1, and each
    // reaches on_scroll by itself, in order. The click on the check box both reports its id and
    // sets the check.
    pane.controls().play({{kStart, ControlAction::Kind::Click, "", {}},
                          {kSpread, ControlAction::Kind::Scroll, "", {0, 1}},
                          {kLabelX, ControlAction::Kind::Click, "", {}}});
    EXPECT_EQ(pane.hints, (std::vector<int>{kStart, kSpread * 10 + 0, kSpread * 10 + 1, kLabelX}));
    EXPECT_TRUE(pane.controls().checked(kLabelX));
    // Behind the controls: the background.
    EXPECT_EQ(grab_view(pane).pixel(pane.width() - 1, pane.height() - 1), 0x00FFFFu);
    // The owner-drawn list takes the view's item height.
    pane.controls().add_item(kSeries, "", 7);
    EXPECT_EQ(pane.controls().item_rect(kSeries, 0).height(), 20);
}

// The cell-information window: no controls, lines painted at 14-pixel steps.
class CellInfo : public ModelessWindow {
public:
    explicit CellInfo(UiSession& session, QWidget* owner = nullptr)
        : ModelessWindow(session, {123, "Cell information", 120, 80, {}}, owner) {}
    // The label is measured here and not in the constructor because client_dc() is null until the
    // window exists. on_paint relies on the width found here.
    void on_create() override {
        ++made;
        label_width = client_dc()->text_extent("Hor. variable   :").cx;
    }
    // Bar i covers y from i * 14 to i * 14 + 10, starting at x = 5, and the null pen leaves it
    // without a border. With two lines the bars start at 0 and 14, so pixel (6, 15) is blue while
    // (6, 30) stays white until a third bar starts at 28.
    void on_paint(Dc& dc) override {
        ++painted;
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, line_colour});
        for (int i = 0; i < lines; ++i) dc.rectangle(5, i * 14, 5 + label_width, i * 14 + 10);
    }
    void on_close() override { ++closed; }
    int made = 0, painted = 0, closed = 0, lines = 2, label_width = 0;
    ColorRef line_colour = rgb(0, 0, 255);
};

TEST(ModelessWindow, MadeOnDemandPaintedThroughItsContextAndDestroyedOnClose) {
    UiSession session;
    auto info = std::make_unique<CellInfo>(session);
    // Constructing the object makes no window; the context and the controls come with the first
    // show().
    EXPECT_FALSE(info->exists());
    EXPECT_EQ(info->client_dc(), nullptr);
    EXPECT_EQ(info->controls(), nullptr);
    info->show();
    ASSERT_TRUE(info->exists());
    EXPECT_EQ(info->made, 1);
    EXPECT_GT(info->label_width, 0);
    EXPECT_EQ(info->capture().pixel(6, 15), rgb(0, 0, 255));
    EXPECT_EQ(info->capture().pixel(6, 30), 0xFFFFFFu);
    info->lines = 3;
    // lines is a plain field, so changing it tells the window nothing; the repaint has to be asked
    // for.
    info->invalidate();
    EXPECT_EQ(info->capture().pixel(6, 30), rgb(0, 0, 255));

    // Shown again while it exists: the same window; minimised: restored.
    info->show();
    EXPECT_EQ(info->made, 1);
    info->minimize();
    info->show();
    EXPECT_FALSE(info->minimized());
    info->set_caption("Cell info:zoom level=0");
    EXPECT_EQ(info->window()->windowTitle().toStdString(), "Cell info:zoom level=0");

    // Closed by its close box: the window goes, the object stays and makes it anew.
    info->window()->close();
    process_events();
    EXPECT_FALSE(info->exists());
    EXPECT_EQ(info->closed, 1);
    info->show();
    EXPECT_EQ(info->made, 2);
    // The caption set on the first window is kept by the object, so the second one does not fall
    // back to the template's "Cell information".
    EXPECT_EQ(info->caption(), "Cell info:zoom level=0");
    // The owner going first takes its window without a call back.
    info.reset();
    process_events();
}

TEST(ModelessWindow, OpensCentredOnItsOwnerAndInsideTheScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    UiSession session;
    QWidget owner;
    owner.setGeometry(area.left() + 100, area.top() + 120, 400, 300);
    owner.show();
    CellInfo info(session, &owner);
    info.show();
    ASSERT_TRUE(info.exists());
    // Centres are whole pixels, so rounding may put them slightly apart; a total of two pixels is
    // allowed.
    const QPoint off = info.window()->frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    // Closed so that the next show() makes a new window and places it again; a window that still
    // exists would only be shown.
    info.close();
    // An owner at the screen's corner: the window stays whole on the screen.
    owner.move(area.left() - 300, area.top() - 250);
    // The 400 by 300 owner now has its centre 100 pixels left of and above the usable area, so
    // centring alone would put the window's top left corner off the screen.
    info.show();
    EXPECT_TRUE(area.contains(info.window()->frameGeometry()));
}

TEST(ModelessWindow, TheScriptedAnswerIsPlayedWhenItShows) {
    // Declared before the session, and the session before the window, so that each outlives what
    // points to it when the test ends.
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    struct Progress : ModelessWindow {
        explicit Progress(UiSession& s)
            : ModelessWindow(s, {146, "Progress...", 120, 60, {{kIdCancel, ControlKind::Button, "Cancel", {4, 4, 50, 18}}}}) {}
        // Only notes the button and closes nothing, so the window being gone after show() is not
        // this handler's doing.
        void on_control(int id) override { stopped = id == kIdCancel; }
        bool stopped = false;
    } progress(session);
    // The answer is matched to the window by its template id, 146, and has to be queued before
    // show(), which plays it before returning.
    responder.answer_window({146, {{kIdCancel, ControlAction::Kind::Click, "", {}}}, kIdCancel});
    progress.show();
    EXPECT_TRUE(progress.stopped);
    EXPECT_FALSE(progress.exists());
    EXPECT_EQ(responder.window_log(), std::vector<int>{146});
    // Nothing queued: it just opens, and no answer is missed.
    progress.show();
    EXPECT_TRUE(progress.exists());
    EXPECT_TRUE(responder.unanswered().empty());
}

// Closes itself from its own Cancel button's handler.
class SelfClosing : public ModelessWindow {
public:
    explicit SelfClosing(UiSession& s)
        : ModelessWindow(s, {146, "Progress...", 120, 60, {{kIdCancel, ControlKind::Button, "Cancel", {4, 4, 50, 18}}}}) {}
    // Runs inside the button's own click(), so close() must not destroy the button there and then.
    void on_control(int id) override {
        if (id == kIdCancel) close();
    }
    void on_close() override { ++closed; }
    int closed = 0;
};

TEST(ModelessWindow, ItsOwnButtonMayCloseItAndTheOwnerMayGoBeforeTheWindow) {
    UiSession session;
    auto window = std::make_unique<SelfClosing>(session);
    window->show();
    auto* cancel = qobject_cast<QAbstractButton*>(window->controls()->control(kIdCancel));
    ASSERT_NE(cancel, nullptr);
    // A QPointer turns null when its widget is destroyed, so it tells a window that is only closed
    // from one that is really gone.
    const QPointer<QWidget> surface = window->window();
    cancel->click();  // the handler closes the window while its button is still at work
    EXPECT_FALSE(window->exists());
    // A close from the object's own code reaches on_close too, and only once.
    EXPECT_EQ(window->closed, 1);
    EXPECT_FALSE(surface.isNull());  // destroyed later, by the event loop
    window.reset();                  // the owner goes first
    process_events();
    EXPECT_TRUE(surface.isNull());
}

TEST(TextView, AReportIsReadOnlyScrollsBothWaysAndShowsNoCaret) {
    PlainDocument document;
    TextView view(document);
    view.resize(200, 100);
    std::string report;
    // Sixty lines of more than 80 characters overflow a 200 by 100 view both ways. The "\r\n"
    // endings are there for the check that text() returns no carriage return.
    for (int i = 0; i < 60; ++i) report += "Line " + std::to_string(i) + std::string(80, '.') + "\r\n";
    view.set_text(report);
    view.show();
    process_events();
    QPlainTextEdit& editor = view.editor();
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_FALSE(editor.textInteractionFlags() & Qt::TextEditable);
    // Qt shows a text cursor when text can be selected by keyboard, even in a read-only editor, so
    // this flag has to be off as well.
    EXPECT_FALSE(editor.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_GT(editor.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(editor.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.text().find('\r'), std::string::npos);
    EXPECT_EQ(view.text().substr(0, 6), "Line 0");
    const QPalette palette = editor.palette();
    // A selection keeps its colour when the window is not the active one.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Active, QPalette::Highlight));
}

TEST(TrackerOnRaster, TheInvertedOutlineComesAndGoesAndLeavesThePictureAsItWas) {
    RasterDc dc(120, 80);
    dc.select_brush({false, rgb(200, 30, 30)});
    dc.rectangle(20, 20, 60, 50);
    // Taken before any outline is drawn; the bytes must match it again once tracking ends.
    const Dib before = dc.to_dib();
    RectTracker tracker;
    tracker.set_bounds(Rect{0, 0, 120, 80});
    tracker.press_rubber_band({10, 10}, &dc);
    // Inverting the same pixels twice restores them, so each move has to take back the old outline
    // before drawing the next, and the release takes back the last.
    tracker.move({50, 40}, &dc);
    EXPECT_NE(dc.to_dib().bits, before.bits);
    EXPECT_EQ(dc.get_pixel(30, 10), 0u);  // the outline on white is black
    tracker.move({70, 60}, &dc);
    // Released far outside the window: ends cleanly, the outline gone.
    EXPECT_TRUE(tracker.release({500, -200}, &dc));
    EXPECT_FALSE(tracker.tracking());
    EXPECT_EQ(dc.to_dib().bits, before.bits);
    // The release point is held within the bounds: 500 becomes 119, the last column of 120, and
    // -200 becomes 0. With the press at (10, 10) the drag ends above its start, so the rectangle
    // needs normalising to give 10, 0, 119, 10.
    EXPECT_EQ(normalized(tracker.rect), (Rect{10, 0, 119, 10}));

    // Drawn with its handles, the tracker shows a black corner square.
    tracker.rect = {20, 20, 60, 50};
    // With the handles inside the rectangle, the bottom right one covers (57, 47), three pixels in
    // from the corner (60, 50), where the red fill would show otherwise.
    tracker.style = RectTracker::kSolidLine | RectTracker::kResizeInside;
    tracker.draw(dc);
    EXPECT_EQ(dc.get_pixel(57, 47), 0u);
    EXPECT_EQ(cursor_of(tracker.cursor_at({21, 21})), CursorKind::kSizeNwSe);
    // x = 40 is halfway between 20 and 60, so this point is on the top edge's middle handle; (21,
    // 21) is on the corner one and (100, 70) is outside the rectangle.
    EXPECT_EQ(cursor_of(tracker.cursor_at({40, 21})), CursorKind::kSizeVertical);
    EXPECT_EQ(cursor_of(tracker.cursor_at({100, 70})), CursorKind::kArrow);
}

}  // namespace
