// What a view hears: the mouse (moves, presses, releases, double clicks, wheel) and keys with
// their auto-repeat, as the test kit delivers them; its scroll bars and their codes; queued
// redraws; band shifts of its backing image; the cursor position.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/qt/document.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

// Any button other than left and right is written as M.
std::string button_name(MouseButton b) {
    return b == MouseButton::kLeft ? "L" : b == MouseButton::kRight ? "R" : "M";
}

// Writes each event it hears as a line of text.
class LoggingView : public View {
public:
    // The wheel and key overrides do not call View's own, so in these tests neither scrolls a bar;
    // scroll lines come from the bars themselves.
    explicit LoggingView(Document& d) : View(d) {}
    void on_draw(Dc& dc) override {
        ++draws;
        // A mark in the first pixel, by which the grab test recognises the view's own image.
        dc.set_pixel(0, 0, rgb(1, 2, 3));
    }
    void on_click(int x, int y) override { add("click " + at(x, y)); }
    void on_mouse_down(MouseButton b, int x, int y, unsigned flags) override {
        add("down " + button_name(b) + " " + at(x, y) + " " + std::to_string(flags));
        // View's own handler turns a left press into on_click, hence the click line straight after
        // the down line.
        View::on_mouse_down(b, x, y, flags);
    }
    void on_mouse_move(int x, int y, unsigned flags) override { add("move " + at(x, y) + " " + std::to_string(flags)); }
    void on_mouse_up(MouseButton b, int x, int y, unsigned flags) override {
        add("up " + button_name(b) + " " + at(x, y) + " " + std::to_string(flags));
    }
    void on_double_click(MouseButton b, int x, int y, unsigned) override { add("double " + button_name(b) + " " + at(x, y)); }
    void on_wheel(int delta, int x, int y, unsigned flags) override {
        add("wheel " + std::to_string(delta) + " " + at(x, y) + " " + std::to_string(flags));
    }
    void on_key_down(int key, int count, bool repeat) override {
        add("key " + std::to_string(key) + " " + std::to_string(count) + (repeat ? " repeat" : ""));
    }
    void on_key_up(int key) override { add("key up " + std::to_string(key)); }
    void on_scroll(int bar, int code, int position) override {
        add("scroll " + std::to_string(bar) + " " + std::to_string(code) + " " + std::to_string(position));
    }

    std::vector<std::string> log;
    int draws = 0;

private:
    static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void add(std::string line) { log.push_back(std::move(line)); }
};

// Gives each test a shown view of 200 x 150 without bars and with an empty log.
class ViewInputTest : public testing::Test {
protected:
    ViewInputTest() : view(new LoggingView(document)) {
        view->resize(200, 150);
        view->show();
        process_events();
        // Showing the view may itself deliver events; they must not count as heard by the test.
        view->log.clear();
    }
    // Deleted here, while document still exists, because the view's destructor takes itself off
    // the document's list.
    ~ViewInputTest() override { delete view; }

    Document document;
    LoggingView* view;
};

// One kit action and the complete log it must produce, in order.
struct InputCase {
    const char* name;
    std::function<void(QWidget&)> act;
    std::vector<std::string> heard;
};

