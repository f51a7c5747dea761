// Child-window clients and their dialog bars.
#include "platform/ui/qt/child_client.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>

namespace korva::ui {

QMdiSubWindow* child_window_of(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(w))) return child;
    return nullptr;
}

DialogBar::DialogBar(const DialogTemplate& layout, ControlOwner& owner, QWidget* parent)
    : QFrame(parent), bar_id_(layout.id), controls_(*this, owner) {
    setFrameShape(QFrame::StyledPanel);
    setObjectName(QString::fromStdString(layout.caption));
    const Size size = controls_.build(layout);
    setFixedWidth(size.cx);
    setMinimumHeight(size.cy);
}

DialogBar::~DialogBar() = default;

ChildClient::ChildClient(QWidget* content) : layout_(new QHBoxLayout(this)), content_(content) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(content, 1);
}

ChildClient::~ChildClient() {
    // The bars' controls may speak to the views; they go first.
    for (DialogBar* bar : bars_) delete bar;
}

DialogBar* ChildClient::add_bar(const DialogTemplate& layout, bool left, ControlOwner& owner) {
    auto* bar = new DialogBar(layout, owner, this);
    if (left) layout_->insertWidget(0, bar);
    else layout_->addWidget(bar);
    bars_.push_back(bar);
    return bar;
}

}  // namespace korva::ui
