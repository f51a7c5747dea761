// "Smoothed lines": which lines the scatter cells show (the least-squares line and three local
// smoothers), the neighbours of the smoothers and the colour of each line.
#pragma once

#include <vector>

#include "gui/shared/dialogs/colors_dialog.h"

namespace korva::gui {

inline constexpr int kSmoothingTemplate = 161;

namespace smoothing_ids {
inline constexpr int kFirstMethod = 1248;  // + method 0..3
inline constexpr int kNeighbours = 1252;
inline constexpr int kNeighboursBar = 1253;
}  // namespace smoothing_ids

class CSmoothingDlg : public CColorsDlg {
    Q_OBJECT
public:
    explicit CSmoothingDlg(korva::ui::UiSession& session, QWidget* parent = nullptr);

    // Direction 0: count flags and the neighbours into the dialog; 1: back to the caller.
    void Exchange(std::vector<int>& flags, int& neighbours, int count, int direction);

    void on_init_dialog() override;
    bool on_ok() override;
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;

    std::vector<int> m_flags;
    int m_nMethods = 0;
    int m_nNeighbours = 7;
    // The most neighbours that still change a line (the smoothers use no more than about half
    // the cases on each side): the arrows stop there and OK brings a larger number down to it.
    int m_nMaxNeighbours = kMaxTypedNeighbours;
    static constexpr int kMaxTypedNeighbours = 32000;

private:
    korva::ui::UiSession& session_;
};

}  // namespace korva::gui
