// Binary stores into records, the real-to-integer read and in-place number normalisation.
#include "engine/core/field_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/message_numbers.h"
#include "engine/files/testing/test_services.h"

namespace korva {
namespace {

// Positions count from 1, and one record carries through the calls, so each expectation depends on
// the stores before it.
TEST(FieldNumbersTest, Stofld) {
    TestServices services;
    std::string rec(6, '#');
    STOFLD(0x01020304, TextRef(rec), 2, 4);
    // The low byte 04 lands at position 2 and the high byte 01 at position 5; the '#' on either
    // side shows that nothing outside the four bytes changed.
    EXPECT_EQ(rec, std::string("#\x04\x03\x02\x01#", 6));
    STOFLD(-2, TextRef(rec), 1, 2);
    // -2 is 0xfffffffe, so its low two bytes are stored as fe, then ff.
    EXPECT_EQ(rec.substr(0, 2), "\xfe\xff");
    STOFLD(0x141, TextRef(rec), 6, 1);
    EXPECT_EQ(rec[5], 'A');
    // The bytes are ff ff ff 7f for positions 5 to 8; the record ends at 6, so only the first two
    // are kept.
    STOFLD(0x7fffffff, TextRef(rec), 5, 4);  // bytes past the record are dropped
    EXPECT_EQ(rec.substr(4), "\xff\xff");
    // Checked before the width of 3 below, which does write to the listing.
    EXPECT_TRUE(services.listing.empty());
    EXPECT_EQ(stop_code_of([&] { STOFLD(1, TextRef(rec), 1, 3); }), kExitFatal);
    // The message is the format text written as it stands.
    const std::string shown = "('<" + std::to_string(msg::kStoreWidthInvalid) + ">')";
    EXPECT_EQ(services.listing, std::vector<std::string>{shown});
}

TEST(FieldNumbersTest, Rdrfld) {
    EXPECT_EQ(RDRFLD(2.5f), 3);
    EXPECT_EQ(RDRFLD(-2.5f), -3);
    // This value fits and is exact as a float, yet equals the marker, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(RDRFLD(1.5e9f), 1500000000);
    EXPECT_EQ(RDRFLD(3e9f), 1500000000);  // does not fit: the missing-data marker
}

// Whole numbers below 2^24 take a shorter road: every float on either side of that bound, of
// the largest value that fits and of halves gives what the rounding in double precision gives.
TEST(FieldNumbersTest, RdrfldWholeNumbersAsTheRounding) {
    // Repeats RDRFLD's general path without the whole-number shortcut, so a difference points to
    // the shortcut.
    auto rounded = [](float x) {
        int64_t k = 0;
        return scaled_real_integer(x, k) ? static_cast<int32_t>(k) : kBadIntScan;
    };
    const float probes[] = {0.0f,        -0.0f,      1.0f,        -1.0f,       0.5f,
                            -0.5f,       0.49999997f, 7.0f,        16777215.0f, -16777215.0f,
                            16777216.0f, -16777216.0f, 16777218.0f, 2.147e9f,    -2.147e9f,
                            2.148e9f,    -2.148e9f,  2147483648.0f, -2147483648.0f,
                            std::nanf(""), std::numeric_limits<float>::infinity()};
    for (const float probe : probes) {
        // Both arguments are floats, so each step is one float: above 16777216 the next is
        // 16777218, and below 2147483648 it is 2147483520.
        for (const float x : {std::nextafter(probe, -INFINITY), probe,
                              std::nextafter(probe, INFINITY)}) {
            EXPECT_EQ(RDRFLD(x), rounded(x)) << x;
        }
    }
    // Fixed results are needed too, because the comparison above would miss an error in
    // scaled_real_integer, which both sides call.
    EXPECT_EQ(RDRFLD(16777215.0f), 16777215);
    EXPECT_EQ(RDRFLD(-16777216.0f), -16777216);
    EXPECT_EQ(RDRFLD(std::nanf("")), kBadIntScan);
}

TEST(FieldNumbersTest, Cnvnum) {
    // The reason equals the result except for result 4, which it splits into 4, 5 and 6. For
    // "123.456" with 2 decimals, 12345.6 rounds to 12346 and is filled to seven characters. A
    // refused field may already be partly rewritten: " 1a" is left as "01a".
    const struct {
        const char* label;
        const char* field;
        int16_t decimals;
        int result, reason;
        const char* after;
    } cases[] = {
        {"negative point", " -1.5", 2, 0, 0, "-0150"},
        {"positive point", "  1.5", 2, 0, 0, "00150"},
        {"blank inside", "1 2", 0, 4, 6, "1 2"},
        {"all blank", "     ", 2, 3, 3, "00000"},
        {"all zero", " 0 0", 0, 0, 0, "0000"},
        {"all minus", "---", 0, 2, 2, "000"},
        {"all ampersand", "&&&", 0, 1, 1, "000"},
        {"ampersand then other", "&&1", 0, 4, 4, "001"},
        {"lone minus", "-", 0, 2, 2, "0"},
        {"lone plus", "+", 0, 4, 4, "+"},
        {"sign then zeros", " - 0", 0, 0, 0, "0000"},
        {"minus zero", "-0", 0, 0, 0, "00"},
        {"plus zeros", "+00", 0, 0, 0, "000"},
        {"lone sign after blanks", "  - ", 0, 3, 3, "0000"},
        {"zero before a lone sign", "0-  ", 0, 3, 3, "0000"},
        {"integer digits", "  -42", 0, 0, 0, "-0042"},
        {"plus sign", "+  42", 0, 0, 0, "00042"},
        {"rescaled rounds", "123.456", 2, 0, 0, "0012346"},
        {"trailing blanks after point", "1.5  ", 1, 0, 0, "00015"},
        {"digits before blanks", "80 ", 0, 0, 0, "080"},
        {"digits before blanks, decimals", "12  ", 1, 0, 0, "0120"},
        {"signed digits before blanks", " -8 ", 0, 0, 0, "-008"},
        {"digits before blanks do not fit", "99 ", 2, 4, 5, "99 "},
        {"blank between digits before blanks", "1 2 ", 0, 4, 6, "1 2 "},
        {"does not fit", "9.9", 3, 4, 5, "9.9"},
        {"negative does not fit", "-9.5", 3, 4, 5, "09.5"},
        {"negative just fits", "-9.5", 2, 0, 0, "-950"},
        {"letter", " 1a", 0, 4, 4, "01a"},
        {"letter after point", "1.x", 0, 4, 4, "1.x"},
        {"over the work area", "1234567890.123", 0, 4, 5, "1234567890.123"},
    };
    for (const auto& c : cases) {
        // The '#' on each side reveals a write outside the field, which therefore starts at
        // position 2.
        std::string rec = std::string("#") + c.field + "#";
        const int w = static_cast<int>(std::string(c.field).size());
        // -1 is no reason code, so a call that left CNVRC unwritten would fail the check.
        CNVRC = -1;
        EXPECT_EQ(CNVNUM(TextRef(rec), 2, w, c.decimals), c.result) << c.label;
        EXPECT_EQ(CNVRC, c.reason) << c.label;
        EXPECT_EQ(rec, std::string("#") + c.after + "#") << c.label;
    }
    std::string rec = "12";
    // Position 2 with width 4 would reach position 5 of a two-character record.
    EXPECT_EQ(CNVNUM(TextRef(rec), 2, 4, 0), 4);  // a field past the record is refused
    EXPECT_EQ(rec, "12");
}

}  // namespace
}  // namespace korva
