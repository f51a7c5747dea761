// The framework's accelerator table, the one both programs install at start: the keys of File
// New, Open, Save and Print, of the Edit commands (each with its older second key), of the pane
// switches and of help.
#pragma once

#include <vector>

#include "platform/ui/qt/main_frame.h"

namespace korva::ui {

const std::vector<Accelerator>& standard_accelerators();

}  // namespace korva::ui
