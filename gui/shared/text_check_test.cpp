// Faults of texts the readers take: which one is found first, and on which line, when a line
// is long, holds a control byte or a CR without its LF; the check of already split lines
// finds the same as the check of the text.
#include "gui/shared/text_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace korva::gui {
namespace {

constexpr size_t kAny = std::numeric_limits<size_t>::max();

struct FaultCase {
    const char* label;
    std::string text;
    size_t maxLine;
    TextFaultKind kind;
    size_t line;
};

const FaultCase kCases[] = {
    {"text with both line ends", "ab\r\ncd\nef", kAny, TextFaultKind::None, 0},
    {"tab, form feed and end mark", "a\tb\fc\x1a\r\n", kAny, TextFaultKind::None, 0},
    {"bytes above 127 are text", "caf\xc3\xa9\n\xff\n", kAny, TextFaultKind::None, 0},
    {"empty text", "", 0, TextFaultKind::None, 0},
    {"NUL", std::string("ab\r\nc\0d\r\n", 9), kAny, TextFaultKind::Binary, 2},
    {"DEL in a long run of text", std::string(100, 'x') + "\n" + std::string(37, 'y') + "\x7f\n", kAny,
     TextFaultKind::Binary, 2},
    {"escape byte", "a\n\nb\x1b", kAny, TextFaultKind::Binary, 3},
    {"CR alone inside a line", "ab\r\ncd\ref\r\n", kAny, TextFaultKind::CrOnly, 2},
    {"CR at the end of the text", "ab\r\ncd\r", kAny, TextFaultKind::CrOnly, 2},
    {"two CRs before the LF", "ab\r\r\n", kAny, TextFaultKind::CrOnly, 1},
    {"line of exactly the limit", "abcd\r\nabcd", 4, TextFaultKind::None, 0},
    {"second line one too long", "abcd\r\nabcde\r\n", 4, TextFaultKind::LongLine, 2},
    {"last line without end too long", "abcd\nabcde", 4, TextFaultKind::LongLine, 2},
    {"long line before a later NUL", std::string("abcdef\nab\0\n", 11), 4, TextFaultKind::LongLine, 1},
    {"NUL at the limit comes first", std::string("abcd\0ef\n", 8), 4, TextFaultKind::Binary, 1},
    {"NUL past the limit: the length", std::string("abcde\0f\n", 8), 4, TextFaultKind::LongLine, 1},
    {"CR alone at the limit", "abcd\ref\n", 4, TextFaultKind::CrOnly, 1},
    {"CR alone past the limit", "abcde\rf\n", 4, TextFaultKind::LongLine, 1},
    {"limit 0 takes only empty lines", "\r\n\n", 0, TextFaultKind::None, 0},
};

TEST(TextCheckTest, FirstFaultAndItsLine) {
    for (const FaultCase& c : kCases) {
        const TextFault fromText = FindTextFault(c.text, c.maxLine);
        EXPECT_EQ(fromText.kind, c.kind) << c.label;
        EXPECT_EQ(fromText.line, c.line) << c.label;
        const TextFault fromLines = FindTextFault(TextLines(c.text), c.maxLine);
        EXPECT_EQ(fromLines.kind, c.kind) << c.label;
        EXPECT_EQ(fromLines.line, c.line) << c.label;
    }
}

// Every byte of a long text passes the split's word-at-a-time look: a fault at each position
// of an 8-byte word is found, and the lines stay those the text has.
TEST(TextCheckTest, FaultAtEveryPositionOfAWord) {
    for (size_t at = 0; at < 24; ++at) {
        std::string text = "0123456789abcdefghijklm\n0123456789abcdefghijklm\n";
        text[24 + at] = '\x01';
        const TextLines lines(text);
        ASSERT_EQ(lines.size(), 2u) << at;
        EXPECT_EQ(lines.first_non_text(), 24 + at);
        const TextFault fault = FindTextFault(lines);
        EXPECT_EQ(fault.kind, TextFaultKind::Binary) << at;
        EXPECT_EQ(fault.line, 2u) << at;
    }
}

}  // namespace
}  // namespace korva::gui
