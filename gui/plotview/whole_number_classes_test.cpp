// The distinct whole numbers of columns marked in ranges of cases on several threads are those
// one pass finds, and a column is given up where one pass gives it up, whichever range holds
// the number that gives it up; and alike where the columns' ranges are known beforehand.
#include "gui/plotview/whole_number_classes.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace korva::gui {
namespace {

constexpr float kMissing = -2e36f;

using Classes = std::vector<std::optional<std::vector<float>>>;

// The ranges of the matrix's columns, as a reader takes them row by row.
ColumnRanges RangesOf(const std::vector<float>& matrix, size_t width) {
    ColumnRanges ranges(width);
    for (size_t at = 0; at + width <= matrix.size(); at += width) ranges.Take(matrix.data() + at);
    return ranges;
}

// 40 cases of one column, the given values at the given cases and 0 elsewhere but a missing
// value at case 5.
std::vector<float> Column(const std::vector<std::pair<size_t, float>>& at) {
    std::vector<float> values(40, 0.0f);
    values[5] = kMissing;
    for (const auto& [c, v] : at) values[c] = v;
    return values;
}

TEST(WholeNumberClasses, RangesJoinedGiveWhatOnePassGives) {
    const long long widest = 1 << 22;
    const struct {
        const char* label;
        std::vector<std::pair<size_t, float>> at;
        bool kept;
    } table[] = {
        {"numbers in separate ranges", {{1, 7}, {15, -3}, {39, 1000000}}, true},
        {"a missing range", {{2, 4}, {30, 4}}, true},
        {"the widest span across the first and last range", {{39, static_cast<float>(widest - 1)}}, true},
        {"one past the widest span across ranges", {{39, static_cast<float>(widest)}}, false},
        {"one past across two later ranges", {{12, -static_cast<float>(widest / 2)}, {39, static_cast<float>(widest / 2)}}, false},
        {"a half in the last range only", {{1, 7}, {38, 2.5f}}, false},
        {"a half in the first range only", {{0, 0.5f}, {38, 9}}, false},
        {"negative numbers and a negative zero", {{1, -5}, {3, -0.0f}, {30, -2}}, true},
        {"a number too large to be exact", {{20, 16777218.0f}}, false},
        {"the first values missing", {{0, kMissing}, {1, kMissing}, {2, kMissing}, {3, kMissing}}, true},
    };
    for (const auto& t : table) {
        const std::vector<float> values = Column(t.at);
        std::set<float> distinct;
        for (float v : values)
            if (v != kMissing) distinct.insert(v);
        const std::vector<float> expected(distinct.begin(), distinct.end());
        for (const int threads : {1, 2, 3, 4}) {
            SCOPED_TRACE(std::string(t.label) + ", threads " + std::to_string(threads));
            const Classes classes = WholeNumberClasses(values, 1, {0}, threads, 10);
            const ColumnRanges known = RangesOf(values, 1);
            EXPECT_EQ(WholeNumberClasses(values, 1, {0}, threads, 10, &known), classes);
            ASSERT_EQ(classes.size(), 1u);
            ASSERT_EQ(classes[0].has_value(), t.kept);
            if (t.kept) {
                EXPECT_EQ(*classes[0], expected);
            }
        }
    }
}

TEST(WholeNumberClasses, AColumnWithoutAValidValueHasNoClasses) {
    const std::vector<float> values(40, kMissing);
    const ColumnRanges known = RangesOf(values, 1);
    for (const ColumnRanges* ranges : {static_cast<const ColumnRanges*>(nullptr), &known})
        EXPECT_EQ(WholeNumberClasses(values, 1, {0}, 4, 10, ranges), Classes(1));
}

TEST(WholeNumberClasses, ManyColumnsOfRandomSpansAlikeOnAnyNumberOfRanges) {
    // Three columns of 2000 cases: small codes, numbers spread wider in every range, and codes
    // with one fraction near the end; a fourth column is not listed.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> code(1, 9), wide(-2000000, 2000000);
    const size_t cases = 2000, width = 4;
    std::vector<float> matrix(cases * width);
    for (size_t c = 0; c < cases; ++c) {
        float* row = matrix.data() + c * width;
        row[0] = c % 17 == 0 ? kMissing : static_cast<float>(code(random));
        row[1] = static_cast<float>(wide(random) * static_cast<long long>(c) / static_cast<long long>(cases));
        row[2] = c == 1990 ? 0.25f : static_cast<float>(code(random));
        row[3] = 0.5f;
    }
    const std::vector<size_t> columns = {0, 1, 2};
    const Classes one = WholeNumberClasses(matrix, width, columns, 1, 100);
    ASSERT_TRUE(one[0] && one[1]);
    EXPECT_FALSE(one[2]);
    EXPECT_EQ(one[0]->size(), 9u);
    const ColumnRanges known = RangesOf(matrix, width);
    for (const int threads : {1, 2, 3, 4}) {
        if (threads > 1) {
            EXPECT_EQ(WholeNumberClasses(matrix, width, columns, threads, 100), one) << threads;
        }
        EXPECT_EQ(WholeNumberClasses(matrix, width, columns, threads, 100, &known), one) << threads;
    }
    // The reader's marks of the code columns (one column each), the wide one left to the matrix.
    const ColumnWholeNumbers::Window code1 = ColumnWholeNumbers::FieldWindow(1, 0);
    ColumnWholeNumbers marked({code1, {}, code1, code1});
    marked.Take(matrix.data(), cases);
    EXPECT_EQ(WholeNumberClasses(matrix, width, columns, 4, 100, &known, &marked), one);
    // Marks of other columns (a matrix's) are not taken.
    ColumnWholeNumbers narrower({code1});
    EXPECT_EQ(WholeNumberClasses(matrix, width, columns, 4, 100, &known, &narrower), one);
}

}  // namespace
}  // namespace korva::gui
