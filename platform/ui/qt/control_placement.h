// Where a template's controls go in pixels. Each control starts at its template rectangle in the
// dialog units of the window's font; a drop-down combo keeps only its closed height (the rest of
// its template height is its dropped list). A control whose text needs more width than its
// rectangle grows to the right, and the window with it, unless the wider control would meet a
// neighbour it does not already meet or leave a frame it lies in; then the window's units are
// widened until every such text fits in its scaled rectangle.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/dialog_template.h"
#include "platform/ui/qt/dialog_units.h"

namespace korva::ui {

struct ControlNeeds {
    int width = 0;          // the pixels its text needs across (0: no text to fit)
    int closed_height = 0;  // combos: the closed box's height in pixels
};

struct ControlPlacement {
    DialogUnits units;
    std::vector<Rect> rects;      // one per template control, in its order
    std::vector<int> list_heights;  // combos: the dropped list's height in pixels, else 0
    Size window;
};

bool is_combo(ControlKind kind);
bool is_frame(ControlKind kind);  // a captioned frame holding other controls
bool overlap(const Rect& a, const Rect& b);
bool contains(const Rect& outer, const Rect& inner);

ControlPlacement place_controls(const DialogTemplate& layout, DialogUnits units, const std::vector<ControlNeeds>& needs);

}  // namespace korva::ui
