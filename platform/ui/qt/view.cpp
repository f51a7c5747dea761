// Views over a backing image.
#include "platform/ui/qt/view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/qt/document.h"

namespace korva::ui {

View::View(Document& document, QWidget* parent) : QWidget(parent), document_(document) {
    document_.add_view(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

View::~View() { document_.remove_view(this); }

void View::on_update(View*, long) { redraw(); }

RasterDc& View::backing() {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    if (!backing_ || backing_->width() != w || backing_->height() != h) {
        backing_ = std::make_unique<RasterDc>(w, h);
    }
    return *backing_;
}

void View::redraw() {
    RasterDc& dc = backing();
    dc.select_brush({false, 0xFFFFFF});
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.rectangle(0, 0, dc.width() + 1, dc.height() + 1);
    dc.select_pen({});
    on_draw(dc);
    update();
}

void View::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backing_) p.drawImage(0, 0, *backing_->raster());
}

void View::resizeEvent(QResizeEvent*) { redraw(); }

void View::mousePressEvent(QMouseEvent* event) {
    on_click(event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace korva::ui
