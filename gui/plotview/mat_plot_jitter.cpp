// Jittering of the matrix: normal noise of a level's size over the unjittered codes, so that
// cases with equal values show as separate points. The first More keeps the unjittered codes;
// every later level draws its noise from them again, and Restore gives them back.
#include <anacore32.h>

#include <algorithm>
#include <new>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"

namespace korva::gui {

namespace ids = plotview_ids;

void CMatPlotObject::CopyBackupToCodes() {
    auto& codes = m_pDoc->m_ppCodedValues;
    // Copied into the columns in place: the plot objects hold pointers to them.
    for (size_t v = 0; v < codes.size() && v < m_pJitterBackup.size(); ++v)
        if (codes[v].size() == m_pJitterBackup[v].size())
            std::copy(m_pJitterBackup[v].begin(), m_pJitterBackup[v].end(), codes[v].begin());
}

void CMatPlotObject::JitterCodes() {
    auto& codes = m_pDoc->m_ppCodedValues;
    // One variable at a time: one without a valid code leaves the others jittered all the same.
    for (size_t v = 0; v < codes.size() && v < m_pVarMin.size(); ++v) {
        int16_t* column = codes[v].data();
        Jittering(1, m_nCases, &column, m_nJitterLevel, m_nJitterStep, &m_pVarMin[v], &m_pVarMax[v]);
    }
}

bool CMatPlotObject::DrawsDocumentColumns() const {
    if (!m_pDoc || m_ppCoded.size() != m_pDoc->m_ppCodedValues.size()) return false;
    for (size_t v = 0; v < m_ppCoded.size(); ++v)
        if (m_ppCoded[v] != m_pDoc->m_ppCodedValues[v].data()) return false;
    return true;
}

namespace {

// The main window's object while it keeps unjittered codes of the columns the object draws,
// else null (also for an object drawing columns of its own, as the 3D companion does).
const CMatPlotObject* JitteredMain(const CMatPlotObject& object) {
    if (!object.DrawsDocumentColumns()) return nullptr;
    const CVplotsDoc* doc = object.m_pDoc;
    const CMatPlotObject* main = doc->FindMatrixByZoomLevel(0);
    if (!main || !main->m_bJitterSaved || main->m_pJitterBackup.size() != doc->m_ppCodedValues.size()) return nullptr;
    return main;
}

}  // namespace

std::vector<const int16_t*> CMatPlotObject::DataCodes() const {
    const CMatPlotObject* main = JitteredMain(*this);
    if (!main) return m_ppCoded;
    std::vector<const int16_t*> codes;
    for (const auto& column : main->m_pJitterBackup) codes.push_back(column.data());
    return codes;
}

// The unjittered codes stand for the document's ranges, which Restore gives back.
const std::vector<double>& CMatPlotObject::DataMinima() const {
    return JitteredMain(*this) ? m_pDoc->m_pMinValues : m_pVarMin;
}

const std::vector<double>& CMatPlotObject::DataMaxima() const {
    return JitteredMain(*this) ? m_pDoc->m_pMaxValues : m_pVarMax;
}

void CMatPlotObject::DropJitterBackup() {
    m_pJitterBackup.clear();
    m_pJitterBackup.shrink_to_fit();
    m_bJitterSaved = 0;
}

void CMatPlotObject::AfterJitterChange() {
    if (m_nBrushKind != 1) {
        m_pView->invalidate();
        UpdateZoomChild();
        NotifyRotationWindow(ids::kHintCasesChanged);
        m_bCodesChanged = 0;
    } else {
        RedoBrushing();
    }
    RefreshCellInfo();
}

void CMatPlotObject::OnJitterMore() {
    if (!m_pDoc || !m_pDoc->HasData()) return;
    m_bCodesChanged = 1;
    if (!m_bJitterSaved) {
        try {
            m_pJitterBackup = m_pDoc->m_ppCodedValues;
        } catch (const std::bad_alloc&) {
            DropJitterBackup();
            return;  // no room for the unjittered codes: nothing changes
        }
        m_bJitterSaved = 1;
    }
    m_bJittered = 1;
    ++m_nJitterLevel;
    CopyBackupToCodes();
    JitterCodes();
    ComputeAxisWindows();
    AfterJitterChange();
}

void CMatPlotObject::OnJitterLess() {
    if (!m_bJittered) return;
    if (m_nJitterLevel > 0) {
        --m_nJitterLevel;
        if (m_nJitterLevel == 0) {
            OnJitterRestore();
            return;
        }
        m_bCodesChanged = 1;
        CopyBackupToCodes();
        JitterCodes();
        ComputeAxisWindows();
    }
    AfterJitterChange();
}

void CMatPlotObject::OnJitterRestore() {
    if (!m_bJittered || !m_pDoc) return;
    m_bCodesChanged = 1;
    CopyBackupToCodes();
    m_pVarMin = m_pDoc->m_pMinValues;
    m_pVarMax = m_pDoc->m_pMaxValues;
    DropJitterBackup();
    m_nJitterLevel = 0;
    m_bJittered = 0;
    ComputeAxisWindows();
    AfterJitterChange();
}

}  // namespace korva::gui
