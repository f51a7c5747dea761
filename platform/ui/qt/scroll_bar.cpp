// Scroll bars: Qt's slider actions turned into scroll codes, the slider held at the program's
// position.
#include "platform/ui/qt/scroll_bar.h"

#include <QMouseEvent>
#include <algorithm>

namespace korva::ui {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    set_range(0, 0);
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::on_action);
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        const int thumb = sliderPosition();
        setSliderPosition(position_);
        report(kSbThumbPosition, thumb);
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
    setValue(position_);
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
