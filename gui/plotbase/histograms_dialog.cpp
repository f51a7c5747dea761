// The histograms dialog: its template, the bin count's limits and the colour list.
#include "gui/plotbase/histograms_dialog.h"

#include <algorithm>
#include <string>

#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = histograms_ids;

// The four numbers of a control are its left, top, right and bottom edges, not a size: the bins
// field ends at 60, where its scroll bar begins. The group boxes have the id -1 because no code
// addresses them.
korva::ui::DialogTemplate HistogramsTemplate() {
    return {kHistogramsTemplate,
            "Creation of histograms",
            169,
            135,
            {{-1, ControlKind::GroupBox, "Bins", {7, 5, 80, 34}},
             {ids::kBins, ControlKind::Edit, "", {13, 16, 60, 28}},
             {ids::kBinsBar, ControlKind::ScrollBar, "", {60, 16, 68, 28}},
             {-1, ControlKind::GroupBox, "Color", {88, 5, 162, 34}},
             {ids::kColor, ControlKind::OwnerCombo, "", {94, 16, 156, 90}},
             {ids::kHistograms, ControlKind::Check, "Histograms", {13, 44, 90, 54}},
             {ids::kNormal, ControlKind::Check, "Normal densities", {13, 58, 90, 68}},
             {ids::kStatistics, ControlKind::Check, "Statistics", {13, 72, 90, 82}},
             {ids::kDotPlots, ControlKind::Check, "Dot plots", {13, 86, 90, 96}},
             {korva::ui::kIdOk, ControlKind::Button, "&OK", {10, 112, 55, 126}},
             {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {62, 112, 107, 126}},
             {ids::kHelp, ControlKind::Button, "&Help", {114, 112, 159, 126}}}};
}

}  // namespace

// The colour list works on the controls of the base class, which is therefore constructed first.
CHistogramsDlg::CHistogramsDlg(korva::ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, HistogramsTemplate(), parent), m_colorCombo(controls(), ids::kColor), session_(session) {}

// The field follows m_nBins, but typed text reaches m_nBins only in on_ok. A scroll step therefore
// counts from the member and overwrites what was typed: with 10 stored and 50 typed, one step up
// shows 11.
void CHistogramsDlg::ShowBins() { set_text(ids::kBins, std::to_string(m_nBins)); }

void CHistogramsDlg::on_init_dialog() {
    controls().reset_content(ids::kColor);
    m_colorCombo.AddBasicColours();
    // FindColour gives a negative index for a colour that is not in the list; the first entry is
    // selected then. The list must have been filled before this search.
    select(ids::kColor, {std::max(m_colorCombo.FindColour(m_crColor), 0)});
    ShowBins();
    set_checked(ids::kHistograms, m_bHistograms != 0);
    set_checked(ids::kNormal, m_bNormalDensities != 0);
    set_checked(ids::kStatistics, m_bStatistics != 0);
    set_checked(ids::kDotPlots, m_bDotPlots != 0);
}

void CHistogramsDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != ids::kBinsBar) return;
    // Other scroll codes change nothing here and go straight to the clamp.
    if (code == korva::ui::kSbLineUp && m_nBins < m_nMaxBins) ++m_nBins;
    else if (code == korva::ui::kSbLineDown && m_nBins > 1) --m_nBins;
    // A count preset outside the range is brought into it at the first scroll. The inner max keeps
    // the upper bound from falling below the lower one, for which std::clamp is undefined: a
    // largest count of 0 gives the range 1 to 1.
    m_nBins = std::clamp(m_nBins, 1, std::max(m_nMaxBins, 1));
    ShowBins();
}

void CHistogramsDlg::on_control(int id) {
    // send_to_main may be unset, and then the button does nothing.
    if (id == ids::kHelp && send_to_main) send_to_main(korva::ui::kIdHelp);
}

void CHistogramsDlg::on_notice(const korva::ui::ControlNotice& notice) {
    // A double click in the colour list chooses and closes, as OK does.
    if (notice.control_id == ids::kColor && notice.kind == korva::ui::Notice::kDoubleClicked) click(korva::ui::kIdOk);
}

// Returning false keeps the dialog open, with the focus on the colour list when no colour is
// chosen. The colour is checked first, so one OK shows at most one of the two refusals.
bool CHistogramsDlg::on_ok() {
    korva::ui::ColorRef chosen = 0;
    if (!m_colorCombo.SelectedColour(chosen)) {
        korva::ui::message_box(session_, "Please Select a Color", windowTitle().toStdString(), korva::ui::kMbOk);
        set_focus(ids::kColor);
        return false;
    }
    m_crColor = chosen;
    // A count that is no integer of the range is refused with the range, as the other dialogs'
    // fields are, rather than brought into it silently.
    int bins = m_nBins;
    // The field is read into a local, so m_nBins changes only after the count has been accepted.
    if (!ReadWholeNumber(*this, session_, ids::kBins, kFieldBins, 1, std::max(m_nMaxBins, 1), bins)) return false;
    m_nBins = bins;
    m_bHistograms = checked(ids::kHistograms);
    m_bNormalDensities = checked(ids::kNormal);
    m_bStatistics = checked(ids::kStatistics);
    m_bDotPlots = checked(ids::kDotPlots);
    return true;
}

void CHistogramsDlg::on_draw_item(const korva::ui::DrawItem& item) {
    if (item.control_id == ids::kColor) CColorComboBox::DrawItem(item);
}

// The colour list is the only control whose items are drawn here, so the others get a height of 0.
int CHistogramsDlg::on_measure_item(int id) { return id == ids::kColor ? CColorComboBox::kItemHeight : 0; }

}  // namespace korva::gui
