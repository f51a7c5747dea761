// A scripted answer and the dialog it is for: an action that ends the dialog ends the playing,
// an action whose handler destroys the dialog (with its parent window) leaves nothing touched
// afterwards, and an answer queued for a dialog destroyed unopened waits for the next one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/modal_dialog.h"
#include "platform/ui/qt/scripted_responder.h"

namespace {

using namespace korva::ui;

constexpr int kDialog = 400;
constexpr int kButton = 1001;
constexpr int kLifetimeEdit = 1002;

DialogTemplate lifetime_layout() {
    return {kDialog, "Lifetime", 120, 60,
            {{kButton, ControlKind::Button, "Go", {5, 5, 45, 19}},
             {kLifetimeEdit, ControlKind::Edit, "", {5, 25, 100, 37}},
             {kIdOk, ControlKind::Button, "OK", {5, 42, 45, 56}},
             {kIdCancel, ControlKind::Button, "Cancel", {50, 42, 90, 56}}}};
}

class HandlerDialog : public ModalDialog {
public:
    HandlerDialog(UiSession& session, QWidget* parent, std::function<void(HandlerDialog&)> on_go)
        : ModalDialog(session, lifetime_layout(), parent), on_go_(std::move(on_go)) {}
    void on_control(int id) override {
        if (id == kButton) on_go_(*this);
    }

private:
    std::function<void(HandlerDialog&)> on_go_;
};

class DialogLifetimeTest : public testing::Test {
protected:
    DialogLifetimeTest() { session.responder = &responder; }
    void answer_go_then_type() {
        responder.answer_dialog({kDialog,
                                 {{kButton, ControlAction::Kind::Click, "", {}},
                                  {kLifetimeEdit, ControlAction::Kind::SetText, "typed", {}}},
                                 kIdOk});
    }

    ScriptedResponder responder;
    UiSession session;
};

TEST_F(DialogLifetimeTest, AnActionThatEndsTheDialogEndsThePlaying) {
    answer_go_then_type();
    HandlerDialog dialog(session, nullptr, [](HandlerDialog& d) { d.click(kIdCancel); });
    EXPECT_EQ(dialog.do_modal(), kIdCancel);
    EXPECT_EQ(dialog.text(kLifetimeEdit), "");  // the rest of the answer was not played
    EXPECT_TRUE(responder.all_used());
}

TEST_F(DialogLifetimeTest, DialogDestroyedWithItsParentByAnActionIsNotTouchedAgain) {
    answer_go_then_type();
    auto* parent = new QWidget;
    auto* dialog = new HandlerDialog(session, parent, [parent](HandlerDialog&) { delete parent; });
    // Under AddressSanitizer any use of the dialog after the delete stops the test here.
    EXPECT_EQ(dialog->do_modal(), kIdCancel);
}

TEST_F(DialogLifetimeTest, AnswerForADialogDestroyedUnopenedWaitsForTheNextOne) {
    answer_go_then_type();
    { HandlerDialog unopened(session, nullptr, [](HandlerDialog&) {}); }
    EXPECT_FALSE(responder.all_used());
    HandlerDialog dialog(session, nullptr, [](HandlerDialog&) {});
    EXPECT_EQ(dialog.do_modal(), kIdOk);
    EXPECT_EQ(dialog.text(kLifetimeEdit), "typed");
    EXPECT_TRUE(responder.unanswered().empty());
}

}  // namespace
