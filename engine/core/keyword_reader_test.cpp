// Keyword parameter reader: one table of parameter statements read against a keyword table
// that holds every entry kind, with the value array, string area and error messages each must
// give; the slot layout of a real program table; the statement window and its marker.
#include "engine/core/keyword_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

// Every entry kind; value words: INFI 1, TEXT 2, bare pair 3, BADD 4, VARS 5-10, MAXC 11,
// DEGR 12-14, PRIN 15-18. String area: INFI 1-8, TEXT 9-12.
constexpr int32_t kTable[] = {
    kKwText,
    key_word("INFI"),
    8,  //
    kKwText,
    key_word("TEXT"),
    4,  //
    kKwBare,
    2,
    key_word("NODU"),
    0,
    key_word("DUPB"),
    1,  //
    kKwChoice,
    key_word("BADD"),
    4,
    key_word("STOP"),
    1,  //
    key_word("SKIP"),
    2,
    key_word("MD1"),
    3,
    key_word("MD2"),
    4,  //
    kKwInts,
    key_word("VARS"),
    6,
    0,  //
    kKwInts,
    key_word("MAXC"),
    1,
    10,  //
    kKwReals,
    key_word("DEGR"),
    3,
    real_word(0.5f),  //
    kKwSet,
    key_word("PRIN"),
    4,
    key_word("SING"),
    key_word("DOUB"),  //
    key_word("HEAD"),
    key_word("SEQN"),
};
// The count must match the entries written in kTable, because RDPARM is told how many entries to
// take. They are INFI, TEXT, the NODU/DUPB pair, BADD, VARS, MAXC, DEGR and PRIN.
constexpr int32_t kEntries = 8;
// One word each for INFI, TEXT, the bare pair, BADD and MAXC, plus 6 for VARS, 3 for DEGR and 4
// for PRIN: 5 + 6 + 3 + 4 = 18. A change to a count in kTable changes this sum.
constexpr int kValueWords = 18;

// Positions of the first value word of each entry, counted from 1 as the slots are, so an index
// into the array needs 1 taken off. Each follows from the size of the entry before it: VARS starts
// at 5 and holds 6 words, so MAXC is at 11, DEGR at 12 and, after its three words, PRIN at 15.
enum : int {
    kInfi = 1,
    kText = 2,
    kBare = 3,
    kBadd = 4,
    kVars = 5,
    kMaxc = 11,
    kDegr = 12,
    kPrin = 15
};

// The caller-owned storage RDPARM writes into. The string area has 12 characters because the two
// text entries reserve their full lengths, 8 for INFI and 4 for TEXT.
struct Params {
    std::array<int32_t, kEntries> slots{};
    std::array<int32_t, kValueWords> values{};
    std::array<char, 12> strarea{};
};

// An expected error line: a fixed message, a format with items, or a missing syntax item.
struct Error {
    // The kind selects which items line_of puts into the message, not how serious the error is:
    // kRepeated is only a warning and leaves the result of RDPARM at 0.
    enum Kind { kFixed, kUnknown, kRepeated, kKeyCount, kKeyWord, kRange, kSyntax, kNotWhole } kind;
    // A message number, except for kSyntax, where it holds the code of the token that was
    // expected.
    int32_t number = 0;
    std::string key{};
    int32_t n = 0;
    std::string word{};
};
// The remaining fields keep their initialisers, since this kind of message takes no items.
Error fixed(int32_t number) { return {Error::kFixed, number}; }
// Message 150, naming the token that is no keyword.
Error unknown(const std::string& key) { return {Error::kUnknown, 150, key}; }
// The warning that a keyword with a value is given again in the statement.
Error repeated(const std::string& key) { return {Error::kRepeated, msg::kKeywordRepeated, key}; }
// The number is the capacity of the entry, not the count given: MAXC=(1,2) reports 1. too_long
// does the same with the text length, so TEXT='ABCDEF' reports 4.
Error too_many(const std::string& key, int32_t n) { return {Error::kKeyCount, 167, key, n}; }
Error too_long(const std::string& key, int32_t n) { return {Error::kKeyCount, 170, key, n}; }
// The word is compared as the message prints it, blank-padded to four characters: BADD=FOO is
// reported with "FOO ". The 0 only fills the place of n so that w lands in word.
Error not_allowed(const std::string& key, const std::string& w) {
    return {Error::kKeyWord, 169, key, 0, w};
}
Error bad_range() { return {Error::kRange, 168}; }
// Message 157 where an integer is expected, naming a number with decimals (named ", not 2.5").
Error not_whole(const std::string& named) { return {Error::kNotWhole, 157, named}; }
// Built from a token code such as kTokEquals; line_of turns it into text through
// syntax_message_line instead of the numbered parameter messages.
Error missing(int32_t code) { return {Error::kSyntax, code}; }

