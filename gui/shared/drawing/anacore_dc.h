// The one place where a drawing context of the window layer is handed to anacore32, whose
// drawing exports take it as an opaque pointer.
#pragma once

#include "anacore32.h"
#include "platform/ui/core/device_context.h"

namespace korva::gui {

inline anacore_dc* AsAnacoreDc(korva::ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

}  // namespace korva::gui
