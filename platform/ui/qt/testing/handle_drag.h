// For window tests: a click, and a drag pressed at a point of a widget, moved in a few steps and
// let go, as a user makes them; on a real X screen through the X server (the press, the moves
// and the release come back as the server delivers a user's), elsewhere by the toolkit's own
// events. A scroll bar's handle is taken at its middle.
#pragma once

#include <QTest>
#include <functional>

#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/x_server_input.h"

namespace korva::ui {

inline void click_by_hand(QWidget& target, Point at) {
    XServerInput x;
    if (!x.available()) return click_at(target, at.x, at.y, MouseButton::kLeft);
    x.move_pointer(target, at.x, at.y);
    x.left_button(true);
    x.left_button(false);
}

// moved runs after each move has reached the program, the button still down.
inline void drag_by_hand(QWidget& target, Point from, Point to, int steps, const std::function<void(int step)>& moved = {}) {
    XServerInput x;
    const auto at = [&](int i) { return Point{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}; };
    if (!x.available()) {
        press_at(target, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            move_to(target, at(i).x, at(i).y, kMkLButton);
            process_events();
            if (moved) moved(i);
        }
        release_at(target, to.x, to.y);
        process_events();
        return;
    }
    wait_until_shown(target, 10000);
    x.move_pointer(target, from.x, from.y);
    x.left_button(true);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(20);  // each move its own event, as a hand makes them
        x.move_pointer(target, at(i).x, at(i).y);
        if (moved) {
            QTest::qWait(20);
            moved(i);
        }
    }
    QTest::qWait(20);
    x.left_button(false);
    QTest::qWait(20);
}

inline void drag_handle(ScrollBar& bar, int dx, int dy, int steps = 5) {
    const Rect handle = bar.handle_rect();
    const Point grip{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
    XServerInput x;
    if (!x.available()) return drag(bar, grip, {grip.x + dx, grip.y + dy}, steps);
    drag_by_hand(bar, grip, {grip.x + dx, grip.y + dy}, steps);
}

}  // namespace korva::ui
