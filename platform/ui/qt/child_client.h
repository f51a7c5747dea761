// What fills a child window: its views (one, or split or tabbed panes) with the dialog bars
// docked at its sides. Dialog bars are windows of controls laid out from a template, reporting to
// their owner (usually the child's view); they go before the views so no control speaks to a view
// that is gone. A bar taller than its window scrolls.
#pragma once

#include <QFrame>
#include <QWidget>
#include <vector>

#include "platform/ui/qt/control_set.h"

class QHBoxLayout;
class QMdiSubWindow;

namespace korva::ui {

// The MDI child window a widget lies in, or null.
QMdiSubWindow* child_window_of(const QWidget* w);

class DialogBar : public QFrame {
    Q_OBJECT
public:
    DialogBar(const DialogTemplate& layout, ControlOwner& owner, QWidget* parent = nullptr);
    ~DialogBar() override;

    int bar_id() const { return bar_id_; }
    ControlSet& controls() { return controls_; }

private:
    int bar_id_;
    ControlSet controls_;
};

class ChildClient : public QWidget {
    Q_OBJECT
public:
    explicit ChildClient(QWidget* content);
    ~ChildClient() override;

    QWidget* content() const { return content_; }
    // A bar stands in a holder that scrolls it when the window is lower than the bar.
    DialogBar* add_bar(const DialogTemplate& layout, bool left, ControlOwner& owner);
    const std::vector<DialogBar*>& bars() const { return bars_; }
    // The room with every bar whole, which a window takes where the workspace allows.
    QSize minimumSizeHint() const override;

private:
    QHBoxLayout* layout_;
    QWidget* content_;
    std::vector<DialogBar*> bars_;
    std::vector<QWidget*> holders_;  // the scrolling holders of the bars, in the same order
};

}  // namespace korva::ui
