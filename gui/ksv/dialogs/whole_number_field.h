// The count fields of KSV's dialogs: a whole number within the field's range, or a box that
// names the field and its range (a text such as "2.5" or "1e5" is no whole number).
#pragma once

#include <string>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ksv {

// "<field> takes a whole number from <lo> to <hi>."
std::string WholeNumberRefusal(const ui::StringTable& strings, const std::string& field, int lo, int hi);

// The whole number from lo to hi in edit id; otherwise the refusal above in a box, the focus on
// the edit, and false.
bool ReadWholeNumber(ui::ModalDialog& dialog, ui::UiSession& session, int id, const std::string& field, int lo, int hi,
                     int& value);

}  // namespace korva::ksv
