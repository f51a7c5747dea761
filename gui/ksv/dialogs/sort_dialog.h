// "Sorting" (template 165): the column to sort the table's rows by ("Index" for the stored
// order) and the direction.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ksv {

class CSortDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 165;
    static constexpr int kColumns = 1248;
    static constexpr int kDescending = 1249;
    static constexpr int kAscending = 1250;

    // The names offered after "Index".
    CSortDlg(ui::UiSession& session, std::vector<std::string> names, QWidget* parent = nullptr);
    // The column (0 the row index, k column k - 1) and the direction.
    int GetResult(bool& descending) const {
        descending = descending_;
        return column_;
    }

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

private:
    std::vector<std::string> names_;
    bool descending_ = false;
    int column_ = 0;
};

}  // namespace korva::ksv
