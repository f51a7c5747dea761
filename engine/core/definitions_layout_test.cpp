// The definitions-file layout: lines at the edges of each field, with the reason each gives.
#include "engine/core/definitions_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/message_numbers.h"

namespace korva {
namespace {

// Name in columns 1-8, file name from column 10, record length right-justified in 55-59.
std::string line(const std::string& name, const std::string& file, const std::string& reclen = "") {
    std::string l = name;
    // Pads the name to column 9, so the file name starts in column 10. A name longer than 9
    // characters would be cut here, so the cases with a misplaced or overlong name spell out their
    // whole line.
    l.resize(9, ' ');
    l += file;
    // Pads only a short line: "in.dat" ends at column 15 and is filled to 54, which puts the
    // record length in 55-59. Resizing without the test would cut an overlong file name, and the
    // cases that need one would lose their fault.
    if (l.size() < 54) l.resize(54, ' ');
    return l + reclen;
}

TEST(DefinitionsLayout, EachLineThatDoesNotFitGivesItsReason) {
    // The longest file name that fits, columns 10 to 53; one more character lands in column 54,
    // which must be blank.
    const std::string file44(44, 'f');
    struct Case {
        const char* label;
        std::string text;
        int32_t reason;
        // Expected for fitting lines too. Only a blank ends the word, so a tab counts among its 8
        // characters.
        std::string name;
    };
    // The first failed check gives the reason: with "mtcars.dic" appended, column 54 holds "m" and
    // is reported before the letters in 55-59 are tried as a record length.
    const Case cases[] = {
        {"a full line", line("DICTIN", file44, "   80"), 0, "DICTIN"},
        {"a name of 8 characters and no record length", line("SORTIN01", "in.dat"), 0, "SORTIN01"},
        {"the record length anywhere in its field", line("FT09", "m.tmp", "80   "), 0, "FT09"},
        {"a blank line", "", msg::kDefinitionsLineNoName, ""},
        {"a name after column 1", "  DOC    run.log", msg::kDefinitionsLineNameColumns, "DOC"},
        {"a free-format line", "FT06 ft06.tmp", msg::kDefinitionsLineNameColumns, "FT06"},
        {"a name of 9 characters", "DATAOUT12 x.dat", msg::kDefinitionsLineNameColumns, "DATAOUT1"},
        {"a tab after the name", "FT06\tft06.tmp", msg::kDefinitionsLineNameColumns, "FT06\tft0"},
        {"a name without a file", "FT06", msg::kDefinitionsLineFileColumn, "FT06"},
        {"a file name after column 10", line("DOC", " run.log"), msg::kDefinitionsLineFileColumn,
         "DOC"},
        {"a file name of 45 characters", line("DICTIN", file44 + "c"),
         msg::kDefinitionsLineFileTooLong, "DICTIN"},
        {"a file name running into the record length", line("DICTIN", file44 + "mtcars.dic"),
         msg::kDefinitionsLineFileTooLong, "DICTIN"},
        {"letters for the record length", line("DATAIN", "in.dat", "  8O"),
         msg::kDefinitionsLineRecordLength, "DATAIN"},
        {"a negative record length", line("DATAIN", "in.dat", "  -80"),
         msg::kDefinitionsLineRecordLength, "DATAIN"},
        {"a record length past 16 bits", line("DATAIN", "in.dat", "40000"),
         msg::kDefinitionsLineRecordLength, "DATAIN"},
        {"a record length split by a blank", line("DATAIN", "in.dat", " 8 0 "),
         msg::kDefinitionsLineRecordLength, "DATAIN"},
        {"text after column 59", line("DATAIN", "in.dat", "   80 x"),
         msg::kDefinitionsLineTextAfter, "DATAIN"},
        {"blanks after column 59", line("DATAIN", "in.dat", "   80   "), 0, "DATAIN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(definitions_line_fault(c.text), c.reason) << c.label;
        EXPECT_EQ(definitions_line_name(c.text), c.name) << c.label;
    }
}

}  // namespace
}  // namespace korva
