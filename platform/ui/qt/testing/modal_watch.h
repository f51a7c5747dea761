// For window tests that meet modal windows shown for real: every 10 ms step gets the modal
// window shown, if any; one still open after the patience is closed, so that the test goes on
// (the keys never came). A step that runs the events itself (a grab waits for the screen) is
// not entered again from inside. type presses a key, and click presses a button with the
// mouse, from the event loop, not from the poll, which a key or click that opens a window would
// hold until that window closed: on a real X screen through the X server.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/testing/handle_drag.h"

namespace korva::ui {

class ModalWatch {
public:
    ModalWatch(KeyboardUser& user, int patienceMs, std::function<void(QWidget&)> step) : user_(user) {
        clock_.start();
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, patienceMs, step = std::move(step)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || stepping_) return;
            if (clock_.elapsed() > patienceMs) modal->close();
            stepping_ = true;
            step(*modal);
            stepping_ = false;
        });
        poll_.start();
    }
    void type(int key) {
        QMetaObject::invokeMethod(qApp, [this, key] { user_.press(key); }, Qt::QueuedConnection);
    }
    // A click in the middle of the button, as the hand gives it.
    void click(QAbstractButton& button) {
        const QPointer<QAbstractButton> target(&button);
        QMetaObject::invokeMethod(qApp, [target] {
            if (target) click_by_hand(*target, {target->width() / 2, target->height() / 2});
        }, Qt::QueuedConnection);
    }

private:
    KeyboardUser& user_;
    QElapsedTimer clock_;
    QTimer poll_;
    bool stepping_ = false;
};

}  // namespace korva::ui
