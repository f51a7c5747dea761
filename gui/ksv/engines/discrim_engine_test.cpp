// The discriminant and regression engine against R: selection order, classification
// functions (solve(S, t(means))), canonical directions (MASS::lda up to scale), regression
// coefficients (lm), and the undefined problem.
#include "gui/ksv/engines/discrim_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui/ksv/engines/recording_host.h"

namespace {

#include "gui/ksv/engines/testdata/discriminant_ref.inc"

using namespace korva::ksv;

// Variables: 0 group, 1..4 x1..x4, 5 y; 60 cases.
class TableView : public CaseTableView {
public:
    // Clearing an entry filters that case out; it has to happen before the engine reads the table.
    std::vector<bool> selected = std::vector<bool>(60, true);
    int GetVarCount() const override { return 6; }
    int GetCaseCount() const override { return 60; }
    std::string GetVarName(int var) const override { return var == 5 ? "y" : "x" + std::to_string(var); }
    // The data lie case by case, six values each, so variable 5 of case 2 is element 17.
    double GetValue(int var, int c) const override { return kDiscData[c * 6 + var]; }
    bool IsCaseSelected(int c) const override { return selected[c]; }
};

// The candidates are variable numbers, while the engine reports positions in this list: position 0
// is variable 1, x1.
DiscrimProblem Discriminant() {
    DiscrimProblem p;
    p.kind = 0;
    p.method = 1;
    p.candidates = {1, 2, 3, 4};
    p.groupVariable = 0;
    p.groupCodes = {1, 2, 3};
    return p;
}

TEST(DiscrimEngine, StepwiseDiscriminantMatchesTheReferences) {
    TableView view;
    SilentHost host;
    const DiscrimProblem problem = Discriminant();
    CDiscrimEngine engine(view, problem, host);
    ASSERT_TRUE(engine.Prepare());
    engine.Select();
    // The table rows and the reference arrays follow the order of entry, so the comparisons below
    // rest on this one.
    ASSERT_EQ(engine.entered, std::vector<int>(std::begin(kDiscOrder), std::end(kDiscOrder)));

    const auto tables = engine.DiscriminantTables();
    ASSERT_EQ(tables.size(), 5u);
    const auto& coef = *tables[0];
    EXPECT_EQ(coef.title, "Coefficients");
    const int p = static_cast<int>(engine.entered.size());
    ASSERT_EQ(coef.GetRows(), p + 1);
    EXPECT_EQ(coef.rowLabels[p], "Intersept");
    EXPECT_EQ(coef.rowLabels[0], "x1");
    for (int g = 0; g < 3; ++g)
        for (int r = 0; r <= p; ++r) {
            // For each group the reference holds p coefficients and then the constant. The margin
            // grows with the value because the table is filled with floats.
            const double want = kDiscCoef[g * (p + 1) + r];
            EXPECT_NEAR(coef.GetAt(r, g), want, 1e-5 * (std::fabs(want) + 1)) << g << " " << r;
        }

    const auto& canonical = *tables[1];
    EXPECT_EQ(canonical.title, "Can.Values");
    EXPECT_EQ(canonical.colLabels[0], "Can.Value");
    // Three groups allow at most two canonical functions, min(3 - 1, p).
    ASSERT_EQ(canonical.GetRows(), 2);
    for (int k = 0; k < 2; ++k) {
        // Column 0 holds the eigenvalue, so the vector starts at column 1.
        double dot = 0;
        for (int i = 0; i < p; ++i) dot += canonical.GetAt(k, 1 + i) * kDiscCanonical[k * p + i];
        EXPECT_NEAR(std::fabs(dot), 1.0, 1e-4) << k;  // the same direction up to sign and scale
    }
    EXPECT_GT(canonical.GetAt(0, 0), canonical.GetAt(1, 0));

    EXPECT_EQ(tables[2]->title, "RaoWillks");
    EXPECT_EQ(tables[2]->colLabels[0], "Rao");
    const auto& missClass = *tables[3];
    EXPECT_EQ(missClass.title, "MissClass");
    // The cells add up to the classified cases, the diagonal to those put back in their own group.
    double cases = 0, right = 0;
    for (int g = 0; g < 3; ++g)
        for (int h = 0; h < 3; ++h) {
            cases += missClass.GetAt(g, h);
            if (g == h) right += missClass.GetAt(g, h);
        }
    EXPECT_EQ(cases, 60);
    EXPECT_GT(right, 40);
    const auto& distances = *tables[4];
    EXPECT_EQ(distances.title, "DISTANCES");
    // The distance of a group to itself subtracts equal means, so it is exactly zero and needs no
    // margin.
    EXPECT_EQ(distances.GetAt(1, 1), 0.0f);
    EXPECT_NEAR(distances.GetAt(0, 2), distances.GetAt(2, 0), 1e-6);
    EXPECT_GT(distances.GetAt(0, 2), distances.GetAt(0, 1));
}

TEST(DiscrimEngine, CollinearCandidateNeverEnters) {
    TableView view;
    SilentHost host;
    DiscrimProblem problem = Discriminant();
    // Method 0 has no gain threshold, so it is the tolerance on the residual that keeps x4 out.
    problem.method = 0;  // every candidate in order
    CDiscrimEngine engine(view, problem, host);
    ASSERT_TRUE(engine.Prepare());
    engine.Select();
    // x1, x2, x3 enter; x4 = (x1 + x3) / 2 has no residual variance left.
    EXPECT_EQ(engine.entered, (std::vector<int>{0, 1, 2}));
    // Score does not look at the excluded flags, and the rejection value is a constant, hence the
    // exact comparison.
    EXPECT_EQ(engine.Score(3), -10.0);
    // Removing the variable without group information loses least.
    EXPECT_TRUE(engine.RemoveStep());
    // Position 2, x3, leaves because its loss is within minGain; the other two keep their order.
    EXPECT_EQ(engine.entered, (std::vector<int>{0, 1}));
}

TEST(DiscrimEngine, RegressionMatchesLinearModel) {
    TableView view;
    SilentHost host;
    DiscrimProblem problem;
    problem.kind = 1;
    problem.method = 1;
    problem.candidates = {1, 2, 3};
    // The dependent variable is not a candidate; the engine gives it position 3, behind the three
    // listed here.
    problem.dependent = 5;
    CDiscrimEngine engine(view, problem, host);
    ASSERT_TRUE(engine.Prepare());
    engine.Select();
    ASSERT_EQ(engine.entered, std::vector<int>(std::begin(kRegOrder), std::end(kRegOrder)));
    const auto tables = engine.RegressionTables();
    ASSERT_EQ(tables.size(), 3u);
    const auto& coef = *tables[0];
    const int p = static_cast<int>(engine.entered.size());
    // The intercept is the last row. Columns 0, 1 and 3 are the coefficient, its standard error
    // and the P-value.
    for (int r = 0; r <= p; ++r) {
        EXPECT_NEAR(coef.GetAt(r, 0), kRegCoef[r], 1e-6) << r;
        EXPECT_NEAR(coef.GetAt(r, 1), kRegSe[r], 1e-5) << r;
        EXPECT_NEAR(coef.GetAt(r, 3), kRegP[r], 1e-5) << r;
    }
    EXPECT_EQ(coef.rowLabels[p], "Intersept");
    EXPECT_EQ(tables[1]->title, "ANOVA");
    EXPECT_NEAR(tables[1]->GetAt(4, 0), kRegR2[0], 1e-6);
    EXPECT_EQ(tables[1]->GetAt(0, 0), 60.0f);
    EXPECT_EQ(tables[2]->title, "EXAM_ANOVA");
    // This table works from residuals, so the same R2 over the same 60 cases also checks the
    // fitted equation itself.
    EXPECT_NEAR(tables[2]->GetAt(4, 0), kRegR2[0], 1e-6);
}

TEST(DiscrimEngine, FilterAndUndefinedProblem) {
    TableView view;
    // Leaves cases 1, 3, ... 59. The 30 classified cases below show that the classification obeys
    // the filter as well.
    for (int c = 0; c < 60; c += 2) view.selected[c] = false;
    RecordingHost host;
    const auto tables = RunDiscrimEngine(view, Discriminant(), host);
    ASSERT_EQ(tables.size(), 5u);
    double cases = 0;
    for (int g = 0; g < 3; ++g)
        for (int h = 0; h < 3; ++h) cases += tables[3]->GetAt(g, h);
    EXPECT_EQ(cases, 30);
    // The default kind is -1. The run above shares this host, so a single diagnostic also shows
    // that the valid problem reported none.
    DiscrimProblem undefined;
    EXPECT_TRUE(RunDiscrimEngine(view, undefined, host).empty());
    ASSERT_EQ(host.diagnostics.size(), 1u);
    EXPECT_EQ(host.diagnostics[0], " Problem is not defined");
}

}  // namespace
