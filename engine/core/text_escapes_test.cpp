// Backslash escapes.
#include "engine/core/text_escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace korva {
namespace {

TEST(TextEscapesTest, EachEscape) {
    const struct {
        std::string text;
        char want;
        // How far p must move, counting the backslash: 5 for \d065. It is 2 where the digits are
        // refused, as in \d256 (above 255) and \d06 (a digit short), since only the letter is
        // taken.
        int advance;
    } cases[] = {
        {"\\n", '\n', 2},  {"\\t", '\t', 2},  {"\\b", ' ', 2},    {"\\0", '\0', 2},
        {"\\f", '\f', 2},  {"\\\\", '\\', 2}, {"\\d065", 'A', 5}, {"\\d256", 'd', 2},
        {"\\d06", 'd', 2}, {"\\h4a", 'J', 4}, {"\\hz1", 'h', 2},  {"\\q", 'q', 2},
        {"\\", ' ', 2},  // a backslash at the text's end reads the blank after it
    };
    for (const auto& c : cases) {
        int p = 1;
        EXPECT_EQ(ESCCHR(TextView(c.text), p), c.want) << c.text;
        EXPECT_EQ(p, 1 + c.advance) << c.text;
    }
}

TEST(TextEscapesTest, CopyWithEscapes) {
    std::string r(10, '#');
    // The length 12 is given because the literal holds a NUL. The four characters and the NUL fill
    // five places, "zz" is dropped and five blanks follow.
    ESCTXT(TextView(std::string("a\\tb\\d066\0zz", 12)), TextRef(r));
    EXPECT_EQ(r, std::string("a\tbB\0     ", 10));
    std::string in_place = "x\\by";
    ESCTXT(TextView(in_place), TextRef(in_place));
    EXPECT_EQ(in_place, "x y ");
    std::string small(2, '#');
    ESCTXT(TextView("abc"), TextRef(small));
    EXPECT_EQ(small, "ab");
}

}  // namespace
}  // namespace korva
