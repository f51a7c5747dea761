// The line splitter against a table of texts, each fed whole, in one-byte blocks and cut in two
// at every place (inside CR LF, after a tab, on the end mark, inside a byte-order mark): every
// way of cutting gives the same lines, facts and end mark as the whole text.
#include "platform/fileformat/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva::fileformat {
namespace {

// The text and facts expected of one line. foreign is an int so that -1 can mean none while 0
// stands for a NUL byte.
struct Line {
    std::string text;
    std::size_t columns;
    bool tab = false;
    int foreign = -1;  // the first foreign byte, -1 none
    std::size_t foreign_column = 0;
    bool lone_cr = false;
    bool unended = false;
    bool past_kept = false;
};

// One text and what it must give. bytes is a std::string because a text may hold NUL; after counts
// the lines behind the end mark.
struct Row {
    const char* label;
    std::string bytes;
    std::vector<Line> lines;
    bool mark = false;
    std::int64_t after = 0;
    std::size_t keep = LineSplitter::kWholeLines;
};

using namespace std::string_literals;

// Tab stops lie every 8 columns: in "a\tb" the tab goes from 1 to 8 and b makes 9. With 5 columns
// kept, the tab of "abc\td" begins in column 4 and stays, while the d in column 9 sets past_kept;
// blanks and tabs past the limit do not. Texts with a NUL need the s suffix, and "\x1a" "cd" is
// two literals because the hex escape would swallow the letters.
const Row kRows[] = {
    {"CR LF", "a\r\nbc\r\n", {{"a", 1}, {"bc", 2}}},
    {"LF, last line unended", "ab\ncd", {{"ab", 2}, {"cd", 2, false, -1, 0, false, true}}},
    {"a CR alone ends a line", "  1  2\r  3  4\r\n",
     {{"  1  2", 6, false, -1, 0, true}, {"  3  4", 6}}},
    {"a CR alone last", "a\r", {{"a", 1, false, -1, 0, true}}},
    {"CR then CR LF", "a\r\r\nb", {{"a", 1, false, -1, 0, true}, {"", 0}, {"b", 1, false, -1, 0, false, true}}},
    {"empty lines", "\n\r\n", {{"", 0}, {"", 0}}},
    {"nothing", "", {}},
    {"byte-order mark", "\xEF\xBB\xBF" "a\r\n", {{"a", 1}}},
    {"a byte-order mark alone", "\xEF\xBB\xBF", {}},
    {"part of a mark is text", "\xEF\xBBx\n", {{"\xEF\xBBx", 3}}},
    {"part of a mark, the whole text", "\xEF\xBB", {{"\xEF\xBB", 2, false, -1, 0, false, true}}},
    {"a tab widens", "a\tb\r\n", {{"a\tb", 9, true}}},
    {"a tab in column 8", "1234567\tx\n", {{"1234567\tx", 9, true}}},
    {"two tabs", "\t\tx\n", {{"\t\tx", 17, true}}},
    {"form feed is text", "a\fb\n", {{"a\fb", 3}}},
    {"NUL told with its column", "a\0b\n"s, {{"a\0b"s, 3, false, 0, 2}}},
    {"foreign after a tab", "\t\x01x\nz\x02\n", {{"\t\x01x", 10, true, 1, 9}, {"z\x02", 2, false, 2, 2}}},
    {"mark opening a line", "a\r\n\x1a\r\nb\r\nc\r\n", {{"a", 1}}, true, 2},
    {"mark inside a line", "ab\x1a" "cd\nef\n", {{"ab", 2}}, true, 2},
    {"mark at a line's end", "a\x1a\r\nb\r\n", {{"a", 1}}, true, 1},
    {"mark alone", "\x1a", {}, true, 0},
    {"mark last", "ab\n\x1a", {{"ab", 2}}, true, 0},
    {"a foreign byte after the mark is not read", "a\n\x1a\0\n"s, {{"a", 1}}, true, 1},
    {"a longer line kept in part", "abcdef\ngh\n", {{"abcd", 6, false, -1, 0, false, false, true}, {"gh", 2}},
     false, 0, 4},
    {"blanks past the columns kept", "ab    \n", {{"ab", 6}}, false, 0, 2},
    {"a tab across the columns kept", "abc\td\n", {{"abc\t", 9, true, -1, 0, false, false, true}},
     false, 0, 5},
    {"a tab past the columns kept", "abcde\t \n", {{"abcde", 9, true}}, false, 0, 5},
    {"a form feed past the columns kept", "abcd\f\n", {{"abcd", 5, false, -1, 0, false, false, true}},
     false, 0, 4},
    {"no columns kept", "ab\n\n", {{"", 2, false, -1, 0, false, false, true}, {"", 0}}, false, 0, 0},
};

// texts holds copies, since the text of a SplitLine is a view that the next call or block may
// invalidate; only the facts in lines are read later.
struct Result {
    std::vector<SplitLine> lines;
    std::vector<std::string> texts;
    bool mark = false;
    std::int64_t after = 0;
};

void take(LineSplitter& s, Result& r) {
    for (SplitLine line; s.next(line);) {
        r.lines.push_back(line);
        r.texts.emplace_back(line.text);
    }
}

// cuts are ascending offsets at which a block ends. What follows the last cut is the final block,
// so an empty list feeds the whole text at once.
Result split_in_blocks(const Row& row, const std::vector<std::size_t>& cuts) {
    LineSplitter s(row.keep);
    Result r;
    std::size_t from = 0;
    // Each block is a copy of its own, gone once its lines are taken.
    for (std::size_t cut : cuts) {
        std::string block = row.bytes.substr(from, cut - from);
        s.feed(block);
        take(s, r);
        // A line still pointing into this block would now show # in place of its text.
        block.assign(block.size(), '#');
        from = cut;
    }
    // Must live until the last take: part of a byte-order mark lying in this block alone is read
    // from here after finish(). If this block is empty, the splitter reads its own copy instead.
    const std::string last = row.bytes.substr(from);
    s.feed(last);
    take(s, r);
    s.finish();
    // Only now come a last line without a line end and a line whose CR ended the text, as in
    // "a\r".
    take(s, r);
    r.mark = s.end_mark();
    r.after = s.lines_after_mark();
    return r;
}

void expect_row(const Row& row, const Result& r, const std::string& how) {
    SCOPED_TRACE(std::string(row.label) + ", " + how);
    // Guards the indexing below. A failure leaves this call only, so the other cuts are still
    // tried.
    ASSERT_EQ(r.lines.size(), row.lines.size());
    for (std::size_t k = 0; k < r.lines.size(); ++k) {
        const LineFacts& f = r.lines[k].facts;
        const Line& want = row.lines[k];
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(r.texts[k], want.text);
        EXPECT_EQ(f.number, k + 1);
        EXPECT_EQ(f.columns, want.columns);
        EXPECT_EQ(f.tab, want.tab);
        EXPECT_EQ(f.has_foreign, want.foreign >= 0);
        if (want.foreign >= 0) {
            EXPECT_EQ(f.foreign_byte, want.foreign);
            EXPECT_EQ(f.foreign_column, want.foreign_column);
        }
        EXPECT_EQ(f.lone_cr, want.lone_cr);
        EXPECT_EQ(f.unended, want.unended);
        EXPECT_EQ(f.text_past_kept, want.past_kept);
    }
    EXPECT_EQ(r.mark, row.mark);
    EXPECT_EQ(r.after, row.after);
}

TEST(LineSplitter, EveryWayOfCuttingATextIntoBlocksGivesItsLines) {
    for (const Row& row : kRows) {
        expect_row(row, split_in_blocks(row, {}), "whole");
        std::vector<std::size_t> bytes;
        // Stops short of the full size, as the last byte is the final block.
        for (std::size_t k = 1; k < row.bytes.size(); ++k) bytes.push_back(k);
        expect_row(row, split_in_blocks(row, bytes), "one byte a block");
        // The cuts at 0 and at the full size feed an empty block first or last.
        for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut)
            expect_row(row, split_in_blocks(row, {cut}), "cut at " + std::to_string(cut));
    }
}

