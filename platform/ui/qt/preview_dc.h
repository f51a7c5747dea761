// The device context of print preview. It has two surfaces that differ: callers measure on the
// printer (text extents, capabilities, the background colour) and work in its units, while the
// drawing lands on a page image of screen size, every coordinate, pen and font scaled down to it.
#pragma once

#include <memory>

#include "platform/ui/core/device_context.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

class PreviewDc final : public Dc {
public:
    // Draws on a page image page_width pixels wide (the height keeps the printer's page shape),
    // measuring on the given printer context.
    PreviewDc(std::unique_ptr<Dc> measuring, int page_width);

    RasterDc& page() { return *page_; }
    const Dc& measuring() const { return *measuring_; }

    bool is_printing() const override { return true; }
    int device_caps(int index) const override { return measuring_->device_caps(index); }
    ColorRef set_text_color(ColorRef color) override;
    ColorRef text_color() const override { return page_->text_color(); }
    ColorRef set_bk_color(ColorRef color) override;
    ColorRef bk_color() const override { return measuring_->bk_color(); }
    int set_bk_mode(int mode) override;
    unsigned set_text_align(unsigned align) override;
    int set_rop2(int mode) override;
    Pen select_pen(const Pen& pen) override;
    Brush select_brush(const Brush& brush) override;
    LogFont select_font(const LogFont& font) override;
    LogFont current_font() const override { return measuring_->current_font(); }
    Point current_position() const override { return position_; }
    // Kept in printer units; the page image gets it at its scale.
    ClipRect intersect_clip_rect(const Rect& r) override;
    void restore_clip(const ClipRect& previous) override;
    ClipRect clip_rect() const override { return clip_; }

    Point move_to(int x, int y) override;
    bool line_to(int x, int y) override;
    bool rectangle(int left, int top, int right, int bottom) override;
    bool ellipse(int left, int top, int right, int bottom) override;
    bool polygon(const Point* points, int count) override;
    bool pat_blt(int x, int y, int width, int height, std::uint32_t rop) override;
    ColorRef set_pixel(int x, int y, ColorRef color) override;
    ColorRef get_pixel(int x, int y) const override;
    bool text_out(int x, int y, std::string_view text) override;
    bool ext_text_out(int x, int y, unsigned options, const Rect* clip,
                      std::string_view text) override;
    int draw_text(std::string_view text, const Rect& rect, unsigned format) override;
    Size text_extent(std::string_view text) const override { return measuring_->text_extent(text); }
    // The page image's extent of the scaled font, in printer units.
    Size output_text_extent(std::string_view text) const override;
    std::unique_ptr<Dc> create_memory_dc(int width, int height) const override;
    std::unique_ptr<Dc> memory_dc_from_dib(const Dib& dib) const override;
    bool bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                 std::uint32_t rop) override;
    bool stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                     int source_width, int source_height, std::uint32_t rop) override;

private:
    // Attributes live on both surfaces; the previous value is the measuring surface's.
    template <typename Value>
    Value set_on_both(Value (Dc::*set)(Value), Value value);
    int page_x(int x) const;
    int page_y(int y) const;
    Point page_point(int x, int y) const { return {page_x(x), page_y(y)}; }
    Rect page_rect(const Rect& r) const;

    std::unique_ptr<Dc> measuring_;
    std::unique_ptr<RasterDc> page_;
    int printer_width_ = 1, printer_height_ = 1;  // the printer's page in its own pixels
    Point position_;
    ClipRect clip_;
};

}  // namespace korva::ui
