/*
 * Shows a table of scatter plots, one cell for each pair of a column group and a row group, with
 * one X and one Y scale shared by the cells. Prepare turns the data set into per-case arrays of
 * position codes, cell numbers, colours and symbols, which the painting then reads. Each screen
 * paint runs Layout first, because the titles and the cell rectangles depend on the cell size and
 * first cell it sets. Printing and copying use a bitmap captured from the window and held in
 * m_picture for the length of that job.
 */
#include "gui/plotview/two_two_plots.h"

#include <algorithm>
#include <cstdio>

#include "gui/plotbase/save_view_bitmap.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/scatter_cells.h"
#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/popup_menu.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

constexpr int kCaseColorsCommand = 32850;
constexpr int kColorElemCountString = 10332;  // "2"; names from 10333 on
constexpr ui::ColorRef kTitleGrey = 0xC0C0C0;

ui::LogFont ArialBold(int escapement) {
    ui::LogFont f;
    f.lfHeight = -11;
    f.lfWeight = 700;
    f.lfEscapement = f.lfOrientation = escapement;
    f.set_face("ARIAL");
    return f;
}

}  // namespace

CTwoTwoPlots::CTwoTwoPlots(ui::Document& document, ui::UiSession& session, PlotviewRecord& record)
    : View(document), session_(session), record_(record) {}

CVplotsDoc& CTwoTwoPlots::Doc() const { return static_cast<CVplotsDoc&>(document()); }

// Prepare is called from nowhere else, so the window keeps the variables, groups and masking that
// held when it was opened.
void CTwoTwoPlots::on_initial_update() {
    Prepare();
    redraw();
}

void CTwoTwoPlots::on_update(ui::View* sender, long hint) {
    (void)sender, (void)hint;  // the other windows' notices change nothing here
}

void CTwoTwoPlots::Prepare() {
    CVplotsDoc& doc = Doc();
    CDocDataSet& set = *doc.m_dataSet;
    const GroupedPlotSettings& s = record_.g_groupedPlotSettings;
    m_nColumnVar = s.columnVar, m_nRowVar = s.rowVar, m_nXVar = s.xVar, m_nYVar = s.yVar;
    m_nColumns = s.columns, m_nRows = s.rows;
    const int n = set.GetCaseCount();
    // These start values equal those of m_groupColors and m_groupSymbols, so the first dialog
    // opens on what the cells show.
    m_caseColors.assign(static_cast<size_t>(n), 0);
    m_caseSymbols.assign(static_cast<size_t>(n), 2);
    // Masked cases are left out as the matrix leaves them out: of the cells, the groups'
    // intervals and the scales.
    const uint8_t* shown = doc.ShownCaseFlags();
    // A null pointer means that no case is masked.
    auto isShown = [shown](int c) { return !shown || shown[c] != 0; };
    // Codes of one scatter variable over the cases shown: a variable with no valid value there
    // has missing codes only (its range is not read from an empty list).
    auto code = [&](int var, std::vector<int16_t>& out, float& lo, float& hi) {
        out.assign(static_cast<size_t>(n), kMissingPosition);
        std::vector<float> valid;
        for (int c = 0; c < n; ++c) {
            const double x = set.GetValue(c, var);
            if (isShown(c) && IsTableValid(x)) valid.push_back(static_cast<float>(x));
        }
        // The codes all stay missing, and lo and hi keep the values they had.
        if (valid.empty()) return;
        std::sort(valid.begin(), valid.end());
        lo = valid.front(), hi = valid.back();
        for (int c = 0; c < n; ++c) {
            const double x = set.GetValue(c, var);
            if (!isShown(c) || !IsTableValid(x)) continue;
            // The lowest value gets 0 and the highest 32600, which still fits an int16_t. With a
            // range of 2 to 10, x = 4 gives 2 / 8 * 32600 + 0.5, cut to 8150. A variable with one
            // single value has no range to divide by and gets the middle, 16300.
            out[static_cast<size_t>(c)] =
                hi - lo > 0 ? static_cast<int16_t>((x - lo) / (hi - lo) * 32600 + 0.5) : static_cast<int16_t>(16300);
        }
    };
    code(m_nXVar, m_codesX, m_minX, m_maxX);
    code(m_nYVar, m_codesY, m_minY, m_maxY);
    // The flags are 1 for a case shown.
    CVplotsDoc::MakeGroupCuts(set, 1, shown, m_nColumnVar, m_nRowVar, m_nColumns, m_nRows, m_caseCell, s.columnsByValues,
                              s.rowsByValues);
    auto labels = [&](int var, int count, const char* prefix, bool byValues, std::vector<std::string>& out) {
        out.clear();
        // Category labels need both grouping by values and a scale of at least 2; otherwise the
        // groups are numbered, as in Row1, Row2, Row3. DrawTitles indexes the result by group, so
        // each group must have an entry.
        const bool categories = byValues && set.GetScale(var) >= 2;
        for (int i = 0; i < count; ++i) {
            char text[48];
            std::snprintf(text, sizeof text, "%s%d", prefix, i + 1);
            out.push_back(categories ? set.GetCodeLabel(var, i) : text);
        }
    };
    labels(m_nColumnVar, m_nColumns, "Col", s.columnsByValues, m_columnLabels);
    labels(m_nRowVar, m_nRows, "Row", s.rowsByValues, m_rowLabels);
    m_colorElems.clear();
    // Text that is not a number gives 0 elements, and DrawTitles then falls back to kTitleGrey.
    // Element 0 colours the title bands, element 1 the group labels.
    const int count = std::atoi(session_.strings.load(kColorElemCountString).c_str());
    for (int i = 0; i < count; ++i) m_colorElems.push_back({session_.strings.load(kColorElemCountString + 1 + i), -1, kTitleGrey});
    prepared_ = true;
}

