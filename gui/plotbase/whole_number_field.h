// The whole-number fields of both programs' dialogs: a refusal that names the field and gives its
// range, over the window layer's one check (read_whole_field).
#pragma once

#include <string>

#include "platform/ui/core/string_table.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

// "%1 takes a whole number from %2 to %3.", the number both programs' catalogues give it.
inline constexpr int kWholeNumberFieldText = 40065;
// The fields' names (InstallPlotBaseStrings gives their texts).
inline constexpr int kFieldGroups = 10431;
inline constexpr int kFieldValues = 10432;
inline constexpr int kFieldBins = 10433;
inline constexpr int kFieldNeighbours = 10434;
inline constexpr int kFieldColumns = 10435;
inline constexpr int kFieldRows = 10436;
inline constexpr int kFieldNumberOfRows = 10437;
inline constexpr int kFieldNumberOfColumns = 10438;
// The groups dialog's refusal of fewer than two intervals.
inline constexpr int kTooFewGroups = 10443;

// The refusal of the field named field (its text, or catalogue string fieldName), for the range
// lo .. hi.
std::string WholeNumberRefusal(const korva::ui::StringTable& strings, const std::string& field, int lo, int hi);
std::string WholeNumberRefusal(const korva::ui::StringTable& strings, int fieldName, int lo, int hi);
// The whole number from lo to hi in edit id; otherwise that refusal in a box, the focus on the
// edit, and false.
bool ReadWholeNumber(korva::ui::ModalDialog& dialog, korva::ui::UiSession& session, int id, const std::string& field,
                     int lo, int hi, int& value);
bool ReadWholeNumber(korva::ui::ModalDialog& dialog, korva::ui::UiSession& session, int id, int fieldName, int lo,
                     int hi, int& value);

}  // namespace korva::gui
