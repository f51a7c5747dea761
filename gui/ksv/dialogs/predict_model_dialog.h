// "Design of predicting model" (196): the series, the lags of the autoregression, the
// difference order, the transformation and the number of forecast steps.
#pragma once

#include "gui/ksv/dialogs/analysis_dialog.h"

namespace korva::ksv {

namespace predict_ids {
inline constexpr int kTemplate = 196;
inline constexpr int kUseDifference = 1002, kUseSecond = 1003, kModelName = 1142;
inline constexpr int kNone = 1287, kLog = 1288, kSqrt = 1289;
inline constexpr int kOrder = 1320, kOrderSpin = 1321, kMin = 1325, kMinSpin = 1327, kMax = 1329, kMaxSpin = 1330;
inline constexpr int kSecond = 1331, kSecondSpin = 1332, kStepsSpin = 1337, kSteps = 1359, kSeries = 1446;
}  // namespace predict_ids

class CPredictModelDlg : public CAnalysisDlg {
    Q_OBJECT
public:
    // lengths: each series' length, in the order of names, which bounds the forecasts;
    // stretches: the length of each one's valid stretch, the values the model is fitted on,
    // which bounds the lags (the lengths when empty).
    CPredictModelDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                     std::vector<int> stretches = {}, QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;

    int m_nSeries = 0;
    int m_nMinLag = 1, m_nMaxLag = 1;
    int m_nOrder = 0, m_nSecond = 1;
    int m_bDifference = 0;
    int m_nFunction = 0;  // 0 none, 1 Log, 2 Sqrt
    int m_nSteps = 0;
    std::string m_strModelName;

private:
    // The whole number in the edit; -32000 for a text that is none ("2.5", "1e5", "x").
    int ReadNumber(int id) const;
    // A whole number of at least `least`; a number that is not whole is refused with the
    // field's name and its range lo..hi, anything else below `least` with "Enter positive integer".
    bool ReadCount(int id, const std::string& field, int least, int lo, int hi, int& value);
    int ChosenLength() const;
    int ChosenStretch() const;
    std::vector<int> lengths_, stretches_;
};

}  // namespace korva::ksv