// Points worth knowing in the rows: a release carries no flag for its own button but keeps the
// modifiers. The drag in 2 steps from 10,10 to 250,190 passes 130,100 and is heard to its end,
// outside the 200 x 150 view. The second press of a double click gives a double line, with no down
// or click. Two notches back are -2 * 120 = -240.
TEST_F(ViewInputTest, EachKitActionArrivesAsItsEvents) {
    const std::string l = std::to_string(kMkLButton), r = std::to_string(kMkRButton);
    const std::string shift_l = std::to_string(kMkLButton | kMkShift);
    const InputCase cases[] = {
        {"move", [](QWidget& w) { move_to(w, 10, 20); }, {"move 10,20 0"}},
        {"move holding shift", [](QWidget& w) { move_to(w, 3, 4, kMkShift); }, {"move 3,4 " + std::to_string(kMkShift)}},
        {"click", [](QWidget& w) { click_at(w, 5, 6, MouseButton::kLeft); }, {"down L 5,6 " + l, "click 5,6", "up L 5,6 0"}},
        {"shift click", [](QWidget& w) { click_at(w, 5, 6, MouseButton::kLeft, kMkShift); },
         {"down L 5,6 " + shift_l, "click 5,6", "up L 5,6 " + std::to_string(kMkShift)}},
        {"right click", [](QWidget& w) { click_at(w, 7, 8, MouseButton::kRight); }, {"down R 7,8 " + r, "up R 7,8 0"}},
        {"drag out of the view", [](QWidget& w) { drag(w, {10, 10}, {250, 190}, 2); },
         {"down L 10,10 " + l, "click 10,10", "move 130,100 " + l, "move 250,190 " + l, "up L 250,190 0"}},
        {"double click", [](QWidget& w) { double_click_at(w, 9, 9); },
         {"down L 9,9 " + l, "click 9,9", "up L 9,9 0", "double L 9,9", "up L 9,9 0"}},
        {"wheel two notches back", [](QWidget& w) { wheel_at(w, 50, 60, -2); }, {"wheel -240 50,60 0"}},
        {"key press", [](QWidget& w) { press_key(w, kVkLeft); }, {"key 37 1", "key up 37"}},
        {"letter", [](QWidget& w) { press_key(w, 'A'); }, {"key 65 1", "key up 65"}},
        {"function key", [](QWidget& w) { press_key(w, kVkF1 + 4); }, {"key 116 1", "key up 116"}},
        {"held key repeats", [](QWidget& w) { hold_key(w, kVkNext, 2); },
         {"key 34 1", "key 34 1 repeat", "key 34 1 repeat", "key up 34"}},
    };
    for (const InputCase& c : cases) {
        // The cases share one view, so the log is emptied before each.
        view->log.clear();
        c.act(*view);
        // The whole log is compared, so an extra event fails the case as much as a missing one.
        EXPECT_EQ(view->log, c.heard) << c.name;
    }
}

TEST_F(ViewInputTest, ScrollBarsStandBesideTheClientAreaAndReportCodes) {
    const int w = view->client_width(), h = view->client_height();
    // Without bars the client area is the whole view.
    EXPECT_EQ(w, 200);
    view->show_scroll_bar(kSbVert);
    view->show_scroll_bar(kSbHorz);
    // Runs the redraw that showing the bars queued.
    process_events();
    ASSERT_NE(view->scroll_bar(kSbVert), nullptr);
    EXPECT_LT(view->client_width(), w);
    EXPECT_LT(view->client_height(), h);
    // The image must follow the smaller client area, not the widget's full size.
    EXPECT_EQ(view->backing().width(), view->client_width());
    EXPECT_EQ(view->backing().height(), view->client_height());
    // The bar begins at the first column past the client area, with no gap or overlap.
    EXPECT_EQ(view->scroll_bar(kSbVert)->geometry().left(), view->client_width());

    view->set_scroll_range(kSbVert, 0, 100);
    view->set_scroll_page(kSbVert, 10);
    view->set_scroll_pos(kSbVert, 40);
    view->log.clear();
    view->scroll_bar(kSbVert)->scroll(kSbLineDown);
    // This bar has no range and is greyed, yet scroll still reports, with the position passed to
    // it. The check for a bar that can step is made by the view's wheel and key scrolling, not by
    // the bar.
    view->scroll_bar(kSbHorz)->scroll(kSbThumbTrack, 7);
    // A line reads bar, code, position: 1 1 40 is the vertical bar, line down, at 40. The position
    // is where the bar stands, not where the step would take it.
    EXPECT_EQ(view->log, (std::vector<std::string>{"scroll 1 1 40", "scroll 0 5 7"}));
    EXPECT_EQ(view->scroll_pos(kSbVert), 40);  // only the handler moves it

    // A press on the lower arrow of the bar, as by the mouse.
    ScrollBar& bar = *view->scroll_bar(kSbVert);
    view->log.clear();
    click_at(bar, bar.width() / 2, bar.height() - 3, MouseButton::kLeft);
    ASSERT_FALSE(view->log.empty());
    // Only the first and last lines are checked, so the test does not depend on how many reports a
    // press gives. Both carry 40, as LoggingView never moves the bar.
    EXPECT_EQ(view->log.front(), "scroll 1 1 40");
    EXPECT_EQ(view->log.back(), "scroll 1 8 40");

    view->show_scroll_bar(kSbHorz, false);
    process_events();
    // Hiding the horizontal bar gives its height back to the client area.
    EXPECT_EQ(view->client_height(), h);
}

