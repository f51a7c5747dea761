// The colour combo: order by the sum of the parts, lookup, the chosen colour and its swatch.
#include <gtest/gtest.h>

#include "gui/plotbase/color_combo_box.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/modal_dialog.h"

namespace korva::gui {
namespace {

using korva::ui::ControlKind;

// Fills the combo through AddBasicColours and reads the items back from the control itself, so the
// order checked is the one the list holds.
TEST(ColorComboBox, KeepsItsColoursOrderedBySumAndFindsTheChosenOne) {
    korva::ui::UiSession session;
    korva::ui::ModalDialog dialog(session, {9, "Colours", 100, 60, {{5, ControlKind::OwnerCombo, "", {5, 5, 80, 60}}}});
    CColorComboBox combo(dialog.controls(), 5);
    combo.AddBasicColours();
    ASSERT_EQ(dialog.controls().item_count(5), 27);
    int previous = -1;
    for (int i = 0; i < 27; ++i) {
        const auto c = static_cast<korva::ui::ColorRef>(dialog.controls().item_data(5, i));
        const int sum = korva::ui::red_of(c) + korva::ui::green_of(c) + korva::ui::blue_of(c);
        // Equal neighbours are allowed because several colours share a sum: pure red, green and
        // blue all give 255.
        EXPECT_GE(sum, previous);
        previous = sum;
    }
    // Black (sum 0) and white (sum 765) are alone at their sums, so their places are fixed at 0
    // and 26.
    EXPECT_EQ(combo.FindColour(0), 0);
    EXPECT_EQ(combo.FindColour(0xFFFFFF), 26);
    EXPECT_EQ(combo.FindColour(0x123456), -1);
    // Starts from a value no item has, so the check below proves that SelectedColour wrote it.
    korva::ui::ColorRef chosen = 7;
    dialog.controls().select(5, {combo.FindColour(0x0000FF)});
    ASSERT_TRUE(combo.SelectedColour(chosen));
    EXPECT_EQ(chosen, 0x0000FFu);
}

}  // namespace
}  // namespace korva::gui
