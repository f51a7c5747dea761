// The progress bar of long work: Qt's progress dialog, or the responder's scripted Cancel.
#include "platform/ui/qt/progress_bar.h"

#include <algorithm>

#include <QProgressDialog>

#include "platform/ui/qt/focus_return.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {
namespace {

constexpr int kSteps = 1000;
constexpr int kShowAfterMs = 500;

}  // namespace

ProgressBar::ProgressBar(UiSession& session, const std::string& caption, const std::string& text) {
    if (session.responder) {
        scripted_ = true;
        session.responder->next_progress(caption, cancelShare_);
        return;
    }
    // Owned by the window the keyboard goes back to, as a message box is: right after a dialog
    // closes no window is the active one yet on X, and a bar without an owner is kept over no
    // window (a window manager may put it anywhere, and behind the frame).
    focus_back_ = std::make_unique<FocusReturn>();
    dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(text), QStringLiteral("Cancel"), 0, kSteps,
                                                focus_back_->window());
    dialog_->setWindowTitle(QString::fromStdString(caption));
    // Modal, so that redrawing it takes no other input while the work runs.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(kShowAfterMs);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::advance(long long done, long long total) {
    if (cancelled_) return false;
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
    if (scripted_) {
        cancelled_ = share >= cancelShare_;
        return !cancelled_;
    }
    const int step = static_cast<int>(std::min(share, 1.0) * kSteps);
    if (step != shown_) {
        shown_ = step;
        dialog_->setValue(step);  // a modal dialog takes the events waiting, Cancel's click among them
    }
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
}

}  // namespace korva::ui
