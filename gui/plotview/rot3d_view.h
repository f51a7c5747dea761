// The rotating 3D scatter plot: the cases of the document as points of three chosen variables,
// a fixed reference trihedron and a turning one with the variable names at its ends. It turns
// by 5-degree steps about X, Y or Z, spreads or narrows the cloud, centres it on its means and
// names the case under the mouse in the status bar; every change comes as a document hint from
// the control pane beside it. The brushing, mask and marks of the cases are read through the
// document from the main matrix window each time they are needed, never kept.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/plotview/plotview_record.h"
#include "gui/plotview/rotation_geometry.h"
#include "gui/shared/window_bitmaps.h"
#include "platform/ui/qt/ui_session.h"
#include "platform/ui/qt/view.h"

namespace korva::gui {

class CVplotsDoc;

// Hint codes of the rotation window (the pane adds 0x10000).
namespace rot_hints {
inline constexpr int kRedraw = 8;
inline constexpr int kReload = 9;
inline constexpr int kReset = 10;
inline constexpr int kSpreadUp = 11;
inline constexpr int kSpreadDown = 12;
inline constexpr int kCentre = 13;
inline constexpr int kLabelX = 14, kLabelY = 15, kLabelZ = 18;
inline constexpr int kRotated = 20;
inline constexpr int kClosing = 25;
inline constexpr int kIgnored = 0xFFFF;
inline constexpr long kFromPane = 0x10000;
}  // namespace rot_hints

class C3DRotView : public korva::ui::View {
    Q_OBJECT
public:
    C3DRotView(korva::ui::Document& document, korva::ui::UiSession& session, PlotviewRecord& record);
    ~C3DRotView() override;

    void on_initial_update() override;
    void on_update(korva::ui::View* sender, long hint) override;
    void on_draw(korva::ui::Dc& dc) override;
    void on_mouse_move(int x, int y, unsigned flags) override;
    void on_activate_view(bool active, korva::ui::View* activated, korva::ui::View* deactivated) override;
    bool on_prepare_printing(korva::ui::PrintInfo& info) override;
    void on_print(korva::ui::Dc& dc, int page) override;
    void on_end_printing() override;
    bool on_command(int id) override;
    bool on_update_command(int id, korva::ui::CommandState& state) override;

    // The coordinates again from the document's coded columns (means too), centred when asked.
    void ReloadCoordinates();
    // The accumulated angles applied to every point, X then Y then Z.
    void ApplyAngles();
    void UpdateOriginAndScales(const korva::ui::Rect& rect);
    // One frame into the target: a memory picture of the rectangle, copied in without its
    // 2-pixel border; straight into the target (clipped) when no picture can be made.
    void Draw3DScene(korva::ui::Dc& target, const korva::ui::Rect& rect, int code);
    // The axis names from the document's current three variables.
    void TakeAxisNames();
    // The view is wide enough for the horizontal axis's name beside its end at the start.
    void FitAxisNames();
    int NearestCase(int x, int y) const;
    int PointCount() const { return m_nN + m_nM; }
    CVplotsDoc& Doc() const;

    // Coordinates and the last drawn positions.
    std::vector<float> m_x, m_y, m_z;
    std::vector<int> m_screenX, m_screenY;
    std::vector<uint8_t> m_drawnLastFrame;
    std::array<std::string, 3> m_axisNames;
    int m_nN = 0, m_nM = 0;
    // Rotation.
    double m_step = 0;
    RotationAngles m_angles;
    int m_nHintCode = rot_hints::kReset;
    int m_bAtStart = 1;
    // Spread.
    std::array<float, 3> m_spread{0.3f, 0.3f, 0.3f}, m_savedSpread{0.3f, 0.3f, 0.3f};
    ScalePair m_axisFactors{0.3f, 0.3f}, m_savedAxisFactors{0.3f, 0.3f};
    // Geometry.
    korva::ui::Rect m_rcDraw, m_rcLastScreen;
    korva::ui::Point m_origin;
    ScalePair m_pointScale, m_fixedAxisScale, m_rotAxisScale;
    float m_ex = 0.5f, m_ey = 0.5f;
    UnitCube m_cube;
    std::array<korva::ui::Point, 4> m_fixedEnds{};
    // Flags.
    std::array<int, 3> m_labels{1, 1, 1}, m_labelDrawn{};
    int m_bCentred = 0;
    int m_b2DView = 0;
    std::array<float, 3> m_means{};
    // Colours.
    korva::ui::ColorRef m_background = 0xFFFFFF, m_axisColor = 0;
    korva::ui::ColorRef m_brushColor = 0;
    int m_nBrushSymbol = 0;
    DibBlock m_picture;

private:
    void LoadCoordinates();
    void TakeBrushFromMatrix();
    void DrawOnScreen(int code);
    void SendHint(long hint);
    bool Spread(bool up);
    void Reset();

    korva::ui::UiSession& session_;
    PlotviewRecord& record_;
};

}  // namespace korva::gui
