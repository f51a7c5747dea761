// The Tools commands of the matrix object that this program answers so far, and the enable and
// check rules of every command the matrix windows route to it.
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/vplots_doc.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

// Clears the live brush but leaves m_rcBrush, m_pSavedBrushState and m_bHasSavedBrush alone,
// because ToggleBrush needs all three to bring the brush back. Nothing is drawn here; the caller
// repaints.
void CMatPlotObject::LeaveBrushMode() {
    m_bDrawn = 1;
    m_nBrushKind = 0;
    m_bBrushMode = 0;
    std::fill(m_pBrushState.begin(), m_pBrushState.end(), kNotBrushed);
    m_brushTracker.rect = {};
}

// Takes one of three paths: switch a running brush off and store it, switch on and restore the
// stored brush, or switch on with an empty brush at the cursor. m_nBrushKind == 1 is what counts
// as running.
void CMatPlotObject::ToggleBrush() {
    ui::Dc& dc = m_pView->backing();
    if (m_nBrushKind == 1) {
        // Off: the brushed cases are drawn normally again, their states kept for the next time.
        DrawBrushRect(dc, m_rcBrush);
        // The copy has to come before the loop below and before LeaveBrushMode, since both
        // overwrite the states that the next switch-on restores.
        m_pSavedBrushState = m_pBrushState;
        m_bHasSavedBrush = true;
        for (auto& s : m_pBrushState)
            if (s != kNotBrushed) s = kLeftBrush;
        // Drawn while the states still say kLeftBrush; LeaveBrushMode then resets them all to
        // kNotBrushed, so the two calls can't be swapped.
        DrawCells(dc, {m_visRange[0], m_visRange[1]}, {m_visRange[2], m_visRange[3]}, 7);
        LeaveBrushMode();
        ShowOnScreen();
        if (m_nZoomLevel >= 1) {
            // A zoom window closes the one opened from it, but only if a deeper one exists: at
            // level 1 a document depth of 2 closes it, a depth of 1 does not.
            if (m_pDoc && m_pDoc->m_nZoomDepth > m_nZoomLevel) CloseNextZoomWindow();
            m_bZoomChildOpen = 0;
        }
        NotifyRotationWindow(ids::kHintBrushChanged);
        // Only the main matrix refreshes its zoom child here; a zoom window has just dropped its
        // own above.
        if (m_nZoomLevel == 0) UpdateZoomChild();
        return;
    }
    m_bDrawn = 1;
    m_nBrushKind = 1;
    m_bBrushMode = 1;
    // A brush stored without any width, such as one switched off before it was dragged, fails this
    // test and a fresh one is started instead.
    if (m_rcBrush.right > m_rcBrush.left && m_bHasSavedBrush) {
        int col = 0, row = 0;
        // GetBrushCell is asked under kind 2, and kind 1 is put back before anything is drawn or
        // the function returns.
        m_nBrushKind = 2;  // the stored brush cell, as visible offsets
        const bool visible = GetBrushCell(col, row);
        m_nBrushKind = 1;
        if (visible) {
            // The pixel rectangle is worked out again from the brush's units for the cell's
            // present place, and the working copy and tracker are set to match. With the cell out
            // of view no rectangle is drawn, yet the case states below are still restored.
            m_rcBrush = m_rcBrushWork = m_brushTracker.rect = BrushFromUnits(col, row);
            DrawBrushRect(dc, m_rcBrush);
        }
        m_pBrushState = m_pSavedBrushState;
        m_pSavedBrushState.clear();
        m_bHasSavedBrush = false;
        // Every restored case is marked as just entered, whatever its state was when the brush was
        // switched off.
        for (auto& s : m_pBrushState)
            if (s != kNotBrushed) s = kEnteredBrush;
        DrawCells(dc, {m_visRange[0], m_visRange[1]}, {m_visRange[2], m_visRange[3]}, 7);
        ShowOnScreen();
        NotifyRotationWindow(ids::kHintBrushChanged);
        UpdateZoomChild();
        return;
    }
    m_rcBrushWork = {};
    const ui::Point at = m_pView->cursor_pos();
    m_ptMouse = at;
    // Zero width and height: RedoBrushing marks no case until the rectangle has gained some width.
    m_rcBrush = {at.x, at.y, at.x, at.y};
    m_brushTracker.SetLimits(m_rcCells, {});
}

// A window whose set-up ran out of memory takes no command until it has gone.
void CMatPlotObject::OnCommand(int id) {
    if (!m_bInitFailed) OnToolsCommand(id);
}

// After a failed set-up every command is greyed, matching OnCommand, which ignores them all.
void CMatPlotObject::OnUpdateCommand(int id, ui::CommandState& state) {
    if (m_bInitFailed)
        state.enabled = false;
    else
        OnUpdateToolsCommand(id, state);
}

