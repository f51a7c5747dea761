/*
 * Runs both readers over tables of short texts, comparing the success flag for every row and the
 * value only where a number is expected. The rows cover blanks, signs, trailing text, the 32-bit
 * limit and numbers a double cannot hold.
 */
#include "platform/fileformat/leading_number.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korva::fileformat {
namespace {

struct LeadingIntegerCase {
    const char* field;
    bool ok;
    int value;
};

TEST(LeadingInteger, ReadsTheNumberThatOpensTheField) {
    // 2147483647 is the largest value taken; one more is refused rather than cut down.
    const LeadingIntegerCase kCases[] = {
        {"  12", true, 12},        {"12ab", true, 12},       {"\t-7 ", true, -7},
        {"+3", true, 3},           {"", false, 0},           {"   ", false, 0},
        {"-", false, 0},           {"x1", false, 0},         {"2147483647", true, 2147483647},
        {"2147483648", false, 0},  {"99999999999", false, 0},
    };
    for (const LeadingIntegerCase& c : kCases) {
        int v = -1;
        EXPECT_EQ(read_leading_integer(c.field, v), c.ok) << c.field;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.field;
        }
    }
}

struct LeadingNumberCase {
    const char* text;
    bool ok;
    double value;
    bool exponent;
};

TEST(LeadingNumber, ReadsTheNumberThatOpensTheText) {
    const LeadingNumberCase kCases[] = {
        {" 1.5", true, 1.5, false},   {"\r\n-2.5x", true, -2.5, false}, {".5", true, 0.5, false},
        {"1E3", true, 1000, true},    {"+2e-1 7", true, 0.2, true},      {"--1", false, 0, false},
        {"inf", false, 0, false},     {"nan", false, 0, false},          {"", false, 0, false},
        {"1e999", true, HUGE_VAL, true}, {"1e-999", true, 0.0, true},
    };
    for (const LeadingNumberCase& c : kCases) {
        double v = -1;
        // Starts as the opposite of what is expected, so a call that left it unset would fail the
        // row.
        bool exponent = !c.exponent;
        EXPECT_EQ(read_leading_number(c.text, v, &exponent), c.ok) << c.text;
        // After a refusal the reader has written neither v nor exponent.
        if (!c.ok) continue;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(exponent, c.exponent) << c.text;
    }
}

}  // namespace
}  // namespace korva::fileformat
