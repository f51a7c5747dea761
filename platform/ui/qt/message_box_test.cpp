// Message boxes shown for real and answered by Return: the first button answers, or the second
// when the flags ask for it (a question whose Yes loses work).
#include <gtest/gtest.h>

#include "platform/ui/core/command_ids.h"
#include "platform/ui/qt/testing/keyboard_user.h"
#include "platform/ui/qt/ui_session.h"

namespace {

using namespace korva::ui;

TEST(MessageBoxReturn, AnswersWithTheDefaultButton) {
    const struct {
        int flags;
        int answer;
    } cases[] = {
        {kMbOk, kIdOk},
        {kMbOk | kMbDefaultSecond, kIdOk},
        {kMbYesNo, kIdYes},
        {kMbYesNo | kMbIconQuestion | kMbDefaultSecond, kIdNo},
        {kMbOkCancel, kIdOk},
        {kMbOkCancel | kMbDefaultSecond, kIdCancel},
    };
    KeyboardUser user;
    if (!user.usable()) GTEST_SKIP() << "no way to type on this screen";
    for (const auto& c : cases) {
        UiSession session;
        int answer = 0;
        EXPECT_TRUE(user.close_modal_by_key([&] { answer = message_box(session, "Go on?", "Box", c.flags); },
                                            kVkReturn))
            << "flags " << c.flags;
        EXPECT_EQ(answer, c.answer) << "flags " << c.flags;
    }
}

}  // namespace
