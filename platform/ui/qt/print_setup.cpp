/*
 * Edits the session's paper and orientation, either from the responder's queued answer or through
 * Qt's dialog on a temporary printer. The session is written only after an accepted answer.
 */
#include "platform/ui/qt/print_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include "platform/ui/qt/printer_page.h"
#include "platform/ui/qt/focus_return.h"

namespace korva::ui {

bool run_print_setup(UiSession& session, QWidget* parent) {
    if (session.responder) {
        std::optional<PageSetup> answer;
        // A queued but empty answer counts as a cancel, just like no answer.
        if (!session.responder->next_page_setup(answer) || !answer) return false;
        session.page_setup = *answer;
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    apply_page_setup(printer, session.page_setup);
    QPageSetupDialog dialog(&printer, parent);
    int answer = 0;
    {
        // This scope ends focus_back as soon as the dialog closes.
        const FocusReturn focus_back;
        answer = dialog.exec();
    }
    if (answer != QDialog::Accepted) return false;
    session.page_setup = page_setup_of(printer, session.page_setup);
    return true;
}

}  // namespace korva::ui