class KeywordReaderTest : public JobctlFixture {
protected:
    // Kept between calls of read, which is what lets a test check that a second statement leaves
    // the first one's values in place.
    Params p;

    // Reads one statement from the given lines. It does not call PRMRST, so a test must do that
    // first to get the defaults, and can leave it out between two reads to keep the values already
    // stored.
    int32_t read(const std::vector<std::string>& lines, int32_t noecho = 1) {
        set_input(lines);
        return RDPARM(kTable, p.slots, kEntries, noecho, p.values, p.strarea);
    }

    // Gives the complete line the listing should show for an expected error, built from the
    // message catalogue, so the cases need not repeat message wording.
    std::string line_of(const Error& e) {
        // The length is given explicitly because a view made from the literal alone would end
        // before the NUL and be empty. These formats take the NUL as their last item, and PARMSG
        // prints only up to it.
        const std::string_view nul("\0", 1);
        switch (e.kind) {
            case Error::kFixed:
                return parameter_message_line(e.number);
            case Error::kUnknown:
            case Error::kRepeated:
            case Error::kNotWhole:
                return format_message_line(e.number, {std::string_view(e.key), nul});
            case Error::kKeyCount:
                return format_message_line(e.number, {std::string_view(e.key), e.n, nul});
            case Error::kKeyWord:
                return format_message_line(
                    e.number, {std::string_view(e.key), std::string_view(e.word), nul});
            case Error::kRange:
                return format_message_line(e.number, {nul});
            case Error::kSyntax:
                return syntax_message_line(e.number);
        }
        // Reached for no listed kind, as each case above returns; it gives the function a value on
        // every path.
        return {};
    }
};

// The value array as RDPARM should leave it when no keyword is given. Words not set here stay 0,
// which covers both texts, the six words of VARS and the four of PRIN.
std::array<int32_t, kValueWords> defaults() {
    std::array<int32_t, kValueWords> v{};
    // A bare or choice entry takes the value of its first pair as default: NODU gives 0 here and
    // STOP gives 1 for BADD below.
    v[kBare - 1] = 0;
    v[kBadd - 1] = 1;
    v[kMaxc - 1] = 10;
    // The single default in the table is stored in every word of the entry, as bits, because the
    // array holds integers.
    for (int i = 0; i < 3; ++i) v[kDegr - 1 + i] = real_word(0.5f);
    return v;
}

struct ParamCase {
    const char* label;
    std::vector<std::string> statements;           // read one RDPARM each, without PRMRST between
    // Differences from defaults() only; a word left out must still hold its default, so a stray
    // store also fails the case.
    std::vector<std::pair<int, int32_t>> changed;  // value word (from 1), value
    std::string strarea;
    int32_t result;             // of the last RDPARM
    std::vector<Error> errors;  // over all statements, in order
};

// Short form for the case table: reals are compared by their bits, so the match is exact.
int32_t r(float v) { return real_word(v); }

