// Checked edit fields: in range, out of range, no number.
#include <gtest/gtest.h>

#include "platform/ui/qt/dialog_data.h"

namespace korva::ui {
namespace {

TEST(DialogData, IntegersOutsideTheRangeOrNotNumbersKeepTheOldValueWithTheMessage) {
    UiSession session;
    ScriptedResponder responder;
    session.responder = &responder;
    // One edit, id 10, is all the readers need; the caption "Fields" is what the logged messages
    // below begin with.
    ModalDialog dialog(session, {7, "Fields", 100, 40, {{10, ControlKind::Edit, "", {5, 5, 50, 17}}}});
    struct Row {
        const char* text;
        bool ok;
        int value;
    };
    // With the range 1 to 32000, the rows take both ends and the nearest number outside each.
    const Row rows[] = {{"5", true, 5}, {" 32000 ", true, 32000}, {"1", true, 1}, {"0", false, 9},
                        {"32001", false, 9}, {"5x", false, 9}, {"", false, 9}, {"99999999999999", false, 9}};
    for (const Row& row : rows) {
        dialog.set_text(10, row.text);
        // 9 lies in the range but is in none of the texts, so finding it afterwards shows that a
        // refused read wrote nothing.
        int value = 9;
        EXPECT_EQ(read_int_field(dialog, session, 10, 1, 32000, value), row.ok) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
    // Five of the eight rows are refused, with one message box each; the accepted ones show none.
    ASSERT_EQ(responder.box_log().size(), 5u);
    EXPECT_EQ(responder.box_log()[0], "Fields: Please enter an integer between 1 and 32000.");
    double x = 0;
    dialog.set_text(10, "-2.5");
    EXPECT_TRUE(read_float_field(dialog, session, 10, x));
    EXPECT_EQ(x, -2.5);
    // No number, or none a field holds: the old value stays.
    for (const char* text : {"two", "1e309", "-1e309", "inf", "nan", ""}) {
        dialog.set_text(10, text);
        EXPECT_FALSE(read_float_field(dialog, session, 10, x)) << text;
        // The -2.5 read above is still there after each refusal.
        EXPECT_EQ(x, -2.5) << text;
        EXPECT_EQ(responder.box_log().back(), "Fields: Please enter a number.") << text;
    }
    dialog.set_text(10, "1e-400");  // too small to hold: zero
    EXPECT_TRUE(read_float_field(dialog, session, 10, x));
    // x held -2.5 until now, so the zero was really written and not left over.
    EXPECT_EQ(x, 0.0);
}

}  // namespace
}  // namespace korva::ui
