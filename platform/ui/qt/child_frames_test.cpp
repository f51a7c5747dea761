// Child windows of split or tabbed views: the template's layout builds every view in one child
// window, a click or a tab makes a pane's view the active one (and so the first to get commands),
// Window New copies the whole layout, and a child window closes with all its views, the document
// with the last of them. On an open child: a tab added (it gets the commands, has its name,
// closes with the child), the child hidden and shown again, and dialog bars docked beside the
// views, whose controls report to their owner and which go with the child window.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <algorithm>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/child_client.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/pane_frames.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

constexpr int kIdWhoAmI = 32800;

// Adds nothing to Document, since the tests look only at its views and at how long it lives.
class PaneDocument : public Document {};

// Takes kIdWhoAmI and writes its name where the test reads it.
class NamedView : public View, public ControlOwner {
public:
    // The answer is held by reference, so all views of one test write into the same fixture
    // string.
    NamedView(Document& d, std::string name, std::string& answer) : View(d), name_(std::move(name)), answer_(answer) {}
    void on_draw(Dc&) override {}
    bool on_command(int id) override {
        // Declining every other number lets it go on to the next target, so the frame's own
        // commands still work while this view is active.
        if (id != kIdWhoAmI) return false;
        answer_ = name_;
        return true;
    }
    const std::string& name() const { return name_; }
    // Keeps the control numbers in order of arrival, so a test can see both which control reported
    // and how often.
    void on_notice(const ControlNotice& notice) override { notices.push_back(notice.control_id); }
    std::vector<int> notices;

private:
    std::string name_;
    std::string& answer_;
};

// Holds one shown frame per test and the helpers that build templates for it. A test registers a
// layout with add() or plain(), passes the number it gets to open_new(), and then asks who() to
// learn which view receives commands.
class ChildFrameTest : public testing::Test {
protected:
    ChildFrameTest() : frame(session, {{"&File", {{kIdFileClose, "&Close"}}}}) {
        frame.resize(800, 600);
        frame.show();
    }

    PaneLayout pane(const std::string& name) {
        PaneLayout p;
        p.name = name;
        // The name is captured by value because the maker runs later, when the child opens, and
        // again for each copy that Window New makes.
        p.make_view = [this, name](Document& d) -> View* { return new NamedView(d, name, answer); };
        return p;
    }
    int add(PaneLayout layout) {
        DocTemplate t;
        t.make_document = [] { return std::make_unique<PaneDocument>(); };
        t.panes = std::move(layout);
        return frame.add_template(std::move(t));
    }
    // A list beside a stack of two plots: the three-pane window.
    int three_panes() {
        PaneLayout stack{PaneLayout::Kind::kStacked, "", {}, {pane("upper"), pane("lower")}};
        // The panes come out in the order list, upper, lower, which is the order the tests index
        // views_beside() by.
        return add({PaneLayout::Kind::kSideBySide, "", {}, {pane("list"), stack}, {200, 500}});
    }
    std::string who() {
        // Cleared first, so that a command no view took reads as "" and not as the name from an
        // earlier call.
        answer.clear();
        send_command(frame, kIdWhoAmI);
        return answer;
    }
    // The cast relies on all views in these tests being NamedView; a template that makes another
    // kind of view must not be passed through here.
    static std::string name_of(View* v) { return v ? static_cast<NamedView*>(v)->name() : "none"; }
    std::function<View*(Document&)> maker(const std::string& name) { return pane(name).make_view; }
    int plain() {
        DocTemplate t;
        t.make_document = [] { return std::make_unique<PaneDocument>(); };
        // Sets make_view in place of panes, so the view has no split or tab row around it.
        t.make_view = maker("plain");
        return frame.add_template(std::move(t));
    }
    // A tab row with a single tab, for the tests that add more to it.
    int info_tabs() { return add({PaneLayout::Kind::kTabs, "", {}, {pane("Info")}}); }

    // The session must be declared before the frame, whose constructor takes it, since members are
    // built in the order of declaration.
    UiSession session;
    MainFrame frame;
    std::string answer;
};

