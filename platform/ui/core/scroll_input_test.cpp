// Keys and wheel turns as the steps of a view's scroll bars: which bar each one moves, with
// either bar or both able to move, and wheel notches gathered from partial turns.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/ui/core/input_codes.h"
#include "platform/ui/core/scroll_codes.h"
#include "platform/ui/core/scroll_input.h"

namespace {

using namespace korva::ui;

constexpr ScrollableBars kBoth{true, true}, kSideways{true, false}, kUpright{false, true}, kNeither{};

struct KeyCase {
    int key;
    ScrollableBars bars;
    int bar;  // -1: no step
    int code;
};

TEST(ScrollInput, EachKeyStepsTheBarOfItsDirection) {
    const KeyCase cases[] = {
        {kVkNext, kBoth, kSbVert, kSbPageDown},     {kVkPrior, kBoth, kSbVert, kSbPageUp},
        {kVkHome, kBoth, kSbVert, kSbTop},          {kVkEnd, kBoth, kSbVert, kSbBottom},
        {kVkDown, kBoth, kSbVert, kSbLineDown},     {kVkUp, kBoth, kSbVert, kSbLineUp},
        {kVkRight, kBoth, kSbHorz, kSbLineDown},    {kVkLeft, kBoth, kSbHorz, kSbLineUp},
        // A view that scrolls only sideways pages and ends that way; its up and down arrows rest.
        {kVkNext, kSideways, kSbHorz, kSbPageDown}, {kVkHome, kSideways, kSbHorz, kSbTop},
        {kVkEnd, kSideways, kSbHorz, kSbBottom},    {kVkDown, kSideways, -1, 0},
        {kVkRight, kSideways, kSbHorz, kSbLineDown},
        {kVkLeft, kUpright, -1, 0},                 {kVkEnd, kUpright, kSbVert, kSbBottom},
        {kVkNext, kNeither, -1, 0},                 {kVkUp, kNeither, -1, 0},
        // Keys that are no scroll steps.
        {kVkReturn, kBoth, -1, 0},                  {kVkSpace, kBoth, -1, 0},
        {'A', kBoth, -1, 0},                        {kVkDelete, kBoth, -1, 0},
    };
    for (const KeyCase& c : cases) {
        const std::optional<ScrollStep> step = key_scroll_step(c.key, c.bars);
        SCOPED_TRACE(testing::Message() << "key " << c.key << " bars " << c.bars.horizontal << c.bars.vertical);
        ASSERT_EQ(step.has_value(), c.bar >= 0);
        if (!step) continue;
        EXPECT_EQ(step->bar, c.bar);
        EXPECT_EQ(step->code, c.code);
    }
}

TEST(ScrollInput, TheWheelTurnsTheVerticalBarAndShiftOrASidewaysWheelTheOther) {
    EXPECT_EQ(wheel_scroll_bar(false, 0, kBoth), kSbVert);
    EXPECT_EQ(wheel_scroll_bar(false, kMkShift, kBoth), kSbHorz);
    EXPECT_EQ(wheel_scroll_bar(true, 0, kBoth), kSbHorz);
    EXPECT_EQ(wheel_scroll_bar(false, kMkControl | kMkLButton, kBoth), kSbVert);
    // Only one way to go: the wheel goes sideways, a sideways turn never goes up or down.
    EXPECT_EQ(wheel_scroll_bar(false, 0, kSideways), kSbHorz);
    EXPECT_EQ(wheel_scroll_bar(true, 0, kUpright), -1);
    EXPECT_EQ(wheel_scroll_bar(false, kMkShift, kUpright), -1);
    EXPECT_EQ(wheel_scroll_bar(false, 0, kNeither), -1);
}

TEST(ScrollInput, WheelNotchesGatherFromPartialTurnsAndAReversalStartsAfresh) {
    struct Turn {
        int delta;
        int notches;
        int rest;
    };
    const std::vector<Turn> turns = {
        {240, 2, 0},   {-120, -1, 0}, {40, 0, 40},  {40, 0, 80}, {60, 1, 20},
        // Back the other way: the 20 left over forward is dropped, not paid off.
        {-100, 0, -100}, {-30, -1, -10}, {-360, -3, -10}, {50, 0, 50}, {130, 1, 60},
    };
    int rest = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << "delta " << t.delta);
        EXPECT_EQ(take_wheel_notches(rest, t.delta), t.notches);
        EXPECT_EQ(rest, t.rest);
    }
}

}  // namespace
