/*
 * Builds the message that tells a user which whole number a field takes, and runs the field check
 * with it. Each function taking a catalogue number loads the name and passes it to its text
 * overload, so wording and check stay in one place.
 */
#include "gui/plotbase/whole_number_field.h"

#include "platform/ui/qt/dialog_data.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

std::string WholeNumberRefusal(const korva::ui::StringTable& strings, const std::string& field, int lo, int hi) {
    // The two-place format leaves the third place, the upper end, to be filled here.
    std::string text = strings.format(kWholeNumberFieldText, field, std::to_string(lo));
    // For the range 1 to 3 this puts "3" over the placeholder; a text without the placeholder goes
    // out as it is.
    if (const size_t at = text.find("%3"); at != std::string::npos) text.replace(at, 2, std::to_string(hi));
    return text;
}

std::string WholeNumberRefusal(const korva::ui::StringTable& strings, int fieldName, int lo, int hi) {
    return WholeNumberRefusal(strings, strings.load(fieldName), lo, hi);
}

bool ReadWholeNumber(korva::ui::ModalDialog& dialog, korva::ui::UiSession& session, int id, const std::string& field,
                     int lo, int hi, int& value) {
    return korva::ui::read_whole_field(dialog, session, id, lo, hi,
                                       WholeNumberRefusal(session.strings, field, lo, hi), value);
}

bool ReadWholeNumber(korva::ui::ModalDialog& dialog, korva::ui::UiSession& session, int id, int fieldName, int lo,
                     int hi, int& value) {
    return ReadWholeNumber(dialog, session, id, session.strings.load(fieldName), lo, hi, value);
}

}  // namespace korva::gui
