/*
 * Notes the beep with the session's responder, or sounds Qt's beep without one.
 */
#include "platform/ui/qt/message_beep.h"

#include <QApplication>

namespace korva::ui {

void message_beep(UiSession& session) {
    if (session.responder)
        session.responder->note_beep();
    else
        QApplication::beep();
}

}  // namespace korva::ui
