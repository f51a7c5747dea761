// Printing: a device context on printed pages (here a PDF file), whose measuring surface is the
// printer itself, and the print loop of a view over its pages.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/page_setup.h"
#include "platform/ui/qt/painter_dc.h"

class QPrinter;

namespace korva::ui {

class View;

class PrinterDc final : public PainterDc {
public:
    // Pages go to a PDF file, on the paper, orientation and resolution of the set-up.
    explicit PrinterDc(const std::string& pdf_path, const PageSetup& setup = {});
    // The printer of the set-up as a measuring surface only: nothing can be printed on it.
    static std::unique_ptr<PrinterDc> measuring_only(const PageSetup& setup);
    ~PrinterDc() override;

    bool ok() const;  // false when the output could not be opened
    bool is_printing() const override { return true; }
    const QImage* raster() const override { return nullptr; }
    bool new_page();
    bool finish();  // ends the document; false when writing failed

protected:
    QPaintDevice& device() const override;
    QImage* raster_for_writing() override { return nullptr; }
    QImage* pixels_beside_painter() override { return nullptr; }
    QPainter& begin_painting() override;
    void end_painting(QPainter& painter) override;

private:
    explicit PrinterDc(const PageSetup& setup);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QImage> nowhere_;
    std::unique_ptr<QPainter> nowhere_painter_;
    bool finished_ = false;
};

// Prints the view's pages (on_prepare_printing, on_print per page, on_end_printing) into a PDF
// file. False when the view cancels, or the file cannot be written.
bool print_view_to_pdf(View& view, const std::string& pdf_path, const PageSetup& setup = {});

}  // namespace korva::ui
