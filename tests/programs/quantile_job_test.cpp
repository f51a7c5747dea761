// QUANTILE jobs: N-tiles of R's faithful eruptions (unweighted and with drawn weights), the
// Lorenz table and curve, the comparison of two analyses split by local filters, and the
// statement, limit and data errors that fail the step. The values each listing must show come
// from engine/programs/tabulation/quantile/testdata/quantile_reference.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::quantile_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

const std::map<std::string, Block>& reference() {
    static const std::map<std::string, Block> all = {
#include "engine/programs/tabulation/quantile/testdata/quantile_reference.inc"
    };
    return all;
}

const Block& ref(const std::string& label) { return reference().at(label); }

// The last number of each line that begins with prefix, from line from on (up to line end,
// when given), at most count of them.
Numbers column_after(const Listing& l, const std::string& prefix, int from, int count,
                     int end = -1) {
    Numbers out;
    const int last = end < 0 ? int(l.lines.size()) : end;
    for (int k = from; k >= 0 && k < last && int(out.size()) < count; ++k) {
        if (l.lines[std::size_t(k)].rfind(prefix, 0) != 0) continue;
        const Numbers n = numbers_of(l.lines[std::size_t(k)]);
        if (!n.empty()) out.push_back(n.back());
    }
    return out;
}

void expect_values(const Numbers& got, const Numbers& want, double tolerance,
                   const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << what << " item " << k + 1;
}

constexpr double kPrinted = 0.00006;  // four printed decimals

class QuantileJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // The faithful cases: eruptions (3 decimals), waiting, drawn weight 1-5.
    void faithful_dataset() {
        const Block& b = ref("faithful-data");
        std::vector<std::string> data;
        for (std::size_t k = 0; k < b.at("x").size(); ++k) {
            char line[16];
            std::snprintf(line, sizeof line, "%4ld%2d%1d", std::lround(b.at("x")[k] * 1000),
                          int(b.at("waiting")[k]), int(b.at("w")[k]));
            data.push_back(line);
        }
        dataset({descriptor_record(3), variable_record(1, "ERUPTIONS", 1, 4, 3),
                 variable_record(2, "WAITING", 5, 2), variable_record(3, "WEIGHT", 7, 1)},
                data);
    }

    // One variable V1 of width 8 with the values given.
    void values_dataset(const Numbers& values, int decimals = 0) {
        std::vector<std::string> data;
        for (double v : values) {
            char line[16];
            std::snprintf(line, sizeof line, "%8ld", std::lround(v * std::pow(10, decimals)));
            data.push_back(line);
        }
        dataset({descriptor_record(1), variable_record(1, "VALUE", 1, 8, decimals)}, data);
    }

    void dataset(const std::vector<std::string>& dictionary, const std::vector<std::string>& data) {
        job.write_lines("in.dic", dictionary);
        job.write_lines("in.dat", data);
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
    }

    // A QUANTILE step: the global statement, the filters, the separator and the analyses.
    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN QUANTILE", "$SETUP", "QUANTILE TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// The N-tile points printed after message 3494 of the analysis-th analysis.
Numbers points(const Listing& l, int analysis, int count) {
    int at = -1;
    for (int k = 0; k < analysis; ++k) at = l.find_prefix(" N-tiles, N asked =", at + 1);
    if (at < 0) return {};
    // Up to the next analysis's list.
    const int next = l.find_prefix(" N-tiles, N asked =", at + 1);
    const int end = next;
    return column_after(l, "     Point", at, count, end);
}

// Grid cell (row 1-44, column 1-100) of the Lorenz curve whose heading is line heading: each
// row is 25 blanks and the grid's 100 columns after the carriage control.
char curve_cell(const Listing& l, int heading, int row, int column) {
    const std::string& text = l.lines[std::size_t(heading + row)];
    const std::size_t at = std::size_t(25 + column);
    return at < text.size() ? text[at] : ' ';
}