// Many cases mix errors with good keywords, to show that the reader goes on after an error and
// keeps what it stored. PRI=DICT MAXC=3 reports PRI, which is not the key PRIN, and still sets
// MAXC to 3; DEGR=(1,X) keeps the 1.0 read before the bad item.
TEST_F(KeywordReaderTest, StatementsFillTheValueArray) {
    // The string area stays blank, not NUL, when no text is given, as the defaults fill it over
    // the zeroed array.
    const std::string blank12(12, ' ');
    // Text entries store a start position: TEXT gets 9 because INFI owns characters 1 to 8. Ranges
    // are expanded, with R numbers negated: (R1-R3, 5-7) fills VARS with -1, -2, -3, 5, 6, 7. A
    // repeated list restarts at its first word without clearing the rest, so (1,2,3) followed by
    // (5) leaves 5, 2, 3.
    const std::vector<ParamCase> cases = {
        {"blank statement keeps the defaults", {""}, {}, blank12, 0, {}},
        {"set words by four letters",
         {"PRINT=HEAD PRIN=(SING,SEQN)"},
         {{kPrin, 1}, {kPrin + 2, 1}, {kPrin + 3, 1}},
         blank12,
         0,
         {}},
        {"three letters is another keyword",
         {"PRI=DICT MAXC=3"},
         {{kMaxc, 3}},
         blank12,
         1,
         {unknown("PRI")}},
        {"missing equals is reported, the value read",
         {"MAXC 5"},
         {{kMaxc, 5}},
         blank12,
         1,
         {missing(kTokEquals)}},
        {"list without parentheses reads one item",
         {"VARS=1,2"},
         {{kVars, 1}},
         blank12,
         1,
         {unknown("2")}},
        {"too many values", {"MAXC=(1,2)"}, {{kMaxc, 1}}, blank12, 1, {too_many("MAXC", 1)}},
        {"range low above high", {"VARS=(7-3)"}, {}, blank12, 1, {bad_range()}},
        {"raw text up to a comma", {"INFI=AB.X,MAXC=10"}, {{kInfi, 1}}, "AB.X        ", 0, {}},
        {"quoted text cut to its length",
         {"TEXT='ABCDEF'"},
         {{kText, 9}},
         "        ABCD",
         1,
         {too_long("TEXT", 4)}},
        {"equals last stores an empty text", {"TEXT="}, {{kText, 9}}, blank12, 0, {}},
        {"R number as a real is negative", {"DEGR=R3"}, {{kDegr, r(-3.0f)}}, blank12, 0, {}},
        {"minus R number is negative too", {"DEGR=-R3"}, {{kDegr, r(-3.0f)}}, blank12, 0, {}},
        {"real list",
         {"DEGR=(1.5, -2: V3)"},
         {{kDegr, r(1.5f)}, {kDegr + 1, r(-2.0f)}, {kDegr + 2, r(3.0f)}},
         blank12,
         0,
         {}},
        {"R and integer ranges",
         {"VARS=(R1-R3, 5-7)"},
         {{kVars, -1},
          {kVars + 1, -2},
          {kVars + 2, -3},
          {kVars + 3, 5},
          {kVars + 4, 6},
          {kVars + 5, 7}},
         blank12,
         0,
         {}},
        {"negative range and V range",
         {"VARS=(-5--3, V2-V4)"},
         {{kVars, -5},
          {kVars + 1, -4},
          {kVars + 2, -3},
          {kVars + 3, 2},
          {kVars + 4, 3},
          {kVars + 5, 4}},
         blank12,
         0,
         {}},
        {"repeated list keyword restarts at its first word, with a warning",
         {"VARS=(1,2,3) VARS=(5)"},
         {{kVars, 5}, {kVars + 1, 2}, {kVars + 2, 3}},
         blank12,
         0,
         {repeated("VARS")}},
        {"a keyword given again in the next statement is no repetition",
         {"MAXC=4", "MAXC=6"},
         {{kMaxc, 6}},
         blank12,
         0,
         {}},
        {"second statement keeps the first one's values",
         {"MAXC=4", "VARS=9"},
         {{kMaxc, 4}, {kVars, 9}},
         blank12,
         0,
         {}},
        {"unknown keyword skips to the end", {"NOSUCH 1 2 3"}, {}, blank12, 1, {unknown("NOSUCH")}},
        {"unknown keyword stops at the next keyword",
         {"NOSUCH 1 MAXC=2"},
         {{kMaxc, 2}},
         blank12,
         1,
         {unknown("NOSUCH")}},
        {"bare word and choice", {"DUPB, BADD=SKIP"}, {{kBare, 1}, {kBadd, 2}}, blank12, 0, {}},
        {"choice errors",
         {"BADD=FOO BADD=5"},
         {},
         blank12,
         1,
         {not_allowed("BADD", "FOO "), repeated("BADD"), fixed(151)}},
        {"set errors",
         {"PRIN=(SING,5) PRIN=(5) PRIN=5 PRIN=DICT"},
         {{kPrin, 1}},
         blank12,
         1,
         {fixed(160), fixed(161), fixed(153), not_allowed("PRIN", "DICT")}},
        {"integer item errors",
         {"VARS=(V1-5) VARS=(R1-5) VARS=(1-X) VARS=(X)"},
         {},
         blank12,
         1,
         {fixed(154), repeated("VARS"), fixed(155), repeated("VARS"), fixed(156), repeated("VARS"),
          not_whole("")}},
        {"an integer item with decimals is named",
         {"VARS=(2.5) MAXC=3"},
         {{kMaxc, 3}},
         blank12,
         1,
         {not_whole(", not 2.5")}},
        {"real item errors",
         {"DEGR=(1,X) DEGR=(X) DEGR=X"},
         {{kDegr, r(1.0f)}},
         blank12,
         1,
         {fixed(158), missing(kTokRParen), unknown("X"), repeated("DEGR"), fixed(159),
          missing(kTokRParen), unknown("X"), repeated("DEGR"), fixed(152)}},
        {"sign without a number stores nothing",
         {"DEGR=- MAXC=2"},
         {{kMaxc, 2}},
         blank12,
         1,
         {fixed(152)}},
        {"bad character counts as an error", {"MAXC=2 #"}, {{kMaxc, 2}}, blank12, 1, {fixed(47)}},
        {"the 32-bit bounds are stored",
         {"MAXC=2147483647 VARS=(-2147483648, -2147483648--2147483647)"},
         {{kMaxc, 2147483647},
          {kVars, INT32_MIN},
          {kVars + 1, INT32_MIN},
          {kVars + 2, -2147483647}},
         blank12,
         0,
         {}},
        {"an integer past 32 bits is refused, not wrapped",
         {"MAXC=2147483648 VARS=(1, 4294967297, 3) VARS=-2147483649"},
         {{kVars, 1}, {kVars + 1, 3}},
         blank12,
         1,
         {fixed(473), fixed(473), repeated("VARS"), fixed(473)}},
        {"each bound of a range is judged",
         {"VARS=(2147483648-99999999999999999999999) MAXC=2"},
         {{kMaxc, 2}},
         blank12,
         1,
         {fixed(473), fixed(473)}},
        {"a real list takes every digit of an integer",
         {"DEGR=(3000000000, 2147483648)"},
         {{kDegr, r(3.0e9f)}, {kDegr + 1, r(2147483648.0f)}},
         blank12,
         0,
         {}},
    };
    for (const ParamCase& c : cases) {
        // The framework runs SetUp once per test, not per case; the repeat lets error_lines be
        // compared with the errors of this case alone.
        SetUp();
        p = Params{};
        PRMRST();
        // A value RDPARM never returns, so a case without statements could not pass by accident.
        int32_t result = -1;
        for (const std::string& s : c.statements) result = read({s});
        std::array<int32_t, kValueWords> expected = defaults();
        for (const auto& [pos, v] : c.changed) expected[pos - 1] = v;
        EXPECT_EQ(p.values, expected) << c.label;
        EXPECT_EQ(std::string(p.strarea.data(), p.strarea.size()), c.strarea) << c.label;
        EXPECT_EQ(result, c.result) << c.label;
        std::vector<std::string> want;
        // Warnings are in the list too. As the lists are compared whole, an empty one demands that
        // nothing at all was reported, and a changed order fails.
        for (const Error& e : c.errors) want.push_back(line_of(e));
        EXPECT_EQ(error_lines(), want) << c.label;
    }
}

