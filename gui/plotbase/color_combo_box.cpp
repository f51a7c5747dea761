// The colour combo box.
#include "gui/plotbase/color_combo_box.h"

#include "platform/ui/core/device_context.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;

// The sum runs from 0 for black to 765 for white.
int Sum(ColorRef c) { return korva::ui::red_of(c) + korva::ui::green_of(c) + korva::ui::blue_of(c); }

}  // namespace

// Steps past the items that do not sort after the new colour, so it lands behind those of the same
// sum: among sums 0, 128, 255 and 383 a colour of sum 255 goes in at index 3. A colour already in
// the list is inserted again.
int CColorComboBox::AddColour(ColorRef colour) {
    const int n = controls_.item_count(id_);
    int at = 0;
    while (at < n && CompareItem(static_cast<ColorRef>(controls_.item_data(id_, at)), colour) <= 0) ++at;
    return controls_.insert_item(id_, at, "", colour);
}

void CColorComboBox::AddBasicColours() {
    const int parts[] = {0, 128, 255};
    for (int r : parts)
        for (int g : parts)
            for (int b : parts) AddColour(korva::ui::rgb(r, g, b));
}

int CColorComboBox::FindColour(ColorRef colour) const {
    for (int i = 0; i < controls_.item_count(id_); ++i)
        if (static_cast<ColorRef>(controls_.item_data(id_, i)) == colour) return i;
    return -1;
}

// On false the caller's colour keeps its old value.
bool CColorComboBox::SelectedColour(ColorRef& colour) const {
    const auto chosen = controls_.selection(id_);
    if (chosen.empty() || chosen.front() < 0) return false;
    colour = static_cast<ColorRef>(controls_.item_data(id_, chosen.front()));
    return true;
}

// Two different colours of equal sum give -1 whichever comes first, which is why AddColour puts a
// new colour behind its equals.
int CColorComboBox::CompareItem(ColorRef a, ColorRef b) {
    if (a == b) return 0;
    return Sum(a) > Sum(b) ? 1 : -1;
}

void CColorComboBox::DrawItem(const korva::ui::DrawItem& item) {
    if (!item.dc || item.item_id < 0) return;
    korva::ui::Dc& dc = *item.dc;
    const korva::ui::Rect r = item.item_rect;
    const auto c = static_cast<ColorRef>(item.item_data);
    const bool selected = (item.state & korva::ui::kOdsSelected) != 0;
    const auto frame = [&](ColorRef colour) {
        const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Solid, 1, colour});
        const korva::ui::Brush brush = dc.select_brush({true, 0});
        dc.rectangle(r.left, r.top, r.right, r.bottom);
        dc.select_brush(brush);
        dc.select_pen(pen);
    };
    if (item.action & korva::ui::kOdaDrawEntire) {
        const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Null, 1, 0});
        const korva::ui::Brush brush = dc.select_brush({false, c});
        // With a null pen a GDI rectangle comes out one pixel smaller each way, so the extra pixel
        // lets the fill reach the item's right and bottom edges.
        dc.rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        dc.select_brush(brush);
        dc.select_pen(pen);
    }
    // A full draw has just repainted the swatch, so the old frame needs painting over only when
    // select is the sole action. Colour (255, 128, 0) gets the frame (0, 127, 255).
    if (selected && (item.action & (korva::ui::kOdaDrawEntire | korva::ui::kOdaSelect)))
        frame(korva::ui::rgb(255 - korva::ui::red_of(c), 255 - korva::ui::green_of(c), 255 - korva::ui::blue_of(c)));
    else if (!selected && item.action == korva::ui::kOdaSelect)
        frame(c);
}

}  // namespace korva::gui
