// File Open's hand-over: one series per selected variable of the loaded data set, and the data
// set that the new document takes, holding the document's own copy of the case identifiers.
#pragma once

#include <memory>
#include <string>

#include "gui/shared/data_file_reader.h"
#include "gui/shared/doc_data_set.h"
#include "gui/shared/series_array.h"

namespace korva::ksv {

inline constexpr float kLoadedMissingCode = -1e36f;

struct PendingSeries {
    std::unique_ptr<gui::CSeriesArray> series;
    std::unique_ptr<gui::CDocDataSet> dataSet;
    int nameWidth = 0;
};

// Null members when there is no case or no variable to make a series of; else the data set
// takes the case identifiers out of loaded.
PendingSeries MakeLoadedSeries(gui::LoadedDataSet& loaded, const std::string& path);

}  // namespace korva::ksv
