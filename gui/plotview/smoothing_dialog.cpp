// The smoothed-lines dialog: the method boxes, the neighbours and the colours part it shares
// with the colours dialog.
#include "gui/plotview/smoothing_dialog.h"

#include <algorithm>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = smoothing_ids;

korva::ui::DialogTemplate SmoothingTemplate() {
    korva::ui::DialogTemplate t{kSmoothingTemplate, "Smoothed lines", 260, 132, {}};
    // The colours part takes the left 170 units; the lines sit to its right.
    t.controls = {{-1, ControlKind::GroupBox, "Selected lines", {170, 5, 254, 70}},
                  {ids::kFirstMethod, ControlKind::Check, "MLE linear regression", {175, 15, 252, 25}},
                  {ids::kFirstMethod + 1, ControlKind::Check, "Local linear regression", {175, 28, 252, 38}},
                  {ids::kFirstMethod + 2, ControlKind::Check, "Local mean", {175, 41, 252, 51}},
                  {ids::kFirstMethod + 3, ControlKind::Check, "Local mediane", {175, 54, 252, 64}},
                  {-1, ControlKind::Static, "Neighbours", {175, 78, 220, 86}},
                  {ids::kNeighbours, ControlKind::Edit, "", {175, 88, 215, 100}},
                  {ids::kNeighboursBar, ControlKind::ScrollBar, "", {215, 88, 223, 100}},
                  {korva::ui::kIdOk, ControlKind::Button, "OK", {30, 110, 70, 124}},
                  {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {100, 110, 140, 124}}};
    return t;
}

}  // namespace

CSmoothingDlg::CSmoothingDlg(korva::ui::UiSession& session, QWidget* parent)
    : CColorsDlg(session, SmoothingTemplate(), parent), session_(session) {}

void CSmoothingDlg::Exchange(std::vector<int>& flags, int& neighbours, int count, int direction) {
    if (direction == 0) {
        m_flags.assign(flags.begin(), flags.begin() + std::min<size_t>(static_cast<size_t>(count), flags.size()));
        m_nMethods = static_cast<int>(m_flags.size());
        m_nNeighbours = neighbours;
        return;
    }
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
    if ((code == korva::ui::kSbLineUp || code == korva::ui::kSbPageUp) && m_nNeighbours < m_nMaxNeighbours) ++m_nNeighbours;
    else if ((code == korva::ui::kSbLineDown || code == korva::ui::kSbPageDown) && m_nNeighbours > 1) --m_nNeighbours;
    set_text(ids::kNeighbours, std::to_string(m_nNeighbours));
}

bool CSmoothingDlg::on_ok() {
    if (!korva::ui::read_int_field(*this, session_, ids::kNeighbours, 1, kMaxTypedNeighbours, m_nNeighbours)) return false;
    if (m_nNeighbours > m_nMaxNeighbours) {
        m_nNeighbours = std::max(m_nMaxNeighbours, 1);
        set_text(ids::kNeighbours, std::to_string(m_nNeighbours));
    }
    for (int i = 0; i < m_nMethods && i < 4; ++i) m_flags[static_cast<size_t>(i)] = checked(ids::kFirstMethod + i) ? 1 : 0;
    return CColorsDlg::on_ok();
}

}  // namespace korva::gui
