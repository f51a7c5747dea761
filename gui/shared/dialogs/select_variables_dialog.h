// "Selection of variables" (template 103): the identifier variable, the missing-data treatment
// and, through the series chooser, the variables to load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/dialogs/resource_sets.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

class CSelectVariablesDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CSelectVariablesDlg(korva::ui::UiSession& session, Program program, QWidget* parent = nullptr);

    void SetIdVariables(int count, int nameWidth, const std::string& names, int idIndex);
    void SetVariables(int count, const std::string& names);
    // The variable count; treatment 2 pairwise, 1 casewise; one byte per offered variable.
    int GetResult(int& treatment, int& idIndex, std::vector<uint8_t>& flags) const;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

    int pairwise = 1;
    int casewise = 0;
    int idIndex = 0;
    std::string idName;
    int selectedCount = 0;

    static korva::ui::DialogTemplate Template(Program program);

private:
    void ShowTreatment();

    korva::ui::UiSession& session_;
    Program program_;
    int idCount_ = 0;
    int idWidth_ = 0;
    std::string idNames_;
    int varCount_ = 0;
    std::string varNames_;
    std::vector<int16_t> flags_;
    std::vector<int> numbers_;
};

}  // namespace korva::gui
