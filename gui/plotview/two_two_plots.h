// The grouped plot: the cases split by a column and a row grouping variable into a table of
// cells, each cell the scatter plot of the X against the Y variable for its cases (one scale for
// every cell, that of the whole data set). Two frozen 15-pixel bands hold the variables' titles
// and the group labels; cells are at least 56 pixels and scroll by whole cells. It reads its own
// document's data set and the settings of the last "Grouped plot" dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/plotview/plotview_record.h"
#include "gui/shared/text_item.h"
#include "gui/shared/window_bitmaps.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

class CVplotsDoc;

inline constexpr int kGroupedBand = 15;     // each of the two title bands
inline constexpr int kGroupedMinCell = 56;  // a plot cell is never smaller
inline constexpr int kGroupedMargin = 4;  // clear between a cell's border and its points

class CTwoTwoPlots : public korva::ui::View {
    Q_OBJECT
public:
    CTwoTwoPlots(korva::ui::Document& document, korva::ui::UiSession& session, PlotviewRecord& record);

    void on_initial_update() override;
    void on_update(korva::ui::View* sender, long hint) override;
    void on_draw(korva::ui::Dc& dc) override;
    void on_mouse_down(korva::ui::MouseButton button, int x, int y, unsigned flags) override;
    void on_scroll(int bar, int code, int position) override;
    bool on_prepare_printing(korva::ui::PrintInfo& info) override;
    void on_print(korva::ui::Dc& dc, int page) override;
    void on_end_printing() override;
    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    // The rectangle of plot cell (row, column), empty when it is scrolled out of view.
    korva::ui::Rect CellRect(int row, int column) const;
    // The page rectangle of a printer context: the printable width less 2, in the window's
    // proportions, no taller than the page less 6.
    korva::ui::Rect PageRect(const korva::ui::Dc& dc) const;
    void OnColors();
    void OnCaseColors();

    int m_nRows = 3, m_nColumns = 3;
    std::vector<int16_t> m_codesX, m_codesY;
    int m_nColumnVar = 0, m_nRowVar = 0, m_nXVar = 0, m_nYVar = 0;
    std::vector<std::string> m_columnLabels, m_rowLabels;
    std::vector<int> m_caseCell;
    float m_maxX = 0, m_minX = 0, m_maxY = 0, m_minY = 0;
    std::vector<int16_t> m_caseColors, m_caseSymbols;
    std::vector<int16_t> m_groupSymbols{2}, m_groupColors{0};
    DibBlock m_picture;
    korva::ui::Rect m_rcLastScreen;
    std::vector<CTextItem> m_colorElems;
    int m_nFirstRow = 0, m_nFirstColumn = 0;
    int m_nCellW = kGroupedMinCell, m_nCellH = kGroupedMinCell;

private:
    CVplotsDoc& Doc() const;
    void Prepare();
    void Layout();
    void DrawTitles(korva::ui::Dc& dc);
    void DrawCell(korva::ui::Dc& dc, int row, int column, const korva::ui::Rect& r);

    korva::ui::UiSession& session_;
    PlotviewRecord& record_;
    bool prepared_ = false;
};

}  // namespace korva::gui
