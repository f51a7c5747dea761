// Reading a dialog's edits into numbers the way the programs' dialogs check their fields: text
// that is no number, or a number outside the field's range, shows the framework's message,
// puts the focus back on the edit and reads as a failure, so that the dialog stays open.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ui {

// "Please enter an integer between lo and hi."
bool read_int_field(ModalDialog& dialog, UiSession& session, int id, int lo, int hi, int& value);
// The whole number the text holds, blanks around it allowed; nothing for any other text ("2.5",
// "1e5", "12abc", "", "+", a number beyond int's range).
std::optional<int> parse_whole_number(const std::string& text);
// A whole number from lo to hi in the edit; otherwise the caller's refusal (its catalogue text,
// naming the field and its range) is shown, the focus goes back to the edit, and false.
bool read_whole_field(ModalDialog& dialog, UiSession& session, int id, int lo, int hi, const std::string& refusal,
                      int& value);
// "Please enter a number." (also for infinity, NaN and overflow)
bool read_float_field(ModalDialog& dialog, UiSession& session, int id, double& value);

}  // namespace korva::ui
