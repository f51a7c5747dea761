// The keyboard given back after a modal dialog, message box or the toolkit's own dialog closes:
// the widget that had the focus before it opened gets it again, its window made the active one,
// as a desktop gives it back. An X display without a window manager gives it to no window, so
// keys went nowhere until a click.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace korva::ui {

// Held while the dialog runs: made before it opens, it gives the focus back when it goes.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;
    // The window the keyboard goes back to (null when none): the owner of a box shown over it.
    QWidget* window() const { return window_.data(); }

private:
    QPointer<QWidget> widget_;  // had the focus; null when none had it
    QPointer<QWidget> window_;  // the active window then, still there when the widget is not
};

// Held while one of the toolkit's own dialogs runs (the file dialogs): a box it opens over
// itself ("File not found") gives the keyboard back to it when it closes.
class InnerBoxReturn : public QObject {
public:
    InnerBoxReturn();
    ~InnerBoxReturn() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace korva::ui