TEST_F(ChildFrameTest, ThreePanesLiveInOneChildAndAClickActivatesAPane) {
    Document* document = frame.open_new(three_panes());
    ASSERT_NE(document, nullptr);
    process_events();
    // One child window, yet three views, because each pane's view is attached to the same
    // document.
    ASSERT_EQ(document->views().size(), 3u);
    View* list = frame.active_view();
    ASSERT_EQ(name_of(list), "list");
    const std::vector<View*> beside = frame.views_beside(*list);
    ASSERT_EQ(beside.size(), 3u);
    EXPECT_EQ(name_of(beside[1]), "upper");
    EXPECT_EQ(name_of(beside[2]), "lower");
    EXPECT_EQ(who(), "list");

    // A point just inside the lower pane's corner; the click alone must move the activation, as no
    // command is sent before the check.
    click_at(*beside[2], 3, 3);
    EXPECT_EQ(frame.active_view(), beside[2]);
    EXPECT_EQ(who(), "lower");
    // The stack sits beside the list with the sizes the layout gave.
    EXPECT_GT(beside[1]->width(), list->width());
    // Stacked panes have the same width and divide the height, so each of them is lower than the
    // list, which has the full height.
    EXPECT_EQ(beside[1]->width(), beside[2]->width());
    EXPECT_LT(beside[1]->height(), list->height());
}

TEST_F(ChildFrameTest, APaneMarkedToStartActiveGetsTheCommandsOfANewChildAndOfItsCopies) {
    PaneLayout lower = pane("lower");
    // Without this mark the first pane, the list, would start active, as it does in the three-pane
    // test above.
    lower.starts_active = true;
    PaneLayout stack{PaneLayout::Kind::kStacked, "", {}, {pane("upper"), lower}};
    Document* document = frame.open_new(add({PaneLayout::Kind::kSideBySide, "", {}, {pane("list"), stack}}));
    ASSERT_NE(document, nullptr);
    process_events();
    EXPECT_EQ(name_of(frame.active_view()), "lower");
    EXPECT_EQ(who(), "lower");
    View* first = frame.active_view();

    // Activation is moved away from the marked pane before copying, so the copy's active pane must
    // come from the layout's mark and not from the pane last used in the first child.
    click_at(*frame.views_beside(*first)[0], 3, 3);
    ASSERT_EQ(name_of(frame.active_view()), "list");
    send_command(frame, kIdWindowNew);
    process_events();
    ASSERT_EQ(document->views().size(), 6u);
    EXPECT_EQ(name_of(frame.active_view()), "lower");
    // Same name but a different view, so the active one belongs to the new child.
    EXPECT_NE(frame.active_view(), first);
}

TEST_F(ChildFrameTest, WindowNewCopiesTheLayoutAndClosingGoesChildByChild) {
    Document* document = frame.open_new(three_panes());
    ASSERT_NE(document, nullptr);
    View* first = frame.active_view();
    send_command(frame, kIdWindowNew);
    ASSERT_EQ(document->views().size(), 6u);
    View* second = frame.active_view();
    ASSERT_NE(second, first);
    // The copy starts on its own first pane, a new view with the same name as the original's.
    EXPECT_EQ(name_of(second), "list");

    // Closing one pane's child window takes its three views; the other child keeps the document.
    frame.close_view(*frame.views_beside(*second)[1]);
    // Pending events are run before counting, so that deferred work of the closing is done.
    process_events();
    ASSERT_EQ(frame.documents().size(), 1u);
    EXPECT_EQ(document->views().size(), 3u);
    EXPECT_EQ(frame.views_beside(*first).size(), 3u);

    // Closed through another pane than before (2 here, 1 above): whichever view is named, its
    // whole child goes, and with the last child the document.
    frame.close_view(*frame.views_beside(*first)[2]);
    process_events();
    EXPECT_TRUE(frame.documents().empty());
    EXPECT_EQ(frame.active_view(), nullptr);
}

