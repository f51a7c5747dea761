// Bitmaps between the toolkit's image type and Dib, pixel for pixel (32-bit images).
#pragma once

#include <QImage>

#include "platform/ui/core/dib.h"

namespace korva::ui {

Dib dib_from_image(const QImage& image);
QImage image_from_dib(const Dib& dib);

}  // namespace korva::ui
