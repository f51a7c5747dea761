// Owner-drawn buttons: the owner gets a draw-item record for the first drawing, for focus moving
// between buttons and for the press and release of a click, each with the state of that moment,
// draws on the button's own image, and can draw on it outside those calls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/core/device_context.h"
#include "platform/ui/qt/modal_dialog.h"
#include "platform/ui/qt/owner_drawn_button.h"

namespace {

using namespace korva::ui;

// Checks the draw-item records an owner receives and the pixels its drawing leaves, with a dialog
// of two owner-drawn swatches beside two plain buttons. SwatchDialog logs each record before it
// paints, so a test can compare the order of the calls as well as the image. The fixture's
// responder keeps the dialog unshown; the last test clears it, shows the dialog and sends mouse
// events.
constexpr int kDialog = 116;
constexpr int kRed = 1021, kGreen = 1022, kPlain = 1043;
constexpr ColorRef kFocusFrame = 0xFFFFFF, kFace = 0x0000FF, kPressed = 0x000000;

// One logged call. The defaulted comparison covers all four fields, so a wrong state or rectangle
// fails a test just as a wrong order does.
struct Drawn {
    int id;
    unsigned action;
    unsigned state;
    Rect rect;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

DialogTemplate swatch_template() {
    // Both swatches measure 15 by 14 template units (19 - 4 and 39 - 24 across), so the tests can
    // expect one rectangle for both.
    return {kDialog, "Swatches", 120, 60,
            {{kRed, ControlKind::OwnerButton, "", {4, 4, 19, 18}},
             {kGreen, ControlKind::OwnerButton, "", {24, 4, 39, 18}},
             {kPlain, ControlKind::Button, "Help", {44, 4, 80, 18}},
             {kIdOk, ControlKind::Button, "OK", {4, 30, 40, 44}}}};
}

// Paints each button's face, black while pressed, with a white frame while it has the focus.
class SwatchDialog : public ModalDialog {
public:
    explicit SwatchDialog(UiSession& session) : ModalDialog(session, swatch_template()) {}

    void on_draw_item(const DrawItem& item) override {
        drawn.push_back({item.control_id, item.action, item.state, item.item_rect});
        Dc& dc = *item.dc;
        const ColorRef face = (item.state & kOdsSelected) ? kPressed : kFace;
        dc.select_pen({PenStyle::Null, 1, 0});
        dc.select_brush({false, face});
        // With a null pen the rectangle stops one pixel short at the right and bottom, hence the +
        // 1. The focus frame below has a pen and needs none.
        dc.rectangle(item.item_rect.left, item.item_rect.top, item.item_rect.right + 1, item.item_rect.bottom + 1);
        if (item.state & kOdsFocus) {
            dc.select_pen({PenStyle::Solid, 1, kFocusFrame});
            dc.select_brush({true, 0});
            dc.rectangle(item.item_rect.left, item.item_rect.top, item.item_rect.right, item.item_rect.bottom);
        }
    }
    void on_control(int id) override { clicked.push_back(id); }

    // Only for kRed and kGreen: for a plain button or an unknown id the cast gives null, which
    // must not be dereferenced.
    OwnerDrawnButton& button(int id) { return *qobject_cast<OwnerDrawnButton*>(control(id)); }
    std::vector<Drawn> drawn;
    std::vector<int> clicked;
};

class OwnerDrawnTest : public testing::Test {
protected:
    // With a responder set, do_modal() plays the queued answer instead of waiting in exec().
    OwnerDrawnTest() { session.responder = &responder; }
    ~OwnerDrawnTest() override { EXPECT_TRUE(responder.unanswered().empty()); }

    ScriptedResponder responder;
    UiSession session;
};

TEST_F(OwnerDrawnTest, ScriptedClickDrawsFocusPressAndReleaseWithTheirStates) {
    SwatchDialog dialog(session);
    const QSize size = dialog.button(kGreen).size();
    // Wide enough that the centre pixel read below lies inside the one-pixel focus frame.
    ASSERT_GT(size.width(), 4);
    const Rect whole{0, 0, size.width(), size.height()};
    responder.answer_dialog({kDialog, {{kGreen, ControlAction::Kind::Click, "", {}}}, kIdOk});
    EXPECT_EQ(dialog.do_modal(), kIdOk);

    // The two whole drawings come in template order before the answer is played. The click then
    // adds focus, press and release; the release keeps kOdsFocus because the focus stays on the
    // button.
    const std::vector<Drawn> expected = {
        {kRed, kOdaDrawEntire, 0, whole},
        {kGreen, kOdaDrawEntire, 0, whole},
        {kGreen, kOdaFocus, kOdsFocus, whole},
        {kGreen, kOdaSelect, kOdsSelected | kOdsFocus, whole},
        {kGreen, kOdaSelect, kOdsFocus, whole},
    };
    EXPECT_EQ(dialog.drawn, expected);
    EXPECT_EQ(dialog.clicked, std::vector<int>{kGreen});

    // The last drawing is on the button's image: a face with the focus frame.
    const Dib image = dialog.button(kGreen).capture();
    EXPECT_EQ(image.pixel(0, 0), kFocusFrame);
    EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 2), kFace);
    EXPECT_EQ(dialog.button(kRed).capture().pixel(0, 0), kFace);
}

