// The demo's use of the window layer's input, scrolling, activation, captions, view list and
// grid facilities, each checked by its effect: the pixels, the status text, the caption, the
// command run.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>
#include <string>
#include <vector>

#include "gui/demo/demo_test_fixture.h"
#include "gui/demo/settings_dialog.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/grid_view.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/scroll_bar.h"

namespace {

using namespace korva;
using demo::DemoTest;

// One step of a scroll sequence. Both functions take the view, because the page and end positions
// depend on its height.
struct ScrollCase {
    const char* name;
    std::function<void(demo::SceneView&)> act;
    std::function<int(demo::SceneView&)> offset;  // where the scene is afterwards
};

// At this offset the scene's last row lies on the view's bottom edge. It is positive only while
// the view is lower than the scene, which the test asserts first.
int max_offset(demo::SceneView& v) { return demo::kSceneHeight - v.client_height(); }

TEST_F(DemoTest, KeysWheelAndBarScrollTheSceneAndTheShiftedPictureEqualsAWholeRedraw) {
    ASSERT_TRUE(scene->scroll_bar_shown(ui::kSbVert));
    ASSERT_LT(scene->client_height(), demo::kSceneHeight);
    // The cases share one view and run in order, so each offset builds on the one before: 10 after
    // a key press, 40 more for the held key makes 50, and a wheel notch of 30 makes 80. Moving or
    // removing a case changes what the later ones must expect.
    const ScrollCase cases[] = {
        {"down key", [](demo::SceneView& v) { ui::press_key(v, ui::kVkDown); }, [](demo::SceneView&) { return 10; }},
        {"held down key", [](demo::SceneView& v) { ui::hold_key(v, ui::kVkDown, 3); }, [](demo::SceneView&) { return 50; }},
        {"wheel towards the user", [](demo::SceneView& v) { ui::wheel_at(v, 50, 50, -1); }, [](demo::SceneView&) { return 80; }},
        {"up key", [](demo::SceneView& v) { ui::press_key(v, ui::kVkUp); }, [](demo::SceneView&) { return 70; }},
        {"page down", [](demo::SceneView& v) { ui::press_key(v, ui::kVkNext); },
         [](demo::SceneView& v) { return std::min(70 + v.client_height(), max_offset(v)); }},
        {"end", [](demo::SceneView& v) { ui::press_key(v, ui::kVkEnd); }, max_offset},
        {"further down stays", [](demo::SceneView& v) { ui::wheel_at(v, 5, 5, -4); }, max_offset},
        {"home", [](demo::SceneView& v) { ui::press_key(v, ui::kVkHome); }, [](demo::SceneView&) { return 0; }},
        {"bar arrow", [](demo::SceneView& v) { v.scroll_bar(ui::kSbVert)->scroll(ui::kSbLineDown); },
         [](demo::SceneView&) { return 10; }},
        {"bar thumb", [](demo::SceneView& v) { v.scroll_bar(ui::kSbVert)->scroll(ui::kSbThumbTrack, 123); },
         [](demo::SceneView&) { return 123; }},
    };
    for (const ScrollCase& c : cases) {
        c.act(*scene);
        EXPECT_EQ(scene->scene_offset(), c.offset(*scene)) << c.name;
        EXPECT_EQ(scene->scroll_pos(ui::kSbVert), scene->scene_offset()) << c.name;
        // Grabbed before the redraw, so it holds what scrolling left on the screen. The full
        // redraw then has to give the same bits, or the shift left stale or missing rows.
        const ui::Dib shifted = ui::grab_view(*scene);
        scene->redraw();
        EXPECT_EQ(ui::grab_view(*scene).bits, shifted.bits) << c.name;
    }
}

TEST_F(DemoTest, AMarkerMovesWithTheShiftedPicture) {
    ui::click_at(*scene, 60, 100);
    const ui::Dib before = ui::grab_view(*scene);
    ui::press_key(*scene, ui::kVkDown);
    const ui::Dib after = ui::grab_view(*scene);
    int marker_pixels = 0;
    // Scrolling down moves the picture up by kScrollLine, so row y must now show what row y +
    // kScrollLine showed. The last kScrollLine rows are left out, having no counterpart in the
    // earlier image.
    for (int y = 0; y + demo::kScrollLine < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y + demo::kScrollLine)) << x << "," << y;
            marker_pixels += x == 60 - 10 && y >= 80 && y < 100;
        }
    EXPECT_GT(marker_pixels, 0);
}

