// Grouping of the matrix's cases by one variable: the groups dialog gives every case its group
// in the data set (shared by every window of the document), and each case is drawn in the
// colour and with the symbol of its group.
#include <algorithm>

#include "gui/plotbase/groups_dialog.h"
#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/shared/case_ranges.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

int16_t* CMatPlotObject::GroupSymbols() const {
    CDocDataSet* set = m_pDoc ? m_pDoc->m_dataSet.get() : nullptr;
    return set && set->jitterA ? set->jitterA->data() : nullptr;
}

int16_t* CMatPlotObject::GroupColors() const {
    CDocDataSet* set = m_pDoc ? m_pDoc->m_dataSet.get() : nullptr;
    return set && set->jitterB ? set->jitterB->data() : nullptr;
}

void CMatPlotObject::ApplyGroupColors() {
    if (!m_pDoc || !m_pDoc->m_dataSet->caseInts) return;
    const std::vector<int>& groups = *m_pDoc->m_dataSet->caseInts;
    const int16_t* symbols = GroupSymbols();
    const int16_t* colours = GroupColors();
    auto& caseColors = m_pDoc->m_caseColors;
    auto& caseSymbols = m_pDoc->m_caseSymbols;
    const size_t n = std::min({groups.size(), caseColors.size(), caseSymbols.size()});
    const int tableSize = static_cast<int>(m_pDoc->m_dataSet->jitterA ? m_pDoc->m_dataSet->jitterA->size() : 0);
    RunRanges(SplitCases(n, CaseThreads(), kCasesPerLightThread), [&](size_t, size_t begin, size_t end) {
        for (size_t c = begin; c < end; ++c) {
            const int g = groups[c];
            const bool grouped = g >= 0 && g < tableSize && symbols && colours;
            caseColors[c] = grouped ? colours[g] : 0;
            caseSymbols[c] = grouped ? symbols[g] : 0;
        }
    });
}

void CMatPlotObject::OnGrouping() {
    if (!m_pDoc || !m_pDoc->HasData()) return;
    CDocDataSet& set = *m_pDoc->m_dataSet;
    CGroupsDlg dialog(m_pView->Session());
    dialog.SetData(m_nVars, m_nameBuffer, m_nGroups, m_nGroupVar, &set, m_nCases);
    if (dialog.do_modal() != korva::ui::kIdOk) return;
    if (!set.caseInts || set.caseInts->size() < static_cast<size_t>(m_nCases))
        set.caseInts = std::make_shared<std::vector<int>>(static_cast<size_t>(m_nCases), 0);
    dialog.GetResult(m_nGroups, m_nGroupVar);
    dialog.MakeGroups(nullptr, set.caseInts->data());
    set.markShort = static_cast<int16_t>(m_nGroups);
    m_pView->invalidate();
    PropagateGroupCount();
}

void CMatPlotObject::OnCancelGrouping() {
    if (!m_pDoc) return;
    CDocDataSet& set = *m_pDoc->m_dataSet;
    m_nGroups = 1;
    set.markShort = 1;
    if (set.caseInts) std::fill(set.caseInts->begin(), set.caseInts->end(), 0);
    m_pView->invalidate();
}

void CMatPlotObject::PropagateGroupCount() {
    if (!m_pDoc) return;
    // The chain is one window per level: each takes the count of the level above, which is this one's.
    for (korva::ui::View* v : m_pDoc->views()) {
        auto* view = dynamic_cast<CViewGeneral*>(v);
        auto* zoom = view ? dynamic_cast<CMatPlotObject*>(view->Object()) : nullptr;
        if (!zoom || zoom == this || zoom->m_nZoomLevel <= m_nZoomLevel) continue;
        zoom->m_nGroups = m_nGroups;
        view->invalidate();
    }
}

}  // namespace korva::gui
