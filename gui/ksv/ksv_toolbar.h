// KSV's toolbar: its sixteen places in order (files, pictures, the plots' colours and fonts,
// zoom, three analyses, About) with the program's own images, and its four status panes.
#pragma once

#include <vector>

#include "platform/ui/qt/main_frame.h"

namespace korva::ksv {

inline constexpr int kToolbarId = 2;

ui::ToolbarSpec KsvToolbar();
// The message pane, then the two read-out panes at twice their blank texts' widths, then one of
// no width; each pane shows its text.
void SetKsvStatusPanes(ui::MainFrame& frame);

}  // namespace korva::ksv
