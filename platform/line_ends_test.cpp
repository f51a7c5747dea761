// A whole text split into lines by the system's one line-end rule, as every block reader splits it.
#include "platform/line_ends.h"

#include <gtest/gtest.h>

#include "platform/testing/line_end_cases.h"

namespace {

TEST(SplitLines, EveryLineEndCaseGivesItsLines) {
    for (const korva::testing::LineEndCase& c : korva::testing::line_end_cases()) {
        EXPECT_EQ(korva::split_lines(c.bytes), c.lines) << c.label;
        const korva::testing::LineEndCase shifted = korva::testing::after_first_line(c, 4);
        EXPECT_EQ(korva::split_lines(shifted.bytes), shifted.lines) << c.label << ", after a first line";
    }
}

}  // namespace
