// The pair comparison over levels, the counting of every pair once with 32-bit counts, the
// counters of the ordering codes and the scores they make.
#include "engine/programs/rivova/rivova_compare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/programs/rivova/rivova_state.h"

namespace korva::rivova {
namespace {

constexpr int32_t kMissing = 1 << 30;  // marks a passed-over value in the fixtures below

// Cases given case by case (values in level order, kMissing passed over).
ComparedCases cases_of(const std::vector<int32_t>& level_sizes,
                       const std::vector<std::vector<int32_t>>& rows) {
    ComparedCases c;
    c.n = int32_t(rows.size());
    c.level_sizes = level_sizes;
    const size_t variables = rows.empty() ? 0 : rows[0].size();
    c.values.resize(variables * rows.size());
    c.valid.resize(c.values.size());
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t v = 0; v < variables; ++v) {
            const bool missing = rows[i][v] == kMissing;
            c.values[v * rows.size() + i] = missing ? 0 : rows[i][v];
            c.valid[v * rows.size() + i] = missing ? 0 : -1;
        }
    return c;
}

TEST(RivovaCompare, LevelsDecideInTurn) {
    struct Row {
        std::string what;
        std::vector<int32_t> levels;
        std::vector<int32_t> a, b;
        int32_t outcome;
    };
    const std::vector<Row> rows = {
        {"a tie on level 1 leaves it to level 2", {1, 1}, {3, 1}, {3, 5}, kSmaller},
        {"level 1 decides before level 2", {1, 1}, {4, 1}, {3, 5}, kLarger},
        {"differences of both signs on one level", {2}, {4, 1}, {3, 5}, kIncomparable},
        {"larger on one and equal on the other", {2}, {4, 5}, {3, 5}, kLarger},
        {"equal everywhere", {1, 2}, {2, 7, 7}, {2, 7, 7}, kTie},
        {"a missing value is passed over", {2}, {kMissing, 1}, {9, 2}, kSmaller},
        {"nothing left to compare", {1, 1}, {kMissing, 4}, {3, kMissing}, kIncomparable},
        {"incomparable on level 1 stops", {2, 1}, {1, 2, 0}, {2, 1, 9}, kIncomparable},
    };
    for (const Row& r : rows) {
        const ComparedCases c = cases_of(r.levels, {r.a, r.b});
        EXPECT_EQ(compare_pair(c, 0, 1), r.outcome) << r.what;
    }
}

// The counts straight from compare_pair over all ordered pairs.
PairCounts counted_one_by_one(const ComparedCases& c) {
    PairCounts k(c.n);
    for (int32_t a = 0; a < c.n; ++a)
        for (int32_t b = 0; b < c.n; ++b) {
            const int32_t r = compare_pair(c, a, b);
            k.larger[size_t(a)] += r == kLarger;
            k.smaller[size_t(a)] += r == kSmaller;
            k.tied[size_t(a)] += r == kTie;
        }
    return k;
}

TEST(RivovaCompare, CountingInPartsMatchesEveryPairOneByOne) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> value(0, 4);
    std::vector<std::vector<int32_t>> rows;
    // More cases than one chunk of the loop, with ties, missing values and incomparable pairs.
    for (int i = 0; i < 700; ++i) {
        std::vector<int32_t> row;
        for (int v = 0; v < 3; ++v) row.push_back(value(random) == 0 ? kMissing : value(random));
        rows.push_back(row);
    }
    const ComparedCases c = cases_of({1, 2}, rows);
    PairCounts in_parts(c.n);
    count_pairs(c, 0, 195, in_parts);
    count_pairs(c, 195, 400, in_parts);
    count_pairs(c, 400, c.n, in_parts);
    const PairCounts want = counted_one_by_one(c);
    EXPECT_EQ(in_parts.larger, want.larger);
    EXPECT_EQ(in_parts.smaller, want.smaller);
    EXPECT_EQ(in_parts.tied, want.tied);
}

TEST(RivovaCompare, CountsGoBeyondSixteenBits) {
    constexpr int32_t kCases = 33000;
    std::vector<std::vector<int32_t>> rows;
    for (int32_t i = 0; i < kCases; ++i) rows.push_back({i % 2 == 0 ? 5 : 6});
    const ComparedCases c = cases_of({1}, rows);
    PairCounts k(c.n);
    // The last two cases meet every other case as the later one of a pair, so counting from
    // them alone gives their whole counts without the other half-billion pairs.
    const int32_t fives = kCases - 2, sixes = kCases - 1;
    count_pairs(c, fives, c.n, k);
    EXPECT_EQ(k.tied[fives], kCases / 2);
    EXPECT_EQ(k.smaller[fives], kCases / 2);
    EXPECT_EQ(k.larger[sixes], kCases / 2);
    EXPECT_EQ(k.larger[sixes] + k.tied[sixes], kCases);
    const std::array<int32_t, 2> deea =
        score_counters(kDeea, k.larger[sixes], k.smaller[sixes], k.tied[sixes]);
    EXPECT_EQ(deea[0], kCases);
    EXPECT_EQ(scaled_score(100, deea[0], kCases), 100);
}

TEST(RivovaCompare, CountersOfTheOrderingCodes) {
    // larger 3, smaller 2, tied 4 (the case itself included).
    struct Row {
        int32_t code;
        int32_t s, s2;
    };
    const std::vector<Row> rows = {
        {kAsea, 6, 0}, {kAsca, 2, 0}, {kDeea, 7, 0}, {kDesa, 3, 0},
        {kAser, 3, 9}, {kAscr, 7, 9}, {kDeer, 7, 9}, {kDesr, 3, 9},
    };
    for (const Row& r : rows) {
        const std::array<int32_t, 2> got = score_counters(r.code, 3, 2, 4);
        EXPECT_EQ(got[0], r.s) << r.code;
        EXPECT_EQ(got[1], r.s2) << r.code;
    }
}

TEST(RivovaCompare, ScoresRoundHalvesUp) {
    EXPECT_EQ(scaled_score(100, 2, 3), 67);
    EXPECT_EQ(scaled_score(100, 1, 3), 33);
    EXPECT_EQ(scaled_score(100, 1, 8), 13);
    EXPECT_EQ(scaled_score(1000, 1, 1500), 1);
    EXPECT_EQ(scaled_score(100, 0, 1), 0);
}

}  // namespace
}  // namespace korva::rivova
