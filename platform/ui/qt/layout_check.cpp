// Checking a built window's layout against its template.
#include "platform/ui/qt/layout_check.h"

#include <QComboBox>
#include <QWidget>

#include "platform/ui/qt/control_fit.h"
#include "platform/ui/qt/control_placement.h"
#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/owner_drawn_list.h"

namespace korva::ui {
namespace {

// Compares the widgets as built, in pixels, with the template they came from, in its own units,
// and gathers a line of text for each fault. Single controls are tested for text width, window
// edges and combo height; pairs are then tested for overlap and nesting. The two unit systems are
// never compared with each other: a relation between two controls is worked out in each and the
// answers are matched.
Rect rect_of(const QWidget& w) { return {w.x(), w.y(), w.x() + w.width(), w.y() + w.height()}; }

std::string name_of(const ControlTemplate& c, std::size_t index) {
    return "control " + std::to_string(index) + " (id " + std::to_string(c.id) + (c.text.empty() ? "" : " \"" + c.text + "\"") + ")";
}

// The control would hide (part of) the text of the label: a frame only goes round it.
bool covers(const ControlTemplate& control, const ControlTemplate& label) {
    // Says nothing about position: the caller has already found the overlap, and tries both orders
    // because either control may be the label.
    return label.kind == ControlKind::Static && !label.text.empty() && !is_frame(control.kind);
}

}  // namespace

std::vector<std::string> layout_faults(ControlSet& controls) {
    const DialogTemplate& layout = controls.layout();
    const std::vector<QWidget*>& widgets = controls.in_template_order();
    // Polishing applies the style and fonts first; text widths measured before that could be wrong
    // for what is shown.
    if (!widgets.empty()) widgets.front()->window()->ensurePolished();
    const std::string where = "template " + std::to_string(layout.id) + " \"" + layout.caption + "\": ";
    std::vector<std::string> faults;
    const Size window = controls.window_size();
    // Widgets and template entries are paired by index, so the loop stops at the shorter list.
    for (std::size_t i = 0; i < widgets.size() && i < layout.controls.size(); ++i) {
        const ControlTemplate& c = layout.controls[i];
        const QWidget& w = *widgets[i];
        const Rect r = rect_of(w);
        const std::string name = where + name_of(c, i);
        if (text_width_needed(w) > w.width())
            faults.push_back(name + ": text needs " + std::to_string(text_width_needed(w)) + " px, has " + std::to_string(w.width()));
        // The right and bottom edges are exclusive: x = 10 with width 90 gives 100, which still
        // fits a window 100 wide.
        if (r.right > window.cx || r.bottom > window.cy) faults.push_back(name + ": outside the window");
        if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
            const auto* owner_drawn = qobject_cast<const OwnerDrawnCombo*>(combo);
            const int closed = closed_combo_height(*combo, owner_drawn ? std::max(owner_drawn->item_height(), 0) : 0);
            if (w.height() != closed)
                faults.push_back(name + ": closed combo " + std::to_string(w.height()) + " px tall, one line is " + std::to_string(closed));
        }
        // Starting at i + 1 visits each pair once and never sets a control against itself.
        for (std::size_t j = i + 1; j < widgets.size() && j < layout.controls.size(); ++j) {
            const Rect other = rect_of(*widgets[j]);
            const Rect& a = c.units;
            const Rect& b = layout.controls[j].units;
            // An overlap absent from the template is a fault even for hidden controls. One the
            // template has too matters only when a label's text is involved and neither control is
            // hidden.
            if (overlap(r, other) && !overlap(a, b)) faults.push_back(name + " meets " + name_of(layout.controls[j], j));
            else if (overlap(r, other) && (covers(c, layout.controls[j]) || covers(layout.controls[j], c)) &&
                     !w.isHidden() && !widgets[j]->isHidden())
                faults.push_back(name + " and " + name_of(layout.controls[j], j) + ": a text lies under a control");
            // Since a pair comes up once, either control may be the frame, so both directions are
            // tested. This runs apart from the overlap test, and one pair can yield two faults.
            const bool holds_other = is_frame(c.kind) && contains(a, b), held = is_frame(layout.controls[j].kind) && contains(b, a);
            if ((holds_other && !contains(r, other)) || (held && !contains(other, r)))
                faults.push_back(name + " and " + name_of(layout.controls[j], j) + ": no longer one inside the other");
        }
    }
    return faults;
}

}  // namespace korva::ui