TEST_F(QuantileJob, FaithfulEruptionsUnweightedAndWeighted) {
    faithful_dataset();
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4", "VAR=1 N=10", "VAR=1 N=20",
                           "VAR=1 N=4 WEIG=3", "VAR=1 N=10 WEIG=3", "VAR=1 N=20 WEIG=3"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE"))) << l.lines.size();
    const char* labels[] = {"faithful-N4",           "faithful-N10",
                            "faithful-N20",          "faithful-weighted-N4",
                            "faithful-weighted-N10", "faithful-weighted-N20"};
    for (int a = 1; a <= 6; ++a) {
        const Numbers& want = ref(labels[a - 1]).at("q");
        expect_values(points(l, a, int(want.size())), want, kPrinted, labels[a - 1]);
    }
    // Minimum and maximum of the eruptions.
    EXPECT_EQ(column_after(l, "     Minimum", 0, 1), Numbers{1.6});
    EXPECT_EQ(column_after(l, "     Maximum", 0, 1), Numbers{5.1});
}

// Tied cases of unequal weights: the two cases of value 2 (weights 1 and 3) in both orders act
// as one run of weight 4, and the points keep their order.
TEST_F(QuantileJob, TiedCasesActThroughTheirTotalWeight) {
    const char* labels[] = {"ties-unequal-weights", "ties-unequal-weights-swapped"};
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        const Block& b = ref(label);
        std::vector<std::string> data;
        for (std::size_t k = 0; k < b.at("x").size(); ++k)
            data.push_back(std::to_string(std::lround(b.at("x")[k])) + " " +
                           std::to_string(std::lround(b.at("w")[k])));
        dataset({descriptor_record(2), variable_record(1, "VALUE", 1, 1),
                 variable_record(2, "WEIGHT", 3, 1)},
                data);
        const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4 WEIG=2"});
        ASSERT_TRUE(l.has(step_ended("QUANTILE")));
        expect_values(points(l, 1, 3), b.at("q"), kPrinted, label);
    }
}

// The manual's magnitudes of R's quakes weighted by their stations, read forwards and with the
// 1,000 records reversed: every point of every analysis is the same.
TEST_F(QuantileJob, ReversedRecordsGiveTheSamePoints) {
    const std::string data_dir = std::string(KORVA_SOURCE_DIR) + "/docs/data/";
    std::vector<std::string> records;
    for (std::string line : source_lines(data_dir + "quakes.dat")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        records.push_back(line);
    }
    ASSERT_EQ(records.size(), 1000u);
    std::vector<std::string> dictionary;
    for (std::string line : source_lines(data_dir + "quakes.dic")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        dictionary.push_back(line);
    }
    const std::vector<std::string> statements = {"MDVA=NONE", "QUANTILE", "VAR=5 N=1 WEIG=6",
                                                 "VAR=5 N=4 WEIG=6", "VAR=5 N=100 WEIG=6",
                                                 "VAR=5 N=20"};
    Numbers forward[4];
    Numbers reversed[4];
    for (Numbers* out : {forward, reversed}) {
        if (out == reversed) std::reverse(records.begin(), records.end());
        dataset(dictionary, records);
        const Listing l = run(statements);
        ASSERT_TRUE(l.has(step_ended("QUANTILE")));
        const int counts[] = {19, 3, 99, 19};
        for (int a = 1; a <= 4; ++a) out[a - 1] = points(l, a, counts[a - 1]);
    }
    for (int a = 1; a <= 4; ++a) {
        SCOPED_TRACE("analysis " + std::to_string(a));
        EXPECT_FALSE(forward[a - 1].empty());
        EXPECT_EQ(forward[a - 1], reversed[a - 1]);
        for (std::size_t k = 1; k < forward[a - 1].size(); ++k)
            EXPECT_LE(forward[a - 1][k - 1], forward[a - 1][k]) << "point " << k + 1;
    }
}

