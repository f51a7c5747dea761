// A push button its owner draws. Whenever it needs drawing (shown, resized, pressed, released,
// focused, enabled or disabled, or asked to) it hands a draw-item record with its state and a
// context on its own image to the owner; paint events only copy that image. Drawing outside
// those calls (the owner's "window" context) goes to the same image.
#pragma once

#include <QAbstractButton>
#include <functional>
#include <memory>

#include "platform/ui/core/draw_item.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ui {

class OwnerDrawnButton : public QAbstractButton {
    Q_OBJECT
public:
    OwnerDrawnButton(int control_id, QWidget* parent = nullptr);

    std::function<void(const DrawItem&)> on_draw_item;

    int control_id() const { return control_id_; }
    // Draws the whole button now (action kOdaDrawEntire).
    void redraw() { draw(kOdaDrawEntire); }
    // The focus as the owner sees it; a change draws with kOdaFocus.
    void set_focused(bool focused);
    bool focused() const { return focused_; }
    unsigned state() const;
    // A context on the button's image, for drawing outside a draw-item call.
    Dc& window_dc();
    Dib capture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void draw(unsigned action);
    RasterDc& image();

    int control_id_;
    bool focused_ = false;
    std::unique_ptr<RasterDc> image_;
};

}  // namespace korva::ui
