// "Configuration of the matrix of plots": the matrix's column variables, how many columns and
// rows of cells show at once, and (through Symbols...) the colour and symbol of every group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

inline constexpr int kMatrixConfigTemplate = 119;

namespace config_ids {
inline constexpr int kColumns = 1000;
inline constexpr int kRows = 1001;
inline constexpr int kVariables = 1003;
inline constexpr int kSymbols = 1004;
inline constexpr int kColumnsBar = 1006;
inline constexpr int kRowsBar = 1007;
inline constexpr int kHelp = 1043;
}  // namespace config_ids

// The variable chooser over the packed names: the chosen list and count in and out; flags get
// 1 for the chosen variables. The number chosen (unchanged after Cancel).
int RunVariableSelection(korva::ui::UiSession& session, int nVars, int& count, std::vector<int16_t>& flags,
                         std::vector<int>& list, const std::string& names, int nameWidth);

// The matrix's part of the configuration, changed in place on OK.
struct MatrixConfiguration {
    int nVars = 0;
    std::vector<int16_t> varFlags;
    std::vector<int> colVars, rowVars;
    std::string names;
    int nameWidth = 0;
    int nCols = 0, nRows = 0;
    int visibleCols = 1, visibleRows = 1;
    int nGroups = 1;
    std::string groupNames;  // packed; made from "GROUP" and the numbers when empty
    int16_t* groupSymbols = nullptr;
    int16_t* groupColors = nullptr;
    int symmetric = 1;
};

class CMatrixConfigDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CMatrixConfigDlg(korva::ui::UiSession& session, const MatrixConfiguration& config, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_notice(const korva::ui::ControlNotice& notice) override;
    void on_scroll(int id, int code, int position) override;

    // The dialog's copies; the caller takes them after OK.
    MatrixConfiguration config;
    std::vector<int16_t> symbols, colors;

private:
    void Show();
    korva::ui::UiSession& session_;
    bool showing_ = false;
};

// 1 after OK (config changed, group tables written), 0 after Cancel (nothing changed).
int RunConfiguration(korva::ui::UiSession& session, MatrixConfiguration& config);

}  // namespace korva::gui
