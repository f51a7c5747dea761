// Print preview: one page image at a time, stepped by its buttons.
#include "platform/ui/qt/print_preview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/qt/printer_dc.h"

namespace korva::ui {
namespace {

// Shows a view's pages one at a time, each drawn whole into a fresh preview context and then
// merely copied to the window when it paints. The constructor lets the view prepare and set the
// page range before the first page is drawn. Buttons, keys, wheel and scroll bar all turn pages
// through show_page, which checks the range, redraws and refreshes the controls. Ending can come
// from the user, the view's destruction or the window's, and a shared flag keeps the view from
// being told twice.
constexpr int kPageMargin = 8;  // pixels round the page image
constexpr int kWheelNotch = 120;  // angle of one wheel notch, in eighths of a degree

}  // namespace

PrintPreview::PrintPreview(View& view, const PageSetup& setup, int page_width, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(&view), setup_(setup), page_width_(page_width) {
    // paintEvent fills the whole window itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* buttons = new QHBoxLayout;
    next_ = new QPushButton("&Next Page", this);
    prev_ = new QPushButton("Pre&v Page", this);
    auto* close = new QPushButton("&Close", this);
    page_label_ = new QLabel(this);
    pages_bar_ = new QScrollBar(Qt::Vertical, this);
    pages_bar_->setSingleStep(1);
    pages_bar_->setPageStep(1);
    pages_bar_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the preview's own
    pages_bar_->hide();
    for (QWidget* w : {static_cast<QWidget*>(next_), static_cast<QWidget*>(prev_),
                       static_cast<QWidget*>(close), static_cast<QWidget*>(page_label_)})
        buttons->addWidget(w);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addStretch();
    // Slots must not let an exception out into the event loop.
    connect(next_, &QPushButton::clicked, this, [this] { try { next_page(); } catch (...) {} });
    connect(prev_, &QPushButton::clicked, this, [this] { try { prev_page(); } catch (...) {} });
    connect(close, &QPushButton::clicked, this, [this] { try { end_preview(); } catch (...) {} });
    connect(pages_bar_, &QScrollBar::valueChanged, this, [this](int page) { try { show_page(page); } catch (...) {} });

    // The view is half destroyed by then: it is not told, only forgotten.
    connect(&view, &QObject::destroyed, this, [this] {
        view_ = nullptr;
        end_preview();
    });
    // Set before the view is asked, so that it can tell a preview from real printing while
    // preparing.
    info_.preview = true;
    started_ = view.on_prepare_printing(info_);
    // This measuring context lives only for the call; the view must not keep a reference to it.
    if (started_) view.on_begin_printing(*PrinterDc::measuring_only(setup_), info_);
    // An empty range, such as first 1 and last 0, counts as not started: no page is drawn and each
    // step returns false.
    started_ = started_ && info_.first_page <= info_.last_page;
    if (started_) show_page(info_.first_page);
    // Needed even after show_page was skipped, to disable both buttons and hide the bar.
    update_buttons();
}

PrintPreview::~PrintPreview() {
    // Covers a window that goes without end_preview, for instance one closed by its title bar,
    // since closeEvent does not tell the view.
    if (!ended_ && started_ && view_) view_->on_end_print_preview();
}

bool PrintPreview::show_page(int page) {
    if (!started_ || !view_ || page < info_.first_page || page > info_.last_page) return false;
    // Set first, because draw_page and update_buttons both read it.
    page_ = page;
    draw_page();
    update_buttons();
    return true;
}

bool PrintPreview::next_page() { return show_page(page_ + 1); }
bool PrintPreview::prev_page() { return show_page(page_ - 1); }

void PrintPreview::draw_page() {
    // A new context for each page, so no ink, clip or font carries over from the last one.
    // Pointers obtained from page_dc() before this are dead afterwards.
    dc_ = std::make_unique<PreviewDc>(PrinterDc::measuring_only(setup_), page_width_);
    view_->on_print(*dc_, page_);
    update();
}

void PrintPreview::update_buttons() {
    next_->setEnabled(started_ && page_ < info_.last_page);
    prev_->setEnabled(started_ && page_ > info_.first_page);
    page_label_->setText(started_ ? QString("Page %1").arg(page_) : QString());
    // Without this, setRange and setValue would emit valueChanged, which calls show_page and would
    // draw the page again from inside its own update.
    const QSignalBlocker quiet(pages_bar_);
    pages_bar_->setRange(info_.first_page, std::max(info_.last_page, info_.first_page));
    pages_bar_->setValue(page_);
    pages_bar_->setVisible(started_ && info_.last_page > info_.first_page);
}

QPoint PrintPreview::page_origin() const { return {kPageMargin, next_->geometry().bottom() + kPageMargin}; }

Dib PrintPreview::page_image() const { return dc_ ? dc_->page().to_dib() : Dib{}; }

void PrintPreview::end_preview() {
    // The view hears of the end while the window is still open. A second call skips this and only
    // closes again.
    if (!ended_ && started_ && view_) view_->on_end_print_preview();
    ended_ = true;
    close();
}

void PrintPreview::open_over(const QWidget& owner) {
    const QScreen* screen = owner.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room is left for the window's own frame and title.
    const int margin = kPageMargin, top = next_->sizeHint().height() + 3 * margin;
    const int tallest = room.height() * 85 / 100;
    const int bar = pages_bar_->isVisibleTo(this) ? pages_bar_->sizeHint().width() : 0;
    const int widest = room.width() * 90 / 100 - bar;
    const auto printer = PrinterDc::measuring_only(setup_);
    const int horz = std::max(printer->device_caps(kHorzRes), 1), vert = std::max(printer->device_caps(kVertRes), 1);
    int page_height = std::max(tallest - top - margin, 1);
    // The height sets the width, and the screen's width limits it. With 622 rows free and a
    // printer of 2400 by 3000, the width is 497; the height is then taken back from it as 621, so
    // the image keeps the paper's shape.
    page_width_ = std::max(std::min(page_height * horz / vert, widest - 2 * margin), 1);
    page_height = page_width_ * vert / horz;
    // Never narrower than the row of buttons needs, even when the page image is.
    const QSize size(std::max(page_width_ + 2 * margin + bar, minimumSizeHint().width()), page_height + top + margin);
    QRect at(QPoint(0, 0), size);
    at.moveCenter(owner.frameGeometry().center());
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow. A window wider than the screen then starts at its left edge.
    at.moveLeft(std::clamp(at.left(), room.left(), std::max(room.right() - size.width(), room.left())));
    at.moveTop(std::clamp(at.top(), room.top(), std::max(room.bottom() - size.height(), room.top())));
    setGeometry(at);
    // The page drawn by the constructor had the old width, so it is drawn again at the new one.
    if (started_) draw_page();
    // Must precede show(), while the keyboard is still with the other window. A repeated call
    // keeps the first one remembered.
    if (!focus_back_) focus_back_.emplace();
    show();
    // Without a window manager a new window gets no keyboard by itself (Escape, its Alt keys).
    activateWindow();
}

void PrintPreview::keyPressEvent(QKeyEvent* event) {
    // Page Down and Page Up turn the pages as the two buttons do; the buttons pass them on.
    try {
        switch (event->key()) {
            case Qt::Key_Escape: end_preview(); return;
            case Qt::Key_PageDown: next_page(); return;
            case Qt::Key_PageUp: prev_page(); return;
            default: break;
        }
    } catch (...) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrintPreview::wheelEvent(QWheelEvent* event) {
    // A notch towards the user turns to the next page, as Page Down does.
    wheel_rest_ += event->angleDelta().y();
    try {
        // Part turns add up: two of -60 make one step forward, and a single 240 steps back twice.
        // Notches past the first or last page are used up too, so turning back responds at once.
        for (; wheel_rest_ >= kWheelNotch; wheel_rest_ -= kWheelNotch) prev_page();
        for (; wheel_rest_ <= -kWheelNotch; wheel_rest_ += kWheelNotch) next_page();
    } catch (...) {
        // Drops the rest, so that the next event does not retry the pages that just failed to
        // draw.
        wheel_rest_ = 0;
    }
    event->accept();
}

void PrintPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = pages_bar_->sizeHint().width(), top = page_origin().y();
    pages_bar_->setGeometry(width() - bar, top, bar, std::max(height() - top - kPageMargin, 1));
}

void PrintPreview::closeEvent(QCloseEvent* event) {
    // Releasing this gives the keyboard back, whichever way the window was closed.
    focus_back_.reset();
    QWidget::closeEvent(event);
}

void PrintPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::darkGray);
    // Drawn pixel for pixel, without scaling. If no page was ever drawn, only the grey background
    // shows.
    if (dc_) p.drawImage(page_origin(), *dc_->page().raster());
}

}  // namespace korva::ui
