/*
 * Checks the whole-text splitter against a table of line ends and end marks, then the place of a
 * foreign byte, tab widening and the count after an end mark. Those tests run on literal texts
 * held in memory, so no file is read. The last test takes lines already split and assembles them
 * into fixed-length records.
 */
#include "platform/fileformat/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fileformat/case_records.h"

namespace korva::fileformat {
namespace {

std::vector<std::string> lines_of(const SplitText& s) { return {s.lines.begin(), s.lines.end()}; }

struct SplitRow {
    std::string text;
    std::vector<std::string> lines;
    bool end_mark;
    int64_t after;
    size_t lone_cr;
    bool unended;
};

TEST(TextLines, TheLineRule) {
    // After a mark, the rest of its own line counts only if it holds text: "a", mark, " tail",
    // then "b" gives 2, while without the tail it gives 1.
    const SplitRow rows[] = {
        {"a\nb\n", {"a", "b"}, false, 0, 0, false},
        {"a\r\nb\r\n", {"a", "b"}, false, 0, 0, false},
        {"\xEF\xBB\xBF" "a\r\n", {"a"}, false, 0, 0, false},
        {"a\nb", {"a", "b"}, false, 0, 0, true},
        {"  1  2\r  3  4\r\n", {"  1  2", "  3  4"}, false, 0, 1, false},
        {"a\r\n\x1a\r\nb\r\nc\r\n", {"a"}, true, 2, 0, false},
        {"a\x1a\r\nb\r\n", {"a"}, true, 1, 0, false},  // a mark at a line's end ends the file
        {"a\x1a tail\r\nb\r\n", {"a"}, true, 2, 0, false},
        {"a\r\n\x1a", {"a"}, true, 0, 0, false},
    };
    for (const SplitRow& r : rows) {
        SCOPED_TRACE(r.text);
        const SplitText s = split_text(r.text);
        EXPECT_EQ(lines_of(s), r.lines);
        EXPECT_EQ(s.end_mark, r.end_mark);
        EXPECT_EQ(s.lines_after_mark, r.after);
        EXPECT_EQ(s.first_lone_cr_line, r.lone_cr);
        EXPECT_EQ(s.last_line_unended, r.unended);
        EXPECT_FALSE(s.has_foreign);
    }
}

TEST(TextLines, ForeignBytesAreToldWithTheirPlace) {
    // The zero byte is joined on separately, since "\0" written before "4" would be read as one
    // octal escape. The text is a temporary, so the views in s.lines must not be read after this
    // statement.
    const SplitText s = split_text(std::string("  1  2\r\n\t 3", 11) + std::string(1, '\0') + "4\r\n");
    ASSERT_TRUE(s.has_foreign);
    EXPECT_EQ(s.foreign.byte, 0);
    EXPECT_EQ(s.foreign.line, 2u);
    // The blank and the 3 take columns 9 and 10.
    EXPECT_EQ(s.foreign.column, 11u);  // the tab fills columns 1-8
    EXPECT_EQ(s.first_tab_line, 2u);
    EXPECT_TRUE(is_foreign_byte(1));
    EXPECT_TRUE(is_foreign_byte(27));
    EXPECT_FALSE(is_foreign_byte('\t'));
    EXPECT_FALSE(is_foreign_byte(12));
    EXPECT_FALSE(is_foreign_byte(26));
    EXPECT_FALSE(is_foreign_byte(0xE9));
}

TEST(TextLines, TabsWidenToEightColumnStops) {
    EXPECT_EQ(widen_tabs("a\tb"), "a       b");
    EXPECT_EQ(widen_tabs("12345678\tb"), std::string("12345678") + std::string(8, ' ') + "b");
    EXPECT_EQ(widened_length("a\tb"), 9u);
    EXPECT_EQ(tab_end_column(1), 8);
    EXPECT_EQ(tab_end_column(9), 16);
}

TEST(TextLines, LinesAfterAMarkCountedBlockByBlock) {
    LinesAfterEndMark count;
    // The CR LF pair after b is cut between the blocks: b is counted at the LF opening the second,
    // and c, unended, by total().
    const std::string rest = "\r\nb\r";
    const std::string more = "\nc";
    count.add(rest.data(), rest.data() + rest.size());
    count.add(more.data(), more.data() + more.size());
    EXPECT_EQ(count.total(), 2);
}

TEST(CaseRecords, EachLineOneRecordPaddedNeverSplit) {
    const std::string_view records[] = {std::string_view("12345"), std::string_view("ab")};
    CaseText c;
    assemble_case(records, 4, c);
    EXPECT_EQ(c.text, "1234ab  ");
    EXPECT_EQ(c.first_long_record, 1u);
    ASSERT_TRUE(c.ends.padded());
    // Counted from 1, a field of two at 5 is "ab"; at 6 it takes b and one pad blank; at 8 it
    // starts in the padding.
    EXPECT_EQ(place_of_field(c.ends, 8, 5, 2), FieldPlace::kInside);
    EXPECT_EQ(place_of_field(c.ends, 8, 6, 2), FieldPlace::kCut);
    EXPECT_EQ(place_of_field(c.ends, 8, 8, 2), FieldPlace::kPastRecords);
    EXPECT_TRUE(c.ends.ends_inside(6, 2));
    const std::string_view lines[] = {std::string_view("ab"), std::string_view("a\tb"), std::string_view("")};
    // The tabbed line is longest once widened: b lands in column 9.
    EXPECT_EQ(open_record_length(lines), 9);
}

}  // namespace
}  // namespace korva::fileformat
