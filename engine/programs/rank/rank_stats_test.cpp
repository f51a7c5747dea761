// RANK's formulas against values computed independently in R (testdata/rank_reference.R) for a
// weighted four-alternative fixture with a tie, and against hand cases: two alternatives, a
// cycle, a pair nobody ranks apart, and the single-precision concordance level; the relation
// against the cases' weights added one by one in single precision, bit for bit. The cases are
// on work units of the memory files.
#include "engine/programs/rank/rank_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/files/testing/test_services.h"

namespace korva::rank {
namespace {

constexpr int kFirstUnit = 20, kLastUnit = 59;

// Each RANK formula test with work units whose files are in memory.
class RankStats : public ::testing::Test {
protected:
    RankStats() {
        for (int unit = kFirstUnit; unit <= kLastUnit; ++unit)
            services.unit_files[unit] = "RANKS" + std::to_string(unit) + ".TMP";
    }
    TestServices services;
};

// A work unit for the next cases: none of a test's cases share one.
int next_unit() {
    static int unit = kLastUnit;
    unit = unit == kLastUnit ? kFirstUnit : unit + 1;
    return unit;
}

// Cases of n alternatives on their own work unit.
RankedCases no_cases(int32_t n) {
    RankedCases c;
    c.n = n;
    c.open(next_unit());
    return c;
}

using Values = std::vector<double>;

const Values& reference(const std::string& label) {
    static const std::map<std::string, Values> all = {
#include "engine/programs/rank/testdata/rank_reference.inc"
    };
    return all.at(label);
}

constexpr double kTolerance = 2e-6;

RankedCases reference_cases() {
    RankedCases c = no_cases(4);
    const Values& w = reference("weights");
    const Values& r = reference("ranks");
    for (size_t k = 0; k < w.size(); ++k) {
        std::vector<float> ranks;
        for (size_t i = 0; i < 4; ++i) ranks.push_back(float(r[k * 4 + i]));
        c.add(float(w[k]), ranks);
    }
    return c;
}

float total(const RankedCases& c) {
    float t = 0;
    c.for_each_case([&](float w, std::span<const float>) { t += w; });
    return t;
}

void expect_square(const Square& got, const Values& want, const std::string& what) {
    ASSERT_EQ(got.v.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got.v[k], want[k], kTolerance) << what << " " << k;
}

RankedCases cases_of(int32_t n, const std::vector<std::vector<float>>& rows) {
    RankedCases c = no_cases(n);
    for (const auto& r : rows) c.add(1.0f, r);
    return c;
}

TEST_F(RankStats, RelationAndIndicesAgreeWithR) {
    const RankedCases c = reference_cases();
    for (const std::string kind : {"strict", "weak"}) {
        const Square p = preference_relation(c, kind == "weak", total(c));
        expect_square(p, reference(kind + " P"), kind);
        const RelationIndices i = relation_indices(p, false);
        ASSERT_TRUE(i.has_pairs);
        EXPECT_NEAR(i.h, reference(kind + " indices")[0], kTolerance) << kind;
        EXPECT_NEAR(i.l, reference(kind + " indices")[1], kTolerance) << kind;
        const RelationProperties r = relation_properties(p);
        EXPECT_TRUE(r.fuzzy);
        EXPECT_EQ(r.reflexive, kind == "weak");
        EXPECT_EQ(r.irreflexive, kind == "strict");
        EXPECT_FALSE(r.symmetric);
    }
}

TEST_F(RankStats, LayersAgreeWithR) {
    const RankedCases c = reference_cases();
    const Square p = preference_relation(c, false, total(c));
    const Layers l = non_dominated_layers(p);
    ASSERT_EQ(l.layers.size(), size_t(reference("layer count")[0]));
    for (size_t k = 0; k < l.layers.size(); ++k) {
        const std::string at = "layer " + std::to_string(k + 1);
        const Values& nd = reference(at + " nd");
        for (size_t j = 0; j < nd.size(); ++j)
            EXPECT_NEAR(l.layers[k].degrees[j], nd[j], kTolerance) << at << " alternative " << j;
        EXPECT_NEAR(l.layers[k].m, reference(at + " m")[0], kTolerance) << at;
        const Values& members = reference(at + " members");
        ASSERT_EQ(l.layers[k].members.size(), members.size()) << at;
        for (size_t j = 0; j < members.size(); ++j)
            EXPECT_EQ(l.layers[k].members[j], int32_t(members[j])) << at;
    }
    const RelationIndices ordered = relation_indices(reordered(p, l.order), true);
    EXPECT_NEAR(ordered.h, reference("layer indices")[0], kTolerance);
    EXPECT_NEAR(ordered.l, reference("layer indices")[1], kTolerance);
}

TEST_F(RankStats, PositionMatrixAgreesWithR) {
    const RankedCases c = reference_cases();
    const Square p = preference_relation(c, false, total(c));
    const struct {
        const char* label;
        Square q;
    } cases[] = {{"positions", p}, {"normalised positions", normalised(p)}};
    expect_square(normalised(p), reference("normalised"), "normalised");
    for (const auto& k : cases) {
        const PositionMatrix m = position_matrix(k.q);
        expect_square(m.x, reference(k.label), k.label);
        for (int32_t a = 0; a < 4; ++a) {
            float row = -10, column = -10;
            for (int32_t q = 0; q < 4; ++q) {
                row = std::max(row, m.x.at(a, q));
                column = std::max(column, m.x.at(q, a));
            }
            EXPECT_FLOAT_EQ(m.row_max[size_t(a)], row) << k.label;
            EXPECT_FLOAT_EQ(m.column_max[size_t(a)], column) << k.label;
        }
    }
}

TEST_F(RankStats, ClassesAgreeWithR) {
    const RankedCases c = reference_cases();
    const struct {
        const char* label;
        OutrankingThresholds t;
        ClassEnd end;
    } rows[] = {{"classes default", {1, 51, 2, 10}, ClassEnd::Complete},
                {"classes loose", {1, 40, 3, 30}, ClassEnd::Cycle}};
    for (const auto& row : rows) {
        const Classes got = outranking_classes(outranking(c, row.t));
        EXPECT_EQ(got.end, row.end) << row.label;
        std::vector<int32_t> class_of(4, 0);
        for (size_t k = 0; k < got.classes.size(); ++k)
            for (int32_t a : got.classes[k]) class_of[size_t(a)] = int32_t(k + 1);
        const Values& want = reference(row.label);
        for (size_t a = 0; a < 4; ++a) EXPECT_EQ(class_of[a], int32_t(want[a])) << row.label << " " << a;
        for (int32_t a : got.left) EXPECT_EQ(want[size_t(a)], 0) << row.label;
    }
}

TEST_F(RankStats, TwoAlternativesAllPreferringTheFirst) {
    const RankedCases c = cases_of(2, {{1, 2}, {1, 2}, {1, 2}});
    const Square p = preference_relation(c, false, 3);
    EXPECT_EQ(p.at(0, 1), 1.0f);
    EXPECT_EQ(p.at(1, 0), 0.0f);
    const RelationProperties r = relation_properties(p);
    EXPECT_FALSE(r.fuzzy);
    EXPECT_TRUE(r.antisymmetric);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.irreflexive);
    const RelationIndices i = relation_indices(p, false);
    EXPECT_FLOAT_EQ(i.h, 1);
    EXPECT_FLOAT_EQ(i.l, 1);
    const Layers l = non_dominated_layers(p);
    ASSERT_EQ(l.layers.size(), 2u);
    EXPECT_EQ(l.layers[0].members, std::vector<int32_t>{0});
    EXPECT_EQ(l.layers[1].members, std::vector<int32_t>{1});
    EXPECT_FLOAT_EQ(l.layers[0].m, 1);
    EXPECT_FLOAT_EQ(l.layers[1].m, 1);
    EXPECT_FLOAT_EQ(l.layers[1].degrees[0], kPlacedDegree);
}

TEST_F(RankStats, OneAlternativeGivesAnEmptyStrictRelation) {
    const Square p = preference_relation(cases_of(1, {{1}, {1}}), false, 2);
    EXPECT_LT(relation_properties(p).sum, 0.00001f);
    EXPECT_TRUE(relation_properties(preference_relation(cases_of(1, {{1}}), true, 1)).reflexive);
}

TEST_F(RankStats, ACycleIsOneLayerAndNoClass) {
    // Three equal blocks of a cycle: a > b > c, b > c > a, c > a > b.
    const RankedCases c = cases_of(3, {{1, 2, 3}, {3, 1, 2}, {2, 3, 1}});
    const Square p = preference_relation(c, false, 3);
    const Layers l = non_dominated_layers(p);
    ASSERT_EQ(l.layers.size(), 1u);
    EXPECT_EQ(l.layers[0].members, (std::vector<int32_t>{0, 1, 2}));
    // Each is ranked above the next by two of three, and never by two places the other way
    // without a third: a cycle of outranking at 60 percent.
    const Classes none = outranking_classes(outranking(c, {1, 60, 2, 40}));
    EXPECT_EQ(none.end, ClassEnd::NoFirstClass);
    EXPECT_EQ(none.left, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(RankStats, ACycleLeftAfterAClass) {
    // d is ranked last by everyone; a, b, c cycle above it.
    const RankedCases c = cases_of(4, {{1, 2, 3, 4}, {3, 1, 2, 4}, {2, 3, 1, 4}});
    const Classes got = outranking_classes(outranking(c, {1, 60, 2, 40}));
    EXPECT_EQ(got.end, ClassEnd::NoFirstClass);
    // The reverse: a first for everyone, then the cycle.
    const RankedCases d = cases_of(4, {{1, 2, 3, 4}, {1, 4, 2, 3}, {1, 3, 4, 2}});
    const Classes after = outranking_classes(outranking(d, {1, 60, 2, 40}));
    EXPECT_EQ(after.end, ClassEnd::Cycle);
    ASSERT_EQ(after.classes.size(), 1u);
    EXPECT_EQ(after.classes[0], std::vector<int32_t>{0});
    EXPECT_EQ(after.left, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(RankStats, NormalisingLeavesAZeroPairAtZero) {
    // Everyone ties b and c under strict preferences.
    const RankedCases c = cases_of(3, {{1, 2, 2}, {1, 2, 2}, {3, 1, 1}});
    const Square q = normalised(preference_relation(c, false, 3));
    EXPECT_EQ(q.at(1, 2), 0.0f);
    EXPECT_EQ(q.at(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(q.at(0, 1) + q.at(1, 0), 1.0f);
}

TEST_F(RankStats, FiftyOneOfAHundredPassAConcordanceOfFiftyOne) {
    // 51 cases rank a above b, 49 tie them: a outranks b at the default thresholds.
    RankedCases c = no_cases(2);
    for (int k = 0; k < 100; ++k) c.add(1.0f, k < 51 ? std::vector<float>{1, 2} : std::vector<float>{1, 1});
    const auto outranks = outranking(c, {});
    EXPECT_TRUE(outranks[0][1]);
    EXPECT_FALSE(outranks[1][0]);
    const Classes got = outranking_classes(outranks);
    ASSERT_EQ(got.classes.size(), 2u);
    EXPECT_EQ(got.end, ClassEnd::Complete);
}

TEST_F(RankStats, NegativeConcordanceLevelMakesEveryAlternativeOutrankItself) {
    const RankedCases c = cases_of(2, {{1, 2}});
    const Classes got = outranking_classes(outranking(c, {1, -1, 2, 0}));
    EXPECT_EQ(got.end, ClassEnd::NoFirstClass);
}

// The relation as the shares of the cases' weights added one case after another in single
// precision.
Square relation_case_by_case(const RankedCases& c, bool weak, float tolerance_weight) {
    const float tolerance = 0.1f / tolerance_weight;
    Square m(c.n);
    float total = 0;
    c.for_each_case([&](float w, std::span<const float> r) {
        total += w;
        for (int32_t i = 0; i < c.n; ++i)
            for (int32_t j = 0; j < c.n; ++j) {
                const float d = r[size_t(i)] - r[size_t(j)];
                if ((weak && std::fabs(d) < tolerance) || d <= -0.00001f) m.at(i, j) += w;
            }
    });
    for (float& x : m.v) x /= total;
    return m;
}

TEST_F(RankStats, TheRelationIsTheCasesAddedOneByOneBitForBit) {
    // Few alternatives (their rank vectors counted one by one) and more of them, with ties.
    for (const int32_t n : {2, 5, 8}) {
        SCOPED_TRACE(n);
        std::mt19937 random(static_cast<unsigned>(n));
        RankedCases c = no_cases(n);
        for (int k = 0; k < 5000; ++k) {
            std::vector<float> ranks;
            for (int32_t i = 0; i < n; ++i) ranks.push_back(float(1 + random() % unsigned(n)));
            c.add(float(1 + random() % 9), ranks);
        }
        for (const bool weak : {false, true}) {
            const Square got = preference_relation(c, weak, total(c));
            const Square want = relation_case_by_case(c, weak, total(c));
            ASSERT_EQ(got.v.size(), want.v.size());
            EXPECT_EQ(std::memcmp(got.v.data(), want.v.data(), got.v.size() * sizeof(float)), 0);
        }
    }
}

TEST_F(RankStats, WeightsPastWhatSinglePrecisionCountsAreAddedCaseByCase) {
    // 2^24 and 1 add to 2^24 in single precision: a prefers b by all the weight there is.
    const RankedCases c = [] {
        RankedCases r = no_cases(2);
        r.add(16777216.0f, std::vector<float>{1, 2});
        r.add(1.0f, std::vector<float>{1, 2});
        r.add(1.0f, std::vector<float>{2, 1});
        return r;
    }();
    const Square p = preference_relation(c, false, total(c));
    EXPECT_EQ(p.at(0, 1), 1.0f);
    EXPECT_EQ(p.at(1, 0), 1.0f / 16777216.0f);
    const Square want = relation_case_by_case(c, false, total(c));
    EXPECT_EQ(std::memcmp(p.v.data(), want.v.data(), p.v.size() * sizeof(float)), 0);
}

TEST_F(RankStats, NoOutrankingPutsEveryAlternativeInOneClass) {
    const RankedCases c = cases_of(2, {{1, 2}, {2, 1}});
    EXPECT_EQ(outranking_classes(outranking(c, {})).end, ClassEnd::OneClass);
}

}  // namespace
}  // namespace korva::rank

namespace korva::rank {
namespace {

TEST_F(RankStats, PropertiesOfHandMatrices) {
    // Shares no rank data gives: a half on the diagonal, a symmetric fuzzy pair, a share above 1.
    Square half(2);
    half.v = {0.5f, 0.5f, 0.5f, 0.5f};
    const RelationProperties h = relation_properties(half);
    EXPECT_FALSE(h.reflexive);
    EXPECT_FALSE(h.irreflexive);
    EXPECT_TRUE(h.symmetric);
    EXPECT_TRUE(h.fuzzy);
    EXPECT_FALSE(h.antisymmetric);
    Square over(2);
    over.v = {0, 1.5f, 0, 0};
    EXPECT_TRUE(relation_properties(over).out_of_range);
    EXPECT_FALSE(relation_indices(Square(1), false).has_pairs);
}

}  // namespace
}  // namespace korva::rank
