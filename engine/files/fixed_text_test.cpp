// Field bounds of the fixed-length text views and owned texts.
#include "engine/files/fixed_text.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(FixedTextTest, PositionsCountFromOneAndOutsideReadsBlank) {
    // A literal is const, so it converts through std::string_view, which drops its NUL; position 3
    // is therefore outside.
    const TextView t("AB");
    EXPECT_EQ(t(1), 'A');
    EXPECT_EQ(t(2), 'B');
    EXPECT_EQ(t(0), ' ');
    EXPECT_EQ(t(3), ' ');
    EXPECT_EQ(t.code(1), 65);
}

TEST(FixedTextTest, SubIsClampedToTheField) {
    const TextView t("ABCDE");
    EXPECT_EQ(t.sub(2, 3).str(), "BCD");
    EXPECT_EQ(t.sub(4, 10).str(), "DE");
    // Positions -1 to 1 are asked for and only 1 exists, so the length shrinks instead of the
    // window shifting.
    EXPECT_EQ(t.sub(-1, 3).str(), "A");
    EXPECT_EQ(t.sub(6, 1).size(), 0);
    EXPECT_EQ(t.sub(2, -1).size(), 0);
}

TEST(FixedTextTest, AssignPadsOrCutsAndWritesStayInside) {
    FixedText<5> f;
    EXPECT_EQ(f.str(), "     ");
    f.ref().assign(TextView("ABCDEFG"));
    EXPECT_EQ(f.str(), "ABCDE");
    // The sub-field writes into f itself, and padding stops at its own end: C turns blank, D
    // stays.
    f.ref().sub(2, 2).assign(TextView("x"));
    EXPECT_EQ(f.str(), "Ax DE");
    f.set(0, '!');
    f.set(6, '!');
    EXPECT_EQ(f.str(), "Ax DE");
}

TEST(FixedTextTest, NulAndTrailingBlanks) {
    // The explicit length keeps the characters after the embedded NUL.
    const std::string s("AB\0CD  ", 7);
    EXPECT_EQ(TextView(s).until_nul(), "AB");
    EXPECT_EQ(TextView("AB  ").trimmed_size(), 2);
    EXPECT_EQ(TextView("   ").trimmed_size(), 0);
    EXPECT_EQ(TextView("ABC").until_nul(), "ABC");
}

}  // namespace
}  // namespace korva
