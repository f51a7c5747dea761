// SCAT jobs: the statistics of mpg by wt of R's mtcars (scaled units, weighted, filtered,
// either axis across) against engine/programs/tabulation/scat/testdata/scat_reference.R, the
// cells, symbols, ticks and labels of a plot, a request with a single-valued variable, and the
// errors that fail the step.
#include <gtest/gtest.h>

#include <array>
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

namespace korva::jobtest::scat_job {
namespace {

using Numbers = std::vector<double>;

const std::map<std::string, Numbers>& reference() {
    static const std::map<std::string, Numbers> all = {
#include "engine/programs/tabulation/scat/testdata/scat_reference.inc"
    };
    return all;
}

class ScatJob : public InputDatasetJob {
protected:
    // V1 MPG (1 decimal), V2 WT (3 decimals), V3 CYL, V4 CARB.
    void mtcars() {
        const auto& r = reference();
        std::vector<std::string> data;
        for (std::size_t k = 0; k < r.at("mpg").size(); ++k) {
            char line[16];
            std::snprintf(line, sizeof line, "%4ld%4ld%1d%1d", std::lround(r.at("mpg")[k] * 10),
                          std::lround(r.at("wt")[k] * 1000), int(r.at("cyl")[k]),
                          int(r.at("carb")[k]));
            data.push_back(line);
        }
        dataset({descriptor_record(4), variable_record(1, "MPG", 1, 4, 1),
                 variable_record(2, "WT", 5, 4, 3), variable_record(3, "CYL", 9, 1),
                 variable_record(4, "CARB", 10, 1)},
                data);
    }

