// End-to-end jobs where a statistic has no value or a request cannot be met: ONEWAY prints
// asterisks for the eta and F of a dependent variable without spread (R: NaN) and for the F of
// a fit without a within-groups sum of squares, and says which pair of one variable it makes
// no table of; MCA says when a one-predictor analysis has no category of two cases and keeps
// its outlier limits under weights of any total; RIVOVA says when no case is kept and when an
// ordering scores no case. Each row ends with the exit status it gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::no_value {
namespace {

struct NoValueCase {
    const char* label;
    std::vector<std::string> dictionary;
    std::vector<std::string> data;
    std::vector<std::string> setup;
    std::vector<std::string> expected;  // printed lines, in this order
    std::vector<std::string> absent;    // lines that begin so are not printed
    int exit_status;
};

// G and H two one-column codes, Y a two-column dependent, W1 and W2 weights of 2 decimals.
std::vector<std::string> codes_dictionary() {
    return {descriptor(1, 5),        t_record(1, "G", 1, 1),       t_record(2, "H", 2, 1),
            t_record(3, "Y", 3, 2),  t_record(4, "W1", 5, 3, "2"), t_record(5, "W2", 8, 3, "2")};
}

std::string case_line(int g, int h, int y, int w1 = 100, int w2 = 100) {
    char line[16];
    std::snprintf(line, sizeof line, "%1d%1d%2d%3d%3d", g, h, y, w1, w2);
    return line;
}

// y = 1 .. 10, G alternating 0 and 1; weights of 0.10 (a total of 1) and 0.05 (0.5).
std::vector<std::string> ten_cases() {
    std::vector<std::string> data;
    for (int y = 1; y <= 10; ++y) data.push_back(case_line(y % 2, 1, y, 10, 5));
    return data;
}

// ID, then X and Y whose MD1 is 9, each a one-column code.
std::vector<std::string> scores_dictionary() {
    return {descriptor(1, 3), t_record(1, "ID", 1, 2), t_record(2, "X", 3, 1, "", "", "9"),
            t_record(3, "Y", 4, 1, "", "", "9")};
}

std::vector<std::string> rivova_setup(const std::string& main, const std::vector<std::string>& orderings) {
    std::vector<std::string> setup = {"$RUN RIVOVA", "$FILES", "DICTOUT = 'out.dic'",
                                      "DATAOUT = 'out.dat'", "$SETUP", "SCORES", main, "RIVOVA"};
    setup.insert(setup.end(), orderings.begin(), orderings.end());
    return setup;
}

class NoValueJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }
};

