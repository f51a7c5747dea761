// Focus given back after a modal dialog.
#include "platform/ui/qt/focus_return.h"

#include <QApplication>
#include <QEvent>

namespace korva::ui {

namespace {
// What the last dialog to close gave the keyboard back to. On X the window becomes active only
// when the server says so, a moment later: a dialog opened at once after another (Open's file
// dialog, then its selection dialog) finds no active window yet, or the one that just closed,
// and returns to this one.
QPointer<QWidget> g_given_window;
QPointer<QWidget> g_given_widget;

// A shown window that is no dialog or popup: the program's frame.
QWidget* shown_main_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return nullptr;
}
}  // namespace

FocusReturn::FocusReturn() : widget_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {
    if (!window_ && widget_) window_ = widget_->window();
    if (window_ && window_->isVisible()) return;
    if (g_given_window && g_given_window->isVisible()) {
        window_ = g_given_window;
        widget_ = g_given_widget;
    } else {
        widget_ = nullptr;
        window_ = shown_main_window();
    }
}

FocusReturn::~FocusReturn() {
    // A dialog that closed the window it came from (or its widget) leaves what is still there.
    QWidget* window = window_ && window_->isVisible() ? window_.data() : nullptr;
    if (!window) return;
    g_given_window = window;
    g_given_widget = widget_;
    if (QApplication::activeWindow() != window) window->activateWindow();
    if (widget_ && widget_->window() == window && widget_->isVisible()) widget_->setFocus(Qt::ActiveWindowFocusReason);
}

InnerBoxReturn::InnerBoxReturn() { qApp->installEventFilter(this); }

InnerBoxReturn::~InnerBoxReturn() { qApp->removeEventFilter(this); }

bool InnerBoxReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide) return false;
    auto* box = qobject_cast<QWidget*>(watched);
    if (!box || !box->isWindow() || !box->parentWidget()) return false;
    // Activated once the hide is done with, as the X server reverts the focus.
    QPointer<QWidget> under = box->parentWidget()->window();
    if (under && under != box)
        QMetaObject::invokeMethod(this, [under] {
            if (under && under->isVisible() && QApplication::activeWindow() != under) under->activateWindow();
        }, Qt::QueuedConnection);
    return false;
}

}  // namespace korva::ui
