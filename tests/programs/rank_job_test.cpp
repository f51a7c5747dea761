// RANK jobs: the weighted four-alternative fixture against R (relation, indices, layers,
// position matrix, classes; values from engine/programs/rank/testdata/rank_reference.R), the
// small fixtures of two alternatives, one alternative, a cycle and a pair nobody ranks apart,
// the ranks of choice codes and their data errors, the single-precision concordance level, and
// the errors that fail the step.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/printed_values.h"

namespace korva::jobtest::rank_job {
namespace {

using Numbers = std::vector<double>;

const Numbers& reference(const std::string& label) {
    static const std::map<std::string, Numbers> all = {
#include "engine/programs/rank/testdata/rank_reference.inc"
    };
    return all.at(label);
}

constexpr int kAlternatives = 4;

// Values printed with 4 decimals, as the relation rows and the support values are.
void expect_four_decimals(double got, double want, const std::string& what) {
    expect_printed_within(got, want, 4, 0, what);
}

class RankJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // V1-V4 the ranks of ALTA-ALTD, V5 the weight, V6 alphabetic, V7 a weight of 0.
    void reference_dataset() {
        const Numbers& w = reference("weights");
        const Numbers& r = reference("ranks");
        std::vector<std::string> data;
        for (size_t k = 0; k < w.size(); ++k) {
            std::string line;
            for (size_t i = 0; i < kAlternatives; ++i) line += std::to_string(int(r[k * 4 + i]));
            data.push_back(line + std::to_string(int(w[k])) + "X0");
        }
        input_dataset(job, {descriptor(1, 7), t_record(1, "ALTA", 1, 1), t_record(2, "ALTB", 2, 1),
                            t_record(3, "ALTC", 3, 1), t_record(4, "ALTD", 4, 1),
                            t_record(5, "WEIGHT", 5, 1), t_record(6, "LETTER", 6, 1, "", "1"),
                            t_record(7, "ZERO", 7, 1)},
                      data);
    }

