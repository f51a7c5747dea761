// The program-wide record of KSV: what File Open hands to the next document, what a command
// hands to the view it is about to create, the start-up directories, and the table font. It is a
// member of the application; documents and views reach it through their document.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gui/shared/doc_data_set.h"
#include "gui/shared/result_table.h"
#include "gui/shared/series_array.h"
#include "platform/ui/core/gdi_types.h"

namespace korva::ksv {

// What the next view or Window New shows.
namespace view_kind {
inline constexpr int kDataTable = 0;
inline constexpr int kSeriesGraphs = 4;
inline constexpr int kCorrelations = 9;
inline constexpr int kResultTable = 12;
}  // namespace view_kind

struct KsvGlobals {
    int viewKind = view_kind::kSeriesGraphs;
    // Hand-over from File Open to the next new document, which takes both.
    std::unique_ptr<gui::CSeriesArray> loadedSeries;
    std::unique_ptr<gui::CDocDataSet> loadedDataSet;
    // The result table the next table view takes over.
    std::unique_ptr<gui::CResultTable> resultTable;
    // The series the next graph tab takes over, and the correlations the next matrix shows.
    std::unique_ptr<gui::CSeriesArray> graphSeries;
    std::unique_ptr<gui::CCrossCorrResult> crossCorrResult;
    int statisticsSheet = 0;  // 1 while the statistics table view is created
    int dataTableWanted = 0;  // 1 once the data table was asked for
    std::string programDir;   // the program's directory, without a trailing separator
    std::string bitmapDir;    // start-up line 4: where Save As of pictures starts
    std::string dataDir;      // start-up line 5: where File Open starts
    std::string dataPath;     // the data file being opened
    std::optional<ui::LogFont> tableFont;  // none until a table view sets it

    // Back to the state at start (tests).
    void Reset() { *this = KsvGlobals(); }
};

}  // namespace korva::ksv
