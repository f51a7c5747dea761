// The correlation matrix: row i and column j of the cell grid show the correlations of series i
// with series j as bars over the lags, with the +-2/sqrt(n) lines. The grid scrolls by cells, a
// click selects a cell and names it in the status bar, Zoom opens the selected pair alone; the
// object keeps its own fonts and colours (the CROSSCORR settings).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui/plotbase/view_general.h"
#include "gui/shared/doc_data_set.h"
#include "gui/shared/drawing/series_plot.h"

namespace korva::ksv {

class CKsvDoc;

inline constexpr int kCorrStartColumns = 5;
inline constexpr int kCorrStartRows = 10;
inline constexpr int kCorrMinCell = 60;

class CCrossCorrObject : public gui::CPlotObject {
public:
    void Attach(gui::CViewGeneral& view, ui::Document& document) override;
    void Initialise() override;
    void Draw(ui::Dc& dc) override;
    void OnUpdate(ui::View* sender, long hint) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnHScroll(int code, int position) override;
    void OnVScroll(int code, int position) override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, ui::CommandState& state) override;

    // The series index of a row or column of the whole grid.
    int RowSeries(int row) const;
    int ColumnSeries(int col) const;
    // Lag values of the cell (row series a, column series b): block b of a's array.
    const float* CellValues(int row, int col) const;
    // The pair window Zoom opens (false: nothing selected or a single pair).
    bool OnZoom();

    std::unique_ptr<gui::CCrossCorrResult> m_pResult;
    int m_nValues = 0;
    bool m_bDiagonal = true;
    bool m_bSinglePair = false;
    bool m_bFramed = false;
    bool m_bColorsSaved = true;
    bool m_bFontsSaved = true;
    ui::LogFont m_lfScale{}, m_lfLabels{};
    std::array<ui::ColorRef, 6> m_colors{};  // background, margins, diagonal, cell margins, bars, lines
    std::vector<int> m_rowSeries, m_colSeries;
    int m_nCellW = 0, m_nCellH = 0;
    ui::Point m_lastPoint{};
    // The last cell drawn: its frame (the margins its scale labels gave) and its plot state
    // (pixel rows of its bars and lines).
    gui::PlotFrame m_lastFrame;
    gui::SeriesPlotState m_lastCell;
    gui::ScaleDesc m_lastScale;
    ui::Rect m_rcCells;

private:
    void DrawCell(ui::Dc& dc, int rowOffset, int colOffset);
    void DrawSelectionFrame(ui::Dc& dc);
    void Status();
    void OnScaleFont();
    void OnLabelFont();
    void OnColours();
    std::vector<std::string> SeriesNames() const;

    gui::CViewGeneral* m_pView = nullptr;
    CKsvDoc* m_pDoc = nullptr;
};

gui::PlotObjectFactory CrossCorrObjectFactory();
gui::PlotCommandMap CrossCorrCommandMap();

}  // namespace korva::ksv
