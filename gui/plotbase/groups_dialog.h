// "Creation of groups": the user picks a grouping variable and whether its distinct values or
// equal-width intervals of it form the groups; after OK the dialog gives every case its group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

class CDataTable;

inline constexpr int kGroupsTemplate = 140;
// The group colour and symbol tables have room for this many groups.
inline constexpr int kMaxGroups = 512;

namespace groups_ids {
inline constexpr int kValues = 1151;
inline constexpr int kGroups = 1153;
inline constexpr int kGroupsBar = 1155;
inline constexpr int kVariable = 1156;
inline constexpr int kType = 1170;
inline constexpr int kByValues = 1195;
inline constexpr int kByIntervals = 1196;
inline constexpr int kHelp = 1043;
inline constexpr int kTypeFirstString = 10128;  // + the variable's kind
}  // namespace groups_ids

class CGroupsDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    explicit CGroupsDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    // Before the dialog runs. names: packed names of one width (length / count), or empty to
    // take the table's names. A group count below 2 becomes 2.
    void SetData(int nVars, const std::string& names, int groups, int variable, CDataTable* table, int nCases);
    void GetResult(int& groups, int& variable) const;
    // After OK: each case's group, -1 for a case without one (a missing value, or a case the
    // mask leaves out when grouping by intervals). 1, or 0 when the work storage is missing.
    int MakeGroups(const uint8_t* mask, int* groups) const;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_notice(const korva::ui::ControlNotice& notice) override;
    void on_scroll(int id, int code, int position) override;

    // The number of distinct valid values of the variable (values closer than 1e-6 are one).
    int CountValues(int variable) const;
    int GroupLimit() const { return m_nValues < kMaxGroups ? m_nValues : kMaxGroups; }

    CDataTable* m_pDataTable = nullptr;
    int m_nVariable = 0;
    std::string m_strVarName;
    int m_nVars = 0;
    std::string m_pNames;
    int m_nNameWidth = 0;
    int m_nCases = 0;
    int m_bByValues = 1;
    int m_bByIntervals = 0;
    int m_nGroups = 2;
    int m_nValues = 2;
    std::string m_strType;
    int m_nSelIndex = 0;

private:
    // The valid values of the variable over all cases (or those the mask passes).
    std::vector<float> ValidValues(int variable, const uint8_t* mask) const;
    void SwitchMode();
    void TakeVariable(bool recount);
    void ShowValues();

    korva::ui::UiSession& session_;
    bool showing_ = false;
};

}  // namespace korva::gui
