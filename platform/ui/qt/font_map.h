// Logical fonts as Qt fonts: pixel heights, the faces the programs name mapped to the installed
// metric-compatible ones ("Times New Roman" to Liberation Serif, "Arial" and "MS Sans Serif" to
// Liberation Sans), no antialiasing.
#pragma once

#include <QFont>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

QFont qt_font(const LogFont& font);

// Face names callers use, as installed families.
QString mapped_face(const char* face, std::uint8_t pitch_and_family);

}  // namespace korva::ui
