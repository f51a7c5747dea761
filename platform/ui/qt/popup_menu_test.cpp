// Popup menus: the scripted choice comes back, a choice the menu cannot give (disabled, not in it)
// is refused and recorded, and a menu without commands shows nothing; message boxes log their
// buttons and icon.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/popup_menu.h"

namespace {

using namespace korva::ui;

class PopupTest : public testing::Test {
protected:
    PopupTest() { session.responder = &responder; }
    ScriptedResponder responder;
    UiSession session;
    QWidget owner;
    const Menu list_menu{"List series operations", {{32993, "Change name"}, {32994, "Delete series"}}};
};

TEST_F(PopupTest, TheScriptedChoiceComesBackAndIsLogged) {
    responder.answer_popup(32994);
    EXPECT_EQ(track_popup_menu(session, list_menu, owner, {10, 10}), 32994);
    responder.answer_popup(0);
    EXPECT_EQ(track_popup_menu(session, list_menu, owner, {10, 10}), 0);
    EXPECT_EQ(responder.popup_log(), (std::vector<std::string>{"List series operations", "List series operations"}));
    EXPECT_TRUE(responder.unanswered().empty());
    EXPECT_TRUE(responder.all_used());
}

TEST_F(PopupTest, AChoiceTheMenuCannotGiveIsRefused) {
    const Menu with_sub{"Colours", {{32877, "Colors"}, {0, "More", false, {{32850, "Colors and forms for cases"}}}}};
    responder.answer_popup(32850);  // inside the submenu: fine
    EXPECT_EQ(track_popup_menu(session, with_sub, owner, {0, 0}), 32850);
    responder.answer_popup(32877);  // disabled by the state
    const auto state = [](int id) { return CommandState{id != 32877, false}; };
    EXPECT_EQ(track_popup_menu(session, with_sub, owner, {0, 0}, state), 0);
    responder.answer_popup(4242);  // not in the menu
    EXPECT_EQ(track_popup_menu(session, with_sub, owner, {0, 0}), 0);
    EXPECT_EQ(responder.unanswered().size(), 2u);
    // Nothing queued: dismissed, and recorded.
    EXPECT_EQ(track_popup_menu(session, with_sub, owner, {0, 0}), 0);
    EXPECT_EQ(responder.unanswered().size(), 3u);
}

TEST_F(PopupTest, AMenuWithoutItemsShowsNothingAndChoosesNothing) {
    responder.answer_popup(32993);
    EXPECT_EQ(track_popup_menu(session, Menu{"Empty", {}}, owner, {5, 5}), 0);
    EXPECT_EQ(track_popup_menu(session, Menu{"Separators", {{0, ""}, {0, ""}}}, owner, {5, 5}), 0);
    EXPECT_TRUE(responder.popup_log().empty());
    EXPECT_FALSE(responder.all_used());  // the answer stays for a menu that shows
    // Without a responder an empty menu returns at once too.
    UiSession live;
    EXPECT_EQ(track_popup_menu(live, Menu{"Empty", {}}, owner, {5, 5}), 0);
}

TEST(MessageBoxFlags, TheIconAndButtonsOfEveryBoxAreLogged) {
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    responder.answer_box(kIdOk);
    EXPECT_EQ(message_box(session, "You have nothing to zoom!", "Zoom", kMbOk | kMbIconInformation), kIdOk);
    EXPECT_EQ(message_box(session, "Impossible directly", "Trend", kMbOkCancel | kMbIconInformation), kIdCancel);
    EXPECT_EQ(responder.box_flags(), (std::vector<int>{kMbIconInformation, kMbOkCancel | kMbIconInformation}));
}

}  // namespace
