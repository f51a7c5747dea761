// The library's only way to the user: message boxes and the choice of a dictionary file. They go
// to the client's korvac_ui_hooks when it defines one, else to standard error and "cancel".
#pragma once

#include <optional>
#include <string>

namespace korvac {

// Shows text with caption (one OK button).
void ShowMessage(const std::string& caption, const std::string& text);

// Asks for a dictionary file, starting in initial_dir; no value when the user cancels.
std::optional<std::string> ChooseDictionary(const std::string& initial_dir);

}  // namespace korvac
