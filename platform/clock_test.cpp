// The clock routines and the argument collector over the platform record.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/command_line.h"
#include "platform/platform.h"
#include "platform/platform_scope.h"

namespace korva {
namespace {

TEST(Clock, DatdayAndTimdayReadTheInjectedClock) {
    PlatformScope scope;
    // 999 milliseconds tell division from rounding: 999 / 10 gives 99, where rounding would give
    // 100, outside two digits.
    scope.clock.time = LocalTime{2026, 5, 7, 23, 59, 58, 999};
    std::int16_t year, month, day, hour, minute, second, hundredths;
    DATDAY(year, month, day);
    TIMDAY(hour, minute, second, hundredths);
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, 5);
    EXPECT_EQ(day, 7);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 59);
    EXPECT_EQ(second, 58);
    EXPECT_EQ(hundredths, 99) << "milliseconds divided by 10";
}

// Counted from 23:59:59.000, the three readings stand at 500, 1200 and 1900 ms. The second
// therefore carries through second, minute, hour, day, month and year at once, and the third stays
// within the same new second.
TEST(Clock, SteppingClockMovesOnAtEachReadingAcrossMidnight) {
    SteppingClock clock(LocalTime{2026, 12, 31, 23, 59, 59, 500}, 700);
    const LocalTime first = clock.now();
    EXPECT_EQ(first.second, 59);
    EXPECT_EQ(first.millisecond, 500);
    const LocalTime second = clock.now();
    EXPECT_EQ(second.year, 2027);
    EXPECT_EQ(second.month, 1);
    EXPECT_EQ(second.day, 1);
    EXPECT_EQ(second.hour, 0);
    EXPECT_EQ(second.minute, 0);
    EXPECT_EQ(second.second, 0);
    EXPECT_EQ(second.millisecond, 200);
    const LocalTime third = clock.now();
    EXPECT_EQ(third.second, 0);
    EXPECT_EQ(third.millisecond, 900);
}

// The host's clock sets the values here, so only bounds can be checked.
TEST(Clock, SystemClockGivesAFourDigitYear) {
    LocalTime t = SystemClock().now();
    EXPECT_GE(t.year, 2000);
    EXPECT_LE(t.millisecond, 999);
}

// The size is passed because a text may hold a NUL before its end, or none at all.
std::string text_of(const ArgumentText& a) { return std::string(a.data(), a.size()); }

TEST(CommandLine, ArgumentsAreNulEndedAndBlankPadded) {
    PlatformScope scope;
    PLATFORM.arguments = {"-P:parm.tmp", "x  "};
    std::array<ArgumentText, 5> args;
    // A count no call can give, so that a 2 afterwards must have been stored by CMDARG.
    std::int32_t count = -1;
    CMDARG(count, args);
    ASSERT_EQ(count, 2);
    // 11 characters, one NUL and 500 blanks make up the 512.
    EXPECT_EQ(text_of(args[0]), "-P:parm.tmp" + std::string(1, '\0') + std::string(500, ' '));
    // The explicit length 3 keeps the blank behind the NUL in the expected string; without it the
    // literal would end at the x.
    EXPECT_EQ(text_of(args[1]).substr(0, 3), std::string("x\0 ", 3));
}

TEST(CommandLine, NeverStoresPastTheListOrTheText) {
    PlatformScope scope;
    PLATFORM.arguments = {"1", "2", "3", "4", "5", "6", std::string(600, 'L')};
    std::array<ArgumentText, 5> args;
    std::int32_t count = 0;
    CMDARG(count, args);
    EXPECT_EQ(count, 5) << "only the arguments the list holds are counted";
    // The long argument was seventh before and so never stored; now it comes first and meets the
    // limit of the text itself.
    PLATFORM.arguments = {std::string(600, 'L')};
    CMDARG(count, args);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text_of(args[0]), std::string(512, 'L')) << "a full text has no NUL";
}

}  // namespace
}  // namespace korva
