// Preview drawing: state goes to both surfaces, shapes to the page image at its scale.
#include "platform/ui/qt/preview_dc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace korva::ui {

// Pairs a measuring context in printer units with a raster page of screen size. Attribute setters
// go to both surfaces and answer with the measuring one's previous value, while shapes, text and
// blits pass through page_x and page_y and reach the page only. Clip and current position are kept
// here in printer units, so callers never see page pixels in them. The printer's size must be read
// before the page is made, because the page's height and every later mapping are derived from it.
PreviewDc::PreviewDc(std::unique_ptr<Dc> measuring, int page_width) : measuring_(std::move(measuring)) {
    printer_width_ = std::max(1, measuring_->device_caps(kHorzRes));
    printer_height_ = std::max(1, measuring_->device_caps(kVertRes));
    const int width = std::clamp(page_width, 1, 4096);
    const int height = std::clamp(mul_div(printer_height_, width, printer_width_), 1, 8192);
    page_ = std::make_unique<RasterDc>(width, height);
}

// Each axis has its own ratio: with a printer 2400 units wide and a page of 600 pixels, x = 1200
// lands on 300.
int PreviewDc::page_x(int x) const { return mul_div(x, page_->width(), printer_width_); }
int PreviewDc::page_y(int y) const { return mul_div(y, page_->height(), printer_height_); }

// Maps the edges, not the size, so rectangles that touch in printer units still touch on the page.
// A thin one can come out with no width or height.
Rect PreviewDc::page_rect(const Rect& r) const {
    return {page_x(r.left), page_y(r.top), page_x(r.right), page_y(r.bottom)};
}

template <typename Value>
Value PreviewDc::set_on_both(Value (Dc::*set)(Value), Value value) {
    (static_cast<Dc&>(*page_).*set)(value);
    return ((*measuring_).*set)(value);
}

ColorRef PreviewDc::set_text_color(ColorRef color) { return set_on_both(&Dc::set_text_color, color); }
ColorRef PreviewDc::set_bk_color(ColorRef color) { return set_on_both(&Dc::set_bk_color, color); }
int PreviewDc::set_bk_mode(int mode) { return set_on_both(&Dc::set_bk_mode, mode); }
unsigned PreviewDc::set_text_align(unsigned align) { return set_on_both(&Dc::set_text_align, align); }
int PreviewDc::set_rop2(int mode) { return set_on_both(&Dc::set_rop2, mode); }

Pen PreviewDc::select_pen(const Pen& pen) {
    Pen scaled = pen;
    // Widths of 0 and 1 pass unchanged. Wider pens shrink but keep at least one pixel: at a
    // quarter scale 8 becomes 2, and 2 cannot vanish.
    if (pen.width > 1) scaled.width = std::max(1, page_x(pen.width));
    page_->select_pen(scaled);
    // The caller gets the unscaled previous pen. Selecting it again later scales it once; the
    // page's own pen would be shrunk a second time.
    return measuring_->select_pen(pen);
}

Brush PreviewDc::select_brush(const Brush& brush) {
    page_->select_brush(brush);
    return measuring_->select_brush(brush);
}

LogFont PreviewDc::select_font(const LogFont& font) {
    LogFont scaled = font;
    // A height of 0 is the default size, which scales by itself.
    if (font.lfHeight != 0) {
        const int h = page_y(font.lfHeight);
        // A small height may scale to 0, which would switch to the default size, so it becomes 1
        // or -1 with the caller's sign kept: -1 at a quarter scale stays -1.
        scaled.lfHeight = h != 0 ? h : (font.lfHeight < 0 ? -1 : 1);
    }
    scaled.lfWidth = page_x(font.lfWidth);
    page_->select_font(scaled);
    return measuring_->select_font(font);
}

ClipRect PreviewDc::intersect_clip_rect(const Rect& r) {
    // Copied before the clip is narrowed, since the caller hands it back to restore_clip to undo
    // this call.
    const ClipRect previous = clip_;
    clip_ = intersect_clip(clip_, r);
    restore_clip(clip_);
    return previous;
}

void PreviewDc::restore_clip(const ClipRect& previous) {
    clip_ = previous;
    measuring_->restore_clip(clip_);
    // The page's clip is derived afresh from the printer-unit clip, so rounding does not build up
    // over nested clips. An inactive clip is passed as an empty one, its rectangle unused.
    page_->restore_clip(clip_.active ? ClipRect{true, page_rect(clip_.rect)} : ClipRect{});
}

