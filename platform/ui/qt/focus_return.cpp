// Focus given back after a modal dialog.
#include "platform/ui/qt/focus_return.h"

#include <QApplication>

namespace korva::ui {
namespace {

// A shown window that is no dialog or popup: the program's frame.
QWidget* shown_main_window() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return nullptr;
}

}  // namespace

FocusReturn::FocusReturn() : widget_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {
    if (!window_ && widget_) window_ = widget_->window();
    // Right after another dialog closed, the window system may not yet have said which window
    // holds the keyboard again: the active one is then none, or that dialog, already hidden.
    if (!window_ || !window_->isVisible()) {
        widget_ = nullptr;
        window_ = shown_main_window();
    }
}

FocusReturn::~FocusReturn() {
    // A dialog that closed the window it came from (or its widget) leaves what is still there.
    QWidget* window = window_ && window_->isVisible() ? window_.data() : nullptr;
    if (!window) return;
    if (QApplication::activeWindow() != window) window->activateWindow();
    if (widget_ && widget_->window() == window && widget_->isVisible()) widget_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace korva::ui
