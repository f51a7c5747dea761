// A device context that draws nothing visible: it logs every call as one line of text and measures
// text with fixed metrics (each character 7 wide, 13 high, unless the font says otherwise), so
// drawing routines can be checked without fonts. Memory contexts made from it log into the same
// log under their own name and keep a plain pixel array (rectangles fill it, pixels read and
// write it), which is enough to follow pixel copies. Clip changes are logged as "SelectClip".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/device_context.h"

namespace korva::ui {

struct RecordingSetup {
    bool printing = false;
    int aspect_x = 36;
    int aspect_y = 36;
    int horz_res = 800;
    int vert_res = 600;
    int char_width = 7;  // of a font with height 0
    int char_height = 13;
};

class RecordingDc final : public Dc {
public:
    explicit RecordingDc(RecordingSetup setup = {});

    // Every call in order, e.g. "MoveTo 1,2" or "DrawText \"AB\" 0,0,40,20 0x825".
    const std::vector<std::string>& log() const { return shared_->lines; }
    // The calls that draw (attribute and selection calls left out).
    std::vector<std::string> drawing_calls() const;
    void clear_log() { shared_->lines.clear(); }

    bool is_printing() const override { return setup_.printing; }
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
    Size text_extent(std::string_view text) const override;
    Size output_text_extent(std::string_view text) const override { return text_extent(text); }
    std::unique_ptr<Dc> create_memory_dc(int width, int height) const override;
    std::unique_ptr<Dc> memory_dc_from_dib(const Dib& dib) const override;
    bool stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                     int source_width, int source_height, std::uint32_t rop) override;
    bool bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                 std::uint32_t rop) override;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    // Nearest-pixel copy of a source rectangle onto a target rectangle.
    bool copy_pixels(int x, int y, int width, int height, const RecordingDc& from, int sx, int sy,
                     int source_width, int source_height, std::uint32_t rop);

    struct SharedLog {
        std::vector<std::string> lines;
        int memory_contexts = 0;
    };
    RecordingDc(RecordingSetup setup, std::shared_ptr<SharedLog> shared, std::string name,
                int width, int height);
    void record(const std::string& line);
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // A pixel that drawing may change: on the surface and inside the clip.
    bool inside(int x, int y) const { return in_bounds(x, y) && clip_allows(clip_, x, y); }

    RecordingSetup setup_;
    std::shared_ptr<SharedLog> shared_;
    std::string name_;  // "" for the main context, "mem1" ... for memory contexts
    int width_ = 0;
    int height_ = 0;
    std::vector<ColorRef> pixels_;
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
};

}  // namespace korva::ui
