// The data set a File Open hands to the next new document: the values read, the names of the
// selected variables and the identifiers of the active cases, and for every integer variable
// its distinct values as code labels.
#pragma once

#include <memory>
#include <string>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/doc_data_set.h"

namespace korva::gui {

// Kinds of the data set's variables.
inline constexpr uint8_t kKindNumeric = 1;
inline constexpr uint8_t kKindCoded = 4;

// Null when nothing was read (no case or no variable); else the data set takes the values and
// the case identifiers out of loaded.
std::unique_ptr<CDocDataSet> MakeOpenedDataSet(LoadedDataSet& loaded, const LoadedFile& file,
                                               const std::string& path);
// The label of a distinct value of an integer variable: its nearest integer.
std::string CodeValueLabel(float value);

}  // namespace korva::gui
