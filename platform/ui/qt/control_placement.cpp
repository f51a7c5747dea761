// Placing a template's controls so their texts fit.
#include "platform/ui/qt/control_placement.h"

#include <algorithm>

namespace korva::ui {
namespace {

constexpr int kRightMarginUnits = 4;  // between a grown control and the window's edge
constexpr int kMaxWidenings = 16;

// Whether control i may take the rectangle grown: it meets the same neighbours as before and stays
// inside every frame that held it.
bool may_grow(const DialogTemplate& layout, const std::vector<Rect>& rects, std::size_t i, const Rect& grown) {
    for (std::size_t j = 0; j < rects.size(); ++j) {
        if (j == i) continue;
        // Neighbours that already overlap do not stop the growth; only a change does, meaning a
        // control newly met.
        if (overlap(grown, rects[j]) != overlap(rects[i], rects[j])) return false;
        if (is_frame(layout.controls[j].kind) && contains(rects[j], rects[i]) && !contains(rects[j], grown)) return false;
    }
    return true;
}

}  // namespace

bool is_combo(ControlKind kind) { return kind == ControlKind::Combo || kind == ControlKind::OwnerCombo; }

bool is_frame(ControlKind kind) { return kind == ControlKind::GroupBox; }

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

ControlPlacement place_controls(const DialogTemplate& layout, DialogUnits units, const std::vector<ControlNeeds>& needs) {
    const std::size_t count = layout.controls.size();
    ControlPlacement out;
    for (int attempt = 0; attempt <= kMaxWidenings; ++attempt) {
        // Each attempt starts again from the template rectangles, so growth made under narrower
        // units is dropped.
        out.units = units;
        out.rects.assign(count, {});
        out.list_heights.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const ControlTemplate& c = layout.controls[i];
            Rect r = units.rect(c.units);
            if (is_combo(c.kind) && i < needs.size() && needs[i].closed_height > 0) {
                // A template height of 60 with a closed height of 20 leaves 40 for the list, and
                // never less than 0.
                out.list_heights[i] = std::max(r.height() - needs[i].closed_height, 0);
                r.bottom = r.top + needs[i].closed_height;
            }
            out.rects[i] = r;
        }
        int wanted_base_x = 0;
        for (std::size_t i = 0; i < count && i < needs.size(); ++i) {
            Rect& r = out.rects[i];
            if (needs[i].width <= r.width()) continue;
            Rect grown = r;
            grown.right = r.left + needs[i].width;
            // Controls are taken in template order, so a later one is tested against neighbours
            // that may have grown already.
            if (may_grow(layout, out.rects, i, grown)) {
                r = grown;
                continue;
            }
            const int unit_width = layout.controls[i].units.width();
            // The smallest base, rounded up, at which the text fits: 90 pixels in 40 units gives
            // (360 + 39) / 40 = 9, and 40 * 9 / 4 = 90. The largest such base wins.
            if (unit_width > 0) wanted_base_x = std::max(wanted_base_x, (needs[i].width * 4 + unit_width - 1) / unit_width);
        }
        // Ends once no blocked control asks for more width; after 16 widenings the last layout
        // stands.
        if (wanted_base_x == 0 || attempt == kMaxWidenings) break;
        // Grows by at least 1, so every attempt makes progress even if the wanted base is no
        // larger than the current one.
        units.base_x = std::max(units.base_x + 1, wanted_base_x);
    }
    out.window = {units.x(layout.width_units), units.y(layout.height_units)};
    // Only controls reaching past the template's width enlarge the window, and the furthest one
    // decides.
    for (const Rect& r : out.rects)
        if (r.right > units.x(layout.width_units)) out.window.cx = std::max(out.window.cx, r.right + units.x(kRightMarginUnits));
    return out;
}

}  // namespace korva::ui
