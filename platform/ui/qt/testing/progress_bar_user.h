// For window tests of long work with its bar shown for real: as a user watches it, the bar is
// seen on the screen over the window it belongs to (grabbed as <name>-shown), seen again once
// the work has gone on, painted further (<name>-later: the window is not frozen while the work
// runs), and then its Cancel button is clicked with the mouse.
#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>
#include <string>

#include "platform/ui/core/dib.h"
#include "platform/ui/qt/testing/modal_watch.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::ui {

class ProgressBarUser {
public:
    explicit ProgressBarUser(std::string name) : name_(std::move(name)) {}

    // A step of the watch: true when the modal window is the bar.
    bool step(QWidget& modal, ModalWatch& watch) {
        auto* bar = qobject_cast<QProgressDialog*>(&modal);
        if (!bar) return false;
        if (cancel_clicked_ || !modal.windowHandle() || !modal.windowHandle()->isExposed()) return true;
        if (!seen_) {
            seen_ = true;
            first_ = grab(*bar, name_ + "-shown");
            first_value_ = bar->value();
            caption_ = bar->windowTitle().toStdString();
            owner_ = bar->parentWidget() ? bar->parentWidget()->window() : nullptr;
            over_owner_ = owner_ && owner_->frameGeometry().contains(bar->frameGeometry().center());
            text_ = bar->labelText().toStdString();
            since_.start();
            return true;
        }
        if (since_.elapsed() < kWatchMs || bar->value() <= first_value_) return true;
        painted_further_ = grab(*bar, name_ + "-later").bits != first_.bits;
        if (QPushButton* cancel = bar->findChild<QPushButton*>()) {
            cancel_text_ = cancel->text().toStdString();
            watch.click(*cancel);
            cancel_clicked_ = true;
        }
        return true;
    }

    bool seen() const { return seen_; }
    bool painted_further() const { return painted_further_; }
    bool cancel_clicked() const { return cancel_clicked_; }
    const std::string& caption() const { return caption_; }
    // The window the bar belongs to, and whether the bar shows over its middle part.
    const QWidget* owner() const { return owner_; }
    bool over_owner() const { return over_owner_; }
    const std::string& text() const { return text_; }
    const std::string& cancel_text() const { return cancel_text_; }

private:
    // The bar repaints itself only once its text or its length changes: with a redraw asked
    // for first, the screen shows the value the dialog holds now, as the toolkit draws it.
    static Dib grab(QProgressDialog& bar, const std::string& name) {
        for (QWidget* part : bar.findChildren<QWidget*>()) part->update();
        return expect_shown_as_drawn(bar, name);
    }
    static constexpr int kWatchMs = 300;  // how long the user watches before clicking
    std::string name_;
    Dib first_;
    int first_value_ = 0;
    QElapsedTimer since_;
    bool seen_ = false, painted_further_ = false, cancel_clicked_ = false, over_owner_ = false;
    const QWidget* owner_ = nullptr;
    std::string caption_, text_, cancel_text_;
};

}  // namespace korva::ui
