// Shows a recent-file list in the frame's File menu: the actions of commands 57616 and on get
// the entries' texts; those past the list are hidden, and an empty list shows the first entry
// greyed as "Recent File".
#pragma once

#include "platform/ui/core/recent_files.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::ui {

void show_recent_files(MainFrame& frame, const RecentFiles& files, int entries, int width);

}  // namespace korva::ui
