// The faults of a window laid out from a template, as the user would see them: a text wider than
// its control, two controls meeting that do not meet in the template, a label's text under
// another control, a control that left the frame holding it or the window, a closed combo not
// one line (one item) tall. Empty when there are none; each fault is one line naming the
// template, the control and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace korva::ui {

class ControlSet;

std::vector<std::string> layout_faults(ControlSet& controls);

}  // namespace korva::ui
