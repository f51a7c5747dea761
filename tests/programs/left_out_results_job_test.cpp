// End-to-end jobs whose error leaves out part of a step's results: TABLES skipping a table or a
// statistic, MCA and QUANTILE an analysis, SCAT a plot print the rest and end with return code 16
// and exit status 16, where the same job without the fault ends normally; TABLES and ONEWAY
// without a case say why. ONEWAY says how many cases a table leaves out for control codes
// outside 0 to 99, TABLES says when it takes NTIL outside 0 to 10, and TABLES and QUANTILE round
// weights to whole numbers. A statistic without a value prints asterisks, never a number (nor
// NaN): ONEWAY's eta and F of a dependent variable without spread (R: NaN); and no request is
// dropped without a word: ONEWAY's later pairs of one variable, MCA's one-predictor analysis
// without a category of two cases, RIVOVA's step without a kept case or with an ordering that
// scores no case. MCA's outlier limits stay those of the unweighted cases under weights of any
// total.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::left_out_results {
namespace {

struct LeftOutCase {
    const char* label;
    std::vector<std::string> dictionary;
    std::vector<std::string> data;
    std::vector<std::string> setup;
    std::vector<std::string> expected;  // printed lines, in this order
    int exit_status;                    // 0 or 16
};

std::vector<std::string> two_codes_dictionary() {
    return {descriptor(1, 3, 1), variable(1, "A", 1, 4), variable(2, "B", 5, 1),
            variable(3, "Y", 6, 2)};
}

// The data line of a case with A, B and Y as the dictionary lays them out.
std::string case_line(int a, int b, int y) {
    char line[16];
    std::snprintf(line, sizeof line, "%4d%1d%2d", a, b, y);
    return line;
}

// Three cases of Y 10, 20 and 30, the first two with B = 1.
std::vector<std::string> three_cases() {
    return {case_line(1, 1, 10), case_line(2, 1, 20), case_line(3, 2, 30)};
}

// 1101 distinct codes of V1 each with two codes of V2: 2202 keys, two more than a table holds.
std::vector<std::string> many_keys_data() {
    std::vector<std::string> data;
    for (int k = 1; k <= 1101; ++k) {
        data.push_back(case_line(k, 1, k % 50));
        data.push_back(case_line(k, 2, k % 37));
    }
    return data;
}

// G and H one-column codes, Y a two-column dependent, W1 and W2 weights of 2 decimals.
std::vector<std::string> weights_dictionary() {
    return {descriptor(1, 5, 1),           variable(1, "G", 1, 1),
            variable(2, "H", 2, 1),        variable(3, "Y", 3, 2),
            variable(4, "W1", 5, 3, {{40, "2"}}), variable(5, "W2", 8, 3, {{40, "2"}})};
}

// A case of G, H and Y, with W1 and W2 in hundredths.
std::string weighted_case(int g, int h, int y, int w1 = 100, int w2 = 100) {
    char line[16];
    std::snprintf(line, sizeof line, "%1d%1d%2d%3d%3d", g, h, y, w1, w2);
    return line;
}

// y = 1 .. 10, G alternating 0 and 1; weights of 0.10 (a total of 1) and 0.05 (0.5).
std::vector<std::string> ten_weighted_cases() {
    std::vector<std::string> data;
    for (int y = 1; y <= 10; ++y) data.push_back(weighted_case(y % 2, 1, y, 10, 5));
    return data;
}

// ID, then X and Y, one-column codes whose MD1 is 9.
std::vector<std::string> scores_dictionary() {
    return {descriptor(1, 3, 1), variable(1, "ID", 1, 2), variable(2, "X", 3, 1, {{51, "9"}}),
            variable(3, "Y", 4, 1, {{51, "9"}})};
}

std::vector<std::string> rivova_setup(const std::string& main,
                                      const std::vector<std::string>& orderings) {
    std::vector<std::string> setup = {"$RUN RIVOVA", "$FILES", "DICTOUT = 'out.dic'",
                                      "DATAOUT = 'out.dat'", "$SETUP", "SCORES", main, "RIVOVA"};
    setup.insert(setup.end(), orderings.begin(), orderings.end());
    return setup;
}

// Sixteen cases: V1 codes 1-4 (or 41-44 when high), V2 codes 1-2, V3 the dependent.
std::vector<std::string> predictor_data(bool high) {
    std::vector<std::string> data;
    for (int k = 0; k < 16; ++k)
        data.push_back(case_line((high ? 41 : 1) + k % 4, 1 + k / 8, 10 + (k * 7) % 13));
    return data;
}

std::vector<std::string> tables_setup(const std::string& requests) {
    return {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", requests, "R=V2 C=V3"};
}

std::vector<std::string> mca_setup(const std::vector<std::string>& analyses) {
    std::vector<std::string> setup = {"$RUN MCA", "$SETUP", "CODES", "INFI=IN"};
    setup.insert(setup.end(), analyses.begin(), analyses.end());
    return setup;
}

class LeftOutResultsJob : public InputDatasetJob {};

TEST_F(LeftOutResultsJob, AStepThatLeavesOutResultsEndsWithSixteen) {
    const std::string kLimits = " Outlier limits  0.9585245     to   10.04148";
    const std::vector<LeftOutCase> cases = {
        {"TABLES: a table of 2202 keys is skipped, the next one printed",
         two_codes_dictionary(),
         many_keys_data(),
         tables_setup("R=V1 C=V2"),
         {message_line(msg::kTabTooManyKeys, {2200, 1, 0}), step_failed("TABLES")},
         16},
        {"TABLES: the same tables without the large one",
         two_codes_dictionary(),
         many_keys_data(),
         tables_setup("R=V3 C=V2"),
         {step_ended("TABLES")},
         0},
        {"TABLES: a table no case enters",
         two_codes_dictionary(),
         many_keys_data(),
         {"$RUN TABLES", "$SETUP", "EMPTY", "MDVA=NONE", "NONE INCLUDE V2=7", "TABLES",
          "R=V2 C=V3 FILT=NONE", "R=V2 C=V3"},
         {message_line(msg::kTabEmptyTable, {1, 0}), step_failed("TABLES")},
         16},
        {"MCA: two predictors with codes above 31 leave no case",
         two_codes_dictionary(),
         predictor_data(true),
         mca_setup({"DEPV=3 CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {0, 0, 16, 0, 0}), message_line(msg::kMcaNoCaseUsed),
          message_line(msg::kMcaPredictorCodeRange), step_failed("MCA")},
         16},
        {"MCA: the analysis that has cases is printed, the other skipped",
         two_codes_dictionary(),
         predictor_data(true),
         mca_setup({"DEPV=3 CONV=(1,2)", "DEPV=3 CONV=(1)"}),
         {message_line(msg::kMcaNoCaseUsed), message_line(msg::kMcaCaseCounts, {0, 0, 0, 16, 0}),
          step_failed("MCA")},
         16},
        {"MCA: every case above the maximum: no case, and no word on codes",
         two_codes_dictionary(),
         predictor_data(false),
         mca_setup({"DEPV=(3,5) CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {16, 0, 0, 0, 0}), message_line(msg::kMcaNoCaseUsed),
          step_failed("MCA")},
         16},
        {"MCA: a dependent variable of one value has no analysis of variance",
         two_codes_dictionary(),
         {case_line(1, 1, 5), case_line(1, 1, 5), case_line(2, 2, 5), case_line(2, 2, 5),
          case_line(1, 2, 5)},
         mca_setup({"DEPV=3 CONV=(1)", "DEPV=3 CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {0, 0, 0, 5, 0}), message_line(msg::kMcaDependentConstant),
          message_line(msg::kMcaCaseCounts, {0, 0, 0, 5, 0}), message_line(msg::kMcaDependentConstant),
          step_failed("MCA")},
         16},
        {"MCA: codes within 0 to 31",
         two_codes_dictionary(),
         predictor_data(false),
         mca_setup({"DEPV=3 CONV=(1,2)"}),
         {message_line(msg::kMcaCaseCounts, {0, 0, 0, 16, 0}), step_ended("MCA")},
         0},
        {"QUANTILE: three cases for four parts",
         two_codes_dictionary(),
         three_cases(),
         {"$RUN QUANTILE", "$SETUP", "PARTS", "MDVA=NONE", "QUANTILE", "VAR=3 N=4", "VAR=3 N=2"},
         {message_line(msg::kQntTooFewCases), message_line(msg::kQntNtiles, {2, 3}),
          step_failed("QUANTILE")},
         16},
        {"QUANTILE: three cases for three parts",
         two_codes_dictionary(),
         three_cases(),
         {"$RUN QUANTILE", "$SETUP", "PARTS", "MDVA=NONE", "QUANTILE", "VAR=3 N=3"},
         {message_line(msg::kQntNtiles, {3, 3}), step_ended("QUANTILE")},
         0},
        {"QUANTILE: a filter without a label among the local filters",
         two_codes_dictionary(),
         three_cases(),
         {"$RUN QUANTILE", "$SETUP", "PARTS", "MDVA=NONE", "INCLUDE V2=1", "QUANTILE", "VAR=3 N=2"},
         {message_line(msg::kQntFilterNoLabel), step_failed("QUANTILE")},
         16},
        {"QUANTILE: the filter before the title",
         two_codes_dictionary(),
         three_cases(),
         {"$RUN QUANTILE", "$SETUP", "INCLUDE V2=1", "PARTS", "MDVA=NONE", "QUANTILE", "VAR=3 N=2"},
         {message_line(msg::kQntNtiles, {2, 3}), step_ended("QUANTILE")},
         0},
        {"SCAT: a plot whose filter keeps no case",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN SCAT", "$SETUP", "PLOTS", "MDVA=NONE", "X=1 Y=3 FILT=(2,5,6)", "X=1 Y=3"},
         {message_line(msg::kSctPlotEmpty, {1}), step_failed("SCAT")},
         16},
        {"SCAT: the plot without the filter",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN SCAT", "$SETUP", "PLOTS", "MDVA=NONE", "X=1 Y=3"},
         {step_ended("SCAT")},
         0},
        {"TABLES: Mann-Whitney on a table of four rows",
         two_codes_dictionary(),
         predictor_data(false),
         tables_setup("R=V1 C=V3 STAT=MW"),
         {message_line(msg::kTabMannWhitneyRows, {"   V1", "   V3"}), step_failed("TABLES")},
         16},
        {"TABLES: Mann-Whitney on a table of one row",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", "R=(V2,1,1) C=V3 STAT=MW"},
         {message_line(msg::kTabMannWhitneyRows, {"   V2", "   V3"}), step_failed("TABLES")},
         16},
        {"TABLES: Mann-Whitney on a table of two rows",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", "R=V2 C=V3 STAT=MW"},
         {step_ended("TABLES")},
         0},
        {"TABLES: t tests on a table of two cells",
         two_codes_dictionary(),
         {case_line(1, 1, 10), case_line(2, 1, 10), case_line(3, 2, 20)},
         {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", "R=V2 C=V3 STAT=T"},
         {message_line(msg::kTabNoTTest), step_failed("TABLES")},
         16},
        {"TABLES: t tests on a table of four cells",
         two_codes_dictionary(),
         {case_line(1, 1, 10), case_line(2, 1, 12), case_line(3, 2, 20), case_line(4, 2, 23)},
         {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", "R=V2 C=V3 STAT=T"},
         {step_ended("TABLES")},
         0},
        {"TABLES: a list request naming its variables twice",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN TABLES", "$SETUP", "KEYS", "MDVA=NONE", "TABLES", "ROWV=(V2,V2) COLV=(V3,V3)"},
         {message_line(msg::kTabListVariableTwice, {"ROWV", "   V2"}),
          message_line(msg::kTabListVariableTwice, {"COLV", "   V3"}), step_ended("TABLES")},
         0},
        {"TABLES: a run filter that keeps no case",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN TABLES", "$SETUP", "INCLUDE V2=7", "NONE KEPT", "MDVA=NONE", "TABLES", "R=V2 C=V3"},
         {message_line(msg::kTabCasesRead, {2, 0}), message_line(msg::kNoCaseKept, {16}),
          step_failed("TABLES")},
         16},
        {"TABLES: a data file without a case",
         two_codes_dictionary(),
         {},
         {"$RUN TABLES", "$SETUP", "NO DATA", "MDVA=NONE", "TABLES", "R=V2 C=V3"},
         {message_line(msg::kNoCaseRead), step_failed("TABLES")},
         16},
        {"ONEWAY: groups of a single case only",
         two_codes_dictionary(),
         three_cases(),
         {"$RUN ONEWAY", "$SETUP", "SINGLE CASES", "INFI=IN", "CONV=(1) DEPV=(3)"},
         {message_line(msg::kOneSingleCaseGroups, {3}), message_line(msg::kOneOneGroup),
          step_failed("ONEWAY")},
         16},
        // R: sd(40) is NA.
        {"ONEWAY: a group of one case has no standard deviation",
         two_codes_dictionary(),
         {case_line(1, 1, 10), case_line(1, 1, 20), case_line(2, 2, 30), case_line(2, 2, 35),
          case_line(3, 2, 40)},
         {"$RUN ONEWAY", "$SETUP", "SINGLE CASE", "INFI=IN", "CONV=(1) DEPV=(3)"},
         {"        3               1          1              40.000************    *******    "
          "0.4000000E+02             .1600000E+04",
          step_ended("ONEWAY")},
         0},
        {"ONEWAY: a filter that keeps no case of a table",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN ONEWAY", "$SETUP", "NO GROUP", "INFI=IN", "F1=(2,5,6) CONV=(1) DEPV=(3)"},
         {message_line(msg::kOneNoGroups), step_failed("ONEWAY")},
         16},
        {"ONEWAY: two groups of two cases",
         two_codes_dictionary(),
         {case_line(1, 1, 10), case_line(1, 1, 20), case_line(2, 2, 30), case_line(2, 2, 35)},
         {"$RUN ONEWAY", "$SETUP", "TWO GROUPS", "INFI=IN", "CONV=(1) DEPV=(3)"},
         {step_ended("ONEWAY")},
         0},
        {"ONEWAY: a run filter that keeps no case",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN ONEWAY", "$SETUP", "INCLUDE V2=7", "NONE KEPT", "INFI=IN", "CONV=(1) DEPV=(3)"},
         {message_line(msg::kOneEndOfData, {0}), message_line(msg::kNoCaseKept, {16}),
          step_failed("ONEWAY")},
         16},
        // R: anova(lm(y ~ g)) has F NaN and summary(...)$r.squared NaN for y constant.
        {"ONEWAY: a dependent variable without spread",
         weights_dictionary(),
         {weighted_case(1, 1, 10), weighted_case(1, 1, 10), weighted_case(3, 1, 10),
          weighted_case(3, 1, 10)},
         {"$RUN ONEWAY", "$SETUP", "CONSTANT", "MAXC=-1", "CONV=(1) DEPV=(3)"},
         {" Total sum of squares       0.0000000E+00", " Eta          (  2 groups)************",
          " Eta squared  (  2 groups)************", " Adjusted eta (  2 groups)************",
          " Adj. eta sq. (  2 groups)************", " F ratio****************",
          message_line(msg::kOneNoWithin), step_ended("ONEWAY")},
         0},
        // R: the F of this perfect fit is 1.55e31, a division by a rounding residual.
        {"ONEWAY: groups without spread of their own",
         weights_dictionary(),
         {weighted_case(1, 1, 10), weighted_case(1, 1, 10), weighted_case(3, 1, 17),
          weighted_case(3, 1, 17)},
         {"$RUN ONEWAY", "$SETUP", "PERFECT FIT", "MAXC=-1", "CONV=(1) DEPV=(3)"},
         {" Eta squared  (  2 groups)     1.00000",
          " Within groups sum of squares        0.0000000E+00", " F ratio****************",
          message_line(msg::kOneNoWithin), step_ended("ONEWAY")},
         0},
        {"ONEWAY: a later pair of one variable is said, the other tables made",
         weights_dictionary(),
         {weighted_case(1, 1, 10), weighted_case(1, 2, 12), weighted_case(2, 1, 17),
          weighted_case(2, 2, 15)},
         {"$RUN ONEWAY", "$SETUP", "PAIRS", "MAXC=-1", "CONV=(1,3) DEPV=(3,2)"},
         {message_line(msg::kOneSameVariablePair, {"   V3"}),
          " One-way analysis of variance, table    3", step_failed("ONEWAY")},
         16},
        {"MCA: one predictor whose categories hold one case each",
         weights_dictionary(),
         {weighted_case(1, 1, 10), weighted_case(2, 1, 14), weighted_case(3, 1, 17),
          weighted_case(4, 1, 22)},
         {"$RUN MCA", "$SETUP", "SINGLE CASES", "MAXC=-1", "DEPV=3 CONV=(1)"},
         {message_line(msg::kMcaCaseCounts, {0, 0, 0, 4, 0}),
          message_line(msg::kMcaNoGroupOfTwo), step_failed("MCA")},
         16},
        // R: M <- 5.5; S <- sd(1:10); M + c(-1.5, 1.5) * S is 0.9585245 and 10.04148.
        {"MCA: weights of a total of 1 and of 0.5 keep the limits of the unweighted cases",
         weights_dictionary(),
         ten_weighted_cases(),
         {"$RUN MCA", "$SETUP", "LIMITS", "MAXC=-1", "DEPV=3 CONV=(1) WEIG=4 OUTD=1.5 OUTL=EXCL",
          "DEPV=3 CONV=(1) WEIG=5 OUTD=1.5 OUTL=EXCL", "DEPV=3 CONV=(1) OUTD=1.5 OUTL=EXCL"},
         {kLimits, message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), kLimits,
          message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), kLimits,
          message_line(msg::kMcaCaseCounts, {0, 0, 0, 10, 0}), step_ended("MCA")},
         0},
        // R: e <- eigen(matrix(0, 2, 2))$values; 100 * e / sum(e[e > 0]) is NaN.
        {"FACTOR: the covariances of two constants have no share of a sum of eigenvalues",
         {descriptor(1, 3, 1), variable(1, "ID", 1, 2), variable(2, "X", 3, 2, {{40, "1"}}),
          variable(3, "Y", 5, 2, {{40, "1"}})},
         {"013317", "023317", "033317", "043317", "053317", "063317", "073317"},
         {"$RUN FACTOR", "$SETUP", "CONSTANTS",
          "IDVA=1 PVAR=(2,3) ANAL=(NOCR,COVA) NFAC=1 ROTA=NORO PLOT=NOPL"},
         {" |  1 |  0 |    0.000000 | ******* | ******* |",
          " |  2 |  0 |    0.000000 | ******* | ******* |", step_ended("FACTOR")},
         0},
        {"FACTOR: VMIN=100 is taken as 99, and said",
         two_codes_dictionary(),
         predictor_data(false),
         {"$RUN FACTOR", "$SETUP", "ALL OF IT",
          "IDVA=1 PVAR=(2,3) ANAL=(NOCR,CORR) VMIN=100 ROTA=NORO PLOT=NOPL"},
         {message_line(msg::kFacVminCut, {100, 99}), step_ended("FACTOR")},
         0},
        // R: sd(c(0, 0, 0)) is 0, each group's cases being alike.
        {"REVOV: groups whose distances are all 0 have the deviation 0",
         {descriptor(1, 3, 1), variable(1, "KEY", 1, 1), variable(2, "X", 2, 2),
          variable(3, "Y", 4, 2)},
         {"1 5 3", "1 5 3", "1 5 3", "2 9 7", "2 9 7", "2 9 7"},
         {"$RUN REVOV", "$SETUP", "ZERO COSTS", "AQNT=(2,3) INIT=KEY KEY=1 ITER=2 FING=2 DTYP=EUCL"},
         {"          1         3     0.000     0.000", "          2         3     0.000     0.000",
          step_ended("REVOV")},
         0},
        {"RIVOVA: MDHA=CASE keeps no case",
         scores_dictionary(),
         {"0119", "0229", "0339"},
         rivova_setup("IDVA=1 MDHA=CASE", {"ORDE=DEEA VARS=(2,3) DNAM='SCORE'"}),
         {message_line(msg::kPscCasesKept, {0}), message_line(msg::kPscNoCaseKept),
          step_failed("RIVOVA")},
         16},
        {"RIVOVA: an ordering whose variable is missing in every case",
         scores_dictionary(),
         {"0119", "0229", "0339"},
         rivova_setup("IDVA=1", {"ORDE=DEEA VARS=(2) DNAM='SCORE'",
                                 "ORDE=ASER VARS=(3) DNAM='S2' ANAM='S3'"}),
         {message_line(msg::kPscCasesKept, {3}), message_line(msg::kPscNothingScored, {2, 99999}),
          step_failed("RIVOVA")},
         16},
        {"RIVOVA: every ordering scores its cases",
         scores_dictionary(),
         {"0119", "0229", "0331"},
         rivova_setup("IDVA=1", {"ORDE=DEEA VARS=(2) DNAM='SCORE'",
                                 "ORDE=ASER VARS=(3) DNAM='S2' ANAM='S3'"}),
         {message_line(msg::kPscCasesKept, {3}), step_ended("RIVOVA")},
         0},
    };
    for (const LeftOutCase& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory run;
        input_dataset(run, c.dictionary, c.data);
        EXPECT_EQ(exit_status(run.run(c.setup)), c.exit_status);
        const Listing l = run.listing();
        expect_lines_in_order(l, c.expected);
        // A statistic without a value prints asterisks, never NaN.
        for (const std::string& line : l.lines)
            EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
        if (c.exit_status != 0) {
            EXPECT_FALSE(l.has(step_ended(c.setup[0].substr(5))));
            // A message about codes is given only when codes were the reason.
            if (std::string(c.label).find("maximum") != std::string::npos) {
                EXPECT_FALSE(l.has(message_line(msg::kMcaPredictorCodeRange)));
            }
        }
    }
}

// Weights of whole numbers: 0.4 rounds to 0 and leaves its case out, 0.5 to 1, 0.6 to 1, 1.5 and
// 2.4 to 2, 2.5 to 3 (halves away from zero), in TABLES and in QUANTILE alike.
TEST_F(LeftOutResultsJob, TablesAndQuantileRoundWeights) {
    const std::vector<std::pair<int, std::string>> cases = {{1, "0.4"}, {1, "0.6"}, {1, "0.5"},
                                                            {2, "1.5"}, {2, "2.4"}, {2, "2.5"}};
    std::vector<std::string> data;
    for (const auto& [code, weight] : cases) data.push_back(std::to_string(code) + weight);
    dataset({descriptor(1, 2, 1), variable(1, "CODE", 1, 1), variable(2, "WEIGHT", 2, 3)}, data);
    EXPECT_EQ(job.run({"$RUN TABLES", "$SETUP", "WEIGHTS", "MDVA=NONE", "TABLES", "R=V1 WEIG=V2",
                       "$RUN QUANTILE", "$SETUP", "WEIGHTS", "MDVA=NONE", "QUANTILE",
                       "VAR=1 WEIG=2 N=2"}),
              0);
    const Listing l = job.listing();
    // Code 1 weighs 0 + 1 + 1, code 2 weighs 2 + 2 + 3.
    const int frequencies = l.find_prefix(" Frequency");
    ASSERT_GE(frequencies, 0);
    EXPECT_EQ(numbers_of(l.lines[size_t(frequencies)]), (std::vector<double>{2, 7}));
    EXPECT_TRUE(l.has(message_line(msg::kTabUniZeroWeights, {1, 1, 0})));
    EXPECT_TRUE(l.has(message_line(msg::kQntWeightsMissing, {1, 5})));
    // The median of the values 1, 1, 2, 2, 2 of weights 1, 1, 2, 2, 3 (a total of 9): the third
    // unit of the run of 2s, spread over 1.5 to 2 (docs/data/tables_quantile_reference.R).
    const int point = l.find_prefix("     Point  1");
    ASSERT_GE(point, 0);
    EXPECT_NEAR(numbers_of(l.lines[size_t(point)]).back(), 1.6786, 6e-5);
}

// A TABLES step that skips a table still prints the tables after it.
TEST_F(LeftOutResultsJob, TablesPrintsTheTablesAfterASkippedOne) {
    dataset(two_codes_dictionary(), many_keys_data());
    EXPECT_EQ(exit_status(job.run(tables_setup("R=V1 C=V2"))), 16);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyKeys, {2200, 1, 0})));
    EXPECT_EQ(l.markup_count("Sname=\"Table" + right("2.00", 9) + "\""), 1);
    EXPECT_TRUE(l.has(step_failed("TABLES")));
}

// ONEWAY: 153 cases go to the table, 149 of them with control codes of 100 and more; the table
// analyses the 4 others and says how many it left out.
TEST_F(LeftOutResultsJob, OnewaySaysWhichCasesATableLeavesOut) {
    std::vector<std::string> data;
    for (int k = 0; k < 153; ++k)
        data.push_back(case_line(k < 4 ? 1 + k % 2 : 100 + k, 1, 10 + k % 9));
    dataset(two_codes_dictionary(), data);
    EXPECT_EQ(job.run({"$RUN ONEWAY", "$SETUP", "HIGH CODES", "INFI=IN", "CONV=(1) DEPV=(3)"}), 0);
    const Listing l = job.listing();
    const int end = l.find(message_line(msg::kOneEndOfData, {153}));
    ASSERT_GE(end, 0);
    const int rejects = l.find(message_line(msg::kOneCodeRejects, {149}), end);
    EXPECT_GT(rejects, end);
    const int total = l.find_prefix("     Total", rejects);
    ASSERT_GT(total, rejects);
    // The Total line counts the 4 cases analysed.
    EXPECT_EQ(l.lines[size_t(total)].substr(10, 21), std::string(16, ' ') + "    4");
    EXPECT_TRUE(l.has(step_ended("ONEWAY")));
}

// NTIL outside 0 to 10: said, and the table is printed with the nearest (10-tiles, none).
TEST_F(LeftOutResultsJob, NtilOutsideItsRangeIsSaid) {
    std::vector<std::string> data;
    for (int k = 0; k < 40; ++k) data.push_back(case_line(1 + k, 1, k % 20));
    struct NtilCase {
        const char* ntil;
        int32_t message;  // 0: none
        bool ten_tiles;
    };
    const std::vector<NtilCase> cases = {
        {"NTIL=12", msg::kTabUniTilesCut, true},
        {"NTIL=-2", msg::kTabUniTilesNegative, false},
        {"NTIL=10", 0, true},
    };
    for (const NtilCase& c : cases) {
        SCOPED_TRACE(c.ntil);
        JobDirectory run;
        input_dataset(run, two_codes_dictionary(), data);
        EXPECT_EQ(run.run({"$RUN TABLES", "$SETUP", "TILES", "MDVA=NONE", "TABLES",
                           std::string("R=V3 USTA=MEDM ") + c.ntil}),
                  0);
        const Listing l = run.listing();
        const int32_t given = std::stoi(std::string(c.ntil).substr(5));
        for (int32_t m : {msg::kTabUniTilesCut, msg::kTabUniTilesNegative})
            EXPECT_EQ(l.has(message_line(m, {given, 1})), m == c.message) << m;
        EXPECT_EQ(l.find_prefix("          10-tiles:") >= 0, c.ten_tiles);
        EXPECT_TRUE(l.has(step_ended("TABLES")));
    }
}

}  // namespace
}  // namespace korva::jobtest::left_out_results
