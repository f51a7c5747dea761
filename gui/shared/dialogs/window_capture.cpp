#include "gui/shared/dialogs/window_capture.h"

#include <QImage>
#include <QWidget>

#include <vector>

#include "platform/ui/qt/view.h"

namespace korva::gui {
namespace {

DibBlock GrabWidget(QWidget& widget) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
    std::vector<korva::ui::ColorRef> pixels(static_cast<std::size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels[static_cast<std::size_t>(y) * image.width() + x] = korva::ui::rgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
    return DibToBlock(korva::ui::dib_from_pixels(image.width(), image.height(), pixels.data()));
}

}  // namespace

DibBlock CopyWindowToDIB(QWidget* window, std::int16_t mode) {
    if (!window || (mode != kCaptureWindow && mode != kCaptureClient)) return {};
    if (mode == kCaptureClient)
        if (auto* view = dynamic_cast<korva::ui::View*>(window)) return DibToBlock(view->capture());
    return GrabWidget(*window);
}

}  // namespace korva::gui
