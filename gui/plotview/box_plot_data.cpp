/*
 * Builds the box-plot record and keeps its derived parts in step. The main constructor checks the
 * size, allocates the boxes, copies fonts and colours from the current settings and derives the
 * layout. The colours exist twice, as named elements for the dialog and as the plain array used
 * for drawing, and SyncColours copies the first to the second.
 */
#include "gui/plotview/box_plot_data.h"

#include <cstdlib>
#include <new>

#include "gui/shared/plot_settings.h"

namespace korva::gui {

CBoxPlotData::CBoxPlotData(int variables, int groups, int mode, const korva::ui::StringTable& strings) {
    m_bValid = 1;
    m_nBoxes = variables * groups;
    // At 104 bytes a box, 630 boxes make 65520 bytes and pass, while 631 make 65624 and leave
    // m_bValid 0, which callers must test before using the record.
    if (variables < 0 || groups < 0 || static_cast<long long>(m_nBoxes) * 104 > kMaxBoxBytes) {
        m_bValid = 0;
        return;
    }
    try {
        m_pBoxes.assign(static_cast<size_t>(m_nBoxes), BoxStats{});
    } catch (const std::bad_alloc&) {
        m_bValid = 0;
        return;
    }
    m_nGroups = groups;
    m_nMode = static_cast<std::int16_t>(mode);
    const PlotSettings& settings = CurrentPlotSettings();
    m_lfScale = settings.fonts[kBoxPlotFontsScale];
    m_lfLabels = settings.fonts[kBoxPlotFontsLabels];
    m_lfVarNames = settings.fonts[kBoxPlotFontsVar];
    m_nVars = variables;
    m_names.assign(static_cast<size_t>(variables), std::string());
    m_nCols = 2;
    // The layout depends on the variable count and the mode, so both are set before this call.
    UpdateLayout();
    m_nColorElems = static_cast<std::int16_t>(std::atoi(strings.load(kBoxColorElemCountString).c_str()));
    for (int i = 0; i < m_nColorElems; ++i) {
        const korva::ui::ColorRef value = i < static_cast<int>(settings.boxPlot.size()) ? settings.boxPlot[static_cast<size_t>(i)] : 0;
        m_colorElems.push_back({strings.load(kBoxColorElemCountString + 1 + i), -1, value});
    }
    SyncColours();
}

CBoxPlotData::CBoxPlotData(int mode) {
    m_nMode = static_cast<std::int16_t>(mode);
    if (mode == 1) m_nRows = m_nCols = m_nVisCols = m_nVisRows = 1;
    m_n104 = 4;
    m_nPairs = kBoxPercentileCount;
}

void CBoxPlotData::UpdateLayout() {
    if (m_nCols < 1) m_nCols = 1;
    // Seven variables in 2 columns need 3 + 1 = 4 rows, of which 3 show at once.
    m_nRows = m_nVars / m_nCols + (m_nVars % m_nCols ? 1 : 0);
    m_nVisCols = m_nCols < 3 ? m_nCols : 2;
    m_nVisRows = m_nRows < 3 ? m_nRows : 3;
    m_nTicks = 5;
    m_n112 = 0;
    if (m_nMode == 1) m_nRows = m_nCols = m_nVisCols = m_nVisRows = 1;
}

void CBoxPlotData::SetVariableNames(const std::vector<std::string>& names) {
    for (size_t i = 0; i < m_names.size() && i < names.size(); ++i) m_names[i] = names[i];
}

void CBoxPlotData::SyncColours() {
    m_pColors.resize(m_colorElems.size());
    for (size_t i = 0; i < m_colorElems.size(); ++i) m_pColors[i] = m_colorElems[i].value;
}

// The pointers lead into m_colorElems itself and dangle once that vector grows or the record goes.
std::vector<CTextItem*> CBoxPlotData::ColorElementPointers() {
    std::vector<CTextItem*> out;
    for (CTextItem& item : m_colorElems) out.push_back(&item);
    return out;
}

}  // namespace korva::gui
