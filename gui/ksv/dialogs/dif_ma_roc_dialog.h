// "Differences, MA, ROC" (template 134): the series chooser with the kind of transformation,
// its two integer parameters with their spin arrows and, for rates of change, the formula.
#pragma once

#include <array>

#include "gui/ksv/series_transforms.h"
#include "gui/shared/dialogs/select_series_dialog.h"

namespace korva::ksv {

namespace dif_ids {
inline constexpr int kTemplate = 134;
inline constexpr int kKindList = 1162;
inline constexpr int kFirstLabel = 1163;
inline constexpr int kFirstEdit = 1164;
inline constexpr int kFirstSpin = 1166;
inline constexpr int kSecondEdit = 1168;
inline constexpr int kSecondLabel = 1170;
inline constexpr int kSecondSpin = 1172;
inline constexpr int kRocCombo = 1174;
}  // namespace dif_ids

inline constexpr int kFieldLimit = 32000;

class CDifMaRocDlg : public gui::CSelectSeriesDlg {
    Q_OBJECT
public:
    CDifMaRocDlg(ui::UiSession& session, QWidget* parent = nullptr);

    // The spin arrows' upper bound (the current series' length), the three records, the kind.
    void SetParams(int length, const std::array<TransformRecord, 3>& records, int kind);
    // The kind, and the record of that kind only.
    void GetParams(std::array<TransformRecord, 3>& records, int& kind) const;

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;

    int upperBound = kFieldLimit;
    int kind = kDifferences;

private:
    void Layout();
    void LoadRecord();
    bool ReadRecord();

    ui::UiSession& session_;
    std::array<TransformRecord, 3> records_{};
    int first_ = 1, second_ = 1, rocType_ = 0;
};

}  // namespace korva::ksv
