// Where a case's short lines leave their padding: a field that takes any padded column, and a
// field that a line's end cuts (some of its columns on the line, some after it).
#include "engine/data/raw_case_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace korva {
namespace {

TEST(CaseLines, PaddedColumnsAndCutFields) {
    struct Case {
        const char* label;
        std::vector<int32_t> lengths;  // records of 10 columns
        int32_t location, width;
        bool padding, cut;
    };
    const Case cases[] = {
        {"full lines", {}, 8, 3, false, false},
        {"the line ends inside the field", {9}, 8, 3, true, true},
        {"the line ends at the field's last column", {10, 4}, 8, 3, false, false},
        {"the line ends before the field", {5}, 8, 3, true, false},
        {"the line ends right before the field", {7}, 8, 3, true, false},
        {"a short first record, the field in the second", {4, 10}, 12, 3, false, false},
        {"the second record's line ends inside the field", {10, 3}, 12, 3, true, true},
        {"a field across two records, the first line short", {9, 10}, 9, 4, true, true},
        {"an empty line", {0}, 1, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CaseLines lines{10, c.lengths};
        EXPECT_EQ(lines.takes_padding(c.location, c.width), c.padding);
        EXPECT_EQ(lines.ends_inside(c.location, c.width), c.cut);
    }
}

}  // namespace
}  // namespace korva
