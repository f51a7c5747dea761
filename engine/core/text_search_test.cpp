// Comparing and searching texts, with ranges that run past the text.
#include "engine/core/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace korva {
namespace {

TEST(TextSearchTest, Compare) {
    const struct {
        const char* a;
        int pa;
        const char* b;
        int pb;
        int n;
        // Results expected of CMPTXT and CMPSGN. They differ just in the row where both texts
        // begin with '-'.
        int cmp, sgn;
    } cases[] = {
        {"ABC", 1, "ABD", 1, 3, -1, -1}, {"ABC", 1, "ABD", 1, 2, 0, 0},
        {"abc", 1, "ABC", 1, 3, 1, 1},  // byte codes: lower case after upper
        {"-5", 1, "-3", 1, 2, 1, -1},   // negative numbers compare in reverse
        {"X", 1, "Y", 1, 0, 0, 0},       {"\xe0", 1, "a", 1, 1, 1, 1},  // unsigned codes
        {"AB", 1, "AB  ", 1, 4, 0, 0},                                  // past the end reads blanks
        {"xAB", 2, "AB", 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMPTXT(TextView(c.a), c.pa, TextView(c.b), c.pb, c.n), c.cmp) << c.a << c.b;
        EXPECT_EQ(CMPSGN(TextView(c.a), c.pa, TextView(c.b), c.pb, c.n), c.sgn) << c.a << c.b;
    }
}

TEST(TextSearchTest, FindSubstring) {
    const TextView t("ABCABC");
    const struct {
        int start, n;
        const char* sub;
        // sp and sl pick the part of sub looked for: "xBC" with 2 and 2 means "BC", found at 2.
        // "ABC" from 4 fits its range of 3 exactly, while from 5 the range of 2 is too short.
        int sp, sl, want;
    } cases[] = {
        {1, 6, "CA", 1, 2, 3},  {4, 3, "ABC", 1, 3, 4},  {5, 2, "ABC", 1, 3, 0},
        {1, 6, "xBC", 2, 2, 2}, {0, 6, "A", 1, 1, 0},    {1, 6, "A", 0, 1, 0},
        {3, 2, "", 1, 0, 3},    {1, 100, "C ", 1, 2, 0},  // never matched past the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FNDSUB(t, c.start, c.n, TextView(c.sub), c.sp, c.sl), c.want) << c.sub;
    }
}

TEST(TextSearchTest, FindSetSkipsQuotes) {
    // The commas stand at 2, 5 and 8, and the one at 5 is inside the apostrophes at 3 and 7.
    const TextView t("A,'B,C',D");
    int pos = -1;
    EXPECT_EQ(FNDSET(TextView(",;"), 2, t, 1, 9, pos), 1);
    EXPECT_EQ(pos, 2);
    // Starting on the opening apostrophe still skips the comma at 5.
    EXPECT_EQ(FNDSET(TextView(",;"), 2, t, 3, 9, pos), 1);
    EXPECT_EQ(pos, 8);
    pos = -1;
    // 2 is k + 1 for a set of one, meaning nothing was found, and pos must keep the -1 set before
    // the call.
    EXPECT_EQ(FNDSET(TextView(";"), 1, t, 1, 9, pos), 2);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(FNDSET(TextView("'"), 1, t, 1, 9, pos), 1);  // a set with an apostrophe
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(FNDSET(TextView(","), 1, t, 5, 4, pos), 2);
    EXPECT_EQ(FNDSET(TextView(","), 1, t, 0, 4, pos), 2);
    // The 2 here is a find, not k + 1: D is the second member of a set of two, so pos has to
    // confirm it.
    EXPECT_EQ(FNDSET(TextView(",D"), 2, t, 9, 400, pos), 2);  // to past the text
    EXPECT_EQ(pos, 9);
}

TEST(TextSearchTest, NonBlanks) {
    const TextView t("  AB  ");
    EXPECT_EQ(FNDNE(t, 1, 6), 3);
    EXPECT_EQ(FNDNE(t, 5, 2), 0);
    EXPECT_EQ(FNDNE(t, 1, 0), 0);
    EXPECT_EQ(FNDNE(t, 5, 1000), 0);
    EXPECT_EQ(FSTNB(t, 1, 6), 3);
    // Positions 5 and 6 are blank, so the answer is to + 1, one past the text itself.
    EXPECT_EQ(FSTNB(t, 5, 6), 7);
    // An empty range gives back from, although position 5 holds a blank.
    EXPECT_EQ(FSTNB(t, 5, 4), 5);
    EXPECT_EQ(LSTNB(t, 6), 4);
    EXPECT_EQ(LSTNB(TextView("A   "), 4), 1);
    // The same answer as for "A   ": a caller can't tell an all-blank text from one character by
    // the result.
    EXPECT_EQ(LSTNB(TextView("    "), 4), 1);
    EXPECT_EQ(LSTNB(t, 1), 1);
    EXPECT_EQ(LSTNB(t, 0), 0);
    EXPECT_EQ(LSTNB(TextView("AB"), 50), 2);
    const int16_t a[] = {4, -1, 7, -1};
    // -1 stands at 2 and 4, and the first is given.
    EXPECT_EQ(FNDI2(a, 4, -1), 2);
    EXPECT_EQ(FNDI2(a, 4, 9), 0);
    EXPECT_EQ(FNDI2(a, 0, 4), 0);
    // n is cut to the array's four elements, so a search for an absent value ends there.
    EXPECT_EQ(FNDI2(a, 99, 9), 0);
}

TEST(TextSearchTest, HexStopsAtTheFieldEnd) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {
        {"  1f ", 31},
        {"FFx", 255},
        {"zz", 0},
        {"", 0},
        {"7fffffff", 0x7fffffff},
        {"ffffffff", -1},
        {"123456789", 0x23456789},  // wraps past 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(HEXINT(TextView(c.text)), c.want) << c.text;
    // A field of digits to its end is read no further, whatever follows in memory.
    const std::string buf = "ab12";
    // The view covers "ab" while the buffer goes on with more hexadecimal digits. A read that
    // passed the view's end would give 0xab12.
    EXPECT_EQ(HEXINT(TextView(buf.data(), 2)), 0xab);
}

}  // namespace
}  // namespace korva