// No input lines at all, unlike the blank statement in the table above, which is a statement and
// gives 0.
TEST_F(KeywordReaderTest, EndOfInputGivesTwo) {
    PRMRST();
    EXPECT_EQ(read({}), 2);
    EXPECT_EQ(p.values, defaults()) << "the defaults are applied before reading";
}

// The continuation mark promises a line that never comes. Part of a statement was read, so this is
// an error and not the plain end of input that gives 2.
TEST_F(KeywordReaderTest, InputEndingInAContinuationGivesOne) {
    PRMRST();
    EXPECT_EQ(read({"MAXC=1 -"}), 1);
}

TEST_F(KeywordReaderTest, CutStatementAloneIsNoError) {
    PRMRST();
    // Nine continued lines of 119 characters: the cut falls after a whole MAXC=2.
    std::string line;
    // Seventeen items of 7 characters make the 119; the "-" added below is the 120th character and
    // continues the line.
    for (int i = 0; i < 17; ++i) line += "MAXC=2,";
    std::vector<std::string> lines(9, line + "-");
    lines.push_back("MAXC=3");
    // The many repeats of MAXC are warnings, and the cut is listed as message 260, yet the result
    // stays 0.
    EXPECT_EQ(read(lines), 0);
    EXPECT_TRUE(listing_has_message(260));
    // The final MAXC=3 lies beyond the cut; a 3 here would mean that it was read after all.
    EXPECT_EQ(p.values[kMaxc - 1], 2);
}

