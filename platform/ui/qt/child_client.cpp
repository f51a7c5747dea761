// Child-window clients and their dialog bars.
#include "platform/ui/qt/child_client.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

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

namespace {

// Holds a bar at its own width and scrolls it up and down when the window is lower than the bar;
// the vertical scroll bar then stands beside it, so the bar keeps its width.
class BarHolder : public QScrollArea {
public:
    BarHolder(DialogBar* bar, QWidget* parent) : QScrollArea(parent), bar_(bar) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidgetResizable(true);
        setWidget(bar);
        setMinimumHeight(1);
        fit_width();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        fit_width();
        QScrollArea::resizeEvent(event);
    }

private:
    void fit_width() {
        const bool scrolls = height() < bar_->minimumHeight();
        const int bar_width = bar_->minimumWidth();
        setFixedWidth(bar_width + (scrolls ? verticalScrollBar()->sizeHint().width() : 0));
    }

    DialogBar* bar_;
};

}  // namespace

ChildClient::ChildClient(QWidget* content) : layout_(new QHBoxLayout(this)), content_(content) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(content, 1);
}

ChildClient::~ChildClient() {
    // The bars' controls may speak to the views; they go first.
    for (QWidget* holder : holders_) delete holder;
}

DialogBar* ChildClient::add_bar(const DialogTemplate& layout, bool left, ControlOwner& owner) {
    auto* bar = new DialogBar(layout, owner);
    auto* holder = new BarHolder(bar, this);
    if (left) layout_->insertWidget(0, holder);
    else layout_->addWidget(holder);
    bars_.push_back(bar);
    holders_.push_back(holder);
    return bar;
}

QSize ChildClient::minimumSizeHint() const {
    QSize need = QWidget::minimumSizeHint();
    for (const DialogBar* bar : bars_) need.setHeight(std::max(need.height(), bar->minimumHeight()));
    return need;
}

}  // namespace korva::ui
