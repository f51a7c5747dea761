// The main frame's menus and bars: submenus, check marks only on checked commands, toolbars in
// their order with the program's own images, switching and hiding them, status-bar panes with
// widths, accelerators (sent only while enabled), Cascade and Tile of the child windows, and the
// Window menu's list of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/document.h"
#include "platform/ui/qt/main_frame.h"
#include "platform/ui/qt/painter_dc.h"
#include "platform/ui/qt/test_kit.h"
#include "platform/ui/qt/testing/menu_probe.h"
#include "platform/ui/qt/toolbar_icons.h"
#include "platform/ui/qt/view.h"

namespace {

using namespace korva::ui;

// Command ids for the menus below. kNeverEnabled is the one id that CountingApp refuses, both as a
// command and as a state query.
constexpr int kMore = 32816, kLess = 32818, kRestore = 32814, kMasking = 32810, kBrush = 32773;
constexpr int kNeverEnabled = 32990;

// An empty document and view, just enough for a template from which the frame can open child
// windows.
class BlankDocument : public Document {};
class BlankView : public View {
public:
    using View::View;
    void on_draw(Dc&) override {}
};

// The application: counts the commands it gets; kBrush is checked, kNeverEnabled is greyed.
class CountingApp : public CommandTarget {
public:
    // Returning false means the command was not taken. received therefore holds the accepted
    // commands only, in the order they came, repeats included.
    bool on_command(int id) override {
        if (id == kNeverEnabled) return false;
        received.push_back(id);
        return true;
    }
    // Every id but kNeverEnabled is reported enabled, Window and View commands included. Where a
    // test expects Tile greyed or a bar command checked, that state has to come from the frame and
    // not from here.
    bool on_update_command(int id, CommandState& state) override {
        if (id == kNeverEnabled) return false;
        state.enabled = true;
        state.checked = id == kBrush;
        return true;
    }
    std::vector<int> received;
};

// One menu set for the frame. Jittering has id 0 and items of its own, which makes it a submenu
// and not a command.
std::vector<Menu> tool_menus() {
    return {{"&File", {{kIdFileOpen, "&Open..."}, {kNeverEnabled, "&Manual"}}},
            {"&Tools",
             {{kBrush, "&Brush"},
              {0, "&Jittering", false, {{kMore, "More"}, {kLess, "Less"}, {kRestore, "Restore"}}},
              {kMasking, "&Masking"}}},
            {"&View", {{kIdViewToolbar, "&Toolbar"}, {kIdViewStatusBar, "&Status Bar"}}},
            {"&Window", {{kIdWindowCascade, "&Cascade"}, {kIdWindowTile, "&Tile"}}}};
}

// Two 16 x 15 images side by side: red for Open, blue for Masking.
ToolbarSpec tool_bar() {
    // With the null pen a rectangle stops one pixel short at the right and bottom. So (0, 0, 17,
    // 16) fills columns 0 to 15 and rows 0 to 14, exactly the first image, and the second call
    // starts cleanly at column 16.
    RasterDc strip(32, 15);
    strip.select_pen({PenStyle::Null, 1, 0});
    strip.select_brush({false, rgb(255, 0, 0)});
    strip.rectangle(0, 0, 17, 16);
    strip.select_brush({false, rgb(0, 0, 255)});
    strip.rectangle(16, 0, 33, 16);
    // The 0 among the buttons is a separator. Images are found by position in the second id list:
    // kMasking is at index 1, so its image starts at column 16 and ends at 32, just within the
    // strip. kBrush is left out of that list on purpose of the tests and gets no icon.
    return {144, {kIdFileOpen, 0, kBrush, kMasking}, strip.to_dib(), {kIdFileOpen, kMasking}, 16};
}

// A shown frame with the menus above, one document template and no child window or toolbar yet;
// each test adds what it needs.
class FrameBarsTest : public testing::Test {
protected:
    FrameBarsTest() : frame(session, tool_menus()) {
        // The members are already built when this body runs, so the application is set after the
        // frame exists but before a test sends anything.
        session.application = &app;
        frame.add_template({[] { return std::make_unique<BlankDocument>(); },
                            [](Document& d) -> View* { return new BlankView(d); }});
        frame.resize(800, 600);
        frame.show();
        // Adding menus only queues the refresh of command states on a zero timer; running the
        // events here lets it happen before the test body.
        process_events();
    }

