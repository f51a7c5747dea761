// What the frame tells its views and documents: which view became active, the captions of child
// windows set after they opened, the document's view-list hook, and menu items that show a check
// mark only while their command is checked.
#include <gtest/gtest.h>

#include <QAction>
#include <string>
#include <vector>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

// Drives a frame with a document and views that record what they are told, then compares the
// records. The fixture's one template makes both classes, so each test opens template 0, acts on
// the frame and reads the counts, the log or the menu actions. The views of a test append to one
// shared log, which therefore also shows the order between them. After close_view the tests run
// process_events before they look at the results.
constexpr int kIdMark = 32810;

class CountingDocument : public Document {
public:
    void on_changed_view_list() override { counts.push_back(static_cast<int>(views().size())); }
    bool on_command(int id) override {
        if (id != kIdMark) return false;
        marked = !marked;
        return true;
    }
    bool on_update_command(int id, CommandState& state) override {
        if (id != kIdMark) return false;
        state.enabled = true;
        state.checked = marked;
        return true;
    }
    std::vector<int> counts;
    bool marked = false;
};

class ActivationView : public View {
public:
    ActivationView(Document& d, std::vector<std::string>& log, std::string name)
        : View(d), log_(log), name_(std::move(name)) {}
    void on_draw(Dc&) override {}
    void on_activate_view(bool active, View* activated, View* deactivated) override {
        // A view that loses activation to another logs "view1 off was", being the deactivated
        // argument; the gaining one logs "view2 on self".
        log_.push_back(name_ + (active ? " on" : " off") + (activated == this ? " self" : "") +
                       (deactivated == this ? " was" : ""));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class FrameViewsTest : public testing::Test {
protected:
    FrameViewsTest()
        : frame(session, {{"&File", {{kIdFileNew, "&New"}, {kIdMark, "&Mark"}, {kIdFileClose, "&Close"}, {kIdAppExit, "E&xit"}}}}) {
        DocTemplate t;
        t.make_document = [] { return std::make_unique<CountingDocument>(); };
        // Names count up from view1 in order of creation, which the expected logs rely on.
        t.make_view = [this](Document& d) -> View* { return new ActivationView(d, log, "view" + std::to_string(++made)); };
        frame.add_template(std::move(t));
        frame.resize(800, 600);
        frame.show();
    }

    // The frame's constructor takes the session, and members are built in declaration order, so
    // session must stay above frame.
    UiSession session;
    MainFrame frame;
    std::vector<std::string> log;
    int made = 0;
};

TEST_F(FrameViewsTest, ActivationTellsTheViewsThatGainAndLoseIt) {
    auto* document = static_cast<CountingDocument*>(frame.open_new(0));
    ASSERT_NE(document, nullptr);
    View* first = frame.active_view();
    EXPECT_EQ(log, (std::vector<std::string>{"view1 on self"}));
    log.clear();
    View* second = frame.new_window(*first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame.active_view(), second);
    // The order is part of the check: the losing view hears first, then the gaining one.
    EXPECT_EQ(log, (std::vector<std::string>{"view1 off was", "view2 on self"}));
    log.clear();
    frame.activate(*first);
    frame.activate(*first);  // already active: no word
    EXPECT_EQ(log, (std::vector<std::string>{"view2 off was", "view1 on self"}));
    log.clear();
    frame.close_view(*first);
    process_events();
    EXPECT_EQ(frame.active_view(), second);
    // The closed view logs no "off" of its own; just the survivor hears.
    EXPECT_EQ(log, (std::vector<std::string>{"view2 on self"}));
}

TEST_F(FrameViewsTest, CaptionsChangeAfterOpeningAndTheViewListHookCounts) {
    auto* document = static_cast<CountingDocument*>(frame.open_new(0));
    ASSERT_NE(document, nullptr);
    View& view = *frame.active_view();
    frame.set_caption(view, "Series 1 - Graphics");
    EXPECT_EQ(frame.caption(view), "Series 1 - Graphics");
    View* second = frame.new_window(view);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame.caption(view), "Series 1 - Graphics");
    EXPECT_EQ(document->counts, (std::vector<int>{1, 2}));
    frame.close_view(*second);
    process_events();
    // The hook sees the list after the change: 1 at opening, 2 with the second window, 1 again
    // once that one is gone.
    EXPECT_EQ(document->counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(FrameViewsTest, OnlyACheckedCommandShowsACheckMark) {
    frame.open_new(0);
    frame.update_commands();
    for (int id : {kIdFileNew, kIdMark, kIdFileClose, kIdAppExit}) {
        ASSERT_NE(frame.action(id), nullptr);
        EXPECT_FALSE(frame.action(id)->isCheckable()) << id;  // no empty check box beside it
    }
    send_command(frame, kIdMark);
    frame.update_commands();
    EXPECT_TRUE(frame.action(kIdMark)->isCheckable());
    EXPECT_TRUE(frame.action(kIdMark)->isChecked());
    EXPECT_FALSE(frame.action(kIdFileClose)->isCheckable());
    // Choosing the checked item runs its command once, and then its mark goes.
    frame.action(kIdMark)->trigger();
    frame.update_commands();
    // The mark was set, so one run clears it; a second run would set it again and both checks
    // would fail.
    EXPECT_FALSE(frame.action(kIdMark)->isCheckable());
    EXPECT_FALSE(frame.action(kIdMark)->isChecked());
}

}  // namespace
