// plotview's windows in its workspace: the box plot and the 3D histogram open at a large share of
// it and never smaller than their bars need; Cascade with the matrix window alone keeps it whole;
// Tile of many windows keeps them inside the workspace and the frame as it was.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include "gui/plotview/box_plot_dlg.h"
#include "gui/plotview/hist3d_view.h"
#include "gui/plotview/plotview_ids.h"
#include "gui/plotview/rot3d_ctrl_view.h"
#include "gui/plotview/rot3d_view.h"
#include "gui/plotview/select_3d_vars_dlg.h"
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

// Six windows tiled in the program's start-size workspace: the rotation window is given less
// than its pane and plot need, and keeps what they need (moved back inside); the pane keeps its
// form's width, its controls whole.
TEST_F(PlotviewRun, TileAtTheStartSizeKeepsTheRotationPaneItsWidth) {
    Start();
    Open();
    ui::View* matrix = app.Frame().active_view();
    ASSERT_NE(matrix, nullptr);
    responder.answer_dialog({select3d_ids::kTemplate, {}, ui::kIdOk});
    Send(plotview_ids::kScatter3D);
    auto* rot = dynamic_cast<C3DRotView*>(app.Frame().active_view());
    ASSERT_NE(rot, nullptr);
    C3DCtrlView* pane = nullptr;
    for (ui::View* v : app.Frame().views_beside(*rot))
        if (auto* p = dynamic_cast<C3DCtrlView*>(v)) pane = p;
    ASSERT_NE(pane, nullptr);
    const int paneWidth = pane->width();
    ASSERT_GE(paneWidth, pane->form_size().cx);
    // The 2D companion, the box plot with its zoom, the grouped plot: six windows.
    pane->controls().click(rot_pane_ids::k2DView);
    ui::process_events();
    app.Frame().activate(*matrix);
    responder.answer_dialog({box_dlg_ids::kTemplate, {}, ui::kIdOk});
    Send(plotview_ids::kBoxWhisker);
    Send(plotview_ids::kZoom);
    app.Frame().activate(*matrix);
    OpenSurveyGroupedPlot();
    QMdiArea& area = *app.Frame().findChild<QMdiArea*>();
    int shown = 0;
    for (QMdiSubWindow* child : area.subWindowList()) shown += child->isVisible() ? 1 : 0;
    ASSERT_GE(shown, 6);
    Send(ui::kIdWindowTile);
    EXPECT_EQ(pane->width(), paneWidth);
    EXPECT_GE(rot->width(), rot->minimumWidth());
    QWidget* start = pane->controls().control(rot_pane_ids::kStart);
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(pane->rect().contains(QRect(start->pos(), start->size())));
    QMdiSubWindow* child = ui::child_window_of(rot);
    ASSERT_NE(child, nullptr);
    EXPECT_GE(child->width(), child->minimumSizeHint().width());
    const ui::Rect room = ui::child_area(app.Frame());
    EXPECT_LE(child->x() + child->width(), room.width());
    EXPECT_GE(child->x(), 0);
}

// At the program's own start size the 3D histogram's window is lower than its left bar: the bar
// keeps its width and scrolls, down to the Center arrows at its foot.
TEST_F(PlotviewRun, AtTheStartSizeThe3DHistogramsBarScrollsToItsLastControl) {
    Start();
    responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat");
    Send(ui::kIdFileOpen);
    auto* hist = dynamic_cast<C3DHistView*>(app.Frame().active_view());
    ASSERT_NE(hist, nullptr) << ::testing::PrintToString(responder.box_log());
    QWidget* bar = hist->LeftBar().Bar();
    ASSERT_NE(bar, nullptr);
    auto* holder = qobject_cast<QScrollArea*>(bar->parentWidget() ? bar->parentWidget()->parentWidget() : nullptr);
    ASSERT_NE(holder, nullptr);
    ASSERT_LT(holder->height(), bar->minimumHeight());
    EXPECT_EQ(bar->width(), bar->minimumWidth());
    QScrollBar* scroll = holder->verticalScrollBar();
    ASSERT_TRUE(scroll->isVisible());
    EXPECT_EQ(holder->width(), bar->width() + scroll->width());
    QWidget* last = hist->LeftBar().Controls()->control(hist3d_ids::kMoveY);
    ASSERT_NE(last, nullptr);
    auto shownWhole = [&] {
        const QRect r(last->mapTo(holder->viewport(), QPoint(0, 0)), last->size());
        return holder->viewport()->rect().contains(r);
    };
    EXPECT_FALSE(shownWhole());
    // The bar's own scroll bar, pressed at its lower arrow until it stops.
    for (int i = 0; i < 100 && scroll->value() < scroll->maximum(); ++i)
        ui::click_at(*scroll, scroll->width() / 2, scroll->height() - 3, ui::MouseButton::kLeft);
    ui::process_events();
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_TRUE(shownWhole());
}

// A workspace with room for the whole bar opens the window with no scroll bar beside it.
TEST_F(WindowSizes, TheBarOfALargeWindowStandsWholeWithoutAScrollBar) {
    responder.answer_file(std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat");
    Send(ui::kIdFileOpen);
    auto* hist = dynamic_cast<C3DHistView*>(app.Frame().active_view());
    ASSERT_NE(hist, nullptr);
    QWidget* bar = hist->LeftBar().Bar();
    auto* holder = qobject_cast<QScrollArea*>(bar->parentWidget()->parentWidget());
    ASSERT_NE(holder, nullptr);
    EXPECT_GE(bar->height(), bar->minimumHeight());
    ui::process_events();
    EXPECT_FALSE(holder->verticalScrollBar()->isVisible());
    EXPECT_EQ(holder->width(), bar->width());
}

}  // namespace
}  // namespace korva::gui::testing