    // Variables V1..V<count> of width 1 holding the given lines; MD1 9 on each.
    void digits_dataset(int count, const std::vector<std::string>& data,
                        const std::vector<std::string>& labels = {}) {
        std::vector<std::string> dictionary = {descriptor(1, count)};
        for (int v = 1; v <= count; ++v) {
            dictionary.push_back(t_record(v, "CHOICE" + std::to_string(v), v, 1, "", "", "9"));
            if (v == 1)
                for (size_t k = 0; k < labels.size(); ++k)
                    if (!labels[k].empty()) dictionary.push_back(c_record(1, int(k), labels[k]));
        }
        input_dataset(job, dictionary, data);
    }

    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN RANK", "$SETUP", "RANK TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// The numbers of the count printed lines after the line at.
std::vector<Numbers> rows_after(const Listing& l, int at, int count) {
    std::vector<Numbers> out;
    for (int k = at + 1; k <= at + count && k < int(l.lines.size()); ++k)
        out.push_back(numbers_of(l.lines[size_t(k)]));
    return out;
}

// The numbers of every printed line that begins with prefix, from line from on.
std::vector<Numbers> prefixed(const Listing& l, const std::string& prefix, int from = 0) {
    std::vector<Numbers> out;
    for (int k = std::max(from, 0); k < int(l.lines.size()); ++k)
        if (l.lines[size_t(k)].rfind(prefix, 0) == 0)
            out.push_back(numbers_of(l.lines[size_t(k)].substr(prefix.size())));
    return out;
}

std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

TEST_F(RankJob, WeightedRelationLayersAndPositionsAgreeWithR) {
    reference_dataset();
    const Listing l =
        run({"DATA=RANK WEIG=V5 VARS=(V1-V4) METH=(NOND,RANK,NOCL)"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int heading = l.find(message_line(msg::kRnkRelationHeading));
    ASSERT_GE(heading, 0) << dump(l);
    const std::vector<Numbers> p = rows_after(l, heading, kAlternatives);
    const Numbers& want = reference("strict P");
    for (int i = 0; i < kAlternatives; ++i) {
        ASSERT_EQ(p[size_t(i)].size(), size_t(kAlternatives)) << i;
        for (int j = 0; j < kAlternatives; ++j)
            expect_four_decimals(p[size_t(i)][size_t(j)], want[size_t(i * 4 + j)], "P");
    }
    EXPECT_TRUE(l.has(message_line(msg::kRnkIrreflexive)));
    EXPECT_TRUE(l.has(message_line(msg::kRnkFuzzy)));
    EXPECT_TRUE(l.has(message_line(msg::kRnkComplete)) == false);
    const Numbers indices = numbers_of(l.lines[size_t(l.find_prefix(" Index of dominance"))]);
    ASSERT_EQ(indices.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        expect_printed_within(indices[k], reference("strict indices")[k], 5, 0, "indices");

    // The layers: the ND line of each round, and its members.
    const std::vector<Numbers> nd = prefixed(l, " ND  ");
    ASSERT_EQ(nd.size(), size_t(reference("layer count")[0]));
    for (size_t k = 0; k < nd.size(); ++k) {
        const std::string at = "layer " + std::to_string(k + 1);
        ASSERT_EQ(nd[k].size(), size_t(kAlternatives)) << at;
        for (size_t j = 0; j < nd[k].size(); ++j)
            expect_four_decimals(nd[k][j], reference(at + " nd")[j], at);
        const int layer = l.find(message_line(msg::kRnkLayer, {int32_t(k + 1), 1.0f}));
        ASSERT_GE(layer, 0) << at;
        const Numbers members = numbers_of(l.lines[size_t(layer + 1)]);
        ASSERT_EQ(members.size(), 1u) << at;
        EXPECT_EQ(members[0], reference(at + " members")[0] + 1) << at;  // codes are V numbers
    }
    const Numbers ordered = numbers_of(l.lines[size_t(l.find_prefix(" In the order of the layers"))]);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_NEAR(ordered[0], reference("layer indices")[0], 0.000005);

    // The position matrix by alternative: support at t = 1..n is X(k, n - t + 1).
    const int by_alternative = l.find(message_line(msg::kRnkByAlternative));
    ASSERT_GE(by_alternative, 0);
    const std::vector<Numbers> support = prefixed(l, " Support ", by_alternative);
    ASSERT_EQ(support.size(), size_t(2 * kAlternatives));
    const Numbers& x = reference("positions");
    for (int k = 0; k < kAlternatives; ++k) {
        ASSERT_EQ(support[size_t(k)].size(), size_t(kAlternatives));
        for (int t = 1; t <= kAlternatives; ++t)
            expect_four_decimals(support[size_t(k)][size_t(t - 1)],
                                 x[size_t(k * 4 + kAlternatives - t)], "X by alternative");
    }
    // By position: position t lists X(1..n, n - t + 1).
    for (int t = 1; t <= kAlternatives; ++t)
        for (int k = 0; k < kAlternatives; ++k)
            expect_four_decimals(support[size_t(kAlternatives + t - 1)][size_t(k)],
                                 x[size_t(k * 4 + kAlternatives - t)], "X by position");
}

TEST_F(RankJob, WeakRelationIsReflexiveAndClassesAgreeWithR) {
    reference_dataset();
    const Listing l = run({"DATA=RANK PREF=WEAK WEIG=V5 VARS=(V1-V4) METH=(NOND)",
                           "DCON=1 PCON=51 DDIS=2 PDIS=10", "PCON=40 DDIS=3 PDIS=30"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int heading = l.find(message_line(msg::kRnkRelationHeading));
    const std::vector<Numbers> p = rows_after(l, heading, kAlternatives);
    for (int i = 0; i < kAlternatives; ++i)
        for (int j = 0; j < kAlternatives; ++j)
            expect_four_decimals(p[size_t(i)][size_t(j)], reference("weak P")[size_t(i * 4 + j)], "weak P");
    EXPECT_TRUE(l.has(message_line(msg::kRnkReflexive)));
    EXPECT_FALSE(l.has(message_line(msg::kRnkIrreflexive)));
    // Two statements, two sections, each with its own thresholds.
    for (int c = 1; c <= 2; ++c)
        EXPECT_EQ(l.markup_count("Sname=\"" + text_line(msg::kRnkClassesStatement) + right(c, 4) + "\""), 1) << c;
    EXPECT_TRUE(l.has(message_line(msg::kRnkConcordanceLevel, {40})));
    // Default thresholds: classes {ALTB, ALTD}, {ALTA}, {ALTC}.
    const int second = l.find(message_line(msg::kRnkConcordanceLevel, {40}));
    const Numbers& classes = reference("classes default");
    for (int c = 1; c <= 3; ++c) {
        const int at = l.find(message_line(msg::kRnkClass, {c}));
        ASSERT_GE(at, 0) << c;
        ASSERT_LT(at, second) << c;
        std::vector<double> members;
        for (int k = 0; k < kAlternatives; ++k)
            if (classes[size_t(k)] == c) members.push_back(k + 1);
        const Numbers printed = numbers_of(l.lines[size_t(at + 2)]);
        ASSERT_EQ(printed.size(), members.size()) << c;
        for (size_t m = 0; m < members.size(); ++m) EXPECT_EQ(printed[m], members[m]) << c;
    }
    // The loose statement classes ALTB alone and leaves a cycle of the others.
    const int left = l.find(message_line(msg::kRnkNoFurtherClass), second);
    ASSERT_GE(left, 0) << dump(l);
    EXPECT_EQ(numbers_of(l.lines[size_t(left + 2)]), (Numbers{1, 3, 4}));
}

TEST_F(RankJob, TwoAlternativesStrict) {
    digits_dataset(2, {"12", "12", "12"});
    const Listing l = run({"DATA=RANK VARS=(V1,V2) METH=(NOND,NOCL)"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int heading = l.find(message_line(msg::kRnkRelationHeading));
    EXPECT_EQ(rows_after(l, heading, 2), (std::vector<Numbers>{{0, 1}, {0, 0}}));
    for (int32_t m : {msg::kRnkCrisp, msg::kRnkAntisymmetric, msg::kRnkIrreflexive,
                      msg::kRnkComplete})
        EXPECT_TRUE(l.has(message_line(m))) << m;
    EXPECT_TRUE(l.has(message_line(msg::kRnkIndices, {1.0f, 1.0f, 1.0f})));
    EXPECT_TRUE(l.has(message_line(msg::kRnkLayer, {1, 1.0f})));
    EXPECT_TRUE(l.has(message_line(msg::kRnkLayer, {2, 1.0f})));
    EXPECT_FALSE(l.has(message_line(msg::kRnkLayer, {3, 1.0f})));
    // The second round shows the placed first alternative as 100001.
    const std::vector<Numbers> nd = prefixed(l, " ND  ");
    ASSERT_EQ(nd.size(), 2u);
    EXPECT_EQ(nd[1], (Numbers{100001, 1}));
}

TEST_F(RankJob, OneAlternativeGivesAnEmptyRelationAndTheStepFails) {
    digits_dataset(1, {"1", "1"});
    const Listing l = run({"DATA=RANK VARS=(V1) METH=(NOND,NOCL)"});
    // The layers asked for are left out: return code 16.
    EXPECT_TRUE(l.has(step_failed("RANK"))) << dump(l);
    EXPECT_TRUE(l.has(message_line(msg::kRnkEmptyRelation)));
    // Its error block and the one of the step's end.
    EXPECT_EQ(l.markup_count("Elevel=2"), 2);
    EXPECT_LT(l.find_prefix(" ND  "), 0);
}

TEST_F(RankJob, ACycleIsOneLayerAndNoClass) {
    digits_dataset(3, {"123", "312", "231"});
    const Listing l = run({"DATA=RANK VARS=(V1-V3) METH=(NOND)", "PCON=60 PDIS=40"});
    // No class can be formed: the classes asked for are left out, return code 16.
    ASSERT_TRUE(l.has(step_failed("RANK"))) << dump(l);
    // Each is dominated by a third: one layer at 2/3.
    EXPECT_TRUE(l.has(message_line(msg::kRnkLayer, {1, 2.0f / 3})));
    EXPECT_EQ(prefixed(l, " ND  ").size(), 1u);
    EXPECT_TRUE(l.has(message_line(msg::kRnkNoFirstClass)));
}

TEST_F(RankJob, ACycleLeftAfterOneClass) {
    digits_dataset(4, {"1234", "1423", "1342"});
    const Listing l = run({"DATA=RANK VARS=(V1-V4)", "PCON=60 PDIS=40"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    EXPECT_TRUE(l.has(message_line(msg::kRnkClass, {1})));
    const int left = l.find(message_line(msg::kRnkNoFurtherClass));
    ASSERT_GE(left, 0) << dump(l);
    EXPECT_EQ(numbers_of(l.lines[size_t(left + 2)]), (Numbers{2, 3, 4}));
    EXPECT_FALSE(l.has(message_line(msg::kRnkClass, {2})));
}

TEST_F(RankJob, NormalisingKeepsAPairNobodyRanksApart) {
    digits_dataset(3, {"122", "122", "311"});
    const Listing l = run({"DATA=RANK VARS=(V1-V3) METH=(RANK,NOCL) NORM=YES"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int at = l.find(message_line(msg::kRnkNormalisedRelation));
    ASSERT_GE(at, 0) << dump(l);
    const std::vector<Numbers> rows = rows_after(l, at + 1, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][2], 0);
    EXPECT_EQ(rows[2][1], 0);
    EXPECT_NEAR(rows[0][1] + rows[1][0], 1, 0.0001);
}

TEST_F(RankJob, ChoiceCodesRankedStrictAndWeak) {
    // Codes 7 and 3 chosen, the third position missing (9).
    digits_dataset(3, {"739", "739"}, {"", "", "", "THREE", "", "", "", "SEVEN"});
    const struct {
        const char* pref;
        std::vector<Numbers> rows;
    } cases[] = {
        {"STRI", {{0, 1, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}},
        {"WEAK", {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 1, 1, 1}}},
    };
    for (const auto& c : cases) {
        const Listing l = run({std::string("PREF=") + c.pref + " VARS=(V1-V3) METH=(NOND)",
                               "DCON=3 PCON=50 DDIS=9 PDIS=0"});
        ASSERT_TRUE(l.has(step_ended("RANK"))) << c.pref << dump(l);
        const int heading = l.find(message_line(msg::kRnkRelationHeading));
        EXPECT_EQ(rows_after(l, heading, 5), c.rows) << c.pref;
        // The unchosen alternatives are ranked 4: three places below the first choice.
        const int first = l.find(message_line(msg::kRnkClass, {1}));
        ASSERT_GE(first, 0) << c.pref << dump(l);
        const std::string& members = l.lines[size_t(first + 2)];
        EXPECT_EQ(numbers_of(members), (Numbers{7, 3})) << c.pref;
        EXPECT_LT(members.find("SEVEN"), members.find("THREE")) << c.pref;
        const int second = l.find(message_line(msg::kRnkClass, {2}));
        ASSERT_GE(second, 0) << c.pref;
        EXPECT_EQ(numbers_of(l.lines[size_t(second + 2)]), (Numbers{0, 0, 0})) << c.pref;
        EXPECT_TRUE(l.has(message_line(msg::kRnkUnfilledMember))) << c.pref;
    }
}

TEST_F(RankJob, ChoiceErrorsAreReportedAndTheRunGoesOn) {
    // Case 1 repeats 7; case 2 registers five codes; case 3 brings a sixth code alone.
    digits_dataset(5, {"77999", "12349", "69999"});
    const Listing l = run({"VARS=(V1-V5) METH=(NOND,NOCL)"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int repeat = l.find(message_line(msg::kRnkInvalidChoice, {7, 1}));
    const int too_many = l.find(message_line(msg::kRnkTooManyCodes, {6, 3}));
    const int invalid = l.find(message_line(msg::kRnkInvalidChoice, {6, 3}));
    const int none = l.find(message_line(msg::kRnkNoValidChoice, {3}));
    EXPECT_GE(repeat, 0) << dump(l);
    EXPECT_GT(too_many, repeat);
    EXPECT_GT(invalid, too_many);
    EXPECT_GT(none, invalid);
    // One section for all the data errors, named by the first error's kind.
    EXPECT_EQ(l.markup_count("Sname=\"" + text_line(msg::kRnkInvalidChoiceSection) + "\""), 1);
    EXPECT_EQ(l.markup_count("Sname=\"" + text_line(msg::kRnkTooManyCodesSection) + "\""), 0);
    EXPECT_EQ(l.markup_count("Elevel=1"), 4);
    EXPECT_TRUE(l.has(message_line(msg::kRnkCasesUsed, {2})));
    EXPECT_TRUE(l.has(message_line(msg::kRnkEndOfData, {3})));
}

TEST_F(RankJob, FiftyOneOfAHundredPassAConcordanceOfFiftyOne) {
    std::vector<std::string> data(51, "12");
    data.insert(data.end(), 49, "11");
    digits_dataset(2, data);
    const Listing l = run({"DATA=RANK VARS=(V1,V2)", "PCON=51", "PCON=52"});
    ASSERT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    const int second = l.find(message_line(msg::kRnkConcordanceLevel, {52}));
    ASSERT_GE(second, 0);
    const int two = l.find(message_line(msg::kRnkClass, {2}));
    EXPECT_GE(two, 0);
    EXPECT_LT(two, second);
    // At 52 percent nothing outranks: one class.
    EXPECT_GT(l.find(message_line(msg::kRnkOneClass)), second);
}

TEST_F(RankJob, CaseLimitStopsAfterTheCasesRead) {
    digits_dataset(2, {"12", "99", "21", "12"});
    const Listing l = run({"MAXC=3 DATA=RANK VARS=(V1,V2) METH=(NOND,NOCL)"});
    // The relation of the three cases is symmetric (RNK730): the layers are left out, rc 16.
    ASSERT_TRUE(l.has(step_failed("RANK"))) << dump(l);
    EXPECT_TRUE(l.has(message_line(msg::kRnkSymmetricRelation)));
    EXPECT_TRUE(l.has(message_line(msg::kRnkCaseLimit, {3})));
    EXPECT_TRUE(l.has(message_line(msg::kRnkCasesUsed, {3})));
    // The missing ranks become n: case 2 ties both alternatives at 2.
    const int heading = l.find(message_line(msg::kRnkRelationHeading));
    const std::vector<Numbers> p = rows_after(l, heading, 2);
    expect_four_decimals(p[0][1], 1.0 / 3, "P(1,2)");
    expect_four_decimals(p[1][0], 1.0 / 3, "P(2,1)");
}

struct ErrorCase {
    std::vector<std::string> statements;
    int32_t message;
};

TEST_F(RankJob, ErrorsFailTheStep) {
    reference_dataset();
    const ErrorCase cases[] = {
        {{"VARS=(V1,V2) METH=(NOCL)"}, msg::kRnkNothingToDo},
        {{"DATA=RANK"}, msg::kRnkNoVariables},
        {{"DATA=RANK WEIG=V5 VARS=(V1,V5)"}, msg::kRnkWeightIsData},
        {{}, msg::kRnkNoParameters},
        {{"NALT=2 VARS=(V1-V3)"}, msg::kRnkLimits},
        {{"NALT=0 VARS=(V1)"}, msg::kRnkLimits},
        {{"NALT=61 VARS=(V1)"}, msg::kRnkLimits},
        {{"DATA=RANK VARS=(V1-V61)"}, msg::kRnkLimits},
        {{"DATA=RANK WEIG=V5 VARS=(V1-V4,V7-V63)"}, msg::kRnkLimits},
        {{"DATA=RANK VARS=(V1,V6)"}, msg::kRnkAlphabetic},
        {{"DATA=RANK WEIG=V6 VARS=(V1,V2)"}, msg::kRnkAlphabetic},
        {{"DATA=RANK WEIG=V7 VARS=(V1-V4)", "PCON=51"}, msg::kRnkNoWeight},
        {{"DATA=RANK VARS=(V1-V4)"}, msg::kRnkNoClassStatement},
        {{"DATA=RANK VARS=(V1-V4)", "FOO=1"}, msg::kRnkNoValidClassStatement},
    };
    for (const ErrorCase& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("RANK"))) << c.message << dump(l);
        EXPECT_TRUE(l.has(message_line(c.message))) << c.message;
    }
    // An erroneous statement among good ones fails the step after the good ones are done.
    const Listing l = run({"DATA=RANK VARS=(V1-V4)", "FOO=1", "PCON=51"});
    EXPECT_TRUE(l.has(step_failed("RANK")));
    EXPECT_TRUE(l.has(message_line(msg::kRnkClass, {1})));
    EXPECT_FALSE(l.has(message_line(msg::kRnkNoValidClassStatement)));
}

TEST_F(RankJob, RelationErrorsLeaveOutTheOrderingsAndEndWithSixteen) {
    // Everyone ties the two alternatives: strict P is 0; weak P is all 1, symmetric. One
    // alternative under weak preferences leaves no pair. The classification still runs, and
    // the step ends with 16 for the orderings it left out.
    const struct {
        int count;
        const char* pref;
        int32_t message;
    } cases[] = {{2, "STRI", msg::kRnkEmptyRelation},
                 {2, "WEAK", msg::kRnkSymmetricRelation},
                 {1, "WEAK", msg::kRnkNoPairs}};
    for (const auto& c : cases) {
        digits_dataset(c.count, {"11", "22"});
        const std::string vars = c.count == 1 ? " VARS=(V1)" : " VARS=(V1,V2)";
        const Listing l =
            run({std::string("DATA=RANK PREF=") + c.pref + vars + " METH=(NOND,RANK)", "PCON=51"});
        EXPECT_TRUE(l.has(step_failed("RANK"))) << c.pref << dump(l);
        EXPECT_TRUE(l.has(message_line(c.message))) << c.pref;
        EXPECT_LT(l.find_prefix(" ND  "), 0) << c.pref;
        EXPECT_LT(l.find(message_line(msg::kRnkByAlternative)), 0) << c.pref;
        EXPECT_TRUE(l.has(message_line(msg::kRnkClassesHeading))) << c.pref;
    }
}

TEST_F(RankJob, CaseLimitZeroChecksOnly) {
    reference_dataset();
    const Listing l = run({"MAXC=0 DATA=RANK VARS=(V1,V6)"});
    EXPECT_TRUE(l.has(step_ended("RANK"))) << dump(l);
    EXPECT_TRUE(l.has(message_line(msg::kRnkParametersOnly)));
    EXPECT_FALSE(l.has(message_line(msg::kRnkAlphabetic)));
}

}  // namespace
}  // namespace korva::jobtest::rank_job
