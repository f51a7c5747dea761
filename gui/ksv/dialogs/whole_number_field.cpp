#include "gui/ksv/dialogs/whole_number_field.h"

#include "gui/ksv/analysis/analysis_strings.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::ksv {

std::string WholeNumberRefusal(const ui::StringTable& strings, const std::string& field, int lo, int hi) {
    // The catalogue text has a third place, the upper end, which the two-place format leaves.
    std::string text = strings.format(ids::kWholeNumberField, field, std::to_string(lo));
    const size_t at = text.find("%3");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(hi));
    return text;
}

bool ReadWholeNumber(ui::ModalDialog& dialog, ui::UiSession& session, int id, const std::string& field, int lo, int hi,
                     int& value) {
    return ui::read_whole_field(dialog, session, id, lo, hi, WholeNumberRefusal(session.strings, field, lo, hi), value);
}

}  // namespace korva::ksv
