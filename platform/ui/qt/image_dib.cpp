// Image and Dib conversion by rows.
#include "platform/ui/qt/image_dib.h"

#include <vector>

namespace korva::ui {

// Copies pixels one by one between QImage and Dib, using 32-bit RGB rows on the toolkit's side.
// Only red, green and blue are carried across, so transparency does not survive the trip.
Dib dib_from_image(const QImage& source) {
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // Row-major, w pixels to a row: with w = 3, pixel (1, 2) lands at 2 * 3 + 1 = 7. The cast
    // widens the product before it can overflow int.
    std::vector<ColorRef> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y) * w + x] = rgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
    return dib_from_pixels(w, h, pixels.data());
}

QImage image_from_dib(const Dib& dib) {
    if (!dib_has_pixels(dib)) return QImage();  // a damaged bitmap has no rows to read
    QImage image(dib.width, dib.height, QImage::Format_RGB32);
    for (int y = 0; y < dib.height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < dib.width; ++x) {
            const ColorRef c = dib.pixel(x, y);
            // qRgb also sets the top byte to 255, as Format_RGB32 expects.
            row[x] = qRgb(red_of(c), green_of(c), blue_of(c));
        }
    }
    return image;
}

}  // namespace korva::ui
