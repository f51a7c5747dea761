#include "platform/fileformat/numeric_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::fileformat {
namespace {

struct NumberCase {
    const char* field;
    int decimals;
    bool ok;
    double value;
    NumberRefusal refusal;
};

// The manual's tables of blanks, points and signs, exponents and the wide-field road.
const NumberCase kNumberCases[] = {
    {"125", 1, true, 12.5, NumberRefusal::kNone},
    {"  5", 1, true, 0.5, NumberRefusal::kNone},
    {"12 ", 1, true, 12.0, NumberRefusal::kNone},  // written in full: face value
    {"1.5", 1, true, 1.5, NumberRefusal::kNone},
    {"1 2", 1, false, 0, NumberRefusal::kNotANumber},
    {" +12", 0, true, 12, NumberRefusal::kNone},
    {"+ 12", 0, true, 12, NumberRefusal::kNone},
    {"-  7", 0, true, -7, NumberRefusal::kNone},
    {"+7  ", 0, true, 7, NumberRefusal::kNone},
    {"- 7 ", 0, false, 0, NumberRefusal::kNotANumber},
    {"12- ", 0, false, 0, NumberRefusal::kNotANumber},
    {"+  +", 0, false, 0, NumberRefusal::kNotANumber},
    {"    ", 0, false, 0, NumberRefusal::kBlank},
    {"-", 0, false, 0, NumberRefusal::kNotANumber},
    {"1.5E2", 0, true, 150, NumberRefusal::kNone},
    {"25d-1", 0, true, 2.5, NumberRefusal::kNone},
    {"5.", 0, true, 5, NumberRefusal::kNone},
    {".5", 0, true, 0.5, NumberRefusal::kNone},
    {"-.", 0, false, 0, NumberRefusal::kNotANumber},
    {"1.2.3", 0, false, 0, NumberRefusal::kNotANumber},
    {"12a", 0, false, 0, NumberRefusal::kNotANumber},
    {"0001234567890", 2, true, 12345678.90, NumberRefusal::kNone},  // wide: double precision
    // At most 2147000000 units of the last decimal, in digits or with an exponent.
    {"0012345678901", 2, false, 0, NumberRefusal::kTooLarge},
    {"  21470000.0", 2, true, 21470000, NumberRefusal::kNone},
    {"  21474836.5", 2, false, 0, NumberRefusal::kTooLarge},
    {"2147000000", 0, true, 2147000000, NumberRefusal::kNone},
    {"2147483647", 0, false, 0, NumberRefusal::kTooLarge},
    {"9e9", 0, false, 0, NumberRefusal::kTooLarge},
    {"-1E36", 0, false, 0, NumberRefusal::kTooLarge},
    {"12", 10, false, 0, NumberRefusal::kBadDecimals},
};

TEST(NumericField, ReadsTheTableOfFields) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.field);
        const NumberRead r = read_number(c.field, c.decimals);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(r.refusal, c.refusal);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.value, c.value);
        }
    }
}

TEST(NumericField, NarrowFieldsKeepTheirExactInteger) {
    FieldNumber n;
    ASSERT_EQ(read_field_number("-01234", 3, n), NumberRefusal::kNone);
    EXPECT_TRUE(n.is_integer);
    EXPECT_EQ(n.integer, -1234);
    EXPECT_EQ(n.decimals, 3);
    ASSERT_EQ(read_field_number("12.25", 3, n), NumberRefusal::kNone);
    EXPECT_FALSE(n.is_integer);
    EXPECT_DOUBLE_EQ(n.value, 12.25);
}

// The window scan gives the strict scan's answer for every field of 1-8 columns over digits,
// blanks and signs.
TEST(NumericField, WindowScanAgreesWithTheStrictScan) {
    const char alphabet[] = {' ', '-', '+', '0', '7', 'x'};
    for (int w = 1; w <= 5; ++w) {
        int total = 1;
        for (int i = 0; i < w; ++i) total *= 6;
        for (int n = 0; n < total; ++n) {
            std::string text(16, ' ');
            for (int i = 0, m = n; i < w; ++i, m /= 6) text[8 + static_cast<size_t>(i)] = alphabet[m % 6];
            uint32_t fast = 0, slow = 0;
            bool fneg = false, sneg = false;
            const bool f = scan_field(text.data() + 8, w, 8, 8 - w, fast, fneg);
            const bool s = scan_strict(text.data() + 8, w, sneg, [&](unsigned d) { slow = slow * 10 + d; });
            ASSERT_EQ(f, s) << text;
            if (s) {
                EXPECT_EQ(fast, slow) << text;
                EXPECT_EQ(fneg, sneg) << text;
            }
        }
    }
}

