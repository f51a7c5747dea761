// The print set-up dialog: paper and orientation of the session's printer set-up, which printing
// and preview then use. With a responder its queued set-up answers. False when cancelled (the
// set-up is kept as it was).
#pragma once

#include "platform/ui/qt/ui_session.h"

class QWidget;

namespace korva::ui {

bool run_print_setup(UiSession& session, QWidget* parent = nullptr);

}  // namespace korva::ui
