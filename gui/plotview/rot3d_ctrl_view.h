// The narrow pane beside the rotating 3D plot: arrows that turn it about X, Y and Z (held, they
// keep turning), an arrow pair that spreads or narrows the cloud, START and CENTER, the three
// label check boxes and 2D-view, which opens and closes the 2D companion window. The pane keeps
// no plot state: every control becomes a document hint that the rotation view acts on.
#pragma once

#include "gui/plotview/plotview_record.h"
#include "platform/ui/qt/form_view.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::gui {

class C3DRotView;

// The pane's width in pixels; the plot takes the rest of the window.
inline constexpr int kRotationPaneWidth = 75;

namespace rot_pane_ids {
inline constexpr int kTemplate = 132;
inline constexpr int kStart = 1086;
inline constexpr int kCentre = 1108;
inline constexpr int kRotate = 1096;
inline constexpr int kTurnX = 1091, kTurnY = 1092, kTurnZ = 1093;
inline constexpr int kLabelOX = 1097, kLabelOY = 1098, kLabelOZ = 1099;
inline constexpr int kSpread = 1100;
inline constexpr int kSpreadLabel = 1101;
inline constexpr int kShowX = 1105, kShowY = 1106, kShowZ = 1107;
inline constexpr int k2DView = 1004;
}  // namespace rot_pane_ids

class C3DCtrlView : public korva::ui::FormView {
    Q_OBJECT
public:
    C3DCtrlView(korva::ui::Document& document, korva::ui::UiSession& session, PlotviewRecord& record);
    ~C3DCtrlView() override;

    void on_initial_update() override;
    void on_update(korva::ui::View* sender, long hint) override { (void)sender, (void)hint; }
    void on_control(int id) override;
    void on_scroll(int id, int code, int position) override;
    void on_draw_item(const korva::ui::DrawItem& item) override;

    // The hint of a control, through the document to every view (the pane as the sender).
    void SendRotationHint(int code);
    // The rotation view beside the pane in its window; null when there is none.
    C3DRotView* RotationView() const;
    // The fields written to the controls.
    void ShowFields();
    // 2D-view switched: the companion window opened (on) or closed (off).
    void Toggle2DView();

    int m_bLabelX = 1, m_bLabelY = 1, m_bLabelZ = 1;
    int m_b2DView = 0;
    int m_bCentred = 0;

private:
    korva::ui::UiSession& session_;
    PlotviewRecord& record_;
};

}  // namespace korva::gui
