// A text split in parts gives the lines and first facts of one pass, wherever the parts are cut.
#include "gui/shared/split_in_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace korva::gui {
namespace {

namespace ff = korva::fileformat;

// Each field has its own check, so a failure names the one that differs. The byte and line facts
// count from the start of the whole text, so a part's own count, not moved on by what stands
// before that part, would show up here.
void ExpectSameSplit(const ff::SplitText& a, const ff::SplitText& b) {
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.has_foreign, b.has_foreign);
    EXPECT_EQ(a.foreign.byte, b.foreign.byte);
    EXPECT_EQ(a.foreign.line, b.foreign.line);
    EXPECT_EQ(a.foreign.column, b.foreign.column);
    EXPECT_EQ(a.first_lone_cr_line, b.first_lone_cr_line);
    EXPECT_EQ(a.first_tab_line, b.first_tab_line);
    EXPECT_EQ(a.end_mark, b.end_mark);
    EXPECT_EQ(a.lines_after_mark, b.lines_after_mark);
    EXPECT_EQ(a.last_line_unended, b.last_line_unended);
}

// n lines "line k" of the given end, from 1.
std::string Lines(int n, const std::string& end = "\n") {
    std::string text;
    for (int k = 1; k <= n; ++k) text += "line " + std::to_string(k) + end;
    return text;
}

TEST(SplitInParts, GivesWhatOnePassGivesWhereverThePartsAreCut) {
    const std::string bom = "\xEF\xBB\xBF";
    // The rows put each fact early, late or in several places. The long line takes 500 of its
    // text's 522 bytes, so an even cut in two, three or four falls inside it, and the row without
    // a line end offers no place to cut at all.
    const struct {
        const char* label;
        std::string text;
    } table[] = {
        {"LF lines", Lines(60)},
        {"CR LF lines, the last unended", Lines(59, "\r\n") + "last"},
        {"empty lines", Lines(20) + std::string(30, '\n') + Lines(10)},
        {"a byte-order mark opening the text", bom + Lines(60)},
        {"byte-order marks opening later lines", Lines(20) + bom + "x\n" + bom + "y\n" + bom + "\n" + Lines(20)},
        {"a NUL, a lone CR and a tab in later lines", Lines(30) + "a\tb\n" + Lines(5) + "c\rd\n" + "e" + std::string(1, '\0') + "f\n" + Lines(10)},
        {"an end mark in the last lines", Lines(50) + "x\x1ay\nmore\nlines\n"},
        {"an end mark in an early line", Lines(5) + "\x1a\n" + Lines(50)},
        {"one long line", std::string(500, 'x') + "\n" + Lines(3)},
        {"no line end", std::string(300, 'y')},
    };
    for (const auto& t : table) {
        const ff::SplitText one = ff::split_text(t.text);
        // The small part sizes are what lets these texts be cut: at the default of kSplitPartBytes
        // each would go through in one pass and the comparison would show nothing.
        for (const int parts : {2, 3, 4})
            for (const size_t partBytes : {size_t{1}, size_t{7}, size_t{64}}) {
                // All combinations fail on the same lines of ExpectSameSplit, so the trace tells
                // which text and cut it was.
                SCOPED_TRACE(std::string(t.label) + ", parts " + std::to_string(parts) + " of " + std::to_string(partBytes));
                ExpectSameSplit(SplitInParts(t.text, parts, partBytes), one);
            }
    }
}

}  // namespace
}  // namespace korva::gui
