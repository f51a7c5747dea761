/*
 * Feeds the inherited matrix drawing with codes made from a rotating cloud's coordinates, giving a
 * 2 x 2 window that follows the rotation. Initialise finds the pane and the view, fixes the layout
 * and allocates the codes, then copies the main matrix's flags and codes the cloud. Later messages
 * arrive in OnUpdate, which copies the flags again and, for a step of the rotation view, recodes
 * and repaints the cells. When the pane or the view closes, this window closes too, and
 * m_bClosedByRotation tells OnDestroy whether the rotation side is still to be reset.
 */
#include "gui/plotview/mat_plot_3d_object.h"

#include <new>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/vplots_doc.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {

namespace ui = korva::ui;

namespace {

constexpr int16_t kCompanionLevel = -3;  // neither the main matrix nor a zoom window
constexpr int kPseudoVars = 4;

}  // namespace

void CodeColumn(int n, int16_t* codes, const float* values, double& minimum, double& maximum) {
    // The seeds lie outside the expected values, so the first value present replaces both. With
    // all values missing they come out unchanged, the minimum above the maximum.
    float lo = 1e38f, hi = -1e38f;
    for (int i = 0; i < n; ++i) {
        if (values[i] == kRotMissing) continue;
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    for (int i = 0; i < n; ++i) {
        if (values[i] == kRotMissing) {
            codes[i] = kMissingPosition;
            continue;
        }
        // Values 2, 4 and 10 give fractions 0, 0.25 and 1, hence codes 0, 8150 and 32600, which
        // fit an int16_t. Equal extremes would divide by zero, so 0.5 stands in.
        const float f = hi == lo ? 0.5f : (values[i] - lo) / (hi - lo);
        codes[i] = static_cast<int16_t>(32600.0f * f);
    }
    minimum = lo;
    maximum = hi;
}

CMatPlot3DObject::CMatPlot3DObject(PlotviewRecord& record) : CMatPlotObject(record) {
    // Level -3 fails both the == 0 and the > 0 tests of the inherited drawing, so neither the main
    // window's line options nor the zoom lines apply.
    m_nZoomLevel = kCompanionLevel;
    m_nHotObject = -1;
}

void CMatPlot3DObject::TakeFromMainMatrix() {
    // Copies: the main window's arrays are never pointed at, so its closing leaves nothing stale.
    const CMatPlotObject* main = m_pDoc ? m_pDoc->FindMatrixByZoomLevel(0) : nullptr;
    const size_t n = static_cast<size_t>(m_nCases);
    if (main && main->m_pCaseShown.size() >= n && main->m_pBrushState.size() >= n) {
        m_pCaseShown.assign(main->m_pCaseShown.begin(), main->m_pCaseShown.begin() + m_nCases);
        m_pBrushState.assign(main->m_pBrushState.begin(), main->m_pBrushState.begin() + m_nCases);
        if (main->m_pCaseGroupCode.size() >= n)
            m_pCaseGroupCode.assign(main->m_pCaseGroupCode.begin(), main->m_pCaseGroupCode.begin() + m_nCases);
        m_nBrushColor = main->m_nBrushColor;
        m_nBrushSymbol = main->m_nBrushSymbol;
    } else {
        m_pCaseShown.assign(n, 1);
        m_pBrushState.assign(n, kNotBrushed);
    }
    // Runs after the brush colour is taken over, because that colour fills the codes. Codes of the
    // right length are kept.
    if (m_pCaseGroupCode.size() != n) m_pCaseGroupCode.assign(n, static_cast<uint8_t>(m_nBrushColor));
}

void CMatPlot3DObject::Initialise() {
    InitialiseLook();
    m_pRotPane = dynamic_cast<C3DCtrlView*>(record_.g_pRotationPane);
    m_pRotView = m_pRotPane ? m_pRotPane->RotationView() : nullptr;
    if (!m_pDoc || !m_pRotView || !m_pDoc->HasData()) {
        m_bInitFailed = 1;
        return;
    }
    m_nCases = m_pRotView->PointCount();
    m_nVars = kPseudoVars;
    m_nVisRows = m_nVisCols = 2;
    m_nMarginX = m_nMarginY = 4;
    m_bSymmetric = 0;
    try {
        m_codes.assign(3, std::vector<int16_t>(static_cast<size_t>(m_nCases), kMissingPosition));
    } catch (const std::bad_alloc&) {
        ui::message_box(m_pView->Session(), m_pView->Session().strings.load(ui::kIdsMemoryError), "", ui::kMbOk);
        m_bInitFailed = 1;
        return;
    }
    // Raw pointers into the columns of m_codes. Recode writes in place, so they stay valid; code
    // that resizes m_codes must set them again.
    m_ppCoded = {m_codes[0].data(), m_codes[1].data(), m_codes[2].data(), m_codes[2].data()};
    m_pVarMin.assign(kPseudoVars, 0);
    m_pVarMax.assign(kPseudoVars, 0);
    m_nCols = m_nRows = 2;
    m_pColVars = {0, 2};
    m_pRowVars = {1, 2};
    m_nTotalRows = m_nTotalCols = 2;
    m_pDiagContent.assign(kPseudoVars, 0);
    // The name buffers hold three names of three characters without separators, so index 2 is OZ'
    // in both.
    m_pColNames = std::make_unique<CNameList>(3, m_colNameBuf.c_str(), 3);
    m_pRowNames = std::make_unique<CNameList>(3, m_rowNameBuf.c_str(), 3);
    m_nHistBins = 7;
    m_visRange = {0, 1, 0, 1};
    m_nFirstRow = m_nFirstCol = m_nCurRow = m_nCurCol = 0;
    m_nVScrollPos = m_nHScrollPos = 0;
    m_pView->set_scroll_range(ui::kSbHorz, 0, 0);
    m_pView->set_scroll_range(ui::kSbVert, 0, 0);
    TakeFromMainMatrix();
    Recode();
}

void CMatPlot3DObject::Recode() {
    if (!m_pRotView || m_codes.size() != 3) return;
    // The codes were sized for m_nCases, so a view that has gained points since must not be coded
    // past their end.
    const int n = std::min(m_nCases, m_pRotView->PointCount());
    CodeColumn(n, m_codes[0].data(), m_pRotView->m_x.data(), m_pVarMin[0], m_pVarMax[0]);
    CodeColumn(n, m_codes[1].data(), m_pRotView->m_y.data(), m_pVarMin[1], m_pVarMax[1]);
    CodeColumn(n, m_codes[2].data(), m_pRotView->m_z.data(), m_pVarMin[2], m_pVarMax[2]);
    m_pVarMin[3] = m_pVarMin[1];
    m_pVarMax[3] = m_pVarMax[1];
    ComputeAxisWindows();
}

void CMatPlot3DObject::OnUpdate(ui::View* sender, long hint) {
    if (m_bInitFailed) return;
    TakeFromMainMatrix();
    const int code = static_cast<int>(hint & 0xFFFF);
    if (sender && sender == m_pRotPane.data()) {
        if (code == rot_hints::kClosing) {
            // The rotation view may live on after the pane, so OnDestroy still has to reset its
            // m_b2DView.
            m_bClosedByRotation = 0;
            CloseWindow();
        }
        return;
    }
    if (!sender || sender != m_pRotView.data()) return;
    if (code == rot_hints::kClosing) {
        m_bClosedByRotation = 1;
        CloseWindow();
        return;
    }
    Recode();
    if (!HasLayout()) return;
    // Repaints the cells inside the layout of the last full Draw, without laying out the titles
    // again.
    DrawCells(m_pView->backing(), {0, m_nVisCols - 1}, {0, m_nVisRows - 1}, 8);
    ShowOnScreen();
}

void CMatPlot3DObject::Draw(ui::Dc& dc) {
    // Out of memory or no rotation window: the matrix's drawing closes the window.
    if (!m_bInitFailed) TakeFromMainMatrix();
    CMatPlotObject::Draw(dc);
}

void CMatPlot3DObject::OnDestroy() {
    // Not the matrix window's clean-up: this window is in no zoom chain.
    if (!m_bClosedByRotation && m_pRotPane) {
        m_pRotPane->m_b2DView = 0;
        m_pRotPane->ShowFields();
    }
    if (!m_bClosedByRotation && m_pRotView) m_pRotView->m_b2DView = 0;
    m_codes.clear();
    // These pointers would dangle once m_codes is emptied.
    m_ppCoded.clear();
    m_pCaseShown.clear();
    m_pBrushState.clear();
}

}  // namespace korva::gui
