// Filling, moving, squeezing, trimming and centring fields.
#include "engine/core/text_edit.h"

#include <gtest/gtest.h>

#include <string>

namespace korva {
namespace {

TEST(TextEditTest, Fill) {
    std::string s = "abcdef";
    FILCHR('*', TextRef(s), 2, 3);
    EXPECT_EQ(s, "a**def");
    // A reversed range, 5 to 4, must change nothing, while 5 to 40 below fills only the two
    // characters that exist.
    FILCHR('-', TextRef(s), 5, 4);
    EXPECT_EQ(s, "a**def");
    FILCHR('.', TextRef(s), 5, 40);
    EXPECT_EQ(s, "a**d..");
}

TEST(TextEditTest, MoveField) {
    const struct {
        const char* label;
        const char* src;
        int ld;
        char fill;
        int mode;
        int want_result;
        const char* want;  // the destination, pre-set to '#'
    } cases[] = {
        {"equal", "123", 3, ' ', 0, 0, "123"},
        {"widen, sign kept", "-12", 5, '0', -1, 0, "-0012"},
        {"widen, no sign rule", "-12", 5, ' ', 0, 0, "  -12"},
        {"widen, mode > 0", "-12", 5, '0', 1, 0, "00-12"},
        {"narrow zeros", "0012", 2, ' ', 0, 0, "12"},
        {"narrow significant", "1012", 2, ' ', 0, 1, "##"},
        {"narrow keeps sign", "-0012", 3, ' ', 0, 0, "-12"},
        {"narrow sign, dropped 5", "-0512", 3, ' ', 0, 1, "###"},
        {"narrow no sign rule", "-0012", 3, ' ', 1, 1, "###"},
        {"narrow blanks", "  12", 2, ' ', 0, 0, "12"},
    };
    for (const auto& c : cases) {
        // The destination starts as '#' so that a refused move shows as an untouched field, and a
        // successful one must have written every column.
        std::string dst(static_cast<size_t>(c.ld), '#');
        const TextView src(c.src);
        EXPECT_EQ(MOVFLD(src, 1, src.size(), TextRef(dst), 1, c.ld, c.fill, c.mode), c.want_result)
            << c.label;
        EXPECT_EQ(dst, c.want) << c.label;
    }
    std::string d = "##";
    EXPECT_EQ(MOVFLD(TextView("1"), 1, -1, TextRef(d), 1, 2, ' ', 0), 2);
    EXPECT_EQ(d, "##");
    // Overlapping fields of one record, and a destination past the record's end.
    std::string rec = "12345678";
    // Four characters move into columns 3 to 8, with zeros in 3 and 4. Those zeros overwrite part
    // of the source, so without MOVFLD's copy the record would end as "12001200".
    EXPECT_EQ(MOVFLD(TextView(rec), 1, 4, TextRef(rec), 3, 6, '0', 0), 0);
    EXPECT_EQ(rec, "12001234");
    std::string shortdst = "####";
    // Pad is 4, so the zeros fall on columns 3 to 6 and the 9 on column 7. The text ends at column
    // 4: the digit is lost, yet the result is still 0.
    EXPECT_EQ(MOVFLD(TextView("9"), 1, 1, TextRef(shortdst), 3, 5, '0', 0), 0);
    EXPECT_EQ(shortdst, "##00");
}

TEST(TextEditTest, Squeeze) {
    std::string s = "A 'B C' D";
    // The seven kept characters include both apostrophes and the blank between B and C; the two
    // freed columns become blanks.
    EXPECT_EQ(SQZBLQ(TextRef(s), 1, 9), 7);
    EXPECT_EQ(s, "A'B C'D  ");
    s = "A 'B C";
    EXPECT_EQ(SQZBLQ(TextRef(s), 1, 6), -1);
    s = " a b  c ";
    // The range covers columns 2 to 6 only, so the leading blank and the c in column 7 stay where
    // they are.
    EXPECT_EQ(SQZBLK(TextRef(s), 2, 5), 2);
    EXPECT_EQ(s, " ab   c ");
    EXPECT_EQ(SQZBLK(TextRef(s), 1, 0), 0);
    s = "    ";
    EXPECT_EQ(SQZBLK(TextRef(s), 1, 4), 0);
    s = "AB";
    EXPECT_EQ(SQZBLK(TextRef(s), 1, 99), 2);  // the range is cut at the text's end
    EXPECT_EQ(s, "AB");
}

TEST(TextEditTest, SqueezeRuns) {
    std::string s = "A,,,B";
    EXPECT_EQ(SQZRUN(TextRef(s), 5, ','), 3);
    EXPECT_EQ(s.substr(0, 3), "A,B");
    // Only the new length is compared, because SQZRUN does not clear the characters behind it.
    s = "A B  C";
    EXPECT_EQ(SQZRUN(TextRef(s), 6, '"'), 3);
    EXPECT_EQ(s.substr(0, 3), "ABC");
    s = ",,x,,";
    EXPECT_EQ(SQZRUN(TextRef(s), 5, ','), 3);
    EXPECT_EQ(s, ",x,,,");  // characters after the new length are left as they were
}

TEST(TextEditTest, Trim) {
    std::string r(8, '#');
    TRIMST(TextView("AB      "), TextRef(r));
    EXPECT_EQ(r, std::string("AB\0     ", 8));
    std::string full = "ABCD";
    // The text fills its own storage, so there is no room for the NUL and the string must come
    // back unchanged. The two-character result below is also full, after cutting "ABC" to "AB".
    TRIMST(TextView(full), TextRef(full));
    EXPECT_EQ(full, "ABCD");
    std::string small(2, '#');
    TRIMST(TextView("ABC "), TextRef(small));
    EXPECT_EQ(small, "AB");
}

TEST(TextEditTest, Centre) {
    std::string s = "##########";
    // The three spare columns split as (7 - 4) / 2 = 1 on the left and 2 on the right, so the text
    // starts in column 3.
    CENTXT(TextRef(s), 2, 7, TextView("ABCD"), 4);
    EXPECT_EQ(s, "# ABCD  ##");
    s = "##########";
    CENTXT(TextRef(s), 2, 6, TextView("ABC"), 3);
    EXPECT_EQ(s, "# ABC  ###");  // the odd blank goes right
    s = "######";
    CENTXT(TextRef(s), 1, 4, TextView("ABCDEFG"), 7);  // a length above the width is cut
    EXPECT_EQ(s, "ABCD##");
    s = "####";
    // The X belongs in column 3 + (6 - 1) / 2 = 5, past the four characters of s, so only the
    // blanks in columns 3 and 4 are seen.
    CENTXT(TextRef(s), 3, 6, TextView("X"), 1);  // a field past the text's end
    EXPECT_EQ(s, "##  ");
}

}  // namespace
}  // namespace korva
