// List boxes and drop-down combos whose owner draws the items. Every item has the one height the
// owner gives; to draw an item the control hands its owner a draw-item record (the item's index
// and data, its state, a context on an image of the item's size) and copies the image to the
// screen. The closed combo's face is its current item, drawn the same way.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <functional>

#include "platform/ui/core/draw_item.h"

namespace korva::ui {

using DrawItemHandler = std::function<void(const DrawItem&)>;
// The one item height in pixels, asked once when the control first lays out its items (0 keeps
// the text height).
using MeasureItemHandler = std::function<int()>;

// The role under which list and combo items keep their item data.
constexpr int kItemDataRole = Qt::UserRole;

class OwnerItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    OwnerItemDelegate(int control_id, unsigned control_type, MeasureItemHandler measure, DrawItemHandler draw, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The owner's height, or -1 while it keeps the text height.
    int item_height() const;
    // Draws one item on the painter in the rectangle: the owner's drawing on an image of its size.
    void draw_item(QPainter& painter, const QRect& rect, int item, std::uintptr_t data, unsigned state) const;

private:
    int control_id_;
    unsigned control_type_;
    MeasureItemHandler measure_;
    mutable int item_height_ = -2;  // not asked yet
    DrawItemHandler draw_;
};

class OwnerDrawnList : public QListWidget {
    Q_OBJECT
public:
    OwnerDrawnList(int control_id, MeasureItemHandler measure, DrawItemHandler draw, QWidget* parent = nullptr);
    int item_height() const { return delegate_->item_height(); }

private:
    OwnerItemDelegate* delegate_;
};

class OwnerDrawnCombo : public QComboBox {
    Q_OBJECT
public:
    OwnerDrawnCombo(int control_id, MeasureItemHandler measure, DrawItemHandler draw, QWidget* parent = nullptr);
    int item_height() const { return delegate_->item_height(); }
    // The dropped list's height in pixels; the closed face and the list take the owner's item
    // height when the combo is first polished (the owner can answer by then).
    void set_list_height(int pixels) { list_height_ = pixels; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OwnerItemDelegate* delegate_;
    int list_height_ = 0;
};

}  // namespace korva::ui
