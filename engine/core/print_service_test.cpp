// Print and page service: what reaches the listing for each carriage control, page breaks and
// line counting, spacing, centring, long texts, rulers and the overprint buffer.
#include "engine/core/print_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/testing/listing_capture.h"

namespace korva {
namespace {

using Records = std::vector<std::string>;
using testing::ListingCapture;

std::string with_nul(std::string text, std::string after) {
    text += '\0';
    return text + after;
}

TEST(PrintLine, CarriageControlAndTrimming) {
    struct Case {
        const char* label;
        std::string line;
        Records written;
        int counter_after;  // line counter after the line, from 1
    };
    const std::vector<Case> cases = {
        {"blank control", " ABC", {" ABC"}, 2},
        {"zero: one blank line first", "0ABC", {" ", " ABC"}, 3},
        {"minus: two blank lines first", "-ABC", {" ", " ", " ABC"}, 4},
        {"one: page break for the reader only", "1ABC", {"1ABC"}, 1},
        {"plus counts as a line", "+ABC", {"+ABC"}, 2},
        {"other control copied", "XABC", {"XABC"}, 2},
        {"empty line: two empty records", "", {"", ""}, 2},
        {"blank line: two empty records", "     ", {"", ""}, 2},
        {"trailing blanks trimmed", " AB   ", {" AB"}, 2},
        {"NUL ends without trimming", with_nul(" AB  ", "xyz"), {" AB  "}, 2},
        {"final line feed dropped", " AB\n", {" AB"}, 2},
        {"control alone", "0", {" ", " "}, 3},
        {"cut at column 135", " " + std::string(200, 'x'), {" " + std::string(134, 'x')}, 2},
    };
    for (const Case& c : cases) {
        ListingCapture listing;
        PRTLIN(c.line);
        EXPECT_EQ(listing.records(), c.written) << c.label;
        EXPECT_EQ(PAGCOM.line_counter, c.counter_after) << c.label;
    }
}

TEST(PrintLine, SixtyFirstCountedLineStartsNewPage) {
    ListingCapture listing;
    for (int i = 1; i <= 60; ++i) PRTLIN(" L" + std::to_string(i));
    Records first_page = listing.records();
    ASSERT_EQ(first_page.size(), 60u);
    EXPECT_EQ(first_page.back(), " L60");
    EXPECT_EQ(PAGCOM.current_page, 0);

    PRTLIN(" L61");
    Records all = listing.records();
    ASSERT_EQ(all.size(), 62u);
    EXPECT_EQ(all[60], "1");
    EXPECT_EQ(all[61], " L61");
    EXPECT_EQ(PAGCOM.current_page, 1);
    EXPECT_EQ(PAGCOM.next_page, 2);
    // The "1" record is line 1 of the new page and the line just printed is line 2.
    EXPECT_EQ(PAGCOM.line_counter, 3);
}

TEST(PrintLine, PageBreakDueAndHeaderTemplate) {
    ListingCapture listing;
    SETHDR(with_nul("1  Page %", "ignored"));
    PAGBRK();
    PRTLIN(" first");
    PAGBRK();
    PRTLIN(" second");
    EXPECT_EQ(listing.records(),
              (Records{"1", "1  Page 1", " first", "1", "1  Page 2", " second"}));
}

TEST(PrintLine, OneLineRestartsCountWithoutNewPage) {
    ListingCapture listing;
    SETLIN(45);
    PRTLIN("1TITLE");
    EXPECT_EQ(PAGCOM.line_counter, 1);
    EXPECT_EQ(PAGCOM.current_page, 0);
    EXPECT_EQ(listing.records(), (Records{"1TITLE"}));
}

TEST(PrintLine, NoAutomaticPagesWhenPagingIsOff) {
    ListingCapture listing;
    PAGOPT(false);
    SETLIN(61);
    PRTLIN(" late");
    EXPECT_EQ(listing.records(), (Records{" late"}));
}

TEST(Space, StopsAtPageEndButCountsFully) {
    ListingCapture listing;
    SETLIN(58);
    SPACE(5);
    EXPECT_EQ(listing.records(), (Records{" ", " ", " "}));
    EXPECT_EQ(PAGCOM.line_counter, 63);
    PRTLIN(" next");
    EXPECT_EQ(listing.records().at(3), "1");
    // Past the page end SPACE writes nothing.
    SETLIN(61);
    size_t before = listing.records().size();
    SPACE(2);
    EXPECT_EQ(listing.records().size(), before);
}

TEST(SkipCc, KeepsLineWithItsSpacing) {
    ListingCapture listing;
    SETLIN(58);
    bool full = false;
    SKIPCC("-NEAR END", 9, full);
    // Three lines do not fit from line 58: the line goes to a new page.
    EXPECT_EQ(listing.records(), (Records{"1", " ", " ", " NEAR END"}));
    EXPECT_FALSE(full);
    // One more line from line 59 would reach the page end, so it starts the next page.
    SETLIN(59);
    SKIPCC(" LAST", 5, full);
    Records r = listing.records();
    EXPECT_EQ(Records(r.end() - 2, r.end()), (Records{"1", " LAST"}));
}

TEST(Centre, CentresOnPageWidth) {
    ListingCapture listing;
    std::string text = " " + std::string(19, 'c');  // 20 characters with the control
    CENTRE(text);
    EXPECT_EQ(listing.records(), (Records{" " + std::string(30, ' ') + std::string(19, 'c')}));
    EXPECT_EQ(PRTOPT.next_indent, 0);
}

TEST(PrintLong, PiecesOfHundred) {
    ListingCapture listing;
    PRTLNG(" File: ", "   ", -1);
    EXPECT_TRUE(listing.records().empty());

    std::string name(250, 'n');
    name[0] = 'a';
    name[249] = 'z';
    PRTLNG(" File: ", with_nul(name, "   "), -1);
    Records r = listing.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], " File: a" + std::string(99, 'n'));
    EXPECT_EQ(r[1], std::string(7, ' ') + std::string(100, 'n'));
    EXPECT_EQ(r[2], "       " + std::string(49, 'n') + "z");

    PRTLNG(" F=", "abc", 0);
    EXPECT_EQ(listing.console(), (Records{" F=abc"}));
}

TEST(PrintRuler, RulerAboveRecordPieces) {
    ListingCapture listing;
    std::string record = "abcdefghijklmnopqrstuvwxy";
    PRTRUL(record, 80, 25);
    EXPECT_EQ(listing.records(),
              (Records{"0         1         2", " abcdefghijklmnopqrstuvwxy"}));
    ListingCapture narrow;
    PRTRUL(record, 10, 25);
    EXPECT_EQ(narrow.records(), (Records{"0         1", " abcdefghij", " klmnopqrst", " uvwxy"}));
}

TEST(OverprintBuffer, MergesAndWritesOnClash) {
    ListingCapture listing;
    BUFLIN(" A   B");
    BUFLIN("+  C");
    EXPECT_TRUE(listing.records().empty());
    BUFLIN("+   DX");  // D clashes with C at column 4
    EXPECT_EQ(listing.records(), (Records{" A C B"}));
    BUFFLS();
    EXPECT_EQ(listing.records(), (Records{" A C B", "+   DX"}));
    EXPECT_FALSE(OVPBUF.held);
    BUFLIN(" kept");
    BUFRST();
    BUFFLS();
    EXPECT_EQ(listing.records().size(), 2u);
}

}  // namespace
}  // namespace korva
