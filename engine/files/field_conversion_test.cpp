// Field conversion between every pair of field types, with rounding, overflow, fills and the
// field bounds; rounding rows come from testdata/cnvfld_rounding.R.
#include "engine/files/field_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/files/little_endian.h"

namespace korva {
namespace {

// The low width bytes of v, lowest byte first, in two's complement: bin(-300, 2) is the bytes D4
// FE. Used both to build "I" sources and to state the bytes expected in "I" targets.
std::string bin(int64_t v, int width) {
    std::string s(static_cast<size_t>(width), '\0');
    store_le(s.data(), static_cast<uint64_t>(v), width);
    return s;
}
// The four bytes of a real as a record holds them. Expected values built this way are compared
// byte for byte, so a target must match to the last bit and not just within a tolerance.
std::string f4(float v) {
    std::string s(4, '\0');
    store_f32(s.data(), v);
    return s;
}
std::string f8(double v) {
    std::string s(8, '\0');
    store_f64(s.data(), v);
    return s;
}

// Type, width and decimals of one field, in the order the tables below write them. For "F" sources
// the decimals have no effect, since a real is taken at face value; for "F" targets they are not
// used either.
struct Field {
    char type;
    int width;
    int decimals;
};

// Converts the whole of `source` (one field) into a target field of its own record, which is
// pre-set to '#' so that untouched bytes show; returns the target bytes.
std::string convert(const std::string& source, Field s, Field t, int32_t& status,
                    const std::string& fill = {}) {
    std::string record(static_cast<size_t>(t.width), '#');
    // Both fields start in column 1 and fill their records, so a row tests conversion alone; field
    // positions have their own test. The width comes from the row and not from the string, so a
    // source text shorter than its stated width would fail as a field outside its record.
    CNVFLD(TextView(source), 1, s.width, s.decimals, s.type, TextRef(record), 1, t.width,
           t.decimals, t.type, TextView(fill), status);
    return record;
}

// One conversion with the exact target bytes and status it must give. Two kinds of trouble look
// different here: a refused conversion leaves the '#' bytes and gives -1, while a number too wide
// for a character target fills it with stars and still gives 0.
struct Case {
    const char* label;
    std::string source;
    Field s;
    Field t;
    std::string want;  // target bytes
    int32_t status;
};

TEST(FieldConversionTest, EveryPairOfTypes) {
    const std::string unchanged4 = "####";
    // Some rows traced: "  125" with 2 decimals going to 1 decimal becomes (125 + 5) / 10 = 13,
    // and -125 becomes (-125 - 5) / 10 = -13, so halves move away from zero on both sides. For -5
    // with 2 decimals into a "D" field of 5 columns, "   -5" is written first; the point goes to
    // column 3, the minus in column 4 turns into a zero, and the sign is put back in column 2,
    // giving " -.05". With 3 columns the point takes column 1, no column is left for the sign, and
    // stars result.
    const Case cases[] = {
        // C source: strict integer with implied decimals, else the real scan at face value.
        {"C implied decimals to F", "  123", {'C', 5, 2}, {'F', 4, 0}, f4(1.23f), 0},
        {"C with point at face value", "1.5  ", {'C', 5, 2}, {'F', 4, 0}, f4(1.5f), 0},
        {"C trailing blanks: no implied decimals", "12   ", {'C', 5, 2}, {'F', 8, 0}, f8(12.0), 0},
        {"C sign, blanks, digits", "-  12", {'C', 5, 0}, {'I', 4, 0}, bin(-12, 4), 0},
        {"C trailing sign fails", "  12-", {'C', 5, 0}, {'I', 4, 0}, unchanged4, -1},
        {"C sign alone fails", "    -", {'C', 5, 0}, {'I', 4, 0}, unchanged4, -1},
        {"C all blank fails", "     ", {'C', 5, 0}, {'I', 4, 0}, unchanged4, -1},
        {"C letter fails", "  1x2", {'C', 5, 0}, {'I', 4, 0}, unchanged4, -1},
        {"C to C same layout copied as is", "ab 1", {'C', 4, 1}, {'C', 4, 1}, "ab 1", 0},
        {"C to C rescaled, half up", "  125", {'C', 5, 2}, {'C', 3, 1}, " 13", 0},
        {"C to C negative half away", " -125", {'C', 5, 2}, {'C', 3, 1}, "-13", 0},
        {"C to C widened decimals", "   12", {'C', 5, 0}, {'C', 6, 2}, "  1200", 0},
        {"C to D", "12345", {'C', 5, 2}, {'D', 7, 2}, " 123.45", 0},
        {"C to A writes digits", "   42", {'C', 5, 0}, {'A', 4, 0}, "  42", 0},
        {"C exponent real", "1.5E2", {'C', 5, 0}, {'I', 2, 0}, bin(150, 2), 0},
        {"C wide strict scan", "  1234567890", {'C', 12, 3}, {'F', 8, 0}, f8(1234567.89), 0},
        {"C wide real fallback", "  12345.6789", {'C', 12, 3}, {'F', 8, 0}, f8(12345.6789), 0},
        // D source: real scan at face value.
        {"D to C rounds", "  2.345", {'D', 7, 3}, {'C', 4, 2}, " 235", 0},
        {"D point last after digit", "5.", {'D', 2, 0}, {'I', 1, 0}, bin(5, 1), 0},
        {"D sign then point fails", "-.", {'D', 2, 0}, {'I', 1, 0}, "#", -1},
        {"D blank inside fails", "1 .5", {'D', 4, 1}, {'I', 4, 0}, unchanged4, -1},
        {"D to D re-pointed", " -1.25", {'D', 6, 2}, {'D', 5, 1}, " -1.3", 0},
        {"D to A writes digits", "  2.5", {'D', 5, 1}, {'A', 3, 1}, " 25", 0},
        {"D to C too wide gives stars", "1234.5", {'D', 6, 1}, {'C', 4, 1}, "****", 0},
        {"D exponent letter d", " 25d-1", {'D', 6, 0}, {'F', 4, 0}, f4(2.5f), 0},
        // F source.
        {"F half rounds away", f4(0.125f), {'F', 4, 0}, {'C', 6, 2}, "    13", 0},
        {"F negative half away", f4(-0.125f), {'F', 4, 0}, {'C', 6, 2}, "   -13", 0},
        {"F marker too wide gives stars", f4(1.5e9f), {'F', 4, 0}, {'C', 6, 0}, "******", 0},
        {"F above 2.147e9 to I fails", f4(3e9f), {'F', 4, 0}, {'I', 4, 0}, unchanged4, -1},
        {"F scaled above 2.147e9 fails",
         f8(2.2e7),
         {'F', 8, 0},
         {'C', 12, 2},
         std::string(12, '#'),
         -1},
        {"F8 to F4 narrows", f8(0.1), {'F', 8, 0}, {'F', 4, 0}, f4(0.1f), 0},
        {"F4 to F8 widens", f4(0.1f), {'F', 4, 0}, {'F', 8, 0}, f8(static_cast<double>(0.1f)), 0},
        {"F to D", f8(-3.14159), {'F', 8, 0}, {'D', 6, 2}, " -3.14", 0},
        {"F to A writes digits", f4(-7.5f), {'F', 4, 0}, {'A', 3, 0}, " -8", 0},
        {"F to I2 held at 32767", f4(40000.0f), {'F', 4, 0}, {'I', 2, 0}, bin(32767, 2), 0},
        {"F width 6 fails", "123456", {'F', 6, 0}, {'I', 4, 0}, unchanged4, -1},
        {"F to F width 6 refused", f8(1.0), {'F', 8, 0}, {'F', 6, 0}, "######", -1},
        {"F NaN to C refused", f4(std::nanf("")), {'F', 4, 0}, {'C', 4, 0}, unchanged4, -1},
        // I source: the field's own width, sign-extended.
        {"I1 negative", bin(-3, 1), {'I', 1, 0}, {'C', 3, 0}, " -3", 0},
        {"I2 negative", bin(-300, 2), {'I', 2, 0}, {'C', 5, 0}, " -300", 0},
        {"I4 with decimals to F", bin(-1234, 4), {'I', 4, 2}, {'F', 4, 0}, f4(-12.34f), 0},
        {"I3 reads three bytes", bin(-70000, 3), {'I', 3, 0}, {'I', 4, 0}, bin(-70000, 4), 0},
        {"I 300 to I1 held at 127", bin(300, 4), {'I', 4, 0}, {'I', 1, 0}, bin(127, 1), 0},
        {"I 40000 to I2 held at 32767", bin(40000, 4), {'I', 4, 0}, {'I', 2, 0}, bin(32767, 2), 0},
        {"I -300 to I1 held at -128", bin(-300, 4), {'I', 4, 0}, {'I', 1, 0}, bin(-128, 1), 0},
        {"I to I8 sign-extended", bin(-2, 4), {'I', 4, 0}, {'I', 8, 0}, bin(-2, 8), 0},
        {"I to D", bin(12345, 4), {'I', 4, 2}, {'D', 7, 2}, " 123.45", 0},
        {"I small to D", bin(5, 4), {'I', 4, 2}, {'D', 5, 2}, "  .05", 0},
        {"I small negative to D", bin(-5, 4), {'I', 4, 2}, {'D', 5, 2}, " -.05", 0},
        {"I to D without room for point", bin(12345, 4), {'I', 4, 2}, {'D', 5, 2}, "*****", 0},
        {"I to D point before field fails", bin(5, 4), {'I', 4, 0}, {'D', 2, 2}, "##", -1},
        {"I to D minus without room", bin(-5, 4), {'I', 4, 2}, {'D', 3, 2}, "***", 0},
        {"I rescale beyond 32 bits fails",
         bin(2000000000, 4),
         {'I', 4, 0},
         {'C', 12, 2},
         std::string(12, '#'),
         -1},
        {"I width 8 source refused", bin(1, 8), {'I', 8, 0}, {'C', 4, 0}, unchanged4, -1},
        {"I to A writes digits", bin(-42, 2), {'I', 2, 1}, {'A', 4, 1}, " -42", 0},
        {"I to C too wide gives stars", bin(-1000, 4), {'I', 4, 0}, {'C', 4, 0}, "****", 0},
        // A source: characters, target type not consulted.
        {"A widened with blanks", "AB", {'A', 2, 0}, {'A', 4, 0}, "AB  ", 0},
        {"A cut to target", "ABCDEF", {'A', 6, 0}, {'I', 4, 0}, "ABCD", 0},
        // Other types fail either way.
        {"unknown source type", "  12", {'X', 4, 0}, {'C', 4, 0}, unchanged4, -1},
        {"decimals beyond the tables", "  12", {'C', 4, 12}, {'C', 5, 0}, "#####", -1},
    };
    for (const auto& c : cases) {
        // 99 is a value CNVFLD does not set, so a path that forgot to write the status would show
        // up in the comparison.
        int32_t status = 99;
        const std::string got = convert(c.source, c.s, c.t, status);
        EXPECT_EQ(got, c.want) << c.label;
        EXPECT_EQ(status, c.status) << c.label;
    }
}

TEST(FieldConversionTest, FailureWritesTheFill) {
    int32_t status = 99;
    // A blank field has no digits and fails, and the fill then takes the place of the number. The
    // status becomes 0, so a caller that passes a fill cannot tell from the status that the source
    // was bad.
    EXPECT_EQ(convert("     ", {'C', 5, 0}, {'C', 4, 0}, status, "   ."), "   .");
    EXPECT_EQ(status, 0);
    // A fill shorter than the target is blank-padded, never read past its end.
    EXPECT_EQ(convert("     ", {'C', 5, 0}, {'C', 4, 0}, status, "*"), "*   ");
    EXPECT_EQ(status, 0);
    // A fill whose first four bytes are NUL means no fill.
    EXPECT_EQ(convert("     ", {'C', 5, 0}, {'C', 4, 0}, status, std::string(4, '\0')), "####");
    // Without a usable fill the failure reaches the caller as -1 and the target keeps its old
    // bytes.
    EXPECT_EQ(status, -1);
}

TEST(FieldConversionTest, FieldsOutsideTheRecord) {
    // An "I" field of 2 bytes at the record's end reads just those 2 bytes.
    const std::string record = "xx" + bin(-2, 2);
    std::string out(4, '#');
    int32_t status = 99;
    // Columns 3-4 are the last two of a four-byte record. The value -2 has to be sign-extended
    // from those two bytes, not read as four bytes running past the end.
    CNVFLD(TextView(record), 3, 2, 0, 'I', TextRef(out), 1, 4, 0, 'I', TextView(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, bin(-2, 4));
    // A source running past the record fails (the fill is used) ...
    CNVFLD(TextView(record), 3, 4, 0, 'I', TextRef(out), 1, 4, 0, 'C', TextView("MISS"), status);
    // Columns 3-6 of a four-byte record leave only two bytes, so the source is not wholly inside
    // and counts as a failed conversion, which the fill turns into status 0.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "MISS");
    // ... and a target running past its record is not written at all, fill or not.
    std::string small = "##";
    CNVFLD(TextView("   7"), 1, 4, 0, 'C', TextRef(small), 2, 2, 0, 'C', TextView("MISS"), status);
    // The target check comes before anything else in CNVFLD. Columns 2-3 of a two-byte record are
    // refused at once, before the valid source or the fill is looked at, so the status stays -1.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(small, "##");
}

TEST(FieldConversionTest, SameRecordInPlace) {
    std::string record = "  42    ";
    int32_t status = 99;
    // The source is columns 1-4 and the target columns 5-8 of one record. 42 rescaled to one
    // decimal is 420, written as " 420"; the digits before the point then shift left by one column
    // to make room, giving "42.0". The source columns must come through unchanged.
    CNVFLD(TextView(record), 1, 4, 0, 'C', TextRef(record), 5, 4, 1, 'D', TextView(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record, "  4242.0");
}

// A real x, the decimals td of the target, and the integer k that x scaled by 10 to the power td
// must round to.
struct RealRow {
    double x;
    int td;
    int64_t k;
};
const RealRow kRealRows[] = {
#include "engine/files/testdata/cnvfld_real_rounding.inc"
};

// An integer k carrying sd decimals and the integer it must become when it carries td decimals
// instead.
struct IntRow {
    int64_t k;
    int sd;
    int td;
    int64_t rescaled;
};
const IntRow kIntRows[] = {
#include "engine/files/testdata/cnvfld_int_rescale.inc"
};

TEST(FieldConversionTest, RoundingMatchesReference) {
    for (const auto& r : kRealRows) {
        // Each real is tried as a 4-byte and as an 8-byte source against the same k. A row added
        // to the table therefore needs an x that still rounds to k after it has been narrowed to a
        // float.
        for (const char* type : {"F4", "F8"}) {
            const bool single = type[1] == '4';
            const std::string src = single ? f4(static_cast<float>(r.x)) : f8(r.x);
            int32_t status = 99;
            // The 4-byte integer target shows the scaled value itself, with no character
            // formatting in between. Narrower integer targets would hold large values at their
            // bounds and hide a wrong result.
            const std::string got = convert(src, {'F', single ? 4 : 8, 0}, {'I', 4, r.td}, status);
            EXPECT_EQ(status, 0) << type << " " << r.x;
            EXPECT_EQ(load_i32(got.data()), r.k) << type << " " << r.x << " td " << r.td;
        }
    }
    for (const auto& r : kIntRows) {
        int32_t status = 99;
        // The value passes through four bytes here, and write_digits refuses a rescaled result
        // outside 32 bits, so both k and the rescaled value of a row must fit in 32 bits.
        const std::string got = convert(bin(r.k, 4), {'I', 4, r.sd}, {'I', 4, r.td}, status);
        EXPECT_EQ(status, 0) << r.k;
        EXPECT_EQ(load_i32(got.data()), r.rescaled) << r.k << " " << r.sd << "->" << r.td;
        // The same value written as text goes through the strict scan.
        const std::string text = std::to_string(r.k);
        // A 32-bit value takes at most 11 characters, so the padding count stays positive in the
        // 12-column field. If a row has sd equal to td, the two layouts are the same and CNVFLD
        // copies the field without scanning it.
        const std::string c = convert(std::string(12 - text.size(), ' ') + text, {'C', 12, r.sd},
                                      {'C', 12, r.td}, status);
        EXPECT_EQ(status, 0) << text;
        const std::string want = std::to_string(r.rescaled);
        EXPECT_EQ(c, std::string(12 - want.size(), ' ') + want) << text;
    }
}

// The scaled real's integer rounds halves away from zero, as std::round does, up to the largest
// scaled value, and refuses what lies beyond it.
TEST(FieldConversionTest, ScaledRealIntegerRoundsAsTheLibraryDoes) {
    // The value 0.49999999999999994 is the largest double below a half. Rounding it by adding 0.5
    // and cutting off would give 1, because the sum itself rounds up to 1.0; the right answer is
    // 0. The ends of the list, plus and minus 2147000000, must still be accepted.
    const double edges[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                            -0.49999999999999994, 1e-300, 4503599.5, -2147000000.0, 2147000000.0,
                            2146999999.5, -2146999999.5, 1234567.4999999998};
    for (double v : edges) {
        int64_t k = 0;
        ASSERT_TRUE(scaled_real_integer(v, k)) << v;
        EXPECT_EQ(k, static_cast<int64_t>(std::round(v))) << v;
    }
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-2.147e9, 2.147e9);
    for (int i = 0; i < 100000; ++i) {
        // Odd rounds spread over the whole accepted range, where nearly all values are large. Even
        // rounds divide by a power of two from 2^0 to 2^38, which brings the values down to about
        // 0.008 and so covers small numbers and fractions near a half as well.
        const double v = i % 2 ? spread(random) : std::ldexp(spread(random), -(i % 40));
        int64_t k = 0;
        ASSERT_TRUE(scaled_real_integer(v, k));
        ASSERT_EQ(k, static_cast<int64_t>(std::round(v))) << v;
    }
    int64_t k = 0;
    // 2.1470001e9 is 2147000100, just 100 past the largest value accepted above. NaN and infinity
    // must be refused before any cast, since converting them to an integer is undefined in C++.
    // NaN also fails every ordered comparison, so a range test has to be written in a way that
    // does not let it through.
    EXPECT_FALSE(scaled_real_integer(2.1470001e9, k));
    EXPECT_FALSE(scaled_real_integer(-2.1470001e9, k));
    EXPECT_FALSE(scaled_real_integer(std::nan(""), k));
    EXPECT_FALSE(scaled_real_integer(INFINITY, k));
}

TEST(FieldConversionTest, Scanners) {
    // One text and what each scanner makes of it. The value returned on failure doubles as the
    // mark for an expected failure, so no row may use a text whose real value is 1500000000.
    struct Scan {
        const char* text;
        int32_t chrint;  // kBadIntScan: fails
        double txtrea;   // kBadRealScan: fails
    };
    // The two scanners differ on blanks. CHRINT allows them between sign and digits but wants a
    // digit in the last column, so "+ 7" is 7 and "12 " fails. TXTREA ignores trailing blanks but
    // not one after the sign, so the same two texts give a failure and 12.
    const Scan cases[] = {
        {"  -12", -12, -12.0},
        {"+ 7", 7, kBadRealScan},
        {"12 ", kBadIntScan, 12.0},
        {"   ", kBadIntScan, kBadRealScan},
        {" .5", kBadIntScan, 0.5},
        {"1e3", kBadIntScan, 1000.0},
        {"1e", kBadIntScan, kBadRealScan},
        {"0.", kBadIntScan, 0.0},
        {".", kBadIntScan, kBadRealScan},
        {"1.2.3", kBadIntScan, kBadRealScan},
        {"-2.5E+1", kBadIntScan, -25.0},
    };
    for (const auto& c : cases) {
        const TextView t(c.text);
        int32_t status = 99;
        EXPECT_EQ(CHRINT(t, t.size(), status), c.chrint) << c.text;
        EXPECT_EQ(status, c.chrint == kBadIntScan ? -1 : 0) << c.text;
        EXPECT_DOUBLE_EQ(TXTREA(t, t.size(), status), c.txtrea) << c.text;
        EXPECT_EQ(status, c.txtrea == kBadRealScan ? -1 : 0) << c.text;
    }
    int32_t status = 99;
    // Eleven digits do not fit in 32 bits, where CHRINT's sum would wrap. CHRDBL adds them up in a
    // double, which holds integers of this size exactly.
    EXPECT_DOUBLE_EQ(CHRDBL(TextView(" -12345678901"), 13, status), -12345678901.0);
    EXPECT_EQ(status, 0);
    // A width beyond the text fails rather than reading past it.
    EXPECT_EQ(CHRINT(TextView("12"), 5, status), kBadIntScan);
    EXPECT_EQ(status, -1);
}

// convert_field against CNVFLD with no fill: the whole target record and the status must agree.
void expect_same_as_cnvfld(const std::string& source, int sl, int sw, int sd, char st,
                           int target_size, int tl, Field t, const std::string& label) {
    // Both target records start with the same '#' bytes and are compared whole, so a byte written
    // beside the target field is caught as well as a wrong one inside it.
    std::string general(static_cast<size_t>(target_size), '#');
    std::string direct = general;
    // The two statuses start out different. If neither function set its status, they would still
    // disagree and the check would fail.
    int32_t general_status = 99, direct_status = 98;
    CNVFLD(TextView(source), sl, sw, sd, st, TextRef(general), tl, t.width, t.decimals, t.type,
           TextView(), general_status);
    convert_field(TextView(source), sl, sw, sd, st, TextRef(direct), tl, t.width, t.decimals,
                  t.type, direct_status);
    EXPECT_EQ(direct, general) << label;
    EXPECT_EQ(direct_status, general_status) << label;
}

TEST(FieldConversionTest, ConvertFieldMatchesCnvfld) {
    using namespace std::string_literals;
    // The 4-byte real is the target convert_field stores itself; the others go through
    // write_digits when the source is a strict integer. "F" of width 6 is refused, while "X" is
    // written as plain digits, since the writer singles out only "F", "I" and "D".
    const Field targets[] = {{'F', 4, 0}, {'F', 8, 0}, {'I', 4, 0}, {'I', 2, 1}, {'C', 5, 1},
                             {'C', 3, 0}, {'D', 7, 2}, {'A', 4, 0}, {'F', 6, 0}, {'X', 4, 0}};
    // Field texts, each tried as a "C" field of its own width with every decimal count and
    // target, alone in its record and with other characters before or after it (which decide
    // how the field is read).
    const std::string texts[] = {
        "1",          "0",         "7",         " 7",        "-7",        "+7",       "- 7",
        "+  7",       "  -  12",   "9999",      "   0",      "-0",        "12345678", "99999999",
        "-9999999",   "123456789", "-12345678", "999999999", " 99999999", "",         " ",
        "        ",   "-",         "+",         " -",        "- ",        "7-",       "7 ",
        " 7 ",        "1 2",       "--1",       "+-1",       "- -1",      "-+1",      "1.5",
        ".5",         "5.",        "1e3",       "1E+3",      "12d1",      "a1",       "1a",
        "0x1",        "\u0661",    "\xb0\xb1",  "1\xb2",     "\2401",     "\20012",   "3\0"s,
        "\0003"s,     "\t5",       "5\t",       "1  ",       "  - 1 ",    "0000000",  "+00000001",
        "-000000001", "1234 678",  "/9",        "9:"};
    // The texts run up to 10 columns, one more than scan_digits takes, so "-000000001" has to go
    // on to CNVFLD. Some are near misses for a digit test: "/" and ":" stand just before "0" and
    // just after "9" in ASCII, and the bytes B0 and B1 have the low four bits of the digits 0 and
    // 1.
    for (const std::string& field : texts) {
        const int w = static_cast<int>(field.size());
        // Each pair is a record and the column where the field starts, counted from 1. Digits as
        // neighbours reveal a scan that strays outside its field: "7" followed by "0123456789"
        // must read as 7 and not as 70.
        const std::pair<std::string, int> placed[] = {{field, 1},
                                                      {"xx" + field, 3},
                                                      {"0123456789" + field, 11},
                                                      {field + "0123456789", 1},
                                                      {"ab" + field + "c", 3}};
        for (const auto& [record, sl] : placed) {
            // 10 and -1 lie outside the 0-9 decimals the direct path takes, so those fields must
            // reach CNVFLD and come back with its result.
            for (int sd : {0, 1, 2, 5, 9, 10, -1}) {
                const std::string label =
                    "[" + field + "] in [" + record + "] sd " + std::to_string(sd);
                // The target starts in column 2 of a 12-byte record. Even the widest one, 8 bytes,
                // leaves untouched bytes on both sides to compare.
                for (const Field& t : targets)
                    expect_same_as_cnvfld(record, sl, w, sd, 'C', 12, 2, t,
                                          label + " to " + t.type + std::to_string(t.width));
                // The same layout is copied, not scanned.
                expect_same_as_cnvfld(record, sl, w, sd, 'C', w + 2, 2, {'C', w, sd},
                                      label + " copied");
            }
        }
    }
}

TEST(FieldConversionTest, ConvertFieldMatchesCnvfldOnRandomFields) {
    std::mt19937 rng(2112);
    // Both bounds are included, so an index into a table of n entries is drawn with pick(0, n -
    // 1). A table that gains or loses entries needs its call changed too.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    using namespace std::string_literals;
    // The ten digits come first because the loop below picks only from the first ten places. The s
    // suffix keeps the NUL in the middle from ending the string.
    const std::string alphabet = "0123456789      +-.eE\0\260a\t"s;
    // Half of the entries are "C", the only source type convert_field handles directly; the rest
    // check that other types are passed on unchanged.
    const char types[] = {'C', 'C', 'C', 'C', 'D', 'A', 'I', 'F'};
    // Two targets are there to fail: "I" of 9 bytes is wider than an integer target may be, and
    // "D" of 3 columns with 3 decimals has no column for the point.
    const Field targets[] = {{'F', 4, 0}, {'F', 8, 0}, {'I', 4, 0}, {'I', 1, 0}, {'C', 6, 2},
                             {'C', 2, 0}, {'D', 8, 3}, {'D', 3, 3}, {'A', 3, 0}, {'I', 9, 0}};
    for (int round = 0; round < 200000; ++round) {
        // Mostly well-formed numbers (blanks, a sign, digits), the rest any characters.
        std::string record(static_cast<size_t>(pick(1, 24)), ' ');
        // Digits everywhere first, so that the columns around the field still hold digits after
        // the field itself is rewritten.
        for (char& c : record) c = alphabet[static_cast<size_t>(pick(0, 9))];
        const int sw = pick(0, 11);
        // The start may lie before the first column or past the last, and the width may be 0 or
        // overrun the record, so both functions also meet sources that are not inside it.
        const int sl = pick(-1, static_cast<int>(record.size()) + 1);
        if (pick(0, 3) != 0 && sl >= 1) {
            const int lead = pick(0, sw);
            // The field is built as blanks, then digits, with the last blank turned into a sign
            // about one time in three: width 5 with two leading columns may give " -123". The
            // second condition stops at the end of the record, since the field itself may run past
            // it.
            for (int i = 0; i < sw && sl - 1 + i < static_cast<int>(record.size()); ++i) {
                char& c = record[static_cast<size_t>(sl - 1 + i)];
                c = i < lead ? ' ' : static_cast<char>('0' + pick(0, 9));
                if (i == lead - 1 && pick(0, 2) == 0) c = "+-"[pick(0, 1)];
            }
        } else {
            // The remaining rounds draw from the whole alphabet, which gives mostly malformed
            // fields and exercises the way back to CNVFLD.
            for (char& c : record)
                c = alphabet[static_cast<size_t>(pick(0, static_cast<int>(alphabet.size()) - 1))];
        }
        const char st = types[pick(0, 7)];
        const int sd = pick(-1, 10);
        Field t = targets[pick(0, 9)];
        // About one round in four replaces the decimals by any count from -1 to 10, both ends
        // being outside what the conversion takes.
        t.decimals = pick(0, 3) == 0 ? pick(-1, 10) : t.decimals;
        // For a "C" source this is the same layout on both sides, which CNVFLD copies unscanned.
        // The direct path must leave it alone, or a field with letters would fail here and be
        // copied there.
        if (pick(0, 9) == 0) t = {'C', sw, sd};  // the copied layout
        const int size = pick(1, 12);
        // Starting columns 0 and size + 1 are outside the record, and a wide target may overrun a
        // small one. In such rounds both records must keep all their '#' bytes and both statuses
        // must be -1.
        const int tl = pick(0, size + 1);
        expect_same_as_cnvfld(record, sl, sw, sd, st, size, tl, t,
                              "round " + std::to_string(round) + " [" + record + "] at " +
                                  std::to_string(sl) + " width " + std::to_string(sw));
        // The helper's checks do not end the test by themselves, so without this one fault could
        // be reported for thousands of rounds. The label of the failing round gives the record and
        // the field needed to repeat it.
        if (HasFailure()) return;
    }
}

TEST(FieldConversionTest, BinaryIntegerUsesTheFieldWidth) {
    // The sign is taken from the top bit of the field's own last byte: the single byte FF is -1
    // and not 255, while 7F stays 127. A view with no bytes has no valid width and gives 0.
    EXPECT_EQ(BININT(TextView(bin(-1, 1))), -1);
    EXPECT_EQ(BININT(TextView(bin(0x7f, 1))), 127);
    EXPECT_EQ(BININT(TextView(bin(-32768, 2))), -32768);
    EXPECT_EQ(BININT(TextView(bin(-5, 4))), -5);
    EXPECT_EQ(BININT(TextView()), 0);
}

}  // namespace
}  // namespace korva
