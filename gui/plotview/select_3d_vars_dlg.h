// "Selection of variables for 3D scatter plots": a drop-down list of the variables for each of
// OX, OY and OZ. The same variable may go on two axes.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

namespace select3d_ids {
inline constexpr int kTemplate = 133;
inline constexpr int kX = 1005;
inline constexpr int kY = 1102;
inline constexpr int kZ = 1103;
}  // namespace select3d_ids

class CSelect3DVarsDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CSelect3DVarsDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;

    std::vector<std::string> m_names;  // cut to m_nNameWidth characters each
    int m_nNameWidth = 0;
    int m_nVars = 0;
    int m_nXVar = -1, m_nYVar = -1, m_nZVar = -1;
};

}  // namespace korva::gui
