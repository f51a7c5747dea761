// plotview's windows in its workspace: the box plot and the 3D histogram open at a large share of
// it and never smaller than their bars need; Cascade with the matrix window alone keeps it whole;
// Tile of many windows keeps them inside the workspace and the frame as it was.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/testing/plotview_fixture.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

class WindowSizes : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        app.Frame().setGeometry(0, 0, 1024, 768);
        app.Frame().show();
        ui::process_events();
    }
    QMdiSubWindow* ActiveChild() {
        ui::View* view = app.Frame().active_view();
        return view ? ui::child_window_of(view) : nullptr;
    }
    QMdiArea& Area() { return *app.Frame().findChild<QMdiArea*>(); }
    void ExpectInside(const QMdiSubWindow& child, const std::string& what) {
        const ui::Rect area = ui::child_area(app.Frame());
        EXPECT_GE(child.x(), 0) << what;
        EXPECT_GE(child.y(), 0) << what;
        EXPECT_LE(child.x() + child.width(), area.width()) << what;
        EXPECT_LE(child.y() + child.height(), area.height()) << what;
    }
    void ExpectActiveLarge(const std::string& what) {
        QMdiSubWindow* child = ActiveChild();
        ASSERT_NE(child, nullptr) << what;
        const ui::Rect area = ui::child_area(app.Frame());
        EXPECT_GE(child->width(), area.width() * 3 / 4 - 1) << what;
        EXPECT_GE(child->height(), area.height() * 3 / 4 - 1) << what;
        EXPECT_GE(child->width(), child->minimumSizeHint().width()) << what;
        EXPECT_GE(child->height(), child->minimumSizeHint().height()) << what;
        ExpectInside(*child, what);
    }
    void OpenBoxes() {
        responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
        Send(plotview_ids::kBoxWhisker);
    }
};

TEST_F(WindowSizes, TheBoxPlotAndThe3DHistogramOpenAtALargeShareOfTheWorkspace) {
    Open();
    ExpectActiveLarge("matrix");
    OpenBoxes();
    ASSERT_EQ(app.Frame().caption(*app.Frame().active_view()), "BoxPlot");
    ExpectActiveLarge("box plot");
    responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/hist3d_six.mat");
    Send(ui::kIdFileOpen);
    auto* hist = dynamic_cast<C3DHistView*>(app.Frame().active_view());
    ASSERT_NE(hist, nullptr) << ::testing::PrintToString(responder.box_log());
    ExpectActiveLarge("3D histogram");
    // Its left bar stands whole beside the picture.
    EXPECT_GE(hist->LeftBar().Bar()->height(), hist->LeftBar().Bar()->minimumHeight());
}

TEST_F(WindowSizes, CascadeOfTheMatrixWindowAloneKeepsItUsable) {
    Open();
    Send(ui::kIdWindowCascade);
    QMdiSubWindow* child = ActiveChild();
    ASSERT_NE(child, nullptr);
    const ui::Rect area = ui::child_area(app.Frame());
    EXPECT_GE(child->width(), area.width() * 3 / 4 - 1);
    EXPECT_GE(child->height(), area.height() * 3 / 4 - 1);
    ExpectInside(*child, "matrix");
}

TEST_F(WindowSizes, TileOfSixWindowsKeepsThemInsideTheWorkspaceAndTheFrameItsSize) {
    Open();
    ui::View* matrix = app.Frame().active_view();
    ASSERT_NE(matrix, nullptr);
    OpenBoxes();
    app.Frame().activate(*matrix);
    for (int i = 0; i < 4; ++i) Send(ui::kIdWindowNew);
    int shown = 0;
    for (QMdiSubWindow* child : Area().subWindowList()) shown += child->isVisible() ? 1 : 0;
    ASSERT_GE(shown, 6);
    const QSize frame = app.Frame().size();
    Send(ui::kIdWindowTile);
    EXPECT_EQ(app.Frame().size(), frame);
    for (QMdiSubWindow* child : Area().subWindowList())
        if (child->isVisible()) ExpectInside(*child, child->windowTitle().toStdString());
}

}  // namespace
}  // namespace korva::gui::testing
