// Logical fonts as Qt fonts: pixel heights, every face mapped onto one of the layer's own font
// files (font_files.h): "Times New Roman" onto Liberation Serif, "Arial" and "MS Sans Serif" onto
// Liberation Sans, "Courier New" onto Liberation Mono, any other face by its pitch and family; no
// antialiasing.
#pragma once

#include <QFont>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

QFont qt_font(const LogFont& font);

// Face names callers use, as the families the layer registered.
QString mapped_face(const char* face, std::uint8_t pitch_and_family);

}  // namespace korva::ui
