// "Parameters of trend estimation" (186): the series, the stretch of the fit, the model, the
// number of forecast steps and the name of the trend series.
#pragma once

#include "gui/ksv/dialogs/analysis_dialog.h"
#include "gui/ksv/engines/trend_estimator.h"

namespace korva::ksv {

namespace trend_ids {
inline constexpr int kTemplate = 186;
inline constexpr int kInitial = 1329, kFinal = 1332, kSpin = 1337, kSteps = 1359, kSeries = 1379, kName = 1380;
inline constexpr int kFirstModel = 1381;  // 1381 .. 1386
inline constexpr int kLength = 1388;
}  // namespace trend_ids

class CTrendDlg : public CAnalysisDlg {
    Q_OBJECT
public:
    CTrendDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
              QWidget* parent = nullptr);

    void Exchange(CTrendParams& record, int direction);
    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;

    int m_nInitial = 1, m_nFinal = 1, m_nLength = 0, m_nSeries = 0, m_nSteps = 0;
    int m_nModel = 0;
    std::string m_strName = "Untitled trend", m_strSeriesName;

private:
    void ToControls();
    std::vector<int> lengths_;
};

}  // namespace korva::ksv
