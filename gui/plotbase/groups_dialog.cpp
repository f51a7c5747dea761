// The groups dialog: its template, the count of a variable's values and the grouping of cases.
#include "gui/plotbase/groups_dialog.h"

#include <anacore32.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

#include "gui/plotbase/whole_number_field.h"
#include "gui/shared/data_table.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/qt/dialog_data.h"
#include "platform/ui/qt/scroll_bar.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;
namespace ids = groups_ids;

// Passed to cat_numb as the tolerance for telling two values apart.
constexpr float kDistinct = 1e-6f;

// Labels and boxes have the id -1, as no code addresses them. The type field is hidden, though
// ShowValues still fills it.
korva::ui::DialogTemplate GroupsTemplate() {
    return {kGroupsTemplate,
            "Creation of groups",
            181,
            138,
            {{-1, ControlKind::Static, "Grouping variable", {7, 7, 100, 15}},
             {ids::kVariable, ControlKind::Combo, "", {7, 17, 120, 90}},
             {-1, ControlKind::GroupBox, "Information for the variable", {7, 34, 174, 66}},
             {-1, ControlKind::Static, "Number of values", {13, 46, 80, 54}},
             {ids::kValues, ControlKind::Edit, "", {82, 44, 120, 56}, korva::ui::kCtlReadOnly},
             {-1, ControlKind::Static, "Type :", {124, 46, 140, 54}, korva::ui::kCtlHidden},
             {ids::kType, ControlKind::Edit, "", {142, 44, 170, 56}, korva::ui::kCtlHidden},
             {-1, ControlKind::GroupBox, "Grouping", {7, 70, 174, 112}},
             {ids::kByValues, ControlKind::Radio, "By values", {13, 82, 80, 92}},
             {ids::kByIntervals, ControlKind::Radio, "By intervals", {13, 96, 80, 106}},
             {-1, ControlKind::Static, "Number of\ngroups", {90, 82, 130, 100}},
             {ids::kGroups, ControlKind::Edit, "", {132, 86, 158, 98}},
             {ids::kGroupsBar, ControlKind::ScrollBar, "", {158, 86, 166, 98}},
             {korva::ui::kIdOk, ControlKind::Button, "OK", {130, 5, 174, 18}},
             {korva::ui::kIdCancel, ControlKind::Button, "Cancel", {130, 20, 174, 32}},
             {ids::kHelp, ControlKind::Button, "&Help", {65, 118, 115, 132}}}};
}

}  // namespace

// The session is kept by reference for loading strings and showing messages, so it must outlive
// the dialog.
CGroupsDlg::CGroupsDlg(korva::ui::UiSession& session, QWidget* parent)
    : ModalDialog(session, GroupsTemplate(), parent), session_(session) {}

// Has to run before the dialog opens, as on_init_dialog fills the controls from these members. The
// table is kept as a pointer and read again by MakeGroups, so it must still exist then.
void CGroupsDlg::SetData(int nVars, const std::string& names, int groups, int variable, CDataTable* table, int nCases) {
    m_nVars = nVars;
    m_pNames = names;
    // Three names packed in 27 characters give a width of 9. A width of 0 makes on_init_dialog
    // take the names from the table.
    m_nNameWidth = nVars > 0 && !names.empty() ? static_cast<int>(names.size()) / nVars : 0;
    m_nGroups = std::max(groups, 2);
    m_nVariable = variable;
    m_pDataTable = table;
    m_nCases = nCases;
}

void CGroupsDlg::GetResult(int& groups, int& variable) const {
    groups = m_nGroups;
    variable = m_nVariable;
}

// A mask, when given, is indexed by case and needs m_nCases entries. Running out of memory is left
// to the callers, which both catch it.
std::vector<float> CGroupsDlg::ValidValues(int variable, const uint8_t* mask) const {
    std::vector<float> values;
    // An empty result also covers a table without variables, for which on_init_dialog still asks
    // about variable 0.
    if (!m_pDataTable || variable < 0 || variable >= m_pDataTable->nvars) return values;
    values.reserve(static_cast<size_t>(std::max(m_nCases, 0)));
    for (int c = 0; c < m_nCases; ++c) {
        if (mask && !mask[c]) continue;
        const double x = m_pDataTable->GetValue(c, variable);
        if (IsTableValid(x)) values.push_back(static_cast<float>(x));
    }
    return values;
}

int CGroupsDlg::CountValues(int variable) const {
    try {
        std::vector<float> values = ValidValues(variable, nullptr);
        if (values.empty()) return 0;
        // Sorts the local copy, with both bounds inclusive; the table keeps its order.
        qusort(0, static_cast<int>(values.size()) - 1, values.data());
        return cat_numb(static_cast<int>(values.size()), values.data(), kDistinct);
    } catch (const std::bad_alloc&) {
        // Without memory to count, the number of cases serves as an upper bound: there cannot be
        // more distinct values than cases.
        return m_nCases;
    }
}

