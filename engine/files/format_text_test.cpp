// Format texts: layouts written and read, stopping rules, reversion and malformed texts.
#include "engine/files/format_text.h"

#include <gtest/gtest.h>

#include <deque>

namespace korva {
namespace {

// A row passes only when format_write returns Ok and gives exactly these records. The initialiser
// picks the kind of each value: 5 becomes an Integer, 0.125f or 0.5 a Real, "AB" a Text. Text
// values are views, which is sound here because they point at string literals.
struct WriteCase {
    const char* label;
    // A std::string rather than a char pointer, since one row carries a NUL inside its 16
    // characters: the format closes before it, and what follows the parenthesis must not matter.
    std::string format;
    std::vector<FormatValue> values;
    std::vector<std::string> records;
};

// Stopping and reversion meet in several rows. With (1X,3I5) and seven values the format is run
// three times, taking 3, 3 and 1 values, and 1X is applied again each time. With (200(' ',I10/))
// and two values, the slash closes a record after each value; the third pass still writes its ' '
// before it reaches an I10 without a value, so a third record of one blank remains.
TEST(FormatWrite, Layouts) {
    // The rows for numbers too wide follow the fallback order. Under F13.4, 5306947965.3978 would
    // need 15 columns, so two decimals go and 5306947965.40 fills 13. Under F8.3, 123456789 has
    // nine digits and cannot fit even without decimals, so it becomes .123E+09. Under F3.1, 123
    // fits neither way and is written whole as "123." after a blank, five columns in all, which
    // shifts whatever comes after it in the record.
    const WriteCase cases[] = {
        {"seven values with (1X,3I5) give three records",
         "(1X,3I5)",
         {1, 2, 3, 4, 5, 6, 7},
         {"     1    2    3", "     4    5    6", "     7"}},
        {"an integer too wide is written whole after a blank", "(1X,2I5)", {123456, 7}, {"  123456    7"}},
        {"Iw.m fills with zeros: month 5 is 05",
         "(6I2.2,A8)",
         {26, 5, 7, 9, 3, 1, "GTEST"},
         {"260507090301   GTEST"}},
        {"(/) gives two empty records", "(/)", {}, {"", ""}},
        {"(1X) writes one blank", "(1X)", {}, {" "}},
        {"values for a format without data items are dropped", "(1X)", {5, 6}, {" "}},
        {"A4 gives the first characters", "(A4)", {"ABCDEFGHIJ"}, {"ABCD"}},
        {"A12 right-justifies", "(A12)", {"ABCDEFGHIJ"}, {"  ABCDEFGHIJ"}},
        {"A takes the text in its own length",
         "('[',A,']',A1)",
         {"KorvaPath", "x"},
         {"[KorvaPath]x"}},
        {"literals and items",
         "('0***E* DTM107 --- ',A30,' on ISR',A2,' near key ',I8)",
         {"ISRRD", "09", 42},
         {"0***E* DTM107 --- " + std::string(25, ' ') + "ISRRD on ISR09 near key       42"}},
        {"a doubled apostrophe is one", "('It''s',I3)", {5}, {"It's  5"}},
        {"nH literal", "(3HABC,I2)", {1}, {"ABC 1"}},
        {"Tn positions the next item", "(T1,I5,4X,A)", {12, "$RUN GTEST"}, {"   12    $RUN GTEST"}},
        {"T moves back and overwrites", "(A6,T3,A1)", {"abcdef", "X"}, {"abXdef"}},
        {"negative integer", "(I5)", {-12}, {"  -12"}},
        {"negative integer too wide", "(I2)", {-10}, {" -10"}},
        {"I3.3", "(I3.3)", {7}, {"007"}},
        {"Iw.0 writes zero as blanks", "(I3.0)", {0}, {"   "}},
        {"fixed point rounds", "(F10.3)", {3.14159}, {"     3.142"}},
        {"fixed point negative", "(F10.3)", {-0.5}, {"    -0.500"}},
        {"a leading zero goes when the field is full", "(F4.3)", {0.5}, {".500"}},
        {"fixed point too wide for any form is written whole after a blank", "(F3.1)", {123.0}, {" 123."}},
        {"fixed point too wide drops decimals", "(F13.4)", {5306947965.3978}, {"5306947965.40"}},
        {"a negative value drops decimals too", "(F7.3)", {-1234.5}, {"-1234.5"}},
        {"fixed point beyond its decimals takes the exponent form",
         "(F8.3,F8.3)",
         {123456789.0, 1.0},
         {".123E+09   1.000"}},
        {"a huge value widened takes the exponent form", "(F4.1)", {1.0e30}, {" 0.100000E+31"}},
        {"an exact half rounds away from zero", "(F6.2,F6.2)", {0.125f, -0.125f}, {"  0.13 -0.13"}},
        {"a value rounding to zero has no sign", "(F5.1)", {-0.04}, {"  0.0"}},
        {"integer value under F", "(F6.1)", {3}, {"   3.0"}},
        {"real value under I is truncated", "(I4)", {7.9}, {"   7"}},
        {"text under a numeric item", "(I3)", {"AB"}, {"***"}},
        {"exponent form", "(E12.4)", {1234.56}, {"  0.1235E+04"}},
        {"exponent form of zero and a small value",
         "(E11.3,E11.3)",
         {0.0, -0.00012345},
         {"  0.000E+00 -0.123E-03"}},
        {"an exponent field too narrow for its digits writes fewer", "(E6.4)", {1.5}, {".2E+01"}},
        {"more digits than a double holds give forty",
         "(E80.60)",
         {1.5},
         {std::string(34, ' ') + "0.15" + std::string(38, '0') + "E+01"}},
        {"G in fixed form keeps four blanks", "(G12.4)", {12.5}, {"   12.50    "}},
        {"G of a large value is in exponent form", "(G12.4)", {1.0e6}, {"  0.1000E+07"}},
        {"F12.4 constants", "(10F12.4)", {1.5f, -2.25f}, {"      1.5000     -2.2500"}},
        {"repeated group with records",
         "(200(' ',I10/))",
         {1, 2},
         {"          1", "          2", " "}},
        {"reversion to the last top-level group with its count",
         "(A,2(I3))",
         {"X", 1, 2, 3, 4, 5},
         {"X  1  2", "  3  4", "  5"}},
        {"stop at the closing parenthesis keeps literals", "(I2,' end')", {1}, {" 1 end"}},
        {"stop at the next data item keeps literals before it",
         "(I2,' and',I2,' more')",
         {1},
         {" 1 and"}},
        {"a message format ends at its parenthesis",
         std::string("(1X,'ok')\0  junk", 16),
         {},
         {" ok"}},
        {"lower-case items and blanks", "( 1x , i3 )", {4}, {"   4"}},
        {"A of an integer gives its bytes", "(A4)", {std::int32_t{0x44434241}}, {"ABCD"}},
        {"2A1 of single characters", "(2A1)", {"A", "B"}, {"AB"}},
        {"Fw.0 writes its point", "(F14.0)", {12.3}, {"           12."}},
        {"Fw.0 of a negative half", "(F4.0)", {-2.5}, {" -3."}},
        {"E14.7 keeps the leading zero", "(E14.7)", {0.5}, {" 0.5000000E+00"}},
        {"D writes D as the exponent letter", "(D14.7)", {-0.25}, {"-0.2500000D+00"}},
        {"1P puts one digit before the point",
         "(1P6E12.4)",
         {1234.5, -0.5, 0.0},
         {"  1.2345E+03 -5.0000E-01  0.0000E+00"}},
        {"the scale factor holds until the next P",
         "(1P2E12.4,0PF10.3)",
         {1.5, 2.5, 3.25},
         {"  1.5000E+00  2.5000E+00     3.250"}},
        {"nP scales F output", "(2PF8.2)", {1.5}, {"  150.00"}},
        {"a negative scale factor writes zeros after the point",
         "(-1PE12.4)",
         {1234.5},
         {"  0.0123E+05"}},
        {"a scale factor the digits cannot take is dropped", "(6PE12.4)", {1.0}, {"  0.1000E+01"}},
        {"the scale factor holds over reversion",
         "(1X,1P,(E10.3))",
         {1.0, 2.0},
         {"  1.000E+00", " 2.000E+00"}},
    };
    for (const WriteCase& c : cases) {
        std::vector<std::string> records;
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the label tells
        // which row failed.
        EXPECT_EQ(format_write(c.format, c.values, records), FormatStatus::Ok) << c.label;
        // Comparing whole vectors checks the number of records and their trailing blanks too, as
        // in the G12.4 row, where 12.5 ends in four blanks.
        EXPECT_EQ(records, c.records) << c.label;
    }
}

// A malformed text must leave no partial output, even where its beginning could have been applied:
// "(I5" has a usable item but no closing parenthesis.
TEST(FormatWrite, MalformedTextsAreRefusedWhole) {
    const char* texts[] = {
        "I5",
        "(I5",
        "(P)",
        "(100PE12.4)",
        "(-PE12.4)",
        "(Q5)",
        "(I)",
        "('open",
        "(5HAB)",
        "(0I3)",
        "(I99999)",
        "(T0)",
        "(3'x')",
        "((((((((((((((((((((((((((((((((((I1))))))))))))))))))))))))))))))))))"};
    for (const char* text : texts) {
        // Starting with a record in place shows that a refusal clears the vector; an empty one
        // would pass even if it were never touched.
        std::vector<std::string> records{"stale"};
        EXPECT_EQ(format_write(text, std::vector<FormatValue>{1}, records), FormatStatus::BadFormat)
            << text;
        EXPECT_TRUE(records.empty()) << text;
        // The count must agree with format_write on what is malformed. The answer is -1 because 0
        // is a valid count, as for "(/)".
        EXPECT_EQ(format_data_items(text), -1) << text;
    }
}

// Repeat counts multiply through groups, and only items that take a value count: 2(I2,F5.1) gives
// 4 and A one more, while 'lit' and / add nothing.
TEST(FormatWrite, CountsDataItems) {
    EXPECT_EQ(format_data_items("(1X,3I5)"), 3);
    EXPECT_EQ(format_data_items("(2(I2,F5.1),A,'lit',/)"), 5);
    EXPECT_EQ(format_data_items("(/)"), 0);
}

// Supplies records from a list, as a unit would.
struct Lines {
    // Records are consumed from the front, so a later read on the same Lines goes on where the
    // previous one stopped.
    std::deque<std::string> lines;
    // The returned function holds a pointer to this object, so the Lines must outlive it and stay
    // in place. Sources taken from one Lines share its position.
    RecordSource source() {
        return [this](std::string& record) {
            if (lines.empty()) return false;
            record = lines.front();
            lines.pop_front();
            return true;
        };
    }
};

TEST(FormatRead, DefinitionLineOfTwentyCharacters) {
    // The format spans 8+1+44+1+5 = 59 columns but the record has 20. A44 starts at column 10 and
    // finds 11 characters, and I5 at column 55 lies wholly past the end, so it reads blanks, which
    // give 0.
    Lines input{{"DICTIN   X.DIC      "}};
    std::array<char, 8> name;
    std::array<char, 44> file;
    // Starts at -1 so that the expected 0 proves the field was stored.
    std::int32_t reclen = -1;
    // ASSERT, because the arrays have no initial contents and must not be compared if the read
    // failed.
    ASSERT_EQ(format_read("(A8,1X,A44,1X,I5)",
                          {{FormatTarget(std::span<char>(name)),
                            FormatTarget(std::span<char>(file)), FormatTarget(reclen)}},
                          input.source()),
              FormatStatus::Ok);
    EXPECT_EQ(std::string(name.data(), 8), "DICTIN  ");
    EXPECT_EQ(std::string(file.data(), 44), "X.DIC" + std::string(39, ' '));
    EXPECT_EQ(reclen, 0);
}

struct NumberCase {
    const char* label;
    std::string format;
    std::string record;
    FormatStatus status;
    // Compared only when status is Ok; the 0 in the BadField rows is a filler.
    double value;
};

TEST(FormatRead, Numbers) {
    const NumberCase cases[] = {
        {"blanks are ignored", "(I5)", "  1 2", FormatStatus::Ok, 12},
        {"an all-blank field is 0", "(I5)", "     ", FormatStatus::Ok, 0},
        {"a short record reads as blanks", "(I5)", "", FormatStatus::Ok, 0},
        {"a sign", "(I5)", "  -42", FormatStatus::Ok, -42},
        {"a letter is a bad field", "(I5)", "  1x2", FormatStatus::BadField, 0},
        {"implied decimals", "(F5.2)", "  123", FormatStatus::Ok, 1.23},
        {"a point overrides the implied decimals", "(F5.2)", " 1.5 ", FormatStatus::Ok, 1.5},
        {"an exponent", "(F6.0)", "1.5E2 ", FormatStatus::Ok, 150},
        {"a signed exponent without E", "(E7.0)", "2.5-1  ", FormatStatus::Ok, 0.25},
        {"two points are a bad field", "(F5.1)", "1..5 ", FormatStatus::BadField, 0},
        {"skip", "(3X,I2)", "9  42", FormatStatus::Ok, 42},
        {"tab", "(T4,I2,T1,I1)", "9  42", FormatStatus::Ok, 42},
        {"a D item reads as E", "(D14.7)", " 0.5000000D+00", FormatStatus::Ok, 0.5},
        {"a D item reads an E field", "(D14.7)", " 0.2500000E+01", FormatStatus::Ok, 2.5},
        {"nP divides a field without exponent", "(1PE12.4)", "      1.2345", FormatStatus::Ok,
         0.12345},
        {"nP leaves a field with exponent", "(1PE12.4)", "  1.2345E+03", FormatStatus::Ok, 1234.5},
        {"nP before F", "(2PF8.2)", "   150.0", FormatStatus::Ok, 1.5},
        {"nP with implied decimals", "(2PF8.2)", "   15000", FormatStatus::Ok, 1.5},
    };
    for (const NumberCase& c : cases) {
        Lines input{{c.record}};
        // No row expects -1, so a read that returns Ok without storing anything fails.
        double value = -1;
        FormatStatus status = format_read(c.format, {{FormatTarget(value)}}, input.source());
        EXPECT_EQ(status, c.status) << c.label;
        if (c.status == FormatStatus::Ok) {
            // Allows a few units in the last place, since results such as 0.12345 come from
            // decimal scaling that binary doubles cannot hold exactly.
            EXPECT_DOUBLE_EQ(value, c.value) << c.label;
        }
    }
}

// 40000 is a well-formed I5 field but exceeds the 32767 an int16_t can hold; the read must report
// it rather than store a wrapped value.
TEST(FormatRead, IntegerTargetsOutOfRangeAreBadFields) {
    Lines input{{"40000"}};
    std::int16_t small = 0;
    EXPECT_EQ(format_read("(I5)", {{FormatTarget(small)}}, input.source()), FormatStatus::BadField);
}

TEST(FormatRead, TextWidthsAgainstTheItemLength) {
    Lines input{{"ABCDEFGHIJKL", "ABCDEFGHIJKL"}};
    std::array<char, 10> text;
    // Twelve columns go into ten characters, so the first two are dropped. Writing differs: there
    // a narrow A field keeps the first characters of the text.
    ASSERT_EQ(format_read("(A12)", {{FormatTarget(std::span<char>(text))}}, input.source()),
              FormatStatus::Ok);
    EXPECT_EQ(std::string(text.data(), 10), "CDEFGHIJKL") << "a wider field gives its last columns";
    // The array still holds the ten letters of the first read, so the six blanks after ABCD show
    // that the rest of the target is overwritten.
    ASSERT_EQ(format_read("(A4)", {{FormatTarget(std::span<char>(text))}}, input.source()),
              FormatStatus::Ok);
    EXPECT_EQ(std::string(text.data(), 10), "ABCD      ");
}

TEST(FormatRead, RecordsSlashReversionAndEnd) {
    Lines input{{"  1  2", "  3", "  4"}};
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    // 2I3 takes 1 and 2 from the first record, then the slash moves to the second for 3; the third
    // record is left for the next read.
    ASSERT_EQ(format_read("(2I3/I3)", {{a, b, c}}, input.source()), FormatStatus::Ok);
    // One sum checks all three targets and their order: 1 + 20 + 300.
    EXPECT_EQ(a + b * 10 + c * 100, 321);
    ASSERT_EQ(format_read("(I3)", {{d, a}}, input.source()), FormatStatus::End)
        << "reversion needs a record that is not there";
    // A target filled before the input ran out keeps its value, although the call as a whole
    // returned End.
    EXPECT_EQ(d, 4);
    EXPECT_EQ(format_read("(I3)", {{d}}, input.source()), FormatStatus::End);
}

}  // namespace
}  // namespace korva
