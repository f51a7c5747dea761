// The box, 3D and grouped windows on a data file of three variables: A (1..5), B (every value
// missing) and C (one value for every case).
#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/box_plot_object.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
#include "gui/plotview/testing/plotview_fixture.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
using K = ui::ControlAction::Kind;

class EdgeViews : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open(std::string(PLOTVIEW_TESTDATA) + "/edge.dat");
        ASSERT_NE(Matrix(), nullptr);
        ASSERT_EQ(Doc()->m_nVars, 3);
    }
    C3DRotView* Rotation(int x, int y, int z) {
        responder.answer_dialog({select3d_ids::kTemplate,
                                 {{select3d_ids::kX, K::Select, "", {x}},
                                  {select3d_ids::kY, K::Select, "", {y}},
                                  {select3d_ids::kZ, K::Select, "", {z}}},
                                 ui::kIdOk});
        ui::send_command(app.Frame(), plotview_ids::kScatter3D);
        ui::process_events();
        return dynamic_cast<C3DRotView*>(app.Frame().active_view());
    }
};

TEST_F(EdgeViews, ThreeVariablesOpenThe3DPlotButNotTheGroupedPlot) {
    EXPECT_TRUE(app.Frame().command_state(plotview_ids::kScatter3D).enabled);
    responder.answer_box(ui::kIdOk);
    ui::send_command(app.Frame(), plotview_ids::kGroupedPlot);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("At least 4 variables must be available for this graphic"), std::string::npos);
}

// One variable on three axes is accepted. B, every value missing, would leave the cloud empty:
// the open window, asked to take it, says so and keeps its variables.
TEST_F(EdgeViews, OneVariableOnThreeAxesIsAcceptedAndAnAllMissingOneIsSaidAndRefused) {
    C3DRotView* rot = Rotation(0, 0, 0);
    ASSERT_NE(rot, nullptr);
    for (size_t i = 0; i < rot->m_x.size(); ++i) {
        EXPECT_EQ(rot->m_x[i], rot->m_y[i]);
        EXPECT_EQ(rot->m_y[i], rot->m_z[i]);
        EXPECT_EQ(rot->m_drawnLastFrame[i], 1);
    }
    const std::string yName = rot->m_axisNames[1];
    responder.answer_box(ui::kIdOk);
    C3DRotView* again = Rotation(0, 1, 2);
    ASSERT_EQ(again, rot);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("B has no valid value"), std::string::npos) << responder.box_log()[0];
    EXPECT_EQ(rot->m_axisNames[1], yName);
    for (size_t i = 0; i < rot->m_x.size(); ++i) {
        EXPECT_NE(rot->m_y[i], kRotMissing);
        EXPECT_EQ(rot->m_drawnLastFrame[i], 1);
    }
}

TEST_F(EdgeViews, AConstantVariableSitsAtTheSlotBottomAndAMissingOneShowsItsTitleOnly) {
    responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
    ui::send_command(app.Frame(), plotview_ids::kBoxWhisker);
    ui::process_events();
    auto* view = dynamic_cast<CViewGeneral*>(app.Frame().active_view());
    ASSERT_NE(view, nullptr);
    auto* boxes = dynamic_cast<CBoxPlotObject*>(view->Object());
    ASSERT_NE(boxes, nullptr);
    const CBoxPlotData& d = *boxes->Data();
    EXPECT_TRUE(d.Box(1, 0).Empty());  // B: every value missing
    EXPECT_EQ(d.Box(2, 0).count, 5);
    EXPECT_EQ(d.Box(2, 0).minimum, d.Box(2, 0).maximum);
    EXPECT_EQ(Doc()->m_ppCodedValues[2][0], 16300);
    const ui::Dib grab = ui::grab_view(*view);
    // B's cell: the margins colour and the plot area's background, no whisker colour anywhere.
    ui::Rect cell;
    ASSERT_TRUE(boxes->GetCellRect(cell, 1, 0));
    int whiskers = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) whiskers += grab.pixel(x, y) == d.m_pColors[2];
    EXPECT_EQ(whiskers, 0);
    // C's cell: the box at the bottom of its slot, its mean line (drawn over the median) there.
    ASSERT_TRUE(boxes->GetCellRect(cell, 0, 1));
    const int slotBottom = cell.bottom + 1 - 16 - 4;
    int medianRow = -1;
    for (int y = cell.top; y <= cell.bottom && medianRow < 0; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (grab.pixel(x, y) == d.m_pColors[4]) medianRow = y;
    EXPECT_EQ(medianRow, slotBottom);
}

}  // namespace
}  // namespace korva::gui::testing