    // The order of these members matters: the frame is built from the session, and the session
    // points at the app. Members are destroyed in reverse, so the frame goes first while both are
    // still alive.
    CountingApp app;
    UiSession session;
    MainFrame frame;
};

TEST_F(FrameBarsTest, SubmenuItemsSendTheirCommands) {
    QAction* more = frame.action(kMore);
    ASSERT_NE(more, nullptr);
    // The submenu is reached as the parent of one of its own actions, which also proves that the
    // item hangs under Jittering and not directly under Tools.
    auto* jittering = qobject_cast<QMenu*>(more->parent());
    ASSERT_NE(jittering, nullptr);
    EXPECT_EQ(jittering->title(), "&Jittering");
    ASSERT_NE(frame.action(kRestore), nullptr);
    more->trigger();
    frame.action(kRestore)->trigger();
    EXPECT_EQ(app.received, (std::vector<int>{kMore, kRestore}));
}

TEST_F(FrameBarsTest, OnlyACheckedCommandShowsACheckMark) {
    // Updates the states directly instead of waiting for a menu's aboutToShow.
    frame.update_commands();
    EXPECT_TRUE(frame.action(kBrush)->isCheckable());
    EXPECT_TRUE(frame.action(kBrush)->isChecked());
    // Unchecked commands must not even be checkable, or they could be drawn with an empty check
    // box.
    for (int id : {kIdFileOpen, kMore, kMasking, kIdWindowTile}) {
        EXPECT_FALSE(frame.action(id)->isCheckable()) << id;
        EXPECT_FALSE(frame.action(id)->isChecked()) << id;
    }
    EXPECT_FALSE(frame.action(kNeverEnabled)->isEnabled());
}

TEST_F(FrameBarsTest, ToolbarKeepsItsOrderAndShowsTheProgramsImages) {
    QToolBar* bar = frame.add_toolbar(tool_bar());
    ASSERT_NE(bar, nullptr);
    // Separators are reported as 0, so the result can be compared with the list the bar was made
    // from.
    EXPECT_EQ(frame.toolbar_buttons(144), (std::vector<int>{kIdFileOpen, 0, kBrush, kMasking}));
    const QImage open = frame.action(kIdFileOpen)->icon().pixmap(16, 15).toImage();
    const QImage masking = frame.action(kMasking)->icon().pixmap(16, 15).toImage();
    // The mask drops the alpha byte. QImage pixels hold red in the high colour byte, so red reads
    // 0xFF0000; (8, 7) is the middle of a 16 x 15 image.
    EXPECT_EQ(open.pixel(8, 7) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(masking.pixel(8, 7) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(frame.action(kBrush)->icon().isNull());
    // A button is its menu item: one action, one state.
    bar->actions()[2]->trigger();
    // The separator takes index 1 of the bar's actions, so index 2 is kBrush.
    EXPECT_EQ(app.received, std::vector<int>{kBrush});
}

TEST_F(FrameBarsTest, TheLayersOwnImagesAndTheProgramsShareOneStrip) {
    IconStrip icons;
    EXPECT_TRUE(icons.add_standard(kIdFileOpen));
    EXPECT_TRUE(icons.add_standard(kIdEditCopy));
    EXPECT_FALSE(icons.add_standard(kMasking));  // the program's own command: it draws it
    // The two-pixel inset leaves ground around the square. The cell is given in strip coordinates:
    // being third, it spans columns 32 to 47, which is why column 40 is tested below.
    icons.add(kMasking, [](Dc& dc, const Rect& cell) {
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, rgb(0, 0, 255)});
        dc.rectangle(cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2);
    });
    const Dib strip = icons.strip();
    // Three images of 16 pixels each.
    ASSERT_EQ(strip.width, 48);
    ASSERT_EQ(strip.height, 15);
    EXPECT_EQ(icons.ids(), (std::vector<int>{kIdFileOpen, kIdEditCopy, kMasking}));
    EXPECT_EQ(strip.pixel(8, 8), rgb(255, 220, 90));    // the folder
    EXPECT_EQ(strip.pixel(0, 0), rgb(192, 192, 192));   // the ground
    EXPECT_EQ(strip.pixel(40, 7), rgb(0, 0, 255));      // the program's image in its cell
    // The strip also holds an image for Copy, which has no button here. Icons are looked up by id,
    // so kMasking still finds index 2, columns 32 to 47.
    frame.add_toolbar({2, {kIdFileOpen, kMasking}, strip, icons.ids(), icons.image_width()});
    const QImage masking = frame.action(kMasking)->icon().pixmap(16, 15).toImage();
    EXPECT_EQ(masking.pixel(8, 7) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(IconStrip().strip().width > 0);  // no images: still a bitmap
}

TEST_F(FrameBarsTest, ViewToolbarAndStatusBarHideAndShowWithTheirCheckMarks) {
    frame.add_toolbar(tool_bar());
    EXPECT_TRUE(frame.toolbar_visible(144));
    EXPECT_TRUE(frame.command_state(kIdViewToolbar).checked);
    send_command(frame, kIdViewToolbar);
    EXPECT_FALSE(frame.toolbar_visible(144));
    EXPECT_FALSE(frame.command_state(kIdViewToolbar).checked);
    send_command(frame, kIdViewToolbar);
    EXPECT_TRUE(frame.toolbar_visible(144));

    EXPECT_TRUE(frame.status_bar_visible());
    send_command(frame, kIdViewStatusBar);
    EXPECT_FALSE(frame.status_bar_visible());
    EXPECT_FALSE(frame.command_state(kIdViewStatusBar).checked);
    send_command(frame, kIdViewStatusBar);
    EXPECT_TRUE(frame.command_state(kIdViewStatusBar).checked);

    // Switching shows the other bar and hides the current one, which View > Toolbar then follows.
    ToolbarSpec second = tool_bar();
    // The second bar has the same buttons under another id, so both bars share the same actions.
    second.bar_id = 5;
    frame.add_toolbar(second);
    // Adding a bar shows it but leaves the first one current, so both are visible until this
    // switch hides bar 144.
    frame.switch_toolbar(5);
    EXPECT_TRUE(frame.toolbar_visible(5));
    EXPECT_FALSE(frame.toolbar_visible(144));
    // The command toggles only the current bar, now 5; bar 144 stays hidden rather than coming
    // back.
    send_command(frame, kIdViewToolbar);
    EXPECT_FALSE(frame.toolbar_visible(5));
    EXPECT_FALSE(frame.toolbar_visible(144));
}

TEST_F(FrameBarsTest, StatusPanesTakeTheirIdsAndWidths) {
    const int nine = frame.status_text_width("         ");
    const int eight = frame.status_text_width("        ");
    // Guards the checks below: equal widths could not tell panes 1 and 2 apart, and a width of 0
    // would hide a pane.
    ASSERT_GT(nine, eight);
    // Each entry is an id and a width; a negative width makes the pane stretch. The calls that
    // follow address panes by index, not by id.
    frame.set_status_panes({{0, -1}, {32778, nine}, {32779, eight}, {32780, eight}});
    frame.set_status_pane_width(1, nine * 3);
    frame.set_status_pane_width(2, eight * 3);
    frame.set_status_pane_width(3, 0);
    // A stretching pane has different minimum and maximum widths, which is reported as -1. A
    // hidden pane reads 0 whatever width it had before.
    EXPECT_EQ(frame.status_pane_width(0), -1);
    EXPECT_EQ(frame.status_pane_width(1), nine * 3);
    EXPECT_EQ(frame.status_pane_width(2), eight * 3);
    EXPECT_EQ(frame.status_pane_width(3), 0);
    EXPECT_EQ(frame.status_pane_id(2), 32779);
    // An index out of range gives id 0, the same value as the real id of pane 0.
    EXPECT_EQ(frame.status_pane_id(9), 0);
    frame.set_status_text(1, "HOR=2.5");
    EXPECT_EQ(frame.status_text(1), "HOR=2.5");
    EXPECT_EQ(frame.status_pane_width(7), -1);
    frame.set_status_pane_width(7, 10);  // no such pane: nothing happens
}

TEST_F(FrameBarsTest, AcceleratorsSendEnabledCommandsOnly) {
    // The result tells only whether all keys were understood, so F1 counts although its command is
    // greyed. "Ctrl+Insert" is turned into the toolkit's "Ctrl+Ins" before parsing.
    EXPECT_TRUE(frame.set_accelerators({{"Ctrl+O", kIdFileOpen},
                                        {"Shift+F6", kMore},
                                        {"Ctrl+Insert", kMasking},
                                        {"F1", kNeverEnabled}}));
    // A key the toolkit does not know makes the result false and gets no shortcut.
    EXPECT_FALSE(frame.set_accelerators({{"Ctrl+Nowhere", kLess}}));
    // Shortcuts fire only in the active window, so the frame is activated before any key is sent.
    frame.activateWindow();
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClick(&frame, Qt::Key_Insert, Qt::ControlModifier);
    // The shortcut exists, but its slot asks for the command's state first and sends nothing.
    QTest::keyClick(&frame, Qt::Key_F1);
    EXPECT_EQ(app.received, (std::vector<int>{kIdFileOpen, kMore, kMasking}));
    // The key follows the menu text after a tab.
    EXPECT_TRUE(frame.action(kIdFileOpen)->text().endsWith("Ctrl+O"));
}

TEST_F(FrameBarsTest, TheWindowMenuEndsWithTheOpenChildrenTheActiveOneChecked) {
    // Without children there is no separator either.
    EXPECT_EQ(opened_menu(frame, kIdWindowTile), (std::vector<std::string>{"&Cascade", "&Tile"}));
    std::vector<View*> views;
    for (const char* caption : {"Alpha", "Black & white", "Gamma"}) {
        Document* document = frame.open_new(0);
        ASSERT_NE(document, nullptr);
        views.push_back(document->views().front());
        frame.set_caption(*views.back(), caption);
    }
    process_events();
    // The ampersand in the second caption is doubled so that the menu shows it instead of taking
    // it as an Alt key mark. Gamma is checked because the child opened last is active.
    EXPECT_EQ(opened_menu(frame, kIdWindowTile), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Alpha",
                                                                   "&2 Black && white", "&3 Gamma checked"}));
    // Choosing an entry activates its child; the list is made anew, not added to.
    ASSERT_NE(menu_entry(frame, kIdWindowTile, kIdFirstMdiChild), nullptr);
    menu_entry(frame, kIdWindowTile, kIdFirstMdiChild)->trigger();
    process_events();
    EXPECT_EQ(frame.active_view(), views[0]);
    EXPECT_EQ(qobject_cast<QMdiArea*>(frame.centralWidget())->currentSubWindow()->windowTitle(), "Alpha");
    EXPECT_EQ(opened_menu(frame, kIdWindowTile), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Alpha checked",
                                                                   "&2 Black && white", "&3 Gamma"}));
    // Closed and hidden children leave the list.
    frame.close_view(*views[1]);
    frame.show_child(*views[2], false);
    process_events();
    EXPECT_EQ(opened_menu(frame, kIdWindowTile), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Alpha checked"}));
    // views[2] is hidden, not closed, so it still has to be closed here; views[1] is gone already
    // and must not be touched again.
    frame.close_view(*views[0]);
    frame.close_view(*views[2]);
    process_events();
    EXPECT_EQ(opened_menu(frame, kIdWindowTile), (std::vector<std::string>{"&Cascade", "&Tile"}));
}

