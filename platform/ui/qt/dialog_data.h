// Reading a dialog's edits into numbers the way the programs' dialogs check their fields: text
// that is no number, or a number outside the field's range, shows the framework's message,
// puts the focus back on the edit and reads as a failure, so that the dialog stays open.
#pragma once

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ui {

// "Please enter an integer between lo and hi."
bool read_int_field(ModalDialog& dialog, UiSession& session, int id, int lo, int hi, int& value);
// "Please enter a number." (also for infinity, NaN and overflow)
bool read_float_field(ModalDialog& dialog, UiSession& session, int id, double& value);

}  // namespace korva::ui
