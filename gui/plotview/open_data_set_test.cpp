/*
 * Checks MakeOpenedDataSet on small files built in memory: which names and case identifiers are
 * kept, how variables are told apart as numeric or coded, and which labels and counts the coded
 * ones get. OpenFixture gives a file with an unselected variable and an inactive case,
 * ColumnFixture a single column of chosen values. The tests either alter a fixture before the call
 * or compare with classes worked out separately. Since the call moves the matrix out, every call
 * gets a fixture of its own.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "gui/plotview/open_data_set.h"

namespace {

using namespace korva::gui;

constexpr float kMissing = -2e36f;  // as the reader gives a missing value

// Only the number of dictionary codes is set and the codes stay blank, as these tests look at
// nothing but their count.
DictVar Var(const char* name, int decimals, int codeLabels) {
    DictVar v;
    v.name = name;
    v.decimals = decimals;
    v.codes.resize(static_cast<size_t>(codeLabels));
    return v;
}

// Three numeric variables of which the first and third are chosen; five cases in the file, the
// second of them not active.
struct OpenFixture {
    OpenFixture() {
        file.dict.vars = {Var("COUNT", 0, 2), Var("RATE", 2, 0), Var("GRADE", 0, 0)};
        loaded.opened.numericCount = 3;
        loaded.opened.caseCount = 5;
        loaded.opened.names = std::string("COUNT ") + "RATE  " + "GRADE ";
        loaded.opened.caseIds = "c1c2c3c4c5";
        loaded.opened.selection = {1, 0, 1};
        loaded.opened.varIndex = {0, 1, 2};
        loaded.caseFlags = {1, 0, 1, 1, 1};
        loaded.activeCases = 4;
        // Holds only chosen variables and active cases, case by case: COUNT is 1, 7, missing, 7
        // and GRADE is 2, -1, 2, 0.995.
        loaded.matrix = {1.0f, 2.0f, 7.0f, -1.0f, kMissing, 2.0f, 7.0f, 0.995f};
    }
    LoadedFile file;
    LoadedDataSet loaded;
};

// Names are 6 characters wide and identifiers 2, so dropping RATE and the second case must cut out
// exactly "RATE  " and "c2".
TEST(OpenedDataSet, KeepsTheChosenNamesAndTheActiveCasesIdentifiers) {
    OpenFixture f;
    auto set = MakeOpenedDataSet(f.loaded, f.file, "/d/a.dat");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->nvars, 2);
    EXPECT_EQ(set->ncases, 4);
    EXPECT_EQ(*set->names, "COUNT GRADE ");
    EXPECT_EQ(*set->labels, "c1c3c4c5");
    EXPECT_EQ(set->title, "/d/a.dat");
}

// COUNT has two dictionary codes and GRADE none, yet GRADE ends with 3: the counts come from the
// values found. 0.995 is a class of its own and is labelled 1.
TEST(OpenedDataSet, IntegerVariablesAreLabelledByTheirDistinctValuesRoundedToTheNearest) {
    OpenFixture f;
    auto set = MakeOpenedDataSet(f.loaded, f.file, "a.dat");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(*set->varTypes, (std::vector<uint8_t>{kKindCoded, kKindCoded}));
    // Values 1, 7, 7 (the missing one left out) and 2, -1, 2, 0.995.
    EXPECT_EQ((*set->scales)[0], 2);
    EXPECT_EQ((*set->codeLabels)[0].Labels(), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ((*set->scales)[1], 3);
    EXPECT_EQ((*set->codeLabels)[1].Labels(), (std::vector<std::string>{"-1", "1", "2"}));
}

// Each column is chosen to test one limit of the whole-number path or the fallback to sorting; the
// labels must come out the same way from both. In the first, -0 and 0 are one class, and in the
// sixth 0.5 and 3.5 round away from zero to 1 and 4.
TEST(OpenedDataSet, DistinctValuesOfWholeNumbersAndOfOtherColumnsAlike) {
    struct Case {
        std::vector<float> column;  // the first variable's values in the four active cases
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {{5, -3, -0.0f, 0}, {"-3", "0", "5"}},
        {{1000000, 7, 7, kMissing}, {"7", "1000000"}},
        {{0, 5e6f, 5e6f, 0}, {"0", "5000000"}},         // wider than the marks of whole numbers
        {{2e7f, 1, 1, 1}, {"1", "20000000"}},            // beyond 2^24
        {{2, 2.0000005f, 3, 3}, {"2", "3"}},            // within the tolerance: one class
        {{0.5f, 3.5f, 3.5f, 0}, {"0", "1", "4"}},         // halves are no whole numbers
        {{16777216.0f, 1, 1, 1}, {"1", "16777216"}},     // 2^24, the largest kept whole
    };
    for (const Case& c : cases) {
        OpenFixture f;
        // Every second value belongs to the first variable; the other column stays as the fixture
        // made it.
        for (size_t k = 0; k < c.column.size(); ++k) f.loaded.matrix[2 * k] = c.column[k];
        auto set = MakeOpenedDataSet(f.loaded, f.file, "a.dat");
        ASSERT_NE(set, nullptr);
        EXPECT_EQ((*set->scales)[0], static_cast<int>(c.labels.size())) << c.labels.front();
        EXPECT_EQ((*set->codeLabels)[0].Labels(), c.labels);
    }
}

// One coded variable of the given values, every case active.
struct ColumnFixture {
    // With one variable the values are the matrix itself, and one character per case is enough as
    // identifier.
    explicit ColumnFixture(const std::vector<float>& values) {
        file.dict.vars = {Var("N", 0, 0)};
        loaded.opened.numericCount = 1;
        loaded.opened.caseCount = static_cast<int>(values.size());
        loaded.opened.names = "N     ";
        loaded.opened.caseIds = std::string(values.size(), 'c');
        loaded.opened.selection = {1};
        loaded.opened.varIndex = {0};
        loaded.caseFlags.assign(values.size(), 1);
        loaded.activeCases = static_cast<int>(values.size());
        loaded.matrix = values;
    }
    LoadedFile file;
    LoadedDataSet loaded;
};

// Compares the labels with those of an ordered set for random columns of growing reach. The fixed
// seed makes every run test the same numbers.
TEST(OpenedDataSet, DistinctWholeNumbersOfAnySpanAndOrder) {
    // Numbers that come ever further out on both sides, so that the marks' window grows many
    // times; spans on both sides of the widest the marks keep (4194304).
    std::mt19937 random(5);
    for (const long long span : {1LL, 300LL, 70000LL, 4194303LL, 4194304LL, 9000000LL}) {
        std::vector<float> values = {0};
        // The bounds cover exactly span whole numbers around 0: for 300 they run from -150 to 149,
        // and for 1 only 0 is left.
        std::uniform_int_distribution<long long> pick(-span / 2, span - 1 - span / 2);
        for (int k = 1; k < 400; ++k) {
            // The reach grows with k, so early values lie near 0 and later ones further out; for
            // span 300 it is 1 at the start and 299 at the last.
            const long long reach = std::max(1LL, span * k / 400);
            values.push_back(static_cast<float>(std::clamp(pick(random) * reach / std::max(span, 1LL), -span / 2, span - 1 - span / 2)));
        }
        // Both ends are added by hand, so the column has its full span whatever was drawn.
        values.push_back(static_cast<float>(-span / 2));
        values.push_back(static_cast<float>(span - 1 - span / 2));
        values.push_back(kMissing);
        // The set sorts by number, the order in which the labels are expected. All values lie
        // within 4500000 of 0, where a float holds whole numbers exactly, so the cast loses
        // nothing.
        std::set<long long> distinct;
        for (float v : values)
            if (v != kMissing) distinct.insert(static_cast<long long>(v));
        std::vector<std::string> expected;
        for (long long v : distinct) expected.push_back(std::to_string(v));
        ColumnFixture f(values);
        auto set = MakeOpenedDataSet(f.loaded, f.file, "a.dat");
        ASSERT_NE(set, nullptr);
        EXPECT_EQ((*set->codeLabels)[0].Labels(), expected) << span;
        EXPECT_EQ((*set->scales)[0], static_cast<int>(expected.size())) << span;
    }
}

// Every value of COUNT is missing, so its 2 must come from the dictionary and its label list stays
// empty. GRADE is labelled as before, so one empty variable does not disturb the next.
TEST(OpenedDataSet, AVariableWithoutAValidValueKeepsItsDictionaryCodes) {
    OpenFixture f;
    for (size_t k = 0; k < 4; ++k) f.loaded.matrix[2 * k] = kMissing;
    auto set = MakeOpenedDataSet(f.loaded, f.file, "a.dat");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ((*set->scales)[0], 2);
    EXPECT_TRUE((*set->codeLabels)[0].Labels().empty());
    EXPECT_EQ((*set->codeLabels)[1].Labels(), (std::vector<std::string>{"-1", "1", "2"}));
}

// Only RATE, with its two decimals, is chosen, so the four values are one column of four cases.
// Four distinct values must still leave the count at 1.
TEST(OpenedDataSet, VariablesWithDecimalsAreNumericWithOneCodeAndNoLabels) {
    OpenFixture f;
    f.loaded.opened.selection = {0, 1, 0};
    f.loaded.matrix = {0.5f, 1.5f, 2.5f, 3.5f};
    auto set = MakeOpenedDataSet(f.loaded, f.file, "a.dat");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(*set->varTypes, (std::vector<uint8_t>{kKindNumeric}));
    EXPECT_EQ(*set->scales, (std::vector<int>{1}));
    EXPECT_TRUE((*set->codeLabels)[0].Labels().empty());
}

// Two separate reasons for null: the first has variables but no values, the second has values but
// no chosen variable.
TEST(OpenedDataSet, NothingReadGivesNoDataSet) {
    OpenFixture f;
    f.loaded.matrix.clear();
    EXPECT_EQ(MakeOpenedDataSet(f.loaded, f.file, "a.dat"), nullptr);
    OpenFixture g;
    g.loaded.opened.selection = {0, 0, 0};
    EXPECT_EQ(MakeOpenedDataSet(g.loaded, g.file, "a.dat"), nullptr);
}

// Covers rounding up and down and on both sides of zero; 0.995 and 6.999 would give 0 and 6 if the
// fraction were merely cut off.
TEST(OpenedDataSet, LabelsAreTheNearestInteger) {
    EXPECT_EQ(CodeValueLabel(-1.0f), "-1");
    EXPECT_EQ(CodeValueLabel(0.995f), "1");
    EXPECT_EQ(CodeValueLabel(-0.6f), "-1");
    EXPECT_EQ(CodeValueLabel(6.999f), "7");
    EXPECT_EQ(CodeValueLabel(0.0f), "0");
}

}  // namespace
