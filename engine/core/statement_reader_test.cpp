// Statement reader: a table of input lines and the statement each must give (continuations
// inside and outside quotes, comments, blank squeezing, the trailing "*", the length limit),
// the end-of-input statuses and the echo pieces.
#include "engine/core/statement_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

// Feeds input lines to the statement reader and checks the record STMCOM, the length and status
// results and the printed listing. statement() takes the text from the record itself, so results
// of RDSTMT and place_statement are checked the same way. The table tests call SetUp again for
// each case and set their input after it, which matters where printed lines are compared as a
// whole list.
class StatementReaderTest : public JobctlFixture {
protected:
    // The statement in STMCOM up to (not including) its LF, checking the LF NUL ending.
    static std::string statement() {
        const auto lf = std::string_view(STMCOM.text.data(), kStatementSize).find('\n');
        EXPECT_NE(lf, std::string_view::npos);
        // The gtest ASSERT macros need a function returning void, so this one uses EXPECT and must
        // leave by itself before indexing with npos.
        if (lf == std::string_view::npos) return {};
        EXPECT_EQ(STMCOM.text[lf + 1], '\0');
        return std::string(STMCOM.text.data(), lf);
    }
};

// An empty next stands for the end of input, so a case cannot ask for an empty statement to
// follow.
struct StatementCase {
    const char* label;
    std::vector<std::string> lines;
    std::string statement;
    std::string next;  // the statement read after it, "" when none
};

TEST_F(StatementReaderTest, LinesGiveTheirStatement) {
    // In the last case the dash in the open quote fetches the empty line, whose LF then ends the
    // statement with the quote open. "X" is not consumed and comes back as the next statement.
    const std::vector<StatementCase> cases = {
        {"blanks squeezed outside quotes", {"ABC   DEF 'A   B'"}, "ABC DEF 'A   B'", ""},
        {"leading blanks keep one", {"   X=1"}, " X=1", ""},
        {"continuation replaces the dash", {"ABC-", "DEF"}, "ABC DEF", ""},
        {"blank before the dash gives two", {"ABC -", "  DEF"}, "ABC  DEF", ""},
        {"dash inside a statement kept", {"X=5-3"}, "X=5-3", ""},
        {"dash before a comment continues", {"X=5 - ! note", "Y=2"}, "X=5  Y=2", ""},
        {"trailing comment dropped", {"A=1 ! the rest", "B"}, "A=1", "B"},
        {"comment lines skipped", {"  ! one", "!two", "C=3"}, "C=3", ""},
        {"trailing star removed", {"TITLE *"}, "TITLE ", ""},
        {"unclosed quote ends at the line end", {"A='OPEN", "B"}, "A='OPEN", "B"},
        {"doubled apostrophe stays", {"T='IT''S'"}, "T='IT''S'", ""},
        {"quoted continuation keeps the next line's blanks",
         {"T='ABC-", "  DEF'"},
         "T='ABC  DEF'",
         ""},
        {"dash and blanks inside quotes are text", {"T='A -B'"}, "T='A -B'", ""},
        {"repeated dashes inside quotes", {"T='A--B'"}, "T='A--B'", ""},
        {"quoted continuation onto an empty line", {"T='AB-", "", "X"}, "T='AB", "X"},
    };
    for (const StatementCase& c : cases) {
        SetUp();
        set_input(c.lines);
        int32_t length = -1;
        int32_t status = -1;
        ASSERT_TRUE(RDSTMT(1, length, status)) << c.label;
        EXPECT_EQ(statement(), c.statement) << c.label;
        EXPECT_EQ(length, int32_t(c.statement.size())) << c.label;
        // The column rests on the LF, one past the counted text.
        EXPECT_EQ(STMCOM.column, length + 1) << c.label;
        EXPECT_EQ(status, 0) << c.label;
        if (c.next.empty()) {
            EXPECT_FALSE(RDSTMT(1, length, status)) << c.label;
            // Status 0 together with a false result marks a plain end of input; input that ends
            // inside a continuation gives 1 instead.
            EXPECT_EQ(status, 0) << c.label;
        } else {
            ASSERT_TRUE(RDSTMT(1, length, status)) << c.label;
            EXPECT_EQ(statement(), c.next) << c.label;
        }
    }
}

TEST_F(StatementReaderTest, BlankLineIsAnEmptyStatement) {
    set_input({"   ", "A"});
    // 7 and 99 are marks that must survive the call: the blank-line branch returns before either
    // column or length is set.
    STMCOM.column = 7;
    int32_t length = 99;
    int32_t status = 0;
    ASSERT_TRUE(RDSTMT(1, length, status));
    EXPECT_EQ(statement(), "");
    EXPECT_EQ(length, 99) << "length is not set for an empty statement";
    EXPECT_EQ(STMCOM.column, 7);
}

TEST_F(StatementReaderTest, InputEndingInAContinuationGivesStatusOne) {
    // Both inputs fail on the read after a dash at the line end; whether a quote is open there
    // decides between the two messages.
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {{{"ABC -"}, 257},
                                                                         {{"T='AB-"}, 258}};
    for (const auto& [lines, message] : cases) {
        SetUp();
        set_input(lines);
        int32_t length = 0;
        int32_t status = 0;
        EXPECT_FALSE(RDSTMT(1, length, status)) << message;
        EXPECT_EQ(status, 1) << message;
        EXPECT_TRUE(listing_has_message(message)) << message;
    }
}

