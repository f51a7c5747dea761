// "Creation of histograms": what the diagonal cells of a matrix of plots show (histograms with a
// number of bins and a colour, normal densities, statistics, dot plots).
#pragma once

#include "gui/plotbase/color_combo_box.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {

inline constexpr int kHistogramsTemplate = 138;

namespace histograms_ids {
inline constexpr int kColor = 1145;
inline constexpr int kBins = 1146;
inline constexpr int kBinsBar = 1144;
inline constexpr int kNormal = 1147;
inline constexpr int kHistograms = 1148;
inline constexpr int kStatistics = 1149;
inline constexpr int kDotPlots = 1150;
inline constexpr int kHelp = 1043;
}  // namespace histograms_ids

class CHistogramsDlg : public korva::ui::ModalDialog {
    Q_OBJECT
public:
    explicit CHistogramsDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_notice(const korva::ui::ControlNotice& notice) override;
    void on_scroll(int id, int code, int position) override;
    void on_draw_item(const korva::ui::DrawItem& item) override;
    int on_measure_item(int id) override;

    CColorComboBox m_colorCombo;
    korva::ui::ColorRef m_crColor = 0;
    int m_nMaxBins = 1024;
    int m_nBins = 1;
    int m_bHistograms = 1;
    int m_bNormalDensities = 1;
    int m_bStatistics = 0;
    int m_bDotPlots = 0;

private:
    void ShowBins();
    korva::ui::UiSession& session_;
};

}  // namespace korva::gui
