// "Spectral analysis parameters" (197): the series, which spectra (Fourier, maximum entropy),
// their names, the Welch window of the Fourier spectrum, and the base length and number of
// points of the maximum-entropy spectrum.
#pragma once

#include "gui/ksv/dialogs/analysis_dialog.h"

namespace korva::ksv {

namespace spectrum_ids {
inline constexpr int kTemplate = 197;
inline constexpr int kPoints = 1223, kBase = 1224, kFourier = 1225, kMent = 1226, kWindowGroup = 1227;
inline constexpr int kNoWindow = 1228, kWelch = 1229, kMentName = 1233, kFourierName = 1234;
inline constexpr int kSeries = 1379, kMethods = 1450, kBaseSpin = 1451, kBaseK = 1453;
inline constexpr int kFourierLabel = 1235, kMentLabel = 1236, kBaseLabel = 1230, kPointsLabel = 1231,
                     kMentGroup = 1232;
}  // namespace spectrum_ids

class CSpectrumDlg : public CAnalysisDlg {
    Q_OBJECT
public:
    // lengths: of each series, for the base check.
    CSpectrumDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                 QWidget* parent = nullptr);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;

    int m_nSeries = 0;
    std::string m_strFourierName, m_strMentName;
    int m_bFourier = 1, m_bMent = 0, m_bWelch = 1;
    std::string m_strBase, m_strPoints;
    int m_nBase = 0, m_nPoints = 0;

private:
    void EnableControls();
    // The whole number in edit id; false after its boxes: no number at all gets wrongText, a
    // number that is not whole the field's range (named by its label).
    bool ReadMentNumber(int id, int label, int wrongText, int lo, int hi, int& value);
    std::vector<int> lengths_;
};

// Leading blanks, tabs, carriage returns and line feeds off.
std::string TrimLeading(const std::string& text);

}  // namespace korva::ksv
