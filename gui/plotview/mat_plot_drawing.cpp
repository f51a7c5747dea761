// How the matrix object paints itself: the grid of titles and cells, the cases of the visible
// cells, the current-cell mark, the brush rectangle and the silver background around the grid.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/drawing/scatter_matrix.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr ColorRef kSilver = 0xC0C0C0;

}  // namespace

// Builds the styles of the row strip and the column titles from the present colours and fonts.
// Draw calls it at each full painting, so a changed colour or font needs no more than an
// invalidate. The at() calls need 14 colours; Draw has checked for 17 before.
void CMatPlotObject::LayoutRecords() {
    const ColorRef text = m_pColors.at(2), back = m_pColors.at(13);
    // Starting from an empty style also drops the whole labels of the last painting, to which the
    // loop below would otherwise keep adding.
    m_rowLayout = HeaderStyle{};
    m_rowLayout.size = 10;
    m_rowLayout.textMode = 1;
    m_rowLayout.textColor = text;
    m_rowLayout.backColor = back;
    m_rowLayout.selectedTextColor = 0xFFFFFF;
    m_rowLayout.font = m_lfVertLabels;
    m_rowLayout.brush = {false, back};
    m_rowLayout.pen = {ui::PenStyle::Solid, 1, text};
    m_rowLayout.selectedBrush = {false, 0x0000FF};
    m_rowLayout.selectedPen = {ui::PenStyle::Solid, 1, 0x00FF00};
    // Copied before the row labels are collected, so the column style carries none of them.
    m_colLayout = m_rowLayout;
    m_colLayout.textMode = 0;
    m_colLayout.selectedTextColor = 0x00FF00;
    m_colLayout.selectedBackColor = 0x0000FF;
    m_colLayout.font = m_lfLabels;
    m_pColNames->SetIndex(m_pColVars.data());
    m_pRowNames->SetIndex(m_pRowVars.data());
    // The strip is as wide as every row's label needs, so scrolling never changes it.
    m_pRowNames->SetFirst(0);
    for (int row = 0; row < m_nRows; ++row) m_rowLayout.wholeLabels.emplace_back(m_pRowNames->GetName(row));
    // The labels were collected from row 0; the list goes back to the scroll position for the
    // painting.
    m_pRowNames->SetFirst(m_nFirstRow);
}

