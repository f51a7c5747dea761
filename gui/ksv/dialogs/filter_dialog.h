// "Frequency filter parameters" (185): the series, the kind of filter, its frequency and window
// width, the Detrend box and the name of the filtered series.
#pragma once

#include "gui/ksv/dialogs/analysis_dialog.h"

namespace korva::ksv {

namespace filter_ids {
inline constexpr int kTemplate = 185;
inline constexpr int kDetrend = 1002, kLow = 1373, kHigh = 1374, kBand = 1375, kBandCut = 1376;
inline constexpr int kFrequency = 1377, kWidth = 1378, kSeries = 1379, kName = 1380;
inline constexpr int kMethods = 1450, kBaseSpin = 1451, kMethodGroup = 1452, kBaseK = 1453, kBaseLabel = 1454;
}  // namespace filter_ids

// What the filter command hands to the dialog and takes back.
struct CFilterParams {
    std::string resultName;
    int series = 0;
    int filterType = 0;  // 0 low, 1 high frequencies, 2 band-pass, 3 band-cut
    double frequency = 0.25;
    double width = 0.05;
    int detrend = 1;
    int filterOption = 0;
};

class CFilterDlg : public CAnalysisDlg {
    Q_OBJECT
public:
    CFilterDlg(ui::UiSession& session, std::vector<std::string> names, int caseCount, QWidget* parent = nullptr);

    // direction 0 into the dialog, 1 back into the record.
    void Exchange(CFilterParams& record, int direction);
    void on_init_dialog() override;
    bool on_ok() override;
    void on_scroll(int id, int code, int position) override;

    CFilterParams m_params;
    int m_nBase = 2;

private:
    int caseCount_ = 0;
};

}  // namespace korva::ksv
