// Masking: the brushed cases of the main window leave every plot and the axes fit the cases
// that stay; Unmasking brings back the last step. The shown cases can be saved beside the data
// file and hidden again after a later Open of the same file.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mask_file.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

// Each step that hides cases clears their flags in m_pCaseShown and pushes their indices on
// m_maskSteps, so undoing pops the last step and sets those flags again. The axis windows are
// computed from the same flags, so every change to them is followed by ComputeAxisWindows before
// the redraw. m_bMaskingUnsaved runs beside the steps and is cleared here only by a successful
// write of the mask file.
void CMatPlotObject::OnMasking() {
    if (m_nBrushKind != 1 || m_nZoomLevel != 0) return;
    std::vector<int32_t> step;
    for (int c = 0; c < m_nCases; ++c)
        if (m_pBrushState[static_cast<size_t>(c)] != kNotBrushed) step.push_back(c);
    // An empty step would make one later Unmasking appear to do nothing.
    if (step.empty()) return;
    for (int32_t c : step) m_pCaseShown[static_cast<size_t>(c)] = 0;
    m_maskSteps.push_back(std::move(step));
    m_bMaskingUnsaved = true;
    ComputeAxisWindows();
    m_pSavedBrushState.clear();
    m_bHasSavedBrush = false;
    LeaveBrushMode();
    m_pView->redraw();
    if (m_pDoc->m_nZoomDepth > m_nZoomLevel) CloseNextZoomWindow();
    m_bZoomChildOpen = 0;
    NotifyRotationWindow(ids::kHintCasesChanged);
}

void CMatPlotObject::OnUnmasking() {
    if (m_maskSteps.empty()) return;
    for (int32_t c : m_maskSteps.back())
        if (c >= 0 && c < m_nCases) m_pCaseShown[static_cast<size_t>(c)] = 1;
    m_maskSteps.pop_back();
    m_bMaskingUnsaved = true;
    ComputeAxisWindows();
    // With the brush on, cases that come back inside its rectangle must be marked again;
    // RedoBrushing also tells the zoom window.
    if (m_nBrushKind == 1) {
        RedoBrushing();
    } else {
        NotifyRotationWindow(ids::kHintCasesChanged);
        UpdateZoomChild();
    }
    m_pView->invalidate();
}

int CMatPlotObject::UnsavedMaskedCases() const {
    if (!m_bMaskingUnsaved) return 0;
    // Counts every hidden case, not just those since the last save: 3 saved and 2 hidden later
    // give 5.
    return static_cast<int>(std::count(m_pCaseShown.begin(), m_pCaseShown.end(), uint8_t{0}));
}

void CMatPlotObject::OnSaveMaskedCases() {
    if (!m_pDoc) return;
    const std::string path = MaskFileName(m_pDoc->GetDataFileName());
    if (path.empty()) return;
    if (WriteMaskFile(path, m_pDoc->m_fileCaseFlags, m_pCaseShown)) {
        m_bMaskingUnsaved = false;
    } else {
        ui::UiSession& session = m_pView->Session();
        ui::message_box(session, session.strings.load(ids::kMaskFileNotCreated), session.strings.load(ids::kMainCaption),
                        ui::kMbOk | ui::kMbIconExclamation);
    }
}

void CMatPlotObject::OnApplySavedMasking() {
    if (!m_pDoc || !m_pDoc->HasData()) return;
    const std::string path = MaskFileName(m_pDoc->GetDataFileName());
    if (path.empty()) return;
    const std::vector<uint8_t>& current = m_pDoc->m_fileCaseFlags;
    MaskFileContents saved;
    const MaskRead read = ReadMaskFile(path, static_cast<int>(current.size()), saved);
    if (read == MaskRead::kMissing) {
        ui::UiSession& session = m_pView->Session();
        ui::message_box(session, session.strings.load(ids::kMaskFileMissing), session.strings.load(ids::kMainCaption),
                        ui::kMbOk | ui::kMbIconExclamation);
        return;
    }
    if (read != MaskRead::kRead) return;
    // The data file's cases in order: a case that entered both data sets, hidden in the saved
    // one and shown now, is hidden.
    std::vector<int32_t> step;
    const size_t savedCount = saved.shown.size(), plotted = static_cast<size_t>(m_nCases);
    size_t s = 0, p = 0;
    // k walks the file's cases, s those of the saved data set, p those plotted now. With saved
    // flags 1,1,0,1, current flags 0,1,1,1 and saved shown 1,0,0, k=1 hides p=0 and k=3 hides p=2.
    for (size_t k = 0; k < current.size(); ++k) {
        const bool wasIn = saved.fileCases[k] != 0, isIn = current[k] != 0;
        // Cases already hidden stay out of the step, so undoing it cannot show what an earlier
        // step hid.
        if (wasIn && isIn && s < savedCount && saved.shown[s] == 0 && p < plotted && m_pCaseShown[p]) {
            m_pCaseShown[p] = 0;
            m_pBrushState[p] = kNotBrushed;
            step.push_back(static_cast<int32_t>(p));
        }
        s += wasIn ? 1 : 0;
        p += isIn ? 1 : 0;
    }
    if (step.empty()) return;
    // Tested before the push, since the new step would itself make the list non-empty.
    if (!m_maskSteps.empty()) m_bMaskingUnsaved = true;
    m_maskSteps.push_back(std::move(step));
    ComputeAxisWindows();
    m_pView->invalidate();
    UpdateZoomChild();
    NotifyRotationWindow(ids::kHintCasesChanged);
}

}  // namespace korva::gui
