// Clipboard images through the toolkit's image type.
#include "platform/ui/qt/clipboard_dib.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

#include "platform/ui/qt/view.h"

namespace korva::ui {

QImage image_of_dib(const Dib& dib) {
    QImage image(std::max(dib.width, 0), std::max(dib.height, 0), QImage::Format_RGB32);
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            const ColorRef c = dib.pixel(x, y);
            image.setPixel(x, y, qRgb(red_of(c), green_of(c), blue_of(c)));
        }
    return image;
}

void set_clipboard_dib(const Dib& dib) { QGuiApplication::clipboard()->setImage(image_of_dib(dib)); }

std::optional<Dib> clipboard_dib() {
    const QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    std::vector<ColorRef> pixels(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            pixels[static_cast<std::size_t>(y) * image.width() + x] = rgb(qRed(c), qGreen(c), qBlue(c));
        }
    return dib_from_pixels(image.width(), image.height(), pixels.data());
}

bool save_view_bitmap(View& view, const std::string& path) {
    return write_dib_file(path, view.capture());
}

void copy_view_to_clipboard(View& view) { set_clipboard_dib(view.capture()); }

}  // namespace korva::ui