Point PreviewDc::move_to(int x, int y) {
    page_->move_to(page_x(x), page_y(y));
    // Answers from the stored position, as page pixels are too coarse to convert back: at a
    // quarter scale 1200 and 1201 share a pixel.
    return std::exchange(position_, Point{x, y});
}

bool PreviewDc::line_to(int x, int y) {
    position_ = {x, y};
    return page_->line_to(page_x(x), page_y(y));
}

bool PreviewDc::rectangle(int left, int top, int right, int bottom) {
    const Rect r = page_rect({left, top, right, bottom});
    return page_->rectangle(r.left, r.top, r.right, r.bottom);
}

bool PreviewDc::ellipse(int left, int top, int right, int bottom) {
    const Rect r = page_rect({left, top, right, bottom});
    return page_->ellipse(r.left, r.top, r.right, r.bottom);
}

bool PreviewDc::polygon(const Point* points, int count) {
    // Must come before the reserve, where a negative count would turn into a huge size.
    if (!points || count < 2) return false;
    std::vector<Point> scaled;
    scaled.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) scaled.push_back(page_point(points[i].x, points[i].y));
    return page_->polygon(scaled.data(), count);
}

bool PreviewDc::pat_blt(int x, int y, int width, int height, std::uint32_t rop) {
    // Width and height are taken from the mapped edges. Strips from 0 to 6 and from 6 to 12 share
    // the mapped 6, so no gap or overlap appears between them.
    const Rect r = page_rect({x, y, x + width, y + height});
    return page_->pat_blt(r.left, r.top, r.width(), r.height(), rop);
}

ColorRef PreviewDc::set_pixel(int x, int y, ColorRef color) {
    return page_->set_pixel(page_x(x), page_y(y), color);
}

ColorRef PreviewDc::get_pixel(int x, int y) const { return page_->get_pixel(page_x(x), page_y(y)); }

bool PreviewDc::text_out(int x, int y, std::string_view text) {
    return page_->text_out(page_x(x), page_y(y), text);
}

bool PreviewDc::ext_text_out(int x, int y, unsigned options, const Rect* clip,
                             std::string_view text) {
    // Declared outside the if because its address is used in the call below; a null clip stays
    // null.
    Rect scaled_clip;
    if (clip) scaled_clip = page_rect(*clip);
    return page_->ext_text_out(page_x(x), page_y(y), options, clip ? &scaled_clip : nullptr, text);
}

int PreviewDc::draw_text(std::string_view text, const Rect& rect, unsigned format) {
    const int drawn = page_->draw_text(text, page_rect(rect), format);
    // The page's result only tells whether something was drawn. The height returned is the
    // printer's, in the units callers lay out in.
    return drawn > 0 ? text_extent(text).cy : 0;
}

Size PreviewDc::output_text_extent(std::string_view text) const {
    // The inverse of page_x and page_y: 150 pixels on a 600-pixel page are 600 units of a
    // 2400-unit printer.
    const Size on_page = page_->text_extent(text);
    return {mul_div(on_page.cx, printer_width_, page_->width()),
            mul_div(on_page.cy, printer_height_, page_->height())};
}

std::unique_ptr<Dc> PreviewDc::create_memory_dc(int width, int height) const {
    // Memory bitmaps are in printer units; bit_blt scales them onto the page.
    return page_->create_memory_dc(width, height);
}

bool PreviewDc::bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                        std::uint32_t rop) {
    return stretch_blt(x, y, width, height, source, sx, sy, width, height, rop);
}

bool PreviewDc::stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                            int source_width, int source_height, std::uint32_t rop) {
    if (width <= 0 || height <= 0) return false;
    const Rect target = page_rect({x, y, x + width, y + height});
    // A target thinner than a page pixel may vanish, as 0 to 1 does at a quarter scale. That
    // counts as success, unlike an empty size from the caller.
    if (target.width() <= 0 || target.height() <= 0) return true;
    // Only the target is mapped; the source rectangle stays in the source's own pixels.
    return page_->stretch_blt(target.left, target.top, target.width(), target.height(), source, sx, sy,
                              source_width, source_height, rop);
}

}  // namespace korva::ui
