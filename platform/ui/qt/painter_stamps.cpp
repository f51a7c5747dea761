// Small pictures put at many places straight into the image: the picture's pixels that change
// what they cover are listed once and written at every place; when every one of them writes the
// same colour whatever it covers, each place is drawn once, in the order the image lies.
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {
namespace {

// A pixel of the picture that changes what it covers: covered = (covered & keep) | set.
struct StampPixel {
    int dx, dy;
    QRgb keep, set;
};

// The marks of the places stay within this many bytes per place (fewer places: drawn in turn).
constexpr std::size_t kMarkBytesPerPlace = 8;

bool covers(const QImage* image, int width, int height) {
    return image && image->format() == QImage::Format_RGB32 && image->width() >= width && image->height() >= height;
}

QRgb pixel_of(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

}  // namespace

void PainterDc::stamp_images(std::span<const Point> places, int width, int height, const Dc* mask, const Dc& image) {
    const auto* from_image = dynamic_cast<const PainterDc*>(&image);
    const auto* from_mask = mask ? dynamic_cast<const PainterDc*>(mask) : nullptr;
    const QImage* set_bits = from_image && from_image != this ? from_image->raster() : nullptr;
    const QImage* keep_bits = from_mask && from_mask != this ? from_mask->raster() : nullptr;
    QImage* target = raster_for_writing();
    if (width <= 0 || height <= 0 || !target || target->format() != QImage::Format_RGB32 ||
        !covers(set_bits, width, height) || (mask && !covers(keep_bits, width, height))) {
        Dc::stamp_images(places, width, height, mask, image);
        return;
    }
    std::vector<StampPixel> pixels;
    bool one_colour = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb keep = keep_bits ? pixel_of(*keep_bits, x, y) : 0xFFFFFFFFu;
            const QRgb set = pixel_of(*set_bits, x, y);
            // Every pixel of a 32-bit RGB image is opaque: setting only the alpha bits and
            // keeping all leaves it as it is.
            if (keep == 0xFFFFFFFFu && (set & 0x00FFFFFFu) == 0) continue;
            if ((keep & ~set) != 0 || (!pixels.empty() && set != pixels.front().set)) one_colour = false;
            pixels.push_back({x, y, keep, set});
        }
    const Rect cut = intersect_clip(clip_, {0, 0, target->width(), target->height()}).rect;
    if (pixels.empty() || cut.right <= cut.left || cut.bottom <= cut.top) return;
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    auto stamp = [&](int px, int py) {
        const bool inside = px >= cut.left && px + width <= cut.right && py >= cut.top && py + height <= cut.bottom;
        for (const StampPixel& q : pixels) {
            const int x = px + q.dx, y = py + q.dy;
            if (!inside && (x < cut.left || x >= cut.right || y < cut.top || y >= cut.bottom)) continue;
            QRgb& covered = reinterpret_cast<QRgb*>(bits + y * stride)[x];
            covered = (covered & q.keep) | q.set;
        }
    };
    // The corners of the places that reach the cut.
    const int first_x = cut.left - width + 1, first_y = cut.top - height + 1;
    const auto reaches = [&](const Point& p) { return p.x >= first_x && p.x < cut.right && p.y >= first_y && p.y < cut.bottom; };
    // The part of the cut the places' pictures can reach: a few places close together (the
    // cases of a brush) are marked over their own box rather than the whole cut.
    int low_x = cut.right, low_y = cut.bottom, high_x = first_x - 1, high_y = first_y - 1;
    for (const Point& p : places)
        if (reaches(p)) low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x), low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
    if (high_x < low_x) return;
    const Rect box{std::max(cut.left, low_x), std::max(cut.top, low_y), std::min(cut.right, high_x + width),
                   std::min(cut.bottom, high_y + height)};
    // The marks' corner: the places whose pictures reach the box.
    const int mark_x = box.left - width + 1, mark_y = box.top - height + 1;
    const std::size_t span = static_cast<std::size_t>(box.right - mark_x), rows = static_cast<std::size_t>(box.bottom - mark_y);
    if (!one_colour || span * rows > kMarkBytesPerPlace * places.size()) {
        for (const Point& p : places)
            if (reaches(p)) stamp(p.x, p.y);
        return;
    }
    // One colour written whatever is covered: neither the order of the places nor a repeat
    // changes the picture, which is that colour wherever a place puts one of the picture's
    // pixels. So the places are marked, and each row of the box takes the colour where the
    // marks, shifted by those pixels, cover it (eight marks a word).
    const std::size_t padded = span * rows + sizeof(std::uint64_t);
    std::vector<std::uint8_t> marked(padded, 0);
    for (const Point& p : places)
        if (reaches(p)) marked[static_cast<std::size_t>(p.y - mark_y) * span + static_cast<std::size_t>(p.x - mark_x)] = 1;
    const std::size_t box_width = static_cast<std::size_t>(box.right - box.left);
    const std::size_t words = (box_width + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
    std::vector<std::uint64_t> covered(words);
    const QRgb colour = pixels.front().set;
    for (int y = box.top; y < box.bottom; ++y) {
        std::fill(covered.begin(), covered.end(), 0);
        for (const StampPixel& q : pixels) {
            // The marks whose place puts this pixel at (box.left, y): row y - dy, column left - dx.
            const std::uint8_t* from = marked.data() + static_cast<std::size_t>(y - q.dy - mark_y) * span +
                                       static_cast<std::size_t>(box.left - q.dx - mark_x);
            for (std::size_t w = 0; w < words; ++w) {
                std::uint64_t eight;
                std::memcpy(&eight, from + w * sizeof eight, sizeof eight);
                covered[w] |= eight;
            }
        }
        const auto* marks = reinterpret_cast<const std::uint8_t*>(covered.data());
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride) + box.left;
        // Without jumps: the marks of many places follow no pattern.
        for (std::size_t x = 0; x < box_width; ++x) {
            const QRgb take = 0u - static_cast<QRgb>(marks[x]);
            line[x] = (line[x] & ~take) | (colour & take);
        }
    }
}

}  // namespace korva::ui
