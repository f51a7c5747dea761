// Keys and wheel turns as scroll-bar steps.
#include "platform/ui/core/scroll_input.h"

#include "platform/ui/core/input_codes.h"
#include "platform/ui/core/scroll_codes.h"

namespace korva::ui {

std::optional<ScrollStep> key_scroll_step(int key, ScrollableBars bars) {
    // The paging keys keep to the vertical bar while the view has one that can move.
    const int paged = bars.vertical ? kSbVert : bars.horizontal ? kSbHorz : -1;
    int bar = paged, code = 0;
    switch (key) {
        case kVkPrior: code = kSbPageUp; break;
        case kVkNext: code = kSbPageDown; break;
        case kVkHome: code = kSbTop; break;
        case kVkEnd: code = kSbBottom; break;
        case kVkUp: bar = bars.vertical ? kSbVert : -1, code = kSbLineUp; break;
        case kVkDown: bar = bars.vertical ? kSbVert : -1, code = kSbLineDown; break;
        case kVkLeft: bar = bars.horizontal ? kSbHorz : -1, code = kSbLineUp; break;
        case kVkRight: bar = bars.horizontal ? kSbHorz : -1, code = kSbLineDown; break;
        default: return std::nullopt;
    }
    if (bar < 0) return std::nullopt;
    return ScrollStep{bar, code};
}

int wheel_scroll_bar(bool sideways, unsigned flags, ScrollableBars bars) {
    if (sideways || (flags & kMkShift)) return bars.horizontal ? kSbHorz : -1;
    return bars.vertical ? kSbVert : bars.horizontal ? kSbHorz : -1;
}

int take_wheel_notches(int& rest, int delta) {
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
    rest += delta;
    const int notches = rest / kWheelDelta;  // toward zero: the remainder keeps its sign
    rest -= notches * kWheelDelta;
    return notches;
}

}  // namespace korva::ui