TEST_F(OwnerDrawnTest, FocusMovingToAnotherButtonDrawsBothAndPlainButtonsHaveNoContext) {
    SwatchDialog dialog(session);
    dialog.set_focus(kRed);
    // Drops the drawing made by the first focus, so that only the move from red to green is
    // counted.
    dialog.drawn.clear();
    dialog.set_focus(kGreen);
    ASSERT_EQ(dialog.drawn.size(), 2u);
    EXPECT_EQ(dialog.drawn[0].id, kRed);
    EXPECT_EQ(dialog.drawn[0].action, kOdaFocus);
    // The button losing the focus is drawn first, and its state is already without kOdsFocus.
    EXPECT_EQ(dialog.drawn[0].state, 0u);
    EXPECT_EQ(dialog.drawn[1].id, kGreen);
    EXPECT_EQ(dialog.drawn[1].state, kOdsFocus);
    // Setting the focus where it already is draws nothing.
    dialog.set_focus(kGreen);
    EXPECT_EQ(dialog.drawn.size(), 2u);
    EXPECT_EQ(dialog.control_dc(kPlain), nullptr);
    EXPECT_EQ(dialog.control_dc(9999), nullptr);
}

TEST_F(OwnerDrawnTest, OwnerDrawsOutsideADrawItemCallOnTheButtonsImage) {
    SwatchDialog dialog(session);
    // Puts a plain face on the image first, so the pixel beside the line has a known colour.
    dialog.redraw_control(kRed);
    Dc* dc = dialog.control_dc(kRed);
    ASSERT_NE(dc, nullptr);
    dc->select_pen({PenStyle::Solid, 1, 0x00FF00});
    dc->move_to(0, 2);
    // The end point is not drawn: columns 0 to 2 of row 2 turn green and column 3 keeps the face.
    dc->line_to(3, 2);
    const Dib image = dialog.button(kRed).capture();
    EXPECT_EQ(image.pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(image.pixel(3, 2), kFace);
}

TEST_F(OwnerDrawnTest, DisabledButtonIsDrawnDisabledAndAScriptedClickDoesNothing) {
    SwatchDialog dialog(session);
    dialog.enable(kRed, false);
    ASSERT_FALSE(dialog.drawn.empty());
    EXPECT_EQ(dialog.drawn.back().id, kRed);
    EXPECT_EQ(dialog.drawn.back().state & kOdsDisabled, kOdsDisabled);
    responder.answer_dialog({kDialog, {{kRed, ControlAction::Kind::Click, "", {}}}, kIdOk});
    dialog.do_modal();
    EXPECT_TRUE(dialog.clicked.empty());
    // A press would have left a record with kOdsSelected, so its absence from the whole log shows
    // that the click never pressed the button.
    for (const Drawn& d : dialog.drawn) EXPECT_EQ(d.state & kOdsSelected, 0u);
}

TEST_F(OwnerDrawnTest, ShownButtonIsDrawnAndAMousePressSelectsIt) {
    session.responder = nullptr;
    SwatchDialog dialog(session);
    // Uses show(), not do_modal(), which without a responder would block in exec() until the
    // dialog ended.
    dialog.show();
    QApplication::processEvents();
    ASSERT_FALSE(dialog.drawn.empty());
    EXPECT_EQ(dialog.drawn.front().action, kOdaDrawEntire);
    dialog.drawn.clear();

    OwnerDrawnButton& red = dialog.button(kRed);
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, red.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&red, &press);
    bool selected = false;
    // The log is searched because the press may also draw the focus, so the select record has no
    // fixed place.
    for (const Drawn& d : dialog.drawn)
        if (d.id == kRed && d.action == kOdaSelect && (d.state & kOdsSelected)) selected = true;
    EXPECT_TRUE(selected);
    EXPECT_EQ(red.capture().pixel(red.width() / 2, red.height() / 2), kPressed);
    QMouseEvent release(QEvent::MouseButtonRelease, at, red.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // The release falls at the same point inside the button, which makes it a click and so reaches
    // on_control.
    QApplication::sendEvent(&red, &release);
    EXPECT_EQ(dialog.clicked, std::vector<int>{kRed});
    EXPECT_EQ(red.capture().pixel(red.width() / 2, red.height() / 2), kFace);
    dialog.hide();
}

}  // namespace
