/*
 * Takes over the data set waiting in the shared record, codes its columns for plotting and looks
 * after the windows that show them. OnNewDocument empties the plot tables and moves the pending
 * data in; PreparePlotData then codes the columns through AllocCodedColumns and gives each case
 * its shown flag, colour and symbol. From then on m_nZoomDepth is compared with the zoom levels of
 * the matrix objects to find a window that has to close. Menu commands arrive through on_command,
 * and on_update_command tells which of them are enabled.
 */
#include "gui/plotview/vplots_doc.h"

#include <QTimer>
#include <new>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/shared/case_ranges.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/loaded_file.h"
#include "platform/large_pages.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

// Starts with an empty data set, so that m_dataSet can be dereferenced even when no data was
// pending.
CVplotsDoc::CVplotsDoc(PlotviewRecord& record, ui::UiSession& session)
    : m_dataSet(std::make_unique<CDocDataSet>()), record_(record), session_(session) {}

bool CVplotsDoc::OnNewDocument() {
    m_pCaseShown.clear();
    m_ppCodedValues.clear();
    m_pMinValues.clear();
    m_pMaxValues.clear();
    m_bAsk3DVars = 1;
    m_n3DVars = {0, 1, 2};
    m_bRotationOpen = 0;
    m_pZoomSourceView = nullptr;
    // The pending data set is taken once: a later File New finds none and opens an empty window.
    ColumnRanges known;
    if (std::unique_ptr<CDocDataSet> pending = record_.TakePendingDataSet()) {
        m_dataSet = std::move(pending);
        m_dataSet->PrepareJitter();
        m_fileCaseFlags = std::move(record_.pendingFileCaseFlags);
        record_.pendingFileCaseFlags.clear();
        m_numericIndex.clear();
        // Flags of 1, 0, 1, 1 give the indices 0, 2, 3.
        for (size_t k = 0; k < record_.pendingVarSelection.size(); ++k)
            if (record_.pendingVarSelection[k]) m_numericIndex.push_back(static_cast<int>(k));
        record_.pendingVarSelection.clear();
        known = std::move(record_.pendingColumnRanges);
        // A moved-from object need not be empty; a fresh one keeps these ranges from being applied
        // to a later data set.
        record_.pendingColumnRanges = ColumnRanges();
        const LoadedFile& file = CurrentLoadedFile();
        m_fileMissingCounts = file.missingCounts;
        m_nFileVars = static_cast<int>(file.dict.vars.size());
    }
    m_strDataFile = record_.g_szDataPath;
    set_title(m_strDataFile);
    m_nVars = m_dataSet->nvars;
    m_nCases = m_dataSet->ncases;
    PreparePlotData(known.Width() > 0 ? &known : nullptr);
    m_nZoomDepth = 0;
    return true;
}

// False means that memory ran out or the scaling failed; the columns are then empty, so HasData()
// answers false.
bool CVplotsDoc::AllocCodedColumns(const ColumnRanges* known) {
    m_ppCodedValues.clear();
    try {
        m_ppCodedValues.resize(static_cast<size_t>(m_nVars));
        // The columns' room is asked for here and first written on several threads: the system
        // gives several fresh memory at once, and the room comes from this thread's heap, where
        // the next file's columns find it again.
        for (std::vector<int16_t>& column : m_ppCodedValues) column.reserve(static_cast<size_t>(m_nCases));
        // The split is over columns, not cases. Each thread touches only the columns of its own
        // range, so no lock is needed.
        RunRanges(SplitCases(m_ppCodedValues.size(), CaseThreads(), 1), [this](size_t, size_t begin, size_t end) {
            for (size_t v = begin; v < end; ++v) {
                std::vector<int16_t>& column = m_ppCodedValues[v];
                // All its pages at once, not one page at each first write.
                supply_pages(column.data(), column.capacity() * sizeof(int16_t));
                // The column is empty and has this much room reserved, so this writes zeros and
                // allocates nothing on a worker thread.
                column.resize(static_cast<size_t>(m_nCases));
            }
        });
    } catch (const std::bad_alloc&) {
        m_ppCodedValues.clear();
        return false;
    }
    std::vector<int16_t*> columns;
    for (auto& c : m_ppCodedValues) columns.push_back(c.data());
    const int treatment = CurrentLoadedFile().treatment;
    // Codes end at 32600, which fits int16_t (32767 at most). The pointers in columns stay valid
    // because no column is resized after they are taken.
    if (!ScaleColumnsToPositions(m_nVars, kCodedRange, m_nCases, nullptr, m_dataSet->matrix->data(), columns.data(),
                                 m_pMinValues, m_pMaxValues, treatment, known)) {
        m_ppCodedValues.clear();
        return false;
    }
    return true;
}