// A window opened from another (a zoom window from its box plot, say) gives the front back to
// the window that was active before it when it closes, not to the first one opened.
TEST_F(ChildFrameTest, ClosingTheActiveChildActivatesTheOneActiveBeforeIt) {
    const int kind = plain();
    ASSERT_NE(frame.open_new(kind), nullptr);
    View* matrix = frame.active_view();
    send_command(frame, kIdWindowNew);
    View* boxes = frame.active_view();
    send_command(frame, kIdWindowNew);
    View* zoom = frame.active_view();
    ASSERT_NE(boxes, matrix);
    ASSERT_NE(zoom, boxes);
    frame.close_view(*zoom);
    process_events();
    // Going back to the first window opened would give the matrix here, so this tells the two
    // rules apart.
    EXPECT_EQ(frame.active_view(), boxes);

    // The order is that of activation: the matrix made active after the box plot comes back
    // when a window opened from it closes.
    frame.activate(*matrix);
    send_command(frame, kIdWindowNew);
    View* second = frame.active_view();
    frame.activate(*boxes);
    // The order of activation is now matrix, boxes, second. Closing second must give boxes
    // although second was opened from the matrix, and closing boxes then gives the matrix.
    frame.activate(*second);
    frame.close_view(*second);
    process_events();
    EXPECT_EQ(frame.active_view(), boxes);
    frame.close_view(*boxes);
    process_events();
    EXPECT_EQ(frame.active_view(), matrix);
}

TEST_F(ChildFrameTest, CtrlF4ClosesTheActiveChildAsItsCloseButtonDoes) {
    Document* document = frame.open_new(three_panes());
    ASSERT_NE(document, nullptr);
    send_command(frame, kIdWindowNew);
    process_events();
    View* second = frame.active_view();
    ASSERT_EQ(document->views().size(), 6u);
    // Qt matches window shortcuts against the active window, so the frame is made active before
    // the key is sent.
    frame.activateWindow();
    QTest::keyClick(&frame, Qt::Key_F4, Qt::ControlModifier);
    process_events();
    ASSERT_EQ(document->views().size(), 3u);
    const std::vector<View*> left = document->views();
    // Only the pointer's value is looked for, never what it points to, since the closed view may
    // already be deleted.
    EXPECT_EQ(std::find(left.begin(), left.end(), second), left.end());
    // The second press finds the first child active and closes it, and the document goes with its
    // last view.
    QTest::keyClick(&frame, Qt::Key_F4, Qt::ControlModifier);
    process_events();
    EXPECT_TRUE(frame.documents().empty());
    // With no child window left the key does nothing.
    QTest::keyClick(&frame, Qt::Key_F4, Qt::ControlModifier);
    process_events();
    EXPECT_EQ(frame.active_view(), nullptr);
}

TEST_F(ChildFrameTest, FileCloseClosesEveryChildOfTheDocument) {
    Document* document = frame.open_new(three_panes());
    ASSERT_NE(document, nullptr);
    send_command(frame, kIdWindowNew);
    send_command(frame, kIdWindowNew);
    // Three children of three panes each. File Close must take all nine views at once, where
    // Ctrl+F4 takes one child at a time.
    ASSERT_EQ(document->views().size(), 9u);
    EXPECT_TRUE(send_command(frame, kIdFileClose));
    process_events();
    EXPECT_TRUE(frame.documents().empty());
}

TEST_F(ChildFrameTest, TheActiveTabsViewGetsTheCommands) {
    Document* document = frame.open_new(add({PaneLayout::Kind::kTabs, "", {}, {pane("Series"), pane("Table")}}));
    ASSERT_NE(document, nullptr);
    process_events();
    View* series = frame.active_view();
    ASSERT_EQ(name_of(series), "Series");
    // Climbs exactly three parents from the view to the tab frame. This depends on how the tab
    // widgets are nested; if the nesting changes, the cast gives null and the assertion below
    // stops the test.
    auto* tabs = qobject_cast<TabbedPanes*>(series->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tab_name(1), "Table");
    EXPECT_EQ(who(), "Series");
    // Switching by call, with no click, must move the activation and the commands just the same.
    ASSERT_TRUE(tabs->set_active(1));
    EXPECT_EQ(name_of(frame.active_view()), "Table");
    EXPECT_EQ(who(), "Table");
    ASSERT_TRUE(tabs->set_active(0));
    EXPECT_EQ(who(), "Series");
}

