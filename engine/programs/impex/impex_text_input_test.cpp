// The text input of IMPEX: lines taken with their look-ahead, items split by the delimiter and
// the quote character across lines, and the messages of wrong items.
#include "engine/programs/impex/impex_text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/programs/impex/impex_state.h"
#include "platform/platform.h"

namespace korva {
namespace {

// Runs the item readers over small input files and checks what they return, store and print. A
// test calls open, which writes the lines, connects the unit, resets IXPAR and starts the input;
// the readers then go on from one another's position, so the order of calls within a test matters.
// A further open starts afresh with new settings and an empty listing, which lets one test go
// through several inputs.
constexpr int32_t kUnit = 21;

class TextInput : public testing::ServiceFixture {
protected:
    // The input file holds these lines; delimiter, decimal mark and quote as given.
    void open(const std::vector<std::string>& lines, char delimiter, char mark = '.',
              char quote = impex::kNoQuote) {
        put_crlf("/mem/input.txt", lines);
        // An earlier open in the same test leaves the unit connected, so it is closed before the
        // number is used again.
        if (PLATFORM.units.connected(kUnit)) PLATFORM.units.close(kUnit, false);
        PLATFORM.units.open(kUnit, "/mem/input.txt", UnitSpec{});
        // No setting of an earlier open survives into this one.
        IXPAR = IxparRecord{};
        IXPAR.object = impex::kMatrix;
        IXPAR.delimiter = delimiter;
        IXPAR.decimal_mark = mark;
        IXPAR.quote = quote;
        IXOPEN(kUnit);
        // From here on, listed finds just the messages of this input.
        clear_listing();
    }
    std::vector<std::string> texts(int32_t n, int32_t& result, int32_t width = 24) {
        std::vector<std::string> out(static_cast<size_t>(n));
        result = IXSTR(kUnit, 1, out, width, n, 0);
        // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the text
        // becomes empty.
        for (std::string& s : out) s.erase(s.find_last_not_of(' ') + 1);
        return out;
    }
    // The listing's error line after the message.
    std::string error_line(int32_t number, const std::string& item) const {
        return as_printed(message_text(number) + " " + item);
    }
    bool listed(const std::string& line) const {
        for (const std::string& r : printed_messages())
            if (as_printed(r) == line) return true;
        return false;
    }
};

TEST_F(TextInput, LinesAndTheEndOfTheInput) {
    open({}, ',');
    // The result is 1 at the end of the input and 0 when a line was taken, which then stands in
    // IXINP.current.
    EXPECT_EQ(IXLINE(kUnit, 0), 1);
    open({"ONLY"}, ',');
    EXPECT_EQ(IXLINE(kUnit, 0), 0);
    EXPECT_EQ(IXINP.current, "ONLY");
    EXPECT_EQ(IXLINE(kUnit, 0), 1);
}

TEST_F(TextInput, TextItemsAndEmptyOnes) {
    int32_t result = 0;
    open({"A;;B;", "NEXT"}, ';');
    // IXSTR passes over unquoted empty items: the gap before B and the end after it give nothing,
    // and the third text comes from the next line.
    EXPECT_EQ(texts(3, result), (std::vector<std::string>{"A", "B", "NEXT"}));
    EXPECT_EQ(result, kItemsRead);
    open({"", "X"}, ',');
    // With a comma as delimiter an empty line counts as one empty item; with a blank as delimiter,
    // below, it is passed over.
    EXPECT_EQ(texts(2, result), (std::vector<std::string>{"", "X"}));
    open({"", "X"}, ' ');
    EXPECT_EQ(texts(1, result), (std::vector<std::string>{"X"}));
    open({"ABCDEFGHIJ"}, ',');
    // A text longer than the width is cut, not refused.
    EXPECT_EQ(texts(1, result, 4), (std::vector<std::string>{"ABCD"}));
    open({"A"}, ',');
    // Input that ends early keeps the texts already read and leaves the others blank.
    EXPECT_EQ(texts(2, result), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(result, kItemsEnded);
    EXPECT_TRUE(listed(formatted(msg::kImpInputEnded)));
}

TEST_F(TextInput, QuotedItems) {
    int32_t result = 0;
    open({"'NORTH REGION',5"}, ',', '.', '\'');
    EXPECT_EQ(texts(1, result), (std::vector<std::string>{"NORTH REGION"}));
    int16_t code = 0;
    // The integer comes from the same line, just after the quoted text.
    EXPECT_EQ(IXINT(kUnit, 1, {&code, 1}, 1, 0), kItemsRead);
    EXPECT_EQ(code, 5);
    // A doubled quote stands for one, and the delimiter inside quotes is text.
    open({"'O''BRIEN';'A;B';''"}, ';', '.', '\'');
    // The quoted empty text counts as an item, unlike the unquoted ones IXSTR passes over.
    EXPECT_EQ(texts(3, result), (std::vector<std::string>{"O'BRIEN", "A;B", ""}));
    open({"'OPEN"}, ',', '.', '\'');
    texts(1, result);
    EXPECT_EQ(result, kItemBad);
    EXPECT_TRUE(listed(error_line(msg::kImpBadText, "OPEN")));
    open({"'ABCDEFGHIJKLMNOPQRSTUVWXY"}, ',', '.', '\'');
    texts(1, result);
    // The message shows the first ten characters of a long item and then three dots.
    EXPECT_TRUE(listed(error_line(msg::kImpBadText, "ABCDEFGHIJ...")));
}

TEST_F(TextInput, NumberItems) {
    float real = 0;
    int16_t codes[2] = {};
    open({"3,25"}, ';', ',');
    EXPECT_EQ(IXREAL(kUnit, 1, {&real, 1}, 1, 0), kItemsRead);
    EXPECT_FLOAT_EQ(real, 3.25f);
    open({"3,25"}, ';', ',');
    // With the comma as decimal mark this is no integer; with the comma as delimiter, below, it is
    // the two codes 3 and 25.
    EXPECT_EQ(IXINT(kUnit, 1, codes, 1, 0), kItemBad);
    EXPECT_TRUE(listed(error_line(msg::kImpBadInteger, "3,25")));
    open({"3,25"}, ',');
    EXPECT_EQ(IXINT(kUnit, 1, codes, 2, 0), kItemsRead);
    EXPECT_EQ(codes[0], 3);
    EXPECT_EQ(codes[1], 25);
    open({"   7"}, ',');
    EXPECT_EQ(IXINT(kUnit, 1, codes, 1, 0), kItemsRead);
    EXPECT_EQ(codes[0], 7);
    // Codes beyond 16 bits are refused rather than clamped or wrapped.
    for (const char* item : {"40000", "-40000", "7 "}) {
        // The last item fails for another reason: a blank after the digit, although blanks before
        // one are accepted.
        open({std::string(item) + ";"}, ';');
        EXPECT_EQ(IXINT(kUnit, 1, codes, 1, 0), kItemBad) << item;
    }
    open({"1;x;3"}, ';');
    float reals[3] = {};
    EXPECT_EQ(IXREAL(kUnit, 1, reals, 3, 0), kItemBad);
    EXPECT_TRUE(listed(error_line(msg::kImpBadReal, "x")));
}

TEST_F(TextInput, EmptyItemsAndWholeLineReaders) {
    std::vector<std::string> text(3);
    open({"A;;B;"}, ';');
    // IXSTRE keeps the empty item as a blank text, padded to the width of 4.
    EXPECT_EQ(IXSTRE(kUnit, 1, text, 4, 3, 0), kItemsRead);
    EXPECT_EQ(text, (std::vector<std::string>{"A   ", "    ", "B   "}));
    double reals[3] = {};
    const double empty = -99.0;
    open({"1;;3", "4;"}, ';');
    // An empty item takes the value of empty, so the first line gives 1, -99 and 3.
    EXPECT_EQ(IXREAE(kUnit, 1, reals, 3, empty, 0), kItemsRead);
    EXPECT_EQ(reals[1], empty);
    EXPECT_EQ(reals[2], 3.0);
    // A delimiter that ends a line gives no extra empty value.
    EXPECT_EQ(IXREAE(kUnit, 1, reals, 1, empty, 0), kItemsRead);
    EXPECT_EQ(reals[0], 4.0);
    open({",  12.5", ","}, ',');
    EXPECT_EQ(IXRLIN(kUnit, 1, reals, 1, 0), kItemsRead);
    EXPECT_EQ(reals[0], 12.5);
    // A lone delimiter holds no number, so the line is an error whose message names an empty item.
    EXPECT_EQ(IXRLIN(kUnit, 1, reals, 1, 0), kItemBad);
    EXPECT_TRUE(listed(error_line(msg::kImpBadReal, "")));
    // Data values keep every digit of a 9-digit field.
    open({"123456789;16777217"}, ';');
    // 16777217 is 2 to the 24th plus 1, which a float would round to 16777216, so the values must
    // stay double throughout.
    EXPECT_EQ(IXREAE(kUnit, 1, reals, 2, empty, 0), kItemsRead);
    EXPECT_EQ(reals[0], 123456789.0);
    EXPECT_EQ(reals[1], 16777217.0);
    open({"TABLE,'X'", ","}, ',', '.', '"');
    EXPECT_EQ(IXSTRU(kUnit, 1, text, 4, 2, 0), kItemsRead);
    // The quote character is the double quote here, so the apostrophes are part of the text.
    EXPECT_EQ(text[1], "'X' ");
    EXPECT_EQ(IXSTRU(kUnit, 1, text, 4, 1, 0), kItemBad);
}

TEST_F(TextInput, ALongLineIsReadWhole) {
    std::string line(4990, ' ');
    line += "1;2;3;4;5";
    open({line}, ';');
    float reals[5] = {};
    // The line has 4999 characters with its values at the very end, so a line cut earlier would
    // lose them.
    ASSERT_EQ(IXREAL(kUnit, 1, reals, 5, 0), kItemsRead);
    EXPECT_FLOAT_EQ(reals[4], 5.0f);
}

}  // namespace
}  // namespace korva
