// Tools > Box-Whisker Plots... of the matrix window: a box-plot record for the column variables
// and the groups of the cases, its layout and colours from the creation dialog, the boxes
// computed from the coded columns, and a box-plot window that takes the record over.
#include <memory>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/plotview_strings.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

std::string Trimmed(const char* name) {
    std::string s = name ? name : "";
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void CMatPlotObject::OnBoxWhisker() {
    if (!m_pDoc || !m_pDoc->HasData() || !m_pView) return;
    ui::UiSession& session = m_pView->Session();
    auto data = std::make_unique<CBoxPlotData>(m_nCols, m_nGroups, 0, session.strings);
    if (!data->m_bValid) {
        // More boxes than a record holds: the framework's memory message, no window.
        ReportMemoryError(session);
        return;
    }
    std::vector<std::string> names;
    m_pColNames->SetFirst(0);
    m_pColNames->SetIndex(m_pColVars.data());
    for (int i = 0; i < m_nCols; ++i) names.push_back(Trimmed(m_pColNames->GetName(i)));
    data->SetVariableNames(names);

    CBoxPlotDlg dialog(session, m_pView);
    std::vector<CTextItem*> elements = data->ColorElementPointers();
    int variables = data->m_nVars;
    dialog.Exchange(variables, data->m_nCols, data->m_nVisCols, data->m_nVisRows, elements, data->m_bReflect, 0);
    if (dialog.do_modal() != ui::kIdOk) return;  // the record goes, colours and all
    dialog.Exchange(variables, data->m_nCols, data->m_nVisCols, data->m_nVisRows, elements, data->m_bReflect, 1);
    data->SyncColours();

    std::vector<int> caseGroup(static_cast<size_t>(m_nCases), 0);
    if (const auto& groups = m_pDoc->m_dataSet->caseInts; groups && groups->size() >= caseGroup.size())
        std::copy(groups->begin(), groups->begin() + m_nCases, caseGroup.begin());
    const std::vector<const int16_t*> codes = DataCodes();
    if (!ComputeBoxPlotStatistics(m_nCols, m_pColVars.data(), m_nGroups, nullptr, m_nCases, caseGroup.data(),
                                  m_pCaseShown.empty() ? nullptr : m_pCaseShown.data(), codes.data(),
                                  DataMinima().data(), DataMaxima().data(), data->m_pBoxes.data(), data->m_nPairs)) {
        ReportMemoryError(session);
        return;
    }
    record_.g_pBoxPlotData = std::move(data);
    record_.g_viewKind = ids::kViewBoxPlots;
    if (record_.frame) record_.frame->send_command(ui::kIdWindowNew);
    record_.g_pBoxPlotData.reset();  // a window that did not open leaves no record behind
}

}  // namespace korva::gui
