// The font dialog answered by the responder, and Qt fonts turned back into logical fonts.
#include "platform/ui/qt/font_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace korva::ui;

TEST(FontDialog, TheResponderChoosesOrCancels) {
    ScriptedResponder responder;
    UiSession session;
    session.responder = &responder;
    LogFont initial;
    initial.lfHeight = -12;
    initial.set_face("Arial");
    LogFont bold = initial;
    bold.lfWeight = 700;
    responder.answer_font(bold);
    // An empty answer in the queue stands for a cancelled dialog and is used up like a chosen
    // font. The third call below finds the queue empty instead: the result is the same, but it is
    // recorded as unanswered.
    responder.answer_font(std::nullopt);
    const std::optional<LogFont> first = choose_font(session, initial);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->lfWeight, 700);
    EXPECT_FALSE(choose_font(session, initial).has_value());
    EXPECT_TRUE(responder.all_used());
    EXPECT_FALSE(choose_font(session, initial).has_value());  // nothing queued: cancelled
    ASSERT_EQ(responder.unanswered().size(), 1u);
    EXPECT_EQ(responder.unanswered()[0], "font");
}

TEST(FontDialog, QtFontBecomesALogicalFontKeepingTheRest) {
    QFont font("Liberation Serif");
    // A size in pixels skips the point conversion, so the height is just negated.
    font.setPixelSize(17);
    font.setBold(true);
    font.setItalic(true);
    LogFont base;
    // log_font_of never writes the escapement, so finding 900 again shows that the base's fields
    // come through.
    base.lfEscapement = 900;
    const LogFont out = log_font_of(font, base);
    EXPECT_EQ(out.lfHeight, -17);
    EXPECT_EQ(out.lfWeight, 700);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_EQ(out.lfUnderline, 0);
    EXPECT_EQ(out.lfEscapement, 900);
    EXPECT_STREQ(out.lfFaceName, "Liberation Serif");
}

}  // namespace
