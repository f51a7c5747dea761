// The colour combo box of the plot dialogs: an owner-drawn drop-down list whose items are
// colours (kept as their item data), in the order of their red + green + blue sums, each drawn
// as a swatch of its colour, the selected one framed in its inverse colour.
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
    static constexpr int kItemHeight = 20;
    // Draws an item of the combo (its draw-item record): the whole item filled with its colour;
    // selected, a one-pixel frame in the inverse colour, which its own colour removes again.
    static void DrawItem(const korva::ui::DrawItem& item);
    // The order of two colours: by the sum of their parts; of equal sums the first sorts first.
    static int CompareItem(korva::ui::ColorRef a, korva::ui::ColorRef b);

private:
    korva::ui::ControlSet& controls_;
    int id_;
};

}  // namespace korva::gui
