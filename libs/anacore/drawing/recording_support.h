// Test helpers: a recording device context handed to the drawing exports.
#pragma once

#include <string>
#include <vector>

#include "anacore/drawing_types.h"
#include "platform/ui/core/recording_dc.h"

namespace anacore_test {

inline anacore_dc* as_arg(korva::ui::Dc& dc) { return reinterpret_cast<anacore_dc*>(&dc); }

using Calls = std::vector<std::string>;

}  // namespace anacore_test
