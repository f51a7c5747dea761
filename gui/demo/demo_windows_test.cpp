// The demo's use of the layer's trackers, popup menus, form views, owner-drawn lists, tabs added
// to an open window and modeless windows, each checked by its effect: the pixels, the notice
// received, the command run.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <string>
#include <vector>

#include "gui/demo/demo_form.h"
#include "gui/demo/demo_test_fixture.h"
#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/cursors.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/text_view.h"

namespace {

using namespace korva;
using demo::DemoTest;
using ui::ControlAction;

// The inside of the scene's figure, filled with the document's colour.
ui::ColorRef figure_colour(demo::SceneView& scene) {
    const ui::Dib image = ui::grab_view(scene);
    return image.pixel(image.width / 2, 120 - scene.scene_offset());
}

TEST_F(DemoTest, BrushRectangleIsDrawnMovedByItsHandlesAndEndsCleanlyOutsideTheView) {
    EXPECT_TRUE(ui::send_command(demo.frame(), demo::kIdBrushMode));
    EXPECT_TRUE(demo.frame().command_state(demo::kIdBrushMode).checked);
    ui::drag(*scene, {40, 60}, {120, 110});
    EXPECT_FALSE(scene->brush().tracking());
    EXPECT_EQ(scene->brush().rect, (ui::Rect{40, 60, 120, 110}));
    // Drawn with its handles: the corner squares are black.
    EXPECT_EQ(ui::grab_view(*scene).pixel(42, 62), 0u);
    EXPECT_EQ(ui::grab_view(*scene).pixel(117, 107), 0u);
    // The cursor tells the handle under the mouse.
    ui::move_to(*scene, 42, 62);
    EXPECT_EQ(ui::widget_cursor(*scene), ui::CursorKind::kSizeNwSe);
    ui::move_to(*scene, 80, 62);
    EXPECT_EQ(ui::widget_cursor(*scene), ui::CursorKind::kSizeVertical);

    // The bottom-right handle resizes.
    ui::drag(*scene, {117, 107}, {150, 130});
    EXPECT_EQ(scene->brush().rect, (ui::Rect{40, 60, 153, 133}));
    // Released far outside the view: tracking ends, the rectangle stops at the view's edge.
    ui::drag(*scene, {150, 130}, {5000, 5000});
    EXPECT_FALSE(scene->brush().tracking());
    EXPECT_EQ(scene->brush().rect.right, scene->client_width() - 1 + 3);
    EXPECT_EQ(scene->brush().rect.bottom, scene->client_height() - 1 + 3);
    // Out of brush mode a click marks again and the rectangle is not drawn.
    ui::send_command(demo.frame(), demo::kIdBrushMode);
    EXPECT_NE(ui::grab_view(*scene).pixel(42, 62), 0u);
}

TEST_F(DemoTest, PopupMenuOnTheSceneRunsTheChosenCommand) {
    responder.answer_popup(demo::kIdToggleMark);
    ui::click_at(*scene, 50, 50, ui::MouseButton::kRight);
    EXPECT_TRUE(document->marked());
    EXPECT_EQ(figure_colour(*scene), ui::rgb(200, 0, 0));
    responder.answer_popup(demo::kIdBrushMode);
    ui::click_at(*scene, 50, 50, ui::MouseButton::kRight);
    EXPECT_TRUE(scene->brush_mode());
    responder.answer_popup(0);  // dismissed
    ui::click_at(*scene, 50, 50, ui::MouseButton::kRight);
    EXPECT_TRUE(scene->brush_mode());
    EXPECT_EQ(responder.popup_log(), (std::vector<std::string>{"Scene", "Scene", "Scene"}));
}

TEST_F(DemoTest, FormViewTabDrivesTheDocumentThroughItsControls) {
    ui::send_command(demo.frame(), demo::kIdFormWindow);
    auto* form = dynamic_cast<demo::DemoForm*>(demo.frame().active_view());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(&form->document(), document);
    EXPECT_EQ(demo.frame().tab_name(*form), "Controls");
    EXPECT_EQ(form->controls().text(demo::kIdcFormTitle), "Demo");

    // The title is taken when the edit loses the focus, and every view hears of it.
    form->controls().play({demo::kIdcFormTitle, ControlAction::Kind::LeaveEdit, "Wave 4", {}});
    EXPECT_EQ(document->title(), "Wave 4");
    EXPECT_EQ(scene->hints().back(), demo::kHintTitle);
    form->controls().click(demo::kIdcFormMark);
    EXPECT_TRUE(document->marked());
    ui::send_command(demo.frame(), demo::kIdToggleMark);  // from the menu: the check box follows
    EXPECT_FALSE(form->controls().checked(demo::kIdcFormMark));

    // The owner-drawn list shows each colour's swatch; a double click on an item colours the figure.
    auto* list = qobject_cast<QListWidget*>(form->controls().control(demo::kIdcColours));
    ASSERT_NE(list, nullptr);
    ui::process_events();
    const ui::Rect blue = form->controls().item_rect(demo::kIdcColours, 1);
    EXPECT_EQ(blue.height(), demo::kColourItemHeight);
    EXPECT_EQ(ui::grab_window(*list->viewport()).pixel(blue.left + 10, blue.top + 10), ui::rgb(0, 0, 200));
    ui::double_click_at(*list->viewport(), blue.left + 10, blue.top + 10);
    EXPECT_EQ(document->colour(), ui::rgb(0, 0, 200));
    EXPECT_EQ(figure_colour(*scene), ui::rgb(0, 0, 200));

    // The button adds a report tab to the open window.
    form->controls().click(demo::kIdcAddReport);
    auto* report = dynamic_cast<ui::TextView*>(demo.frame().active_view());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(demo.frame().tab_name(*report), "Report");
    EXPECT_EQ(report->text().substr(0, 13), "Title: Wave 4");
    EXPECT_EQ(demo.frame().views_beside(*form).size(), 2u);
}

TEST_F(DemoTest, InformationWindowPaintsItsLinesAndIsMadeAnewAfterClosing) {
    demo::InfoWindow& info = demo.info_window();
    EXPECT_FALSE(info.exists());
    ui::send_command(demo.frame(), demo::kIdInfoWindow);
    ASSERT_TRUE(info.exists());
    EXPECT_TRUE(demo.frame().command_state(demo::kIdInfoWindow).checked);
    // Text in the first line, nothing below the third.
    const ui::Dib painted = info.capture();
    int dark_first = 0, dark_below = 0;
    for (int y = 0; y < painted.height; ++y)
        for (int x = 0; x < painted.width; ++x) {
            if (painted.pixel(x, y) == 0xFFFFFF) continue;
            if (y < demo::kInfoLineHeight) ++dark_first;
            else if (y >= 3 * demo::kInfoLineHeight) ++dark_below;
        }
    EXPECT_GT(dark_first, 10);
    EXPECT_EQ(dark_below, 0);

    info.window()->close();
    ui::process_events();
    EXPECT_FALSE(info.exists());
    EXPECT_FALSE(demo.frame().command_state(demo::kIdInfoWindow).checked);
    // A scripted answer closes the new window as soon as it shows.
    responder.answer_window({demo::kInfoTemplate, {}, ui::kIdCancel});
    ui::send_command(demo.frame(), demo::kIdInfoWindow);
    EXPECT_FALSE(info.exists());
    ui::send_command(demo.frame(), demo::kIdInfoWindow);
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(responder.window_log(), (std::vector<int>{demo::kInfoTemplate, demo::kInfoTemplate, demo::kInfoTemplate}));
}

TEST_F(DemoTest, ToolbarShowsTheLayersImagesAndTheDemosOwnInItsOrder) {
    ui::MainFrame& frame = demo.frame();
    EXPECT_EQ(frame.toolbar_buttons(demo::kDemoToolbar),
              (std::vector<int>{ui::kIdFileNew, ui::kIdFileSaveAs, 0, ui::kIdEditCopy, ui::kIdFilePrint, 0,
                                demo::kIdBrushMode, 0, ui::kIdHelp}));
    // The brush's own image: a handle in the top-left corner.
    const QImage brush = frame.action(demo::kIdBrushMode)->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(brush.pixel(2, 2) & 0xFFFFFF, 0u);
    EXPECT_FALSE(frame.action(ui::kIdFileNew)->icon().isNull());
    // Its button is the menu's command.
    frame.action(demo::kIdBrushMode)->trigger();
    EXPECT_TRUE(scene->brush_mode());
    ui::send_command(frame, ui::kIdViewToolbar);
    EXPECT_FALSE(frame.toolbar_visible(demo::kDemoToolbar));
}

}  // namespace