// Grouping by values ignores the mask and numbers every valid case; grouping by intervals uses it
// both for the cut points and for the assignment. The groups array needs room for m_nCases
// entries. A variable without valid values still returns 1, with every case at -1.
int CGroupsDlg::MakeGroups(const uint8_t* mask, int* groups) const {
    if (!groups) return 0;
    // Filled first, so that the early returns leave no case undefined.
    std::fill(groups, groups + std::max(m_nCases, 0), -1);
    try {
        if (m_bByValues) {
            // Only the valid values are numbered: a missing value belongs to no group.
            std::vector<int> cases;
            std::vector<float> values;
            for (int c = 0; c < m_nCases; ++c) {
                const double x = m_pDataTable ? m_pDataTable->GetValue(c, m_nVariable) : 2e36;
                if (!IsTableValid(x)) continue;
                cases.push_back(c);
                values.push_back(static_cast<float>(x));
            }
            if (values.empty()) return 1;
            std::vector<int> numbers(values.size());
            GetGrouping(static_cast<int>(values.size()), values.data(), numbers.data());
            // The numbers follow the packed valid values, and cases leads back to the table: with
            // valid cases 0, 2 and 5, numbers[1] belongs to case 2.
            for (size_t i = 0; i < cases.size(); ++i) groups[cases[i]] = numbers[i];
            return 1;
        }
        // The cut points come from the valid values the mask passes, so excluded cases do not
        // shift the intervals.
        std::vector<float> passing = ValidValues(m_nVariable, mask);
        if (passing.empty()) return 1;
        float* cuts = nullptr;
        if (FormCutPoints(static_cast<int>(passing.size()), passing.data(), m_nGroups, &cuts) == 0) return 0;
        // Unlike the cut points, the assignment gets one value for every case, so that values,
        // mask and groups share the same index.
        std::vector<float> all(static_cast<size_t>(m_nCases));
        for (int c = 0; c < m_nCases; ++c)
            all[static_cast<size_t>(c)] = m_pDataTable ? static_cast<float>(m_pDataTable->GetValue(c, m_nVariable)) : 2e36f;
        const int made = FormGroupsByCutPoints(m_nCases, all.data(), m_nGroups, cuts, groups, mask, 0xFF);
        // The cut points are allocated by FormCutPoints and released here with the C library's
        // free.
        std::free(cuts);
        return made;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Writes the members into the controls. The flag keeps on_control and on_notice from taking these
// changes for the user's. It is lowered at the end whatever it was before, so a caller needing it
// for longer must raise it again.
void CGroupsDlg::ShowValues() {
    showing_ = true;
    set_text(ids::kGroups, std::to_string(m_nGroups));
    set_text(ids::kValues, std::to_string(m_nValues));
    set_text(ids::kType, m_strType);
    set_checked(ids::kByValues, m_bByValues != 0);
    set_checked(ids::kByIntervals, m_bByIntervals != 0);
    showing_ = false;
}

void CGroupsDlg::on_init_dialog() {
    if (korva::ui::ScrollBar* bar = scroll_bar(ids::kGroupsBar)) {
        bar->set_range(1, 32000);
        bar->set_position(0);
    }
    showing_ = true;  // filling the combo selects its first item: no notice of it counts
    controls().reset_content(ids::kVariable);
    if (m_nNameWidth > 0) {
        for (int i = 0; i < m_nVars; ++i) {
            std::string name = m_pNames.substr(static_cast<size_t>(i) * static_cast<size_t>(m_nNameWidth),
                                               static_cast<size_t>(m_nNameWidth));
            // A name shorter than the fixed width is padded, so it is cut at its first zero
            // character.
            const auto end = name.find('\0');
            if (end != std::string::npos) name.resize(end);
            add_item(ids::kVariable, name);
        }
    } else if (m_pDataTable) {
        for (int i = 0; i < m_pDataTable->nvars; ++i) add_item(ids::kVariable, m_pDataTable->GetVarName(i));
    }
    const int count = controls().item_count(ids::kVariable);
    // An index outside the list, such as one left from another table, falls back to the first
    // variable.
    if (m_nVariable < 0 || m_nVariable >= count) m_nVariable = 0;
    m_nSelIndex = m_nVariable;
    if (count > 0) select(ids::kVariable, {m_nVariable});
    showing_ = false;
    m_nValues = CountValues(m_nVariable);
    // More groups than distinct values make no sense: 5 groups for a variable of 3 values become
    // 3. A constant variable brings the count down to 1, which on_ok then refuses.
    if (m_nGroups > m_nValues) m_nGroups = m_nValues;
    // Starts by intervals whatever an earlier run chose; the SwitchMode below turns this to values
    // for any kind other than 1. Without a table the kind counts as 1.
    m_bByValues = 0;
    m_bByIntervals = 1;
    const int kind = m_pDataTable ? m_pDataTable->GetVarType(m_nVariable) : 1;
    m_strType = session_.strings.load(ids::kTypeFirstString + kind);
    ShowValues();
    if (kind != 1) SwitchMode();
}

// Flips both flags together, so they stay opposite as long as they start that way. Going to values
// sets the group count to the number of values; going back to intervals keeps that count.
void CGroupsDlg::SwitchMode() {
    m_bByValues = !m_bByValues;
    m_bByIntervals = !m_bByIntervals;
    if (m_bByValues) m_nGroups = m_nValues;
    ShowValues();
}

// The list is filled in variable order, so the chosen item's index serves as the variable's index.
void CGroupsDlg::TakeVariable(bool recount) {
    const auto chosen = selection(ids::kVariable);
    if (chosen.empty() || chosen.front() < 0) return;
    m_nVariable = chosen.front();
    m_strVarName = controls().item_text(ids::kVariable, m_nVariable);
    const int kind = m_pDataTable ? m_pDataTable->GetVarType(m_nVariable) : 1;
    m_strType = session_.strings.load(ids::kTypeFirstString + kind);
    if (recount) {
        m_nValues = CountValues(m_nVariable);
        // By values, the group count follows the new variable exactly; by intervals, it is only
        // lowered when too high, so 4 groups stay 4 for a variable of 10 values.
        if (m_nGroups > m_nValues || m_bByValues) m_nGroups = m_nValues;
    }
    ShowValues();
}

void CGroupsDlg::on_control(int id) {
    if (showing_) return;  // the dialog setting its own controls
    switch (id) {
        case ids::kByValues:
            // A click on the button already chosen must not flip the mode; it just writes the
            // controls again.
            if (!m_bByValues) SwitchMode();
            else ShowValues();
            break;
        case ids::kByIntervals:
            if (!m_bByIntervals) SwitchMode();
            else ShowValues();
            break;
        case ids::kVariable: TakeVariable(true); break;
        case ids::kHelp:
            // The callback may be unset, in which case the help button does nothing.
            if (send_to_main) send_to_main(korva::ui::kIdHelp);
            break;
        default: break;
    }
}

// Follows the typing without rewriting the field, which would disturb it. Text that is no whole
// number, such as a field just emptied, keeps the last count; the range is checked in on_ok.
void CGroupsDlg::on_notice(const korva::ui::ControlNotice& notice) {
    if (notice.control_id == ids::kGroups && notice.kind == korva::ui::Notice::kEditChanged && !showing_)
        m_nGroups = korva::ui::parse_whole_number(text(ids::kGroups)).value_or(m_nGroups);
}

void CGroupsDlg::on_scroll(int id, int code, int position) {
    (void)position;
    if (id != ids::kGroupsBar) return;
    // The up arrow raises the count and the down arrow lowers it, between 2 and GroupLimit. The
    // count itself is stepped, so the bar's position plays no part.
    if (code == korva::ui::kSbLineUp && m_nGroups < GroupLimit()) ++m_nGroups;
    else if (code == korva::ui::kSbLineDown && m_nGroups > 2) --m_nGroups;
    ShowValues();
}

bool CGroupsDlg::on_ok() {
    // Only a typed whole number below 2 gets the count's own message; other text, "1e5" or
    // "2.5", is refused with the field's range.
    const std::optional<int> typed = korva::ui::parse_whole_number(text(ids::kGroups));
    // Taken over before the checks, so the member matches the field even when OK is refused.
    if (typed) m_nGroups = *typed;
    if (m_bByIntervals && typed && *typed < 2) {
        korva::ui::message_box(session_, session_.strings.load(kTooFewGroups), windowTitle().toStdString(),
                               korva::ui::kMbOk | korva::ui::kMbIconExclamation);
        return false;
    }
    int values = 0, groups = 0;
    // The field is read-only, so this lower bound of 2 is a demand on the variable: it needs at
    // least two distinct values.
    if (!ReadWholeNumber(*this, session_, ids::kValues, kFieldValues, 2, 100000000, values)) return false;
    // The upper bound is the number of values, at most 512: 40 values allow 2 to 40 groups, 900
    // allow 2 to 512. The max keeps it from falling below the lower bound.
    if (!ReadWholeNumber(*this, session_, ids::kGroups, kFieldGroups, 2, std::max(GroupLimit(), 2), groups)) return false;
    m_nGroups = groups;
    const auto chosen = selection(ids::kVariable);
    // Read from the list once more, so that the variable and its name match what is shown when the
    // dialog closes.
    if (!chosen.empty() && chosen.front() >= 0) {
        m_nSelIndex = m_nVariable = chosen.front();
        m_strVarName = controls().item_text(ids::kVariable, m_nVariable);
    }
    return true;
}

}  // namespace korva::gui
