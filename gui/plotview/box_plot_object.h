// The plot of a box-plot window: one cell per variable laid out in a grid whose rows scroll,
// one box per group side by side in each cell with the cell's value axis on its left. A click
// selects a cell, Zoom opens a window of the selected variable alone, and the fonts and colours
// are changed here and saved to the settings file.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "gui/plotbase/plot_object.h"
#include "gui/plotview/box_plot_data.h"
#include "gui/plotview/plotview_record.h"

namespace korva::gui {

class CBoxPlotObject : public CPlotObject {
public:
    explicit CBoxPlotObject(PlotviewRecord& record) : record_(record) {}

    void Attach(CViewGeneral& view, korva::ui::Document& document) override;
    // Takes the record the command or the zoom left in the application record.
    void Initialise() override;
    void Draw(korva::ui::Dc& dc) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnVScroll(int code, int position) override;
    void OnDestroy() override;
    // Zoom, the fonts, the colours and their saving; the matrix window's other commands are
    // not this window's.
    bool Handles(int id) const override;
    void OnCommand(int id) override;
    void OnUpdateCommand(int id, korva::ui::CommandState& state) override;

    void OnZoom();
    void OnFontScales();
    void OnFontLabels();
    void OnColors();
    void OnSaveColors();
    void OnSaveFonts();

    const CBoxPlotData* Data() const { return m_pData.get(); }
    CBoxPlotData* Data() { return m_pData.get(); }
    // The slot of group g in a plot area (left, top, right, bottom).
    korva::ui::Rect BoxSlot(const korva::ui::Rect& plotArea, int group) const;
    // The pixel width of a box of count values in a slot of width w (of the variable's cell).
    int BoxWidth(int count, int slotWidth, int var) const;

    korva::ui::Document* m_pDoc = nullptr;
    CViewGeneral* m_pView = nullptr;
    std::array<int, 2> m_colRange{}, m_rowRange{};
    int m_nRowHeight = 0;
    int m_nVars = 0;
    int m_bOwnsGroupNumbers = 0;
    int m_nGroups = 1;
    std::vector<int> m_groupNumbers;
    std::unique_ptr<CBoxPlotData> m_pData;
    // Saved until a change: Save Colors and Save Fonts start disabled.
    int m_bColorsSaved = 1;
    int m_bScaleFontSaved = 1;
    int m_bLabelFontSaved = 1;

private:
    // The view is at least wide enough for every cell to show its whole title.
    void FitTitles();
    void DrawCells(korva::ui::Dc& dc, std::array<int, 2> cols, std::array<int, 2> rows);
    void DrawCell(korva::ui::Dc& dc, int colOffset, int rowOffset);
    void FillOutsideCells(korva::ui::Dc& dc, const korva::ui::Rect& area);
    void DrawBox(korva::ui::Dc& dc, const BoxStats& box, const korva::ui::Rect& slot, float lo, float hi, int var);
    void DrawSelectionFrame(korva::ui::Dc& dc, int colorIndex);
    void ChooseFont(korva::ui::LogFont& font, int slot, int& savedFlag);
    korva::ui::ColorRef Element(int i) const;

    PlotviewRecord& record_;
};

}  // namespace korva::gui
