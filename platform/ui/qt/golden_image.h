// Test helper: compares a drawn image with its golden .bmp (and rewrites the golden when
// KORVA_WRITE_GOLDENS is set, to be looked at and committed by hand).
#pragma once

#include <string>

#include "platform/ui/core/dib.h"

namespace korva::ui {

// "" when equal, else what differs.
std::string compare_with_golden(const Dib& image, const std::string& golden_path);

}  // namespace korva::ui
