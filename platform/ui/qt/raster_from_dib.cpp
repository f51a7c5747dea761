// Memory contexts of the painter backends made from a bitmap: its rows copied straight into the
// image (24- and 32-bit rows without a per-pixel call), and the preview's made on its page.
#include <QImage>

#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/preview_dc.h"

namespace korva::ui {

std::unique_ptr<Dc> PainterDc::memory_dc_from_dib(const Dib& dib) const {
    if (!dib_has_pixels(dib)) return std::make_unique<RasterDc>(0, 0);
    auto dc = std::make_unique<RasterDc>(dib.width, dib.height);
    QImage& image = dc->image();
    if (image.isNull()) return nullptr;
    const std::size_t row_bytes = static_cast<std::size_t>(dib.row_bytes());
    const int step = dib.bit_count / 8;
    for (int y = 0; y < dib.height; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = dib.bits.data() + static_cast<std::size_t>(dib.height - 1 - y) * row_bytes;
        if (step >= 3) {
            for (int x = 0; x < dib.width; ++x, in += step) out[x] = qRgb(in[2], in[1], in[0]);
        } else {
            for (int x = 0; x < dib.width; ++x) {
                const ColorRef c = dib.pixel(x, y);
                out[x] = qRgb(red_of(c), green_of(c), blue_of(c));
            }
        }
    }
    return dc;
}

std::unique_ptr<Dc> PreviewDc::memory_dc_from_dib(const Dib& dib) const {
    // Like every memory bitmap of the preview: in printer units, scaled by the copy.
    return page_->memory_dc_from_dib(dib);
}

}  // namespace korva::ui
