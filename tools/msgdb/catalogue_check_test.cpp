// The checks the builder makes before it writes a database.

#include "tools/msgdb/catalogue_check.h"

#include <gtest/gtest.h>

namespace korva::msgdb {
namespace {

// Runs short catalogue sources through parse_catalogue_source and then check_catalogue. The parse
// itself must be free of faults, so what a case reports comes from the checks and not from the
// reader. Good sources must give no fault, and each bad one must give a report holding the
// expected words.
std::vector<MessageEntry> read(const std::string& source) {
    std::vector<MessageEntry> entries;
    std::vector<Diagnostic> faults;
    parse_catalogue_source(source, "c.msg", entries, faults);
    EXPECT_TRUE(faults.empty()) << describe(faults.front());
    return entries;
}

TEST(CatalogueCheck, AcceptsAGoodCatalogueAndSortsIt) {
    // The numbers are given out of order, 9 before 1, so that the first and last entries prove the
    // sort.
    auto entries = read(
        "9 format Ended A8,A2 |(' Program ',A8,' ended',A)\n"
        "1 text Banner |Korva\n"
        "4 line Skipped |0***W* step skipped\n"
        "14 format-text Host A8,I |('Running ',A8,I4)\n"
        "216 raw Width |0***E* width\n");
    EXPECT_TRUE(check_catalogue(entries).empty());
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.front().number, 1);
    EXPECT_EQ(entries.back().number, 216);
}

struct BadCatalogue {
    const char* label;
    const char* source;
    const char* fault;  // part of the report
};

TEST(CatalogueCheck, ReportsEachFault) {
    // The blank after the bar belongs to the text, making 998 characters; two delimiters bring the
    // field to 1000, and the leader and directory entry add 24, giving 1024. One more x gives
    // 1025.
    const std::string long_text(997, 'x');
    const std::string longest = "5 text Long | " + long_text + "\n";    // record 1024 bytes
    const std::string too_long = "5 text Long | x" + long_text + "\n";  // record 1025 bytes
    // The 0 and 135 letters make 136 columns, one over the limit.
    const std::string wide_line = "5 line Wide |0" + std::string(135, 'w') + "\n";
    auto fits = read(longest);
    EXPECT_TRUE(check_catalogue(fits).empty());

    // The last two cases hold pointers into too_long and wide_line, so those strings must live as
    // long as this array.
    const BadCatalogue cases[] = {
        {"number zero", "0 line A |0x\n", "outside 1-99999"},
        {"number too high", "100000 line A |0x\n", "outside 1-99999"},
        {"duplicate number", "5 line A |0x\n5 line B |0y\n", "already defined at c.msg:1"},
        {"duplicate name", "5 line A |0x\n6 line A |0y\n", "name A already used"},
        {"line without carriage", "5 line A |x\n", "carriage control"},
        {"raw without carriage", "5 raw A |x\n", "carriage control"},
        {"format without carriage", "5 format A |('x')\n", "without carriage control"},
        {"format that does not parse", "5 format A |('0x'\n", "does not parse"},
        {"format with an item too many", "5 format A I |('0x')\n",
         "takes none; its caller passes integer"},
        {"format of the wrong item kind", "5 format A I |('0x',A4)\n", "takes text"},
        {"empty text", "5 text A |\n", "empty message text"},
        {"tab in the text", "5 text A |a\tb\n", "not printable"},
        {"record over 1024 bytes", too_long.c_str(), "record of 1025 bytes"},
        {"line wider than the listing", wide_line.c_str(), "longer than a listing line"},
    };
    for (const auto& c : cases) {
        auto entries = read(c.source);
        auto faults = check_catalogue(entries);
        // Must be an ASSERT, because back() below may not be called on an empty list.
        ASSERT_FALSE(faults.empty()) << c.label;
        EXPECT_NE(describe(faults.back()).find(c.fault), std::string::npos)
            << c.label << ": " << describe(faults.back());
    }
}

// Neither text could pass as a line or a listing format: one begins with K, and the other prints
// an asterisk first.
TEST(CatalogueCheck, TextKindNeedsNoCarriageControl) {
    auto entries = read("3 text JobSection |Korva job\n35 format-text Frame |(70('*'))\n");
    EXPECT_TRUE(check_catalogue(entries).empty());
}

}  // namespace
}  // namespace korva::msgdb
