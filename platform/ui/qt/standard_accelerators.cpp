// The framework's accelerator table.
#include "platform/ui/qt/standard_accelerators.h"

#include "platform/ui/core/command_ids.h"

namespace korva::ui {

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// Two keys can carry one command, as Ctrl+Z and Alt+Backspace do for kIdEditUndo, so a command
// does not identify a single entry.
const std::vector<Accelerator>& standard_accelerators() {
    static const std::vector<Accelerator> table = {
        {"Ctrl+N", kIdFileNew},        {"Ctrl+O", kIdFileOpen},        {"Ctrl+S", kIdFileSave},
        {"Ctrl+P", kIdFilePrint},      {"Ctrl+Z", kIdEditUndo},        {"Alt+Backspace", kIdEditUndo},
        {"Ctrl+X", kIdEditCut},        {"Shift+Delete", kIdEditCut},   {"Ctrl+C", kIdEditCopy},
        {"Ctrl+Insert", kIdEditCopy},  {"Ctrl+V", kIdEditPaste},       {"Shift+Insert", kIdEditPaste},
        {"F6", kIdNextPane},           {"Shift+F6", kIdPrevPane},      {"Shift+F1", kIdContextHelp},
        {"F1", kIdHelp}};
    return table;
}

}  // namespace korva::ui
