// Owner-drawn buttons: every reason to draw becomes one draw-item call on the button's image.
#include "platform/ui/qt/owner_drawn_button.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace korva::ui {

// Every reason to draw ends in draw(), which fills a record from state(), calls the owner's
// on_draw_item and schedules a repaint. The owner draws on a raster the button keeps, and
// paintEvent only copies that raster, so painting calls no owner code. Presses, releases, focus
// changes, resizing, showing and enabling all lead there.
OwnerDrawnButton::OwnerDrawnButton(int control_id, QWidget* parent)
    : QAbstractButton(parent), control_id_(control_id) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // A press or release changes the selected state.
    connect(this, &QAbstractButton::pressed, this, [this] {
        // The focus comes first, so the press is drawn with kOdsFocus already set; a button that
        // has it draws only the press.
        set_focused(true);
        draw(kOdaSelect);
    });
    connect(this, &QAbstractButton::released, this, [this] { draw(kOdaSelect); });
}

RasterDc& OwnerDrawnButton::image() {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    // A changed size drops the old raster with its drawing, so a reference to it holds only until
    // then.
    if (!image_ || image_->width() != w || image_->height() != h) image_ = std::make_unique<RasterDc>(w, h);
    return *image_;
}

unsigned OwnerDrawnButton::state() const {
    unsigned state = 0;
    if (isDown()) state |= kOdsSelected;
    if (focused_) state |= kOdsFocus;
    if (!isEnabled()) state |= kOdsDisabled;
    if (isCheckable() && isChecked()) state |= kOdsChecked;
    return state;
}

void OwnerDrawnButton::draw(unsigned action) {
    RasterDc& dc = image();
    if (on_draw_item) {
        DrawItem item;
        item.control_type = kOdtButton;
        item.control_id = control_id_;
        item.action = action;
        item.state = state();
        item.dc = &dc;
        item.item_rect = {0, 0, dc.width(), dc.height()};
        // The owner's code must not let an exception out into the event loop.
        try {
            on_draw_item(item);
        } catch (...) {
        }
    }
    update();
}

void OwnerDrawnButton::set_focused(bool focused) {
    if (focused_ == focused) return;
    // Set before drawing, because state() reads the flag: a lost focus is drawn with kOdsFocus
    // already clear.
    focused_ = focused;
    draw(kOdaFocus);
}

Dc& OwnerDrawnButton::window_dc() {
    // This only schedules the paint, so what the caller draws right after the return is still
    // copied.
    update();
    return image();
}

Dib OwnerDrawnButton::capture() { return image().to_dib(); }

void OwnerDrawnButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, *image().raster());
}

void OwnerDrawnButton::resizeEvent(QResizeEvent*) { redraw(); }
void OwnerDrawnButton::showEvent(QShowEvent*) { redraw(); }
void OwnerDrawnButton::focusInEvent(QFocusEvent*) { set_focused(true); }
void OwnerDrawnButton::focusOutEvent(QFocusEvent*) { set_focused(false); }

void OwnerDrawnButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) redraw();
    QAbstractButton::changeEvent(event);
}

}  // namespace korva::ui
