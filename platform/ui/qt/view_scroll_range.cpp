// A view's scroll bar that is there only while it can move something.
#include "platform/ui/qt/view.h"

namespace korva::ui {

void View::set_needed_scroll_range(int bar, int minimum, int maximum) {
    show_scroll_bar(bar, maximum > minimum);
    set_scroll_range(bar, minimum, maximum);
}

}  // namespace korva::ui
