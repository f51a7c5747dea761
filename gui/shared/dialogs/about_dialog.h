// The About box of both programs (template 100): the program's icon, its description, the
// credits and the suite's address. The address and the icon are links to that address.
#pragma once

#include "gui/shared/dialogs/resource_sets.h"
#include "gui/shared/dialogs/static_link.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

inline constexpr int kAboutTemplate = 100;

namespace about_ids {
inline constexpr int kAddress = 1005;
inline constexpr int kIcon = 1006;
inline constexpr int kDescription = -1;  // statics without an id of their own
inline constexpr int kCredits = -2;
}  // namespace about_ids

class CAboutDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CAboutDlg(korva::ui::UiSession& session, Program program, QWidget* parent = nullptr);

    void on_init_dialog() override;
    // A scripted click on the address or the icon is the user's click.
    void on_control(int id) override;

    CStaticLink& AddressLink() { return address_; }
    CStaticLink& IconLink() { return icon_; }

private:
    korva::ui::UiSession& session_;
    Program program_;
    CStaticLink address_;
    CStaticLink icon_;
    bool attached_ = false;
};

}  // namespace korva::gui
