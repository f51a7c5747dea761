// Controls built from a template on any window: owner-drawn lists and combos (each item drawn by
// the owner with its data and one fixed height, sorted by the owner's comparison, the closed
// combo's face drawn as its current item), the notices of edits, check boxes and lists, showing
// and hiding controls, and the scripted double click and focus change in a modal dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/modal_dialog.h"
#include "platform/ui/qt/test_kit.h"

namespace {

using namespace korva::ui;

constexpr int kColours = 1011, kCombo = 1145, kEdit = 1146, kCheck = 1147, kPlainList = 1012, kLabel = 1170;

// One template for most of the tests: the colour list keeps the order of adding, the combo and the
// plain list are sorted, and the label starts hidden. The modal dialog test scripts its answer
// under the template's id, 138.
DialogTemplate colours_template() {
    return {138, "Colours", 200, 160,
            {{kColours, ControlKind::OwnerList, "", {4, 4, 100, 100}},
             {kCombo, ControlKind::OwnerCombo, "", {110, 4, 190, 18}, kCtlSorted},
             {kEdit, ControlKind::Edit, "1", {110, 30, 150, 42}},
             {kCheck, ControlKind::Check, "Histograms", {110, 50, 190, 60}},
             {kPlainList, ControlKind::List, "", {110, 70, 190, 120}, kCtlSorted},
             {kLabel, ControlKind::Static, "Type :", {110, 130, 150, 140}, kCtlHidden}}};
}

// Each part is taken from 255, so the green (0, 128, 0) gets the frame (255, 127, 255), which
// can't be mistaken for the fill.
ColorRef inverse_of(ColorRef c) { return rgb(255 - red_of(c), 255 - green_of(c), 255 - blue_of(c)); }

// Fills each item with its colour and frames the selected one in the inverse colour; orders
// colours by the sum of their parts.
class ColourOwner : public ControlOwner {
public:
    void on_draw_item(const DrawItem& item) override {
        // Recorded before drawing, so that tests can check the state, rectangle and data the
        // control set passed in.
        drawn.push_back(item);
        Dc& dc = *item.dc;
        const auto colour = static_cast<ColorRef>(item.item_data);
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, colour});
        // Without a pen the rectangle is asked for one pixel wider and higher than the frame
        // below, so that the fill reaches the item's last column and row.
        dc.rectangle(item.item_rect.left, item.item_rect.top, item.item_rect.right + 1, item.item_rect.bottom + 1);
        if (item.state & kOdsSelected) {
            dc.select_pen({PenStyle::Solid, 1, inverse_of(colour)});
            // The frame must leave the colour inside it visible: the list test reads the fill 5
            // pixels in and the inverse colour on the left edge of the same item.
            dc.select_brush({true, 0});
            dc.rectangle(item.item_rect.left, item.item_rect.top, item.item_rect.right, item.item_rect.bottom);
        }
    }
    // The list test expects exactly this height from item_rect() and in every recorded DrawItem.
    int on_measure_item(int) override { return 20; }
    // The sums run from 0 to 765, so their difference can't overflow an int and its sign is the
    // order: grey, 384, against red, 255, gives 129 and sorts after it.
    int on_compare_item(int, std::uintptr_t a, std::uintptr_t b) override {
        const auto sum = [](std::uintptr_t c) { return red_of(ColorRef(c)) + green_of(ColorRef(c)) + blue_of(ColorRef(c)); };
        return sum(a) - sum(b);
    }
    void on_notice(const ControlNotice& notice) override { notices.push_back(notice); }
    void on_control(int id) override { controls.push_back(id); }

    std::vector<DrawItem> drawn;
    std::vector<ControlNotice> notices;
    std::vector<int> controls;
};

class ControlSetTest : public testing::Test {
protected:
    // build() only returns the size; the window has to be resized to it here.
    ControlSetTest() : set(window, owner) {
        const Size size = set.build(colours_template());
        window.resize(size.cx, size.cy);
    }

    // grab() renders the widget afresh, so reading a pixel also makes the owner draw. The closed
    // combo test counts on that.
    ColorRef pixel(QWidget& w, int x, int y) {
        const QImage image = w.grab().toImage();
        const QRgb p = image.pixel(x, y);
        return rgb(qRed(p), qGreen(p), qBlue(p));
    }

