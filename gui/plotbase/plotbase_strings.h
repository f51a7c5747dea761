// The texts of the plot dialogs both programs share: the whole-number fields' refusal and the
// fields' names (numbers in gui/plotbase/whole_number_field.h).
#pragma once

#include "platform/ui/core/string_table.h"

namespace korva::gui {

void InstallPlotBaseStrings(korva::ui::StringTable& strings);

}  // namespace korva::gui