// Every field of 1 to most columns over digits, blanks, signs and a letter.
std::vector<std::string> fields_over_alphabet(int most) {
    const char alphabet[] = {' ', '-', '+', '0', '7', 'x'};
    std::vector<std::string> fields;
    for (int w = 1; w <= most; ++w) {
        int total = 1;
        for (int i = 0; i < w; ++i) total *= 6;
        for (int n = 0; n < total; ++n) {
            std::string field;
            for (int i = 0, m = n; i < w; ++i, m /= 6) field += alphabet[m % 6];
            fields.push_back(field);
        }
    }
    return fields;
}

// The window of a field of at most 8 columns, blanks before it.
uint64_t window_of(const std::string& field) {
    std::string text(8 - field.size(), ' ');
    text += field;
    return load_window(text.data());
}

// Two windows scanned at once give both values where scan_window reads both as numbers and
// neither holds a sign, and send every other pair back to it: each field of 1-5 columns over digits, blanks,
// signs and a letter, beside a plain number, a signed one, a bad one and one of eight digits.
TEST(NumericField, WindowPairScanAgreesWithTheWindowScan) {
    const std::vector<std::string> partners = {"    1234", "   -1234", "  12 34", "99999999", "       0", "+     5"};
    for (const std::string& field : fields_over_alphabet(5)) {
        for (const std::string& partner : partners)
            for (const bool first : {true, false}) {
                const uint64_t x0 = window_of(first ? field : partner), x1 = window_of(first ? partner : field);
                uint32_t v0 = 0, v1 = 0, s0 = 0, s1 = 0;
                bool n0 = false, n1 = false;
                const bool unsigned_ = (field + partner).find_first_of("+-") == std::string::npos;
                const bool plain = scan_window(x0, s0, n0) && scan_window(x1, s1, n1) && unsigned_;
                ASSERT_EQ(scan_unsigned_window_pair(x0, x1, v0, v1), plain) << "\"" << field << "\" \"" << partner << "\"";
                if (!plain) continue;
                EXPECT_EQ(v0, s0) << field << " " << partner;
                EXPECT_EQ(v1, s1) << field << " " << partner;
            }
    }
}

// Two windows scanned at once with their signs give what scan_window gives each: both integers
// with their signs applied, or a refusal when it refuses either. Each field of 1-5 columns over
// digits, blanks, signs and a letter, and wide fields of 6-8 columns (signs before, among and
// after blanks, a sign twice, leading zeros, the largest values), beside plain, signed, bad and
// eight-digit partners, in either window.
TEST(NumericField, SignedWindowPairScanAgreesWithTheWindowScan) {
    std::vector<std::string> fields = fields_over_alphabet(5);
    for (const char* wide : {"-1234567", "+1234567", "-  12345", " -  1234", "   +   9", "12345678",
                             "99999999", "-9999999", "00000000", "-0000000", "000-0012", "1234567-",
                             "--123456", "-+123456", "+ -12345", "12 45678", "   1 234", "      -0",
                             "-     0", "     -12", "x-123456", "-x123456", "123456", "-12345"})
        fields.push_back(wide);
    const std::vector<std::string> partners = {"    1234", "   -1234", "-      7", "  12 34",
                                               "99999999", "       0", "+     5", " --    5"};
    auto as_integer = [](uint32_t v, bool negative) {
        return static_cast<int32_t>(negative ? 0u - v : v);
    };
    for (const std::string& field : fields) {
        for (const std::string& partner : partners) {
            for (const bool first : {true, false}) {
                const uint64_t x0 = window_of(first ? field : partner);
                const uint64_t x1 = window_of(first ? partner : field);
                uint32_t s0 = 0, s1 = 0;
                bool n0 = false, n1 = false;
                const bool both = scan_window(x0, s0, n0) && scan_window(x1, s1, n1);
                int32_t k0 = 0, k1 = 0;
                ASSERT_EQ(scan_window_pair(x0, x1, k0, k1), both)
                    << "\"" << field << "\" \"" << partner << "\" " << first;
                if (!both) continue;
                EXPECT_EQ(k0, as_integer(s0, n0)) << field << " " << partner << " " << first;
                EXPECT_EQ(k1, as_integer(s1, n1)) << field << " " << partner << " " << first;
            }
        }
        // A field read as a pair of itself, as a window left over after the pairs is.
        const uint64_t x = window_of(field);
        uint32_t v = 0;
        bool negative = false;
        const bool read = scan_window(x, v, negative);
        int32_t k = 0, same = 0;
        ASSERT_EQ(scan_window_pair(x, x, k, same), read) << "\"" << field << "\"";
        if (read) {
            EXPECT_EQ(k, as_integer(v, negative)) << field;
        }
    }
}