TEST_F(FrameBarsTest, TileLaysTheChildrenSideBySideAndCascadeStaggersThem) {
    EXPECT_FALSE(frame.command_state(kIdWindowTile).enabled);
    for (int i = 0; i < 3; ++i) frame.open_new(0);
    process_events();
    auto* mdi = qobject_cast<QMdiArea*>(frame.centralWidget());
    ASSERT_NE(mdi, nullptr);
    ASSERT_TRUE(frame.command_state(kIdWindowTile).enabled);
    send_command(frame, kIdWindowTile);
    // This list is kept for the cascade check at the end, when three more windows exist.
    const auto children = mdi->subWindowList();
    ASSERT_EQ(children.size(), 3);
    // Each pair is compared once.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) EXPECT_FALSE(children[a]->geometry().intersects(children[b]->geometry()));
    // Six windows, one needing more than its third of a row (as the rotation window with its
    // pane does): its neighbours give way, and still no window covers another.
    for (int i = 0; i < 3; ++i) frame.open_new(0);
    process_events();
    const auto six = mdi->subWindowList();
    ASSERT_EQ(six.size(), 6);
    const QSize room = mdi->viewport()->size();
    // The minimum goes on the inner widget; the child window's own hint grows with it. The
    // assertion below makes sure that the window really outgrows a third of the row, or the case
    // would prove nothing.
    six[1]->widget()->setMinimumWidth(room.width() / 2);
    ASSERT_GT(six[1]->minimumSizeHint().width(), room.width() / 3);
    send_command(frame, kIdWindowTile);
    EXPECT_GE(six[1]->width(), room.width() / 2);
    for (int a = 0; a < 6; ++a) {
        // Making room for the wide window must not push any other out of the visible area.
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(six[a]->geometry())) << a;
        for (int b = a + 1; b < 6; ++b) EXPECT_FALSE(six[a]->geometry().intersects(six[b]->geometry())) << a << " " << b;
    }
    send_command(frame, kIdWindowCascade);
    // A set keeps distinct values only, so three entries mean three different left edges.
    std::set<int> lefts;
    for (QMdiSubWindow* child : children) lefts.insert(child->x());
    EXPECT_EQ(lefts.size(), 3u);
}

