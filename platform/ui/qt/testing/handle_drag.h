// For window tests: a scroll bar's handle dragged as a user drags it, taken at its middle, moved
// by an offset in a few steps and let go there; on a real X screen through the X server (the
// press, the moves and the release come back as the server delivers a user's), elsewhere by the
// toolkit's own events.
#pragma once

#include <QTest>

#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/x_server_input.h"

namespace korva::ui {

inline void drag_handle(ScrollBar& bar, int dx, int dy, int steps = 5) {
    const Rect handle = bar.handle_rect();
    const Point grip{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
    XServerInput x;
    if (!x.available()) return drag(bar, grip, {grip.x + dx, grip.y + dy}, steps);
    wait_until_shown(bar, 10000);
    x.move_pointer(bar, grip.x, grip.y);
    x.left_button(true);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(20);  // each move its own event, as a hand makes them
        x.move_pointer(bar, grip.x + dx * i / steps, grip.y + dy * i / steps);
    }
    QTest::qWait(20);
    x.left_button(false);
}

}  // namespace korva::ui
