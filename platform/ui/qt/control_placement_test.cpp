// Placing template controls: the host's dialog units of a font, texts that grow their control to
// the right (and the window with it) where there is room, the window's units widened where a
// grown control would meet its neighbour or leave its frame, and combos closed to one line with
// the rest of their template height as the dropped list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "platform/ui/qt/control_placement.h"
#include "platform/ui/qt/control_set.h"
#include "platform/ui/qt/layout_check.h"

namespace {

using namespace korva::ui;

constexpr DialogUnits kUnits{6, 16};

TEST(DialogUnits, AcrossTheAverageLetterAdvanceDownTheFontHeight) {
    const QFont font = QWidget().font();
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const DialogUnits units = dialog_units(font);
    EXPECT_EQ(units.base_x, (letters / 26 + 1) / 2);
    EXPECT_EQ(units.base_y, metrics.height());
    // Touching rectangles stay touching, whatever the rounding.
    const Rect a = units.rect({7, 8, 91, 18}), b = units.rect({91, 6, 240, 80});
    EXPECT_EQ(a.right, b.left);
}

struct GrowthCase {
    const char* name;
    std::vector<ControlTemplate> controls;
    int text_width;           // the first control's text, in pixels
    int expected_base_x;      // the units the window ends with
    int expected_right;       // of the first control
};

class Growth : public testing::TestWithParam<GrowthCase> {};

TEST_P(Growth, TextFitsWithoutMeetingANeighbour) {
    const GrowthCase& g = GetParam();
    const DialogTemplate layout{1, "", 100, 50, g.controls};
    std::vector<ControlNeeds> needs(layout.controls.size());
    needs[0].width = g.text_width;
    const ControlPlacement p = place_controls(layout, kUnits, needs);
    EXPECT_EQ(p.units.base_x, g.expected_base_x);
    EXPECT_EQ(p.rects[0].right, g.expected_right);
    EXPECT_GE(p.rects[0].width(), g.text_width);
    for (std::size_t j = 1; j < p.rects.size(); ++j)
        EXPECT_EQ(overlap(p.rects[0], p.rects[j]), overlap(layout.controls[0].units, layout.controls[j].units)) << j;
    EXPECT_GE(p.window.cx, p.rects[0].right);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Growth,
    testing::Values(
        GrowthCase{"FitsAsItIs", {{0, ControlKind::Static, "a", {4, 4, 40, 12}}}, 50, 6, 60},
        // Free room to the right, out past the window's edge: the control and the window grow.
        GrowthCase{"GrowsIntoFreeRoom", {{0, ControlKind::Static, "a", {4, 4, 90, 12}}, {0, ControlKind::Edit, "", {4, 20, 90, 30}}},
                   200, 6, 206},
        // A neighbour on its row: the units widen until the text fits its own rectangle.
        GrowthCase{"WidensBesideANeighbour", {{0, ControlKind::Static, "a", {4, 4, 40, 12}}, {0, ControlKind::Combo, "", {42, 2, 90, 60}}},
                   70, 8, 80},
        // Inside a frame it would leave: the units widen too.
        GrowthCase{"WidensInsideAFrame", {{0, ControlKind::Check, "a", {10, 10, 40, 20}}, {0, ControlKind::GroupBox, "", {4, 4, 50, 40}}},
                   64, 9, 90}),
    [](const testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST(ControlPlacement, AComboKeepsItsClosedHeightAndDropsTheRest) {
    const DialogTemplate layout{1, "", 100, 100, {{5, ControlKind::Combo, "", {10, 10, 90, 90}}}};
    const ControlPlacement p = place_controls(layout, kUnits, {{0, 22}});
    EXPECT_EQ(p.rects[0], (Rect{15, 20, 135, 42}));
    EXPECT_EQ(p.list_heights[0], 160 - 22);
}

// Built on a window: a label cut by the template's width and a combo whose template height holds
// its list come out whole and one line tall.
TEST(ControlPlacement, BuiltWindowShowsItsTextsWholeAndCombosClosed) {
    QWidget window;
    ControlOwner owner;
    ControlSet set(window, owner);
    const std::string label = "Series to be predicted, with a long name";
    set.build({196, "Design", 200, 120,
               {{0, ControlKind::Static, label, {7, 8, 40, 18}},
                {9, ControlKind::Combo, "", {42, 6, 190, 80}},
                {0, ControlKind::Static, "Max", {60, 28, 80, 38}},
                {10, ControlKind::OwnerCombo, "", {7, 50, 90, 110}}}});
    EXPECT_EQ(layout_faults(set), std::vector<std::string>{});
    auto* combo = qobject_cast<QComboBox*>(set.control(9));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_GE(combo->maxVisibleItems(), 3);
    auto* text = set.in_template_order().front();
    EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance(QString::fromStdString(label)));
}

}  // namespace
