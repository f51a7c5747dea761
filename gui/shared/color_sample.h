// The frame of a colour sample: the rectangle's outline in a solid pen 4 pixels wide.
#pragma once

#include "platform/ui/core/device_context.h"

namespace korva::gui {

void DrawColorSample(korva::ui::Dc& dc, int left, int top, int right, int bottom, korva::ui::ColorRef color);

}  // namespace korva::gui
