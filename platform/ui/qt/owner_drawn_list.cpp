// Owner-drawn items: one draw-item call per item painted, on an image the size of the item.
#include "platform/ui/qt/owner_drawn_list.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "platform/ui/qt/control_fit.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

// Lets the owner draw the items of list boxes and combos. The views ask the delegate for sizes and
// painting; paint() turns Qt's style flags into state bits, and draw_item() gives the owner a
// fresh raster and copies it into place. The combo's closed face takes the same draw_item() path
// from its own paintEvent. The owner's height is asked for once and then shared by sizeHint() and
// the combo's sizing.
OwnerItemDelegate::OwnerItemDelegate(int control_id, unsigned control_type, MeasureItemHandler measure,
                                     DrawItemHandler draw, QObject* parent)
    : QStyledItemDelegate(parent),
      control_id_(control_id),
      control_type_(control_type),
      measure_(std::move(measure)),
      draw_(std::move(draw)) {}

int OwnerItemDelegate::item_height() const {
    // -2 means not asked yet and -1 means asked without a usable height. A handler that is
    // missing, throws or returns 0 leaves h at 0, so -1 is kept and the owner is not asked again.
    if (item_height_ == -2) {
        // Asked late, so the owner's own answer is reached, not its base class's.
        int h = 0;
        try {
            h = measure_ ? measure_() : 0;
        } catch (...) {
        }
        item_height_ = h > 0 ? h : -1;
    }
    return item_height_;
}

void OwnerItemDelegate::draw_item(QPainter& painter, const QRect& rect, int item, std::uintptr_t data,
                                  unsigned state) const {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // The raster starts at 0, 0 wherever the item lies, so the owner draws in item coordinates and
    // cannot reach neighbouring items.
    RasterDc dc(rect.width(), rect.height());
    if (draw_) {
        DrawItem record;
        record.control_type = control_type_;
        record.control_id = control_id_;
        record.item_id = item;
        record.action = kOdaDrawEntire;
        record.state = state;
        record.dc = &dc;
        record.item_rect = {0, 0, rect.width(), rect.height()};
        record.item_data = data;
        // The owner's code must not let an exception out into the paint event.
        try {
            draw_(record);
        } catch (...) {
        }
    }
    painter.drawImage(rect.topLeft(), *dc.raster());
}

void OwnerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    unsigned state = 0;
    if (option.state & QStyle::State_Selected) state |= kOdsSelected;
    if (option.state & QStyle::State_HasFocus) state |= kOdsFocus;
    if (!(option.state & QStyle::State_Enabled)) state |= kOdsDisabled;
    // An item without data under this role gives 0.
    const auto data = static_cast<std::uintptr_t>(index.data(kItemDataRole).toULongLong());
    draw_item(*painter, option.rect, index.row(), data, state);
}

QSize OwnerItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    const int h = item_height();
    // The owner decides only the height; the width still comes from the item's text, and without
    // an owner's height so does the height.
    return {text.width(), h > 0 ? h : text.height()};
}

OwnerDrawnList::OwnerDrawnList(int control_id, MeasureItemHandler measure, DrawItemHandler draw, QWidget* parent)
    : QListWidget(parent),
      delegate_(new OwnerItemDelegate(control_id, kOdtListBox, std::move(measure), std::move(draw), this)) {
    setItemDelegate(delegate_);
    // The view may measure one item for all, which fits because item_height() is the same for
    // each.
    setUniformItemSizes(true);
}

OwnerDrawnCombo::OwnerDrawnCombo(int control_id, MeasureItemHandler measure, DrawItemHandler draw, QWidget* parent)
    : QComboBox(parent),
      delegate_(new OwnerItemDelegate(control_id, kOdtComboBox, std::move(measure), std::move(draw), this)) {
    // Qt's views do not take ownership of a delegate; the combo passed as its parent deletes it.
    setItemDelegate(delegate_);
}

bool OwnerDrawnCombo::event(QEvent* event) {
    const bool done = QComboBox::event(event);
    if (event->type() == QEvent::Polish) {
        // Polish comes after construction, before the first show, so the measure handler can be
        // asked by now. The -1 of an unknown height is passed on as 0.
        const int h = std::max(item_height(), 0);
        resize(width(), closed_combo_height(*this, h));
        set_dropped_list_height(*this, list_height_, h);
    }
    return done;
}

void OwnerDrawnCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws just the box and its arrow; the content of the face is left to the owner.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int current = currentIndex();
    // With nothing selected there is no item to describe, so the owner is not called.
    if (current < 0) return;
    const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // This bit tells the owner that it draws the closed face; rows painted through the delegate's
    // paint() do not carry it.
    unsigned state = kOdsComboBoxEdit;
    if (hasFocus()) state |= kOdsSelected | kOdsFocus;
    if (!isEnabled()) state |= kOdsDisabled;
    const auto data = static_cast<std::uintptr_t>(itemData(current, kItemDataRole).toULongLong());
    delegate_->draw_item(painter, face, current, data, state);
}

}  // namespace korva::ui
