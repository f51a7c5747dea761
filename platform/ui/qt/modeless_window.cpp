// Modeless windows: made on demand, painted through their own image, destroyed on close.
#include "platform/ui/qt/modeless_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "platform/ui/core/command_ids.h"

namespace korva::ui {
namespace {

// Centred on its owner's window, and wholly on the screen that holds the owner.
void centre_on_owner(QWidget& window, const QWidget* owner) {
    const QWidget* top = owner ? owner->window() : nullptr;
    const QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame is known once the window is shown; before, its client size stands in.
    QRect r(QPoint(0, 0), window.frameGeometry().size());
    r.moveCenter(top ? top->frameGeometry().center() : area.center());
    const int x = std::clamp(r.x(), area.left(), std::max(area.left(), area.right() + 1 - r.width()));
    const int y = std::clamp(r.y(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height()));
    window.move(x, y);
}

}  // namespace

ModelessSurface::ModelessSurface(ModelessWindow& owner, const DialogTemplate& layout, QWidget* parent)
    : QWidget(parent, Qt::Tool), owner_(&owner), controls_(*this, owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Size size = controls_.build(layout);
    resize(std::max(size.cx, 1), std::max(size.cy, 1));
}

ModelessSurface::~ModelessSurface() { leave_owner(); }

void ModelessSurface::leave_owner() {
    ModelessWindow* owner = owner_;
    owner_ = nullptr;
    if (owner) owner->surface_closed(this);
}

void ModelessSurface::closeEvent(QCloseEvent* event) {
    // The owner hears of it now; the window itself goes later (it deletes itself on close).
    leave_owner();
    QWidget::closeEvent(event);
}

RasterDc& ModelessSurface::image() {
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    if (!image_ || image_->width() != w || image_->height() != h) image_ = std::make_unique<RasterDc>(w, h);
    return *image_;
}

void ModelessSurface::repaint_image() {
    RasterDc& dc = image();
    dc.select_pen({PenStyle::Null, 1, 0});
    dc.select_brush({false, owner_ ? owner_->background : 0xFFFFFF});
    dc.rectangle(0, 0, dc.width() + 1, dc.height() + 1);
    dc.select_pen({});
    dc.select_brush({});
    // The owner's code must not let an exception out into the event loop.
    try {
        if (owner_) owner_->on_paint(dc);
    } catch (...) {
    }
    update();
}

void ModelessSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, *image().raster());
}

void ModelessSurface::resizeEvent(QResizeEvent*) { repaint_image(); }

ModelessWindow::ModelessWindow(UiSession& session, DialogTemplate layout, QWidget* parent)
    : session_(session), layout_(std::move(layout)), parent_(parent), caption_(layout_.caption) {}

ModelessWindow::~ModelessWindow() {
    // The window speaks to this object: it goes first, without calling back.
    if (ModelessSurface* s = surface_.data()) {
        surface_.clear();
        s->detach();
        delete s;
    }
}

void ModelessWindow::show() {
    if (!surface_) {
        surface_ = new ModelessSurface(*this, layout_, parent_);
        surface_->setWindowTitle(QString::fromStdString(caption_));
        try {
            on_create();
        } catch (...) {
        }
        surface_->repaint_image();
        centre_on_owner(*surface_, parent_);
        surface_->show();
        centre_on_owner(*surface_, parent_);
    } else if (surface_->isMinimized()) {
        surface_->showNormal();
    } else {
        surface_->show();
        surface_->raise();
    }
    play_scripted();
}

void ModelessWindow::play_scripted() {
    if (!session_.responder || !surface_) return;
    DialogAnswer answer;
    if (!session_.responder->next_window(layout_.id, answer)) return;
    surface_->controls().play(answer.actions);
    if (answer.result == kIdOk || answer.result == kIdCancel) close();
}

void ModelessWindow::close() {
    // Not deleted here: the call may come from one of the window's own controls.
    if (surface_) surface_->close();
}

void ModelessWindow::surface_closed(ModelessSurface* surface) {
    if (surface_.data() == surface) surface_.clear();
    try {
        on_close();
    } catch (...) {
    }
}

bool ModelessWindow::minimized() const { return surface_ && surface_->isMinimized(); }

void ModelessWindow::minimize() {
    if (surface_) surface_->showMinimized();
}

void ModelessWindow::set_caption(const std::string& caption) {
    caption_ = caption;
    if (surface_) surface_->setWindowTitle(QString::fromStdString(caption));
}

std::string ModelessWindow::caption() const { return caption_; }

void ModelessWindow::invalidate() {
    if (surface_) surface_->repaint_image();
}

Dc* ModelessWindow::client_dc() { return surface_ ? &surface_->image() : nullptr; }

ControlSet* ModelessWindow::controls() { return surface_ ? &surface_->controls() : nullptr; }

Dib ModelessWindow::capture() { return surface_ ? surface_->image().to_dib() : Dib{}; }

}  // namespace korva::ui
