// Where a child window of the main frame lies: the size of the frame's client area for child
// windows, where a new child opens and how large (cascading from the area's top left, wholly
// inside it), Cascade and Tile, moving a view's child window, and the split panes a view sits in
// (so that a program can set the sizes of the panes around it).
#pragma once

#include "platform/ui/core/gdi_types.h"

class QMdiArea;
class QMdiSubWindow;
class QSize;

namespace korva::ui {

class MainFrame;
class SplitPanes;
class View;

// The area child windows lie in, from (0, 0).
Rect child_area(const MainFrame& frame);
// A new child's place: the first step of the cascade from the area's top left that no other
// child's corner holds, then moved and shrunk as far as needed to lie wholly inside the area.
void place_new_child(QMdiArea& area, QMdiSubWindow& child);
// The size a child takes when it opens or is cascaded: a large share of the area, never less
// than what its panes and bars need, never more than the area.
QSize default_child_size(QMdiArea& area, const QMdiSubWindow& child);
// Window > Cascade: the shown children at the default size, each one step down and right of the
// one before, starting again at the top left when the next would leave the area.
void cascade_children(QMdiArea& area);
// Window > Tile: the shown children side by side in rows filling the area; a child (or a row)
// that needs more than its share takes what it needs from the others, so that no child covers
// another while their needs fit in the area.
void tile_children(QMdiArea& area);
// Moves and shrinks a child (not maximised) as far as needed to lie wholly inside the area.
void keep_inside(QMdiArea& area, QMdiSubWindow& child);
// Widens a child whose tab rows cannot show all their tabs (so the first one shows too), then
// keeps it inside the area.
void fit_tab_rows(QMdiArea& area, QMdiSubWindow& child);
// Moves the child window holding the view; false when the view is in none.
bool set_child_geometry(View& view, const Rect& rect);
// The innermost split panes holding the view, or null.
SplitPanes* split_panes_of(View& view);
// The pane of the split panes holding the view (directly or further in): its index, -1.
int pane_index_of(SplitPanes& panes, View& view);

}  // namespace korva::ui