    // The order matters: set refers to the two members above it, so it is built after them and
    // destroyed before them.
    QWidget window;
    ColourOwner owner;
    ControlSet set;
};

TEST_F(ControlSetTest, OwnerDrawnListDrawsEveryItemFromItsDataAtTheOwnersHeight) {
    const ColorRef colours[] = {rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 0, 255)};
    for (ColorRef c : colours) set.add_item(kColours, "", c);
    // Selected before the first paint, so each recorded drawing, early or late, must show item 1
    // as the selected one and no other.
    set.select(kColours, {1});
    window.show();
    process_events();
    auto* list = qobject_cast<QListWidget*>(set.control(kColours));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        const Rect r = set.item_rect(kColours, i);
        EXPECT_EQ(r.height(), 20);
        EXPECT_EQ(set.item_from_point(kColours, r.left + 3, r.top + 3), i);
        EXPECT_EQ(pixel(*list->viewport(), r.left + 5, r.top + 10), colours[i]) << i;
        EXPECT_EQ(set.item_data(kColours, i), colours[i]);
    }
    // The selected item carries its frame.
    const Rect selected = set.item_rect(kColours, 1);
    EXPECT_EQ(pixel(*list->viewport(), selected.left, selected.top + 10), inverse_of(colours[1]));
    ASSERT_FALSE(owner.drawn.empty());
    for (const DrawItem& d : owner.drawn) {
        EXPECT_EQ(d.control_type, kOdtListBox);
        EXPECT_EQ(d.control_id, kColours);
        EXPECT_EQ(d.item_rect.height(), 20);
        // The list is unsorted, so item ids match the positions in colours.
        EXPECT_EQ(d.item_data, colours[d.item_id]);
        EXPECT_EQ((d.state & kOdsSelected) != 0, d.item_id == 1);
    }
    // Three items of 20 pixels end at about 60, so a point at 200 is below the last one.
    EXPECT_EQ(set.item_from_point(kColours, 5, 200), -1);
}

TEST_F(ControlSetTest, SortedControlsTakeTheOwnersOrderOrTheTextsOrder) {
    const ColorRef white = rgb(255, 255, 255), black = 0, red = rgb(255, 0, 0), grey = rgb(128, 128, 128);
    // Their sums are 765, 0, 255 and 384. Grey arrives last and has to be put between red and
    // white, so appending alone would not pass.
    for (ColorRef c : {white, black, red, grey}) set.add_item(kCombo, "", c);
    ASSERT_EQ(set.item_count(kCombo), 4);
    const ColorRef expected[] = {black, red, grey, white};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.item_data(kCombo, i), expected[i]) << i;
    // An unsorted list keeps the order of adding.
    for (ColorRef c : {white, black}) set.add_item(kColours, "", c);
    EXPECT_EQ(set.item_data(kColours, 0), white);
    // A sorted list of texts orders by text.
    for (const char* name : {"b", "c", "a"}) set.add_item(kPlainList, name);
    EXPECT_EQ(set.item_text(kPlainList, 0), "a");
    EXPECT_EQ(set.item_text(kPlainList, 2), "c");
    EXPECT_TRUE(set.set_item_data(kPlainList, 2, 77));
    EXPECT_EQ(set.item_data(kPlainList, 2), 77u);
    // Three items have the indexes 0 to 2, so 3 is the first one refused; -1 below tests the other
    // end.
    EXPECT_FALSE(set.set_item_data(kPlainList, 3, 1));
    EXPECT_EQ(set.item_data(kPlainList, -1), 0u);
    EXPECT_TRUE(set.delete_item(kPlainList, 0));
    // With "a" deleted, the items after it move up by one.
    EXPECT_EQ(set.item_text(kPlainList, 0), "b");
    set.reset_content(kPlainList);
    EXPECT_EQ(set.item_count(kPlainList), 0);
}

