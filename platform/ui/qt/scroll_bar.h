// A scroll bar that reports what the user does as scroll codes (line, page, thumb, ends, end of
// scrolling) and moves only where its program puts it, as the programs' handlers expect; a
// dragged handle follows the pointer (thumb tracking) and its release reports where it was let
// go (thumb position). Held arrows repeat. A bar without a range still reports its arrows, so a
// bar can serve as a pair of arrows.
#pragma once

#include <QScrollBar>
#include <functional>

#include "platform/ui/core/gdi_types.h"
#include "platform/ui/core/scroll_codes.h"

namespace korva::ui {

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // (code, position): position is the thumb's for the thumb codes, else the bar's position.
    std::function<void(int, int)> on_scroll;

    void set_range(int minimum, int maximum);
    int range_minimum() const { return minimum_; }
    int range_maximum() const { return maximum_; }
    void set_position(int position);  // kept within the range
    int position() const { return position_; }
    void set_page(int page);
    // Plays a code as if the user had done it (tests and keyboard handlers).
    void scroll(int code, int thumb = 0);
    // Where the handle is drawn, in the bar's own points (where a pointer takes it to drag).
    Rect handle_rect() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(int code, int position);
    void on_action(int action);

    int minimum_ = 0, maximum_ = 0, position_ = 0;
};

}  // namespace korva::ui
