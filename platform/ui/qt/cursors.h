// Cursors: the wait cursor while a command works, and the shape a view shows.
#pragma once

#include "platform/ui/core/rect_tracker.h"

class QWidget;

namespace korva::ui {

enum class CursorKind { kArrow, kWait, kCross, kSizeAll, kSizeHorizontal, kSizeVertical, kHand, kIBeam,
                        kSizeNwSe, kSizeNeSw, kMove };

// The wait cursor over the whole program from construction to destruction (nests).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The cursor shown over a widget.
void set_widget_cursor(QWidget& widget, CursorKind kind);
CursorKind widget_cursor(const QWidget& widget);
// The cursor of a tracker's handle (the arrow where nothing is hit).
CursorKind cursor_of(TrackerCursor cursor);

}  // namespace korva::ui