TEST_F(ChildFrameTest, FixedSplitterBordersCannotBeDragged) {
    PaneLayout layout{PaneLayout::Kind::kSideBySide, "", {}, {pane("left"), pane("right")}};
    layout.fixed = true;
    frame.open_new(add(layout));
    View* left = frame.active_view();
    ASSERT_NE(left, nullptr);
    // In a split the view's direct parent is the splitter, and the splitter's parent is the
    // SplitPanes looked up below.
    auto* splitter = qobject_cast<QSplitter*>(left->parentWidget());
    ASSERT_NE(splitter, nullptr);
    // Handle 1 is the border between the first and second pane; Qt keeps handle 0 hidden, so
    // testing that one would show nothing.
    EXPECT_FALSE(splitter->handle(1)->isEnabled());
    auto* panes = qobject_cast<SplitPanes*>(splitter->parentWidget());
    ASSERT_NE(panes, nullptr);
    panes->set_fixed(false);
    EXPECT_TRUE(splitter->handle(1)->isEnabled());
}

TEST_F(ChildFrameTest, AViewThatCannotBeMadeLeavesNoChildAndNoDocument) {
    PaneLayout broken = pane("broken");
    broken.make_view = [](Document&) -> View* { return nullptr; };
    // One pane can be made and the other cannot, so opening has to fail as a whole and leave
    // nothing of the good pane behind.
    EXPECT_EQ(frame.open_new(add({PaneLayout::Kind::kSideBySide, "", {}, {pane("fine"), broken}})), nullptr);
    process_events();
    EXPECT_TRUE(frame.documents().empty());
    EXPECT_EQ(frame.active_view(), nullptr);
}

constexpr int kWalls = 1220, kLabels = 1222;

TEST_F(ChildFrameTest, ATabAddedToAnOpenChildBecomesItsActiveView) {
    Document* document = frame.open_new(info_tabs());
    ASSERT_NE(document, nullptr);
    View* info = frame.active_view();
    EXPECT_EQ(frame.tab_name(*info), "Info");
    View* coefficients = frame.add_tab(*info, "Coefficients", maker("Coefficients"));
    ASSERT_NE(coefficients, nullptr);
    // By default the new tab comes forward, so it is active without any click; the last argument
    // below turns that off.
    EXPECT_EQ(frame.active_view(), coefficients);
    EXPECT_EQ(who(), "Coefficients");
    EXPECT_EQ(frame.tab_name(*coefficients), "Coefficients");
    EXPECT_EQ(frame.views_beside(*info).size(), 2u);
    EXPECT_EQ(document->views().size(), 2u);
    EXPECT_TRUE(frame.set_tab_name(*info, "Report"));
    EXPECT_EQ(frame.tab_name(*info), "Report");
    // A tab added without bringing it forward leaves the active one.
    View* quiet = frame.add_tab(*info, "Quiet", maker("Quiet"), false);
    // The view must exist even though its tab stays in the background, so the result is checked
    // apart from the activation.
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(who(), "Coefficients");

    // Closing the view of one tab closes the whole child with its three tabs, and so the document;
    // it does not just remove that tab.
    frame.close_view(*info);
    process_events();
    EXPECT_TRUE(frame.documents().empty());
}

