// Zoom windows: a matrix window of one cell showing the current cell, or the brushed cases of
// the brush cell, of the window above. The windows form a chain; each change at one level is
// handed down through the document's zoom record of the next level.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

// The chain stays below this depth.
constexpr int kZoomDepthLimit = 24;

}  // namespace

// Null at level 0 and without a document, so callers take over the parent's settings only after
// testing the result.
CMatPlotObject* CMatPlotObject::Parent() const {
    return m_pDoc && m_nZoomLevel > 0 ? m_pDoc->FindMatrixByZoomLevel(m_nZoomLevel - 1) : nullptr;
}

// False when no view stands at the next level or this plot has no frame to close it with; OnZoom
// ignores the result, because its flag is already down by then.
bool CMatPlotObject::CloseNextZoomWindow() {
    CViewGeneral* next = m_pDoc ? m_pDoc->FindViewByZoomLevel(m_nZoomLevel + 1, true) : nullptr;
    if (!next || !record_.frame) return false;
    record_.frame->close_view(*next);
    return true;
}

// One command both opens and closes: while m_bZoomChildOpen is set it closes the window below,
// otherwise it checks that there is something to show, fills the next record and asks the frame
// for a new window.
void CMatPlotObject::OnZoom() {
    if (!m_pDoc || !m_pDoc->HasData()) return;
    if (m_bZoomChildOpen) {
        m_bZoomChildOpen = 0;
        CloseNextZoomWindow();
        return;
    }
    ui::UiSession& session = m_pView->Session();
    const std::string caption = session.strings.load(ids::kMainCaption);
    int brushed = 0;
    // Cases are counted only for brush kind 1; with another kind brushed stays 0, which the next
    // test relies on.
    if (m_nBrushKind == 1)
        brushed = static_cast<int>(std::count_if(m_pBrushState.begin(), m_pBrushState.end(),
                                                 [](uint8_t s) { return s != kNotBrushed; }));
    // At level 0 without brush kind 1 the current cell is zoomed, so no brushed case is needed. At
    // level 1 and deeper only brushed cases can be handed on, and a count of 0 ends in the
    // message.
    if (brushed == 0 && (m_nZoomLevel > 0 || m_nBrushKind == 1)) {
        ui::message_box(session, session.strings.load(ids::kNothingToZoom), caption, ui::kMbOk | ui::kMbIconInformation);
        return;
    }
    // A depth of 22 still passes (23 is below 24); at 23 the zoom is refused.
    if (m_pDoc->m_nZoomDepth + 1 >= kZoomDepthLimit) {
        ui::message_box(session, session.strings.load(ids::kZoomDepthReached), caption, ui::kMbOk | ui::kMbIconInformation);
        return;
    }
    // The flag must go up first, since FillZoomRecord returns at once while it is 0. The record in
    // turn must be ready before the command, because the new window sets itself up from it.
    m_bZoomChildOpen = 1;
    FillZoomRecord();
    record_.g_viewKind = m_nViewKind;
    if (record_.frame) record_.frame->send_command(ui::kIdWindowNew);
    // No window came of it: nothing is open below this one.
    if (!m_pDoc->FindViewByZoomLevel(m_nZoomLevel + 1, true)) m_bZoomChildOpen = 0;
}

// Chooses what the next level shows, in this order: the current diagonal cell of a symmetric
// matrix at level 0, then the brushed cases of the brush cell, then the current cell at level 0.
// On a deeper level without a brush rectangle none applies and the record keeps what it held.
void CMatPlotObject::FillZoomRecord() {
    if (!m_bZoomChildOpen || !m_pDoc || m_nZoomLevel + 1 >= kZoomLevels) return;
    ZoomRecord& next = m_pDoc->m_zoomRecords[static_cast<size_t>(m_nZoomLevel + 1)];
    // The clamp brings a cell number outside the matrix to the nearest column: with 3 columns, -1
    // gives column 0 and 5 gives column 2.
    const auto colVar = [this](int col) { return m_pColVars.at(static_cast<size_t>(std::clamp(col, 0, m_nCols - 1))); };
    const auto rowVar = [this](int row) { return m_pRowVars.at(static_cast<size_t>(std::clamp(row, 0, m_nRows - 1))); };
    // One unit in either direction is enough, so a flat rectangle counts and a mere point does
    // not.
    const bool brushRect = m_rcBrush.right - m_rcBrush.left >= 1 || m_rcBrush.bottom - m_rcBrush.top >= 1;
    if (m_nZoomLevel == 0 && m_bSymmetric && m_nCurRow == m_nCurCol) {
        next.Set(m_pCaseShown.data(), colVar(m_nCurCol), rowVar(m_nCurRow),
                 m_pDiagContent.empty() ? 0 : m_pDiagContent[static_cast<size_t>(std::clamp(m_nCurCol, 0, m_nCols - 1))]);
    } else if (m_nBrushKind == 1 && brushRect) {
        // The record gets the address of the brush states themselves; the window below turns them
        // into its own 0 and 1 flags.
        next.Set(m_pBrushState.data(), colVar(m_nBrushCol), rowVar(m_nBrushRow), 0);
        if (m_nZoomLevel == 0) ComputeLines(m_nBrushCol, m_nBrushRow);
        else MarkLinePoints();
    } else if (m_nZoomLevel == 0) {
        next.Set(m_pCaseShown.data(), colVar(m_nCurCol), rowVar(m_nCurRow), 0);
        ComputeLines(m_nCurCol, m_nCurRow);
    }
    m_pDoc->m_pZoomSourceView = m_pView;
}

