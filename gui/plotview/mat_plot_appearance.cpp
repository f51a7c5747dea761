// How the matrix looks: the colour and symbol of brushed cases and the highlight of the case
// under the mouse.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/group_symbols_dialog.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ids = plotview_ids;

void CMatPlotObject::OnBrushAppearance() {
    CBrushSymbolDlg dialog(m_pView->Session());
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
    if (m_nBrushKind == 1) {
        m_pView->invalidate();
        NotifyRotationWindow(ids::kHintBrushChanged);
    }
}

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

}  // namespace korva::gui
