// Focus given back after a modal dialog.
#include "platform/ui/qt/focus_return.h"

#include <QApplication>

namespace korva::ui {

FocusReturn::FocusReturn() : widget_(QApplication::focusWidget()), window_(QApplication::activeWindow()) {
    if (!window_ && widget_) window_ = widget_->window();
}

FocusReturn::~FocusReturn() {
    // A dialog that closed the window it came from (or its widget) leaves what is still there.
    QWidget* window = window_ && window_->isVisible() ? window_.data() : nullptr;
    if (!window) return;
    if (QApplication::activeWindow() != window) window->activateWindow();
    if (widget_ && widget_->window() == window && widget_->isVisible()) widget_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace korva::ui
