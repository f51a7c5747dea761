// The device context over a Qt painter, with the raster rules of the callers: no antialiasing,
// line_to without its end pixel, rectangle over [left, right) x [top, bottom), text by its
// top-left corner (rotated by the font's escapement), XOR pens, and bit copies with AND and OR.
// RasterDc draws on an image it owns; PrinterDc on printed pages.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/core/device_context.h"
#include "platform/ui/core/dib.h"

class QImage;
class QPainter;
class QPaintDevice;

namespace korva::ui {

class PainterDc : public Dc {
public:
    ~PainterDc() override;

    int device_caps(int index) const override;
    ColorRef set_text_color(ColorRef color) override;
    ColorRef text_color() const override { return text_color_; }
    ColorRef set_bk_color(ColorRef color) override;
    ColorRef bk_color() const override { return bk_color_; }
    int set_bk_mode(int mode) override;
    unsigned set_text_align(unsigned align) override;
    int set_rop2(int mode) override;
    Pen select_pen(const Pen& pen) override;
    Brush select_brush(const Brush& brush) override;
    LogFont select_font(const LogFont& font) override;
    LogFont current_font() const override { return font_; }
    Point current_position() const override { return position_; }
    ClipRect intersect_clip_rect(const Rect& r) override;
    void restore_clip(const ClipRect& previous) override { clip_ = previous; }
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
    Size text_extent(std::string_view text) const override;
    Size output_text_extent(std::string_view text) const override { return text_extent(text); }
    std::unique_ptr<Dc> create_memory_dc(int width, int height) const override;
    std::unique_ptr<Dc> memory_dc_from_dib(const Dib& dib) const override;
    bool bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                 std::uint32_t rop) override;
    bool stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                     int source_width, int source_height, std::uint32_t rop) override;
    // Straight into the image when both pictures are images of this backend (else the two
    // copies per place).
    void stamp_images(std::span<const Point> places, int width, int height, const Dc* mask,
                      const Dc& image) override;

    // The image drawn on, or null for a printer.
    virtual const QImage* raster() const = 0;

protected:
    PainterDc();
    virtual QPaintDevice& device() const = 0;
    virtual QImage* raster_for_writing() = 0;
    // The image for writing single pixels between painter calls, the painter left open (the
    // raster engine draws at once, so its pixels are there to be overwritten); null for a printer.
    virtual QImage* pixels_beside_painter() = 0;
    // Runs one drawing operation, in a composition mode, on a painter set up with antialiasing
    // off and the context's clip; what it sets stays set while the painter does.
    template <typename Body>
    void paint(int mode, Body&& body);
    virtual QPainter& begin_painting() = 0;
    virtual void end_painting(QPainter& painter) = 0;
    // The painter has ended or been restored: nothing set on it before holds.
    void forget_painter_state() const { applied_ = {}; }

private:
    // What the open painter has been given, so a call sets only what differs.
    struct AppliedState {
        bool ready = false;
        std::optional<ClipRect> clip;
        int mode = 0;
        std::optional<Pen> pen;
        std::optional<Brush> brush;
    };
    void use_pen(QPainter& p, const Pen& pen);
    void use_brush(QPainter& p, const Brush& brush);
    void draw_text_at(QPainter& p, int x, int y, const std::string_view text, unsigned align);
    bool plot_thin_line(Point from, Point to);
    // A rectangle of a thin solid pen or none, copied, wholly inside the image: its pixels
    // written directly; false when the painter must draw it.
    bool plot_rectangle(int left, int top, int right, int bottom);
    // An unscaled copy with one of the bitwise copy codes, straight into the image; false when
    // the painter must do it (a printer, another code).
    bool copy_pixels(int x, int y, int width, int height, const QImage& source, int sx, int sy, std::uint32_t rop);
    // The composition mode of the pen's raster operation.
    int pen_mode() const;

    ColorRef text_color_ = 0;
    ColorRef bk_color_ = 0xFFFFFF;
    int bk_mode_ = kOpaque;
    unsigned text_align_ = 0;
    int rop2_ = kR2CopyPen;
    Pen pen_;
    Brush brush_;
    LogFont font_;
    Point position_;
    ClipRect clip_;
    mutable AppliedState applied_;
};

// A bitmap to draw on: the windows' backing images and the memory contexts. Its painter stays
// open from one drawing call to the next and is ended before the image is read.
class RasterDc final : public PainterDc {
public:
    RasterDc(int width, int height, ColorRef fill = 0xFFFFFF);
    ~RasterDc() override;

    bool is_printing() const override { return false; }
    const QImage* raster() const override;
    QImage& image();
    int width() const;
    int height() const;
    Dib to_dib() const;
    // Moves the pixels inside band (cut to the image) by (dx, dy); pixels moved out of the band
    // are lost, and the strip left uncovered keeps its old pixels. Returns the bounds of that
    // strip (empty when the move uncovers nothing).
    Rect shift_band(const Rect& band, int dx, int dy);

protected:
    QPaintDevice& device() const override;
    QImage* raster_for_writing() override;
    QImage* pixels_beside_painter() override { return image_.get(); }
    QPainter& begin_painting() override;
    void end_painting(QPainter& painter) override;

private:
    void finish_painting() const;

    std::unique_ptr<QImage> image_;
    mutable std::unique_ptr<QPainter> painter_;  // open between drawing calls; ended before a read
};

}  // namespace korva::ui
