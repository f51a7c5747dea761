// The whole picture of a 3D histogram window: a stretched or moved floor can reach past the
// window, and what is printed, copied or saved holds everything the chart draws, not only the
// part the window shows.
#pragma once

#include "gui/plotview/hist3d_chart.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/core/dib.h"

namespace korva::gui {

// Where the chart may draw for a client area of the given size (from its top left, unscrolled):
// the client area, widened by the floor's reach, the walls and bars above and below it, and the
// room of its longest label and scale text. Empty when it cannot be measured.
korva::ui::Rect Hist3dCanvas(C3DHistChart& chart, const korva::ui::Dc& like, korva::ui::Size client);

// The chart drawn for a client area of the given size (from its top left, unscrolled) on the
// background: the client area, widened to whatever the chart draws beyond it. like makes the
// memory picture. Empty when no picture can be made.
korva::ui::Dib WholeHist3dPicture(C3DHistChart& chart, const korva::ui::Dc& like, korva::ui::Size client,
                                  korva::ui::ColorRef background);

}  // namespace korva::gui
