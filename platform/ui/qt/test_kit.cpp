// Test kit over the toolkit's event delivery.
#include "platform/ui/qt/test_kit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <QWindow>
#include <algorithm>

#include "platform/ui/qt/image_dib.h"
#include "platform/ui/qt/input_map.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {
namespace {

// sendEvent delivers before it returns, so the target's handlers have run by then and the event
// can live on the stack. held is the button state after the event, as Qt reports it: a press
// includes its own button, a release leaves it out.
void send_mouse(QWidget& target, QEvent::Type type, int x, int y, Qt::MouseButton button,
                Qt::MouseButtons held, unsigned flags) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, target.mapToGlobal(at), button, held, qt_modifiers(flags));
    QApplication::sendEvent(&target, &event);
}

void send_key(QWidget& target, QEvent::Type type, int key, unsigned flags, bool auto_repeat) {
    const int qkey = qt_key(key);
    // Only a printable ASCII code that qt_key leaves unchanged carries text. A code in that range
    // that maps to another Qt key stands for a named key and sends none.
    const QString text = key >= 0x20 && key < 0x7F && qkey == key ? QString(QChar(key)) : QString();
    QKeyEvent event(type, qkey, qt_modifiers(flags), text, auto_repeat);
    QApplication::sendEvent(&target, &event);
}

}  // namespace

bool send_command(MainFrame& frame, int id) { return frame.send_command(id); }

// The explicit button selects the QWidget overload; without it this function would call itself.
void click_at(View& view, int x, int y) { click_at(view, x, y, MouseButton::kLeft); }

void click_at(QWidget& target, int x, int y, MouseButton button, unsigned flags) {
    press_at(target, x, y, button, flags);
    release_at(target, x, y, button, flags);
}

void press_at(QWidget& target, int x, int y, MouseButton button, unsigned flags) {
    const Qt::MouseButton b = qt_button(button);
    send_mouse(target, QEvent::MouseButtonPress, x, y, b, qt_buttons(flags) | b, flags);
}

void release_at(QWidget& target, int x, int y, MouseButton button, unsigned flags) {
    const Qt::MouseButton b = qt_button(button);
    send_mouse(target, QEvent::MouseButtonRelease, x, y, b, qt_buttons(flags) & ~Qt::MouseButtons(b), flags);
}

void move_to(QWidget& target, int x, int y, unsigned flags) {
    send_mouse(target, QEvent::MouseMove, x, y, Qt::NoButton, qt_buttons(flags), flags);
}

// The moves carry the button as a held flag, otherwise the target would see plain hovering.
// Integer division places the points: from x 10 to 21 in 4 steps gives 12, 15, 18 and 21, and the
// last move lands exactly on the end point.
void drag(QWidget& target, Point from, Point to, int steps, MouseButton button) {
    const unsigned held = mouse_flags(qt_button(button), Qt::NoModifier);
    press_at(target, from.x, from.y, button);
    // Zero or negative steps would skip the moves; one step goes straight to the end point.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        move_to(target, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, held);
    release_at(target, to.x, to.y, button);
}

// The second press is replaced by the double click event, so a target sees a complete single click
// before it.
void double_click_at(QWidget& target, int x, int y, MouseButton button) {
    const Qt::MouseButton b = qt_button(button);
    click_at(target, x, y, button);
    send_mouse(target, QEvent::MouseButtonDblClick, x, y, b, b, 0);
    send_mouse(target, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton, 0);
}

void wheel_at(QWidget& target, int x, int y, int notches, unsigned flags) {
    wheel_turn_at(target, x, y, {0, notches * kWheelDelta}, flags);
}

void wheel_turn_at(QWidget& target, int x, int y, Point delta, unsigned flags) {
    const QPointF at(x, y);
    // The pixel delta stays empty, so a handler has to read the turn from the angle delta.
    QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(delta.x, delta.y), qt_buttons(flags),
                      qt_modifiers(flags), Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

void press_key(QWidget& target, int key, unsigned flags) { hold_key(target, key, 0, flags); }

// With repeats of 2 the target gets three presses and three releases; only the first press and the
// last release are not marked as auto-repeated.
void hold_key(QWidget& target, int key, int repeats, unsigned flags) {
    send_key(target, QEvent::KeyPress, key, flags, false);
    // A held key repeats as the toolkit delivers it: a release and a press, both auto-repeated.
    for (int i = 0; i < repeats; ++i) {
        send_key(target, QEvent::KeyRelease, key, flags, true);
        send_key(target, QEvent::KeyPress, key, flags, true);
    }
    send_key(target, QEvent::KeyRelease, key, flags, false);
}

Dib grab_view(View& view) { return view.capture(); }

Dib grab_window(QWidget& window) { return dib_from_image(window.grab().toImage()); }

bool wait_until_shown(QWidget& widget, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    // Exposure belongs to the native window, which the top-level widget holds and which is null
    // until it has been created.
    QWidget* top = widget.window();
    while (clock.elapsed() < timeout_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!top->windowHandle() || !top->windowHandle()->isExposed()) continue;
        // Exposed: let the paints that follow reach the window system.
        QElapsedTimer settle;
        // The settling time has its own clock, so a successful call may last about 300 ms beyond
        // timeout_ms.
        settle.start();
        while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return true;
    }
    return false;
}

Dib grab_screen(QWidget& widget, int width, int height) {
    QWidget* top = widget.window();
    QScreen* screen = top->screen();
    if (!screen) return {};
    // grabWindow counts from the top window's corner, so the widget's origin is mapped there
    // first. A widget with no screen gives an empty Dib.
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return dib_from_image(screen->grabWindow(top->winId(), at.x(), at.y(), width, height).toImage());
}

void process_events() {
    // processEvents alone does not run deferred deletes posted outside an event loop, so they are
    // sent explicitly, for all receivers, before the rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::string command_output(const std::string& command) {
    // popen reads only standard output, so standard error is merged into it.
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out) return "";
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, out)) text += buf;
    // The exit status is dropped: a command that fails still returns what it wrote.
    pclose(out);
    return text;
}

}  // namespace korva::ui
