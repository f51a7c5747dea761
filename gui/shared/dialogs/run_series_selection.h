// The series chooser as the commands and "Selection of variables" run it: the two lists are
// built from the caller's selection and the chosen item numbers read back after OK.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/shared/dialogs/select_series_dialog.h"

namespace korva::gui {

// n items; selectedCount in (the caller's selected numbers in items) and out; flags (one per
// item, may be null) receive 1 for each selected item. Modes 0-2 run the dialog (a plain one on
// template 113 when dialog is null): 1 after OK, 0 after Cancel with count and items unchanged.
// Any other mode shows nothing and gives 1.
int RunSeriesSelection(korva::ui::UiSession& session, Program program, int n, int& selectedCount, int16_t* flags,
                       std::vector<int>& items, const std::string& names, int nameWidth, CSelectSeriesDlg* dialog,
                       int mode);

}  // namespace korva::gui
