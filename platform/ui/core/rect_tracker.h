// A rectangle the user moves and resizes by its eight handles, or draws afresh as a rubber band.
// It has no event loop of its own: the window hands it the button press, each mouse move and the
// release (or a cancel when the window loses the mouse), and it shows the rectangle being placed
// as an inverted outline on the context it is given, taken away again when tracking ends.
// Handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom,
// 7 left; 8 is the middle (moving the whole rectangle).
#pragma once

#include <optional>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

class Dc;

// The cursor shapes of the handles.
enum class TrackerCursor { kNone, kSizeNwSe, kSizeNeSw, kSizeNorthSouth, kSizeWestEast, kSizeAll, kMove };

class RectTracker {
public:
    // Styles, combined.
    static constexpr unsigned kSolidLine = 0x1;
    static constexpr unsigned kDottedLine = 0x2;
    static constexpr unsigned kHatchedBorder = 0x4;
    static constexpr unsigned kResizeInside = 0x8;
    static constexpr unsigned kResizeOutside = 0x10;

    static constexpr int kHitNothing = -1;
    static constexpr int kHitTopLeft = 0, kHitTopRight = 1, kHitBottomRight = 2, kHitBottomLeft = 3;
    static constexpr int kHitTop = 4, kHitRight = 5, kHitBottom = 6, kHitLeft = 7, kHitMiddle = 8;

    RectTracker() = default;
    RectTracker(const Rect& rect, unsigned style) : rect(rect), style(style) {}
    virtual ~RectTracker() = default;

    Rect rect;
    unsigned style = kSolidLine;
    int handle_size = 4;
    Size min_size = {1, 1};

    // The rectangle with its handles when they lie outside it.
    Rect true_rect() const;
    // Handles shown: all corners; the side handles only where the side is long enough for them.
    virtual unsigned handle_mask() const;
    virtual Rect handle_rect(int handle) const;
    // The handle at a point, kHitMiddle inside the rectangle, kHitNothing elsewhere.
    virtual int hit_test(Point point) const;
    // The cursor over a point (kNone where nothing is hit).
    TrackerCursor cursor_at(Point point) const;
    static TrackerCursor cursor_of(int hit);

    // The outline and the handles, drawn with the context's state left as it was.
    void draw(Dc& dc) const;

    // Tracking. press starts on the handle under the point (false when nothing is hit);
    // press_rubber_band starts a new rectangle at the point. Each step draws the inverted
    // outline on the feedback context when one is given (the same one every step).
    bool press(Point at, Dc* feedback, bool allow_invert = false);
    void press_rubber_band(Point at, Dc* feedback, bool allow_invert = true);
    void move(Point at, Dc* feedback);
    // Ends with the button released (anywhere, also outside the window: the point is brought into
    // the bounds when they are set). True when the rectangle changed (a rubber band: when one of
    // some size was drawn).
    bool release(Point at, Dc* feedback);
    // Ends without a release (the window lost the mouse): the rectangle goes back as it was.
    void cancel(Dc* feedback);
    bool tracking() const { return handle_ != kHitNothing; }
    int tracked_handle() const { return handle_; }

    // Points taken while tracking are kept inside this rectangle (the window's client area).
    void set_bounds(std::optional<Rect> bounds) { bounds_ = bounds; }

private:
    Point clamp(Point p) const;
    Rect moved_rect(Point at) const;
    void show_feedback(Dc* feedback, const Rect& r) const;
    void end(Dc* feedback);

    std::optional<Rect> bounds_;
    int handle_ = kHitNothing;
    bool rubber_band_ = false;
    bool allow_invert_ = false;
    Point start_;
    Rect start_rect_;
    Rect shown_;  // the outline on the feedback context
};

// A rectangle with left <= right and top <= bottom.
Rect normalized(const Rect& r);
bool contains(const Rect& r, Point p);  // left and top inclusive, right and bottom exclusive

}  // namespace korva::ui
