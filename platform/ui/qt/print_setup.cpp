#include "platform/ui/qt/print_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "platform/ui/qt/printer_page.h"

namespace korva::ui {

bool run_print_setup(UiSession& session, QWidget* parent) {
    if (session.responder) {
        std::optional<PageSetup> answer;
        if (!session.responder->next_page_setup(answer) || !answer) return false;
        session.page_setup = *answer;
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    apply_page_setup(printer, session.page_setup);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    session.page_setup = page_setup_of(printer, session.page_setup);
    return true;
}

}  // namespace korva::ui
