// The smoothed-lines dialog: the method boxes, the neighbours and the colours part it shares
// with the colours dialog.
#include "gui/plotview/smoothing_dialog.h"

#include <algorithm>

#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = smoothing_ids;

korva::ui::DialogTemplate SmoothingTemplate() {
    constexpr int x = kColorsPartWidth;  // the colours part takes the left; the lines sit to its right
    korva::ui::DialogTemplate t{kSmoothingTemplate, "Smoothed lines", x + 90, 132, {}};
    // The four boxes have consecutive ids, so an id and a method index convert by adding or
    // subtracting kFirstMethod. There is no room for a fifth: 1248 + 4 is already kNeighbours.
    t.controls = {{-1, ControlKind::GroupBox, "Selected lines", {x, 5, x + 84, 70}},
                  {ids::kFirstMethod, ControlKind::Check, "MLE linear regression", {x + 5, 15, x + 82, 25}},
                  {ids::kFirstMethod + 1, ControlKind::Check, "Local linear regression", {x + 5, 28, x + 82, 38}},
                  {ids::kFirstMethod + 2, ControlKind::Check, "Local mean", {x + 5, 41, x + 82, 51}},
                  {ids::kFirstMethod + 3, ControlKind::Check, "Local mediane", {x + 5, 54, x + 82, 64}},
                  {-1, ControlKind::Static, "Neighbours", {x + 5, 78, x + 50, 86}},
                  {ids::kNeighbours, ControlKind::Edit, "", {x + 5, 88, x + 45, 100}},
                  {ids::kNeighboursBar, ControlKind::ScrollBar, "", {x + 45, 88, x + 53, 100}},
                  {korva::ui::kIdOk, ControlKind::Button, "OK", {65, 110, 105, 124}},
                  {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {125, 110, 165, 124}}};
    return t;
}

}  // namespace

CSmoothingDlg::CSmoothingDlg(korva::ui::UiSession& session, QWidget* parent)
    : CColorsDlg(session, SmoothingTemplate(), parent), session_(session) {}

// Any direction other than 0 copies out. The values must come in before on_init_dialog, which
// shows them.
void CSmoothingDlg::Exchange(std::vector<int>& flags, int& neighbours, int count, int direction) {
    if (direction == 0) {
        // Takes the smaller of count and the flags present: count 4 with three flags gives
        // m_nMethods = 3, and the fourth box is then neither set nor read.
        m_flags.assign(flags.begin(), flags.begin() + std::min<size_t>(static_cast<size_t>(count), flags.size()));
        m_nMethods = static_cast<int>(m_flags.size());
        m_nNeighbours = neighbours;
        return;
    }
    // Bounded by both vectors; caller flags beyond those taken in keep their values.
    for (int i = 0; i < count && static_cast<size_t>(i) < m_flags.size() && static_cast<size_t>(i) < flags.size(); ++i)
        flags[static_cast<size_t>(i)] = m_flags[static_cast<size_t>(i)];
    neighbours = m_nNeighbours;
}

void CSmoothingDlg::on_init_dialog() {
    CColorsDlg::on_init_dialog();
    for (int i = 0; i < m_nMethods && i < 4; ++i) set_checked(ids::kFirstMethod + i, m_flags[static_cast<size_t>(i)] != 0);
    set_text(ids::kNeighbours, std::to_string(m_nNeighbours));
}

void CSmoothingDlg::on_control(int id) {
    // Id 1250 gives method 2. Ids outside the method boxes, the neighbours field included, go on
    // to the colours dialog.
    const int method = id - ids::kFirstMethod;
    if (method >= 0 && method < m_nMethods && method < 4) {
        m_flags[static_cast<size_t>(method)] = checked(id) ? 1 : 0;
        return;
    }
    CColorsDlg::on_control(id);
}

void CSmoothingDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != ids::kNeighboursBar) return;
    // Up raises the number and down lowers it, and a page click moves by one just as an arrow
    // does. At 1 or at m_nMaxNeighbours the number stays put.
    if ((code == korva::ui::kSbLineUp || code == korva::ui::kSbPageUp) && m_nNeighbours < m_nMaxNeighbours) ++m_nNeighbours;
    else if ((code == korva::ui::kSbLineDown || code == korva::ui::kSbPageDown) && m_nNeighbours > 1) --m_nNeighbours;
    set_text(ids::kNeighbours, std::to_string(m_nNeighbours));
}

bool CSmoothingDlg::on_ok() {
    // A number that cannot be read ends OK here, before the flags or the colours part are dealt
    // with.
    if (!ReadWholeNumber(*this, session_, ids::kNeighbours, kFieldNeighbours, 1, kMaxTypedNeighbours, m_nNeighbours))
        return false;
    // A number within the typed range but above the useful limit is lowered, not refused: 50 with
    // a limit of 20 becomes 20. The inner maximum keeps at least 1 when the limit is 0, and the
    // field is rewritten to agree with the stored number.
    if (m_nNeighbours > m_nMaxNeighbours) {
        m_nNeighbours = std::max(m_nMaxNeighbours, 1);
        set_text(ids::kNeighbours, std::to_string(m_nNeighbours));
    }
    // Read from the boxes again, so the flags match what is ticked whatever on_control has noted.
    for (int i = 0; i < m_nMethods && i < 4; ++i) m_flags[static_cast<size_t>(i)] = checked(ids::kFirstMethod + i) ? 1 : 0;
    // The colours part comes last and its answer decides whether OK succeeds.
    return CColorsDlg::on_ok();
}

}  // namespace korva::gui
