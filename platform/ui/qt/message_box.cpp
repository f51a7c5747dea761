// Message boxes, answered by the responder when one is set.
#include <QMessageBox>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/focus_return.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ui {
namespace {

// The icon is the flags' second digit: stop, question, exclamation or information.
QMessageBox::Icon icon_of(int flags) {
    switch (flags & 0xF0) {
        case kMbIconStop: return QMessageBox::Critical;
        case kMbIconQuestion: return QMessageBox::Question;
        case kMbIconExclamation: return QMessageBox::Warning;
        case kMbIconInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int message_box(UiSession& session, const std::string& text, const std::string& caption,
                int flags) {
    const int buttons = flags & 0xF;
    const bool question = buttons == kMbYesNo;
    if (session.responder) {
        session.responder->log_box_flags(flags);
        int result = 0;
        if (session.responder->next_box(caption, text, result)) return result;
        return question ? kIdNo : kIdCancel;
    }
    QMessageBox box(icon_of(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    question                 ? QMessageBox::Yes | QMessageBox::No
                    : buttons == kMbOkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                             : QMessageBox::Ok);
    int answer = 0;
    {
        const FocusReturn focus_back;
        answer = box.exec();
    }
    switch (answer) {
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::No: return kIdNo;
        case QMessageBox::Cancel: return kIdCancel;
        default: return kIdOk;
    }
}

}  // namespace korva::ui
