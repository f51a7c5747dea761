// The application record of plotview: what the application, its frame, documents and plot
// objects share for one run. The application owns it and hands it to the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/plotview/box_plot_data.h"
#include "gui/plotview/grouped_plot_settings.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/shared/column_ranges.h"
#include "gui/shared/doc_data_set.h"

namespace korva::ui {
class MainFrame;
class View;
}

namespace korva::gui {

struct PlotviewRecord {
    int g_viewKind = plotview_ids::kViewMatrix;  // the plot the next window shows
    std::string g_szProgramDir;  // the program file's folder
    std::string g_strBitmapDir;  // first folder of the picture Save As
    std::string g_strDataDir;    // first folder of the Open dialog
    std::string g_szDataPath;    // the data or matrix file being opened
    int visibleCols = 2, visibleRows = 2;  // the matrix's visible cells (3 x 3 once data are prepared)
    int matrixRows = 0;                    // rows of a matrix that is not symmetric
    int symmetricMode = 1;
    korva::ui::MainFrame* frame = nullptr;  // the main window, whose status panes the plots write
    int dataLoaded = 0;  // 0 never, 1 a matrix window shows the data, 2 the data outlived it

    // The data set an Open has read, waiting for the next new document; taken once.
    std::unique_ptr<CDocDataSet> pendingDataSet;
    std::unique_ptr<CDocDataSet> TakePendingDataSet() { return std::move(pendingDataSet); }
    // The record the next box-plot window takes over; taken once.
    std::unique_ptr<CBoxPlotData> g_pBoxPlotData;
    // The control pane of the rotation window whose 2D-view opens the next companion window;
    // set just before that window is made and cleared right after.
    korva::ui::View* g_pRotationPane = nullptr;
    GroupedPlotSettings g_groupedPlotSettings;
    // With it, a byte per case of the data file: 1 for the cases that entered the data set.
    std::vector<uint8_t> pendingFileCaseFlags;
    // And a byte per numeric variable of the file: 1 for the variables it holds.
    std::vector<uint8_t> pendingVarSelection;
    // And the ranges of its matrix's columns, found as the file was read.
    ColumnRanges pendingColumnRanges;
};

}  // namespace korva::gui
