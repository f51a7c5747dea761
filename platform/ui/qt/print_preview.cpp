// Print preview: one page image at a time, stepped by its buttons.
#include "platform/ui/qt/print_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/printer_dc.h"

namespace korva::ui {

PrintPreview::PrintPreview(View& view, const PageSetup& setup, int page_width, QWidget* parent)
    : QWidget(parent, Qt::Window), view_(&view), setup_(setup), page_width_(page_width) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* buttons = new QHBoxLayout;
    next_ = new QPushButton("&Next Page", this);
    prev_ = new QPushButton("Pre&v Page", this);
    auto* close = new QPushButton("&Close", this);
    page_label_ = new QLabel(this);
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

    // The view is half destroyed by then: it is not told, only forgotten.
    connect(&view, &QObject::destroyed, this, [this] {
        view_ = nullptr;
        end_preview();
    });
    info_.preview = true;
    started_ = view.on_prepare_printing(info_) && info_.first_page <= info_.last_page;
    if (started_) show_page(info_.first_page);
    update_buttons();
}

PrintPreview::~PrintPreview() {
    if (!ended_ && started_ && view_) view_->on_end_print_preview();
}

bool PrintPreview::show_page(int page) {
    if (!started_ || !view_ || page < info_.first_page || page > info_.last_page) return false;
    page_ = page;
    draw_page();
    update_buttons();
    return true;
}

bool PrintPreview::next_page() { return show_page(page_ + 1); }
bool PrintPreview::prev_page() { return show_page(page_ - 1); }

void PrintPreview::draw_page() {
    dc_ = std::make_unique<PreviewDc>(PrinterDc::measuring_only(setup_), page_width_);
    view_->on_print(*dc_, page_);
    update();
}

void PrintPreview::update_buttons() {
    next_->setEnabled(started_ && page_ < info_.last_page);
    prev_->setEnabled(started_ && page_ > info_.first_page);
    page_label_->setText(started_ ? QString("Page %1").arg(page_) : QString());
}

Dib PrintPreview::page_image() const { return dc_ ? dc_->page().to_dib() : Dib{}; }

void PrintPreview::end_preview() {
    if (!ended_ && started_ && view_) view_->on_end_print_preview();
    ended_ = true;
    close();
}

void PrintPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::darkGray);
    if (dc_) p.drawImage(8, next_->geometry().bottom() + 8, *dc_->page().raster());
}

}  // namespace korva::ui