TEST_F(KeywordReaderTest, ProgramTableGetsItsSlots) {
    // A table shaped as a program's: integers of two words and of one, a set of three words
    // and a text; each entry's slot is the first of its value words.
    constexpr int32_t kProgram[] = {
        kKwInts,          key_word("WIDT"), 2, 7,                 //
        kKwInts,          key_word("LIMI"), 1, -99,               //
        kKwSet,           key_word("SHOW"), 3, key_word("MEAN"),  //
        key_word("SDEV"), key_word("RANG"),                       //
        kKwText,          key_word("NAME"), 8,
    };
    std::array<int32_t, 4> slots{};
    std::array<int32_t, 7> values{};
    std::array<char, 8> str{};
    PRMRST();
    set_input({"NAME=MYDATA SHOWING=SDEV WIDT=(3,4)"});
    // SHOWING finds the SHOW entry because only the first four characters count. The keywords come
    // in another order than the table, so the slots decide where each value goes.
    ASSERT_EQ(RDPARM(kProgram, slots, 4, 1, values, str), 0);
    // WIDT takes words 1 and 2, LIMI word 3, SHOW words 4 to 6 and NAME word 7.
    EXPECT_EQ(slots, (std::array<int32_t, 4>{1, 3, 4, 7}));
    // LIMI keeps its default -99, SDEV sets the second of the three SHOW words, and the last 1 is
    // the start of NAME in the string area.
    EXPECT_EQ(values, (std::array<int32_t, 7>{3, 4, -99, 0, 1, 0, 1}));
    EXPECT_EQ(std::string(str.data(), 8), "MYDATA  ");
}

TEST_F(KeywordReaderTest, BlankNameEntryGivesItsDefault) {
    // A record-merge table: two pairs of bare words and a choice whose blank name only
    // supplies the default.
    constexpr int32_t kMerge[] = {
        kKwBare,
        2,
        key_word("NODU"),
        0,
        key_word("DUPB"),
        1,
        kKwBare,
        2,
        key_word("X"),
        0,
        key_word("XX"),
        1,
        kKwChoice,
        key_word(""),
        4,
        key_word("STOP"),
        1,
        key_word("SKIP"),
        2,
        key_word("MD1"),
        3,
        key_word("MD2"),
        4,
    };
    std::array<int32_t, 3> slots{};
    std::array<int32_t, 3> values{};
    std::array<char, 1> str{};
    PRMRST();
    set_input({"DUPB XX"});
    EXPECT_EQ(RDPARM(kMerge, slots, 3, 1, values, str), 0);
    // DUPB and XX each pick the second pair of their entry, replacing the default 0. The third 1
    // is the value of STOP, stored although no word of the statement names that entry.
    EXPECT_EQ(values, (std::array<int32_t, 3>{1, 1, 1}));
}