// Cascade puts each window in front of the one before it, so that no title bar is covered, and
// the active window in front of all, whichever it is.
TEST_F(FrameBarsTest, CascadeStacksEachWindowInFrontOfTheOneBeforeItAndTheActiveOneInFront) {
    for (int i = 0; i < 4; ++i) frame.open_new(0);
    process_events();
    auto* mdi = qobject_cast<QMdiArea*>(frame.centralWidget());
    ASSERT_NE(mdi, nullptr);
    // Creation order does not change when windows are activated, so made[] names the same windows
    // throughout.
    const auto made = mdi->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(made.size(), 4);
    // Brought forward out of their order: the first, then the second.
    mdi->setActiveSubWindow(made[0]);
    process_events();
    mdi->setActiveSubWindow(made[1]);
    process_events();
    send_command(frame, kIdWindowCascade);
    process_events();
    const auto stacked = mdi->subWindowList(QMdiArea::StackingOrder);  // back to front
    ASSERT_EQ(stacked.size(), 4);
    // Before the command the stack is 2, 3, 0, 1 from back to front, after the two activations.
    // Cascade restacks by creation and puts the active window last: 0, 2, 3, 1.
    EXPECT_EQ(stacked[0], made[0]);
    EXPECT_EQ(stacked[1], made[2]);
    EXPECT_EQ(stacked[2], made[3]);
    EXPECT_EQ(stacked[3], made[1]);
    // Each window further forward also lies further right, so the stagger follows the stacking
    // order, not the creation order.
    for (int k = 1; k < 4; ++k) EXPECT_GT(stacked[k]->x(), stacked[k - 1]->x()) << k;
    // Raising the others must not change which window is active.
    EXPECT_EQ(mdi->activeSubWindow(), made[1]);
}

}  // namespace
