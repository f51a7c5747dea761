/*
 * Shows texts from the ReaderUi's string table in its message boxes, with or without arguments
 * filled in.
 */
#include "gui/shared/reader_ui.h"

namespace korva::gui {

void ReportMemoryError(ReaderUi& ui) { ui.ShowBox(ui.Strings().load(string_ids::kMemoryError), kBoxOk); }

int ShowMessage(ReaderUi& ui, int id, const std::string& arg1, const std::string& arg2) {
    return ui.ShowBox(ui.Strings().format(id, arg1, arg2), kBoxOk | kBoxIconExclamation);
}

}  // namespace korva::gui
