// "Series for cross-specral analysis" (133): the two series, the lags of the cross-covariances
// and the number of frequency points.
#pragma once

#include "gui/ksv/dialogs/analysis_dialog.h"

namespace korva::ksv {

namespace cross_ids {
inline constexpr int kTemplate = 133;
inline constexpr int kX = 1005, kY = 1099, kLags = 1224, kPoints = 1223;
}  // namespace cross_ids

class CCrossSpectrumDlg : public CAnalysisDlg {
    Q_OBJECT
public:
    // `lengths` holds the length of each series, by the names' order.
    CCrossSpectrumDlg(ui::UiSession& session, std::vector<std::string> names, std::vector<int> lengths,
                      QWidget* parent = nullptr);
    void on_init_dialog() override;
    bool on_ok() override;

    int m_nX = 0, m_nY = 1, m_nLags = 32, m_nPoints = 64;

private:
    // The number of values the chosen pair has in common.
    int PairLength() const;

    std::vector<int> lengths_;
};

}  // namespace korva::ksv
