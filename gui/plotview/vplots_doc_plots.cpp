// The document's commands that open the 3D rotation window (3D Scatter Plots...), and the ways
// the rotation and companion windows reach the main matrix window's per-case arrays: through
// the document every time, so that nothing points at them once that window is gone.
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "gui/plotbase/view_general.h"
#include "gui/plotview/mat_plot_object.h"
#include "gui/plotview/grouped_plot_dlg.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/vplots_doc.h"
#include "gui/plotview/vplots_frame.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/main_frame.h"

namespace korva::gui {

namespace ids = plotview_ids;
namespace ui = korva::ui;

namespace {

constexpr int kFourVariablesNeeded = 10031;

}  // namespace

// The flag is only a quick way out; the view list decides, so a flag left set after the window has
// closed still gives null.
C3DRotView* CVplotsDoc::FindRotView() const {
    if (!m_bRotationOpen) return nullptr;
    for (ui::View* view : views())
        if (auto* rot = dynamic_cast<C3DRotView*>(view)) return rot;
    return nullptr;
}

// Needs coded columns and three indices inside them, which On3DScatterPlots checks for the
// dialog's choices before calling. It stops at the first axis that fails, so at most one box
// appears.
bool CVplotsDoc::RotationAxesHaveValues() {
    for (const int16_t v : m_n3DVars) {
        const std::vector<int16_t>& codes = m_ppCodedValues[static_cast<size_t>(v)];
        // A negative code stands for no valid value: codes -1, 5 pass, while -1, -1 or an empty
        // column fail.
        if (std::any_of(codes.begin(), codes.end(), [](int16_t c) { return c >= 0; })) continue;
        // A cloud without a case on this axis would be drawn empty.
        const char* given = m_dataSet->GetVarName(v);
        std::string name = given ? given : "";
        // For "AGE  " the last non-blank is at 2, so erasing starts at 3. A name of blanks only
        // gives npos, and npos + 1 wraps to 0, which erases it all.
        name.erase(name.find_last_not_of(' ') + 1);  // names are kept padded to their width
        ui::message_box(session_, session_.strings.format(ids::kRotationAxisEmpty, name),
                        session_.strings.load(ids::kMainCaption), ui::kMbOk | ui::kMbIconExclamation);
        return false;
    }
    return true;
}

const uint8_t* CVplotsDoc::ShownCaseFlags() const {
    // An array shorter than m_nCases is passed over, since callers read one flag per case. The
    // pointer leads into the vector's own storage: ask again rather than keep it, as it dies with
    // the window or a reallocation.
    if (const CMatPlotObject* matrix = FindMatrixByZoomLevel(0))
        if (matrix->m_pCaseShown.size() >= static_cast<size_t>(m_nCases)) return matrix->m_pCaseShown.data();
    return m_pCaseShown.size() >= static_cast<size_t>(m_nCases) ? m_pCaseShown.data() : nullptr;
}

void CVplotsDoc::On3DScatterPlots() {
    const int viewKind = record_.g_viewKind;
    if (!FindMatrixByZoomLevel(0) || !HasData()) return;
    // A zero flag skips the dialog for one call and takes m_n3DVars as they stand; the other
    // branch sets it back to 1.
    if (m_bAsk3DVars) {
        CSelect3DVarsDlg dialog(session_, record_.frame);
        dialog.m_nVars = m_nVars;
        for (int i = 0; i < m_nVars; ++i) dialog.m_names.push_back(m_dataSet->GetVarName(i));
        // The names share one buffer in equal widths: 40 characters for 5 variables make a width
        // of 8.
        dialog.m_nNameWidth = m_dataSet->names && m_nVars > 0 ? static_cast<int>(m_dataSet->names->size()) / m_nVars : 0;
        dialog.m_nXVar = m_n3DVars[0];
        dialog.m_nYVar = m_n3DVars[1];
        dialog.m_nZVar = m_n3DVars[2];
        if (dialog.do_modal() != ui::kIdOk) return;
        for (int v : {dialog.m_nXVar, dialog.m_nYVar, dialog.m_nZVar})
            if (v < 0 || v >= m_nVars) return;  // an axis left without a variable
        // RotationAxesHaveValues reads m_n3DVars itself, so the new choice has to be stored before
        // it can be tested, and put back if it fails.
        const std::array<int16_t, 3> previous = m_n3DVars;
        m_n3DVars = {static_cast<int16_t>(dialog.m_nXVar), static_cast<int16_t>(dialog.m_nYVar),
                     static_cast<int16_t>(dialog.m_nZVar)};
        if (!RotationAxesHaveValues()) {
            m_n3DVars = previous;  // the open window keeps showing its variables
            return;
        }
        if (C3DRotView* rot = FindRotView()) {
            rot->TakeAxisNames();
            rot->m_bAtStart = 0;
            rot->on_update(nullptr, rot_hints::kReset);
            return;
        }
    } else {
        m_bAsk3DVars = 1;
        if (!RotationAxesHaveValues()) return;
    }
    // OnWindowNew reads the kind of window from the record, so it is set before the command is
    // sent and restored at the end.
    record_.g_viewKind = ids::kViewRotation;
    if (record_.frame) record_.frame->send_command(ui::kIdWindowNew);
    // The command hands back no result, so the flag is worked out from the view list; if no window
    // came of it, it stays 0.
    m_bRotationOpen = 0;
    for (ui::View* view : views())
        if (dynamic_cast<C3DRotView*>(view)) m_bRotationOpen = 1;
    record_.g_viewKind = viewKind;
}

void CVplotsDoc::OnGroupedPlot() {
    auto box = [this](const std::string& text) {
        ui::message_box(session_, text, session_.strings.load(ids::kMainCaption), ui::kMbOk | ui::kMbIconExclamation);
    };
    if (m_nVars < 4) {
        box(session_.strings.load(kFourVariablesNeeded));
        return;
    }
    GroupedPlotSettings& s = record_.g_groupedPlotSettings;
    // A negative columnVar marks settings without a choice; 0 to 3 exist because at least four
    // variables were checked for above.
    if (s.columnVar < 0) s.columnVar = 0, s.rowVar = 1, s.xVar = 2, s.yVar = 3;
    CGroupedPlotDlg dialog(session_, m_dataSet.get(), 3, "", record_.frame);
    dialog.m_nColumnVar = s.columnVar, dialog.m_nRowVar = s.rowVar, dialog.m_nXVar = s.xVar, dialog.m_nYVar = s.yVar;
    dialog.m_nDependentVar = s.dependentVar;
    dialog.m_nColumnIntervals = s.columnIntervals, dialog.m_nRowIntervals = s.rowIntervals;
    dialog.m_nColumns = s.columns, dialog.m_nRows = s.rows;
    if (dialog.do_modal() != ui::kIdOk) return;
    // Stored before the range check below, so the dialog opens with these choices next time even
    // when no window is opened now.
    s.columnVar = dialog.m_nColumnVar, s.rowVar = dialog.m_nRowVar, s.xVar = dialog.m_nXVar, s.yVar = dialog.m_nYVar;
    s.dependentVar = dialog.m_nDependentVar;
    s.columns = dialog.m_nColumns, s.rows = dialog.m_nRows;
    s.columnIntervals = dialog.m_nColumnIntervals, s.rowIntervals = dialog.m_nRowIntervals;
    // The dialog asks whether to group by intervals, while the settings hold the opposite,
    // grouping by values.
    s.columnsByValues = dialog.m_bColumnsByIntervals ? 0 : 1;
    s.rowsByValues = dialog.m_bRowsByIntervals ? 0 : 1;
    for (int v : {s.columnVar, s.rowVar, s.xVar, s.yVar})
        if (v < 0 || v >= m_nVars) return;  // a list left without a choice
    ui::MainFrame* frame = record_.frame;
    if (!frame || !frame->active_view()) {
        box(session_.strings.load(ids::kCommandFailed));
        return;
    }
    if (ui::View* view = frame->open_view(*this, kGroupedPlotTemplate)) frame->set_caption(*view, "Grouped plot");
}

void CVplotsDoc::CloseRotationWithoutMatrix() {
    // Closed at the next pass of the event loop, not while a view is being destroyed.
    if (FindMatrixByZoomLevel(0) || !record_.frame) return;
    // A QPointer turns null when its object is destroyed, so the delayed call can tell which of
    // the windows collected here still exist.
    QPointer<ui::MainFrame> frame(record_.frame);
    std::vector<QPointer<ui::View>> dependants;
    for (ui::View* view : views()) {
        auto* general = dynamic_cast<CViewGeneral*>(view);
        if (dynamic_cast<C3DRotView*>(view) || (general && general->Kind() == ids::kViewCompanion))
            dependants.emplace_back(view);
    }
    if (dependants.empty()) return;
    QTimer::singleShot(0, frame.data(), [frame, dependants]() {
        // Tested anew on each turn, because closing one view may destroy another in the list.
        for (const QPointer<ui::View>& view : dependants)
            if (frame && view) frame->close_view(*view);
    });
}

}  // namespace korva::gui
