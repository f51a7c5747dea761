// Views over a backing image: input, scroll bars (and the wheel and keys that step them), queued
// redraws and band shifts.
#include "platform/ui/qt/view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/core/scroll_input.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/input_map.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/vector_registers.h"

namespace korva::ui {
namespace {

Point point_of(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

unsigned flags_of(const QMouseEvent* event) { return mouse_flags(event->buttons(), event->modifiers()); }

// A bar takes a step only while the user could take it on the bar itself: shown, with a range.
bool bar_can_step(const ScrollBar* bar) { return bar && !bar->isHidden() && bar->isEnabled(); }

}  // namespace

// The document is held by reference and called again from the destructor, so it must outlive the
// view.
View::View(Document& document, QWidget* parent) : QWidget(parent), document_(document) {
    document_.add_view(this);
    // Qt then skips erasing the background, so paintEvent has to cover whatever the bars do not,
    // the corner between them included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

View::~View() { document_.remove_view(this); }

void View::on_update(View*, long) { redraw(); }

void View::on_wheel(int delta, int, int, unsigned flags) { scroll_by_wheel(delta, false, flags); }

void View::on_sideways_wheel(int delta, int, int, unsigned flags) { scroll_by_wheel(delta, true, flags); }

void View::on_key_down(int key, int repeat_count, bool) { scroll_by_key(key, repeat_count); }

void View::scroll_by_key(int key, int repeat_count) {
    // The states of both bars go in with the key, and no step comes back when the key has nothing
    // to move; the key is then dropped here.
    const std::optional<ScrollStep> step =
        key_scroll_step(key, {bar_can_step(bars_[kSbHorz]), bar_can_step(bars_[kSbVert])});
    if (!step) return;
    // The handler may hide the bar or take its range away: it is asked again before each step.
    for (int i = 0; i < std::max(repeat_count, 1); ++i)
        if (ScrollBar* bar = scroll_bar(step->bar); bar_can_step(bar)) bar->scroll(step->code);
}

// Each bar gathers its own partial turns. With 120 to a notch, a turn of 60 gives 0 and is kept,
// and a second 60 gives 1. Another bar number gives 0 and keeps nothing.
int View::wheel_notches(int bar, int delta) {
    return bar == kSbHorz || bar == kSbVert ? take_wheel_notches(wheel_rest_[bar], delta) : 0;
}

void View::scroll_by_wheel(int delta, bool sideways, unsigned flags) {
    const int which = wheel_scroll_bar(sideways, flags, {bar_can_step(bars_[kSbHorz]), bar_can_step(bars_[kSbVert])});
    // With no bar able to step, the turn is dropped before it is gathered, so it cannot add to a
    // later scroll.
    if (which < 0) return;
    const int notches = wheel_notches(which, delta);
    // Away from the user (or to the left) is towards the start, as the bar's first arrow.
    const int code = notches > 0 ? kSbLineUp : kSbLineDown;
    // A delta of -240 is -2 notches and so two kSbLineDown steps. No notches means no pass,
    // whatever code holds. The bar is asked again each time because on_scroll may hide or grey it.
    for (int i = 0; i < std::abs(notches); ++i)
        if (ScrollBar* bar = scroll_bar(which); bar_can_step(bar)) bar->scroll(code);
}

void View::on_mouse_down(MouseButton button, int x, int y, unsigned) {
    if (button == MouseButton::kLeft) on_click(x, y);
}

// The bar's actual width is taken off, so place_scroll_bars must have run since the bar was shown
// or the view resized. A view narrower than its bar gives 0.
int View::client_width() const {
    const int bar = scroll_bar_shown(kSbVert) ? bars_[kSbVert]->width() : 0;
    return std::max(width() - bar, 0);
}

int View::client_height() const {
    const int bar = scroll_bar_shown(kSbHorz) ? bars_[kSbHorz]->height() : 0;
    return std::max(height() - bar, 0);
}

// Makes a new image whenever the client size has changed, at least 1 x 1 so that an empty client
// area still has one. The old picture is lost and references from earlier calls dangle, so fetch
// it again after a resize or after showing or hiding a bar.
RasterDc& View::backing() {
    const int w = std::max(client_width(), 1), h = std::max(client_height(), 1);
    if (!backing_ || backing_->width() != w || backing_->height() != h) {
        backing_ = std::make_unique<RasterDc>(w, h);
    }
    return *backing_;
}

void View::redraw() {
    // Cleared before drawing, not after: an invalidate made inside on_draw, say by showing a bar,
    // then queues a further redraw instead of being lost.
    invalidate_pending_ = false;
    clear_upper_vector_halves();  // the drawing is the program's own arithmetic
    RasterDc& dc = backing();
    dc.select_brush({false, 0xFFFFFF});
    dc.select_pen({PenStyle::Null, 1, 0});
    // The extra 1 each way makes the white reach the last column and row, since GDI rectangles
    // drawn with a null pen stop one pixel short.
    dc.rectangle(0, 0, dc.width() + 1, dc.height() + 1);
    // on_draw starts with the default pen rather than the null one, but the white brush stays
    // selected.
    dc.select_pen({});
    on_draw(dc);
    update();
}

// Fits the width first, then the height if that overflows. A 400 x 300 view on a page 602 wide
// gets width 600 and height 450; if the page is only 300 high, the height becomes 300 and the
// width 300 * 400 / 300 = 400.
void View::print_picture(Dc& page) {
    const int w = client_width(), h = client_height();
    if (w <= 0 || h <= 0) return;
    // A separate image of the client size, so printing leaves the backing image and the screen as
    // they were.
    RasterDc picture(w, h);
    on_draw(picture);
    const int page_width = std::max(page.device_caps(kHorzRes) - 2, 1), page_height = std::max(page.device_caps(kVertRes), 1);
    int width = page_width, height = mul_div(page_width, h, w);
    if (height > page_height) {
        height = page_height;
        width = std::max(mul_div(page_height, w, h), 1);
    }
    page.stretch_blt(0, 0, width, std::max(height, 1), picture, 0, 0, w, h, kSrcCopy);
}

void View::invalidate() {
    if (invalidate_pending_) return;
    invalidate_pending_ = true;
    // Posted to this view: the toolkit drops it when the view is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // redraw clears the flag, so a call whose redraw has already been done finds nothing
            // to do. This also holds when two calls are queued because a redraw and a new
            // invalidate came between them.
            if (invalidate_pending_) redraw();
        },
        Qt::QueuedConnection);
}

// Only the backing image changes here, and on_draw is not called; the caller draws the returned
// strip into backing() before the event loop paints.
Rect View::scroll_window(int dx, int dy, const Rect* band) {
    RasterDc& dc = backing();
    const Rect uncovered = dc.shift_band(band ? *band : Rect{0, 0, dc.width(), dc.height()}, dx, dy);
    update();
    return uncovered;
}

// Also null for a valid bar that has not been shown yet, since show_scroll_bar makes the bars on
// first use.
ScrollBar* View::scroll_bar(int bar) const {
    return bar == kSbHorz || bar == kSbVert ? bars_[bar] : nullptr;
}

bool View::scroll_bar_shown(int bar) const {
    const ScrollBar* b = scroll_bar(bar);
    // isHidden tells whether the bar itself was hidden, so a bar counts as shown even before the
    // view's window appears; isVisible would not.
    return b && !b->isHidden();
}

// Makes the bar on its first showing, as a child that Qt deletes with the view, and wires its
// reports to on_scroll. Hiding a bar that was never made does nothing.
void View::show_scroll_bar(int bar, bool show) {
    if (bar != kSbHorz && bar != kSbVert) return;
    if (!bars_[bar]) {
        if (!show) return;
        bars_[bar] = new ScrollBar(bar == kSbHorz ? Qt::Horizontal : Qt::Vertical, this);
        bars_[bar]->on_scroll = [this, bar](int code, int position) { on_scroll(bar, code, position); };
        bars_[bar]->installEventFilter(this);  // its wheel turns come to the view
        bars_[bar]->setEnabled(false);  // no range yet
        bars_[bar]->hide();
    }
    // The two differ when the bar is already as asked: hidden with show false, or shown with show
    // true. Returning then avoids a needless redraw, and keeps an on_draw that shows its bar each
    // time from queueing redraws without end.
    if (bars_[bar]->isHidden() != show) return;
    bars_[bar]->setVisible(show);
    place_scroll_bars();
    // The client area changed size: draw it again, later, since this may be called from on_draw.
    invalidate();
}

// Ignored until the bar has been shown once, so call show_scroll_bar first. A reversed range
// shrinks to its minimum: 5 to -5 becomes 5 to 5, which greys the bar.
void View::set_scroll_range(int bar, int minimum, int maximum) {
    ScrollBar* b = scroll_bar(bar);
    if (!b) return;
    maximum = std::max(maximum, minimum);
    b->set_range(minimum, maximum);
    b->setEnabled(maximum > minimum);
}

void View::set_scroll_page(int bar, int page) {
    if (ScrollBar* b = scroll_bar(bar)) b->set_page(page);
}

void View::set_scroll_pos(int bar, int position) {
    if (ScrollBar* b = scroll_bar(bar)) b->set_position(position);
}

int View::scroll_pos(int bar) const {
    const ScrollBar* b = scroll_bar(bar);
    return b ? b->position() : 0;
}

// With both bars shown each gives up the corner. For a 200 x 150 view and an extent of 16, the
// vertical bar stands at x 184 with height 134, and the horizontal one at y 134 with width 184.
void View::place_scroll_bars() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool h = scroll_bar_shown(kSbHorz), v = scroll_bar_shown(kSbVert);
    if (v) bars_[kSbVert]->setGeometry(width() - extent, 0, extent, std::max(height() - (h ? extent : 0), 0));
    if (h) bars_[kSbHorz]->setGeometry(0, height() - extent, std::max(width() - (v ? extent : 0), 0), extent);
}

