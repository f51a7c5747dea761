// Text widths and combo heights of built controls.
#include "platform/ui/qt/control_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "platform/ui/qt/owner_drawn_button.h"

namespace korva::ui {

int text_width_needed(const QWidget& control) {
    // Tested before the push button branch, so an owner-drawn button's caption is never measured
    // as text.
    if (qobject_cast<const OwnerDrawnButton*>(&control)) return 0;
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty()) return 0;
        // Line breaks in the text count, so a label of several lines needs the width of its widest
        // line.
        return QFontMetrics(label->font()).size(0, label->text()).width() + 2 * label->margin() +
               label->contentsMargins().left() + label->contentsMargins().right();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty()) return 0;
        const QStyle* style = button->style();
        // The style's own margins without its smallest button width: the template's width stands.
        return QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text()).width() +
               style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
        const auto& button = static_cast<const QAbstractButton&>(control);
        // The size hint already includes the indicator and its gap to the text.
        return button.text().isEmpty() ? 0 : button.sizeHint().width();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title().isEmpty() ? 0 : group->minimumSizeHint().width();
    return 0;
}

int closed_combo_height(const QComboBox& combo, int item_height) {
    const int line = combo.sizeHint().height();
    if (item_height <= 0) return line;
    // The face holds one item in place of one line of text.
    return std::max(1, line - QFontMetrics(combo.font()).height() + item_height);
}

void set_dropped_list_height(QComboBox& combo, int list_height, int item_height) {
    // Without an item height of its own, an item counts as one line of the combo's font.
    if (item_height <= 0) item_height = QFontMetrics(combo.font()).height();
    // Rounds down to whole items: a list of 100 with items of 16 shows 6. At least one item is
    // shown, and the divisor is never zero.
    combo.setMaxVisibleItems(std::max(1, list_height / std::max(item_height, 1)));
}

}  // namespace korva::ui