// Covers ranges with no room to move, page sizes of zero and below, positions out of range, and
// numbers that are no bar.
TEST_F(ViewInputTest, EmptyAndReversedScrollRangesGreyTheBarAndKeepPositionsInside) {
    view->show_scroll_bar(kSbVert);
    // The reversed pairs collapse to their first number, so 5 to -5 holds only 5 and 10 to 3 only
    // 10. That is why position 1000 must come back as minimum in each row.
    for (auto [minimum, maximum] : {std::pair{0, 0}, std::pair{5, -5}, std::pair{10, 3}}) {
        view->set_scroll_range(kSbVert, minimum, maximum);
        view->set_scroll_page(kSbVert, 0);
        view->set_scroll_page(kSbVert, -4);
        view->set_scroll_pos(kSbVert, 1000);
        EXPECT_EQ(view->scroll_pos(kSbVert), minimum);
        EXPECT_FALSE(view->scroll_bar(kSbVert)->isEnabled());
        // Stepping a greyed bar must do no harm; what it reports is not checked.
        view->scroll_bar(kSbVert)->scroll(kSbPageDown);
    }
    view->set_scroll_range(kSbVert, 0, 10);
    // Below the range the position is raised to its minimum, -3 to 0.
    view->set_scroll_pos(kSbVert, -3);
    EXPECT_EQ(view->scroll_pos(kSbVert), 0);
    // A range with room enables the bar again after the greyed ones.
    EXPECT_TRUE(view->scroll_bar(kSbVert)->isEnabled());
    // Numbers that are not bars do nothing.
    view->show_scroll_bar(7);
    view->set_scroll_range(-1, 0, 10);
    EXPECT_EQ(view->scroll_bar(7), nullptr);
    EXPECT_EQ(view->scroll_pos(-1), 0);
}

TEST_F(ViewInputTest, QueuedInvalidatesGiveOneRedrawLater) {
    const int before = view->draws;
    view->invalidate();
    view->invalidate();
    EXPECT_TRUE(view->invalidate_pending());
    // Nothing may be drawn inside invalidate itself, only from the event loop.
    EXPECT_EQ(view->draws, before);
    process_events();
    EXPECT_EQ(view->draws, before + 1);
    EXPECT_FALSE(view->invalidate_pending());
    // A redraw done now takes the pending one with it.
    view->invalidate();
    view->redraw();
    process_events();
    // One draw for the queued pair above and one for the direct redraw. The call still queued by
    // the last invalidate finds the flag cleared and draws nothing; a third draw would mean it did
    // not look.
    EXPECT_EQ(view->draws, before + 2);
}

// The view is deleted between the request and the event loop's next turn, when Qt must drop the
// call posted to it.
TEST(ViewLifetime, ViewDestroyedWithAnInvalidatePendingIsNotReached) {
    Document document;
    auto* view = new LoggingView(document);
    view->resize(50, 50);
    view->invalidate();
    delete view;
    process_events();  // under AddressSanitizer a call into the freed view would stop here
    // The destructor must also have taken the view off the document's list, or the document would
    // keep a dangling pointer.
    EXPECT_TRUE(document.views().empty());
}