TEST_F(ControlSetTest, ClosedComboShowsItsCurrentItemDrawnByTheOwner) {
    const ColorRef teal = rgb(0, 128, 128);
    set.add_item(kCombo, "", rgb(255, 255, 0));
    set.add_item(kCombo, "", teal);  // the smaller sum sorts first
    // Teal's sum is 128 + 128 = 256 and yellow's is 510, so teal is at index 0 although it was
    // added second.
    set.select(kCombo, {0});
    window.show();
    process_events();
    QWidget* combo = set.control(kCombo);
    // Emptied so that the last record comes from the grab in the next line, which draws the
    // combo's closed face, and not from showing the window.
    owner.drawn.clear();
    EXPECT_EQ(pixel(*combo, 8, combo->height() / 2), teal);
    ASSERT_FALSE(owner.drawn.empty());
    EXPECT_EQ(owner.drawn.back().control_type, kOdtComboBox);
    EXPECT_TRUE(owner.drawn.back().state & kOdsComboBoxEdit);
}

TEST_F(ControlSetTest, EditsCheckBoxesAndListsSendTheirNotices) {
    set.add_item(kColours, "", 1);
    set.add_item(kColours, "", 2);
    // Adding items may already have sent notices; the expected list starts with the actions below.
    owner.notices.clear();
    owner.controls.clear();

    set.set_text(kEdit, "12");
    // Sends two notices: the text goes from "12" to "5000", which is a change, and then the edit
    // reports that it lost the focus.
    set.play({kEdit, ControlAction::Kind::LeaveEdit, "5000", {}});
    set.click(kCheck);
    // The double click selects row 1 first, hence the selection change ahead of it in the expected
    // list.
    set.play({kColours, ControlAction::Kind::DoubleClick, "", {1}});
    struct Expected {
        int id;
        Notice kind;
        int item;
    };
    const Expected expected[] = {
        {kEdit, Notice::kEditChanged, -1},       {kEdit, Notice::kEditChanged, -1},
        {kEdit, Notice::kFocusLost, -1},         {kCheck, Notice::kClicked, -1},
        {kColours, Notice::kSelectionChanged, 1}, {kColours, Notice::kDoubleClicked, 1},
    };
    // Asserted, not just expected, because the loop below indexes notices by the expected length.
    ASSERT_EQ(owner.notices.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(owner.notices[i].control_id, expected[i].id) << i;
        EXPECT_EQ(owner.notices[i].kind, expected[i].kind) << i;
        EXPECT_EQ(owner.notices[i].item, expected[i].item) << i;
    }
    EXPECT_EQ(set.text(kEdit), "5000");
    EXPECT_TRUE(set.checked(kCheck));
    EXPECT_EQ(set.selection(kColours), std::vector<int>{1});
    // Clicks and selection changes also reach on_control; edit notices do not.
    EXPECT_EQ(owner.controls, (std::vector<int>{kCheck, kColours}));
    // A double click on no item does nothing.
    set.double_click(kColours, 5);
    EXPECT_EQ(owner.notices.size(), std::size(expected));
}

