// Integers and identifiers in print lines, descriptor attribute columns and count lines.
#include "engine/core/print_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/message_numbers.h"
#include "engine/files/testing/test_services.h"

namespace korva {
namespace {

// The sign counts towards the width, so -123 is too long for three columns. INT32_MIN has 11
// characters and gets one zero after its sign in a field of 12. Widths 13 and 0 are refused, and
// the '#' filler must survive.
TEST(PrintFieldsTest, I2fld) {
    const struct {
        int32_t value;
        int w;
        int32_t status;
        const char* want;
    } cases[] = {
        {-45, 5, 0, "-0045"},        {45, 5, 0, "00045"}, {123456, 4, 1, "1234"},
        {-123, 3, 1, "-12"},         {0, 1, 0, "0"},      {INT32_MIN, 12, 0, "-02147483648"},
        {7, 13, 2, "#############"}, {7, 0, 2, ""},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<size_t>(std::max(c.w, 0)), '#');
        int32_t status = 99;
        I2FLD(c.value, TextRef(text), 1, c.w, status);
        EXPECT_EQ(status, c.status) << c.value;
        EXPECT_EQ(text, c.want) << c.value;
    }
}

// The labels name the rule under test. The number that is too long uses kind 6, since 1234567
// would lose its high bits under kind 2.
TEST(PrintFieldsTest, Varid) {
    const struct {
        const char* label;
        int32_t number;
        int w, kind, length;
        const char* want;
    } cases[] = {
        {"V right", 12, 6, 2, 3, "   V12"},
        {"R right", -12, 6, 2, 3, "   R12"},
        {"V left", 12, 6, 3, 3, "V12   "},
        {"too long", 1234567, 6, 6, 8, "******"},
        {"16-bit takes low half", 65537, 4, 0, 1, "   1"},
        {"16-bit negative", 0xffff, 4, 0, 2, "  -1"},
        {"32-bit", 65537, 6, 4, 5, " 65537"},
        {"plain left", -7, 4, 1, 2, "-7  "},
        {"wider than 16", 5, 18, 2, 2, "                V5"},
    };
    for (const auto& c : cases) {
        // The field starts in column 2 of a text two characters longer than w, so a write past
        // either edge would destroy a '#'.
        std::string text(static_cast<size_t>(c.w) + 2, '#');
        EXPECT_EQ(VARID(c.number, TextRef(text), c.w, c.kind, 2), c.length) << c.label;
        EXPECT_EQ(text, "#" + std::string(c.want) + "#") << c.label;
    }
}

TEST(PrintFieldsTest, SetatrFillsTheColumns) {
    Workspace w(64);
    const int32_t d = 1;
    // These words hold where each attribute column starts. The starts are far enough apart that
    // entry 3 of one column cannot overlap another.
    w.set_i32(d + 20, 30);
    w.set_i32(d + 21, 40);
    w.set_i32(d + 22, 50);
    w.set_i32(d + 23, 60);
    // The third attribute is 0 here, the lowest value that is stored.
    SETATR(d, 5, 2, 0, 'C', 3, w);
    EXPECT_EQ(w.i16(30, 3), 5);
    EXPECT_EQ(w.i16(40, 3), 2);
    EXPECT_EQ(w.i16(50, 3), 0);
    EXPECT_EQ(w.byte(60, 3), 'C');
    SETATR(d, 0, -1, -1, 'X', 3, w);  // nothing is stored
    EXPECT_EQ(w.i16(30, 3), 5);
    EXPECT_EQ(w.i16(40, 3), 2);
    EXPECT_EQ(w.i16(50, 3), 0);
    EXPECT_EQ(w.byte(60, 3), 'C');
    // Zero decimals are stored: a recode variable written without decimals.
    SETATR(d, 0, 0, -1, 'X', 3, w);
    EXPECT_EQ(w.i16(40, 3), 0);
}

// A positive and a negative count must both appear right after the message number, with none of
// the blanks or the NUL that ITOC adds.
TEST(PrintFieldsTest, CountLines) {
    TestServices services;
    PRTCNT(12, -3);
    const std::vector<std::string> want = {"<" + std::to_string(msg::kFirstCount) + ">12",
                                           "<" + std::to_string(msg::kSecondCount) + ">-3"};
    EXPECT_EQ(services.listing, want);
}

}  // namespace
}  // namespace korva
