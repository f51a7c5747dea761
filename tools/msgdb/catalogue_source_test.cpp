// Reading the catalogue source lines: fields, items, the text after the bar.

#include "tools/msgdb/catalogue_source.h"

#include <gtest/gtest.h>

namespace korva::msgdb {
namespace {

TEST(CatalogueSource, ReadsEntriesAndSkipsComments) {
    const char* source =
        "# a comment\n"
        "\n"
        "7  format  ProgramUnknown  A8,2I |('0x ',A8,2I3)\r\n"
        "  45 text FatalStop | stopped  \n"
        "195 line FirstCount | Count: |\n"
        "3 text Name |a|b\n";
    std::vector<MessageEntry> entries;
    std::vector<Diagnostic> faults;
    parse_catalogue_source(source, "x.msg", entries, faults);
    ASSERT_TRUE(faults.empty()) << describe(faults.front());
    ASSERT_EQ(entries.size(), 4u);

    EXPECT_EQ(entries[0].number, 7);
    EXPECT_EQ(entries[0].kind, MessageKind::kFormat);
    EXPECT_EQ(entries[0].name, "ProgramUnknown");
    EXPECT_EQ(entries[0].items,
              (std::vector<ItemKind>{ItemKind::kText, ItemKind::kInteger, ItemKind::kInteger}));
    EXPECT_EQ(entries[0].text, "('0x ',A8,2I3)");  // the CR of a CR LF line is not text
    EXPECT_EQ(entries[0].line, 3);

    EXPECT_EQ(entries[1].text, " stopped  ");  // the text runs to the end of the line
    EXPECT_EQ(entries[2].text, " Count: ");    // a closing bar keeps trailing blanks
    EXPECT_EQ(entries[3].text, "a|b");         // only the first bar separates
    EXPECT_EQ(stored_field(entries[3]), "'a|b'");
    EXPECT_EQ(stored_field(entries[0]), entries[0].text);
}

TEST(CatalogueSource, ReportsBadLinesWithTheirPlace) {
    const char* cases[] = {
        "12 line Name  0 no bar",    "12 line |text",           "twelve line Name |text",
        "12 lines Name |text",       "12 line name |text",      "12 line Name I |text",
        "12 format Name I9X |(I5)",  "12 format Name 0I |(I5)", "12 format Name A0 |(A)",
        "12 format Name I,,I |(I5)", "12 format Name I5 |(I5)", "12 line Name extra words |text",
    };
    for (const char* line : cases) {
        std::vector<MessageEntry> entries;
        std::vector<Diagnostic> faults;
        parse_catalogue_source(std::string("# head\n") + line + "\n", "y.msg", entries, faults);
        EXPECT_TRUE(entries.empty()) << line;
        ASSERT_EQ(faults.size(), 1u) << line;
        EXPECT_EQ(faults[0].line, 2) << line;
        EXPECT_EQ(describe(faults[0]).rfind("y.msg:2: ", 0), 0u) << describe(faults[0]);
    }
}

}  // namespace
}  // namespace korva::msgdb
