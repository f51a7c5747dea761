// How the wheel and the paging and arrow keys scroll a view: they take the steps of its own
// scroll bars (a line per wheel notch or arrow, a page, an end), on the bars it can scroll by.
#pragma once

#include <optional>

namespace korva::ui {

// The bars of a view that can take a step: shown and with a range to move in.
struct ScrollableBars {
    bool horizontal = false;
    bool vertical = false;
};

// A scroll code (kSbLineUp ...) for a bar (kSbHorz, kSbVert).
struct ScrollStep {
    int bar = 0;
    int code = 0;
};

// Page Up/Down and Home/End page and end the vertical bar, or the horizontal one in a view that
// scrolls only sideways; the up and down arrows step the vertical bar by a line, the left and
// right arrows the horizontal one. None for any other key or a bar the view cannot scroll by.
std::optional<ScrollStep> key_scroll_step(int key, ScrollableBars bars);

// The bar a wheel turn steps (-1: none): a sideways wheel, or the wheel with Shift held (flags
// are kMk* bits), the horizontal bar; the wheel itself the vertical one, or the horizontal one
// in a view that scrolls only sideways.
int wheel_scroll_bar(bool sideways, unsigned flags, ScrollableBars bars);

// Adds a wheel's delta (kWheelDelta a notch, positive away from the user) to what earlier partial
// turns left in rest and takes the whole notches out; a turn the other way starts afresh, so a
// fine-grained wheel steps once a notch's worth has gathered.
int take_wheel_notches(int& rest, int delta);

}  // namespace korva::ui