    // Two integer variables X (V1) and Y (V2) for the cases given as (x, y, repeats).
    void points(const std::vector<std::array<int, 3>>& cases) {
        std::vector<std::string> data;
        for (const auto& c : cases) {
            char line[16];
            std::snprintf(line, sizeof line, "%4d%4d", c[0], c[1]);
            for (int k = 0; k < c[2]; ++k) data.push_back(line);
        }
        dataset(
            {descriptor_record(2), variable_record(1, "X", 1, 4), variable_record(2, "Y", 5, 4)},
            data);
    }

    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN SCAT", "$SETUP", "SCAT TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// The statistics of the plot-th plot: Y line, X line and the weight line, as numbers.
struct Printed {
    Numbers y, x, line;
    int top_axis = -1;  // index of the axis line above the rows
};

Printed plot_of(const Listing& l, int plot) {
    Printed p;
    int at = -1;
    for (int k = 0; k < plot; ++k) at = l.find_prefix(" Vertical   (Y):", at + 1);
    if (at < 0) return p;
    p.y = numbers_of(l.lines[std::size_t(at)]);
    p.x = numbers_of(l.lines[std::size_t(at + 1)]);
    p.line = numbers_of(l.lines[std::size_t(at + 3)]);
    p.top_axis = at + 4;
    return p;
}

void expect_close(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-5 * std::max(1.0, std::fabs(want))) << what;
}

TEST_F(ScatJob, StatisticsOfMtcars) {
    mtcars();
    const Listing l =
        run({"MDVA=NONE", "X=1 Y=2", "X=1 Y=2 WEIG=4", "X=1 Y=2 FILT=(3,4,6)", "X=1 Y=2 HORI=X"});
    ASSERT_TRUE(l.has(step_ended("SCAT")));
    EXPECT_TRUE(l.has(message_line(msg::kInputSuffixUnit, {"IN  "})));
    const char* labels[] = {"unweighted", "weighted-by-carb", "cyl-4-to-6"};
    for (int k = 0; k < 3; ++k) {
        const Numbers& want = reference().at(labels[k]);
        const Printed p = plot_of(l, k + 1);
        ASSERT_EQ(p.y.size(), 5u) << labels[k];
        ASSERT_EQ(p.x.size(), 5u) << labels[k];
        ASSERT_EQ(p.line.size(), 4u) << labels[k];
        // wt has the larger range: it goes across, and the statistics list it as X.
        EXPECT_EQ(p.x[0], 2) << labels[k];
        EXPECT_EQ(p.y[0], 1) << labels[k];
        expect_close(p.x[1], want[0], std::string(labels[k]) + " mean X");
        expect_close(p.y[1], want[1], std::string(labels[k]) + " mean Y");
        expect_close(p.x[2], want[2], std::string(labels[k]) + " SD X");
        expect_close(p.y[2], want[3], std::string(labels[k]) + " SD Y");
        EXPECT_NEAR(p.line[1], want[4], 0.00006) << labels[k] << " r";
        expect_close(p.line[2], want[5], std::string(labels[k]) + " a");
        expect_close(p.line[3], want[6], std::string(labels[k]) + " b");
        EXPECT_EQ(p.x[3], want[7]) << labels[k] << " n";
    }
    // With HORI=X mpg stays across.
    const Printed across = plot_of(l, 4);
    ASSERT_FALSE(across.x.empty());
    EXPECT_EQ(across.x[0], 1);
    // The variable table holds the scaled minimum and maximum.
    EXPECT_GE(l.find_prefix("     1     MPG"), 0);
}

TEST_F(ScatJob, CellsSymbolsTicksAndLabels) {
    points({{1, 1, 10}, {2, 2, 11}, {3, 3, 62}, {12, 5, 1}});
    const Listing l = run({"MDVA=NONE", "X=1 Y=2"});
    ASSERT_TRUE(l.has(step_ended("SCAT")));
    const Printed p = plot_of(l, 1);
    ASSERT_GE(p.top_axis, 0);
    // Row r (1 at the bottom) is printed 50 - r lines below the top axis line; cell c of a row
    // stands at column 10 + c.
    auto row = [&](int r) { return l.lines[std::size_t(p.top_axis + 1 + (50 - r))]; };
    auto cell = [&](int r, int c) {
        const std::string line = row(r);
        return std::size_t(10 + c) < line.size() ? line[std::size_t(10 + c)] : ' ';
    };
    // X 1-12: 10 columns per unit; Y 1-5: 10 rows per unit.
    EXPECT_EQ(cell(1, 1), 'A');
    EXPECT_EQ(cell(11, 11), 'A');
    EXPECT_EQ(cell(21, 21), '*');
    EXPECT_EQ(cell(41, 111), '1');
    // Labels and ticks on rows 1, 11, ..., 41; the other rows have the axis alone.
    for (int r : {1, 11, 21, 31, 41}) {
        EXPECT_EQ(row(r)[10], '+') << r;
        EXPECT_EQ(numbers_of(row(r).substr(0, 10)), Numbers{double(1 + (r - 1) / 10)}) << r;
    }
    EXPECT_EQ(row(2).substr(0, 11), std::string(10, ' ') + "I");
    const std::string bottom = l.lines[std::size_t(p.top_axis + 51)];
    EXPECT_EQ(bottom.substr(11, 11), "+---------+");
    EXPECT_EQ(bottom.back(), 'X');
    Numbers labels;
    for (int k = 1; k <= 13; ++k) labels.push_back(k);
    EXPECT_EQ(numbers_of(l.lines[std::size_t(p.top_axis + 52)]), labels);
}

TEST_F(ScatJob, WideRangeAxisLabels) {
    points({{0, 1, 1}, {300, 2, 1}, {150, 3, 1}});
    const Listing l = run({"MDVA=NONE", "X=1 Y=2 HORI=X"});
    const Printed p = plot_of(l, 1);
    ASSERT_GE(p.top_axis, 0);
    Numbers labels;
    for (int k = 0; k <= 12; ++k) labels.push_back(30 * k);
    EXPECT_EQ(numbers_of(l.lines[std::size_t(p.top_axis + 52)]), labels);
    EXPECT_EQ(p.x[4], 301);
}

TEST_F(ScatJob, SingleValueUsesUpItsPlotNumber) {
    points({{1, 4, 1}, {2, 4, 1}, {3, 4, 1}});
    const Listing l = run({"MDVA=NONE", "X=1 Y=2", "X=1 Y=1"});
    // The plot left out ends the step with rc 16.
    ASSERT_TRUE(l.has(step_failed("SCAT")));
    EXPECT_GE(l.find_prefix(" ***E* SCT083 --- Plot   1"), 0);
    EXPECT_GE(l.find_prefix(" Plot   2: SCAT TEST"), 0);
    EXPECT_LT(l.find_prefix(" Plot   1: SCAT TEST"), 0);
}

TEST_F(ScatJob, PlotOfOneCaseIsNotDrawn) {
    points({{1, 4, 1}, {2, 6, 1}, {3, 5, 1}, {4, 9, 1}, {3, 7, 1}});
    // Plot 1: the filter leaves the one case with X = 2; plot 2 is drawn; plot 3, of two cases
    // with X = 3, is drawn without a line.
    const Listing l = run({"MDVA=NONE", "X=1 Y=2 FILT=(1,2,2)", "X=1 Y=2 FILT=(1,2,3)",
                           "X=1 Y=2 FILT=(1,3,3) HORI=X"});
    ASSERT_TRUE(l.has(step_failed("SCAT")));
    EXPECT_TRUE(l.has(message_line(msg::kSctOneCase, {1})));
    EXPECT_LT(l.find_prefix(" Plot   1: SCAT TEST"), 0);
    EXPECT_GE(l.find_prefix(" Plot   2: SCAT TEST"), 0);
    EXPECT_FALSE(l.has(message_line(msg::kSctOneCase, {2})));
    // r, a and b have no value (R: cor(c(3, 3), c(5, 7)) is NA): asterisks, the weight 0.
    const Printed no_line = plot_of(l, 2);
    EXPECT_EQ(no_line.line, (Numbers{0}));
    const int at = l.find_prefix(" Weight variable     0   r =********   Y = a + b X: a =**************  b =**************");
    EXPECT_GE(at, 0);
}

struct BadSetup {
    const char* label;
    std::vector<std::string> statements;
    std::string line;
};

TEST_F(ScatJob, BadStatementsFailTheStep) {
    std::vector<std::string> dictionary = {descriptor_record(51)};
    std::string record;
    for (int v = 1; v <= 51; ++v) {
        dictionary.push_back(variable_record(v, "V" + std::to_string(v), v, 1));
        record += char('0' + v % 10);
    }
    dataset(dictionary, {record, record});
    std::vector<std::string> many = {"MDVA=NONE"};
    for (int v = 1; v <= 49; v += 2)
        many.push_back("X=" + std::to_string(v) + " Y=" + std::to_string(v + 1));
    many.push_back("X=51 Y=1");
    const BadSetup cases[] = {
        {"NDEC 5", {"NDEC=5", "X=1 Y=2"}, message_line(msg::kSctBadDecimals)},
        {"FILT 7, 5, 3", {"MDVA=NONE", "X=1 Y=2 FILT=(7,5,3)"}, message_line(msg::kSctBadRange)},
        // The bounds are whole numbers of the variable's own units.
        {"a FILT bound with decimals", {"MDVA=NONE", "X=1 Y=2 FILT=(3,2.5,5)"},
         message_line(msg::kIntegerExpected, {", not 2.5", std::string_view("\0", 1)})},
        {"WEIG equal to Y", {"MDVA=NONE", "X=1 Y=2 WEIG=2"}, message_line(msg::kSctWeightInPair)},
        {"a 51st variable", many, message_line(msg::kSctTooManyVariables, {50})},
        {"no request", {"MDVA=NONE"}, message_line(msg::kSctNoRequest)},
    };
    for (const BadSetup& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("SCAT"))) << c.label;
        EXPECT_TRUE(l.has(c.line)) << c.label << ": " << c.line;
        EXPECT_FALSE(job.exists("ft03.tmp")) << c.label;
        EXPECT_FALSE(job.exists("ft04.tmp")) << c.label;
    }
    // The request whose bound was refused is not checked further: its bounds are not the ones
    // written.
    EXPECT_EQ(run({"MDVA=NONE", "X=1 Y=2 FILT=(3,2.5,5)"}).find_prefix(" ***E* SCT061"), -1);
    const Listing checked = run({"MAXC=0", "X=1 Y=2"});
    EXPECT_TRUE(checked.has(message_line(msg::kSctParametersOnly)));
    EXPECT_TRUE(checked.has(step_ended("SCAT")));
}

}  // namespace
}  // namespace korva::jobtest::scat_job
