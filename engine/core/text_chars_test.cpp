// Character classes and the upper-casing copy, including texts without a NUL.
#include "engine/core/text_chars.h"

#include <gtest/gtest.h>

#include <string>

namespace korva {
namespace {

// The row for '\xe9' covers a code above 127. It lies outside the digit and letter ranges whether
// plain char is signed or not, so CHCLAS must hand it back unchanged.
TEST(TextCharsTest, Classes) {
    const struct {
        char c;
        bool dig, hex;
        char cls;
    } cases[] = {
        {'0', true, true, '0'},   {'9', true, true, '0'},   {'a', false, true, 'A'},
        {'F', false, true, 'A'},  {'g', false, false, 'A'}, {'Z', false, false, 'A'},
        {' ', false, false, ' '}, {'$', false, false, '$'}, {'\xe9', false, false, '\xe9'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ISDIG(c.c), c.dig) << c.c;
        EXPECT_EQ(ISHEX(c.c), c.hex) << c.c;
        EXPECT_EQ(CHCLAS(c.c), c.cls) << c.c;
    }
}

TEST(TextCharsTest, CodesAndStoresStayInside) {
    // The 0xFF byte must read back as 255, not -1. The text has two characters, so positions 0 and
    // 3 lie just outside it: the read gives a blank and both stores leave the string alone.
    std::string s = "A\xff";
    EXPECT_EQ(ICHARP(TextView(s), 2), 255);
    EXPECT_EQ(ICHARP(TextView(s), 3), ' ');
    PUTCHR(TextRef(s), 1, 'b');
    PUTCHR(TextRef(s), 3, 'x');
    PUTBYT(TextRef(s), 0, 'x');
    EXPECT_EQ(s, "b\xff");
    int16_t area[3] = {};
    PUTI2(area, 3, -7);
    EXPECT_EQ(area[2], -7);
    EXPECT_DEATH(PUTI2(area, 4, 1), "");
}

TEST(TextCharsTest, UpcaseKeepsQuotesAndStopsAtNul) {
    // The strings with an inner NUL are built with an explicit length, because a plain literal
    // would end at that NUL and the blanks expected after it would go unchecked.
    const struct {
        const char* label;
        std::string src;
        int result_size;
        std::string want;
    } cases[] = {
        {"quoted part kept", std::string("a 'b' c\0zz", 10), 10, std::string("A 'b' C\0  ", 10)},
        {"quote closed by NUL", std::string("x'yz\0q", 6), 6, std::string("X'yz\0 ", 6)},
        {"no NUL: ends at src end", "abc", 5, std::string("ABC\0 ", 5)},
        {"no NUL: ends at result end", "abcdef", 4, "ABCD"},
        {"NUL fills the result", std::string("ab\0", 3), 3, std::string("AB\0", 3)},
    };
    for (const auto& c : cases) {
        std::string result(static_cast<size_t>(c.result_size), '#');
        UPCASE(TextView(c.src), TextRef(result));
        EXPECT_EQ(result, c.want) << c.label;
    }
    // Source and result may be the same storage, since UPCASE reads each position before it writes
    // that same position.
    std::string in_place = std::string("set 'x'\0", 8);
    UPCASE(TextView(in_place), TextRef(in_place));
    EXPECT_EQ(in_place, std::string("SET 'x'\0", 8));
}

}  // namespace
}  // namespace korva