TEST_F(ChildFrameTest, ATabRowTooNarrowForItsTabsWidensItsWindowSoTheFirstTabShows) {
    // Wider than the fixture's 800 by 600, which leaves the child more room to grow when its tabs
    // need it.
    frame.resize(1000, 700);
    frame.show();
    frame.open_new(info_tabs());
    View* info = frame.active_view();
    ASSERT_NE(info, nullptr);
    for (const char* name : {"Tests for trend and randomness", "Histogram of the series", "Autocorrelations"})
        ASSERT_NE(frame.add_tab(*info, name, maker(name)), nullptr);
    process_events();
    const auto tabs = child_window_of(info)->findChildren<TabbedPanes*>();
    ASSERT_EQ(tabs.size(), 1);
    // A row at least as wide as its tabs need has nothing to scroll, so the first tab stays in
    // sight.
    EXPECT_GE(tabs.front()->tab_row_width(), tabs.front()->tab_row_needed());
}

TEST_F(ChildFrameTest, NoTabOutsideTabsAndNoneWhenTheViewCannotBeMade) {
    frame.open_new(plain());
    View* plain = frame.active_view();
    ASSERT_NE(plain, nullptr);
    // A plain view has no tab row: adding gives null, the name reads as "", and renaming reports
    // false.
    EXPECT_EQ(frame.add_tab(*plain, "Extra", maker("Extra")), nullptr);
    EXPECT_EQ(frame.tab_name(*plain), "");
    EXPECT_FALSE(frame.set_tab_name(*plain, "x"));
    frame.open_new(info_tabs());
    View* info = frame.active_view();
    EXPECT_EQ(frame.add_tab(*info, "Broken", [](Document&) -> View* { return nullptr; }), nullptr);
    // Still one view: the failed maker must not leave an empty tab behind.
    EXPECT_EQ(frame.views_beside(*info).size(), 1u);
}

TEST_F(ChildFrameTest, AChildHidesAndShowsAgain) {
    frame.open_new(plain());
    View* view = frame.active_view();
    ASSERT_TRUE(frame.child_visible(*view));
    frame.show_child(*view, false);
    EXPECT_FALSE(frame.child_visible(*view));
    frame.show_child(*view, true);
    EXPECT_TRUE(frame.child_visible(*view));
    // Hiding does not close the child; the same view is there and active once it is shown again.
    EXPECT_EQ(frame.active_view(), view);
}

TEST_F(ChildFrameTest, ADialogBarDocksBesideTheViewsAndGoesWithTheChild) {
    frame.open_new(plain());
    // Cast to the concrete type, because the view also serves as the bars' ControlOwner and its
    // notices are read below.
    auto* view = static_cast<NamedView*>(frame.active_view());
    const DialogTemplate left{142, "Bar", 49, 248,
                              {{kWalls, ControlKind::Check, "Walls", {4, 4, 45, 14}},
                               {kLabels, ControlKind::Check, "Labels", {4, 18, 45, 28}}}};
    DialogBar* bar = frame.add_dialog_bar(*view, left, DockSide::kLeft, *view);
    ASSERT_NE(bar, nullptr);
    const DialogTemplate right{160, "List", 68, 184, {{1211, ControlKind::List, "", {2, 2, 66, 180}}}};
    DialogBar* list = frame.add_dialog_bar(*view, right, DockSide::kRight, *view);
    ASSERT_NE(list, nullptr);
    process_events();
    // All three positions are mapped to the frame, since the bars lie inside holders and their own
    // x values would not be comparable.
    const int bar_x = bar->mapTo(&frame, QPoint(0, 0)).x();
    const int view_x = view->mapTo(&frame, QPoint(0, 0)).x();
    const int list_x = list->mapTo(&frame, QPoint(0, 0)).x();
    EXPECT_LT(bar_x, view_x);
    EXPECT_GT(list_x, view_x);
    EXPECT_EQ(bar->bar_id(), 142);
    bar->controls().click(kLabels);
    EXPECT_TRUE(bar->controls().checked(kLabels));
    // One click must give exactly one notice, from the clicked control and not from its neighbour.
    EXPECT_EQ(view->notices, std::vector<int>{kLabels});
    // Closing the child takes the bars first, then the view.
    frame.close_view(*view);
    process_events();
    EXPECT_TRUE(frame.documents().empty());
}

}  // namespace