TEST_F(QuantileJob, PartsOutsideTheirRange) {
    faithful_dataset();
    const Listing l =
        run({"MDVA=NONE", "QUANTILE", "VAR=1 N=150", "VAR=1 N=150 WEIG=3", "VAR=1 N=1"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    // 20 parts are used, the given N is shown, and each analysis says so, weighted or not.
    EXPECT_EQ(l.count(message_line(msg::kQntPartsReplaced)), 3);
    EXPECT_EQ(l.count(message_line(msg::kQntNtiles, {150, 1})), 2);
    EXPECT_EQ(points(l, 1, 99).size(), 19u);
    EXPECT_EQ(points(l, 2, 99).size(), 19u);
    EXPECT_TRUE(l.has(message_line(msg::kQntNtiles, {1, 1})));
}

TEST_F(QuantileJob, TooFewCasesForTheParts) {
    values_dataset({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // 12 values: N 150 and N 1 (20 parts used) both ask more points than values.
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=150", "VAR=1 N=1", "VAR=1 N=4"});
    EXPECT_EQ(l.count(message_line(msg::kQntTooFewCases)), 2);
    expect_values(points(l, 1, 3), {3.25, 6.5, 9.75}, kPrinted, "N 4");
    // Two analyses are not completed: rc 16.
    EXPECT_TRUE(l.has(step_failed("QUANTILE")));
}

TEST_F(QuantileJob, WeightsTooSmallForThePartsLeaveAPointWithoutPosition) {
    // Six cases, four of them with weight 0 (missing): enough cases for N 4, but the weights
    // total 2, and the third point's target (3 x 3/4) lies past the last weight.
    const int weights[] = {0, 1, 0, 0, 1, 0};
    std::vector<std::string> data;
    for (int k = 0; k < 6; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%8d%1d", k + 1, weights[k]);
        data.push_back(line);
    }
    dataset({descriptor_record(2), variable_record(1, "VALUE", 1, 8),
             variable_record(2, "WEIGHT", 9, 1)},
            data);
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4 WEIG=2", "VAR=1 N=4"});
    ASSERT_TRUE(l.has(step_failed("QUANTILE")));
    EXPECT_TRUE(l.has(message_line(msg::kQntWeightsMissing, {4, 2})));
    EXPECT_EQ(l.count(message_line(msg::kQntTooFewCases)), 1);
    // The weighted analysis prints no points; the unweighted one after it still runs.
    EXPECT_EQ(l.count(message_line(msg::kQntNtiles, {4, 1})), 1);
    expect_values(points(l, 1, 3), {1.75, 3.5, 5.25}, kPrinted, "unweighted");
}

TEST_F(QuantileJob, OptionLinesNameTheInputDataset) {
    values_dataset({1, 2, 3, 4, 5});
    Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4"});
    EXPECT_TRUE(l.has(message_line(msg::kInputSuffixUnit, {"IN  "})));
    // INFI=XY reads DICTXY and DATAXY.
    job.define("DICTXY", "in.dic");
    job.define("DATAXY", "in.dat");
    l = run({"INFI=XY MDVA=NONE", "QUANTILE", "VAR=1 N=4"});
    EXPECT_TRUE(l.has(message_line(msg::kInputSuffixUnit, {"XY  "})));
    EXPECT_TRUE(l.has(step_ended("QUANTILE")));
}

TEST_F(QuantileJob, TheWrittenCases) {
    values_dataset({1, 2, 2, 2, 3});
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4"});
    expect_values(points(l, 1, 3), ref("ties").at("q"), kPrinted, "ties");
}

TEST_F(QuantileJob, LorenzTableAndCurve) {
    values_dataset({0, 0, 0, 10});
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=4 PRIN=CLOR"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    const Block& b = ref("lorenz-zeros");
    const int table = l.find_prefix(" Lorenz function,");
    ASSERT_GE(table, 0);
    expect_values(column_after(l, "     Point", table, 3), b.at("p"), kPrinted, "shares");
    expect_values(column_after(l, " Concentration coefficient", table, 1), b.at("g"), kPrinted,
                  "G");
    // No plain N-tile list for this analysis.
    EXPECT_LT(l.find_prefix(" N-tiles, N asked ="), 0);
    // The curve: rows 1-44 after its heading, 25 blanks and the grid's 100 columns.
    const int heading = l.find_prefix(" Lorenz curve of variable");
    ASSERT_GT(heading, table);
    auto cell = [&](int row, int column) { return curve_cell(l, heading, row, column); };
    EXPECT_EQ(cell(2, 86), '$');
    EXPECT_EQ(cell(42, 6), '$');
    for (int j = 1; j <= 9; ++j) {
        const int height = int(b.at("k")[std::size_t(j - 1)]);
        EXPECT_EQ(cell(42 - height, 6 + 8 * j), '$') << "point " << j;
    }
    EXPECT_EQ(cell(10, 70), '*');  // the equality line: row 2 + s, column 86 - 2s
    EXPECT_EQ(cell(29, 6), '|');
    EXPECT_EQ(cell(42, 50), '-');
    EXPECT_EQ(cell(22, 6), '+');
    EXPECT_EQ(cell(42, 86), '+');  // the ticks under the curve's points hold its '$'
    EXPECT_EQ(l.lines[std::size_t(heading + 2)].substr(27, 3), "1.0");
    EXPECT_EQ(l.lines[std::size_t(heading + 43)].substr(30, 3), "0.0");
    EXPECT_EQ(l.lines[std::size_t(heading + 43)].substr(110, 3), "1.0");
    EXPECT_TRUE(l.has(message_line(msg::kQntCurveFoot)));
}

TEST_F(QuantileJob, LorenzCurveDrawsNoShareOutsideZeroToOne) {
    // Negative values make shares outside 0-1; their heights have no row on the grid, where
    // drawing them would overwrite the labels under the axis or the empty row above the curve.
    struct Case {
        const char* what;
        Numbers values;
        int point;     // the point whose height is off the grid
        int row;       // the row it would take
        char kept;     // what that cell holds
        int on_grid;   // a point drawn as usual, at height
        int height;
    };
    const Case cases[] = {
        // Shares -1/39 at 0.1: height -1, the label row under the axis ("0.1" at 13-15).
        {"below 0", {-1, 1, 1, 1, 1, 1, 1, 1, 1, 32}, 1, 43, '.', 2, 0},
        // A negative total: the share at 0.9 is -9 / -8.8, height 41, row 1 above the grid's top.
        {"above 1", {-1, -1, -1, -1, -1, -1, -1, -1, -1, 0.2}, 9, 1, ' ', 8, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        values_dataset(c.values, 1);
        const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=10 PRIN=CLOR"});
        ASSERT_TRUE(l.has(step_ended("QUANTILE")));
        const int heading = l.find_prefix(" Lorenz curve of variable");
        ASSERT_GE(heading, 0);
        EXPECT_EQ(curve_cell(l, heading, c.row, 6 + 8 * c.point), c.kept);
        EXPECT_EQ(curve_cell(l, heading, 42 - c.height, 6 + 8 * c.on_grid), '$');
        EXPECT_TRUE(l.has(message_line(msg::kQntCurveFoot)));
    }
}

TEST_F(QuantileJob, LorenzOfPrecipitation) {
    const Block& b = ref("lorenz-precip-weighted");
    std::vector<std::string> data;
    for (std::size_t k = 0; k < b.at("x").size(); ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%4ld%1d", std::lround(b.at("x")[k] * 10),
                      int(b.at("w")[k]));
        data.push_back(line);
    }
    dataset({descriptor_record(2), variable_record(1, "PRECIPITATION", 1, 4, 1),
             variable_record(2, "WEIGHT", 5, 1)},
            data);
    const Listing l =
        run({"MDVA=NONE", "QUANTILE", "VAR=1 N=10 PRIN=FLOR", "VAR=1 N=10 PRIN=FLOR WEIG=2"});
    const char* labels[] = {"lorenz-precip", "lorenz-precip-weighted"};
    int table = -1;
    for (const char* label : labels) {
        table = l.find_prefix(" Lorenz function,", table + 1);
        ASSERT_GE(table, 0) << label;
        expect_values(column_after(l, "     Point", table, 9), ref(label).at("p"), kPrinted, label);
        expect_values(column_after(l, " Concentration coefficient", table, 1), ref(label).at("g"),
                      kPrinted, label);
    }
}

TEST_F(QuantileJob, ZeroTotalPrintsAsterisksAndNoCurve) {
    values_dataset({0, 0, 0, 0});
    const Listing l = run({"MDVA=NONE", "QUANTILE", "VAR=1 N=2 PRIN=CLOR"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    const int g = l.find_prefix(" Concentration coefficient");
    ASSERT_GE(g, 0);
    EXPECT_NE(l.lines[std::size_t(g)].find("****"), std::string::npos);
    EXPECT_EQ(l.lines[std::size_t(g)].find("nan"), std::string::npos);
    EXPECT_LT(l.find_prefix(" Lorenz curve of variable"), 0);
}

// The comparison's lines against the R values of block b (keys after prefix) for samples of
// nx cases (the current analysis) and ny: where, F1 and F2; D, Z and the chi-square.
void expect_comparison(const Listing& l, const Block& b, const std::string& prefix, double nx,
                       double ny) {
    const auto r = [&](const std::string& key) { return b.at(prefix + key)[0]; };
    const int at = l.find_prefix(" Largest difference at");
    ASSERT_GE(at, 0);
    const Numbers first = numbers_of(l.lines[std::size_t(at)]);
    expect_values({first[0], first[2], first[4]}, {r("value"), r("fx"), r("fy")}, 0.0001, "where");
    const Numbers second = numbers_of(l.lines[std::size_t(at + 1)]);
    const double m = nx * ny / (nx + ny), d = r("d"), dplus = r("dplus");
    expect_values({second[0], second[1], second[3]}, {d, d * std::sqrt(m), 4 * dplus * dplus * m},
                  0.0001, "D, Z and chi-square");
}

TEST_F(QuantileJob, ComparisonOfTwoFilteredAnalyses) {
    faithful_dataset();
    const Listing l =
        run({"MDVA=NONE", "LONG INCLUDE V2=70-99", "SHORT INCLUDE V2=0-69", "QUANTILE",
             "VAR=1 N=4 FILT=LONG ANAL=LONG", "VAR=1 N=4 FILT=SHORT KS=LONG"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    const Block& b = ref("ks-faithful");
    EXPECT_TRUE(l.has(message_line(msg::kQntComparedWithName, {1, 1, "LONG    "})));
    // F1 is the later analysis's (short waits).
    expect_comparison(l, b, "", 103, 169);
}

TEST_F(QuantileJob, EqualSmallSamples) {
    std::vector<std::string> data;
    for (int k = 1; k <= 61; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%4d%1d", (k * 37) % 101, k <= 30 ? 1 : k <= 60 ? 2 : 3);
        data.push_back(line);
    }
    dataset({descriptor_record(2), variable_record(1, "VALUE", 1, 4),
             variable_record(2, "GROUP", 5, 1)},
            data);
    const Listing l = run({"MDVA=NONE", "ONE INCLUDE V2=1", "TWO INCLUDE V2=2",
                           "MORE INCLUDE V2=2-3", "QUANTILE", "VAR=1 N=4 FILT=ONE ANAL=ONE",
                           "VAR=1 N=4 FILT=TWO KS=ONE", "VAR=1 N=4 FILT=MORE KS=ONE"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    const int small = l.find_prefix(" Cases apart (equal samples):");
    ASSERT_GE(small, 0);
    EXPECT_GE(l.find_prefix(" D =", small), 0);
    EXPECT_EQ(l.find_prefix(" Cases apart", small + 1), -1);
}

// More cases than a step once held (5000, and 2500 for a comparison): the 10-tiles of 12001
// distinct values and the comparison of their two halves, against R (the "many-cases" block).
TEST_F(QuantileJob, EveryCaseOfTheFileIsTaken) {
    const Block& b = ref("many-cases");
    const int n = int(b.at("n")[0]);
    std::vector<std::string> data;
    for (int k = 1; k <= n; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%8ld%1d", (long(k) * 7919) % 100003, 1 + k % 2);
        data.push_back(line);
    }
    dataset({descriptor_record(2), variable_record(1, "VALUE", 1, 8),
             variable_record(2, "GROUP", 9, 1)},
            data);
    const Listing l = run({"MDVA=NONE", "ONE INCLUDE V2=1", "TWO INCLUDE V2=2", "QUANTILE",
                           "VAR=1 N=10", "VAR=1 N=4 FILT=TWO ANAL=TWO", "VAR=1 N=4 FILT=ONE KS=TWO"});
    ASSERT_TRUE(l.has(step_ended("QUANTILE")));
    EXPECT_TRUE(l.has(message_line(msg::kQntEndOfData, {n})));
    // The points are single-precision reals: seven digits of a five-digit value.
    expect_values(points(l, 1, 9), b.at("tiles"), 0.005, "10-tiles");
    expect_comparison(l, b, "ks_", b.at("nx")[0], b.at("ny")[0]);
}

struct BadSetup {
    const char* label;
    std::vector<std::string> statements;
    int32_t message;
};

TEST_F(QuantileJob, BadStatementsFailTheStep) {
    values_dataset({1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::vector<std::string> fifty = {"MDVA=NONE", "QUANTILE"};
    for (int k = 0; k < 50; ++k) fifty.push_back("VAR=1 N=4");
    const BadSetup cases[] = {
        {"fifty analyses", fifty, msg::kQntTooManyAnalyses},
        {"no separator", {"MDVA=NONE", "VAR=1 N=4"}, msg::kQntNotSeparator},
        {"KS naming itself",
         {"MDVA=NONE", "QUANTILE", "VAR=1 N=4 ANAL=SELF KS=SELF"},
         msg::kQntNoSuchComparison},
        {"WEIG equal to VAR", {"MDVA=NONE", "QUANTILE", "VAR=1 WEIG=1"}, msg::kQntWeightIsVariable},
        {"no analysis", {"MDVA=NONE", "QUANTILE"}, msg::kQntNoAnalysis},
        {"unknown filter", {"MDVA=NONE", "QUANTILE", "VAR=1 FILT=NONE"}, msg::kQntNoSuchFilter},
    };
    for (const BadSetup& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("QUANTILE"))) << c.label;
        const std::string line =
            c.message == msg::kQntNoSuchComparison ? message_line(c.message, {"SELF    "})
            : c.message == msg::kQntNoSuchFilter   ? message_line(c.message, {"NONE    "})
                                                   : message_line(c.message);
        EXPECT_TRUE(l.has(line)) << c.label << ": " << line;
        EXPECT_FALSE(job.exists("ft03.tmp")) << c.label;
    }
    // Forty-nine analyses run.
    fifty.pop_back();
    EXPECT_TRUE(run(fifty).has(step_ended("QUANTILE")));
}

TEST_F(QuantileJob, CaseLimitZeroChecksOnly) {
    values_dataset({1, 2, 3});
    const Listing l = run({"MAXC=0", "QUANTILE", "VAR=1 N=2"});
    EXPECT_TRUE(l.has(message_line(msg::kQntParametersOnly)));
    EXPECT_TRUE(l.has(step_ended("QUANTILE")));
    EXPECT_LT(l.find_prefix(" N-tiles, N asked ="), 0);
}

}  // namespace
}  // namespace korva::jobtest::quantile_job
