/*
 * Turns a widget into a 24-bit bitmap block by one of two routes that both end in BlockOf. A
 * client capture of a View copies its backing image as last drawn; a whole window, or a client
 * capture of another widget, is rendered afresh by grab. Failures come back as an empty block, so
 * callers test empty().
 */
#include "gui/shared/dialogs/window_capture.h"

#include <QImage>
#include <QWidget>

#include "platform/ui/qt/view.h"

namespace korva::gui {
namespace {

// The block of an image: a 40-byte header and 24-bit rows, bottom row first, filled straight from
// the image's scan lines.
DibBlock BlockOf(const QImage& source) {
    // Both accepted formats hold one 32-bit QRgb per pixel, which the cast of the scan lines below
    // relies on. Alpha is dropped.
    const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    DibBlock block = NewDibBlock(image.width(), image.height());
    if (block.empty()) return {};
    const std::size_t bitsAt = FindDIBBits(block);
    // The row length is taken from the block so that it includes the padding to four bytes: 5
    // pixels fill 15 bytes of a 16-byte row.
    const std::size_t rowBytes = (block.size() - bitsAt) / static_cast<std::size_t>(image.height());
    std::uint8_t* rows = block.data() + bitsAt;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = rows + static_cast<std::size_t>(image.height() - 1 - y) * rowBytes;
        for (int x = 0; x < image.width(); ++x, out += 3) {
            out[0] = static_cast<std::uint8_t>(qBlue(in[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
            out[2] = static_cast<std::uint8_t>(qRed(in[x]));
        }
    }
    return block;
}

}  // namespace

DibBlock CopyWindowToDIB(QWidget* window, std::int16_t mode) {
    if (!window || (mode != kCaptureWindow && mode != kCaptureClient)) return {};
    if (mode == kCaptureClient)
        if (auto* view = dynamic_cast<korva::ui::View*>(window)) {
            const QImage* backing = view->backing().raster();
            // A view without a raster backing gives an empty block; it does not fall back to grab.
            return backing ? BlockOf(*backing) : DibBlock{};
        }
    return BlockOf(window->grab().toImage());
}

}  // namespace korva::gui
