// Printer device context over a PDF printer.
#include "platform/ui/qt/printer_dc.h"

#include <QPainter>
#include <QPrinter>

#include "platform/ui/qt/view.h"

namespace korva::ui {

PrinterDc::PrinterDc(const std::string& pdf_path, int dpi)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdf_path));
    printer_->setResolution(dpi);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) painter_.reset();
}

PrinterDc::~PrinterDc() { finish(); }

bool PrinterDc::ok() const { return painter_ != nullptr; }

QPaintDevice& PrinterDc::device() const { return *printer_; }

QPainter& PrinterDc::begin_painting() {
    painter_->save();
    return *painter_;
}

void PrinterDc::end_painting(QPainter& painter) { painter.restore(); }

bool PrinterDc::new_page() { return painter_ && printer_->newPage(); }

bool PrinterDc::finish() {
    if (finished_) return ok();
    finished_ = true;
    return painter_ && painter_->end();
}

bool print_view_to_pdf(View& view, const std::string& pdf_path) {
    PrinterDc dc(pdf_path);
    if (!dc.ok()) return false;
    view.on_draw(dc);
    return dc.finish();
}

}  // namespace korva::ui