// Shares the room right of and below the two bands among the cells, and scrolls what does not fit.
// In a window 330 wide, w is 300: 3 columns get 100 pixels each, while 8 columns would get 37, so
// they are raised to 56, 5 are visible and the scroll range is 0 to 3.
void CTwoTwoPlots::Layout() {
    const int w = client_width() - 2 * kGroupedBand, h = client_height() - 2 * kGroupedBand;
    m_nCellW = std::max(kGroupedMinCell, m_nColumns > 0 ? w / m_nColumns : w);
    m_nCellH = std::max(kGroupedMinCell, m_nRows > 0 ? h / m_nRows : h);
    // A window smaller than one cell would give 0 here; counting at least one cell keeps the last
    // row and column within reach of the scroll bars.
    const int visibleCols = std::max(1, w / m_nCellW), visibleRows = std::max(1, h / m_nCellH);
    const bool hBar = visibleCols < m_nColumns, vBar = visibleRows < m_nRows;
    show_scroll_bar(ui::kSbHorz, hBar);
    show_scroll_bar(ui::kSbVert, vBar);
    set_scroll_range(ui::kSbHorz, 0, std::max(0, m_nColumns - visibleCols));
    set_scroll_range(ui::kSbVert, 0, std::max(0, m_nRows - visibleRows));
    // After the window has grown, the old first cell may lie beyond the new range. on_scroll also
    // relies on this clamp.
    m_nFirstColumn = std::clamp(m_nFirstColumn, 0, std::max(0, m_nColumns - visibleCols));
    m_nFirstRow = std::clamp(m_nFirstRow, 0, std::max(0, m_nRows - visibleRows));
}

// A cell that starts inside the window gets its full rectangle even if it runs over the edge;
// callers recognise a hidden cell by its zero width or height.
ui::Rect CTwoTwoPlots::CellRect(int row, int column) const {
    if (row < m_nFirstRow || column < m_nFirstColumn) return {};
    const int left = 2 * kGroupedBand + (column - m_nFirstColumn) * m_nCellW;
    const int top = 2 * kGroupedBand + (row - m_nFirstRow) * m_nCellH;
    if (left >= client_width() || top >= client_height()) return {};
    return {left, top, left + m_nCellW, top + m_nCellH};
}

