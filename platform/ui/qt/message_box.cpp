// Message boxes, answered by the responder when one is set.
#include <QMessageBox>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {

int message_box(UiSession& session, const std::string& text, const std::string& caption,
                int flags) {
    const bool question = (flags & 0xF) == kMbYesNo;
    if (session.responder) {
        int result = 0;
        if (session.responder->next_box(caption, text, result)) return result;
        return question ? kIdNo : kIdCancel;
    }
    QMessageBox box(flags & kMbIconExclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromStdString(caption), QString::fromStdString(text),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int answer = box.exec();
    return answer == QMessageBox::Yes ? kIdYes : answer == QMessageBox::No ? kIdNo : kIdOk;
}

}  // namespace korva::ui
