// Token scanner: a table of statements with the token sequence each must give (every token
// code, the number values, the longest-match corners) and the recovery from bad characters and
// unclosed quotes.
#include "engine/core/token_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/keyword_reader.h"
#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

// Drives GETTOK, TOKDFA, QSTRNG, ISLET and LEXERR with short statements and compares what they
// give with expected tokens, columns and messages. Most tests place a statement in STMCOM, and
// scan then calls GETTOK until the end token, gathering code, text and value into a list that is
// compared whole. The statement, its column and TOKCOM are shared, so a token must be read out
// before the next GETTOK overwrites it. TOKDFA and QSTRNG are also called directly, with a text
// and column of the test's own.
struct Tok {
    int32_t code;
    std::string text;
    int32_t value = -1;
    bool operator==(const Tok&) const = default;
};

// GoogleTest finds this through the namespace of Tok and prints a mismatched token list readably
// instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Tok& t) {
    return os << "{" << t.code << ",'" << t.text << "'," << t.value << "}";
}

// Every token of statement up to its end; real values are checked apart.
std::vector<Tok> scan(const std::string& statement) {
    place_statement(statement);
    std::vector<Tok> out;
    // The bound turns a scanner that never reaches the end token into a failed comparison instead
    // of a hang; a statement under test must therefore have fewer than 100 tokens.
    for (int guard = 0; guard < 100; ++guard) {
        const int32_t code = GETTOK();
        std::string text(TOKCOM.text.data());
        // For a real, TOKCOM.value holds the bits of the float, so .5 would show as 1056964608; -1
        // stands in to keep the tables legible.
        out.push_back({code, text, code == kTokReal ? -1 : TOKCOM.value});
        if (code == kTokEnd) break;
    }
    return out;
}

// The same token results whether GETTOK matches the LF itself or finds the statement already
// passed.
Tok end() { return {kTokEnd, "\n", -1}; }

struct ScanCase {
    const char* label;
    std::string statement;
    // A token written without a value expects -1, which GETTOK stores for every code but numbers.
    std::vector<Tok> tokens;
};

class TokenScannerTest : public JobctlFixture {};

TEST_F(TokenScannerTest, StatementsGiveTheirTokens) {
    // The corners follow from the longest match. In 1E5 an exponent needs a point before it, so
    // the scan stops after 1 and E5 becomes a word. In 1..2 the second point cannot extend "1.",
    // so it starts ".2". V12A begins as a variable number, but the A takes the word transition and
    // the whole becomes a word.
    const std::vector<ScanCase> cases = {
        {"variable numbers past 32 bits are held at the largest, never wrapped",
         "V4294967297 R2147483648 V2147483647",
         {{kTokVNumber, "V4294967297", 2147483647},
          {kTokRNumber, "R2147483648", 2147483647},
          {kTokVNumber, "V2147483647", 2147483647},
          end()}},
        {"variable list",
         "VARS=(V1-V10)",
         {{kTokWord, "VARS"},
          {kTokEquals, "="},
          {kTokLParen, "("},
          {kTokVNumber, "V1", 1},
          {kTokMinus, "-"},
          {kTokVNumber, "V10", 10},
          {kTokRParen, ")"},
          end()}},
        {"R and V numbers and words",
         "R007 V12A v12 R R5_ V3$ RX1",
         {{kTokRNumber, "R007", 7},
          {kTokWord, "V12A"},
          {kTokWord, "v12"},
          {kTokWord, "R"},
          {kTokWord, "R5_"},
          {kTokWord, "V3$"},
          {kTokWord, "RX1"},
          end()}},
        {"integers and reals",
         "12 12. .5 1.5e-3 1E5 1..2",
         {{kTokInteger, "12", 12},
          {kTokReal, "12."},
          {kTokReal, ".5"},
          {kTokReal, "1.5e-3"},
          {kTokInteger, "1", 1},
          {kTokWord, "E5"},
          {kTokReal, "1."},
          {kTokReal, ".2"},
          end()}},
        {"every punctuation token",
         "=><-(),.:*/\\+$&",
         {{kTokEquals, "="},
          {kTokGreater, ">"},
          {kTokLess, "<"},
          {kTokMinus, "-"},
          {kTokLParen, "("},
          {kTokRParen, ")"},
          {kTokComma, ","},
          {kTokPoint, "."},
          {kTokColon, ":"},
          {kTokStar, "*"},
          {kTokSlash, "/"},
          {kTokBackslash, "\\"},
          {kTokPlus, "+"},
          {kTokDollar, "$"},
          {kTokAmpersand, "&"},
          end()}},
        {"quoted texts",
         "'IT''S' '''' '' 'a b'",
         {{kTokQuoted, "IT'S"}, {kTokQuoted, "'"}, {kTokQuoted, ""}, {kTokQuoted, "a b"}, end()}},
        {"blanks and tabs before tokens", "  \tA \t B", {{kTokWord, "A"}, {kTokWord, "B"}, end()}},
        {"empty statement", "", {end()}},
    };
    for (const ScanCase& c : cases) {
        EXPECT_EQ(scan(c.statement), c.tokens) << c.label;
        EXPECT_EQ(TOKCOM.error_count, 0) << c.label;
    }
}

TEST_F(TokenScannerTest, RealTokensCarryTheirValue) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"12.", 12.0f}, {".5", 0.5f}, {"1.5E3", 1500.0f}, {"2.5e+1", 25.0f}};
    for (const auto& [text, value] : cases) {
        place_statement(text);
        ASSERT_EQ(GETTOK(), kTokReal) << text;
        EXPECT_FLOAT_EQ(TOKCOM.real_value(), value) << text;
    }
}