void CTwoTwoPlots::DrawTitles(ui::Dc& dc) {
    CDocDataSet& set = *Doc().m_dataSet;
    auto name = [&](int var) {
        const char* n = set.GetVarName(var);
        std::string s = n ? n : "";
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    const ui::ColorRef band = m_colorElems.size() > 0 ? m_colorElems[0].value : kTitleGrey;
    const ui::ColorRef label = m_colorElems.size() > 1 ? m_colorElems[1].value : kTitleGrey;
    const int w = client_width(), h = client_height();
    const int mode = dc.set_bk_mode(ui::kTransparent);
    char text[256];
    FillSolidRect(dc, kGroupedBand, 0, w, kGroupedBand, band);
    std::snprintf(text, sizeof text, "Columns=%s, OX=%s", name(m_nColumnVar).c_str(), name(m_nXVar).c_str());
    dc.draw_text(text, {kGroupedBand, 0, w, kGroupedBand}, ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine);
    FillSolidRect(dc, 0, kGroupedBand, kGroupedBand, h, band);
    // The angle is in tenths of a degree, so 900 turns the text upright for the row title and row
    // labels. The old font must be back before the column labels are drawn.
    const ui::LogFont old = dc.select_font(ArialBold(900));
    std::snprintf(text, sizeof text, "Rows = %s OY=%s", name(m_nRowVar).c_str(), name(m_nYVar).c_str());
    FitVerticalText(dc, 0, kGroupedBand, kGroupedBand, h, text);
    for (int j = m_nFirstRow; j < m_nRows; ++j) {
        const ui::Rect r = CellRect(j, m_nFirstColumn);
        // Rows run downwards, so after the first one outside the window the rest are outside too.
        if (r.bottom <= r.top) break;
        FillSolidRect(dc, kGroupedBand, r.top, 2 * kGroupedBand, r.bottom, label);
        FitVerticalText(dc, kGroupedBand, r.top, 2 * kGroupedBand, r.bottom, m_rowLabels[static_cast<size_t>(j)].c_str());
    }
    dc.select_font(old);
    for (int i = m_nFirstColumn; i < m_nColumns; ++i) {
        const ui::Rect r = CellRect(m_nFirstRow, i);
        if (r.right <= r.left) break;
        FillSolidRect(dc, r.left, kGroupedBand, r.right, 2 * kGroupedBand, label);
        dc.draw_text(m_columnLabels[static_cast<size_t>(i)], {r.left, kGroupedBand, r.right, 2 * kGroupedBand},
                     ui::kDtCenter | ui::kDtVCenter | ui::kDtSingleLine);
    }
    dc.set_bk_mode(mode);
}

// Works on arrays as long as the whole data set, with a mask that picks out this cell's cases, so
// that one case number indexes codes, colours, symbols and pixels alike.
void CTwoTwoPlots::DrawCell(ui::Dc& dc, int row, int column, const ui::Rect& r) {
    // Cells are numbered row by row, as m_caseCell is read here: with 3 columns, row 1, column 2
    // is cell 5.
    const int number = row * m_nColumns + column;
    const size_t n = m_caseCell.size();
    std::vector<uint8_t> mask(n, 0);
    int reach = 0;
    for (size_t c = 0; c < n; ++c) {
        mask[c] = m_caseCell[c] == number ? 1 : 0;
        if (mask[c]) reach = std::max(reach, SymbolReach(m_caseSymbols[c]));
    }
    // This view has no brushing and no group codes of its own, so each case is passed as unbrushed
    // and in group 0.
    std::vector<uint8_t> states(n, kNotBrushed), groups(n, 0);
    ScatterRequest req;
    req.active = mask;
    req.colourCodes = m_caseColors;
    req.symbolKinds = m_caseSymbols;
    req.states = states;
    req.groupCodes = groups;
    req.filledKinds = Doc().m_displayFlags;
    req.kind = kRepaintAll;
    scatter::CaseLists lists;
    scatter::Occupancy none;
    scatter::GatherCases(req, lists, none);
    std::vector<int> x(n), y(n);
    // The margin is kept clear between the cell's border and the symbols' edges, so that a
    // point at either end of a scale is drawn inside its cell, away from the cell beside it.
    const int margin = kGroupedMargin + reach;
    // 32600 must stay equal to the highest code Prepare writes, or the points would no longer span
    // the cell.
    PositionsToPixels(static_cast<int>(n), x.data(), m_codesX.data(), r.width(), margin, 32600, 0);
    PositionsToPixels(static_cast<int>(n), y.data(), m_codesY.data(), r.height(), margin, 32600, 0);
    const scatter::Cell cell{r, 0, 1, x, y, &lists};
    ui::ClippedTo clip(dc, r);
    scatter::DrawScatterPoints(dc, req, cell, none);
}

void CTwoTwoPlots::on_draw(ui::Dc& dc) {
    if (dc.is_printing()) {
        if (!m_picture.empty()) PaintDIB(dc, PageRect(dc), m_picture, m_rcLastScreen);
        return;
    }
    // Remembered for PageRect, which needs the window's proportions when the device is a printer.
    // The printing branch above returns early and leaves it unchanged.
    m_rcLastScreen = {0, 0, client_width(), client_height()};
    FillSolidRect(dc, 0, 0, client_width(), client_height(), 0xFFFFFF);
    if (!prepared_) return;
    Layout();
    DrawTitles(dc);
    const ui::Pen grid{ui::PenStyle::Solid, 1, kTitleGrey};
    for (int j = m_nFirstRow; j < m_nRows; ++j)
        for (int i = m_nFirstColumn; i < m_nColumns; ++i) {
            const ui::Rect r = CellRect(j, i);
            if (r.right <= r.left || r.bottom <= r.top) continue;
            DrawCell(dc, j, i, r);
            // The outline comes after the points, so they cannot cover the border.
            ui::SelectedPen pen(dc, grid);
            DrawRectOutline(dc, r.left, r.top, r.right, r.bottom);
        }
}

// A window of 600 by 400 on a page 2002 units wide gives a width of 2000 and a height of 2000 *
// 400 / 600 = 1333. The product is formed in long long because printer resolutions can make it
// large. Where the page is too short, the height alone is cut.
ui::Rect CTwoTwoPlots::PageRect(const ui::Dc& dc) const {
    if (!dc.is_printing() || m_rcLastScreen.width() <= 0) return {0, 0, client_width(), client_height()};
    const int width = dc.device_caps(ui::kHorzRes) - 2;
    const int height = std::min(static_cast<int>(static_cast<long long>(width) * m_rcLastScreen.height() / m_rcLastScreen.width()),
                                dc.device_caps(ui::kVertRes) - 6);
    return {0, 0, width, height};
}

void CTwoTwoPlots::on_scroll(int bar, int code, int position) {
    // The reference lets one switch serve both bars; a page step moves by one cell, like a line
    // step.
    int& first = bar == ui::kSbHorz ? m_nFirstColumn : m_nFirstRow;
    const int before = first;
    switch (code) {
        case ui::kSbLineUp: case ui::kSbPageUp: --first; break;
        case ui::kSbLineDown: case ui::kSbPageDown: ++first; break;
        case ui::kSbThumbPosition: first = position; break;
        case ui::kSbTop: first = 0; break;
        // Any number beyond the last cell would do, since Layout brings it back: with 8 columns
        // and 5 visible it becomes 3.
        case ui::kSbBottom: first = 1 << 20; break;
        default: return;
    }
    Layout();  // clamps the first cell into the scroll range
    set_scroll_pos(bar, first);
    if (first != before) redraw();
}

void CTwoTwoPlots::on_mouse_down(ui::MouseButton button, int x, int y, unsigned flags) {
    if (button != ui::MouseButton::kRight) return View::on_mouse_down(button, x, y, flags);
    const ui::Menu menu{"", {{ids::kBasicColors, "Colors"}, {kCaseColorsCommand, "Colors and forms for cases"}}};
    const int chosen = ui::track_popup_menu(session_, menu, *this, {x, y});
    if (chosen == ids::kBasicColors) OnColors();
    if (chosen == kCaseColorsCommand) OnCaseColors();
}

// The dialog gets pointers into m_colorElems, so that vector must not be resized while it is open.
// Nothing is copied back after OK; a repaint is enough.
void CTwoTwoPlots::OnColors() {
    std::vector<CTextItem*> elements;
    for (CTextItem& e : m_colorElems) elements.push_back(&e);
    CColorsDlg dialog(session_, Program::Plotview, this);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    redraw();
}

// Offers the whole data set as a single group. The dialog works on the one-element group arrays,
// matching m_nItems, and after OK their values are spread over the per-case arrays, which are what
// DrawCell reads.
void CTwoTwoPlots::OnCaseColors() {
    CGroupSymbolsDlg dialog(session_, this);
    dialog.m_nItems = 1;
    dialog.m_pItemSymbols = m_groupSymbols.data();
    dialog.m_pItemColors = m_groupColors.data();
    dialog.m_pNameList = {"Group1"};
    dialog.m_pFilled = Doc().m_displayFlags.data();
    if (dialog.do_modal() != ui::kIdOk) return;
    std::fill(m_caseSymbols.begin(), m_caseSymbols.end(), m_groupSymbols[0]);
    std::fill(m_caseColors.begin(), m_caseColors.end(), m_groupColors[0]);
    redraw();
}

bool CTwoTwoPlots::on_prepare_printing(ui::PrintInfo& info) {
    info.first_page = info.last_page = 1;
    // The picture is taken from the window now, because on_draw paints nothing else on a printer.
    if (m_picture.empty()) m_picture = DibToBlock(capture());
    return !m_picture.empty();  // without a picture nothing is printed
}

void CTwoTwoPlots::on_print(ui::Dc& dc, int page) {
    (void)page;
    on_draw(dc);
}

// A picture left here would be used again by the next print or copy, which capture only when
// m_picture is empty, and would show an outdated window.
void CTwoTwoPlots::on_end_printing() { m_picture.clear(); }

bool CTwoTwoPlots::on_command(int id) {
    switch (id) {
        case ui::kIdEditCopy:
            if (m_picture.empty()) m_picture = DibToBlock(capture());
            if (const auto dib = BlockToDib(m_picture)) ui::set_clipboard_dib(*dib);
            m_picture.clear();
            return true;
        case ui::kIdFileSaveAs: SaveViewAsBmp(*this, session_, record_.g_strBitmapDir); return true;
        case ids::kBasicColors: OnColors(); return true;
        case kCaseColorsCommand: OnCaseColors(); return true;
        default: return false;
    }
}

bool CTwoTwoPlots::on_update_command(int id, ui::CommandState& state) {
    switch (id) {
        case ui::kIdEditCopy:
        case ui::kIdFileSaveAs:
        case ids::kBasicColors: state.enabled = true; return true;
        default: return false;
    }
}

}  // namespace korva::gui
