// Print and page service: what reaches the listing for each carriage control, page breaks and
// line counting, spacing, centring, long texts, rulers and the overprint buffer.
#include "engine/core/print_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/statement_reader.h"
#include "engine/core/testing/listing_capture.h"

namespace korva {
namespace {

using namespace std::literals;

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
    for (int i = 1; i <= 60; ++i) PRTLIN(std::string(" L") + std::to_string(i));
    Records first_page = listing.records();
    ASSERT_EQ(first_page.size(), 60u);
    EXPECT_EQ(first_page.back(), " L60");
    EXPECT_EQ(PAGCOM.current_page, 0);

    PRTLIN(" L61"sv);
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
    PRTLIN(" first"sv);
    PAGBRK();
    PRTLIN(" second"sv);
    EXPECT_EQ(listing.records(),
              (Records{"1", "1  Page 1", " first", "1", "1  Page 2", " second"}));
}

TEST(PrintLine, OneLineRestartsCountWithoutNewPage) {
    ListingCapture listing;
    SETLIN(45);
    PRTLIN("1TITLE"sv);
    EXPECT_EQ(PAGCOM.line_counter, 1);
    EXPECT_EQ(PAGCOM.current_page, 0);
    EXPECT_EQ(listing.records(), (Records{"1TITLE"}));
}

TEST(PrintLine, NoAutomaticPagesWhenPagingIsOff) {
    ListingCapture listing;
    PAGOPT(false);
    SETLIN(61);
    PRTLIN(" late"sv);
    EXPECT_EQ(listing.records(), (Records{" late"}));
}

TEST(PageState, LinesLeftAndFit) {
    ListingCapture listing;
    struct Case {
        int32_t counter;
        int32_t left;
        bool fits_two;  // PAGFIT(2): two more lines would reach the page end
    };
    for (const Case& c :
         std::vector<Case>{{1, 59, false}, {58, 2, true}, {60, 0, true}, {61, 60, true}}) {
        SETLIN(c.counter);
        EXPECT_EQ(LINLFT(), c.left) << c.counter;
        EXPECT_EQ(PAGFIT(2), c.fits_two) << c.counter;
    }
    // A header with a negative page number, as HDRFMT writes any integer.
    HDRFMT(std::string("1P%/%") + '\0' + "x", -3);
    EXPECT_EQ(listing.records(), (Records{"1P-3/-3"}));
}

TEST(Space, StopsAtPageEndButCountsFully) {
    ListingCapture listing;
    SETLIN(58);
    SPACE(5);
    EXPECT_EQ(listing.records(), (Records{" ", " ", " "}));
    EXPECT_EQ(PAGCOM.line_counter, 63);
    PRTLIN(" next"sv);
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
    SKIPCC("-NEAR END"sv, 9, full);
    // Three lines do not fit from line 58: the line goes to a new page.
    EXPECT_EQ(listing.records(), (Records{"1", " ", " ", " NEAR END"}));
    EXPECT_FALSE(full);
    // One more line from line 59 would reach the page end, so it starts the next page.
    SETLIN(59);
    SKIPCC(" LAST"sv, 5, full);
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
    PRTLNG(" File: "sv, "   "sv, -1);
    EXPECT_TRUE(listing.records().empty());

    std::string name(250, 'n');
    name[0] = 'a';
    name[249] = 'z';
    PRTLNG(" File: "sv, with_nul(name, "   "), -1);
    Records r = listing.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], " File: a" + std::string(99, 'n'));
    EXPECT_EQ(r[1], std::string(7, ' ') + std::string(100, 'n'));
    EXPECT_EQ(r[2], "       " + std::string(49, 'n') + "z");

    // A long text1 takes shorter pieces, so every line fits and the name stays whole.
    const std::string text1 = " " + std::string(58, 't');
    PRTLNG(text1, name, -1);
    Records all = listing.records();
    ASSERT_EQ(all.size(), 7u);
    std::string shown;
    for (size_t i = 3; i < all.size(); ++i) {
        EXPECT_LE(all[i].size(), 133u);
        shown += all[i].substr(text1.size());
    }
    EXPECT_EQ(all[3].substr(0, text1.size()), text1);
    EXPECT_EQ(shown, name);

    PRTLNG(" F="sv, "abc"sv, 0);
    EXPECT_EQ(listing.console(), (Records{" F=abc"}));
}