// Paints the whole window in two layout passes: the first finds how many columns and rows fit, the
// second places them and yields the edges. The cells, lines, brush and scales then rely on those
// edges. The visible counts and rectangles stay in members for later partial repaints such as
// DrawBand.
void CMatPlotObject::Draw(ui::Dc& dc) {
    if (!m_pView) return;  // not set up yet
    if (m_bInitFailed) {
        CloseWindow();
        return;
    }
    const ui::Rect rect = m_pView->GetPrintRect(dc);
    m_rcWindow = rect;
    if (!m_pDoc || !m_pDoc->HasData() || m_pColors.size() < 17) return;
    LayoutRecords();
    ApplyGroupColors();
    // The scales' strips beside and below the cell (zoom windows with View > Scales on).
    m_nScaleStripH = m_nScaleStripW = 0;
    if (m_bScaleH || m_bScaleV) {
        const ui::Size strips = MeasureScaleStrips(dc);
        if (m_bScaleV) m_nScaleStripH = strips.cy;
        if (m_bScaleH) m_nScaleStripW = strips.cx + 2;
    }
    const ui::Rect area = GridArea(rect);
    m_rcGrid = area;
    GridCounts grid;
    grid.columnCount = m_nVisCols;
    grid.rowCount = m_nVisRows;
    // First pass, with false as its last argument: the counts it leaves in grid are taken over
    // below, so a small window shows fewer cells than asked for.
    bool laidOut = m_nVisCols > 0 && m_nVisRows > 0 &&
                   LayoutGridCells(&m_rowLayout, &m_colLayout, m_nScaleStripH, m_nScaleStripW, true, true, area, dc,
                                   grid, m_pColNames.get(), m_pRowNames.get(), false) != 0;
    if (laidOut) {
        m_nVisRows = std::min(grid.rowCount, m_nTotalRows);
        m_nVisCols = std::min(grid.columnCount, m_nTotalCols);
        // The last rows may not fill the window: with 10 rows, the first visible one at 7 and room
        // for 5, 7 + 5 exceeds 10 and 3 remain.
        if (m_nFirstRow + m_nVisRows > m_nTotalRows) m_nVisRows = m_nTotalRows - m_nFirstRow;
        if (m_nFirstCol + m_nVisCols > m_nTotalCols) m_nVisCols = m_nTotalCols - m_nFirstCol;
        laidOut = m_nVisRows >= 1 && m_nVisCols >= 1;
    }
    // Emptied before the second pass, so a layout that fails leaves no edges of an earlier
    // painting behind.
    m_pColEdges.clear();
    m_pRowEdges.clear();
    if (laidOut) {
        grid.columnCount = m_nVisCols;
        grid.rowCount = m_nVisRows;
        m_pColNames->SetFirst(m_nFirstCol);
        m_pRowNames->SetFirst(m_nFirstRow);
        // Second pass, with the final counts. It is accepted only with one edge more than there
        // are cells, 4 for 3 columns, since the code below reads edge [1] and the last edge
        // without further checks.
        laidOut = LayoutGridCells(&m_rowLayout, &m_colLayout, m_nScaleStripH, m_nScaleStripW, true, true, area, dc,
                                  grid, m_pColNames.get(), m_pRowNames.get(), true) != 0 &&
                  grid.columnEdges.size() == static_cast<size_t>(m_nVisCols) + 1 &&
                  grid.rowEdges.size() == static_cast<size_t>(m_nVisRows) + 1;
    }
    // Without a layout the grid ends one pixel before the window begins, so the silver fills at
    // the end start at its corner and cover it whole.
    int lastX = rect.left - 1, lastY = rect.top - 1;
    if (laidOut) {
        m_pColEdges = grid.columnEdges;
        m_pRowEdges = grid.rowEdges;
        m_visRange = {0, m_nVisCols - 1, 0, m_nVisRows - 1};
        lastX = m_pColEdges.back();
        lastY = m_pRowEdges.back();
        m_rcGrid = {rect.left, rect.top, lastX, lastY};
        DrawFilledRect(dc, 0, m_rcGrid.left, m_rcGrid.top, m_rcGrid.right, m_rcGrid.bottom, 1, m_pColors[1], 0);
        // The column band runs from the titles down through the cells, the row band from the
        // labels across them; the cell area is where the two overlap.
        m_rcColBand = {m_pColEdges.front(), m_rcGrid.top, m_rcGrid.right, m_rcGrid.bottom};
        m_rcRowBand = {m_rcGrid.left, m_pRowEdges.front(), m_rcGrid.right, m_rcGrid.bottom};
        m_rcCells = {m_pColEdges.front(), m_pRowEdges.front(), lastX, lastY};
        // The size of the first cell stands for all: DrawBand uses it as the width or height of
        // whichever band it paints.
        m_nCellW = m_pColEdges[1] - m_pColEdges[0];
        m_nCellH = m_pRowEdges[1] - m_pRowEdges[0];
        SetScrollRanges();
        DrawCells(dc, {0, m_nVisCols - 1}, {0, m_nVisRows - 1}, 8);
        if (m_nZoomLevel > 0) DrawZoomLines(dc);
        if (m_nZoomLevel == 0) RedrawCurrentFrame();
        int col = 0, row = 0;
        if (m_bBrushMode && GetBrushCell(col, row) && m_rcBrushUnits.right > m_rcBrushUnits.left) {
            // The brush is worked out again from its stored units, because the pixel rectangle of
            // the last painting no longer fits after a change of size. The offsets that follow are
            // relative to the cell's corner: a brush at 150 in a cell starting at 120 is stored as
            // 30.
            m_rcBrush = m_rcBrushWork = m_brushTracker.rect = BrushFromUnits(col, row);
            m_rcBrushInCell = {m_rcBrush.left - m_pColEdges[static_cast<size_t>(col)],
                               m_rcBrush.top - m_pRowEdges[static_cast<size_t>(row)],
                               m_rcBrush.right - m_pColEdges[static_cast<size_t>(col)],
                               m_rcBrush.bottom - m_pRowEdges[static_cast<size_t>(row)]};
            DrawBrushRect(dc, m_rcBrush);
        }
    }
    // The background around the grid.
    FillSolidRect(dc, lastX + 1, rect.top, rect.right, rect.bottom, kSilver);
    FillSolidRect(dc, rect.left, lastY + 1, rect.right, rect.bottom, kSilver);
    if (laidOut && m_bScaleH) DrawScales(dc);
}

