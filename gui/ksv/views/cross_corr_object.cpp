// The correlation matrix object.
#include "gui/ksv/views/cross_corr_object.h"

#include <algorithm>
#include <cmath>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/ksv/analysis/prepared_series.h"
#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_app.h"
#include "gui/ksv/ksv_doc.h"
#include "gui/ksv/ksv_main_frame.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/drawing/cell_layout.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/font_dialog.h"

namespace korva::ksv {
namespace {

// Height of the strip of column headers above the cells; Draw takes it off the height before
// dividing the rest into rows, as it takes kRowHeader off the width.
constexpr int kColumnHeader = 10;
constexpr int kRowHeader = 20;
// kCellBottom is the least room below a plot, and DrawCell makes it larger when the scale font
// needs more. kCellGap is the margin inside the plot frame on both axes.
constexpr int kCellBottom = 16, kCellGap = 4;
constexpr int kBarWidth = 3;
// The exclusive-or frame of the selected cell lies inside the cell's edge; the plot and its
// labels keep clear of it, so that neither the last lag's bar nor a label's sign is drawn over.
constexpr int kSelectionFrame = 3;
// The lag labels stand this far below the axis (the index axis's tick length).
constexpr int kLagLabelOffset = 6;
// A fixed value scale keeps bars in different cells comparable by height, whatever the data in a
// cell.
constexpr float kCorrMax = 1.0f, kCorrMin = -1.0f;
// The curve kind that numbers the index axis from the first lag, 0.
constexpr int16_t kLagCurveKind = 4;
// Colour values carry red in the low byte, so 0x0000FF is red, not blue.
constexpr ui::ColorRef kGreen = 0x00FF00, kRed = 0x0000FF, kLightGrey = 0xC0C0C0;

}  // namespace

// Must run before Initialise, which uses the view. Both pointers are borrowed, so view and
// document have to outlive this object. A document of another type leaves m_pDoc null, which is
// why the methods that need it test it first.
void CCrossCorrObject::Attach(gui::CViewGeneral& view, ui::Document& document) {
    m_pView = &view;
    m_pDoc = dynamic_cast<CKsvDoc*>(&document);
}

// Copies fonts and colours from the shared settings, then derives the matrix shape and scroll
// ranges from the result waiting in the document's globals. Without a document or a result it
// stops early, and Draw then paints nothing.
void CCrossCorrObject::Initialise() {
    const gui::PlotSettings& settings = gui::CurrentPlotSettings();
    m_lfScale = settings.fonts[gui::kCrossCorrFontsScale];
    m_lfLabels = settings.fonts[gui::kCrossCorrFontsLabels];
    m_colors = settings.crossCorrBasic;
    if (!m_pDoc) return;
    // Ownership moves here and the global pointer is left null, so one pending result serves one
    // object. OnZoom relies on this to hand a result to the window it opens.
    m_pResult = std::move(m_pDoc->Globals().crossCorrResult);
    if (!m_pResult) return;
    m_nValues = m_pResult->lagCount;
    // Two series without perSeries make a single plot: the first index becomes the column and the
    // second the row. In the other case every series gets both a row and a column, so three series
    // give nine cells.
    m_bSinglePair = m_pResult->seriesCount == 2 && m_pResult->perSeries == 0;
    m_bDiagonal = m_pResult->perSeries != 0;
    if (m_bSinglePair) {
        m_bDiagonal = false;
        m_nTotalCols = m_nTotalRows = 1;
        m_colSeries = {m_pResult->seriesIndex[0]};
        m_rowSeries = {m_pResult->seriesIndex[1]};
    } else {
        m_nTotalCols = m_nTotalRows = m_pResult->seriesCount;
        m_colSeries = m_rowSeries = m_pResult->seriesIndex;
    }
    m_nVisCols = std::min(m_bSinglePair ? 1 : kCorrStartColumns, m_nTotalCols);
    m_nVisRows = std::min(m_bSinglePair ? 1 : kCorrStartRows, m_nTotalRows);
    m_pView->show_scroll_bar(ui::kSbHorz);
    m_pView->show_scroll_bar(ui::kSbVert);
    // The scroll position is the index of the first visible column, so the range ends where the
    // last column is still fully used: 8 columns with 5 visible scroll from 0 to 3.
    m_pView->set_scroll_range(ui::kSbHorz, 0, m_nTotalCols - m_nVisCols);
    m_pView->set_scroll_range(ui::kSbVert, 0, m_nTotalRows - m_nVisRows);
}

// Translates a matrix row into an index into the document's series; -1 stands for a row outside
// the matrix.
int CCrossCorrObject::RowSeries(int row) const {
    return row >= 0 && row < static_cast<int>(m_rowSeries.size()) ? m_rowSeries[static_cast<size_t>(row)] : -1;
}
int CCrossCorrObject::ColumnSeries(int col) const {
    return col >= 0 && col < static_cast<int>(m_colSeries.size()) ? m_colSeries[static_cast<size_t>(col)] : -1;
}

// Returns a pointer into m_pResult to m_nValues consecutive floats, valid as long as the result
// is, or null when the cell or its data does not exist. With 21 lags, column 2 starts at float 42
// and the array must hold at least 63.
const float* CCrossCorrObject::CellValues(int row, int col) const {
    if (!m_pResult || row < 0 || col < 0 || row >= m_nTotalRows || col >= m_nTotalCols) return nullptr;
    // A single pair holds its one block in its first array; otherwise block col of row's array.
    const size_t array = m_bSinglePair ? 0 : static_cast<size_t>(row);
    const size_t block = m_bSinglePair ? 0 : static_cast<size_t>(col);
    if (array >= m_pResult->correlations.size()) return nullptr;
    const std::vector<float>& a = m_pResult->correlations[array];
    const size_t at = block * static_cast<size_t>(m_nValues);
    return at + static_cast<size_t>(m_nValues) <= a.size() ? a.data() + at : nullptr;
}

// Read from the document on every call, so renamed or deleted series show at the next paint. The
// list is empty without a document or series.
std::vector<std::string> CCrossCorrObject::SeriesNames() const {
    return m_pDoc && m_pDoc->m_pSeries ? ksv::SeriesNames(*m_pDoc->m_pSeries) : std::vector<std::string>();
}

// Fits the grid to the current rectangle, corrects the first visible cell and the scroll bars,
// lays out headers, plots the visible cells and finally adds the selection frame. The edges stored
// here are what later mouse hits and frames are measured against, so a paint has to come first.
void CCrossCorrObject::Draw(ui::Dc& dc) {
    if (!m_pView || !m_pResult) return;
    const ui::Rect rect = m_pView->GetPrintRect(dc);
    gui::FillSolidRect(dc, rect.left, rect.top, rect.right, rect.bottom, m_colors[0]);
    const ui::Rect area = {rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    const int width = area.width() - kRowHeader, height = area.height() - kColumnHeader;
    if (width < 1 || height < 1) return;
    // Cells of at least 60 pixels; as many as fit, from the first visible one on.
    const int wantCols = std::max(std::min(m_bSinglePair ? 1 : kCorrStartColumns, m_nTotalCols), 1);
    const int wantRows = std::max(std::min(m_bSinglePair ? 1 : kCorrStartRows, m_nTotalRows), 1);
    // With a minimum of 60 and 5 wanted columns, a width of 250 gives max(60, 50) = 60 per cell
    // and 250 / 60 = 4 visible columns. A width of 40 still shows one column, because the count is
    // clamped to at least 1.
    const int cellW = std::max(kCorrMinCell, width / wantCols), cellH = std::max(kCorrMinCell, height / wantRows);
    m_nVisCols = std::clamp(width / cellW, 1, wantCols);
    m_nVisRows = std::clamp(height / cellH, 1, wantRows);
    // A larger window shows more cells, so the old first column may now lie too far right; it is
    // pulled back before the scroll bars and headers use it.
    m_nFirstCol = std::clamp(m_nFirstCol, 0, m_nTotalCols - m_nVisCols);
    m_nFirstRow = std::clamp(m_nFirstRow, 0, m_nTotalRows - m_nVisRows);
    m_pView->set_scroll_range(ui::kSbHorz, 0, m_nTotalCols - m_nVisCols);
    m_pView->set_scroll_range(ui::kSbVert, 0, m_nTotalRows - m_nVisRows);
    m_pView->set_scroll_pos(ui::kSbHorz, m_nHScrollPos = m_nFirstCol);
    m_pView->set_scroll_pos(ui::kSbVert, m_nVScrollPos = m_nFirstRow);

    const std::vector<std::string> names = SeriesNames();
    // The lists hold names for the whole document; the index array picks the series of each column
    // or row, and SetFirst skips those scrolled off. They refer to the local names vector, which
    // must live until the layout is done.
    gui::CNameList colNames(static_cast<int>(names.size()), nullptr, 1), rowNames(static_cast<int>(names.size()), nullptr, 1);
    colNames.SetStrings(&names);
    rowNames.SetStrings(&names);
    colNames.SetIndex(m_colSeries.data());
    rowNames.SetIndex(m_rowSeries.data());
    colNames.SetFirst(m_nFirstCol);
    rowNames.SetFirst(m_nFirstRow);
    gui::HeaderStyle top;
    top.size = kColumnHeader;
    top.textColor = gui::GetStdColor(0);
    top.backColor = kLightGrey;
    top.font = m_lfLabels;
    top.brush = {false, m_colors[1]};
    top.pen = {ui::PenStyle::Solid, 1, gui::GetStdColor(0)};
    top.selectedBrush = {false, kRed};
    top.selectedPen = {ui::PenStyle::Solid, 1, kGreen};
    gui::HeaderStyle left = top;
    left.size = kRowHeader;
    left.textMode = 1;
    ui::LogFont turned = m_lfLabels;
    // Font angles are in tenths of a degree, so 900 turns the row names by 90 degrees to run along
    // the narrow header.
    turned.lfEscapement = turned.lfOrientation = 900;
    left.font = turned;
    gui::GridCounts grid;
    grid.columnCount = m_nVisCols;
    grid.rowCount = m_nVisRows;
    // The rectangle is cut to whole cells, so the layout does not spread leftover pixels: four
    // cells of 60 use 240 of 250.
    const ui::Rect used = {area.left, area.top, area.left + kRowHeader + m_nVisCols * cellW,
                           area.top + kColumnHeader + m_nVisRows * cellH};
    // Cleared first so that a failed layout leaves no edges from the previous paint behind.
    m_pColEdges.clear();
    m_pRowEdges.clear();
    if (!gui::LayoutGridCells(&left, &top, 0, 0, true, true, used, dc, grid, &colNames, &rowNames, true) ||
        grid.columnEdges.size() != static_cast<size_t>(m_nVisCols) + 1 ||
        grid.rowEdges.size() != static_cast<size_t>(m_nVisRows) + 1)
        return;
    m_pColEdges = grid.columnEdges;
    m_pRowEdges = grid.rowEdges;
    m_nCellW = m_pColEdges[1] - m_pColEdges[0];
    m_nCellH = m_pRowEdges[1] - m_pRowEdges[0];
    m_rcCells = {m_pColEdges.front(), m_pRowEdges.front(), m_pColEdges.back(), m_pRowEdges.back()};
    gui::DrawFilledRect(dc, 0, m_rcCells.left, m_rcCells.top, m_rcCells.right, m_rcCells.bottom, 1,
                        gui::GetStdColor(0), gui::GetStdColor(19));
    dc.set_text_color(0);
    dc.set_bk_color(0xFFFFFF);
    for (int r = 0; r < m_nVisRows; ++r)
        for (int c = 0; c < m_nVisCols; ++c) DrawCell(dc, r, c);
    // The first successful paint selects the top left visible cell. Later paints keep the
    // selection, which is stored in matrix coordinates and so can be scrolled out of view.
    if (!m_bFramed) {
        m_nCurRow = m_nFirstRow;
        m_nCurCol = m_nFirstCol;
        m_bFramed = true;
    }
    // Comes after the cells because the frame is an exclusive-or: one pass over fresh cells shows
    // it, a second pass would remove it.
    DrawSelectionFrame(dc);
}

// Plots one cell's correlations as bars over the lags. The offsets count from the first visible
// cell and are turned into matrix coordinates for the data. A cell without data or too small for a
// plot is just filled with the background colour.
void CCrossCorrObject::DrawCell(ui::Dc& dc, int rowOffset, int colOffset) {
    ui::Rect cell;
    if (!GetCellRect(cell, colOffset, rowOffset)) return;
    const int row = m_nFirstRow + rowOffset, col = m_nFirstCol + colOffset;
    const float* values = CellValues(row, col);
    // The value scale's labels decide the left margin, their height the room of the lag labels.
    const ui::Size labels = m_pView->ScaleLabelSize(dc, m_lfScale, kCorrMin, kCorrMax, false);
    gui::PlotFrame f;
    f.outer = cell;
    f.insetLeft = kSelectionFrame + labels.cx + 2;
    f.insetTop = kSelectionFrame;
    f.insetRight = kSelectionFrame;
    // Label height decides between the two: with 12 pixels the labels need 6 + 12 + 3 = 21, while
    // with 5 they need 14 and the minimum of 16 applies.
    f.insetBottom = std::max(kCellBottom, kLagLabelOffset + labels.cy + kSelectionFrame);
    f.marginX = f.marginY = kCellGap;
    f.outerColour = m_colors[3];
    f.textBackColour = m_colors[3];
    // Compares series, not positions, to find the cells where a series meets itself; these get a
    // frame colour of their own.
    const bool diagonal = m_bDiagonal && RowSeries(row) == ColumnSeries(col);
    f.frameColour = diagonal ? m_colors[2] : m_colors[0];
    f.verticalTicks = f.horizontalTicks = 5;
    f.axisMode = 3;
    f.font = m_lfScale;
    const int plotW = cell.width() - f.insetLeft - f.insetRight, plotH = cell.height() - f.insetTop - f.insetBottom;
    // The margins take 4 pixels on either side, so a plot of 10 pixels or less in either direction
    // has no useful room left.
    if (!values || plotW <= 2 * kCellGap + 2 || plotH <= 2 * kCellGap + 2) {
        gui::FillSolidRect(dc, cell.left, cell.top, cell.right, cell.bottom, m_colors[3]);
        return;
    }
    std::vector<float> lags(static_cast<size_t>(m_nValues));
    for (int k = 0; k < m_nValues; ++k) lags[static_cast<size_t>(k)] = static_cast<float>(k);
    gui::PlotCurve curve = gui::InitPlotCurve(nullptr, lags.data(), values, m_nValues, nullptr, -9999999, 1,
                                              m_colors[4], gui::GetStdColor(0), kBarWidth, 0, 9);
    curve.kind = kLagCurveKind;
    const int n = m_pResult->intB - m_pResult->intA;
    // Horizontal lines at plus and minus 2 / sqrt(n), the usual approximate 95 percent bounds for
    // a zero correlation. An interval from 0 to 100 gives 0.2. The test on n avoids dividing by
    // zero and also turns the lines off.
    const float line = n > 0 ? static_cast<float>(2.0 / std::sqrt(static_cast<double>(n))) : 0.0f;
    gui::ScaleDesc scale = gui::InitScaleDesc(-999999.0f, m_colors[5], n > 0, line, -line, true, kCorrMax, kCorrMin, 0);
    gui::PlotWindow window;
    window.first = 0;
    window.last = m_nValues - 1;
    gui::SeriesPlotState state;
    gui::DrawSeriesPlot(dc, f, {&curve, 1}, nullptr, scale, window, state);
    // Overwritten by each cell that is plotted, so after a paint they describe the last one.
    m_lastFrame = f;
    m_lastCell = state;
    m_lastScale = scale;
}

// Toggles the frame rather than drawing it: calling it twice for the same cell restores the
// pixels. Callers must therefore keep count of whether it is on. The previous drawing mode, pen
// and brush are put back at the end.
void CCrossCorrObject::DrawSelectionFrame(ui::Dc& dc) {
    const int colOffset = m_nCurCol - m_nFirstCol, rowOffset = m_nCurRow - m_nFirstRow;
    ui::Rect cell;
    // Only a selected cell on screen has a frame.
    if (colOffset < 0 || rowOffset < 0 || colOffset >= m_nVisCols || rowOffset >= m_nVisRows ||
        !GetCellRect(cell, colOffset, rowOffset))
        return;
    const int rop = dc.set_rop2(ui::kR2XorPen);
    const ui::Pen pen = dc.select_pen({ui::PenStyle::Solid, kSelectionFrame, 0xFFFFFF});
    const ui::Brush brush = dc.select_brush({true, 0});
    dc.rectangle(cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1);
    dc.select_brush(brush);
    dc.select_pen(pen);
    dc.set_rop2(rop);
}

// Hint 0 asks for a full repaint; other hints are ignored.
void CCrossCorrObject::OnUpdate(ui::View* sender, long hint) {
    (void)sender;
    if (hint == 0 && m_pView) m_pView->invalidate();
}

void CCrossCorrObject::Status() {
    if (!m_pDoc) return;
    const std::vector<std::string> names = SeriesNames();
    const int series = ColumnSeries(m_nCurCol);
    // A series deleted since the window opened has no name.
    const std::string name = series >= 0 && series < static_cast<int>(names.size()) ? names[static_cast<size_t>(series)] : "";
    CMainFrame& frame = m_pDoc->App().Frame();
    frame.set_status_text(0, "COLUMN : " + name, m_pView);
    frame.set_status_text(1, "ROW: " + std::to_string(m_nCurRow + 1), m_pView);
}

// Moves the selection without repainting the plots. The hit test gives offsets within the visible
// cells, so with first row 2 a hit on offset 1 selects row 3.
void CCrossCorrObject::OnLButtonUp(unsigned flags, int x, int y) {
    (void)flags;
    int16_t col = 0, row = 0;
    if (!m_pView || !HitTestCell(x, y, col, row)) return;
    if (m_nFirstRow + row == m_nCurRow && m_nFirstCol + col == m_nCurCol && m_bFramed) return;
    ui::Dc& dc = m_pView->backing();
    // Has to run before m_nCurRow and m_nCurCol change, since the frame is located from them;
    // afterwards the old cell would keep its frame.
    if (m_bFramed) DrawSelectionFrame(dc);  // the exclusive-or frame off
    m_nCurRow = m_nFirstRow + row;
    m_nCurCol = m_nFirstCol + col;
    m_bFramed = true;
    DrawSelectionFrame(dc);
    m_pView->update();
    Status();
}

void CCrossCorrObject::OnMouseMove(unsigned flags, int x, int y) {
    (void)flags;
    int16_t col = 0, row = 0;
    // A point outside the cells leaves the last point inside one in place.
    if (HasLayout() && HitTestCell(x, y, col, row)) m_lastPoint = {x, y};
}

void CCrossCorrObject::OnHScroll(int code, int position) {
    const int before = m_nFirstCol;
    ScrollColumns(code, position);
    // The upper bound is held at 0 or more because std::clamp needs a bound that is not below the
    // lower one. Repainting is skipped when the position did not change, for example at the end of
    // the range.
    m_nFirstCol = std::clamp(m_nFirstCol, 0, std::max(m_nTotalCols - m_nVisCols, 0));
    if (m_nFirstCol != before && m_pView) m_pView->redraw();
}

void CCrossCorrObject::OnVScroll(int code, int position) {
    const int before = m_nFirstRow;
    ScrollRows(code, position);
    m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(m_nTotalRows - m_nVisRows, 0));
    if (m_nFirstRow != before && m_pView) m_pView->redraw();
}

// Opens the selected cell in a window of its own. The values are copied, so the new window does
// not depend on this matrix. Returns false for a single pair, which has nothing to enlarge, and
// for a cell without data.
bool CCrossCorrObject::OnZoom() {
    if (!m_pResult || m_bSinglePair || !m_pDoc) return false;
    const float* values = CellValues(m_nCurRow, m_nCurCol);
    if (!values) return false;
    auto pair = std::make_unique<gui::CCrossCorrResult>(m_pResult->intA, m_pResult->intB, 0);
    pair->lagCount = m_nValues;
    pair->seriesCount = 2;
    // Column first, then row: Initialise reads the pair back in this order.
    pair->seriesIndex = {ColumnSeries(m_nCurCol), RowSeries(m_nCurRow)};
    pair->correlations = {std::vector<float>(values, values + m_nValues)};
    // The partial autocorrelations go along from the same place of the second family.
    const size_t row = static_cast<size_t>(m_nCurRow), at = static_cast<size_t>(m_nCurCol) * static_cast<size_t>(m_nValues);
    if (row < m_pResult->counts.size() && at + static_cast<size_t>(m_nValues) <= m_pResult->counts[row].size())
        pair->counts = {std::vector<float>(m_pResult->counts[row].begin() + static_cast<long>(at),
                                           m_pResult->counts[row].begin() + static_cast<long>(at) + m_nValues)};
    pair->mode = m_pResult->mode;
    KsvGlobals& g = m_pDoc->Globals();
    // The globals are the hand-over point: result and view kind must be set before OnWindowNew,
    // whose new object takes the result in Initialise. The reset afterwards drops a result that
    // was not taken, so it cannot turn up in a later window.
    g.crossCorrResult = std::move(pair);
    g.viewKind = view_kind::kCorrelations;
    m_pDoc->App().Frame().OnWindowNew();
    g.crossCorrResult.reset();
    return true;
}

// The new font goes into this object and the shared settings, so correlation objects initialised
// later start with it while those already open keep their copy. Clearing m_bFontsSaved enables the
// save command again. A cancelled dialog changes nothing.
void CCrossCorrObject::OnScaleFont() {
    const auto font = ui::choose_font(m_pView->Session(), m_lfScale);
    if (!font) return;
    m_lfScale = *font;
    gui::CurrentPlotSettings().fonts[gui::kCrossCorrFontsScale] = *font;
    m_bFontsSaved = false;
    m_pView->invalidate();
}

void CCrossCorrObject::OnLabelFont() {
    const auto font = ui::choose_font(m_pView->Session(), m_lfLabels);
    if (!font) return;
    m_lfLabels = *font;
    gui::CurrentPlotSettings().fonts[gui::kCrossCorrFontsLabels] = *font;
    m_bFontsSaved = false;
    m_pView->invalidate();
}

void CCrossCorrObject::OnColours() {
    ui::UiSession& session = m_pView->Session();
    // The number of colours comes from a string resource. Text that is not a number yields 0, and
    // the upper limit keeps the index within the six colours used here.
    const int count = std::clamp(std::atoi(session.strings.load(ids::kCorrColourCount).c_str()), 0, 6);
    std::vector<gui::CTextItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({session.strings.load(ids::kCorrColourNames + i), i, m_colors[static_cast<size_t>(i)]});
    // The pointers are collected in a second loop because push_back may move the items while the
    // vector grows.
    std::vector<gui::CTextItem*> elements;
    for (auto& item : items) elements.push_back(&item);
    gui::CColorsDlg dialog(session, gui::Program::Ksv);
    dialog.Exchange(elements, 0);
    // The dialog works on the items, so leaving it without OK keeps m_colors as it was.
    if (dialog.do_modal() != ui::kIdOk) return;
    for (int i = 0; i < count; ++i) m_colors[static_cast<size_t>(i)] = items[static_cast<size_t>(i)].value;
    gui::CurrentPlotSettings().crossCorrBasic = m_colors;
    m_bColorsSaved = false;
    m_pView->invalidate();
}

// The view is tested once here; the font and colour handlers use it without a test of their own.
void CCrossCorrObject::OnCommand(int id) {
    if (!m_pView) return;
    gui::QtReaderUi readerUi(m_pView->Session(), gui::Program::Ksv);
    switch (id) {
        case cmd::kZoom: OnZoom(); break;
        case cmd::kSaveColours:
            // SaveCrossCorrColors is given no colours, so this object's are put into the shared
            // settings first, in case another window changed them.
            gui::CurrentPlotSettings().crossCorrBasic = m_colors;
            if (gui::SaveCrossCorrColors(true, readerUi)) m_bColorsSaved = true;
            break;
        case cmd::kSaveFonts:
            // If the label font cannot be saved the scale font is not tried, and the fonts count
            // as saved only when both succeed.
            if (gui::SaveFontSection("CROSSCORR_FONTS_LABELS", m_lfLabels, true, readerUi) &&
                gui::SaveFontSection("CROSSCORR_FONTS_SCALE", m_lfScale, false, readerUi))
                m_bFontsSaved = true;
            break;
        case cmd::kScaleFont: OnScaleFont(); break;
        case cmd::kLabelFont: OnLabelFont(); break;
        case cmd::kBasicColours: OnColours(); break;
        default: break;
    }
}

// Zoom is disabled for a single pair, matching the refusal in OnZoom, and the save commands are
// available while there are unsaved changes. Other commands keep the state they came with.
void CCrossCorrObject::OnUpdateCommand(int id, ui::CommandState& state) {
    switch (id) {
        case cmd::kZoom: state.enabled = !m_bSinglePair; break;
        case cmd::kSaveColours: state.enabled = !m_bColorsSaved; break;
        case cmd::kSaveFonts: state.enabled = !m_bFontsSaved; break;
        default: break;
    }
}

// The factory answers for the correlation kind and returns null for others. The object it makes is
// still empty: Attach and then Initialise must follow before it can draw.
gui::PlotObjectFactory CrossCorrObjectFactory() {
    return [](int kind, gui::CViewGeneral& view) -> std::unique_ptr<gui::CPlotObject> {
        (void)view;
        if (kind != view_kind::kCorrelations) return nullptr;
        return std::make_unique<CCrossCorrObject>();
    };
}

// The same six ids fill both sets and match the cases in OnCommand, so a command added there
// belongs here too.
gui::PlotCommandMap CrossCorrCommandMap() {
    const std::set<int> ids = {cmd::kZoom,      cmd::kSaveColours, cmd::kSaveFonts,
                               cmd::kScaleFont, cmd::kLabelFont,   cmd::kBasicColours};
    return {ids, ids};
}

}  // namespace korva::ksv