TEST_F(ControlSetTest, RightClickOnAListNamesTheItemUnderThePointer) {
    for (int i = 0; i < 3; ++i) set.add_item(kColours, "", i);
    window.show();
    process_events();
    auto* list = qobject_cast<QListWidget*>(set.control(kColours));
    const Rect r = set.item_rect(kColours, 2);
    // Five pixels below the top of an item 20 pixels high, so well inside the third one.
    const QPointF at(r.left + 4, r.top + 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // Sent to the viewport, where the set's event filter is installed; the list widget itself
    // isn't watched.
    QApplication::sendEvent(list->viewport(), &press);
    // Searched for by kind, since the press may bring other notices with it.
    const auto right = std::find_if(owner.notices.begin(), owner.notices.end(),
                                    [](const ControlNotice& n) { return n.kind == Notice::kRightClicked; });
    ASSERT_NE(right, owner.notices.end());
    EXPECT_EQ(right->control_id, kColours);
    EXPECT_EQ(right->item, 2);
    EXPECT_EQ(right->at, (Point{r.left + 4, r.top + 5}));
}

TEST_F(ControlSetTest, ControlsShowAndHideAndTheTemplateCanHideThem) {
    // The window is never shown in this test, so visible() has to answer from the control's own
    // state and not from what is on the screen.
    EXPECT_FALSE(set.visible(kLabel));
    set.show(kLabel, true);
    EXPECT_TRUE(set.visible(kLabel));
    set.show(kEdit, false);
    EXPECT_FALSE(set.visible(kEdit));
    EXPECT_FALSE(set.visible(4242));
    set.show(4242, true);  // no such control: nothing happens
}

// Automatic radio buttons are one choice per group: a group runs from a control with the group
// mark to the next one, and the buttons before the first mark are a group of their own.
TEST(ControlSetGroups, EachGroupOfRadioButtonsKeepsItsOwnCheckedButton) {
    enum { kA1 = 1, kA2, kB1, kB2, kB3, kC1, kC2 };
    // The mark sits once on a group box and once on a radio. The box ends the A buttons' group
    // without being a choice itself, while C1 both ends the B group and opens its own.
    const DialogTemplate layout{1, "", 200, 120,
                                {{kA1, ControlKind::Radio, "A1", {4, 4, 60, 14}},
                                 {kA2, ControlKind::Radio, "A2", {4, 16, 60, 26}},
                                 {-1, ControlKind::GroupBox, "B", {70, 2, 190, 60}, kCtlGroup},
                                 {kB1, ControlKind::Radio, "B1", {74, 12, 130, 22}},
                                 {kB2, ControlKind::Radio, "B2", {74, 24, 130, 34}},
                                 {kB3, ControlKind::Radio, "B3", {74, 36, 130, 46}},
                                 {kC1, ControlKind::Radio, "C1", {4, 70, 60, 80}, kCtlGroup},
                                 {kEdit, ControlKind::Edit, "", {70, 70, 100, 80}},
                                 {kC2, ControlKind::Radio, "C2", {4, 82, 60, 92}}}};
    QWidget window;
    ColourOwner owner;
    ControlSet set(window, owner);
    set.build(layout);
    // Gives the checked ids in a fixed order, so one comparison covers all three groups.
    const auto checked = [&] {
        std::vector<int> on;
        for (int id : {kA1, kA2, kB1, kB2, kB3, kC1, kC2})
            if (set.checked(id)) on.push_back(id);
        return on;
    };
    // Mixes set_checked() and click(), because both have to respect the groups.
    set.set_checked(kA2, true);
    set.click(kB3);
    set.set_checked(kC1, true);
    EXPECT_EQ(checked(), (std::vector<int>{kA2, kB3, kC1}));
    // A choice in one group leaves the others as they are.
    set.click(kB1);
    set.set_checked(kC2, true);  // the edit between the two buttons does not end their group
    set.click(kA1);
    EXPECT_EQ(checked(), (std::vector<int>{kA1, kB1, kC2}));
}

// A modal dialog whose list answers a scripted double click like a user's.
class PickDialog : public ModalDialog {
public:
    explicit PickDialog(UiSession& session) : ModalDialog(session, colours_template()) {}
    void on_init_dialog() override {
        // Data of 10, 11 and 12 differs from the indexes 0 to 2, so the test can tell an item's
        // data from its position.
        for (int i = 0; i < 3; ++i) controls().add_item(kColours, "", 10 + i);
    }
    void on_notice(const ControlNotice& notice) override {
        // Looks the data up while the notice is being handled, as a real dialog would, which also
        // checks that the notice names the right item.
        if (notice.kind == Notice::kDoubleClicked) picked = static_cast<int>(controls().item_data(notice.control_id, notice.item));
        if (notice.kind == Notice::kFocusLost) left_edit = text(notice.control_id);
    }
    int picked = -1;
    std::string left_edit;
};

TEST(ModalDialogControls, ScriptedDoubleClickAndFocusChangeReachTheDialog) {
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    // The script is matched to the dialog by the template id 138. Its two actions are played
    // before kIdOk ends the dialog.
    responder.answer_dialog({138,
                             {{kColours, ControlAction::Kind::DoubleClick, "", {2}},
                              {kEdit, ControlAction::Kind::LeaveEdit, "7", {}}},
                             kIdOk});
    PickDialog dialog(session);
    EXPECT_EQ(dialog.do_modal(), kIdOk);
    // The double click is on index 2, whose data is 10 + 2.
    EXPECT_EQ(dialog.picked, 12);
    EXPECT_EQ(dialog.left_edit, "7");
    EXPECT_TRUE(responder.unanswered().empty());
}

}  // namespace