TEST_F(NoValueJob, NoValueIsPrintedAsANumberAndNoRequestIsDroppedWithoutAWord) {
    const std::string limits = " Outlier limits  0.9585245     to   10.04148";
    const std::vector<NoValueCase> cases = {
        // R: anova(lm(y ~ g)) has F NaN and summary(...)$r.squared NaN for y constant.
        {"ONEWAY: a dependent variable without spread",
         codes_dictionary(),
         {case_line(1, 1, 10), case_line(1, 1, 10), case_line(3, 1, 10), case_line(3, 1, 10)},
         {"$RUN ONEWAY", "$SETUP", "CONSTANT", "MAXC=-1", "CONV=(1) DEPV=(3)"},
         {" Total sum of squares       0.0000000E+00", " Eta          (  2 groups)************",
          " Eta squared  (  2 groups)************", " Adjusted eta (  2 groups)************",
          " Adj. eta sq. (  2 groups)************", " F ratio****************",
          message_line(msg::kOneNoWithin), step_ended("ONEWAY")},
         {" F ratio          0.0000", " Eta          (  2 groups)     0.00000"},
         0},
        // R: the F of this perfect fit is 1.55e31, a division by a rounding residual.
        {"ONEWAY: groups without spread of their own",
         codes_dictionary(),
         {case_line(1, 1, 10), case_line(1, 1, 10), case_line(3, 1, 17), case_line(3, 1, 17)},
         {"$RUN ONEWAY", "$SETUP", "PERFECT FIT", "MAXC=-1", "CONV=(1) DEPV=(3)"},
         {" Eta squared  (  2 groups)     1.00000", " Within groups sum of squares        0.0000000E+00",
          " F ratio****************", message_line(msg::kOneNoWithin), step_ended("ONEWAY")},
         {" F ratio          0.0000"},
         0},
        {"ONEWAY: a later pair of one variable is said, the other tables made",
         codes_dictionary(),
         {case_line(1, 1, 10), case_line(1, 2, 12), case_line(2, 1, 17), case_line(2, 2, 15)},
         {"$RUN ONEWAY", "$SETUP", "PAIRS", "MAXC=-1", "CONV=(1,3) DEPV=(3,2)"},
         {message_line(msg::kOneSameVariablePair, {"   V3"}), " One-way analysis of variance, table    3",
          step_failed("ONEWAY")},
         {" One-way analysis of variance, table    4"},
         16},
        {"MCA: one predictor whose categories hold one case each",
         codes_dictionary(),
         {case_line(1, 1, 10), case_line(2, 1, 14), case_line(3, 1, 17), case_line(4, 1, 22)},
         {"$RUN MCA", "$SETUP", "SINGLE CASES", "MAXC=-1", "DEPV=3 CONV=(1)"},
         {message_line(msg::kMcaCaseCounts, {0, 0, 0, 4, 0}), message_line(msg::kMcaNoGroupOfTwo),
          step_failed("MCA")},
         {" Total ", " Groups of two or more cases", "          F("},
         16},
        // R: M <- 5.5; S <- sd(1:10); M + c(-1.5, 1.5) * S is 0.9585245 and 10.04148.
        {"MCA: weights of a total of 1 and of 0.5 keep the limits of the unweighted cases",
         codes_dictionary(),
         ten_cases(),
         {"$RUN MCA", "$SETUP", "LIMITS", "MAXC=-1", "DEPV=3 CONV=(1) WEIG=4 OUTD=1.5 OUTL=EXCL",
          "DEPV=3 CONV=(1) WEIG=5 OUTD=1.5 OUTL=EXCL", "DEPV=3 CONV=(1) OUTD=1.5 OUTL=EXCL"},
         {limits, message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), limits,
          message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), limits,
          message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), step_ended("MCA")},
         {" Outlier limits   0.000000"},
         0},
        {"RIVOVA: MDHA=CASE keeps no case",
         scores_dictionary(),
         {"0119", "0229", "0339"},
         rivova_setup("IDVA=1 MDHA=CASE", {"ORDE=DEEA VARS=(2,3) DNAM='SCORE'"}),
         {message_line(msg::kPscCasesKept, {0}), message_line(msg::kPscNoCaseKept),
          step_failed("RIVOVA")},
         {},
         16},
        {"RIVOVA: an ordering whose variable is missing in every case",
         scores_dictionary(),
         {"0119", "0229", "0339"},
         rivova_setup("IDVA=1", {"ORDE=DEEA VARS=(2) DNAM='SCORE'", "ORDE=ASER VARS=(3) DNAM='S2' ANAM='S3'"}),
         {message_line(msg::kPscCasesKept, {3}), message_line(msg::kPscNothingScored, {2, 99999}),
          step_failed("RIVOVA")},
         {message_line(msg::kPscNothingScored, {1, 99999})},
         16},
        {"RIVOVA: every ordering scores its cases",
         scores_dictionary(),
         {"0119", "0229", "0331"},
         rivova_setup("IDVA=1", {"ORDE=DEEA VARS=(2) DNAM='SCORE'", "ORDE=ASER VARS=(3) DNAM='S2' ANAM='S3'"}),
         {message_line(msg::kPscCasesKept, {3}), step_ended("RIVOVA")},
         {" ***E* PSC318"},
         0},
    };
    for (const NoValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory run;
        input_dataset(run, c.dictionary, c.data);
        EXPECT_EQ(exit_status(run.run(c.setup)), c.exit_status);
        const Listing l = run.listing();
        expect_lines_in_order(l, c.expected);
        for (const std::string& line : c.absent) EXPECT_LT(l.find_prefix(line), 0) << line;
        for (const std::string& line : l.lines) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace korva::jobtest::no_value
