// The colour combo box.
#include "gui/plotbase/color_combo_box.h"

#include "platform/ui/core/device_context.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;

int Sum(ColorRef c) { return korva::ui::red_of(c) + korva::ui::green_of(c) + korva::ui::blue_of(c); }

}  // namespace

int CColorComboBox::AddColour(ColorRef colour) {
    const int n = controls_.item_count(id_);
    int at = 0;
    while (at < n && Sum(static_cast<ColorRef>(controls_.item_data(id_, at))) <= Sum(colour)) ++at;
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

bool CColorComboBox::SelectedColour(ColorRef& colour) const {
    const auto chosen = controls_.selection(id_);
    if (chosen.empty() || chosen.front() < 0) return false;
    colour = static_cast<ColorRef>(controls_.item_data(id_, chosen.front()));
    return true;
}

void CColorComboBox::DrawItem(const korva::ui::DrawItem& item) {
    if (!item.dc || item.item_id < 0) return;
    korva::ui::Dc& dc = *item.dc;
    const korva::ui::Rect r = item.item_rect;
    const bool selected = (item.state & korva::ui::kOdsSelected) != 0;
    const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Solid, 1, selected ? 0u : 0xFFFFFFu});
    const korva::ui::Brush brush = dc.select_brush({false, 0xFFFFFF});
    dc.rectangle(r.left, r.top, r.right, r.bottom);
    dc.select_pen({korva::ui::PenStyle::Null, 1, 0});
    dc.select_brush({false, static_cast<ColorRef>(item.item_data)});
    dc.rectangle(r.left + 3, r.top + 3, r.right - 2, r.bottom - 2);
    dc.select_brush(brush);
    dc.select_pen(pen);
}

}  // namespace korva::gui
