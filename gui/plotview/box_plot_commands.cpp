// The box-plot window's commands: Zoom on the selected variable, the two fonts, the colours and
// their saving. None of them marks the document changed: a plot window has nothing to save.
#include <optional>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/font_dialog.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

// Hands a one-variable copy of the record to a new window through record_: the copy waits in
// g_pBoxPlotData while the frame handles the new-window command, and the new object's Initialise
// moves it out. It has to be taken before send_command returns, because the slot is emptied right
// after.
void CBoxPlotObject::OnZoom() {
    if (!m_pData || m_pData->m_nMode == 1) return;
    // Cells are numbered row by row. With 5 variables in 2 columns, row 2 and column 1 give 2 * 2
    // + 1 = 5, the empty cell after the last variable, and there is nothing to zoom.
    const int v = m_nCurRow * m_nTotalCols + m_nCurCol;
    if (v >= m_nVars) return;
    auto zoomed = std::make_unique<CBoxPlotData>(1, m_nGroups, m_pData->m_nMode, m_pView->Session().strings);
    if (!zoomed->m_bValid) return;
    for (int g = 0; g < m_nGroups; ++g) zoomed->Box(0, g) = m_pData->Box(v, g);
    zoomed->m_pColors = m_pData->m_pColors;
    zoomed->m_bReflect = m_pData->m_bReflect;
    zoomed->m_colorElems = m_pData->m_colorElems;
    zoomed->m_nColorElems = m_pData->m_nColorElems;
    zoomed->m_names = {m_pData->m_names[static_cast<size_t>(v)]};
    // The constructor lays every grid out from two columns, so without this the single plot would
    // share its window with an empty cell.
    zoomed->m_nRows = zoomed->m_nCols = zoomed->m_nVisCols = zoomed->m_nVisRows = 1;
    record_.g_pBoxPlotData = std::move(zoomed);
    record_.g_viewKind = ids::kViewBoxPlots;
    if (record_.frame) record_.frame->send_command(ui::kIdWindowNew);
    record_.g_pBoxPlotData.reset();  // never left for a later window
}

// The font is a field of this window's record, so the change shows here at once; the copy in the
// settings is what records built later start from. Cancel leaves the font, the settings and the
// flag as they were.
void CBoxPlotObject::ChooseFont(ui::LogFont& font, int slot, int& savedFlag) {
    const std::optional<ui::LogFont> chosen = ui::choose_font(m_pView->Session(), font);
    if (!chosen) return;
    font = *chosen;
    CurrentPlotSettings().fonts[static_cast<size_t>(slot)] = *chosen;
    m_pView->invalidate();
    savedFlag = 0;
}

void CBoxPlotObject::OnFontScales() {
    if (m_pData) ChooseFont(m_pData->m_lfScale, kBoxPlotFontsScale, m_bScaleFontSaved);
}

void CBoxPlotObject::OnFontLabels() {
    if (m_pData) ChooseFont(m_pData->m_lfVarNames, kBoxPlotFontsVar, m_bLabelFontSaved);
}

void CBoxPlotObject::OnColors() {
    if (!m_pData) return;
    std::vector<CTextItem*> elements = m_pData->ColorElementPointers();
    CColorsDlg dialog(m_pView->Session(), Program::Plotview, m_pView);
    dialog.Exchange(elements, 0);
    if (dialog.do_modal() != ui::kIdOk) return;
    // The dialog works on the colour elements, but drawing reads m_pColors, so the values are
    // copied across before the redraw.
    m_pData->SyncColours();
    m_pView->invalidate();
    // Zero is what OnUpdateCommand looks for to enable Save Colors; OnSaveColors sets it back to
    // 1.
    m_bColorsSaved = 0;
}

void CBoxPlotObject::OnSaveColors() {
    if (!m_pData) return;
    auto& set = CurrentPlotSettings().boxPlot;
    // The settings take the window's colours before the save, since SaveBoxPlotColors is not given
    // the record. The loop ends at the shorter of the two arrays.
    for (size_t i = 0; i < set.size() && i < m_pData->m_pColors.size(); ++i) set[i] = m_pData->m_pColors[i];
    QtReaderUi readerUi(m_pView->Session(), Program::Plotview);
    SaveBoxPlotColors(false, readerUi);
    m_bColorsSaved = 1;
}

void CBoxPlotObject::OnSaveFonts() {
    if (!m_pData) return;
    auto& fonts = CurrentPlotSettings().fonts;
    fonts[kBoxPlotFontsScale] = m_pData->m_lfScale;
    fonts[kBoxPlotFontsLabels] = m_pData->m_lfLabels;
    fonts[kBoxPlotFontsVar] = m_pData->m_lfVarNames;
    QtReaderUi readerUi(m_pView->Session(), Program::Plotview);
    SaveFontSection(FontSectionName(kBoxPlotFontsVar), m_pData->m_lfVarNames, false, readerUi);
    SaveFontSection(FontSectionName(kBoxPlotFontsScale), m_pData->m_lfScale, false, readerUi);
    m_bScaleFontSaved = m_bLabelFontSaved = 1;
}

// The ids here and in OnCommand are the same set; an id added to one switch needs its case in the
// other.
bool CBoxPlotObject::Handles(int id) const {
    switch (id) {
        case ids::kZoom:
        case ids::kSaveFonts:
        case ids::kSaveColors:
        case ids::kFontScales:
        case ids::kFontLabels:
        case ids::kFontLabelsAlt:
        case ids::kBasicColors:
        case ids::kColorsAlt: return true;
        default: return false;
    }
}

void CBoxPlotObject::OnCommand(int id) {
    switch (id) {
        case ids::kZoom: OnZoom(); break;
        case ids::kSaveFonts: OnSaveFonts(); break;
        case ids::kSaveColors: OnSaveColors(); break;
        case ids::kFontScales: OnFontScales(); break;
        case ids::kFontLabels:
        case ids::kFontLabelsAlt: OnFontLabels(); break;
        case ids::kBasicColors:
        case ids::kColorsAlt: OnColors(); break;
        default: break;
    }
}

void CBoxPlotObject::OnUpdateCommand(int id, ui::CommandState& state) {
    // Save Colors and Save Fonts start disabled: nothing has changed yet.
    switch (id) {
        // Zoom opens the selected variable alone: none in a parallel plot or past the last one.
        case ids::kZoom:
            state.enabled = m_pData && m_pData->m_nMode != 1 && m_nCurRow * m_nTotalCols + m_nCurCol < m_nVars;
            break;
        case ids::kSaveColors: state.enabled = m_bColorsSaved == 0; break;
        case ids::kSaveFonts: state.enabled = m_bScaleFontSaved == 0 && m_bLabelFontSaved == 0; break;
        default: break;
    }
}

}  // namespace korva::gui