TEST_F(KeywordReaderTest, KeywordMatchedByAQuoteDoesNotHang) {
    constexpr int32_t kBlankBare[] = {kKwBare, 1, key_word(""), 7};
    std::array<int32_t, 1> slots{};
    std::array<int32_t, 1> values{};
    std::array<char, 1> str{};
    PRMRST();
    set_input({"''"});
    // This result is the real check, together with the call returning at all: 7 is both the
    // default and the value the bare word would store, so the value below is the same either way.
    EXPECT_EQ(RDPARM(kBlankBare, slots, 1, 1, values, str), 1) << "'' is no word";
    EXPECT_EQ(values[0], 7);
}

TEST_F(KeywordReaderTest, ErrorShowsTheStatementAndAMarker) {
    PRMRST();
    ASSERT_EQ(read({"MAXC=5 BADD=7"}), 1);
    // The block holds the message, the statement after one leading blank, and the marker. The 7 is
    // the 13th character of the statement, hence 13 blanks before the "^".
    EXPECT_EQ(error_block(0), (std::vector<std::string>{line_of(fixed(151)), " MAXC=5 BADD=7",
                                                        std::string(13, ' ') + "^"}));
}

TEST_F(KeywordReaderTest, IntegerPast32BitsIsMarkedUnderItsLastDigit) {
    PRMRST();
    ASSERT_EQ(read({"MAXC=2147483648"}), 1);
    // The keyword and "=" take 5 characters and the number 10, so the last digit is the 15th and
    // the marker follows 15 blanks.
    EXPECT_EQ(error_block(0), (std::vector<std::string>{line_of(fixed(473)), " MAXC=2147483648",
                                                        std::string(15, ' ') + "^"}));
    EXPECT_EQ(p.values[kMaxc - 1], 10) << "the default stays";
}

// A statement too long for one line is shown as a part that contains the token in error, and the
// marker must move with that part.
TEST_F(KeywordReaderTest, LongStatementWindowFollowsTheToken) {
    struct WindowCase {
        const char* label;
        std::string statement;
        int block;  // the 151 error is the first block, or the second after an unknown word
        std::string window;
        std::string marker;
    };
    const std::string pad(100, 'A');
    // Near the start the window begins at the first character, near the end it stops at the last
    // one, and otherwise the token sits about mid-line. In the last case the 7 has index 106 and
    // the window starts at index 68, so it is the 39th character shown; with the leading blank, 39
    // blanks precede the marker.
    const std::vector<WindowCase> cases = {
        {"token near the start of a long text", "BADD=7 " + pad, 0, " BADD=7 " + pad.substr(0, 72),
         "      ^"},
        {"token near the end", pad + " BADD=7", 1, " " + (pad + " BADD=7").substr(29),
         std::string(78, ' ') + "^"},
        {"token in the middle", pad + " BADD=7 " + pad, 1,
         " " + (pad + " BADD=7 " + pad).substr(68, 80), std::string(39, ' ') + "^"},
    };
    for (const WindowCase& c : cases) {
        SetUp();
        PRMRST();
        read({c.statement});
        const std::vector<std::string> block = error_block(c.block);
        // Guards the two index accesses below; a failure here ends the whole test, so later cases
        // are not run.
        ASSERT_GE(block.size(), 3u) << c.label;
        EXPECT_EQ(block[1], c.window) << c.label;
        EXPECT_EQ(block[2], c.marker) << c.label;
    }
}
}  // namespace
}  // namespace korva
