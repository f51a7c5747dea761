// For window tests: keys pressed as the keyboard delivers them, to the window that holds it:
// through the X server's test extension on a real X screen, to the toolkit's focus window on
// another platform (nowhere, as on a screen, when no window holds the keyboard); and a modal
// window shown for real, closed by a key once it holds the keyboard; and the events run until
// what a test waits for holds.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/ui/qt/input_map.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/x_server_input.h"

namespace korva::ui {

class KeyboardUser {
public:
    // On an X screen the test extension must be there to type with.
    bool usable() const { return QGuiApplication::platformName() != "xcb" || x_.available(); }

    // A key (kVk* code) with Ctrl when flags has kMkControl.
    void press(int key, unsigned flags = 0) {
        if (x_.available()) {
            x_.press_key(key, flags);
            return;
        }
        // A key typed a moment later: what the window system had to say comes first.
        QCoreApplication::processEvents();
        if (QWindow* target = QGuiApplication::focusWindow())
            QTest::keyClick(target, static_cast<Qt::Key>(qt_key(key)), qt_modifiers(flags));
    }

    // Runs show, which opens a modal window and returns when it closes; the key is pressed once
    // the window is shown and holds the keyboard. False when it did not close that way (it is
    // then closed without a key after a while, so that show returns).
    bool close_modal_by_key(const std::function<void()>& show, int key) {
        bool pressed = false, forced = false;
        QElapsedTimer clock;
        clock.start();
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (!pressed && QApplication::activeWindow() == modal) {
                pressed = true;
                press(key);
            } else if (clock.elapsed() > kPatienceMs) {
                forced = true;
                modal->close();
            }
        });
        poll.start();
        show();
        return pressed && !forced;
    }

private:
    static constexpr int kPatienceMs = 5000;
    XServerInput x_;
};

// Runs the events until done holds (at once offscreen; the X server's events take a moment).
inline bool settle_until(const std::function<bool()>& done, int timeout_ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    do {
        process_events();
        if (done()) return true;
        QTest::qWait(10);
    } while (clock.elapsed() < timeout_ms);
    return done();
}

}  // namespace korva::ui
