// KSV's windows in its workspace: the data table, the statistics and the correlogram open at a
// large share of it (never less than their panes need), Cascade and Tile keep every window whole
// inside it and the frame within the screen, and the data table's columns hold their values.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/new_tab_view.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/child_geometry.h"
#include "platform/ui/qt/painter_dc.h"

namespace korva::ksv {
namespace {

using testing::Click;
using testing::Select;
using testing::SetText;

class WindowSizes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.started);
        Frame().setGeometry(0, 0, 1024, 768);
        Frame().show();
        ui::process_events();
        doc = s.OpenFixture("analysis5.dat");
        ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
    }
    CMainFrame& Frame() { return s.app->Frame(); }
    QMdiSubWindow* ActiveChild() {
        ui::View* view = Frame().active_view();
        return view ? ui::child_window_of(view) : nullptr;
    }
    // The child opened by the command: at least 3/4 of the workspace each way (as far as the
    // cascade leaves room), wholly inside it.
    void ExpectLarge(int command, const std::string& what) {
        ASSERT_TRUE(Frame().send_command(command)) << what;
        ui::process_events();
        ExpectActiveLarge(what);
    }
    void ExpectActiveLarge(const std::string& what) {
        QMdiSubWindow* child = ActiveChild();
        ASSERT_NE(child, nullptr) << what;
        const ui::Rect area = ui::child_area(Frame());
        EXPECT_GE(child->width(), area.width() * 3 / 4 - 1) << what;
        EXPECT_GE(child->height(), area.height() * 3 / 4 - 1) << what;
        EXPECT_GE(child->width(), child->minimumSizeHint().width()) << what;
        EXPECT_GE(child->height(), child->minimumSizeHint().height()) << what;
        ExpectInside(*child, what);
    }
    void ExpectInside(const QMdiSubWindow& child, const std::string& what) {
        const ui::Rect area = ui::child_area(Frame());
        EXPECT_GE(child.x(), 0) << what;
        EXPECT_GE(child.y(), 0) << what;
        EXPECT_LE(child.x() + child.width(), area.width()) << what;
        EXPECT_LE(child.y() + child.height(), area.height()) << what;
    }
    void OpenCorrelations() {
        const int lagEdit = gui::Resources(gui::Program::Ksv).series.lagEdit;
        s.responder.answer_dialog({gui::kSeriesTemplate,
                                   {Select(gui::series_ids::kAvailableList, {0, 1}), Click(gui::series_ids::kAdd),
                                    SetText(lagEdit, "12")},
                                   ui::kIdOk});
        ASSERT_TRUE(Frame().send_command(cmd::kCorrelations));
        ui::process_events();
    }

    testing::KsvSession s;
    CKsvDoc* doc = nullptr;
};

TEST_F(WindowSizes, TheDataTableStatisticsAndCorrelogramOpenAtALargeShareOfTheWorkspace) {
    ExpectLarge(cmd::kDataTable, "data table");
    ExpectLarge(cmd::kStatistics, "statistics");
    OpenCorrelations();
    ExpectActiveLarge("correlations");
}

TEST_F(WindowSizes, CascadeAndTileKeepEveryWindowUsableInsideTheWorkspaceAndTheFrameOnTheScreen) {
    ASSERT_TRUE(Frame().send_command(cmd::kDataTable));
    ASSERT_TRUE(Frame().send_command(cmd::kStatistics));
    OpenCorrelations();
    const QSize frame = Frame().size();
    auto* area = Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    int shown = 0;
    for (QMdiSubWindow* child : area->subWindowList()) shown += child->isVisible() ? 1 : 0;
    ASSERT_GE(shown, 3);
    // Tile sets the windows in rows of a square's side.
    int cols = 1;
    while (cols * cols < shown) ++cols;
    const int rows = (shown + cols - 1) / cols;
    for (const int command : {ui::kIdWindowCascade, ui::kIdWindowTile, ui::kIdWindowCascade}) {
        ASSERT_TRUE(Frame().send_command(command));
        ui::process_events();
        const ui::Rect workspace = ui::child_area(Frame());
        for (QMdiSubWindow* child : area->subWindowList()) {
            if (!child->isVisible()) continue;
            const std::string what = child->windowTitle().toStdString() + " after " + std::to_string(command);
            ExpectInside(*child, what);
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << what;
            EXPECT_GE(child->height(), child->minimumSizeHint().height()) << what;
            // Cascade gives each window the default share, Tile its tile (or what it needs).
            const bool cascade = command == ui::kIdWindowCascade;
            EXPECT_GE(child->width(), cascade ? workspace.width() * 3 / 4 - 1 : workspace.width() / cols - 1) << what;
            EXPECT_GE(child->height(), cascade ? workspace.height() * 3 / 4 - 1 : workspace.height() / rows - 1) << what;
        }
        EXPECT_EQ(Frame().size(), frame);
        EXPECT_LE(Frame().width(), std::max(screen.width(), 1024));
    }
}

TEST_F(WindowSizes, EveryDataTableColumnHoldsItsWidestValueAndTheRowHeadersTheirLabels) {
    ASSERT_TRUE(Frame().send_command(cmd::kDataTable));
    auto* table = dynamic_cast<CNewTabView*>(Frame().active_view());
    ASSERT_NE(table, nullptr);
    ui::RasterDc dc(10, 10);
    dc.select_font(ui::GridView::grid_font(100));
    const TableContents& contents = table->Contents();
    ASSERT_GT(contents.Rows(), 0);
    for (int c = 0; c < contents.Cols(); ++c) {
        // The body cell's text lies 2 pixels in from the left edge and 1 from the right.
        EXPECT_GE(table->col_width(c) - 3, dc.text_extent(contents.col_header(c)).cx) << contents.col_header(c);
        for (int r = 0; r < contents.Rows(); ++r)
            EXPECT_GE(table->col_width(c) - 3, dc.text_extent(contents.cell(r, c)).cx) << contents.cell(r, c);
    }
    for (int r = 0; r < contents.Rows(); ++r)
        EXPECT_GE(table->header_width() - 2, dc.text_extent(contents.row_header(r)).cx) << contents.row_header(r);
}

}  // namespace
}  // namespace korva::ksv
