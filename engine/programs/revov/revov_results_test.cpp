// REVOV's results stage in parts: the tree of the merges (the six-group example, two groups,
// two final groups side by side, criteria of 0 and past 32 bits, the spacing of criteria of very
// different sizes), the deviation and share bars,
// the output fields, the transitions with fractional weights, the quality bar and the classes of
// the distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/programs/revov/revov_iteration_report.h"
#include "engine/programs/revov/revov_output.h"
#include "engine/programs/revov/revov_results.h"

namespace korva::revov {
namespace {

TreeInput tree(std::vector<MergeRecord> merges, int32_t groups) {
    TreeInput t;
    t.merges = std::move(merges);
    for (int32_t g = 1; g <= groups; ++g) {
        t.numbers.push_back(g);
        t.weights.push_back(100 + g);
    }
    return t;
}

std::vector<std::string> repeat(const std::string& line, int n) { return std::vector<std::string>(size_t(n), line); }

void append(std::vector<std::string>& a, const std::vector<std::string>& b) { a.insert(a.end(), b.begin(), b.end()); }

// The tree's lines without their trailing blanks.
std::vector<std::string> drawn(const TreeInput& t) {
    std::vector<std::string> lines = tree_lines(t);
    for (std::string& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    return lines;
}

TEST(RevovTree, SixGroupsInTheOrderOfTheirMerges) {
    // 5 into 2, 4 into 1, 6 into 2, 3 into 1, 2 into 1 with criteria 100 .. 800 (x 1000).
    const TreeInput t = tree({{2, 5, 2, 5, 100000}, {1, 4, 1, 4, 150000}, {2, 6, 2, 6, 220000},
                              {1, 3, 1, 3, 300000}, {1, 2, 1, 2, 800000}},
                             6);
    std::vector<std::string> want{" ............."};
    append(want, repeat(" :           :", 8));
    want.push_back(" .........   :");
    append(want, repeat(" :       :   :", 3));
    want.push_back(" :       :   .........");
    append(want, repeat(" :       :   :       :", 2));
    want.push_back(" .....   :   :       :");
    append(want, repeat(" :   :   :   :       :", 2));
    want.push_back(" :   :   :   .....   :");
    want.push_back(" :   :   :   :   :   :");
    want.push_back(" T 1 T 4 T 3 T 2 T 5 T 6");
    want.push_back("0 101 104 103 102 105 106");
    EXPECT_EQ(drawn(t), want);
}

TEST(RevovTree, TwoGroupsOneMerge) {
    const TreeInput t = tree({{1, 2, 1, 2, 2500}}, 2);
    EXPECT_EQ(drawn(t), (std::vector<std::string>{" .....", " :   :", " T 1 T 2", "0 101 102"}));
}

TEST(RevovTree, TwoFinalGroupsDrawTwoTreesSideBySide) {
    // 3 into 1, then 4 into 2: final groups 1 and 2, each with its own tree, in ascending number.
    const TreeInput t = tree({{1, 3, 1, 3, 2000}, {2, 4, 2, 4, 4000}}, 4);
    EXPECT_EQ(drawn(t), (std::vector<std::string>{"         .....", "         :   :", "         :   :",
                                                  " .....   :   :", " :   :   :   :", " T 1 T 3 T 2 T 4",
                                                  "0 101 103 102 104"}));
}

TEST(RevovTree, CriteriaOfZeroAndPast32Bits) {
    // A criterion below 0.001 is 0: the smallest positive one sets the spacing, at least 1.
    const TreeInput zero = tree({{1, 2, 1, 2, 0}, {1, 3, 1, 3, 0}}, 3);
    EXPECT_EQ(drawn(zero).size(), 2u + 2u + 2u);
    const TreeInput some = tree({{1, 2, 1, 2, 0}, {1, 3, 1, 3, 2000}}, 3);
    EXPECT_EQ(drawn(some).size(), 2u + 2u + 2u);
    // 1000 x a criterion of 3 million is kept whole: spacing 2 over 1.
    const TreeInput large = tree({{1, 2, 1, 2, 1500000000}, {1, 3, 1, 3, 3000000000LL}}, 3);
    EXPECT_EQ(drawn(large).size(), 1u + 2u + 1u + 1u + 2u);
}

TEST(RevovTree, SpacingInProportionToTheLargestWhenTheSmallestWouldDrawTooMany) {
    struct Row {
        std::vector<int64_t> criteria;
        std::vector<int32_t> lines;
        bool scaled;
    };
    const std::vector<Row> rows = {
        {{1000, 100000}, {1, 100}, false},          // 100 lines for 100 times the smallest
        {{1000, 100499}, {1, 100}, false},          // still rounds to 100
        {{1000, 100500}, {1, 100}, true},           // would be 101: the largest gets 100
        {{1, 2000, 1000000000}, {1, 1, 100}, true},  // a billion lines drawn as 100
        {{0, 3000, 1500000}, {1, 1, 100}, true},     // 0 is no smallest: 3000 is, and 500 times it
    };
    for (const Row& row : rows) {
        std::vector<MergeRecord> merges;
        for (size_t m = 0; m < row.criteria.size(); ++m)
            merges.push_back({1, int32_t(m + 2), 1, int32_t(m + 2), row.criteria[m]});
        const TreeSpacing spacing = tree_spacing(tree(merges, int32_t(row.criteria.size()) + 1));
        EXPECT_EQ(spacing.lines, row.lines) << row.criteria.back();
        EXPECT_EQ(spacing.scaled, row.scaled) << row.criteria.back();
    }
}

TEST(RevovCharts, DeviationBars) {
    for (int32_t n = -60; n <= 60; ++n) {
        SCOPED_TRACE(n);
        std::string want(110, ' ');
        want[54] = 'I';
        if (n <= -54) {
            for (int p = 1; p <= 54; ++p) want[size_t(p - 1)] = '-';
        } else if (n < 0) {
            for (int p = 56 + n; p <= 54; ++p) want[size_t(p - 1)] = '-';
            want[size_t(54 + n)] = 'X';
        } else if (n >= 54) {
            for (int p = 56; p <= 109; ++p) want[size_t(p - 1)] = '-';
        } else if (n > 0) {
            for (int p = 56; p <= 54 + n; ++p) want[size_t(p - 1)] = '-';
            want[size_t(54 + n)] = 'X';
        }
        EXPECT_EQ(deviation_bar(n), want);
    }
    EXPECT_EQ(deviation_bar(-1).substr(52, 4), " XI ");
    EXPECT_EQ(deviation_bar(1).substr(53, 3), " IX");
    EXPECT_EQ(deviation_bar(0).find_first_not_of(' '), 54u);
}

TEST(RevovCharts, ShareBars) {
    EXPECT_EQ(share_bar(1.0f), "**********");
    EXPECT_EQ(share_bar(0.04f), "          ");
    EXPECT_EQ(share_bar(0.46f), "*****     ");
    EXPECT_EQ(share_bar(2.0f), "**********");
}

TEST(RevovOutput, FieldsOfTheOutputCases) {
    EXPECT_EQ(distance_field(1.23456f), 12345);
    EXPECT_EQ(distance_field(99999.5f), 999995000);
    EXPECT_EQ(distance_field(100000.0f), std::nullopt);
    EXPECT_EQ(distance_field(3.0e9f), std::nullopt);
    EXPECT_EQ(copied_integer(3.75, 1), 38);
    EXPECT_EQ(copied_integer(-3.75, 1), -38);
    EXPECT_EQ(copied_integer(3, 0), 3);
    // A large value keeps its scale, so that it reads back as itself.
    EXPECT_EQ(copied_integer(1500000, 1), 15000000);
}

TEST(RevovReports, QualityBarsAndClasses) {
    EXPECT_EQ(quality_bar(0.0f), " ");
    EXPECT_EQ(quality_bar(0.456f), " *****");
    EXPECT_EQ(quality_bar(1.9f), " *******************");
    const std::vector<float> limits{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(distance_class(limits, 0.5f), 1);
    EXPECT_EQ(distance_class(limits, 1.0f), 2);  // on a limit: the class above
    EXPECT_EQ(distance_class(limits, 13.99f), 14);
    EXPECT_EQ(distance_class(limits, 14.0f), 15);
    EXPECT_EQ(distance_class(limits, 99.0f), 15);
}

class RevovTransitions : public testing::ServiceFixture {};

TEST_F(RevovTransitions, FractionalWeightsAreSummedBeforeTruncation) {
    // Every cell below 1: the totals are the sums truncated, the shares of the sums.
    const std::vector<float> weights{0.4f, 0.3f, 0.2f, 0.6f};
    const std::vector<int32_t> labels{1, 2};
    print_transitions({2, weights, labels, 1, 2});
    const auto lines = printed_messages();
    const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has(as_printed(format_message(msg::kRevTransitionTotals, {1, 0, 0}))));
    EXPECT_TRUE(has("            1        0       0       0"));
    EXPECT_TRUE(has("           o/o   46.67   66.67   33.33"));
    EXPECT_TRUE(has(as_printed(format_message(msg::kRevStableShare, {66.666672f}))));
    // No weight at all: shares 0, no division.
    clear_listing();
    const std::vector<float> none{0, 0, 0, 0};
    print_transitions({2, none, labels, 1, 2});
    const auto empty = printed_messages();
    EXPECT_NE(std::find(empty.begin(), empty.end(), "           o/o    0.00    0.00    0.00"), empty.end());
    EXPECT_NE(std::find(empty.begin(), empty.end(), as_printed(format_message(msg::kRevStableShare, {0.0f}))),
              empty.end());
}

}  // namespace
}  // namespace korva::revov