// Repaints one column title (kind 'c') or one row label on the backing bitmap, in the style given.
// The index counts from the first visible cell, so with m_nFirstCol = 4, index 2 names column 6.
void CMatPlotObject::DrawBand(const HeaderStyle& header, int index, char kind) {
    if (!HasLayout()) return;
    ui::Dc& dc = m_pView->backing();
    const ui::Rect area = GridArea(m_rcWindow);
    // The caller's style is const, so the layout works on a copy.
    HeaderStyle style = header;
    GridCounts grid;
    m_pColNames->SetIndex(m_pColVars.data());
    m_pRowNames->SetIndex(m_pRowVars.data());
    if (kind == 'c') {
        const int left = m_pColEdges[static_cast<size_t>(index)];
        grid.columnCount = 1;
        grid.rowCount = m_nVisRows;
        m_pColNames->SetFirst(m_nFirstCol + index);
        m_pRowNames->SetFirst(m_nFirstRow);
        LayoutGridCells(nullptr, &style, 0, 0, false, true, {left, area.top, left + m_nCellW, area.bottom}, dc, grid,
                        m_pColNames.get(), m_pRowNames.get(), true);
    } else {
        const int top = m_pRowEdges[static_cast<size_t>(index)];
        grid.columnCount = m_nVisCols;
        grid.rowCount = 1;
        m_pColNames->SetFirst(m_nFirstCol);
        m_pRowNames->SetFirst(m_nFirstRow + index);
        LayoutGridCells(&style, nullptr, 0, 0, true, false, {area.left, top, area.right, top + m_nCellH}, dc, grid,
                        m_pColNames.get(), m_pRowNames.get(), true);
    }
    // The name lists are shared with Draw, so they go back to the scroll position after pointing
    // at a single band.
    m_pColNames->SetFirst(m_nFirstCol);
    m_pRowNames->SetFirst(m_nFirstRow);
    dc.set_bk_color(0xFFFFFF);
    dc.set_text_color(0);
}

