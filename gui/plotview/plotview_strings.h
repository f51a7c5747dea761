// plotview's string table: the shared data side's texts of the graphics build and the
// program's own.
#pragma once

#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

void InstallPlotviewStrings(korva::ui::UiSession& session);
// Those of the box-plot, grouped-plot and 3D windows (run by InstallPlotviewStrings).
void InstallPlotviewViewStrings(korva::ui::UiSession& session);
// The framework's "Insufficient memory to perform operation." under the program's caption.
void ReportMemoryError(korva::ui::UiSession& session);

}  // namespace korva::gui
