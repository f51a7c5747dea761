// Smoothed lines of the matrix's cells.
#include "gui/plotview/mat_plot_object.h"

namespace korva::gui {

void CMatPlotObject::InheritLines() {}

}  // namespace korva::gui