// Gathers the settings, the case arrays and the layout into one request and hands it to
// DrawScatterMatrix. Columns and rows are inclusive ranges counted from the first visible cell, so
// {0, 1} means two of them. The case colours must match the number of cases, or nothing is drawn.
void CMatPlotObject::DrawCells(ui::Dc& dc, std::array<int, 2> cols, std::array<int, 2> rows, int mode) {
    if (!HasLayout() || m_pDoc->m_caseColors.size() != static_cast<size_t>(m_nCases)) return;
    ScatterRequest r;
    r.sameScale = m_bSymmetric != 0;
    // In symmetric mode rows and columns share one set of axis windows and the offset is 0.
    // Otherwise m_nCols separates the two sets, 2 in the companion of the 3D plot.
    r.columnScaleOffset = m_bSymmetric ? 0 : m_nCols;
    r.columnVars = m_pColVars.data();
    r.rowVars = m_pRowVars.data();
    r.positions = m_ppCoded.data();
    r.columnEdges = m_pColEdges;
    r.rowEdges = m_pRowEdges;
    r.marginX = m_nMarginX;
    r.marginY = m_nMarginY;
    r.columnBase = m_nFirstCol;
    r.rowBase = m_nFirstRow;
    r.scales = m_pAxisWindow;
    r.visibleColumns = {cols[0], cols[1]};
    r.visibleRows = {rows[0], rows[1]};
    // Any kind other than 2 is passed on as 1, including no brushing at all.
    r.brushMode = m_nBrushKind == 2 ? 2 : 1;
    // With no diagonal content chosen yet the diagonal shows the histogram, as the histograms
    // dialog proposes then.
    const bool noneChosen = !m_bDiagHistograms && !m_bDiagNormal && !m_bDiagStatistics && !m_bDiagDotPlots;
    r.options.histogram = m_bDiagHistograms || noneChosen;
    r.options.normalDensity = m_bDiagNormal;
    r.options.statistics = m_bDiagStatistics;
    r.options.dotPlot = m_bDiagDotPlots;
    r.options.bins = m_nHistBins;
    r.options.groupSymbol = m_nBrushSymbol;
    r.options.ellipse = m_bEllipseCheck != 0;
    r.active = m_pCaseShown;
    r.colourCodes = m_pDoc->m_caseColors;
    r.symbolKinds = m_pDoc->m_caseSymbols;
    r.states = m_pBrushState;
    r.groupCodes = m_pCaseGroupCode;
    r.colours.cellBackground = m_pColors[0];
    r.colours.diagonalBackground = m_pColors[6];
    r.colours.histogramFill = m_pColors[10];
    r.kind = mode;
    r.joiningLine = m_bDirected != 0;
    r.filledKinds = m_pDoc->m_displayFlags;
    // The main window's cells draw the chosen lines themselves; a zoom window draws the curves
    // of the main window's cell.
    if (m_nZoomLevel == 0) {
        r.options.regression = m_bRegressionLine != 0;
        r.smoothLineCount = m_nLocalLines;
        r.smoothLineFlags = {m_pLineShown[0], m_pLineShown[1], m_pLineShown[2], 0};
        r.options.smoothing = m_nNeighbours;
        // Colour 0 belongs to the regression line, so the smooth lines start at 1 and keep the
        // same index in both lists; the loop stops at the shorter one.
        r.colours.regression = m_pLineColors[0];
        for (size_t i = 1; i < r.smoothLineColours.size() && i < m_pLineColors.size(); ++i)
            r.smoothLineColours[i] = m_pLineColors[i];
    }
    // The histograms are statistics of the data: jittering moves the points, not the bars.
    const std::vector<const int16_t*> dataCodes = DataCodes();
    r.histogramPositions = dataCodes.data();
    // The bars count the data's own values, where the object draws the document's columns.
    const CDocDataSet& data = *m_pDoc->m_dataSet;
    // The raw values are used only if there is one coded column per variable of the data set and
    // the matrix is large enough: 200 cases of 5 variables need 1000 values. Otherwise the bars
    // have the codes alone to go by.
    if (DrawsDocumentColumns() && data.matrix && static_cast<size_t>(data.nvars) == m_ppCoded.size() &&
        data.matrix->size() >= static_cast<size_t>(m_nCases) * m_ppCoded.size()) {
        r.histogramValues = data.matrix->data();
        r.histogramStride = m_ppCoded.size();
        // The bins are kept in a member between paintings, one entry per variable; a resize to the
        // same count leaves them as they are.
        m_diagBins.resize(m_ppCoded.size());
        r.histogramBinCache = m_diagBins;
    }
    r.dataMaxima = DataMaxima();
    r.dataMinima = DataMinima();
    m_diagShares.resize(m_ppCoded.size());  // by variable index
    r.histogramResults = m_diagShares;
    m_diagScales.resize(m_ppCoded.size());
    r.histogramScales = m_diagScales;
    // Any result but 0 is reported as a lack of memory; the window stays open.
    if (DrawScatterMatrix(dc, r) != 0) {
        ReportMemoryError(m_pView->Session());
    }
}

}  // namespace korva::gui
