// On the screen: the 3D scatter plot's dialog (three combo boxes), the rotation window (its pane
// as large as its form), and the box plot and 3D histogram windows as they open show what the
// toolkit drew them as (each grab written to KORVA_GRAB_DIR when that is set, so the real-window
// test can hold the X screen's grabs against the offscreen ones).
#include <QMdiSubWindow>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/layout_check.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

class OnScreen : public PlotviewRun {};

TEST_F(OnScreen, TheScatterDialogAndTheRotationWindowShowWhatWasDrawn) {
    Start();
    Open();
    app.Frame().setGeometry(20, 20, 1000, 760);
    {
        CSelect3DVarsDlg dialog(session, &app.Frame());
        dialog.on_init_dialog();
        dialog.show();
        EXPECT_EQ(ui::layout_faults(dialog.controls()), std::vector<std::string>{});
        ui::expect_shown_as_drawn(dialog, "scatter-dialog");
    }
    responder.answer_dialog({select3d_ids::kTemplate,
                             {{select3d_ids::kX, ui::ControlAction::Kind::Select, "", {0}},
                              {select3d_ids::kY, ui::ControlAction::Kind::Select, "", {5}},
                              {select3d_ids::kZ, ui::ControlAction::Kind::Select, "", {6}}},
                             ui::kIdOk});
    Send(plotview_ids::kScatter3D);
    ui::View* rot = app.Frame().active_view();
    ASSERT_NE(rot, nullptr);
    QMdiSubWindow* child = ui::child_window_of(rot);
    ASSERT_NE(child, nullptr);
    ui::expect_shown_as_drawn(*child->widget(), "rotation-window");
}

TEST_F(OnScreen, TheBoxPlotAndThe3DHistogramWindowsShowWhatWasDrawnAsTheyOpen) {
    Start();
    app.Frame().setGeometry(20, 20, 1000, 760);
    Open();
    responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
    Send(plotview_ids::kBoxWhisker);
    ASSERT_NE(app.Frame().active_view(), nullptr);
    ui::expect_shown_as_drawn(*ui::child_window_of(app.Frame().active_view())->widget(), "box-plot");
    responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/hist3d_six.mat");
    Send(ui::kIdFileOpen);
    ASSERT_NE(app.Frame().active_view(), nullptr);
    ui::expect_shown_as_drawn(*ui::child_window_of(app.Frame().active_view())->widget(), "hist3d-window");
}

}  // namespace
}  // namespace korva::gui::testing
