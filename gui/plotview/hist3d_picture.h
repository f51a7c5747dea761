// The whole picture of a 3D histogram window: a stretched or moved floor can reach past the
// window, and what is printed, copied or saved holds everything the chart draws, not only the
// part the window shows.
#pragma once

#include "gui/plotview/hist3d_chart.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/core/dib.h"

namespace korva::gui {

// What the chart draws for a client area of the given size (from its top left, unscrolled), in
// the client's pixels: the client area, widened to every pixel drawn past it (and a border).
korva::ui::Rect Hist3dExtent(C3DHistChart& chart, const korva::ui::Dc& like, korva::ui::Size client,
                             korva::ui::ColorRef background);

// The chart drawn for a client area of the given size (from its top left, unscrolled) on the
// background: the client area, widened to whatever the chart draws beyond it. like makes the
// memory picture. Empty when no picture can be made.
korva::ui::Dib WholeHist3dPicture(C3DHistChart& chart, const korva::ui::Dc& like, korva::ui::Size client,
                                  korva::ui::ColorRef background);

}  // namespace korva::gui
