// The layer's drawing names as the drawing library uses them.
#pragma once

#include "platform/ui/core/device_context.h"

namespace korva::gui {

using korva::ui::ColorRef;
using korva::ui::Dc;
using korva::ui::LogFont;
using korva::ui::Point;
using korva::ui::Rect;

}  // namespace korva::gui
