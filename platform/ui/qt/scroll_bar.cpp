// Scroll bars: Qt's slider actions turned into scroll codes, the slider held at the program's
// position except while the user drags it.
#include "platform/ui/qt/scroll_bar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace korva::ui {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    set_range(0, 0);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::on_action);
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        report(kSbThumbPosition, sliderPosition());
        setValue(position_);  // the handle goes where the handler put the bar
    });
}

void ScrollBar::set_range(int minimum, int maximum) {
    minimum_ = std::min(minimum, maximum);
    maximum_ = std::max(minimum, maximum);
    // Qt ignores presses on a bar without a range: one more step keeps the arrows alive.
    setRange(minimum_, maximum_ > minimum_ ? maximum_ : minimum_ + 1);
    set_position(position_);
}

void ScrollBar::set_position(int position) {
    position_ = std::clamp(position, minimum_, maximum_);
    // A held handle stays under the pointer whatever the handler sets meanwhile (handlers set
    // the bar on every code, tracking too), so that its release reports where it was let go.
    if (!isSliderDown()) setValue(position_);
}

void ScrollBar::set_page(int page) { setPageStep(std::max(page, 1)); }

void ScrollBar::on_action(int action) {
    int code = -1;
    switch (action) {
        case SliderSingleStepSub: code = kSbLineUp; break;
        case SliderSingleStepAdd: code = kSbLineDown; break;
        case SliderPageStepSub: code = kSbPageUp; break;
        case SliderPageStepAdd: code = kSbPageDown; break;
        case SliderToMinimum: code = kSbTop; break;
        case SliderToMaximum: code = kSbBottom; break;
        case SliderMove: report(kSbThumbTrack, sliderPosition()); return;
        default: return;
    }
    // The bar does not move by itself: the handler sets the new position.
    setSliderPosition(position_);
    report(code, position_);
}

void ScrollBar::scroll(int code, int thumb) {
    report(code, code == kSbThumbPosition || code == kSbThumbTrack ? thumb : position_);
}

Rect ScrollBar::handle_rect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect r = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void ScrollBar::report(int code, int position) {
    if (!on_scroll) return;
    // The handler's code must not let an exception out into the event loop.
    try {
        on_scroll(code, position);
    } catch (...) {
    }
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    report(kSbEndScroll, position_);
}

}  // namespace korva::ui
