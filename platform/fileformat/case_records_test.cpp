/*
 * Pins the numbers by which lines and fields are placed in cases, using literal values and no data
 * file. The first two tests run tables of rows through the functions that choose a record length
 * and count whole cases, and stream a row's inputs so that a failure names its row. The last
 * changes one set of line ends step by step, so its checks depend on their order.
 */
#include "platform/fileformat/case_records.h"

#include <gtest/gtest.h>

#include <string_view>

namespace korva::fileformat {
namespace {

TEST(CaseRecords, AnOpenRecordLengthOfSeveralRecordsIsACardAtLeast) {
    const struct {
        int64_t longest;
        int32_t records_per_case;
        int32_t length;
    } rows[] = {{23, 1, 23}, {23, 2, 80}, {0, 2, 80}, {90, 2, 90}, {80, 3, 80}, {int64_t{1} << 40, 1, INT32_MAX}};
    for (const auto& r : rows)
        EXPECT_EQ(open_record_length(r.longest, r.records_per_case), r.length) << r.longest << " " << r.records_per_case;
    // The second line is the longer once its tab is widened: the expected 9 puts b in column 9,
    // after a and the blanks up to column 8.
    const std::string_view lines[] = {std::string_view("ab"), std::string_view("a\tb")};
    EXPECT_EQ(open_record_length(lines, 1), 9);
    EXPECT_EQ(open_record_length(lines, 2), 80);
}

TEST(CaseRecords, TheLinesAfterTheLastWholeCaseAreLeftOver) {
    const struct {
        int64_t lines;
        int32_t records_per_case;
        int64_t whole, leftover;
    } rows[] = {{5, 2, 2, 1}, {6, 2, 3, 0}, {0, 3, 0, 0}, {2, 3, 0, 2}, {7, 1, 7, 0}, {7, 0, 7, 0}};
    for (const auto& r : rows) {
        const CaseCount c = count_cases(r.lines, r.records_per_case);
        EXPECT_EQ(c.whole, r.whole) << r.lines << " " << r.records_per_case;
        EXPECT_EQ(c.leftover_lines, r.leftover) << r.lines << " " << r.records_per_case;
    }
}

// Text set over a line's end makes the lines it lies in reach its last column, no further
// than their records; a line already longer keeps its end.
TEST(CaseRecords, TextSetPastALineEndMovesTheLineEnd) {
    CaseLineEnds ends{10, {3, 10, 2}};
    ASSERT_TRUE(ends.takes_padding(8, 5));
    ends.reach(8, 5);  // columns 8-12: records 1 and 2
    EXPECT_EQ(ends.lengths, (std::vector<int32_t>{10, 10, 2}));
    EXPECT_FALSE(ends.takes_padding(8, 5));
    ends.reach(21, 1);
    EXPECT_EQ(ends.lengths, (std::vector<int32_t>{10, 10, 2})) << "inside the line already";
    // Columns 22-24 of the case are columns 2-4 of record 3, so its line end moves from 2 to 4.
    ends.reach(22, 3);
    EXPECT_EQ(ends.lengths, (std::vector<int32_t>{10, 10, 4}));
}

}  // namespace
}  // namespace korva::fileformat
