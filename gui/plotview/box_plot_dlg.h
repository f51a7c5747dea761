// "Creation of Box-Whisker plots": how many columns of cells the box-plot window has (all of
// them visible), how many rows show at once, whether box widths follow the group sizes, and
// the six colours. The numbers change by their arrows only: a typed digit is put back at once.
#pragma once

#include <vector>

#include "gui/shared/text_item.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

namespace box_dlg_ids {
inline constexpr int kTemplate = 127;
inline constexpr int kHelp = 1043;
inline constexpr int kColumnsLabel = 1080;
inline constexpr int kColumns = 1210;
inline constexpr int kColumnsArrows = 1007;
inline constexpr int kRows = 1002;
inline constexpr int kRowsArrows = 1008;
inline constexpr int kColors = 1212;
inline constexpr int kReflect = 1213;
}  // namespace box_dlg_ids

class CBoxPlotDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    CBoxPlotDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    // Direction 0 copies the values in (columns at most variables, visible columns at most
    // columns); 1 copies columns, visible columns, visible rows and reflect back.
    void Exchange(int& variables, int& columns, int& visibleColumns, int& visibleRows,
                  std::vector<CTextItem*>& elements, int& reflect, int direction);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_notice(const korva::ui::ControlNotice& notice) override;
    void on_scroll(int id, int code, int position) override;

    int m_nVariables = 1, m_nRows = 1, m_nColumns = 1, m_nVisColumns = 1, m_nVisRows = 1, m_bReflect = 1;

private:
    void ShowFields();

    korva::ui::UiSession& session_;
    std::vector<CTextItem*>* elements_ = nullptr;
    bool showing_ = false;
};

}  // namespace korva::gui
