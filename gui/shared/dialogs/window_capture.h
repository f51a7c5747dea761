// The picture of a window as a bitmap block, taken from the window itself and never from the
// screen: mode 2 (client area) a view's backing image, mode 1 (whole window) the widget with its
// child controls rendered.
#pragma once

#include <cstdint>

#include "gui/shared/window_bitmaps.h"

class QWidget;

namespace korva::gui {

inline constexpr std::int16_t kCaptureWindow = 1;
inline constexpr std::int16_t kCaptureClient = 2;

// An empty block for a null window, another mode or a failure.
DibBlock CopyWindowToDIB(QWidget* window, std::int16_t mode);

}  // namespace korva::gui
