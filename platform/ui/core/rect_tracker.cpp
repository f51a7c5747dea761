// Handle geometry, hit tests and tracking steps of the rectangle tracker.
#include "platform/ui/core/rect_tracker.h"

#include <algorithm>

#include "platform/ui/core/device_context.h"

namespace korva::ui {

// Drags a rectangle by a handle, by its middle or as a fresh rubber band. press or
// press_rubber_band fixes the start point and the starting rectangle, each move works out the new
// rectangle from those two alone, and release or cancel finishes. shown_ holds the outline last
// drawn on the feedback context, and drawing it a second time removes it, so one drag needs the
// same context at every step. Hit tests and drawing both take the handles from handle_mask and
// handle_rect, so an override of those changes both together.
Rect normalized(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

bool contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

namespace {

Rect inflated(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Draws the outline of r, each pixel once, so that an inverting pen drawn twice leaves nothing.
void outline(Dc& dc, const Rect& r) {
    const Rect n = normalized(r);
    if (n.width() <= 0 || n.height() <= 0) return;
    // A line leaves out its end point, so the four parts meet without overlapping. For {0, 0, 4,
    // 3} the top row takes x 0 to 3, the right column y 1 to 2, the bottom row x 2 back to 0 and
    // the left column y 1: ten pixels, none twice.
    dc.move_to(n.left, n.top);
    dc.line_to(n.right, n.top);
    if (n.height() == 1) return;
    dc.move_to(n.right - 1, n.top + 1);
    dc.line_to(n.right - 1, n.bottom);
    // At width 1 the right column is the left one too; another pass would invert it back.
    if (n.width() == 1) return;
    dc.move_to(n.right - 2, n.bottom - 1);
    dc.line_to(n.left - 1, n.bottom - 1);
    if (n.height() > 2) {
        dc.move_to(n.left, n.bottom - 2);
        dc.line_to(n.left, n.top);
    }
}

// Puts back the pen, brush and mix mode a drawing step changed.
class SavedState {
public:
    // The old objects come back from selecting defaults, so drawing under this guard starts with
    // the default pen and brush in copy mode.
    explicit SavedState(Dc& dc) : dc_(dc), pen_(dc.select_pen({})), brush_(dc.select_brush({})), rop_(dc.set_rop2(kR2CopyPen)) {}
    ~SavedState() {
        dc_.set_rop2(rop_);
        dc_.select_brush(brush_);
        dc_.select_pen(pen_);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    Dc& dc_;
    Pen pen_;
    Brush brush_;
    int rop_;
};

}  // namespace

Rect RectTracker::true_rect() const {
    const Rect n = normalized(rect);
    return style & kResizeOutside ? inflated(n, handle_size) : n;
}

unsigned RectTracker::handle_mask() const {
    unsigned mask = 0x0F;
    const Rect n = normalized(rect);
    // A side handle needs room between the corner handles.
    if (n.width() >= 3 * handle_size) mask |= (1u << kHitTop) | (1u << kHitBottom);
    // With handles of 4 a side needs 12: an 8 by 40 rectangle gets left and right handles but no
    // top or bottom one.
    if (n.height() >= 3 * handle_size) mask |= (1u << kHitLeft) | (1u << kHitRight);
    return mask;
}

Rect RectTracker::handle_rect(int handle) const {
    const Rect n = normalized(rect);
    const int s = handle_size;
    // Inside handles sit in the corners and on the sides; outside ones just beyond them.
    const bool outside = style & kResizeOutside;
    const int left = outside ? n.left - s : n.left, right = outside ? n.right : n.right - s;
    const int top = outside ? n.top - s : n.top, bottom = outside ? n.bottom : n.bottom - s;
    const int mid_x = n.left + (n.width() - s) / 2, mid_y = n.top + (n.height() - s) / 2;
    Point corner;
    switch (handle) {
        case kHitTopLeft: corner = {left, top}; break;
        case kHitTopRight: corner = {right, top}; break;
        case kHitBottomRight: corner = {right, bottom}; break;
        case kHitBottomLeft: corner = {left, bottom}; break;
        case kHitTop: corner = {mid_x, top}; break;
        case kHitRight: corner = {right, mid_y}; break;
        case kHitBottom: corner = {mid_x, bottom}; break;
        case kHitLeft: corner = {left, mid_y}; break;
        // The middle, or a number that is no handle, gives the whole rectangle.
        default: return n;
    }
    return {corner.x, corner.y, corner.x + s, corner.y + s};
}

int RectTracker::hit_test(Point point) const {
    // One pixel of slack on each side: with edges at 10 and 50 and no outside handles, x from 9 to
    // 50 passes.
    if (!contains(inflated(true_rect(), 1), point)) return kHitNothing;
    if (style & (kResizeInside | kResizeOutside)) {
        const unsigned mask = handle_mask();
        // The lowest number wins where handles overlap. In a rectangle 6 wide with inside handles
        // of 4, the pixel 3 from the left lies in both top corners and counts as top-left.
        for (int h = 0; h < 8; ++h)
            if ((mask & (1u << h)) && contains(handle_rect(h), point)) return h;
    }
    // Past the slack pixel, a point between outside handles counts as the middle only with the
    // hatched border.
    return contains(inflated(normalized(rect), 1), point) || (style & kHatchedBorder) ? kHitMiddle : kHitNothing;
}

TrackerCursor RectTracker::cursor_of(int hit) {
    switch (hit) {
        case kHitTopLeft:
        case kHitBottomRight: return TrackerCursor::kSizeNwSe;
        case kHitTopRight:
        case kHitBottomLeft: return TrackerCursor::kSizeNeSw;
        case kHitTop:
        case kHitBottom: return TrackerCursor::kSizeNorthSouth;
        case kHitLeft:
        case kHitRight: return TrackerCursor::kSizeWestEast;
        case kHitMiddle: return TrackerCursor::kSizeAll;
        default: return TrackerCursor::kNone;
    }
}

TrackerCursor RectTracker::cursor_at(Point point) const {
    const int hit = hit_test(point);
    // On the hatched border the middle moves the rectangle.
    if (hit == kHitMiddle && (style & kHatchedBorder) && !contains(normalized(rect), point)) return TrackerCursor::kMove;
    return cursor_of(hit);
}

void RectTracker::draw(Dc& dc) const {
    SavedState saved(dc);
    if (style & (kSolidLine | kDottedLine | kHatchedBorder)) {
        dc.select_pen({style & kSolidLine ? PenStyle::Solid : PenStyle::Dot, 1, 0});
        outline(dc, rect);
        if (style & kHatchedBorder) outline(dc, true_rect());
    }
    if (style & (kResizeInside | kResizeOutside)) {
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, 0});
        const unsigned mask = handle_mask();
        for (int h = 0; h < 8; ++h) {
            if (!(mask & (1u << h))) continue;
            const Rect r = handle_rect(h);
            dc.rectangle(r.left, r.top, r.right, r.bottom);
        }
    }
}

Point RectTracker::clamp(Point p) const {
    if (!bounds_) return p;
    // The far edges are exclusive, hence the - 1. The max keeps the upper limit from falling below
    // the lower one when the bounds are empty, which std::clamp does not allow.
    return {std::clamp(p.x, bounds_->left, std::max(bounds_->left, bounds_->right - 1)),
            std::clamp(p.y, bounds_->top, std::max(bounds_->top, bounds_->bottom - 1))};
}

void RectTracker::show_feedback(Dc* feedback, const Rect& r) const {
    if (!feedback) return;
    SavedState saved(*feedback);
    // This mix undoes itself when the same outline is drawn again, so one call both shows and
    // removes it.
    feedback->set_rop2(kR2NotXorPen);
    outline(*feedback, r);
}

bool RectTracker::press(Point at, Dc* feedback, bool allow_invert) {
    // An unfinished drag is undone first, so its outline goes and the hit test sees the restored
    // rectangle.
    if (tracking()) cancel(feedback);
    const int hit = hit_test(at);
    if (hit == kHitNothing) return false;
    handle_ = hit;
    rubber_band_ = false;
    allow_invert_ = allow_invert;
    start_ = clamp(at);
    start_rect_ = rect;
    shown_ = rect;
    show_feedback(feedback, shown_);
    return true;
}

void RectTracker::press_rubber_band(Point at, Dc* feedback, bool allow_invert) {
    if (tracking()) cancel(feedback);
    start_ = clamp(at);
    // Kept so that cancel can bring back the rectangle the band replaces.
    start_rect_ = rect;
    rect = {start_.x, start_.y, start_.x, start_.y};
    // The band grows as if its bottom-right corner were dragged. Nothing is drawn yet, because
    // outline skips an empty rectangle, both now and when the first move removes it.
    handle_ = kHitBottomRight;
    rubber_band_ = true;
    allow_invert_ = allow_invert;
    shown_ = rect;
}

Rect RectTracker::moved_rect(Point at) const {
    const Point p = clamp(at);
    // Measured from the press, not from the last step, so returning to the start point restores
    // the starting rectangle. Only the pointer is clamped: a rectangle moved by its middle can
    // still reach past the bounds.
    const int dx = p.x - start_.x, dy = p.y - start_.y;
    Rect r = rubber_band_ ? Rect{start_.x, start_.y, start_.x, start_.y} : start_rect_;
    if (handle_ == kHitMiddle) return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    const bool moves_left = handle_ == kHitTopLeft || handle_ == kHitBottomLeft || handle_ == kHitLeft;
    const bool moves_right = handle_ == kHitTopRight || handle_ == kHitBottomRight || handle_ == kHitRight;
    const bool moves_top = handle_ == kHitTopLeft || handle_ == kHitTopRight || handle_ == kHitTop;
    const bool moves_bottom = handle_ == kHitBottomLeft || handle_ == kHitBottomRight || handle_ == kHitBottom;
    if (moves_left) r.left += dx;
    if (moves_right) r.right += dx;
    if (moves_top) r.top += dy;
    if (moves_bottom) r.bottom += dy;
    if (!allow_invert_) {
        // An edge stops short of the opposite one by the least size.
        if (moves_left) r.left = std::min(r.left, r.right - min_size.cx);
        // With left 10, a least width of 8 and the right edge dragged to 1, right becomes 18.
        if (moves_right) r.right = std::max(r.right, r.left + min_size.cx);
        if (moves_top) r.top = std::min(r.top, r.bottom - min_size.cy);
        if (moves_bottom) r.bottom = std::max(r.bottom, r.top + min_size.cy);
    }
    return r;
}

void RectTracker::move(Point at, Dc* feedback) {
    if (!tracking()) return;
    const Rect next = moved_rect(at);
    if (next == shown_) return;
    // The old outline has to be removed before shown_ changes, or its position is lost and it
    // stays on the context.
    show_feedback(feedback, shown_);
    shown_ = next;
    show_feedback(feedback, shown_);
    rect = next;
}

void RectTracker::end(Dc* feedback) {
    show_feedback(feedback, shown_);
    handle_ = kHitNothing;
    rubber_band_ = false;
}

bool RectTracker::release(Point at, Dc* feedback) {
    if (!tracking()) return false;
    // The release point counts as a last step, even if no move came before it.
    move(at, feedback);
    // Read before end, which clears the flag.
    const bool band = rubber_band_;
    end(feedback);
    if (band) {
        const Rect n = normalized(rect);
        return n.width() > 0 && n.height() > 0;
    }
    if (!allow_invert_) rect = normalized(rect);
    // Compared edge by edge with the rectangle at the press, so dragging away and back reports no
    // change.
    return rect != start_rect_;
}

void RectTracker::cancel(Dc* feedback) {
    if (!tracking()) return;
    end(feedback);
    rect = start_rect_;
}

}  // namespace korva::ui
