// The default beep of a failed action. With a scripted responder it is counted there instead.
#pragma once

#include "platform/ui/qt/ui_session.h"

namespace korva::ui {

void message_beep(UiSession& session);

}  // namespace korva::ui
