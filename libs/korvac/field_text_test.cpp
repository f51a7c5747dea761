// Text utilities: field placement and the number forms used for values.
#include "libs/korvac/field_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "libs/korvac/test_ui_log.h"

namespace korvac {
namespace {

TEST(StrToField, Table) {
    struct Case {
        const char* label;
        const char* text;
        int start, width;
        char just;
        const char* result;
    };
    const Case cases[] = {
        {"too long fills with stars", "12345", 1, 4, 'R', "x****x"},
        {"right", "12", 1, 4, 'R', "x  12x"},
        {"left", "12", 1, 4, 'L', "x12  x"},
        {"lower-case right", "7", 0, 2, 'r', " 7xxxx"},
        {"exact width", "abcd", 2, 4, 'l', "xxabcd"},
        {"empty text blanks the field", "", 2, 3, 'L', "xx   x"},
    };
    for (const Case& c : cases) {
        // Made anew for each case; the x's left in the result show which columns the call did not
        // touch.
        std::string record = "xxxxxx";
        StrToField(c.text, record, c.start, c.width, c.just);
        EXPECT_EQ(record, c.result) << c.label;
    }
}

TEST(StrToField, FieldOutsideTheRecordIsRefused) {
    // The message count below is exact, so messages logged earlier must be cleared first.
    testing::ResetUiLog();
    const char* expected = "xxxx";
    // One pair for each refusal: a start below 0, a width below 1, and a field ending at 5 in a
    // record of 4.
    for (auto [start, width] : {std::pair{-1, 2}, std::pair{0, 0}, std::pair{2, 3}}) {
        std::string record = expected;
        StrToField("ab", record, start, width, 'L');
        EXPECT_EQ(record, expected);
    }
    EXPECT_EQ(testing::Log().messages.size(), 3u);
    EXPECT_EQ(testing::Log().messages[0], "Error|Invalid argument in StrToField");
}

TEST(NumberText, LeadingNumbersAsTheCFunctionsReadThem) {
    EXPECT_EQ(LeadingInteger("  -12abc"), -12);
    EXPECT_EQ(LeadingInteger("abc"), 0);
    // Eleven digits pass 32 bits on either side, so both ends of the clamp are met.
    EXPECT_EQ(LeadingInteger("99999999999"), INT32_MAX);
    EXPECT_EQ(LeadingInteger("-99999999999"), INT32_MIN);
    EXPECT_EQ(LeadingReal(" -1.5x"), -1.5);
    EXPECT_EQ(LeadingReal("2e2"), 200.0);
    EXPECT_EQ(LeadingReal("none"), 0.0);
    EXPECT_TRUE(std::isinf(LeadingReal("1e999")));
    EXPECT_EQ(LeadingReal("1e-999"), 0.0);
}

TEST(NumberText, FixedAndFloat) {
    EXPECT_EQ(FixedText(-1.0, 2), "-1.00");
    // 99999.5 and 1.5e9 are exact in single precision, so the comparisons need no tolerance.
    EXPECT_EQ(FixedText(99999.5f, 2), "99999.50");
    EXPECT_EQ(FixedText(7.0, 0), "7");
    // The exponent 7 is not below the precision 2, so the general form turns to scientific
    // notation.
    EXPECT_EQ(GeneralText(12345678.0, 2), "1.2e+07");
    EXPECT_TRUE(std::isinf(ToFloat(1e300)));
    EXPECT_EQ(ToFloat(1.5e9), 1.5e9f);
}

}  // namespace
}  // namespace korvac