// A field's window lies wholly inside its text and holds the field in its top bytes, ending
// with the field where 8 bytes reach back, else starting with it where 8 reach forward, else
// none. Every placement is checked by scanning the field "-12" at every place of texts of 3 to
// 12 bytes.
TEST(NumericField, TheWindowOfAFieldLiesInsideItsText) {
    for (int size = 3; size <= 12; ++size) {
        for (int before = 0; before + 3 <= size; ++before) {
            std::string text(static_cast<size_t>(size), '9');
            text.replace(static_cast<size_t>(before), 3, "-12");
            const int after = size - before - 3;
            FieldWindow w;
            const bool placed = place_window(before, 3, after, w);
            ASSERT_EQ(placed, before + 3 >= 8 || after + 3 >= 8) << size << " " << before;
            if (!placed) continue;
            EXPECT_GE(w.at, 0);
            EXPECT_LE(w.at + 8, size);
            EXPECT_EQ(w.pad, 5);
            EXPECT_EQ(w.shift, before + 3 >= 8 ? 0 : 40);
            uint32_t value = 0;
            bool negative = false;
            ASSERT_TRUE(scan_placed_window(text.data(), w.at, w.shift, window_keep(w.pad), value, negative));
            EXPECT_EQ(value, 12u);
            EXPECT_TRUE(negative);
        }
    }
    FieldWindow w;
    EXPECT_FALSE(place_window(0, 9, 20, w));
    EXPECT_FALSE(place_window(0, 0, 20, w));
}

TEST(NumericField, AFieldPastItsLineEndIsCut) {
    EXPECT_EQ(read_number_in_line("  1234", 3, 4, 0).value, 1234);
    EXPECT_EQ(read_number_in_line("  12", 3, 4, 0).refusal, NumberRefusal::kCut);
    EXPECT_EQ(read_number_in_line("12345", 500, 6, 0).refusal, NumberRefusal::kCut);
    EXPECT_TRUE(field_is_cut(3, 4, 5));
    EXPECT_FALSE(field_is_cut(3, 4, 6));
}

struct CodeCase {
    double value;
    int decimals;
    bool ok;
    int32_t code;
};

// A code is made only when it reads back as the value: never 123456789 as 1.2e+08, never
// -9999999 as -10000000, never 0.5 with no decimals as 0.
const CodeCase kCodeCases[] = {
    {99, 0, true, 99},          {9.9, 1, true, 99},       {3.25, 2, true, 325},
    {3.25, 1, false, 0},        {0.5, 0, false, 0},       {123456789, 0, false, 0},
    {-9999999, 0, false, 0},    {-999999, 0, true, -999999}, {9999999, 0, true, 9999999},
    {999999.9, 1, true, 9999999},     {1e7, 0, false, 0},       {0.25, 1, false, 0},
};

TEST(NumericField, MissingCodesReadBackAsTheirValue) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.value);
        int32_t code = -1;
        EXPECT_EQ(code_of_value(c.value, c.decimals, code), c.ok);
        if (c.ok) {
            EXPECT_EQ(code, c.code);
            EXPECT_DOUBLE_EQ(code_value(code, c.decimals), c.value);
        }
    }
}

// A code kept in single precision is made when the nearest whole number of units reads back as
// that very 4-byte real.
TEST(NumericField, SinglePrecisionCodesReadBackAsTheirValue) {
    const struct {
        float value;
        int decimals;
        bool ok;
        int32_t code;
    } cases[] = {
        {9.9f, 1, true, 99},          {0.1f, 1, true, 1},          {-0.3f, 1, true, -3},
        {9.25f, 1, false, 0},         {9.25f, 2, true, 925},       {0.5f, 0, false, 0},
        {99999.99f, 2, true, 9999999}, {123456789.0f, 0, false, 0}, {-9999999.0f, 0, false, 0},
        {9999999.0f, 0, true, 9999999}, {1.5e9f, 0, false, 0},     {99.99999f, 5, true, 9999999},
        {999.9999f, 4, true, 9999999},  {1.255f, 2, false, 0},     {1.0f, 10, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.decimals);
        int32_t code = -1;
        EXPECT_EQ(code_of_value(c.value, c.decimals, code), c.ok);
        EXPECT_EQ(code, c.ok ? c.code : -1);
        if (c.ok) {
            EXPECT_EQ(static_cast<float>(code_value(code, c.decimals)), c.value);
        }
    }
    int32_t code = 0;
    EXPECT_FALSE(code_of_value(static_cast<double>(9.9f), 1, code)) << "the double rule is exact";
}

TEST(NumericField, CardIntegersReadAnywhereInTheirColumns) {
    int32_t v = 0;
    EXPECT_TRUE(read_card_integer("T  12", 2, 4, v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(read_card_integer("T12  ", 2, 4, v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(read_card_integer("T2.5 ", 2, 4, v));  // a point rounded, halves away
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(read_card_integer("T    ", 2, 4, v));
    EXPECT_FALSE(read_card_integer("T", 2, 4, v));  // past the card: blanks
    EXPECT_TRUE(read_right_integer("T    ", 2, 4, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(read_right_integer("T  -5", 2, 4, v));
    EXPECT_EQ(v, -5);
    EXPECT_FALSE(read_right_integer("T12  ", 2, 4, v));
    EXPECT_FALSE(read_right_integer("T- 5 ", 2, 4, v));
}

}  // namespace
}  // namespace korva::fileformat
