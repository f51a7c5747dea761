// Message boxes, answered by the responder when one is set.
#include <QMessageBox>
#include <QPointer>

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
    const FocusReturn focus_back;
    // Owned by the window the keyboard goes back to, as a desktop box is by its window: a window
    // manager keeps it over that window and gives it the keyboard as a dialog of it, also when
    // it opens as another dialog closes (a box without an owner belongs to no window then).
    const QPointer<QMessageBox> box =
        new QMessageBox(icon_of(flags), QString::fromStdString(caption), QString::fromStdString(text),
                        question                 ? QMessageBox::Yes | QMessageBox::No
                        : buttons == kMbOkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                 : QMessageBox::Ok,
                        focus_back.window());
    // Return presses the default button, which holds the focus from the start: the first one,
    // or the second when a Yes would lose work.
    const bool second = (flags & kMbDefaultSecond) != 0 && buttons != kMbOk;
    box->setDefaultButton(question ? (second ? QMessageBox::No : QMessageBox::Yes)
                                   : (second ? QMessageBox::Cancel : QMessageBox::Ok));
    // The keyboard asked for as the box shows, as the frame asks for it at start.
    QMetaObject::invokeMethod(box, [box] { if (box) box->activateWindow(); }, Qt::QueuedConnection);
    const int answer = box->exec();
    // The owner may have gone while the box ran, and the box with it.
    if (box) delete box.data();
    switch (answer) {
        case QMessageBox::Yes: return kIdYes;
        case QMessageBox::No: return kIdNo;
        case QMessageBox::Cancel: return kIdCancel;
        default: return kIdOk;
    }
}

}  // namespace korva::ui
