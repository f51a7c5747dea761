// The raster context: an image it owns, one painter kept open across drawing calls, band shifts.
#include "platform/ui/qt/painter_dc.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/qt/image_dib.h"

namespace korva::ui {

RasterDc::RasterDc(int width, int height, ColorRef fill)
    : image_(std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)) {
    image_->fill(qRgb(red_of(fill), green_of(fill), blue_of(fill)));
}

RasterDc::~RasterDc() = default;

const QImage* RasterDc::raster() const {
    finish_painting();
    return image_.get();
}

QImage* RasterDc::raster_for_writing() {
    finish_painting();
    return image_.get();
}

QImage& RasterDc::image() {
    finish_painting();
    return *image_;
}

int RasterDc::width() const { return image_->width(); }
int RasterDc::height() const { return image_->height(); }
QPaintDevice& RasterDc::device() const { return *image_; }

// One painter stays open across drawing calls (opening one, or saving and restoring its state,
// costs far more than a small drawing); each call sets the clip, mode, pen and brush it needs
// where they differ from the last. Reading the image, or copying into it, ends it first.
QPainter& RasterDc::begin_painting() {
    if (!painter_) painter_ = std::make_unique<QPainter>(image_.get());
    return *painter_;
}

void RasterDc::end_painting(QPainter&) {}

void RasterDc::finish_painting() const {
    if (!painter_) return;
    painter_->end();
    painter_.reset();
    forget_painter_state();
}

Rect RasterDc::shift_band(const Rect& band, int dx, int dy) {
    QImage& img = image();
    const Rect area{std::max(band.left, 0), std::max(band.top, 0), std::min(band.right, width()),
                    std::min(band.bottom, height())};
    if (area.width() <= 0 || area.height() <= 0 || (dx == 0 && dy == 0)) return {};
    // A move as large as the band uncovers all of it; a slanted move uncovers an L whose
    // bounds are the band.
    if (std::abs(dx) >= area.width() || std::abs(dy) >= area.height()) return area;
    const bool slanted = dx != 0 && dy != 0;
    const int row_pixels = area.width() - std::abs(dx);
    const int from_x = area.left + std::max(-dx, 0), to_x = area.left + std::max(dx, 0);
    auto move_row = [&](int y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(img.constScanLine(y - dy)) + from_x;
        QRgb* to = reinterpret_cast<QRgb*>(img.scanLine(y)) + to_x;
        std::memmove(to, from, static_cast<std::size_t>(row_pixels) * sizeof(QRgb));
    };
    // Rows are taken in the order that reads each source row before it is overwritten.
    if (dy > 0)
        for (int y = area.bottom - 1; y >= area.top + dy; --y) move_row(y);
    else
        for (int y = area.top; y < area.bottom + dy; ++y) move_row(y);
    if (slanted) return area;
    if (dy != 0)
        return dy > 0 ? Rect{area.left, area.top, area.right, area.top + dy}
                      : Rect{area.left, area.bottom + dy, area.right, area.bottom};
    return dx > 0 ? Rect{area.left, area.top, area.left + dx, area.bottom}
                  : Rect{area.right + dx, area.top, area.right, area.bottom};
}

Dib RasterDc::to_dib() const { return dib_from_image(*raster()); }

}  // namespace korva::ui