Point View::cursor_pos() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

void View::set_cursor_pos(int x, int y) { QCursor::setPos(mapToGlobal(QPoint(x, y))); }

void View::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // There is no image before the first redraw or backing call.
    if (backing_) p.drawImage(0, 0, *backing_->raster());
    // The corner between the two bars belongs to no picture: it takes the window's background.
    if (scroll_bar_shown(kSbHorz) && scroll_bar_shown(kSbVert)) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        p.fillRect(width() - extent, height() - extent, extent, extent, palette().window());
    }
}

void View::resizeEvent(QResizeEvent*) {
    // The bars go first, because redraw sizes the image by the client area and that reads the
    // bars' own sizes.
    place_scroll_bars();
    redraw();
}

void View::mousePressEvent(QMouseEvent* event) {
    const Point p = point_of(event);
    // Qt's buttons() includes the button just pressed, but on a release no longer the one let go,
    // so the flags differ between the two.
    on_mouse_down(mouse_button(event->button()), p.x, p.y, flags_of(event));
}

void View::mouseMoveEvent(QMouseEvent* event) {
    const Point p = point_of(event);
    on_mouse_move(p.x, p.y, flags_of(event));
}

void View::mouseReleaseEvent(QMouseEvent* event) {
    const Point p = point_of(event);
    on_mouse_up(mouse_button(event->button()), p.x, p.y, flags_of(event));
}

