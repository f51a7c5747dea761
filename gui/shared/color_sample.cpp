/*
 * Draws a rectangle after constructing the pen on the same dc, since MyRectangle is not passed the
 * colour.
 */
#include "gui/shared/color_sample.h"

#include "gui/shared/drawing/anacore_dc.h"

namespace korva::gui {

void DrawColorSample(korva::ui::Dc& dc, int left, int top, int right, int bottom, korva::ui::ColorRef color) {
    korva::ui::SelectedPen pen(dc, {korva::ui::PenStyle::Solid, 4, color});
    MyRectangle(AsAnacoreDc(dc), 0, left, top, right, bottom);
}

}  // namespace korva::gui
