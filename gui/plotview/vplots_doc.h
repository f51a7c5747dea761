// The document of every window on one loaded data file: it takes over the data set an Open
// read, codes every variable into 0..32600 for the plot objects, and keeps the chain of zoom
// windows consistent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/plotview/plotview_record.h"
#include "gui/shared/doc_data_set.h"
#include "gui/shared/reader_ui.h"
#include "platform/ui/qt/document.h"

namespace korva::ui {
struct UiSession;
}

namespace korva::gui {

class CViewGeneral;
class CMatPlotObject;
class C3DRotView;

inline constexpr int kCodedRange = 32600;
inline constexpr int kZoomLevels = 25;
inline constexpr int kSymbolKinds = 22;

// What the zoom command leaves for the window of the next level.
struct ZoomRecord {
    const uint8_t* cases = nullptr;  // per case, non-zero: shown in the zoom window
    int16_t colVar = 0, rowVar = 0;
    int histHeight = 0;
    void Set(const uint8_t* caseArray, int column, int row, int height) {
        cases = caseArray;
        colVar = static_cast<int16_t>(column);
        rowVar = static_cast<int16_t>(row);
        histHeight = height;
    }
};

class CVplotsDoc : public korva::ui::Document {
public:
    CVplotsDoc(PlotviewRecord& record, korva::ui::UiSession& session);

    // Takes over the pending data set (once), when there is one, and prepares the plot data.
    bool OnNewDocument();
    // Codes the data set's columns, fills the display flags and the per-case tables.
    // known: the ranges of the data set's columns, where they are at hand.
    void PreparePlotData(const ColumnRanges* known = nullptr);
    void OnCloseDocument();

    bool on_command(int id) override;
    // Masking not saved to the mask file is lost with the document: asked before.
    std::string discard_question() const override;
    // The zoom chain rule: a window deeper than the chain's depth is closed, one per pass.
    void on_changed_view_list() override;
    // The first matrix view whose object's zoom level is above level (exact: equals it).
    CViewGeneral* FindViewByZoomLevel(int level, bool exact) const;
    CMatPlotObject* FindMatrixByZoomLevel(int level) const;
    // The window one level below the view's takes its zoom record over.
    void UpdateNextZoomView(CViewGeneral& view);
    // The data file's cases: 1 for those that entered the data set (in file order).
    std::vector<uint8_t> m_fileCaseFlags;
    // Each variable's index among the numeric variables of the data file.
    std::vector<int> m_numericIndex;
    // What the file's read counted, kept with the document: a later File Open that is refused
    // leaves it as it was.
    std::vector<float> m_fileMissingCounts;
    int m_nFileVars = 0;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    // Tools > 3D Scatter Plots...: the three variables, then the rotation window (or the open
    // one reloaded with them).
    void On3DScatterPlots();
    C3DRotView* FindRotView() const;
    // Each of the three axes has a valid value in some case; else a box naming the first that
    // has none, and false.
    bool RotationAxesHaveValues();
    // Tools > Grouped plot...: the dialog, then a grouped plot window on this document.
    void OnGroupedPlot();
    // Each case's cell row group x columns + column group (-1 for a missing grouping value or a
    // case whose filter byte is not filterValue); the counts become the code counts of sides
    // grouped by values. Interval rows are reversed: the highest interval is the top row.
    static int MakeGroupCuts(CDataTable& table, int filterValue, const uint8_t* filter, int colVar, int rowVar,
                             int& columns, int& rows, std::vector<int>& cell, int columnsByValues, int rowsByValues);
    // The rotation and companion windows go with the main matrix window, whose data they show.
    void CloseRotationWithoutMatrix();
    // Per case, 0: masked; the main matrix window's flags, else the document's own (nothing
    // when there are none: every case is shown). The rotation and the grouped plot show these.
    const uint8_t* ShownCaseFlags() const;

    std::string GetDataFileName() const { return m_strDataFile; }
    int GetCodeCount(int var) const { return m_dataSet->GetScale(var); }
    bool HasData() const { return m_nVars > 0 && m_nCases > 0 && !m_ppCodedValues.empty(); }
    PlotviewRecord& Record() { return record_; }
    korva::ui::UiSession& Session() { return session_; }

    std::string m_strDataFile;
    std::unique_ptr<CDocDataSet> m_dataSet;
    std::vector<uint8_t> m_pCaseShown;
    std::vector<std::vector<int16_t>> m_ppCodedValues;
    std::vector<double> m_pMinValues, m_pMaxValues;
    int m_nVars = 0;
    int m_nCases = 0;
    int16_t m_nZoomDepth = 0;
    CViewGeneral* m_pZoomSourceView = nullptr;
    int m_bAsk3DVars = 1;
    std::array<int16_t, 3> m_n3DVars{0, 1, 2};
    std::array<ZoomRecord, kZoomLevels> m_zoomRecords{};
    int16_t m_bRotationOpen = 0;
    std::array<uint8_t, kSymbolKinds> m_displayFlags{};
    // The standard-colour index and the symbol every case is drawn with.
    std::vector<int16_t> m_caseColors, m_caseSymbols;

private:
    bool AllocCodedColumns(const ColumnRanges* known);

    PlotviewRecord& record_;
    korva::ui::UiSession& session_;
};

}  // namespace korva::gui