TEST_F(DemoTest, TheMousePositionIsShownAndADoubleClickTogglesTheMark) {
    ui::move_to(*scene, 30, 40);
    EXPECT_EQ(demo.frame().status_text(1), "30, 40");
    // With the scene 25 rows down, the same mouse point reads 40 + 25 = 65; the column stays 30.
    scene->scroll_scene_to(25);
    ui::move_to(*scene, 30, 40);
    EXPECT_EQ(demo.frame().status_text(1), "30, 65");  // in scene rows
    ui::double_click_at(*scene, 100, 100);
    EXPECT_TRUE(document->marked());
    EXPECT_EQ(scene->hints().back(), demo::kHintMark);
    // The menu action takes its check from the document's state when the commands are updated, so
    // this comes before reading it.
    demo.frame().update_commands();
    EXPECT_TRUE(demo.frame().action(demo::kIdToggleMark)->isChecked());
    // Only the checked item carries a check mark.
    for (int id : {ui::kIdFileNew, ui::kIdFileSaveAs, ui::kIdFilePrint, ui::kIdFileClose, ui::kIdAppExit})
        EXPECT_FALSE(demo.frame().action(id)->isCheckable()) << id;
}

TEST_F(DemoTest, ActivationCaptionsAndTheViewListFollowTheWindows) {
    ui::send_command(demo.frame(), demo::kIdGridWindow);
    ASSERT_NE(demo.frame().active_view(), scene);
    // The document notes its view count at each change: 1 from the fixture's drawing view, 2 with
    // the grid.
    EXPECT_EQ(document->view_counts(), (std::vector<int>{1, 2}));
    demo.frame().activate(*scene);
    EXPECT_EQ(demo.frame().status_text(0), "Drawing of Demo");
    // Queued before the command, since the dialog takes its answer while the command runs.
    responder.answer_dialog({demo::kDlgSettings, {{demo::kIdcTitle, ui::ControlAction::Kind::SetText, "Wave 4", {}}}, ui::kIdOk});
    ui::send_command(demo.frame(), demo::kIdSettings);
    EXPECT_EQ(demo.frame().caption(*scene), "Wave 4");
    demo.frame().close_view(*demo.frame().views_beside(*scene).front());
    ui::process_events();
    EXPECT_EQ(document->view_counts(), (std::vector<int>{1, 2, 1}));
}

TEST_F(DemoTest, GridColumnsStylesBarsAndScrollBars) {
    ui::send_command(demo.frame(), demo::kIdGridWindow);
    auto* grid = dynamic_cast<ui::GridView*>(demo.frame().active_view());
    ASSERT_NE(grid, nullptr);
    // Drops the requests of earlier paints, so the column check below sees those made from this
    // redraw on.
    document->clear_asked();
    grid->redraw();
    const ui::Dib image = ui::grab_view(*grid);
    // Header column 48 wide, first column 90: row 0 is a title cell over columns 0 and 1 in its
    // own background; column 2 starts at 48 + 90 + 60 and is drawn as a bar (row 1: 2 tenths).
    EXPECT_EQ(image.pixel(48 + 5, 18 + 2), ui::rgb(255, 255, 200));
    // The header and row 0 take 18 pixels each, so row 1 starts at 36 and 9 more is its middle,
    // clear of the 3 pixels the bar leaves free above and below.
    EXPECT_EQ(image.pixel(48 + 90 + 60 + 4, 2 * 18 + 9), ui::rgb(0, 0, 200));
    EXPECT_EQ(image.pixel(48 + 90 + 60 + 30, 2 * 18 + 9), ui::rgb(255, 255, 255));
    // The document draws the bar column itself, so the grid has no need of its text.
    for (auto [row, col] : document->asked()) EXPECT_NE(col, demo::kBarColumn);
    // A page is one row less than the view shows, which keeps one row in sight across the step.
    const int page = grid->visible_rows(grid->client_height()) - 1;
    grid->scroll_bar(ui::kSbVert)->scroll(ui::kSbPageDown);
    EXPECT_EQ(grid->top_row(), page);
    ui::wheel_at(*grid, 100, 100, 1);
    EXPECT_EQ(grid->top_row(), page - 3);
    grid->scroll_bar(ui::kSbHorz)->scroll(ui::kSbBottom);
    // Columns count from 0, so the last of 40 is 39, and the bar's end brings it to the left edge.
    EXPECT_EQ(grid->left_col(), 39);
}

}  // namespace
