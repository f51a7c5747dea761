// The colour combo box of the plot dialogs: an owner-drawn drop-down list whose items are
// colours (kept as their item data), in the order of their red + green + blue sums, each drawn
// as a swatch of its colour.
#pragma once

#include "platform/ui/core/draw_item.h"
#include "platform/ui/core/gdi_types.h"
#include "platform/ui/qt/control_set.h"

namespace korva::gui {

class CColorComboBox {
public:
    CColorComboBox(korva::ui::ControlSet& controls, int id) : controls_(controls), id_(id) {}

    int Id() const { return id_; }
    // Inserts the colour at its place by the sum of its parts; its index.
    int AddColour(korva::ui::ColorRef colour);
    // The 27 colours whose parts are each 0, 128 or 255.
    void AddBasicColours();
    // The index of the colour, -1 when absent.
    int FindColour(korva::ui::ColorRef colour) const;
    // The chosen colour; false when none is chosen.
    bool SelectedColour(korva::ui::ColorRef& colour) const;
    // Draws an item of the combo (its draw-item record): the swatch inside a white border, the
    // selected item framed in black.
    static void DrawItem(const korva::ui::DrawItem& item);

private:
    korva::ui::ControlSet& controls_;
    int id_;
};

}  // namespace korva::gui