void CMatPlotObject::OnToolsCommand(int id) {
    switch (id) {
        case ids::kBrush: ToggleBrush(); break;
        case ids::kBoxWhisker: OnBoxWhisker(); break;
        case ids::kDirected:
            m_bDirected = !m_bDirected;
            m_pView->invalidate();
            break;
        case ids::kEllipse:
            m_bEllipseCheck = !m_bEllipseCheck;
            m_pView->invalidate();
            break;
        case ids::kScales:
            // Ignored in the main matrix, where OnUpdateToolsCommand also disables it. Both scale
            // flags are set from the one toggle so they stay equal, and the check mark reads
            // m_bScaleH alone.
            if (m_nZoomLevel >= 1) {
                m_bScaleH = !m_bScaleH;
                m_bScaleV = m_bScaleH;
                m_pView->invalidate();
            }
            break;
        case ids::kGrouping: OnGrouping(); break;
        case ids::kCancelGrouping: OnCancelGrouping(); break;
        case ids::kJitterMore: OnJitterMore(); break;
        case ids::kJitterLess: OnJitterLess(); break;
        case ids::kJitterRestore: OnJitterRestore(); break;
        case ids::kBrushAppearance: OnBrushAppearance(); break;
        case ids::kHighlight: OnHighlight(); break;
        case ids::kZoom: OnZoom(); break;
        case ids::kCellInfo: OnCellInfoCommand(); break;
        case ids::kInfo: OnDataInfo(); break;
        case ids::kHistograms: OnHistograms(); break;
        case ids::kConfiguration: OnConfiguration(); break;
        case ids::kSmoothing: OnSmoothing(); break;
        case ids::kFontScales: OnFontScales(); break;
        case ids::kFontLabels:
        case ids::kFontLabelsAlt: OnFontLabels(); break;
        case ids::kBasicColors:
        case ids::kColorsAlt: OnColors(); break;
        case ids::kSaveColors: OnSaveColors(); break;
        case ids::kSaveFonts: OnSaveFonts(); break;
        case ids::kMasking: OnMasking(); break;
        case ids::kUnmasking: OnUnmasking(); break;
        case ids::kSaveMasked: OnSaveMaskedCases(); break;
        case ids::kApplyMasking: OnApplySavedMasking(); break;
        default: break;  // 32792, 32794, 32797, 32800 and the plots other windows draw
    }
}

// The enable and check rules; "main" is the main matrix window (zoom level 0).
void CMatPlotObject::OnUpdateToolsCommand(int id, ui::CommandState& state) {
    const bool main = m_nZoomLevel == 0;
    const bool brushing = m_nBrushKind == 1;
    switch (id) {
        case ids::kConfiguration: state.enabled = main; break;
        case ids::kBrush: state.checked = brushing; break;
        case ids::kZoom: state.checked = m_bZoomChildOpen != 0; break;
        case ids::kSmoothing:
            state.enabled = main;
            state.checked = AnyLineSelected();
            break;
        case ids::kHistograms: state.enabled = main; state.checked = false; break;
        case ids::kScales: state.enabled = !main; state.checked = m_bScaleH != 0; break;
        case ids::kDirected: state.checked = m_bDirected != 0; break;
        case ids::kGrouping: state.enabled = main; break;
        case ids::kEllipse: state.enabled = main; state.checked = m_bEllipseCheck != 0; break;
        case ids::kHighlight: state.checked = m_bHighlight != 0; break;
        case ids::kMasking: state.enabled = brushing && main; break;
        // Depends only on there being mask steps, so unlike kMasking it needs neither a running
        // brush nor the main window.
        case ids::kUnmasking:
        case ids::kSaveMasked: state.enabled = HasMaskSteps(); break;
        case ids::kJitterRestore:
        case ids::kJitterLess: state.enabled = m_bJittered && main; break;
        case ids::kJitterMore: state.enabled = main; break;
        // A single group leaves nothing to cancel: the command needs two or more.
        case ids::kCancelGrouping: state.enabled = m_nGroups >= 2 && main; break;
        case ids::kFontScales: state.enabled = !main; break;
        case ids::kSaveColors: state.enabled = m_bColorsSaved == 0; break;
        case ids::kSaveFonts: state.enabled = m_bFontsSaved == 0; break;
        case ids::kCellInfo: state.checked = CellInfoShown(); break;
        default: break;
    }
}

// Draws the visible cells into the backing store and shows them at once, leaving the brush states
// as they are; RedoBrushing instead recomputes the states and asks for a repaint.
void CMatPlotObject::RedrawWithBrushing(int pass) {
    DrawCells(m_pView->backing(), {m_visRange[0], m_visRange[1]}, {m_visRange[2], m_visRange[3]}, pass);
    ShowOnScreen();
}

void CMatPlotObject::RedoBrushing(bool passDown) {
    // Starting from a clean slate drops cases that no longer lie under the brush. If any condition
    // below fails, no case stays brushed.
    std::fill(m_pBrushState.begin(), m_pBrushState.end(), kNotBrushed);
    int col = 0, row = 0;
    // GetBrushCell fills in col and row, so it must succeed before BrushCellPoints uses them.
    if (m_bBrushMode && GetBrushCell(col, row) && m_rcBrush.right > m_rcBrush.left && HasLayout())
        BrushCellPoints(Cells(), m_nCases, col, row, m_rcBrush, m_pBrushState.data(), m_pCaseGroupCode.data(),
                        m_nBrushColor);
    // The codes moved: every case is drawn again, the brushed ones in the brush colour.
    m_bCodesChanged = 0;
    m_pView->invalidate();
    NotifyRotationWindow(ids::kHintBrushChanged);
    if (passDown) UpdateZoomChild();
}

// Does nothing unless called on the main matrix with a document whose rotation window is open, so
// callers need not check the zoom level first.
void CMatPlotObject::NotifyRotationWindow(long hint) {
    if (m_nZoomLevel == 0 && m_pDoc && m_pDoc->m_bRotationOpen) m_pDoc->update_all_views(m_pView, hint);
}

}  // namespace korva::gui
