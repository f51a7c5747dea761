// Printing: a device context on printed pages (here a PDF file), whose measuring surface is the
// printer itself, and the printing of a view on one page.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/qt/painter_dc.h"

class QPrinter;

namespace korva::ui {

class View;

class PrinterDc final : public PainterDc {
public:
    // Pages go to a PDF file at the resolution given (dots per inch).
    PrinterDc(const std::string& pdf_path, int dpi = 300);
    ~PrinterDc() override;

    bool ok() const;  // false when the output could not be opened
    bool is_printing() const override { return true; }
    const QImage* raster() const override { return nullptr; }
    bool new_page();
    bool finish();  // ends the document; false when writing failed

protected:
    QPaintDevice& device() const override;
    QImage* raster_for_writing() override { return nullptr; }
    QPainter& begin_painting() override;
    void end_painting(QPainter& painter) override;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    bool finished_ = false;
};

// Prints the view's drawing, scaled to the page width, on one page of a PDF file.
bool print_view_to_pdf(View& view, const std::string& pdf_path);

}  // namespace korva::ui
