// "Paired arithmetic operations" (template 139): the series chooser for the first operands, the
// operation buttons, the second operand (a series or the constant) and the constant.
#pragma once

#include "gui/shared/dialogs/select_series_dialog.h"

namespace korva::ksv {

namespace paired_ids {
inline constexpr int kTemplate = 139;
inline constexpr int kConstant = 1000;
inline constexpr int kAddButton = 1147;  // 1147 .. 1150: + - x /
inline constexpr int kOperand = 1154;
}  // namespace paired_ids

class CPairedOperDlg : public gui::CSelectSeriesDlg {
    Q_OBJECT
public:
    CPairedOperDlg(ui::UiSession& session, QWidget* parent = nullptr);

    // Second operand (0 the constant, k series k - 1), operation 0..3, lag (always 0), constant.
    void GetChoice(int& second, int& operation, int& lag, double& constant) const;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

    int secondOperand = 0;
    std::string operandText;
    int operation = 0;
    double constant = 0;

private:
    ui::UiSession& session_;
};

}  // namespace korva::ksv
