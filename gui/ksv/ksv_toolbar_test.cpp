// The main window's toolbar (its places, commands and images) and its status panes.
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QToolBar>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_toolbar.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/shared/dialogs/about_dialog.h"

namespace korva::ksv {
namespace {

TEST(KsvToolbar, SixteenPlacesInOrderEachCommandWithAnImageOfItsOwn) {
    testing::KsvSession s;
    ASSERT_TRUE(s.started);
    CMainFrame& f = s.app->Frame();
    const std::vector<int> expected = {57601, 57604, 0, 57634, 57607, 0, 32878, 32819, 32818, 32774,
                                       0, 32844, 32846, 32853, 0, 57664};
    EXPECT_EQ(f.toolbar_buttons(kToolbarId), expected);
    EXPECT_TRUE(f.toolbar_visible(kToolbarId));
    // The one bar: the menus put no buttons of their own anywhere.
    EXPECT_EQ(f.findChildren<QToolBar*>().size(), 1u);
    std::vector<QImage> images;
    for (int id : expected) {
        if (id == 0) continue;
        QAction* action = f.action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_FALSE(action->icon().isNull()) << id;
        const QImage image = action->icon().pixmap(16, 15).toImage();
        for (const QImage& other : images) EXPECT_NE(image, other) << id;  // each command its own image
        images.push_back(image);
    }
    EXPECT_EQ(images.size(), 12u);
}

// With no file open, before any menu is opened: only Open and About can do anything.
TEST(KsvToolbar, AtStartOnlyTheButtonsOfCommandsThatCanRunAreEnabled) {
    testing::KsvSession s;
    ASSERT_TRUE(s.started);
    ui::process_events();
    CMainFrame& f = s.app->Frame();
    std::vector<int> enabled;
    for (int id : f.toolbar_buttons(kToolbarId))
        if (id != 0 && f.action(id)->isEnabled()) enabled.push_back(id);
    EXPECT_EQ(enabled, (std::vector<int>{ui::kIdFileOpen, ui::kIdAppAbout}));
}

TEST(KsvToolbar, AButtonSendsItsCommand) {
    testing::KsvSession s;
    s.OpenFixture();
    CMainFrame& f = s.app->Frame();
    // About from the bar opens the About box (scripted: its answer is logged).
    s.responder.answer_dialog({gui::kAboutTemplate, {}, ui::kIdOk});
    f.action(ui::kIdAppAbout)->trigger();
    EXPECT_TRUE(s.responder.all_used());
    EXPECT_TRUE(s.responder.unanswered().empty());
}

TEST(KsvStatusBar, FourPanesTheReadOutsTwiceTheWidthOfTheirBlankTexts) {
    testing::KsvSession s;
    CMainFrame& f = s.app->Frame();
    const int nine = f.status_text_width(std::string(9, ' ')), eight = f.status_text_width(std::string(8, ' '));
    ASSERT_GT(eight, 0);
    struct Pane {
        int id, width;
        std::string text;
    };
    const Pane panes[] = {{0, -1, ""}, {32778, 2 * nine, std::string(9, ' ')}, {32779, 2 * eight, std::string(8, ' ')},
                          {32780, 0, std::string(8, ' ')}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.status_pane_id(i), panes[i].id) << i;
        EXPECT_EQ(f.status_pane_width(i), panes[i].width) << i;
        EXPECT_EQ(f.status_text(i), panes[i].text) << i;
    }
    EXPECT_EQ(f.status_pane_id(4), 0);  // no fifth
}

}  // namespace
}  // namespace korva::ksv