TEST_F(StatementReaderTest, StatementLongerThanTheLimitIsCut) {
    // Eight lines of 127 characters and a dash give 1023 characters: one too many.
    std::vector<std::string> lines;
    // Each dash at a line end becomes one blank, so the eight pieces give 8 x 128 = 1024
    // characters here, of which the first 1022 are compared.
    std::string expected;
    for (int i = 0; i < 8; ++i) {
        const std::string piece(127, char('A' + i));
        lines.push_back(piece + "-");
        expected += piece + " ";
    }
    // The 127th H is character 1023 and stops the scan before that line's dash is reached. "Z" is
    // therefore not joined and starts the next statement.
    lines.push_back("Z");
    lines.push_back("NEXT");
    set_input(lines);
    int32_t length = 0;
    int32_t status = 0;
    ASSERT_TRUE(RDSTMT(1, length, status));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(length, kStatementMax);
    EXPECT_EQ(statement(), expected.substr(0, kStatementMax));
    EXPECT_TRUE(listing_has_message(260));
    ASSERT_TRUE(RDSTMT(1, length, status)) << "the rest is read as the next statement";
    EXPECT_EQ(statement(), "Z");

    SetUp();
    lines.assign(lines.begin(), lines.begin() + 7);
    lines.push_back(std::string(126, 'H'));  // 7 x 128 + 126 = 1022: read whole
    set_input(lines);
    ASSERT_TRUE(RDSTMT(1, length, status));
    // A character is refused only when 1022 are already stored, so a text of exactly 1022 reaches
    // its LF and ends normally.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(length, kStatementMax);
}

TEST_F(StatementReaderTest, EmptyContinuedStatementIsFatal) {
    // The dash stores one blank and the empty line ends the statement; trimming that blank leaves
    // nothing, which is fatal. An empty line alone would be a normal empty statement.
    set_input({"-", ""});
    int32_t length = 0;
    int32_t status = 0;
    EXPECT_DEATH_OR_STOP(RDSTMT(1, length, status));
    EXPECT_TRUE(listing_has_message(256));
}

TEST_F(StatementReaderTest, EchoCopiesEveryLineReadInPieces) {
    // With the carriage control blank in front, the line is 162 characters long. Its last blank
    // among the first 130 is at index 101, so the B part becomes a second piece with no blank
    // before it.
    const std::string long_line = std::string(100, 'A') + " " + std::string(60, 'B');
    set_input({"! note", "X=1 -", long_line});
    // Lines are echoed as they are read, before comments are recognised, so "! note" is expected
    // in the listing too.
    STMCOM.echo = -1;
    int32_t length = 0;
    int32_t status = 0;
    ASSERT_TRUE(RDSTMT(1, length, status));
    EXPECT_EQ(printed_lines(),
              (std::vector<std::string>{" ! note", " X=1 -", " " + std::string(100, 'A'),
                                        std::string(60, 'B')}));
}

TEST_F(StatementReaderTest, EchlinCutsAtTheLastBlankOrAfter130) {
    // The first text is exactly 130 characters and must stay whole, although its leading blank
    // would be a cutting place in a longer one. The 140 Y have no blank and are cut at 130,
    // leaving 10.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {" " + std::string(129, 'X') + "\n", {" " + std::string(129, 'X')}},
        {std::string(140, 'Y') + "\n", {std::string(130, 'Y'), std::string(10, 'Y')}},
        {"\n", {"", ""}},  // an empty listing line is two empty records
    };
    for (const auto& [text, lines] : cases) {
        SetUp();
        // ECHLIN looks for LF and NUL within the text's length, and a string's own terminator is
        // not counted there, so the NUL is added as a character.
        std::string with_nul = text;
        with_nul.push_back('\0');
        ECHLIN(with_nul);
        EXPECT_EQ(printed_lines(), lines) << text;
    }
}

TEST_F(StatementReaderTest, LastLineWithoutLineEndEndsWhereItsTextEnds) {
    set_input_bytes("A=1\r\nLAST");
    int32_t length = 0;
    int32_t status = 0;
    ASSERT_TRUE(RDSTMT(1, length, status));
    ASSERT_TRUE(RDSTMT(1, length, status));
    EXPECT_EQ(statement(), "LAST");
    // The unended last line must be delivered once, not again at the end of input.
    EXPECT_FALSE(RDSTMT(1, length, status));
}

TEST_F(StatementReaderTest, RdlineSkipsEmptyLinesAndPads) {
    // The empty line at the end is skipped like the first, so the second call runs into the end of
    // input and returns false.
    set_input({"", "AB C", ""});
    FixedText<6> text;
    ASSERT_TRUE(RDLINE(1, text));
    EXPECT_EQ(text.str(), "AB C  ");
    EXPECT_FALSE(RDLINE(1, text));
}

TEST_F(StatementReaderTest, PlaceStatementEndsTheText) {
    // 2000 characters pass the limit by 978, and the cut must still leave room for the LF and NUL
    // that statement() checks.
    place_statement(std::string(2000, 'P'));
    EXPECT_EQ(statement(), std::string(kStatementMax, 'P'));
    EXPECT_EQ(STMCOM.column, 1);
}

}  // namespace
}  // namespace korva