TEST_F(TokenScannerTest, BadCharactersGiveOneMessageAndAreSkipped) {
    EXPECT_EQ(scan("A#B"), (std::vector<Tok>{{kTokWord, "A"}, {kTokWord, "B"}, end()}));
    EXPECT_EQ(TOKCOM.error_count, 1);
    EXPECT_TRUE(listing_has_message(47));

    // Cleared so that the last check counts the second statement alone.
    TOKCOM.error_count = 0;
    // GETTOK reports at the first bad character, then steps silently over the others until a token
    // is accepted.
    EXPECT_EQ(scan("A #%?; B"), (std::vector<Tok>{{kTokWord, "A"}, {kTokWord, "B"}, end()}));
    EXPECT_EQ(TOKCOM.error_count, 1) << "a run of bad characters is one error";
}

TEST_F(TokenScannerTest, UnclosedQuoteGivesAnEmptyTextAndEndsTheStatement) {
    EXPECT_EQ(scan("X='ABC DEF"),
              (std::vector<Tok>{{kTokWord, "X"}, {kTokEquals, "="}, {kTokQuoted, ""}, end()}));
    EXPECT_EQ(TOKCOM.error_count, 1);
    EXPECT_TRUE(listing_has_message(46));
}

TEST_F(TokenScannerTest, EndOfStatementRepeatsWithoutMovingOn) {
    place_statement("A");
    // Stale characters after the NUL must never be scanned.
    STMCOM.text[3] = 'Z';
    EXPECT_EQ(GETTOK(), kTokWord);
    EXPECT_EQ(GETTOK(), kTokEnd);
    // Taken after the first end token, since reading the LF itself still moves the column.
    const int32_t column = STMCOM.column;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(GETTOK(), kTokEnd);
        EXPECT_EQ(STMCOM.column, column);
    }
}

TEST_F(TokenScannerTest, LongTokensAreCutToTheTokenText) {
    const std::string word(300, 'A');
    place_statement(word + " B");
    ASSERT_EQ(GETTOK(), kTokWord);
    EXPECT_EQ(std::string(TOKCOM.text.data()), std::string(254, 'A'));
    EXPECT_EQ(GETTOK(), kTokWord) << "scanning goes on after the whole token";
    EXPECT_EQ(std::string(TOKCOM.text.data()), "B");

    // QSTRNG stops storing at 254 characters but reads on to the closing apostrophe, so the cut
    // text still counts as closed.
    place_statement("'" + std::string(300, 'Q') + "' C");
    ASSERT_EQ(GETTOK(), kTokQuoted);
    EXPECT_EQ(std::string(TOKCOM.text.data()), std::string(254, 'Q'));
    EXPECT_EQ(GETTOK(), kTokWord);
}

TEST_F(TokenScannerTest, TokdfaReportsNoTokenAndStepsOneColumn) {
    place_statement("  #X");
    TokenText text{};
    int32_t column = 1;
    EXPECT_EQ(TOKDFA(text, STMCOM.text, column), -1);
    // Blanks fill columns 1 and 2 and the bad character is in 3, hence 4.
    EXPECT_EQ(column, 4) << "the column moves one past the blanks and the bad character";
    EXPECT_EQ(std::string(text.data()), "#");
}

TEST_F(TokenScannerTest, QstrngDecodesFromTheColumn) {
    place_statement("  'A''B' X");
    TokenText text{};
    int32_t column = 1;
    ASSERT_TRUE(QSTRNG(text, STMCOM.text, column));
    EXPECT_EQ(std::string(text.data()), "A'B");
    // The closing apostrophe is in column 8; the doubled one in 5 and 6 gives a single character.
    EXPECT_EQ(column, 9);
    column = 9;
    EXPECT_FALSE(QSTRNG(text, STMCOM.text, column)) << "no apostrophe at the column";
    place_statement("'OPEN");
    column = 1;
    EXPECT_FALSE(QSTRNG(text, STMCOM.text, column));
    EXPECT_EQ(std::string(text.data()), "");
}

TEST_F(TokenScannerTest, LexerrReportsAndStopsWithSixteen) {
    struct Case {
        int32_t kind;
        std::vector<std::string> lines;
    };
    // Kind 2 prints its two numbers in reverse order, kind 4 prints only the closing message, and
    // a kind without a case of its own, here 1, prints the first number alone.
    const std::vector<Case> cases = {
        {3, {formatted(214, {5, 7}), formatted(215)}},
        {2, {formatted(213, {7, 5}), formatted(215)}},
        {4, {formatted(215)}},
        {1, {formatted(212, {5}), formatted(215)}},
    };
    for (const Case& c : cases) {
        // The listing is compared whole below, so lines left by the previous case would spoil the
        // match.
        SetUp();
        EXPECT_DEATH_OR_STOP(LEXERR(c.kind, 5, 7));
        // Written straight to the listing: the carriage control stays as the format has it.
        std::vector<std::string> got;
        for (const std::string& l : printed_messages()) got.push_back(l.substr(1));
        std::vector<std::string> want;
        for (const std::string& l : c.lines) want.push_back(l.substr(1));
        EXPECT_EQ(got, want) << c.kind;
        EXPECT_EQ(console().back(), "16") << c.kind;
    }
}

TEST_F(TokenScannerTest, IsletAcceptsLettersOnly) {
    for (char c : std::string("AZaz")) EXPECT_TRUE(ISLET(c)) << c;
    // The first four characters are the direct neighbours of the two letter ranges; "_" and "$"
    // may continue a word but are not letters.
    for (char c : std::string("@[`{09_$")) EXPECT_FALSE(ISLET(c)) << c;
}

}  // namespace
}  // namespace korva