// Passes a change one level down: the record is refilled before the document updates the next
// view, which would otherwise be given the old cases. InheritZoomState ends with the same call for
// its own level.
void CMatPlotObject::UpdateZoomChild() {
    if (!m_bZoomChildOpen || !m_pDoc) return;
    FillZoomRecord();
    m_pDoc->UpdateNextZoomView(*m_pView);
}

// Makes the window a matrix of one cell from the record of its level. It needs the document, and
// m_pCaseShown must already have room for m_nCases entries.
void CMatPlotObject::InitialiseZoomWindow() {
    const ZoomRecord& r = m_pDoc->m_zoomRecords[static_cast<size_t>(std::min<int>(m_nZoomLevel, kZoomLevels - 1))];
    m_nCols = m_nRows = 1;
    m_pColVars = {r.colVar};
    m_pRowVars = {r.rowVar};
    m_bSymmetric = 0;
    // Each nonzero entry counts as shown; without a case array every case is hidden.
    for (int c = 0; c < m_nCases; ++c) m_pCaseShown[static_cast<size_t>(c)] = r.cases && r.cases[c] ? 1 : 0;
    if (const CMatPlotObject* parent = Parent()) {
        m_nGroups = parent->m_nGroups;
        m_nBrushColor = parent->m_nBrushColor;
        m_nBrushSymbol = parent->m_nBrushSymbol;
        // The diagonal settings matter only where one variable stands on both axes, so other cells
        // leave them alone.
        if (r.colVar == r.rowVar) {
            m_bDiagHistograms = parent->m_bDiagHistograms;
            m_bDiagNormal = parent->m_bDiagNormal;
            m_bDiagStatistics = parent->m_bDiagStatistics;
            m_bDiagDotPlots = parent->m_bDiagDotPlots;
            m_nHistBins = parent->m_nHistBins;
        }
    }
    if (r.colVar == r.rowVar) {
        m_bSymmetric = 1;
        // Tested after the parent's settings are copied: histograms step in only if none of the
        // four kinds is on, so that the cell is not left empty.
        if (!m_bDiagHistograms && !m_bDiagNormal && !m_bDiagStatistics && !m_bDiagDotPlots) m_bDiagHistograms = 1;
        if (!m_pDiagContent.empty()) m_pDiagContent[0] = r.histHeight;
    }
}

// Brings a window that is already open up to date with its record. Level 0 has no window above it
// and returns at once.
void CMatPlotObject::InheritZoomState() {
    if (!m_pDoc || m_nZoomLevel <= 0 || m_nCases <= 0) return;
    const ZoomRecord& r = m_pDoc->m_zoomRecords[static_cast<size_t>(std::min<int>(m_nZoomLevel, kZoomLevels - 1))];
    m_pColVars = {r.colVar};
    m_pRowVars = {r.rowVar};
    m_bSymmetric = r.colVar == r.rowVar ? 1 : 0;
    if (m_bSymmetric) {
        m_bDiagHistograms = 1;
        if (const CMatPlotObject* parent = Parent()) {
            m_bDiagNormal = parent->m_bDiagNormal;
            m_bDiagStatistics = parent->m_bDiagStatistics;
            m_bDiagDotPlots = parent->m_bDiagDotPlots;
            m_nHistBins = parent->m_nHistBins;
        }
        if (!m_pDiagContent.empty()) m_pDiagContent[0] = r.histHeight;
    }
    for (int c = 0; c < m_nCases; ++c) {
        // The old brush marks belong to the cases shown before, so they are cleared together with
        // the change of cases; RedoBrushing follows further down.
        m_pCaseShown[static_cast<size_t>(c)] = r.cases && r.cases[c] ? 1 : 0;
        m_pBrushState[static_cast<size_t>(c)] = kNotBrushed;
    }
    ComputeAxisWindows();
    InheritLines();
    if (m_nBrushKind == 1 && HasLayout()) {
        int col = 0, row = 0;
        // The rectangle, its working copy and the tracker are set together so that the three agree
        // before brushing is redone.
        if (GetBrushCell(col, row)) m_rcBrush = m_rcBrushWork = m_brushTracker.rect = BrushFromUnits(col, row);
        RedoBrushing(false);  // the window below hears it once, at the end
    } else {
        m_pView->invalidate();
    }
    RefreshCellInfo();
    // The deepest window has nothing below it, which ends the passing down.
    if (m_nZoomLevel < m_pDoc->m_nZoomDepth) UpdateZoomChild();
}

}  // namespace korva::gui