// Qt sends this in place of the second press, so on_mouse_down and on_click hear only the first
// one.
void View::mouseDoubleClickEvent(QMouseEvent* event) {
    const Point p = point_of(event);
    on_double_click(mouse_button(event->button()), p.x, p.y, flags_of(event));
}

void View::wheelEvent(QWheelEvent* event) { hear_wheel(*event, -1); }

// Sees the bars' events before they do. Returning true keeps the bar from also acting on the wheel
// itself, which would step it twice.
bool View::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        for (int bar : {kSbHorz, kSbVert}) {
            if (watched != bars_[bar]) continue;
            hear_wheel(*static_cast<QWheelEvent*>(event), bar);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void View::hear_wheel(const QWheelEvent& event, int over_bar) {
    const QPoint at = event.position().toPoint();
    // An event over a bar carries the bar's coordinates, while the handlers expect the view's.
    const QPoint p = over_bar < 0 ? at : bars_[over_bar]->mapTo(this, at);
    const unsigned flags = mouse_flags(event.buttons(), event.modifiers());
    const int up = event.angleDelta().y(), side = event.angleDelta().x();
    // Over the horizontal bar the wheel turns that bar, as it would turn the vertical one.
    if (over_bar == kSbHorz) {
        on_sideways_wheel(up != 0 ? up : side, p.x(), p.y(), flags);
        return;
    }
    // A slanted turn has both parts and is reported twice, once for each direction.
    if (up != 0) on_wheel(up, p.x(), p.y(), flags);
    if (side != 0) on_sideways_wheel(side, p.x(), p.y(), flags);
}

void View::keyPressEvent(QKeyEvent* event) {
    const int key = key_code(event->key());
    // Keys without a code go to QWidget, which ignores them so that the parent can have them. The
    // others stop here, even when the view does nothing with them.
    if (!key) return QWidget::keyPressEvent(event);
    on_key_down(key, std::max(event->count(), 1), event->isAutoRepeat());
}

void View::keyReleaseEvent(QKeyEvent* event) {
    const int key = key_code(event->key());
    // A held key's repeats come as release and press pairs: only the last release counts.
    if (!key || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
    on_key_up(key);
}

}  // namespace korva::ui