void CVplotsDoc::PreparePlotData(const ColumnRanges* known) {
    // Coding replaces the columns and per-case tables, so nothing is done unless the zoom depth is
    // 0.
    if (m_nZoomDepth != 0) return;
    record_.g_viewKind = ids::kViewMatrix;
    m_pZoomSourceView = nullptr;
    m_nVars = m_dataSet->nvars;
    m_nCases = m_dataSet->ncases;
    if (m_nVars <= 0 || m_nCases <= 0 || !m_dataSet->matrix) return;  // an empty matrix window
    const bool coded = AllocCodedColumns(known);
    // Of the 22 flags, 0 to 9 are set and 10 to 21 cleared.
    for (size_t i = 0; i < m_displayFlags.size(); ++i) m_displayFlags[i] = i < 10 ? 1 : 0;
    try {
        // Sends a failed coding down the same path as a failed allocation below: tables emptied
        // and one message shown.
        if (!coded) throw std::bad_alloc();
        m_pCaseShown.assign(static_cast<size_t>(m_nCases), 1);
        // Every case starts alike: the first entries of jitterB and jitterA give the colour and
        // symbol, or 0 and 2 where the data set has none.
        const int16_t color = m_dataSet->jitterB ? (*m_dataSet->jitterB)[0] : 0;
        const int16_t symbol = m_dataSet->jitterA ? (*m_dataSet->jitterA)[0] : 2;
        m_caseColors.assign(static_cast<size_t>(m_nCases), color);
        m_caseSymbols.assign(static_cast<size_t>(m_nCases), symbol);
    } catch (const std::bad_alloc&) {
        m_ppCodedValues.clear();
        m_pCaseShown.clear();
        ReportMemoryError(session_);
        return;
    }
    record_.visibleCols = record_.visibleRows = 3;
}

void CVplotsDoc::OnCloseDocument() {
    m_ppCodedValues.clear();
    m_pMinValues.clear();
    m_pMaxValues.clear();
    m_pCaseShown.clear();
    m_dataSet->Clear();
}

// Takes the first match in view order, not the nearest level: with objects at levels 0, 3, 2 and
// level 1 asked for, the inexact search returns the view at 3 and the exact one null.
CViewGeneral* CVplotsDoc::FindViewByZoomLevel(int level, bool exact) const {
    for (ui::View* v : views()) {
        auto* view = dynamic_cast<CViewGeneral*>(v);
        auto* object = view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr;
        if (!object) continue;
        if (exact ? object->m_nZoomLevel == level : object->m_nZoomLevel > level) return view;
    }
    return nullptr;
}

CMatPlotObject* CVplotsDoc::FindMatrixByZoomLevel(int level) const {
    CViewGeneral* view = FindViewByZoomLevel(level, true);
    return view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr;
}

void CVplotsDoc::UpdateNextZoomView(CViewGeneral& view) {
    auto* object = dynamic_cast<CMatPlotObject*>(view.Object());
    if (!object) return;
    if (CMatPlotObject* next = FindMatrixByZoomLevel(object->m_nZoomLevel + 1)) next->InheritZoomState();
}

void CVplotsDoc::on_changed_view_list() {
    CloseRotationWithoutMatrix();
    if (views().empty() || m_nZoomDepth < -1 || !record_.frame) return;
    // Depth 1 makes a level 2 window the one to close; at depth -1 even the main matrix at level 0
    // counts as deeper.
    CViewGeneral* deeper = FindViewByZoomLevel(m_nZoomDepth, false);
    if (!deeper) return;
    // Closed from the event loop: the view list is being changed now. A window gone by then
    // is not closed again.
    ui::MainFrame* frame = record_.frame;
    // With deeper as the context object, Qt drops the call if the view is destroyed first. The
    // search compares pointers only, and also passes over a view that no document lists any
    // longer.
    QTimer::singleShot(0, deeper, [frame, deeper] {
        for (ui::Document* d : frame->documents())
            for (ui::View* v : d->views())
                if (v == deeper) return frame->close_view(*deeper);
    });
}

std::string CVplotsDoc::discard_question() const {
    // The count comes from the level 0 object alone; without that window it is 0 and the question
    // stays empty.
    const CMatPlotObject* matrix = FindMatrixByZoomLevel(0);
    const int masked = matrix ? matrix->UnsavedMaskedCases() : 0;
    if (masked == 0) return {};
    return session_.strings.format(plotview_ids::kDiscardMasking, std::to_string(masked));
}

bool CVplotsDoc::on_command(int id) {
    switch (id) {
        case ids::kPreparePlotData: PreparePlotData(); return true;
        case ids::kDataTable: return true;
        case ids::kScatter3D: On3DScatterPlots(); return true;
        case ids::kGroupedPlot: OnGroupedPlot(); return true;
        default: return false;
    }
}

bool CVplotsDoc::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ids::kPreparePlotData:
        case ids::kDataTable: state.enabled = true; return true;
        // The command works on the main matrix window: without it, it does nothing and is grey.
        case ids::kScatter3D: state.enabled = m_nVars >= 3 && HasData() && FindMatrixByZoomLevel(0); return true;
        // Enabled even with fewer than four variables: OnGroupedPlot answers that case with a
        // message.
        case ids::kGroupedPlot: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::gui
