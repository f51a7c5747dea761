/*
 * Carries the page set-up into a QPrinter and back. The print set-up dialog uses both directions,
 * while PrinterDc only applies.
 */
#include "platform/ui/qt/printer_page.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace korva::ui {

void apply_page_setup(QPrinter& printer, const PageSetup& setup) {
    QPageSize::PageSizeId id = QPageSize::A4;
    if (setup.paper == Paper::kLetter) id = QPageSize::Letter;
    else if (setup.paper == Paper::kLegal) id = QPageSize::Legal;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A resolution of zero or less falls back to 300.
    printer.setResolution(setup.dpi > 0 ? setup.dpi : 300);
    printer.setPageSize(QPageSize(id));
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PageSetup page_setup_of(const QPrinter& printer, const PageSetup& base) {
    // Only paper and orientation are read back; the rest, such as dpi, stays as in base.
    PageSetup setup = base;
    const QPageLayout layout = printer.pageLayout();
    switch (layout.pageSize().id()) {
        case QPageSize::Letter: setup.paper = Paper::kLetter; break;
        case QPageSize::Legal: setup.paper = Paper::kLegal; break;
        // Sizes other than Letter and Legal are recorded as A4.
        default: setup.paper = Paper::kA4;
    }
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    return setup;
}

}  // namespace korva::ui
