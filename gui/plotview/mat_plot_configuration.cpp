// The configuration of the matrix: its column variables, its visible cells and the group
// colours and symbols, chosen in the configuration dialog and taken over on OK.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/matrix_config_dialog.h"
#include "gui/plotview/vplots_doc.h"

namespace korva::gui {

namespace ui = korva::ui;

void CMatPlotObject::OnConfiguration() {
    if (!m_pDoc || !m_pDoc->HasData() || m_nZoomLevel != 0) return;
    MatrixConfiguration c;
    c.nVars = m_nVars;
    c.varFlags.assign(static_cast<size_t>(m_nVars), 1);
    c.colVars = m_pColVars;
    c.rowVars = m_pRowVars;
    c.names = m_nameBuffer;
    c.nameWidth = m_nNameWidth;
    c.nCols = m_nCols;
    c.nRows = m_nRows;
    c.visibleCols = m_nVisCols;
    c.visibleRows = m_nVisRows;
    c.nGroups = m_nGroups;
    c.groupSymbols = GroupSymbols();
    c.groupColors = GroupColors();
    c.symmetric = m_bSymmetric;
    if (!RunConfiguration(m_pView->Session(), c)) return;

    LeaveBrushMode();
    m_rcBrush = m_rcBrushWork = {};
    m_pSavedBrushState.clear();
    m_bHasSavedBrush = false;
    if (c.nCols >= 1) {
        m_nCols = static_cast<int16_t>(std::min<int>(c.nCols, static_cast<int>(c.colVars.size())));
        m_pColVars.assign(c.colVars.begin(), c.colVars.begin() + m_nCols);
    }
    if (m_bSymmetric) {
        m_pRowVars = m_pColVars;
        m_nRows = m_nCols;
    }
    m_nTotalRows = m_nRows;
    m_nTotalCols = m_nCols;
    m_nVisCols = std::clamp(c.visibleCols, 1, static_cast<int>(m_nCols));
    m_nVisRows = std::clamp(c.visibleRows, 1, static_cast<int>(m_nRows));
    record_.visibleCols = m_nVisCols;
    record_.visibleRows = m_nVisRows;
    ApplyGroupColors();
    // One axis window per column and, outside symmetric mode, per row: made anew for the new counts.
    ComputeAxisWindows();
    m_visRange = {0, m_nVisCols - 1, 0, m_nVisRows - 1};
    m_nFirstRow = m_nFirstCol = 0;
    m_nHScrollPos = m_nVScrollPos = 0;
    m_nCurCol = m_nCurRow = 0;
    m_pView->set_scroll_pos(ui::kSbHorz, 0);
    m_pView->set_scroll_pos(ui::kSbVert, 0);
    SetScrollRanges();
    m_pView->invalidate();
}

}  // namespace korva::gui
