// Recording backend: the call log and the fixed text metrics.
#include "platform/ui/core/recording_dc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace korva::ui {
namespace {

std::string numbers(std::initializer_list<long long> values) {
    std::string out;
    for (long long v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}

// 24 characters hold "0x", the 16 digits of a 64-bit value and the terminating zero.
std::string hex(unsigned long value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%lx", value);
    return buf;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Sorts calls by the start of the line, after dropping a context prefix such as "mem1: ". The
// limit on colon keeps a ": " further along, as in logged text, from being taken for that prefix.
bool is_attribute_call(const std::string& line) {
    static constexpr const char* kPrefixes[] = {"Set", "Select"};
    std::string_view call(line);
    if (auto colon = call.find(": "); colon != std::string_view::npos && colon < 8)
        call.remove_prefix(colon + 2);
    for (const char* p : kPrefixes)
        if (call.starts_with(p)) return true;
    return false;
}

}  // namespace

// This context is unnamed and 0 by 0: its calls are logged without a prefix and it holds no
// pixels, so fills on it leave only log lines.
RecordingDc::RecordingDc(RecordingSetup setup)
    : RecordingDc(setup, std::make_shared<SharedLog>(), "", 0, 0) {}

// Contexts made from one another share one log, which keeps the order of calls across them. Pixels
// start white, stored row by row; the cast comes before the product so that it is not computed in
// int.
RecordingDc::RecordingDc(RecordingSetup setup, std::shared_ptr<SharedLog> shared,
                         std::string name, int width, int height)
    : setup_(setup), shared_(std::move(shared)), name_(std::move(name)), width_(width),
      height_(height), pixels_(static_cast<std::size_t>(width) * height, 0xFFFFFF) {}

void RecordingDc::record(const std::string& line) {
    shared_->lines.push_back(name_.empty() ? line : name_ + ": " + line);
}

std::vector<std::string> RecordingDc::drawing_calls() const {
    std::vector<std::string> out;
    for (const auto& line : shared_->lines)
        if (!is_attribute_call(line)) out.push_back(line);
    return out;
}

// Aspect and horz/vert values come from the set-up, the others are fixed, and an index not listed
// gives 0.
int RecordingDc::device_caps(int index) const {
    switch (index) {
        case kAspectX: return setup_.aspect_x;
        case kAspectY: return setup_.aspect_y;
        case kHorzRes: return setup_.horz_res;
        case kVertRes: return setup_.vert_res;
        case kLogPixelsX:
        case kLogPixelsY: return 96;
        case kBitsPixel: return 32;
        case kNumColors: return -1;
        default: return 0;
    }
}

// Like the setters and selectors below, logs the new value and returns the old one, so a caller
// can put it back with a second call, which is logged too.
ColorRef RecordingDc::set_text_color(ColorRef color) {
    record("SetTextColor " + hex(color));
    return std::exchange(text_color_, color);
}

ColorRef RecordingDc::set_bk_color(ColorRef color) {
    record("SetBkColor " + hex(color));
    return std::exchange(bk_color_, color);
}

int RecordingDc::set_bk_mode(int mode) {
    record("SetBkMode " + std::to_string(mode));
    return std::exchange(bk_mode_, mode);
}

unsigned RecordingDc::set_text_align(unsigned align) {
    record("SetTextAlign " + std::to_string(align));
    return std::exchange(text_align_, align);
}

int RecordingDc::set_rop2(int mode) {
    record("SetROP2 " + std::to_string(mode));
    return std::exchange(rop2_, mode);
}

Pen RecordingDc::select_pen(const Pen& pen) {
    record("SelectPen " + numbers({static_cast<int>(pen.style), pen.width}) + " " +
           hex(pen.color));
    return std::exchange(pen_, pen);
}

Brush RecordingDc::select_brush(const Brush& brush) {
    record(brush.hollow ? std::string("SelectBrush hollow") : "SelectBrush " + hex(brush.color));
    return std::exchange(brush_, brush);
}

LogFont RecordingDc::select_font(const LogFont& font) {
    record("SelectFont " + quoted(font.lfFaceName) + " " +
           numbers({font.lfHeight, font.lfEscapement}));
    return std::exchange(font_, font);
}

namespace {
std::string clip_text(const ClipRect& clip) {
    if (!clip.active) return "none";
    return numbers({clip.rect.left, clip.rect.top, clip.rect.right, clip.rect.bottom});
}
}  // namespace

// The log shows the clip that results, not r; the earlier clip is returned for restore_clip.
ClipRect RecordingDc::intersect_clip_rect(const Rect& r) {
    const ClipRect previous = clip_;
    clip_ = intersect_clip(clip_, r);
    record("SelectClip " + clip_text(clip_));
    return previous;
}

// Puts the clip back whole, since another intersection could not widen it again.
void RecordingDc::restore_clip(const ClipRect& previous) {
    clip_ = previous;
    record("SelectClip " + clip_text(clip_));
}

Point RecordingDc::move_to(int x, int y) {
    record("MoveTo " + numbers({x, y}));
    return std::exchange(position_, Point{x, y});
}

// Moves the position to the end point, as a following line starts there; no pixels change.
bool RecordingDc::line_to(int x, int y) {
    record("LineTo " + numbers({x, y}));
    position_ = {x, y};
    return true;
}

// Fills [left, right) by [top, bottom) with the brush, limited to the context and the clip; the
// pen leaves no pixels. From left -2 to right 3 in a context 10 wide, columns 0 to 2 are filled.
bool RecordingDc::rectangle(int left, int top, int right, int bottom) {
    record("Rectangle " + numbers({left, top, right, bottom}));
    const ColorRef fill = brush_.hollow ? 0 : brush_.color;
    if (!brush_.hollow)
        for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width_); ++x)
                if (clip_allows(clip_, x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = fill;
    return true;
}

bool RecordingDc::ellipse(int left, int top, int right, int bottom) {
    record("Ellipse " + numbers({left, top, right, bottom}));
    return true;
}

bool RecordingDc::polygon(const Point* points, int count) {
    std::string line = "Polygon " + std::to_string(count);
    for (int i = 0; i < count; ++i) line += " " + numbers({points[i].x, points[i].y});
    record(line);
    return count >= 2;
}

bool RecordingDc::pat_blt(int x, int y, int width, int height, std::uint32_t rop) {
    record("PatBlt " + numbers({x, y, width, height}) + " " + hex(rop));
    // Three operations change pixels: kPatCopy with a solid brush, kBlackness and kWhiteness. Any
    // other rop, or kPatCopy with a hollow brush, leaves just the log line.
    const bool fills = (rop == kPatCopy && !brush_.hollow) || rop == kBlackness || rop == kWhiteness;
    const ColorRef fill = rop == kBlackness ? 0 : rop == kWhiteness ? 0xFFFFFF : brush_.color;
    if (fills)
        for (int r = std::max(y, 0); r < std::min(y + height, height_); ++r)
            for (int c = std::max(x, 0); c < std::min(x + width, width_); ++c)
                if (clip_allows(clip_, c, r)) pixels_[static_cast<std::size_t>(r) * width_ + c] = fill;
    return true;
}

ColorRef RecordingDc::set_pixel(int x, int y, ColorRef color) {
    record("SetPixel " + numbers({x, y}) + " " + hex(color));
    if (!inside(x, y)) return 0xFFFFFFFF;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
    return color;
}

// 0xFFFFFFFF marks a point outside the bitmap; copy_pixels relies on it to skip such points.
ColorRef RecordingDc::get_pixel(int x, int y) const {
    if (!in_bounds(x, y)) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool RecordingDc::text_out(int x, int y, std::string_view text) {
    record("TextOut " + numbers({x, y}) + " " + quoted(text));
    return true;
}

bool RecordingDc::ext_text_out(int x, int y, unsigned options, const Rect* clip,
                               std::string_view text) {
    std::string where = clip ? numbers({clip->left, clip->top, clip->right, clip->bottom}) : "-";
    record("ExtTextOut " + numbers({x, y}) + " " + hex(options) + " " + where + " " +
           quoted(text));
    return true;
}

int RecordingDc::draw_text(std::string_view text, const Rect& rect, unsigned format) {
    record("DrawText " + quoted(text) + " " +
           numbers({rect.left, rect.top, rect.right, rect.bottom}) + " " + hex(format));
    // The height of one line, whatever the format or the breaks in the text.
    return text_extent(text).cy;
}

// Each byte of text gets the same width, so results do not depend on installed fonts. A nonzero
// lfWidth wins; otherwise lfHeight 0 takes the set-up's cell, and another height scales its width:
// with a cell of 8 by 16 and lfHeight -32, 32 * 8 / 16 = 16, so "abc" measures 48 by 32. The max
// keeps very small fonts from measuring 0 wide.
Size RecordingDc::text_extent(std::string_view text) const {
    int height = font_.lfHeight == 0 ? setup_.char_height : std::abs(font_.lfHeight);
    int width = font_.lfWidth != 0 ? std::abs(font_.lfWidth)
                : font_.lfHeight == 0 ? setup_.char_width
                                      : std::max(1, height * setup_.char_width / setup_.char_height);
    return {static_cast<int>(text.size()) * width, height};
}

std::unique_ptr<Dc> RecordingDc::create_memory_dc(int width, int height) const {
    // Refused before the counter moves, so a failed call uses up no name and leaves no log line.
    if (width < 0 || height < 0) return nullptr;
    const std::string name = "mem" + std::to_string(++shared_->memory_contexts);
    shared_->lines.push_back("CreateMemoryDc " + name + " " + numbers({width, height}));
    return std::unique_ptr<Dc>(new RecordingDc(setup_, shared_, name, width, height));
}

bool RecordingDc::bit_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                          std::uint32_t rop) {
    // A source of another backend has no pixels to read here: it is logged as "?" and the call
    // returns false.
    const auto* from = dynamic_cast<const RecordingDc*>(&source);
    record("BitBlt " + numbers({x, y, width, height}) + " " + (from ? from->name_ : "?") + " " +
           numbers({sx, sy}) + " " + hex(rop));
    return from && copy_pixels(x, y, width, height, *from, sx, sy, width, height, rop);
}

bool RecordingDc::stretch_blt(int x, int y, int width, int height, const Dc& source, int sx, int sy,
                              int source_width, int source_height, std::uint32_t rop) {
    const auto* from = dynamic_cast<const RecordingDc*>(&source);
    record("StretchBlt " + numbers({x, y, width, height}) + " " + (from ? from->name_ : "?") + " " +
           numbers({sx, sy, source_width, source_height}) + " " + hex(rop));
    // Tested after the call is logged, so a refused stretch still shows in the log.
    if (!from || source_width <= 0 || source_height <= 0) return false;
    return copy_pixels(x, y, width, height, *from, sx, sy, source_width, source_height, rop);
}

// Nearest-pixel scaling: target column c reads source column c * source_width / width, rounded
// down, and rows likewise. Stretching 2 to 4 reads 0, 0, 1, 1; shrinking 4 to 2 reads 0, 2. With a
// zero or negative target size the loops do not reach the division.
bool RecordingDc::copy_pixels(int x, int y, int width, int height, const RecordingDc& from, int sx, int sy,
                              int source_width, int source_height, std::uint32_t rop) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            if (!inside(x + c, y + r)) continue;
            const int from_x = sx + static_cast<int>(static_cast<long long>(c) * source_width / width);
            const int from_y = sy + static_cast<int>(static_cast<long long>(r) * source_height / height);
            const ColorRef s = from.get_pixel(from_x, from_y);
            // Points off the source leave the target as it was, instead of storing the marker as a
            // colour.
            if (s == 0xFFFFFFFF) continue;
            ColorRef& d = pixels_[static_cast<std::size_t>(y + r) * width_ + x + c];
            // With kSrcAnd a mask blackens where it is 0 and keeps the target where it is
            // 0xFFFFFF; kSrcPaint can then add a picture over the black. Other rops copy the
            // source as it is.
            d = rop == kSrcAnd ? (d & s) : rop == kSrcPaint ? (d | s) : s;
        }
    return true;
}

}  // namespace korva::ui
