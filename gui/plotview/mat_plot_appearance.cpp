// How the matrix looks: the colour and symbol of brushed cases, the highlight of the case
// under the mouse, the contents of the diagonal cells, the fonts and the basic colours, and their
// saving. The font commands also set the program's current fonts; Save Colors and Save Fonts
// set the program's current ones and write them to the settings file.
#include <algorithm>

#include "gui/plotbase/histograms_dialog.h"
#include "gui/plotbase/view_general.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/dialogs/colors_dialog.h"
#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/plot_settings.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/font_dialog.h"

namespace korva::gui {

namespace ids = plotview_ids;

void CMatPlotObject::OnBrushAppearance() {
    CBrushSymbolDlg dialog(m_pView->Session());
    // The dialog works on these locals through pointers, so Cancel leaves the members as they
    // were.
    int16_t symbol = static_cast<int16_t>(m_nBrushSymbol);
    int16_t colour = static_cast<int16_t>(m_nBrushColor);
    dialog.m_nItems = 1;
    dialog.m_pItemSymbols = &symbol;
    dialog.m_pItemColors = &colour;
    if (m_pDoc) dialog.m_pFilled = m_pDoc->m_displayFlags.data();
    if (dialog.do_modal() != korva::ui::kIdOk) return;
    m_nBrushColor = colour;
    m_nBrushSymbol = symbol;
    // Cases brushed already take the new colour as well.
    std::fill(m_pCaseGroupCode.begin(), m_pCaseGroupCode.end(), static_cast<uint8_t>(m_nBrushColor));
    // For other brush kinds the new codes are stored, but no repaint is asked for here.
    if (m_nBrushKind == 1) {
        m_pView->invalidate();
        NotifyRotationWindow(ids::kHintBrushChanged);
    }
}

// Switches the highlight on or off. Switching on forgets the last hot case, so an index left from
// an earlier use is not taken for the one under the mouse.
void CMatPlotObject::OnHighlight() {
    if (!m_bHighlight) {
        m_nHotObject = -1;
        m_bHighlight = 1;
        return;
    }
    // The highlighted case is drawn normally again.
    if (m_nHotObject >= 0) m_pView->invalidate();
    m_bHighlight = 0;
}

void CMatPlotObject::OnHistograms() {
    CHistogramsDlg dialog(m_pView->Session());
    dialog.m_nBins = m_nHistBins;
    dialog.m_crColor = m_pColors.size() > 10 ? m_pColors[10] : 0;
    dialog.m_bHistograms = m_bDiagHistograms;
    dialog.m_bNormalDensities = m_bDiagNormal;
    dialog.m_bStatistics = m_bDiagStatistics;
    dialog.m_bDotPlots = m_bDiagDotPlots;
    // DrawCells shows the histogram when nothing is chosen, so the dialog opens with that box
    // ticked. The members change only on OK.
    if (!m_bDiagHistograms && !m_bDiagNormal && !m_bDiagStatistics && !m_bDiagDotPlots) dialog.m_bHistograms = 1;
    dialog.m_nMaxBins = kMaxHistogramBins;
    if (dialog.do_modal() != korva::ui::kIdOk) return;
    m_nHistBins = dialog.m_nBins;
    m_bDiagHistograms = dialog.m_bHistograms;
    m_bDiagNormal = dialog.m_bNormalDensities;
    m_bDiagStatistics = dialog.m_bStatistics;
    m_bDiagDotPlots = dialog.m_bDotPlots;
    // Entries 10 and 11 are kept equal; DrawCells fills the bars with entry 10.
    if (m_pColors.size() > 11) m_pColors[10] = m_pColors[11] = dialog.m_crColor;
    m_pView->redraw();
    UpdateZoomChild();
}

void CMatPlotObject::OnFontScales() {
    const auto chosen = korva::ui::choose_font(m_pView->Session(), m_lfScale);
    if (!chosen) return;
    m_lfScale = *chosen;
    CurrentPlotSettings().fonts[kMatplotFontsScale] = *chosen;
    // Marks the fonts as differing from the saved ones until OnSaveFonts sets the flag again.
    m_bFontsSaved = 0;
    m_pView->invalidate();
}

void CMatPlotObject::OnFontLabels() {
    const auto chosen = korva::ui::choose_font(m_pView->Session(), m_lfLabels);
    if (!chosen) return;
    m_lfLabels = *chosen;
    CurrentPlotSettings().fonts[kMatplotFontsLabels] = *chosen;
    // The row strip uses the label font turned by 90 degrees, given as 900 tenths of a degree. It
    // is a copy, so it must be derived again whenever m_lfLabels changes.
    m_lfVertLabels = m_lfLabels;
    m_lfVertLabels.lfEscapement = m_lfVertLabels.lfOrientation = 900;
    m_bFontsSaved = 0;
    m_pView->invalidate();
}

void CMatPlotObject::OnColors() {
    CColorsDlg dialog(m_pView->Session(), Program::Plotview);
    const korva::ui::StringTable& strings = m_pView->Session().strings;
    std::vector<CTextItem> elements;
    for (size_t i = 0; i < m_pElemColors.size(); ++i)
        elements.push_back({strings.load(ids::kColorElemFirst + static_cast<int>(i)), -1, m_pElemColors[i]});
    // The pointers are taken in a second loop, once the vector is complete: a push_back that
    // reallocates would leave earlier ones dangling.
    std::vector<CTextItem*> pointers;
    for (CTextItem& e : elements) pointers.push_back(&e);
    dialog.Exchange(pointers, 0);
    if (dialog.do_modal() != korva::ui::kIdOk) return;
    for (size_t i = 0; i < elements.size(); ++i) m_pElemColors[i] = elements[i].value;
    // The elements have their own list, while the drawing reads m_pColors. Element 0 goes to entry
    // 13, the background of the titles, and element 1 to entry 6, the background of the diagonal
    // cells. Without this copy the repaint would show the old colours.
    if (m_pColors.size() > 13 && !m_pElemColors.empty()) m_pColors[13] = m_pElemColors[0];
    if (m_pColors.size() > 6 && m_pElemColors.size() > 1) m_pColors[6] = m_pElemColors[1];
    m_bColorsSaved = 0;
    m_pView->invalidate();
}

void CMatPlotObject::OnSaveColors() {
    // BACKGROUND, MARGINS, DIAGONALS: the cells' colour and the two the dialog chooses.
    PlotSettings& settings = CurrentPlotSettings();
    if (!m_pColors.empty()) settings.matplotBasic[0] = m_pColors[0];
    if (!m_pElemColors.empty()) settings.matplotBasic[1] = m_pElemColors[0];
    if (m_pElemColors.size() > 1) settings.matplotBasic[2] = m_pElemColors[1];
    // Positions of the three basic colours in the view's list, in the order of matplotBasic: i = 1
    // copies matplotBasic[1] to viewColors[13]. They must agree with the entries OnColors sets.
    const size_t entries[] = {0, 13, 6};
    for (size_t i = 0; i < 3; ++i)
        if (entries[i] < settings.viewColors.size()) settings.viewColors[entries[i]] = settings.matplotBasic[i];
    QtReaderUi readerUi(m_pView->Session(), Program::Plotview);
    // The call is handed no colours, so the settings have to be filled before it.
    SaveMatplotColors(false, readerUi);
    m_bColorsSaved = 1;
}

void CMatPlotObject::OnSaveFonts() {
    PlotSettings& settings = CurrentPlotSettings();
    // Only the horizontal label font is stored; the vertical one is derived from it.
    settings.fonts[kMatplotFontsLabels] = m_lfLabels;
    settings.fonts[kMatplotFontsScale] = m_lfScale;
    QtReaderUi readerUi(m_pView->Session(), Program::Plotview);
    SaveFontSection(FontSectionName(kMatplotFontsLabels), m_lfLabels, false, readerUi);
    SaveFontSection(FontSectionName(kMatplotFontsScale), m_lfScale, false, readerUi);
    m_bFontsSaved = 1;
}

}  // namespace korva::gui