// Each row: a band shift and the pixels it leaves. The image is 8 x 6 with pixel (x, y) coloured
// rgb(x, y, 0); a pixel left uncovered keeps its colour.
TEST(BandShift, MovesPixelsInsideTheBandAndReturnsTheUncoveredStrip) {
    // The rectangles leave out their right and bottom edges, so {6, 0, 8, 6} is columns 6 and 7 of
    // all six rows.
    struct Case {
        Rect band;
        int dx, dy;
        Rect uncovered;
        Point probe, came_from;  // the pixel at probe now has the colour that was at came_from
    };
    // In the first row everything moves 2 to the left: the pixel now at (1, 3) came from (3, 3),
    // and columns 6 and 7 are uncovered. The slanted move by (1, 1) uncovers just column 0 and row
    // 0, but one rectangle around that L is the whole image. A move of 9 exceeds the width of 8,
    // so no pixel stays inside and all keep their colours.
    const Case cases[] = {
        {{0, 0, 8, 6}, -2, 0, {6, 0, 8, 6}, {1, 3}, {3, 3}},
        {{0, 0, 8, 6}, 3, 0, {0, 0, 3, 6}, {5, 2}, {2, 2}},
        {{0, 0, 8, 6}, 0, 2, {0, 0, 8, 2}, {4, 5}, {4, 3}},
        {{0, 0, 8, 6}, 0, -1, {0, 5, 8, 6}, {4, 0}, {4, 1}},
        {{2, 1, 6, 5}, -1, 0, {5, 1, 6, 5}, {2, 2}, {3, 2}},
        {{2, 1, 6, 5}, -1, 0, {5, 1, 6, 5}, {7, 2}, {7, 2}},   // outside the band: kept
        {{-5, -5, 20, 20}, 1, 0, {0, 0, 1, 6}, {7, 0}, {6, 0}},  // band cut to the image
        {{0, 0, 8, 6}, 9, 0, {0, 0, 8, 6}, {3, 3}, {3, 3}},     // all uncovered, nothing moved
        {{0, 0, 8, 6}, 1, 1, {0, 0, 8, 6}, {4, 4}, {3, 3}},     // slanted: bounds of the L
        {{10, 10, 20, 20}, 1, 0, {}, {0, 0}, {0, 0}},          // band outside the image
        {{0, 0, 8, 6}, 0, 0, {}, {2, 2}, {2, 2}},
    };
    for (const Case& c : cases) {
        // A fresh image for each row, as a shift would spoil the colours for the next. Each colour
        // spells its starting place, so a probe tells where its pixel came from.
        RasterDc dc(8, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) dc.set_pixel(x, y, rgb(x, y, 0));
        EXPECT_EQ(dc.shift_band(c.band, c.dx, c.dy), c.uncovered) << c.dx << "," << c.dy;
        EXPECT_EQ(dc.get_pixel(c.probe.x, c.probe.y), rgb(c.came_from.x, c.came_from.y, 0)) << c.dx << "," << c.dy;
    }
}

TEST_F(ViewInputTest, ScrollWindowShiftsTheBackingImage) {
    // The reference stays good through the test, since the client size does not change and
    // scroll_window works on the same image.
    RasterDc& dc = view->backing();
    dc.set_pixel(50, 40, rgb(9, 9, 9));
    // Rows 30 to 59 hold the marked pixel in row 40. Moved 10 to the left it goes from column 50
    // to 40, and the last 10 columns of the band are uncovered.
    const Rect band{0, 30, dc.width(), 60};
    EXPECT_EQ(view->scroll_window(-10, 0, &band), (Rect{dc.width() - 10, 30, dc.width(), 60}));
    EXPECT_EQ(view->capture().pixel(40, 40), rgb(9, 9, 9));
}

// Goes to screen coordinates and back, so it also shows that the two conversions undo each other.
TEST_F(ViewInputTest, CursorPositionIsSetAndReadInClientCoordinates) {
    view->set_cursor_pos(33, 44);
    EXPECT_EQ(view->cursor_pos(), (Point{33, 44}));
}

TEST(WindowGrabs, AnyWindowIsGrabbedWithItsChildrenAndTheScreenShowsTheViewsImage) {
    Document document;
    QWidget window;
    window.resize(120, 90);
    window.setStyleSheet("background: rgb(0, 0, 255)");
    auto* view = new LoggingView(document);
    // The window now owns the view and deletes it. It is declared after document, so it goes first
    // and the view can still take itself off the document's list.
    view->setParent(&window);
    // The view's pixel (0, 0) lies at (30, 20) of the window, where the mark is looked for below.
    view->setGeometry(30, 20, 60, 40);
    window.show();
    ASSERT_TRUE(wait_until_shown(*view, 5000));
    const Dib grabbed = grab_window(window);
    ASSERT_EQ(grabbed.width, 120);
    ASSERT_EQ(grabbed.height, 90);
    EXPECT_EQ(grabbed.pixel(5, 5), rgb(0, 0, 255));
    EXPECT_EQ(grabbed.pixel(30, 20), rgb(1, 2, 3));  // the view's own first pixel
    // The view's pixel (1, 1), untouched by on_draw, shows redraw's white ground and not the
    // window's blue.
    EXPECT_EQ(grabbed.pixel(31, 21), rgb(255, 255, 255));
    // What stands on the screen must match the backing image bit for bit, as painting only copies
    // it.
    EXPECT_EQ(grab_screen(*view, view->client_width(), view->client_height()).bits, view->capture().bits);
}

}  // namespace
