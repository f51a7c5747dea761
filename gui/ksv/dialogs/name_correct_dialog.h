// "Correction of names" (template 140): the proposed names of the results, each editable in
// place; choosing another name commits the edited one, OK commits the last, Cancel keeps what
// was committed.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::ksv {

namespace names_ids {
inline constexpr int kTemplate = 140;
inline constexpr int kList = 1153;
inline constexpr int kEdit = 257;
inline constexpr int kNameLimit = 256;
}  // namespace names_ids

class CNameCorrectDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    CNameCorrectDlg(ui::UiSession& session, std::vector<std::string>& names, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

private:
    void Commit();

    std::vector<std::string>& names_;
    int editing_ = -1;
};

// "Change Name Of The Series" (template 202): one name in edit 1000.
class CSeriesNameDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    CSeriesNameDlg(ui::UiSession& session, QWidget* parent = nullptr);
    void on_init_dialog() override { set_text(kNameEdit, name); }
    bool on_ok() override {
        name = text(kNameEdit);
        return true;
    }
    static constexpr int kTemplate = 202;
    static constexpr int kNameEdit = 1000;
    std::string name;
};

}  // namespace korva::ksv
