// The device context every drawing routine draws through. It has an output surface (what is drawn
// on) and a measuring surface (text extents, colours read back, capabilities); the two differ in
// print preview. Drawing follows the raster rules the callers were written for: no antialiasing,
// line_to leaves out its end pixel, rectangle covers [left, right) x [top, bottom), text is placed
// by its top-left corner, a font with escapement 900 runs upward.
// Drawing is kept inside the clip rectangle when one is set, on every backend and by every path
// (painter and direct pixel writes alike).
// Backends: RecordingDc (call log, fixed metrics), and the Qt raster and printer contexts.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/ui/core/dib.h"
#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

// The clip of a context: none (the whole surface) or a rectangle, possibly empty.
struct ClipRect {
    bool active = false;
    Rect rect;
    friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// The clip narrowed to its intersection with r (an empty intersection draws nothing).
inline ClipRect intersect_clip(const ClipRect& clip, const Rect& r) {
    Rect out = r;
    if (out.right < out.left) out.right = out.left;
    if (out.bottom < out.top) out.bottom = out.top;
    if (clip.active) {
        out.left = out.left > clip.rect.left ? out.left : clip.rect.left;
        out.top = out.top > clip.rect.top ? out.top : clip.rect.top;
        out.right = out.right < clip.rect.right ? out.right : clip.rect.right;
        out.bottom = out.bottom < clip.rect.bottom ? out.bottom : clip.rect.bottom;
        if (out.right < out.left) out.right = out.left;
        if (out.bottom < out.top) out.bottom = out.top;
    }
    return {true, out};
}

inline bool clip_allows(const ClipRect& clip, int x, int y) {
    return !clip.active || (x >= clip.rect.left && x < clip.rect.right && y >= clip.rect.top &&
                            y < clip.rect.bottom);
}

inline bool clip_is_empty(const ClipRect& clip) {
    return clip.active && (clip.rect.right <= clip.rect.left || clip.rect.bottom <= clip.rect.top);
}

class Dc {
public:
    virtual ~Dc() = default;

    // Attributes. Each setter returns the previous value.
    virtual bool is_printing() const = 0;
    virtual int device_caps(int index) const = 0;  // on the measuring surface
    virtual ColorRef set_text_color(ColorRef color) = 0;
    virtual ColorRef text_color() const = 0;
    virtual ColorRef set_bk_color(ColorRef color) = 0;
    virtual ColorRef bk_color() const = 0;  // of the measuring surface
    virtual int set_bk_mode(int mode) = 0;
    virtual unsigned set_text_align(unsigned align) = 0;
    virtual int set_rop2(int mode) = 0;
    virtual Pen select_pen(const Pen& pen) = 0;
    virtual Brush select_brush(const Brush& brush) = 0;
    virtual LogFont select_font(const LogFont& font) = 0;
    virtual LogFont current_font() const = 0;
    virtual Point current_position() const = 0;

    // Clipping. intersect_clip_rect narrows the clip and returns the one before, which
    // restore_clip puts back.
    virtual ClipRect intersect_clip_rect(const Rect& r) = 0;
    virtual void restore_clip(const ClipRect& previous) = 0;
    virtual ClipRect clip_rect() const = 0;

    // Drawing on the output surface.
    virtual Point move_to(int x, int y) = 0;
    virtual bool line_to(int x, int y) = 0;
    virtual bool rectangle(int left, int top, int right, int bottom) = 0;
    virtual bool ellipse(int left, int top, int right, int bottom) = 0;
    virtual bool polygon(const Point* points, int count) = 0;
    virtual bool pat_blt(int x, int y, int width, int height, std::uint32_t rop) = 0;
    virtual ColorRef set_pixel(int x, int y, ColorRef color) = 0;
    virtual ColorRef get_pixel(int x, int y) const = 0;  // 0xFFFFFFFF outside the surface
    virtual bool text_out(int x, int y, std::string_view text) = 0;
    virtual bool ext_text_out(int x, int y, unsigned options, const Rect* clip,
                              std::string_view text) = 0;
    // Returns the height of the drawn text, 0 on failure.
    virtual int draw_text(std::string_view text, const Rect& rect, unsigned format) = 0;

    // Text extents along the baseline: on the measuring surface, and on the output surface.
    virtual Size text_extent(std::string_view text) const = 0;
    virtual Size output_text_extent(std::string_view text) const = 0;

    // A memory context compatible with this one, holding a width x height bitmap (white).
    // Null when the bitmap cannot be made.
    virtual std::unique_ptr<Dc> create_memory_dc(int width, int height) const = 0;
    // A memory context of this backend holding a copy of the bitmap, ready to be copied from.
    // An empty or damaged bitmap gives a 0 x 0 context: copies from it draw nothing. Null when
    // the bitmap cannot be made. The default sets the pixels one by one.
    virtual std::unique_ptr<Dc> memory_dc_from_dib(const Dib& dib) const;
    // Copies width x height pixels from source (a memory context of this backend) at (sx, sy).
    virtual bool bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                         std::uint32_t rop) = 0;
    // Copies source_width x source_height pixels at (sx, sy) into width x height pixels at (x, y),
    // each target pixel taking its nearest source pixel (no blending): a picture printed or
    // previewed at another size.
    virtual bool stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                             int source_width, int source_height, std::uint32_t rop) = 0;
    // One small picture put at each of the places (its top-left corners) in turn: the width x
    // height pixels at (0, 0) of mask copied with kSrcAnd (left out when mask is null), then those
    // of image with kSrcPaint, so that a symbol drawn on the background (mask) and on black
    // (image) changes only its own pixels. The default makes those two copies per place.
    virtual void stamp_images(std::span<const Point> places, int width, int height, const Dc* mask,
                              const Dc& image);
};

// Restores a pen, brush or font selection when it goes out of scope.
class SelectedPen {
public:
    SelectedPen(Dc& dc, const Pen& pen) : dc_(dc), previous_(dc.select_pen(pen)) {}
    ~SelectedPen() { dc_.select_pen(previous_); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    Dc& dc_;
    Pen previous_;
};

// Narrows the clip for a scope and puts the previous one back at its end.
class ClippedTo {
public:
    ClippedTo(Dc& dc, const Rect& r) : dc_(dc), previous_(dc.intersect_clip_rect(r)) {}
    ~ClippedTo() { dc_.restore_clip(previous_); }
    ClippedTo(const ClippedTo&) = delete;
    ClippedTo& operator=(const ClippedTo&) = delete;

private:
    Dc& dc_;
    ClipRect previous_;
};

}  // namespace korva::ui
