// Printer device context over a PDF printer.
#include "platform/ui/qt/printer_dc.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "platform/ui/qt/printer_page.h"
#include "platform/ui/qt/view.h"

namespace korva::ui {

PrinterDc::PrinterDc(const PageSetup& setup)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    apply_page_setup(*printer_, setup);
}

// The delegated constructor sets format, resolution and paper before begin() opens the output. A
// failed begin() drops the painter, and a null painter_ is what ok(), new_page() and
// begin_painting() test.
PrinterDc::PrinterDc(const std::string& pdf_path, const PageSetup& setup) : PrinterDc(setup) {
    printer_->setOutputFileName(QString::fromStdString(pdf_path));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) painter_.reset();
}

std::unique_ptr<PrinterDc> PrinterDc::measuring_only(const PageSetup& setup) {
    auto dc = std::unique_ptr<PrinterDc>(new PrinterDc(setup));
    // Marked finished from the start, with painter_ left null: nothing can be printed, and the
    // destructor has no document to end.
    dc->finished_ = true;
    return dc;
}

PrinterDc::~PrinterDc() { finish(); }

bool PrinterDc::ok() const { return painter_ != nullptr; }

QPaintDevice& PrinterDc::device() const { return *printer_; }

QPainter& PrinterDc::begin_painting() {
    if (!painter_) {
        // A printer that prints nothing (measuring only, or not opened) draws on a scratch pixel.
        nowhere_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        nowhere_painter_ = std::make_unique<QPainter>(nowhere_.get());
        return *nowhere_painter_;
    }
    // Paired with restore() in end_painting(), so a pen or clip set by one drawing call does not
    // reach the next.
    painter_->save();
    return *painter_;
}

void PrinterDc::end_painting(QPainter& painter) {
    forget_painter_state();
    if (&painter == nowhere_painter_.get()) {
        // The painter goes before the image it paints on.
        nowhere_painter_.reset();
        nowhere_.reset();
    } else {
        painter.restore();
    }
}

bool PrinterDc::new_page() { return painter_ && printer_->newPage(); }

bool PrinterDc::finish() {
    if (finished_) return ok();
    // Set before ending, so the destructor's call after an explicit finish() does not end the
    // document twice.
    finished_ = true;
    return painter_ && painter_->end();
}

bool print_view_to_pdf(View& view, const std::string& pdf_path, const PageSetup& setup) {
    PrintInfo info;
    if (!view.on_prepare_printing(info)) return false;
    bool printed = false;
    {
        PrinterDc dc(pdf_path, setup);
        if (dc.ok()) {
            view.on_begin_printing(dc, info);
            printed = true;
            for (int page = info.first_page; page <= info.last_page && printed; ++page) {
                // begin() already opened the first page, so only later ones need a break: pages 2
                // to 4 call new_page() before 3 and 4.
                if (page > info.first_page) printed = dc.new_page();
                if (printed) view.on_print(dc, page);
            }
            // finish() stands first so that the document is ended even when a page break failed.
            printed = dc.finish() && printed;
        }
    }
    // Reached after the context is destroyed, and also when the output did not open; a cancelled
    // preparation has already returned.
    view.on_end_printing();
    return printed;
}

}  // namespace korva::ui