TEST(LineSplitter, SplitTextIsTheSplitterOverTheWholeText) {
    for (const Row& row : kRows) {
        // split_text is given no limit on columns, so rows that set one cannot be compared with
        // it.
        if (row.keep != LineSplitter::kWholeLines) continue;
        SCOPED_TRACE(row.label);
        const SplitText s = split_text(row.bytes);
        std::vector<std::string> lines(s.lines.begin(), s.lines.end()), want;
        // Line numbers count from 1, so 0 means no such line; only the first of each kind is
        // recorded.
        std::size_t lone_cr = 0, tab = 0, foreign = 0;
        for (std::size_t k = 0; k < row.lines.size(); ++k) {
            want.push_back(row.lines[k].text);
            if (row.lines[k].lone_cr && lone_cr == 0) lone_cr = k + 1;
            if (row.lines[k].tab && tab == 0) tab = k + 1;
            if (row.lines[k].foreign >= 0 && foreign == 0) foreign = k + 1;
        }
        EXPECT_EQ(lines, want);
        EXPECT_EQ(s.first_lone_cr_line, lone_cr);
        EXPECT_EQ(s.first_tab_line, tab);
        EXPECT_EQ(s.has_foreign, foreign != 0);
        if (foreign != 0) {
            EXPECT_EQ(s.foreign.line, foreign);
        }
        EXPECT_EQ(s.last_line_unended, !row.lines.empty() && row.lines.back().unended);
        EXPECT_EQ(s.end_mark, row.mark);
        EXPECT_EQ(s.lines_after_mark, row.after);
        // The lines lie in the text itself: nothing is copied.
        for (std::string_view line : s.lines) {
            // Empty lines are let through wherever they point; a line with text must lie within
            // row.bytes.
            EXPECT_TRUE(line.empty() || (line.data() >= row.bytes.data() &&
                                         line.data() + line.size() <= row.bytes.data() + row.bytes.size()));
        }
    }
}

}  // namespace
}  // namespace korva::fileformat
