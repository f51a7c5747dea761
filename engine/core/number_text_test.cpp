// Number scans and number texts, with texts that end inside a number.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/message_numbers.h"
#include "engine/files/testing/test_services.h"

namespace korva {
namespace {

// The cases cover blanks, signs, a missing integer part, exponents, and text that stops the scan;
// input without digits gives 0.
TEST(NumberTextTest, Chreal) {
    const struct {
        const char* text;
        float want;
    } cases[] = {
        {"  -3.25", -3.25f}, {"+12", 12.0f}, {"1.5E3", 1500.0f},      {"2e-1", 0.2f}, {"abc", 0.0f},
        {"7x", 7.0f},        {".5", 0.5f},   {"1.5e+2 junk", 150.0f}, {"", 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CHREAL(TextView(c.text)), c.want) << c.text;
    // The scan ends with the field even when digits follow it in memory.
    const std::string buf = "12345";
    // The view covers only "12" of the five digits, so reading on would give 12345.
    EXPECT_FLOAT_EQ(CHREAL(TextView(buf.data(), 2)), 12.0f);
    // An exponent letter with nothing after it leaves the value unscaled.
    EXPECT_FLOAT_EQ(CHREAL(TextView("1.5e")), 1.5f);
}

// The two long numbers pin the wrap: 4294967297 is 2^32 + 1 and gives 1, and 2147483648 is 2^31,
// which becomes the lowest int32_t.
TEST(NumberTextTest, Txtint) {
    const struct {
        const char* text;
        int32_t want;
    } cases[] = {
        {"  -42x", -42},           {"+7", 7}, {"", 0}, {"-", 0}, {"4294967297", 1},  // wraps
        {"2147483648", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(TXTINT(TextView(c.text)), c.want) << c.text;
    const std::string buf = "98765";
    EXPECT_EQ(TXTINT(TextView(buf.data(), 3)), 987);
}

// The eight-digit cases show the leading digit giving way to the sign. For INT32_MIN the last
// eight digits are 47483648, and the first 4 becomes '-'.
TEST(NumberTextTest, FixedWidthTexts) {
    const struct {
        int32_t n;
        const char* ch8;
    } eights[] = {
        {123456789, "23456789"}, {-5, "-0000005"},        {-12345678, "-2345678"},
        {0, "00000000"},         {INT32_MIN, "-7483648"},
    };
    for (const auto& c : eights) EXPECT_EQ(I2CH8(c.n).str(), c.ch8) << c.n;
    TestServices services;
    UnitSpec spec;
    spec.action = UnitAction::Write;
    spec.status = UnitStatus::Replace;
    // I2CH4 reports a number outside its range on unit 6, so the unit is connected before the
    // calls and its file is read back below.
    ASSERT_EQ(PLATFORM.units.connect(6, "LISTING", spec), 0);
    EXPECT_EQ(I2CH4(42).str(), "0042");
    EXPECT_EQ(I2CH4(-5).str(), "-005");
    EXPECT_EQ(I2CH4(9999).str(), "9999");
    EXPECT_EQ(I2CH4(-999).str(), "-999");
    // 10000 and -1000 are the nearest values outside the range, just past the 9999 and -999
    // accepted above.
    EXPECT_EQ(I2CH4(10000).str(), "****");
    EXPECT_EQ(I2CH4(-1000).str(), "****");
    PLATFORM.units.close(6, false);
    // Only the two numbers out of range wrote their message, as a format inside an error block
    // of level 2, onto unit 6.
    const std::string listing = services.platform.files.contents("LISTING");
    const std::string shown = "<" + std::to_string(msg::kNumberTooWide) + ">";
    std::vector<std::string> lines;
    // Each line must end in CR LF to be collected; `end + 2` steps over the pair.
    for (size_t at = 0, end; (end = listing.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(listing.substr(at, end - at));
    // Two refused numbers, each with a begin line, the message and an end line.
    ASSERT_EQ(lines.size(), 6u) << listing;
    for (size_t b = 0; b < 6; b += 3) {
        EXPECT_TRUE(lines[b].ends_with(" Type=E_begin Elevel=2")) << lines[b];
        EXPECT_EQ(lines[b + 1], shown);
        EXPECT_TRUE(lines[b + 2].ends_with(" Type=E_end")) << lines[b + 2];
    }
    // The report went to the connected unit, so the list that the test services keep must stay
    // empty.
    EXPECT_TRUE(services.listing.empty());
    EXPECT_EQ(CHWORD(TextView("ABC"), 2).str(), "B   ");
}

// Sizes run from room to spare, through an exact fit without a NUL, to one column too few. The
// wanted strings with a NUL inside are built with explicit lengths, because a plain literal would
// end at it.
TEST(NumberTextTest, Itoc) {
    const struct {
        int32_t n;
        int size;
        std::string want;
    } cases[] = {
        {0, 4, std::string("0\0  ", 4)},
        {-45, 5, std::string("-45\0 ", 5)},
        {123, 3, "123"},
        {1234, 3, "***"},
        {INT32_MIN, 12, std::string("-2147483648\0", 12)},
    };
    for (const auto& c : cases) {
        // The '#' filler would show up in any position that ITOC failed to overwrite.
        std::string r(static_cast<size_t>(c.size), '#');
        ITOC(c.n, TextRef(r));
        EXPECT_EQ(r, c.want) << c.n;
    }
}

// Here the limit and the text size vary separately. -12 is tried with limits 2 and 3 to show the
// sign dropped and then kept, and 0 must still produce a digit.
TEST(NumberTextTest, I2dig) {
    const struct {
        int32_t n;
        int limit;
        int size;
        int count;
        const char* want;
    } cases[] = {
        {12345, 3, 6, 3, "345###"}, {-12, 2, 6, 2, "12####"}, {-12, 3, 6, 3, "-12###"},
        {0, 5, 3, 1, "0##"},        {987, 10, 2, 2, "87"},  // the limit is cut to the text
        {5, 0, 2, 0, "##"},
    };
    for (const auto& c : cases) {
        // Positions past the returned count must still hold '#', unlike with ITOC, which rewrites
        // the whole text.
        std::string t(static_cast<size_t>(c.size), '#');
        EXPECT_EQ(I2DIG(c.n, TextRef(t), c.limit), c.count) << c.n;
        EXPECT_EQ(t, c.want) << c.n;
    }
}

// Both functions run on the same fields and must return the same value; the statuses differ only
// for the blank field, 1 from PRSINT and 0 from RDIFLD.
TEST(NumberTextTest, PrsintAndRdifld) {
    const struct {
        const char* field;
        int32_t value, status, rdifld_status;
    } cases[] = {
        {"  -12", -12, 0, 0}, {"12  ", 12, 3, 3}, {"     ", 0, 1, 0},
        {"   +", 0, 3, 3},    {" 1x3", 1, 3, 3},  {"+0042", 42, 0, 0},
    };
    for (const auto& c : cases) {
        const TextView f(c.field);
        // 99 is not a status of either function, so a call that failed to set it would be noticed.
        int32_t status = 99;
        EXPECT_EQ(PRSINT(f, 1, f.size(), status), c.value) << c.field;
        EXPECT_EQ(status, c.status) << c.field;
        EXPECT_EQ(RDIFLD(f, 1, f.size(), status), c.value) << c.field;
        EXPECT_EQ(status, c.rdifld_status) << c.field;
    }
    int32_t status = 99;
    // Columns 3 to 5 hold " 42"; the letters on either side lie outside the field and must not
    // affect the status.
    EXPECT_EQ(PRSINT(TextView("xx 42yy"), 3, 3, status), 42);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PRSINT(TextView("  42"), 3, 5, status), 42);  // field past the text's end
    EXPECT_EQ(status, 3);
}

TEST(NumberTextTest, Numscn) {
    const struct {
        const char* field;
        float value;
        int32_t status;
    } cases[] = {
        {"-3.25", -3.25f, 0},
        {"1.5E3", 1.5f, 1},
        {"+", 0.0f, 1},
        {"    ", 0.0f, 1},
        {" 12 ", 12.0f, 1},
        {"1.2.3", 1.2f, 1},
        {"  .5", 0.5f, 0},
        {"12345678901234567890", 0.0f, 1},
        {"1234567890123456789", 1234567890123456789.0f, 0},
    };
    for (const auto& c : cases) {
        const TextView f(c.field);
        int32_t status = 99;
        EXPECT_FLOAT_EQ(NUMSCN(f, 1, f.size(), status), c.value) << c.field;
        EXPECT_EQ(status, c.status) << c.field;
    }
    int32_t status = 99;
    // A field of no columns reports status 1 even though the text holds digits.
    NUMSCN(TextView("12"), 1, 0, status);
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace korva
