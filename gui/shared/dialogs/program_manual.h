// The program's manual, opened with the desktop's program for its kind of file. When the file is
// not where it is looked for, one box says that the manual is not installed and names that path.
#pragma once

#include <string>

#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

// False when the manual could not be shown (the box has then been shown when it is missing).
bool OpenProgramManual(korva::ui::UiSession& session, const std::string& path, const std::string& caption);

}  // namespace korva::gui
