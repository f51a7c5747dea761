// Field conversions: values and statuses of CVT, one table per conversion.
#include "libs/korvac/cvt.h"

#include <gtest/gtest.h>

#include "libs/korvac/test_ui_log.h"

namespace korvac {
namespace {

// One row of the integer table: start is 0-based, and status is what LastStatus must give straight
// after the conversion. The status is needed beside value because 1500000000, the error value, is
// also a number a field could hold.
struct LongCase {
    const char* label;
    const char* record;
    int start, length;
    std::int32_t value;
    int status;
};

// A row passes as converted only if the parse ends exactly at the field's end. In "42  " it stops
// after 42 with two blanks left, so the result is the error value with kForeignCharacters, while
// leading blanks are skipped beforehand.
TEST(Cvt, FtoLongTable) {
    const LongCase cases[] = {
        {"leading blanks", "  42", 0, 4, 42, CVT::kConverted},
        {"trailing blanks are foreign", "42  ", 0, 4, CVT::kLongError, CVT::kForeignCharacters},
        {"all blank", "    ", 0, 4, CVT::kLongError, CVT::kBlank},
        {"tabs and blanks", " \t ", 0, 3, CVT::kLongError, CVT::kBlank},
        {"empty field past the record", "12", 5, 3, CVT::kLongError, CVT::kBlank},
        {"field cut by record end", "xx-17", 2, 10, -17, CVT::kConverted},
        {"field cut by NUL", std::string_view("  9\0 8", 6).data(), 0, 6, 9, CVT::kConverted},
        {"plus sign", " +7", 0, 3, 7, CVT::kConverted},
        {"two signs", "+-7", 0, 3, CVT::kLongError, CVT::kForeignCharacters},
        {"exponent is foreign", "1e3", 0, 3, CVT::kLongError, CVT::kForeignCharacters},
        {"decimal point is foreign", "1.5", 0, 3, CVT::kLongError, CVT::kForeignCharacters},
        {"beyond 32 bits", "2147483648", 0, 10, CVT::kLongError, CVT::kOutOfRange},
        {"lowest 32-bit", "-2147483648", 0, 11, INT32_MIN, CVT::kConverted},
        {"length 29 accepted", "                            5", 0, 29, 5, CVT::kConverted},
        {"middle of a card", "T  12 NAME", 1, 4, 12, CVT::kConverted},
    };
    for (const LongCase& c : cases) {
        EXPECT_EQ(CVT::FtoLong(c.record, c.start, c.length), c.value) << c.label;
        // Must directly follow the row's conversion, since the next one overwrites the
        // library-wide status.
        EXPECT_EQ(CVT::LastStatus(), c.status) << c.label;
    }
}

TEST(Cvt, FtoDoubleTable) {
    struct Case {
        const char* label;
        const char* record;
        double value;
        int status;
    };
    // The expected numbers have exact binary forms, so EXPECT_EQ can compare doubles without a
    // tolerance; a new row with a value like 0.1 relies on correct rounding instead.
    const Case cases[] = {
        {"exponent", "1e3", 1000.0, CVT::kConverted},
        {"decimals", " -2.25", -2.25, CVT::kConverted},
        {"point only after digits", "7.", 7.0, CVT::kConverted},
        {"trailing blank", "1.5 ", CVT::kDoubleError, CVT::kForeignCharacters},
        {"blank", "       ", CVT::kDoubleError, CVT::kBlank},
        {"letters", "abc", CVT::kDoubleError, CVT::kForeignCharacters},
        {"overflow", "1e999", CVT::kDoubleError, CVT::kOutOfRange},
        {"plus sign", "+0.5", 0.5, CVT::kConverted},
    };
    for (const Case& c : cases) {
        // One length of 7 serves every row, because a field is cut at the record's end: "1e3" is
        // read as three characters.
        EXPECT_EQ(CVT::FtoDouble(c.record, 0, 7), c.value) << c.label;
        EXPECT_EQ(CVT::LastStatus(), c.status) << c.label;
    }
}

TEST(Cvt, FtoShortKeepsSixteenBits) {
    // 40000 converts as a 32-bit number but exceeds 32767, so it becomes 0 rather than wrapping.
    EXPECT_EQ(CVT::FtoShort("40000", 0, 5), 0);
    EXPECT_EQ(CVT::FtoShort("-32768", 0, 6), -32768);
    EXPECT_EQ(CVT::FtoShort("32767", 0, 5), 32767);
    EXPECT_EQ(CVT::FtoShort("    ", 0, 4), 0);
    // FtoLong gives kLongError here, which FtoShort turns into 0.
    EXPECT_EQ(CVT::FtoShort("12x", 0, 3), 0);
}

TEST(Cvt, InvalidArgumentsShowTheBoxAndGiveTheErrorValue) {
    testing::ResetUiLog();
    // 30 is one past kMaxFieldLength, so the argument check refuses it before the text is looked
    // at.
    EXPECT_EQ(CVT::FtoDouble("1", 0, 30), CVT::kDoubleError);
    EXPECT_EQ(CVT::FtoLong("1", -1, 1), CVT::kLongError);
    EXPECT_EQ(CVT::FtoLong("1", 0, 0), CVT::kLongError);
    // Compares the whole list, so both the order of the calls above and one message per call
    // matter.
    EXPECT_EQ(testing::Log().messages,
              (std::vector<std::string>{"Error|Invalid argument in CVT::FtoDouble",
                                        "Error|Invalid argument in CVT::FtoLong",
                                        "Error|Invalid argument in CVT::FtoLong"}));
}

}  // namespace
}  // namespace korvac
