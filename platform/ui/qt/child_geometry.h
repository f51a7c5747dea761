// Where a child window of the main frame lies: the size of the frame's client area for child
// windows, moving a view's child window, and the split panes a view sits in (so that a program
// can set the sizes of the panes around it).
#pragma once

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

class MainFrame;
class SplitPanes;
class View;

// The area child windows lie in, from (0, 0).
Rect child_area(const MainFrame& frame);
// Moves the child window holding the view; false when the view is in none.
bool set_child_geometry(View& view, const Rect& rect);
// The innermost split panes holding the view, or null.
SplitPanes* split_panes_of(View& view);
// The pane of the split panes holding the view (directly or further in): its index, -1.
int pane_index_of(SplitPanes& panes, View& view);

}  // namespace korva::ui
