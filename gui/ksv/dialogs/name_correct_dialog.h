// "Correction of names" (template 140): the proposed names of the results, each editable in
// place; choosing another name commits the edited one, OK commits the last and takes the names
// unless one is blank, Cancel keeps what was committed (the command then makes nothing).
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
    // taken: the names of the series there are, which no new name may repeat.
    CNameCorrectDlg(ui::UiSession& session, std::vector<std::string>& names, std::vector<std::string> taken = {},
                    QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

private:
    void Commit();
    void Edit(int item);

    ui::UiSession& session_;
    std::vector<std::string>& names_;
    std::vector<std::string> taken_;
    int editing_ = -1;
};

// "Change Name Of The Series" (template 202): one name in edit 1000.
class CSeriesNameDlg : public ui::ModalDialog {
    Q_OBJECT
public:
    CSeriesNameDlg(ui::UiSession& session, QWidget* parent = nullptr);
    void on_init_dialog() override { set_text(kNameEdit, name); }
    // A blank name, or one another series has, is refused and the dialog stays open.
    bool on_ok() override;
    static constexpr int kTemplate = 202;
    static constexpr int kNameEdit = 1000;
    std::string name;
    std::vector<std::string> others;  // the other series' names

private:
    ui::UiSession& session_;
};

// True for a name of blanks only: a series needs a name to be listed, chosen and told apart.
bool IsBlankName(const std::string& name);
// Says that a series needs a name (the box of a refused blank name).
void ShowBlankNameMessage(ui::UiSession& session, const std::string& caption);
// True when names holds this name (trailing blanks aside): series are chosen by their names.
bool IsNameTaken(const std::vector<std::string>& names, const std::string& name);
// "A series is named <name> already: ...", and the box that says it.
std::string TakenNameText(const ui::StringTable& strings, const std::string& name);
void ShowTakenNameMessage(ui::UiSession& session, const std::string& caption, const std::string& name);

}  // namespace korva::ksv
