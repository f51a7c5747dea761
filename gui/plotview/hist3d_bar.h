// The left bar of a 3D histogram window: the START button, Colors, the Walls, Scale, Labels and
// Diagonals check boxes, and arrow pairs that turn the floor, stretch its columns and rows and
// move the picture. The bar keeps the check states; the view does the work.
#pragma once

#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/dialog_template.h"

namespace korva::ui {
class DialogBar;
class MainFrame;
}  // namespace korva::ui

namespace korva::gui {

class C3DHistView;

namespace hist3d_ids {
inline constexpr int kLeftBar = 142;
inline constexpr int kListBar = 160;
inline constexpr int kStart = 1086;
inline constexpr int kList = 1211;
inline constexpr int kColors = 1212;
inline constexpr int kWalls = 1220;
inline constexpr int kScale = 1221;
inline constexpr int kLabels = 1222;
inline constexpr int kDiagonals = 1223;
inline constexpr int kTurn = 1232;
inline constexpr int kColStretch = 1233;
inline constexpr int kRowStretch = 1235;
inline constexpr int kMoveX = 1237;
inline constexpr int kMoveY = 1239;
inline constexpr int kRotateGroup = 1254;
}  // namespace hist3d_ids

korva::ui::DialogTemplate Hist3dBarTemplate();

class C3DHistBar : public korva::ui::ControlOwner {
public:
    explicit C3DHistBar(C3DHistView& view) : m_pView(view) {}

    // Docks the bar at the left of the view's window. False when it cannot be made.
    bool Create(korva::ui::MainFrame& frame);
    korva::ui::DialogBar* Bar() const { return m_pBar; }
    korva::ui::ControlSet* Controls() const;
    // Check states to the controls (write) or from them.
    void UpdateData(bool write);

    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;
    void on_draw_item(const korva::ui::DrawItem& item) override;

    int m_bLabels = 1, m_bWalls = 1, m_bScale = 1, m_bDiagonals = 0;
    bool m_bFirstScroll = true;

private:
    C3DHistView& m_pView;
    korva::ui::DialogBar* m_pBar = nullptr;
};

}  // namespace korva::gui