TEST(PrintRuler, RulerAboveRecordPieces) {
    const std::string record = "abcdefghijklmnopqrstuvwxy";
    struct Case {
        int32_t width, length;
        Records written;
    };
    const std::vector<Case> cases = {
        {80, 25, {"0         1         2", " abcdefghijklmnopqrstuvwxy"}},
        {10, 25, {"0         1", " abcdefghij", " klmnopqrst", " uvwxy"}},
        {80, 12, {"0         1", " abcdefghijkl"}},
    };
    for (const Case& c : cases) {
        ListingCapture listing;
        PRTRUL(record, c.width, c.length);
        EXPECT_EQ(listing.records(), c.written) << c.width << " " << c.length;
        // Ruled records go straight to the listing, uncounted.
        EXPECT_EQ(PAGCOM.line_counter, 1);
    }
}

TEST(PrintStatement, PiecesOfOneHundredThirty) {
    struct Case {
        const char* label;
        std::string statement;
        Records written;
    };
    const std::string words = std::string(100, 'a') + " " + std::string(40, 'b') + "  ";
    const std::vector<Case> cases = {
        {"no blanks",
         std::string(300, 'x'),
         {"  " + std::string(130, 'x'), "  " + std::string(130, 'x'), "  " + std::string(40, 'x')}},
        {"cut after the last blank, blanks kept",
         words,
         {"  " + std::string(100, 'a') + " ", "  " + std::string(40, 'b') + "  "}},
        {"short", "A=1", {"  A=1"}},
    };
    for (const Case& c : cases) {
        ListingCapture listing;
        // Statement text as the reader leaves it: LF, NUL, then what an older statement left.
        std::string text = c.statement + "\n" + std::string(1, '\0') + std::string(20, 'z');
        print_statement_text(text);
        EXPECT_EQ(listing.records(), c.written) << c.label;
    }
}

TEST(PrintStatement, CurrentStatementOfTheReader) {
    ListingCapture listing;
    place_statement("MAXCASES=10 WRITE=ALL"sv);
    PRTTXT();
    EXPECT_EQ(listing.records(), (Records{"  MAXCASES=10 WRITE=ALL"}));
}

TEST(PrintIdentifiers, TwentyARowAfterABlankLine) {
    {
        ListingCapture listing;
        std::vector<int16_t> list(45);
        for (int i = 0; i < 45; ++i) list[i] = static_cast<int16_t>(i + 1);
        list[1] = -12;
        PRTVLS(list, 1, 45);
        Records r = listing.records();
        ASSERT_EQ(r.size(), 6u);
        EXPECT_EQ(r[0], " ");
        // Fields of 6 columns from column 6: the first identifier ends in column 11.
        EXPECT_EQ(r[1].substr(0, 17), std::string(9, ' ') + "V1" + "   R12");
        EXPECT_EQ(r[1].size(), 5u + 20 * 6);
        EXPECT_EQ(r[5], std::string(8, ' ') + "V41" + "   V42   V43   V44   V45");
    }
    ListingCapture wide;
    std::vector<int32_t> longs = {70000 + 5, 3};
    PRTVLL(longs, 1, 1);  // each element is used by its low 16 bits: 70005 - 65536
    EXPECT_EQ(wide.records(), (Records{" ", std::string(6, ' ') + "V4469"}));
    PRTVLL(longs, 2, 1);
    EXPECT_EQ(wide.records().size(), 2u);
}

TEST(OverprintBuffer, MergesAndWritesOnClash) {
    ListingCapture listing;
    BUFLIN(" A   B"sv);
    BUFLIN("+  C"sv);
    EXPECT_TRUE(listing.records().empty());
    // X clashes with B in column 6; the D before it is merged first.
    BUFLIN("+   DX"sv);
    EXPECT_EQ(listing.records(), (Records{" A CDB"}));
    BUFFLS();
    EXPECT_EQ(listing.records(), (Records{" A CDB", "+   DX"}));
    EXPECT_FALSE(OVPBUF.held);
    BUFLIN(" kept"sv);
    BUFRST();
    BUFFLS();
    EXPECT_EQ(listing.records().size(), 2u);
}

}  // namespace
}  // namespace korva
