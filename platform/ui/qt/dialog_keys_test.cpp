// A dialog opens with the focus on its first control that takes it (texts and frames, hidden and
// disabled controls passed over), unless its start gave the focus itself; Return presses the
// template's default button, else OK, whichever button has the focus.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/modal_dialog.h"

namespace {

using namespace korva::ui;

constexpr int kKeysCombo = 1001;
constexpr int kMore = 1002;
constexpr int kOther = 1003;

struct KeysCase {
    const char* name;
    unsigned combo_style;  // the combo box before the buttons
    unsigned other_style;  // a third button after OK and Cancel
    int focus_at_start;    // a control the dialog's start gives the focus to (0: none)
    int first_focus;       // the control with the focus as the dialog shows
    int pressed;           // what Return presses
};

class KeysDialog : public ModalDialog {
public:
    KeysDialog(UiSession& session, const KeysCase& c)
        : ModalDialog(session,
                      {500, "Keys", 160, 80,
                       {{0, ControlKind::Static, "Choose", {5, 5, 60, 13}},
                        {0, ControlKind::GroupBox, "Frame", {5, 14, 150, 30}},
                        {kKeysCombo, ControlKind::Combo, "", {5, 16, 100, 60}, c.combo_style},
                        {kMore, ControlKind::Button, "More...", {5, 32, 60, 46}},
                        {kIdOk, ControlKind::Button, "OK", {5, 60, 45, 74}},
                        {kIdCancel, ControlKind::Button, "Cancel", {50, 60, 90, 74}},
                        {kOther, ControlKind::Button, "Other", {95, 60, 135, 74}, c.other_style}}}),
          start_focus_(c.focus_at_start) {}
    void on_init_dialog() override {
        if (start_focus_) set_focus(start_focus_);
    }
    bool on_ok() override {
        pressed.push_back(kIdOk);
        return true;
    }
    void on_control(int id) override {
        pressed.push_back(id);
        on_button(kIdCancel);
    }
    std::vector<int> pressed;

private:
    int start_focus_;
};

int id_of(ModalDialog& dialog, const QWidget* w) {
    for (int id : {kKeysCombo, kMore, kIdOk, kIdCancel, kOther})
        if (dialog.control(id) == w) return id;
    return 0;
}

class DialogKeys : public testing::TestWithParam<KeysCase> {};

TEST_P(DialogKeys, TheFirstStopHasTheFocusAndReturnPressesTheDefaultButton) {
    const KeysCase& c = GetParam();
    UiSession session;  // no responder: the dialog runs as for a user
    KeysDialog dialog(session, c);
    int focused = -1;
    QTimer::singleShot(0, &dialog, [&] {
        focused = id_of(dialog, dialog.focusWidget());
        QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, Qt::Key_Return);
        if (dialog.isVisible()) dialog.reject();  // Return pressed nothing
    });
    dialog.do_modal();
    EXPECT_EQ(focused, c.first_focus);
    EXPECT_EQ(dialog.pressed, std::vector<int>{c.pressed});
    EXPECT_EQ(dialog.default_button(), c.pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DialogKeys,
    testing::Values(KeysCase{"ComboFirst", 0, 0, 0, kKeysCombo, kIdOk},
                    // The combo box cannot take the focus: the next stop is a button, and
                    // Return still presses OK, not the button with the focus.
                    KeysCase{"DisabledCombo", kCtlDisabled, 0, 0, kMore, kIdOk},
                    KeysCase{"HiddenCombo", kCtlHidden, 0, 0, kMore, kIdOk},
                    KeysCase{"DefaultIsAnotherButton", 0, kCtlDefault, 0, kKeysCombo, kOther},
                    // The start put the focus on a button: it keeps it, and Return presses OK.
                    KeysCase{"StartGaveTheFocus", 0, 0, kIdCancel, kIdCancel, kIdOk}),
    [](const testing::TestParamInfo<KeysCase>& i) { return std::string(i.param.name); });

TEST(DialogDefault, TheDefaultButtonIsShownAsTheDefaultOne) {
    UiSession session;
    KeysDialog dialog(session, {"", 0, kCtlDefault, 0, 0, 0});
    EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.control(kOther))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.control(kIdOk))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.control(kMore))->autoDefault());
}

}  // namespace
