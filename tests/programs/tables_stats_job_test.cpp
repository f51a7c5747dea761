// TABLES statistics jobs: the chi-square family, Fisher's test, the risk measures, the ordinal
// measures, the rank tests and the row t tests of bivariate tables, and the univariate
// statistics, each against tests/programs/tables/stats_reference.R at printed precision; the
// end summary; the matrix-of-tables mode with its matrices and matrix files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/matrix_file_lines.h"
#include "engine/programs/common/matrix_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::tables_stats_job {
namespace {

struct Cell {
    const char* fixture;
    int layer, row, col, count;
};
struct Value {
    const char* fixture;
    int layer;
    const char* name;
    double value;
};

struct Pair {
    int row, col;
    const char* name;
    double value;
};

#define CELL(f, l, r, c, n) Cell{f, l, r, c, n},
#define VALUE(f, l, name, v)
#define CASE(text)
#define PAIR(i, j, name, v)
const std::vector<Cell> kCells = {
#include "tests/programs/tables/stats_reference.inc"
};
#undef CELL
#undef VALUE
#define CELL(f, l, r, c, n)
#define VALUE(f, l, name, v) Value{f, l, name, v},
const std::vector<Value> kValues = {
#include "tests/programs/tables/stats_reference.inc"
};
#undef VALUE
#undef CASE
#define VALUE(f, l, name, v)
#define CASE(text) text,
const std::vector<std::string> kMatrixCases = {
#include "tests/programs/tables/stats_reference.inc"
};
#undef CASE
#undef PAIR
#define CASE(text)
#define PAIR(i, j, name, v) Pair{i, j, name, v},
const std::vector<Pair> kPairs = {
#include "tests/programs/tables/stats_reference.inc"
};
#undef CELL
#undef VALUE
#undef CASE
#undef PAIR

double pair_reference(int i, int j, const std::string& name) {
    for (const Pair& p : kPairs)
        if (p.row == i && p.col == j && name == p.name) return p.value;
    ADD_FAILURE() << "no pair reference " << i << " " << j << " " << name;
    return NAN;
}

double reference(const std::string& fixture, int layer, const std::string& name) {
    for (const Value& v : kValues)
        if (fixture == v.fixture && v.layer == layer && name == v.name) return v.value;
    ADD_FAILURE() << "no reference " << fixture << " " << layer << " " << name;
    return NAN;
}

bool has_reference(const std::string& fixture, int layer, const std::string& name) {
    for (const Value& v : kValues)
        if (fixture == v.fixture && v.layer == layer && name == v.name) return true;
    return false;
}

// Cases of a bivariate fixture: row code, column code, layer, one digit each.
std::vector<std::string> bivariate_cases(const std::string& fixture) {
    std::vector<std::string> lines;
    for (const Cell& c : kCells)
        if (fixture == c.fixture)
            for (int k = 0; k < c.count; ++k)
                lines.push_back(std::to_string(c.row) + std::to_string(c.col) +
                                std::to_string(c.layer));
    return lines;
}

std::vector<std::string> bivariate_dictionary() {
    return {descriptor_record(3), variable_record(1, "ROW", 1, 1), variable_record(2, "COLUMN", 2, 1),
            variable_record(3, "LAYER", 3, 1)};
}

class TablesStatsJob : public InputDatasetJob {
protected:
    void bivariate(const std::string& fixture) { dataset(bivariate_dictionary(), bivariate_cases(fixture)); }

    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN TABLES", "$SETUP", "TABLES STATISTICS"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// The numbers printed after label on the first line at or after from that holds it.
std::vector<double> after(const Listing& l, const std::string& label, int from = 0, int* at = nullptr) {
    for (int k = std::max(from, 0); k < int(l.lines.size()); ++k) {
        const std::size_t p = l.lines[std::size_t(k)].find(label);
        if (p == std::string::npos) continue;
        if (at) *at = k;
        return numbers_of(l.lines[std::size_t(k)].substr(p + label.size()));
    }
    if (at) *at = -1;
    return {};
}

double first_after(const Listing& l, const std::string& label, int from = 0) {
    const std::vector<double> v = after(l, label, from);
    return v.empty() ? NAN : v[0];
}

// The first line of table number (as its page heading shows it).
int table_start(const Listing& l, double number) {
    return l.find_prefix(message_line(msg::kTabPageHeading, {number, 0.001}));
}

// A catalogue text as TABLES prints it on a line of its own.
std::string printed_text(int32_t number) {
    std::string t = " " + message_text(number);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

constexpr const char* kAllStatistics =
    "STAT=(CHI,CV,CC,TAUA,TAUB,TAUC,GAMM,LSYM,LRD,LCD,SPMR,MW,WILC,T,FISH,EBMS)";

// Every statistic of one printed table, from the line at from, against the reference values
// at the precision printed with DECS=s (s decimals, and s + 2 for the finer ones).
void expect_bivariate(const Listing& l, int from, const std::string& f, int layer, int s = 4) {
    SCOPED_TRACE(f + " layer " + std::to_string(layer));
    ASSERT_GE(from, 0);
    const double coarse = 0.6 * std::pow(10.0, -s), fine = 0.6 * std::pow(10.0, -s - 2);
    const std::vector<double> chi = after(l, "Chi square =", from);
    ASSERT_EQ(chi.size(), 5u);
    EXPECT_NEAR(chi[0], reference(f, layer, "chi"), coarse);
    EXPECT_NEAR(chi[1], reference(f, layer, "v"), coarse);
    EXPECT_NEAR(chi[2], reference(f, layer, "c"), coarse);
    EXPECT_EQ(chi[3], reference(f, layer, "df"));
    EXPECT_EQ(chi[4], reference(f, layer, "n"));
    const std::vector<double> kendall = after(l, "Kendall's S =", from);
    ASSERT_EQ(kendall.size(), 4u);
    EXPECT_NEAR(kendall[0], reference(f, layer, "S"), fine);
    EXPECT_NEAR(kendall[2], reference(f, layer, "zS"), fine);
    if (has_reference(f, layer, "varS")) {
        EXPECT_NEAR(kendall[3], reference(f, layer, "varS"), 1e-6 * reference(f, layer, "varS") + fine);
    }
    const std::vector<double> taus = after(l, "Tau a =", from);
    ASSERT_EQ(taus.size(), 7u);
    const char* names[] = {"taua", "taub", "tauc", "gamma", "lsym", "lrd", "lcd"};
    for (int k = 0; k < 7; ++k) EXPECT_NEAR(taus[std::size_t(k)], reference(f, layer, names[k]), coarse) << names[k];
    EXPECT_NEAR(first_after(l, "rho =", from), reference(f, layer, "rho"), fine);
    if (has_reference(f, layer, "U")) {
        int at = -1;
        const std::vector<double> u = after(l, "U =", from, &at);
        ASSERT_FALSE(u.empty());
        EXPECT_NEAR(u[0], reference(f, layer, "U"), fine);
        if (reference(f, layer, "n") > 20) {
            ASSERT_GE(at, 0);
            EXPECT_NEAR(first_after(l, "Z =", at + 1), reference(f, layer, "zU"), fine);
        }
    }
    if (has_reference(f, layer, "Wplus")) {
        int at = -1;
        EXPECT_NEAR(after(l, "W+ =", from, &at).at(0), reference(f, layer, "Wplus"), fine);
        EXPECT_NEAR(after(l, "T =", at + 1, &at).at(0), reference(f, layer, "T"), fine);
        // The normal deviate follows when more than 15 cases differ.
        const std::string next = at >= 0 && at + 1 < int(l.lines.size()) ? l.lines[std::size_t(at + 1)] : "";
        if (next.find("Z =") != std::string::npos) {
            EXPECT_NEAR(numbers_of(next.substr(next.find("Z =") + 3)).at(0), reference(f, layer, "zW"), fine);
        }
    }
    if (has_reference(f, layer, "twotail")) {
        EXPECT_NEAR(first_after(l, "Probability of the observed table", from), reference(f, layer, "p0"), fine);
        EXPECT_NEAR(first_after(l, "One-tailed probability", from), reference(f, layer, "onetail"), fine);
        EXPECT_NEAR(first_after(l, "Two-tailed probability", from), reference(f, layer, "twotail"), fine);
    }
}

TEST_F(TablesStatsJob, ThreeByFourTableAgreesWithR) {
    bivariate("t34");
    const Listing l = run({"MDVA=NONE", "TABLES", std::string("R=1 C=2 DECS=4 ") + kAllStatistics});
    // Fisher's test, the risk measures and Mann-Whitney need two rows: they are left out, and
    // the step ends with return code 16.
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    const int from = table_start(l, 1.0);
    expect_bivariate(l, from, "t34", 0);
    EXPECT_GE(l.find(message_line(msg::kTabNotTwoByTwo)), from);
    EXPECT_GE(l.find(message_line(msg::kTabMannWhitneyRows, {"   V1", "   V2"})), from);
    // Small expected frequencies: 10 of 12 cells, over 3 rows.
    EXPECT_TRUE(l.has(printed_text(msg::kTabSmallExpected)));
    // t tests between the three rows, with the column code as the value.
    const int heading = l.find_prefix(message_line(msg::kTabTTestHeading));
    ASSERT_GE(heading, 0);
    const std::vector<std::pair<int, int>> pairs = {{1, 2}, {1, 3}, {2, 3}};
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::vector<double> v = numbers_of(l.lines[std::size_t(heading + 3) + k]);
        ASSERT_EQ(v.size(), 8u);
        EXPECT_EQ(v[0], pairs[k].first);
        EXPECT_EQ(v[3], pairs[k].second);
        EXPECT_NEAR(v[6], reference("t34", 0, "t" + std::to_string(pairs[k].first) +
                                                  std::to_string(pairs[k].second)), 6e-7);
    }
}

TEST_F(TablesStatsJob, HairByEyeAgreesWithR) {
    bivariate("hair");
    const Listing l = run({"MDVA=NONE", "TABLES", std::string("R=1 C=2 DECS=2 ") + kAllStatistics});
    // Four rows: no Mann-Whitney test (nor Fisher's), the message names the two variables and
    // the step ends with return code 16.
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    expect_bivariate(l, table_start(l, 1.0), "hair", 0, 2);
    EXPECT_TRUE(l.has(message_line(msg::kTabMannWhitneyRows, {"   V1", "   V2"})));
    EXPECT_TRUE(l.has(message_line(msg::kTabNotTwoByTwo)));
}

// Admission by gender in each of six departments, one repetition each.
TEST_F(TablesStatsJob, AdmissionsPerDepartmentAgreeWithR) {
    bivariate("ucb");
    const Listing l = run({"MDVA=NONE", "DEPTS INCLUDE V3=1,2,3,4,5,6", "TABLES",
                           std::string("R=1 C=2 REPE=DEPTS DECS=2 ") + kAllStatistics});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    for (int dept = 1; dept <= 6; ++dept) {
        const int from = table_start(l, 1.0 + dept / 100.0);
        expect_bivariate(l, from, "ucb", dept, 2);
        // Every cell is large: the risk measures follow, Yates' note ends the chi-square line.
        EXPECT_NEAR(first_after(l, "Odds ratio", from), reference("ucb", dept, "or"), 1e-4);
    }
}

// The 2 x 2 tables of the mended faults: Fisher's tails on the observed side, ties with the
// observed probability in the two-tailed sum, Yates' value never past 0.
TEST_F(TablesStatsJob, TwoByTwoTablesAgreeWithR) {
    for (const char* f : {"f2830", "f10302020", "f3113", "y5556"}) {
        JobDirectory dir;
        input_dataset(dir, bivariate_dictionary(), bivariate_cases(f));
        dir.run({"$RUN TABLES", "$SETUP", "TWO BY TWO", "MDVA=NONE", "TABLES",
                 std::string("R=1 C=2 DECS=4 ") + kAllStatistics});
        const Listing l = dir.listing();
        ASSERT_TRUE(l.has(step_ended("TABLES"))) << f;
        expect_bivariate(l, table_start(l, 1.0), f, 0);
        EXPECT_TRUE(l.has(printed_text(msg::kTabYatesNote))) << f;
    }
}

TEST_F(TablesStatsJob, RiskMeasuresOfTheTwoByTwoTable) {
    bivariate("f10302020");
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 C=2 STAT=EBMS DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::string f = "f10302020";
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"Proportion in the first row", "qa"}, {"Proportion in the second row", "qc"},
        {"Risk difference", "arr"}, {"Relative risk reduction", "rrr"},
        {"Number needed to treat", "nnt"}, {"Relative risk  ", "rr"}, {"Odds ratio", "or"}};
    for (const auto& [label, name] : lines)
        EXPECT_NEAR(first_after(l, label), reference(f, 0, name), 6e-6) << label;
    const std::vector<double> rr = after(l, "95% limits of the relative risk");
    ASSERT_EQ(rr.size(), 2u);
    EXPECT_NEAR(rr[0], reference(f, 0, "rrlo"), 6e-5);
    EXPECT_NEAR(rr[1], reference(f, 0, "rrhi"), 6e-5);
    const std::vector<double> odds = after(l, "95% limits of the odds ratio");
    ASSERT_EQ(odds.size(), 2u);
    EXPECT_NEAR(odds[0], reference(f, 0, "orlo"), 6e-5);
    EXPECT_NEAR(odds[1], reference(f, 0, "orhi"), 6e-5);
}

// Tables the statistics cannot use: each says which statistic it leaves out, the run goes on
// with the next table and ends with rc 16.
TEST_F(TablesStatsJob, SkipPathsKeepTheRunGoingAndEndWithSixteen) {
    dataset(bivariate_dictionary(), {"111", "121", "211", "221", "312", "322"});
    // One row left by the R range; rows without spread; Fisher's test of a 3 x 2 table.
    const Listing l = run({"MDVA=NONE", "TABLES", "R=(1,1,1) C=2 STAT=(CHI,GAMM)",
                           "R=1 C=3 STAT=T", "R=1 C=2 STAT=FISH", "R=2 C=3"});
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooFewForChi)));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooFewForOrdinal)));
    EXPECT_TRUE(l.has(message_line(msg::kTabNoTTest)));
    EXPECT_TRUE(l.has(message_line(msg::kTabNotTwoByTwo)));
    EXPECT_GE(table_start(l, 4.0), 0);

    JobDirectory zero;
    input_dataset(zero, bivariate_dictionary(), {"110", "120", "210"});
    zero.run({"$RUN TABLES", "$SETUP", "ZERO CELL", "MDVA=NONE", "TABLES", "R=1 C=2 STAT=EBMS", "R=2 C=1"});
    const Listing z = zero.listing();
    ASSERT_TRUE(z.has(step_failed("TABLES")));
    EXPECT_TRUE(z.has(message_line(msg::kTabEbmsZeroCell)));
    EXPECT_GE(table_start(z, 2.0), 0);
}

// S = 0: no pair is untied either way, and Kendall's deviate is 0.
TEST_F(TablesStatsJob, KendallDeviateIsZeroWhenSIsZero) {
    dataset(bivariate_dictionary(), {"110", "120", "210", "220"});
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 C=2 STAT=TAUB DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<double> kendall = after(l, "Kendall's S =");
    ASSERT_EQ(kendall.size(), 4u);
    EXPECT_EQ(kendall[0], 0.0);
    EXPECT_EQ(kendall[2], 0.0);
}

// A variance too wide for its field is printed with fewer decimals, whole: admission by gender
// of R's UCBAdmissions (tables/kendall_variance_reference.R).
TEST_F(TablesStatsJob, KendallVarianceTooWideForItsFieldIsPrintedWhole) {
    const int counts[2][2] = {{1198, 557}, {1493, 1278}};
    std::vector<std::string> cases;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            cases.insert(cases.end(), size_t(counts[r][c]), std::to_string(r + 1) + std::to_string(c + 1) + "0");
    dataset(bivariate_dictionary(), cases);
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 C=2 STAT=TAUB DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    int at = -1;
    const std::vector<double> kendall = after(l, "Kendall's S =", 0, &at);
    ASSERT_EQ(kendall.size(), 4u);
    EXPECT_NEAR(kendall[3], 5306947965.3978, 0.005);
    EXPECT_NE(l.lines[size_t(at)].find("Variance of S =5306947965.40"), std::string::npos)
        << l.lines[size_t(at)];
}

// A Mann-Whitney z with no spread prints as asterisks, never Inf or NaN.
TEST_F(TablesStatsJob, MannWhitneyWithoutSpreadShowsAsterisks) {
    std::vector<std::string> cases;
    for (int k = 0; k < 12; ++k) cases.push_back("110");
    for (int k = 0; k < 11; ++k) cases.push_back("210");
    dataset(bivariate_dictionary(), cases);
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 C=2 STAT=MW DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    int at = -1;
    after(l, "U =", 0, &at);
    ASSERT_GE(at, 0);
    const std::string z = l.lines.at(std::size_t(at + 1));
    EXPECT_NE(z.find("Z ="), std::string::npos) << z;
    EXPECT_NE(z.find("****"), std::string::npos) << z;
    for (const std::string& line : l.lines) {
        EXPECT_EQ(line.find("NaN"), std::string::npos);
        EXPECT_EQ(line.find("Inf"), std::string::npos);
    }
}

// Univariate fixtures: codes of variable 1 (two digits, decimals given), weights of variable 2
// in tenths.
std::vector<std::string> univariate_cases(const std::string& fixture, bool weighted) {
    std::vector<std::string> lines;
    for (const Cell& c : kCells) {
        if (fixture != c.fixture) continue;
        char line[16];
        const int each = weighted ? c.col / c.count : 10;
        for (int k = 0; k < (weighted ? c.count : c.col); ++k) {
            std::snprintf(line, sizeof line, "%2d%3d", c.row, each);
            lines.push_back(line);
        }
    }
    return lines;
}

// The 14 columns of the value printed after label (from line from on); empty when none is.
std::string field_after(const Listing& l, const std::string& label, int from) {
    for (int k = std::max(from, 0); k < int(l.lines.size()); ++k) {
        const std::string& line = l.lines[std::size_t(k)];
        const std::size_t p = line.find(label);
        if (p != std::string::npos) return line.substr(p + label.size(), 14);
    }
    return {};
}

// The statistic printed after label against R's value; R's NA (no value) is printed as asterisks.
void expect_statistic(const Listing& l, int from, const std::string& f, const char* label,
                      const char* name, double tolerance) {
    const std::string field = field_after(l, label, from);
    const double want = reference(f, 0, name);
    if (std::isnan(want)) {
        EXPECT_EQ(field, std::string(14, '*')) << label;
    } else {
        ASSERT_EQ(field.find('*'), std::string::npos) << label;
        EXPECT_NEAR(std::stod(field), want, tolerance) << label;
    }
}

void expect_univariate(const Listing& l, int from, const std::string& f, bool mean, bool median) {
    SCOPED_TRACE(f);
    ASSERT_GE(from, 0);
    if (mean) {
        expect_statistic(l, from, f, "Mean =", "mean", 6e-5);
        expect_statistic(l, from, f, "Std dev =", "sd", 6e-7);
        expect_statistic(l, from, f, "Skewness =", "skew", 6e-7);
        expect_statistic(l, from, f, "Variance =", "var", 6e-7);
        expect_statistic(l, from, f, "Kurtosis =", "kurt", 6e-7);
    }
    if (median) {
        expect_statistic(l, from, f, "Median =", "median", 6e-5);
        expect_statistic(l, from, f, "Mode =", "mode", 6e-5);
    }
}

TEST_F(TablesStatsJob, UnivariateStatisticsAgreeWithR) {
    struct Case {
        const char* fixture;
        int decimals;
        bool weighted;
        int ntil;
    };
    const std::vector<Case> cases = {{"u5", 0, false, 4}, {"half", 0, false, 0},
                                     {"one", 0, false, 0}, {"single", 0, false, 0},
                                     {"ties", 0, false, 0},
                                     {"scaled", 1, true, 3}};
    for (const Case& c : cases) {
        JobDirectory dir;
        input_dataset(dir, {descriptor_record(2), variable_record(1, "CODE", 1, 2, c.decimals),
                                   variable_record(2, "WEIGHT", 3, 3, 1)}, univariate_cases(c.fixture, c.weighted));
        std::string request = "R=1 USTA=(MEAN,MEDM) DECS=4";
        if (c.weighted) request += " WEIG=2";
        if (c.ntil) request += " NTIL=" + std::to_string(c.ntil);
        dir.run({"$RUN TABLES", "$SETUP", "UNIVARIATE", "MDVA=NONE", "TABLES", request});
        const Listing l = dir.listing();
        ASSERT_TRUE(l.has(step_ended("TABLES"))) << c.fixture;
        const int from = table_start(l, 1.0);
        expect_univariate(l, from, c.fixture, true, true);
        if (c.ntil) {
            const std::vector<double> cuts = after(l, "-tiles:", from);
            ASSERT_EQ(int(cuts.size()), c.ntil - 1) << c.fixture;
            for (int k = 1; k < c.ntil; ++k)
                EXPECT_NEAR(cuts[std::size_t(k - 1)], reference(c.fixture, 0, "cut" + std::to_string(k)), 6e-7)
                    << c.fixture << " cut " << k;
        }
    }
}

TEST_F(TablesStatsJob, UnivariateEdgeMessages) {
    dataset({descriptor_record(2), variable_record(1, "CODE", 1, 2), variable_record(2, "WEIGHT", 3, 3, 1)},
            {" 1 10", " 2 10", " 3 10", " 9 10"});
    const Listing l = run({"MDVA=NONE", "TABLES", "R=(1,1,3) NTIL=4 USTA=MEDM", "R=(1,1,3) USTA=MEAN DECS=4"});
    // The n-tiles asked for are left out: rc 16.
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabUniTooManyTiles, {4, 1})));
    EXPECT_TRUE(l.has(message_line(msg::kTabUniRangeNote, {1, 3})));
    // The range leaves out code 9: the mean of 1, 2, 3.
    EXPECT_NEAR(first_after(l, "Mean =", table_start(l, 2.0)), 2.0, 1e-6);
}

// A TABLES step on mtcars (docs/data): the recode lines, then the title CARS, the global
// statement, the filter EIGHT (the eight-cylinder cars), TABLES and the requests.
std::vector<std::string> mtcars_step(const std::vector<std::string>& recode,
                                     const std::string& global,
                                     const std::vector<std::string>& requests) {
    const std::string data = std::string(KORVA_SOURCE_DIR) + "/docs/data/";
    std::vector<std::string> setup = {"$RUN TABLES", "$FILES", "DICTIN = '" + data + "mtcars.dic'",
                                      "DATAIN = '" + data + "mtcars.dat'"};
    setup.insert(setup.end(), recode.begin(), recode.end());
    for (const std::string& line : {std::string("$SETUP"), std::string("CARS"), global,
                                    std::string("EIGHT INCLUDE V3=8"), std::string("TABLES")})
        setup.push_back(line);
    setup.insert(setup.end(), requests.begin(), requests.end());
    return setup;
}

// Statistics and percentages without a value, on mtcars: asterisks across their
// fields, the step ending normally. R: mean(numeric(0)) is NaN, sd(21) is NA, the skewness of
// a constant is 0/0, and so is a share of an empty base; what has a value is R's.
TEST_F(TablesStatsJob, StatisticsWithoutAValuePrintAsterisks) {
    struct Case {
        const char* what;
        std::vector<std::string> recode;
        const char* maxc;
        std::string request;
        std::vector<std::string> none;    // labels whose values are asterisks
        std::vector<std::pair<std::string, double>> shown;  // labels and R's values
    };
    const std::vector<std::string> kMoments = {"Std dev =", "Skewness =", "Variance =",
                                               "Kurtosis ="};
    auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"every value missing", {"$RECODE", " MDCODES V2(999,1)"}, "MAXC=-1",
         "R=V2 USTA=(MEAN,MEDM)", with(kMoments, {"Mean =", "Median =", "Mode ="}), {}},
        {"one case", {}, "MAXC=1", "R=V2 USTA=(MEAN,MEDM)", kMoments,
         {{"Mean =", 21}, {"Median =", 21}, {"Mode =", 21}}},
        {"a constant", {}, "MAXC=-1", "R=V3 USTA=MEAN FILT=EIGHT", {"Skewness =", "Kurtosis ="},
         {{"Mean =", 8}, {"Std dev =", 0}, {"Variance =", 0}}},
        {"no valid code", {}, "MAXC=-1", "R=(V3,1,2) CELL=ROWP", {"Percent "},
         {{"Frequency ", 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobDirectory dir;
        dir.run(mtcars_step(c.recode, c.maxc, {c.request}));
        const Listing l = dir.listing();
        ASSERT_TRUE(l.has(step_ended("TABLES")));
        const int from = table_start(l, 1.0);
        ASSERT_GE(from, 0);
        for (const std::string& label : c.none) {
            const std::string field = field_after(l, label, from);
            EXPECT_FALSE(field.empty()) << label;
            EXPECT_EQ(field.find_first_not_of("* "), std::string::npos) << label << field;
            EXPECT_NE(field.find('*'), std::string::npos) << label;
        }
        for (const auto& [label, value] : c.shown) EXPECT_EQ(first_after(l, label, from), value) << label;
    }
}

// The end summary of a table of one case: its standard deviation, skewness and kurtosis have
// no value (R: sd(21) is NA), its mode, median and mean are 21.
TEST_F(TablesStatsJob, EndSummaryOfOneCasePrintsAsterisks) {
    job.run(mtcars_step({}, "MAXC=1", {"R=V2 USTA=(MEAN,MEDM) CELL=NOFR"}));
    const Listing l = job.listing();
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    int name = -1;
    after(l, "MILES PER GALLON", l.find_prefix(message_line(msg::kTabSumHeading)), &name);
    ASSERT_GE(name, 0);
    const std::string& values = l.lines[std::size_t(name + 1)];
    EXPECT_NE(values.find("21.00      21.00      21.00" + std::string(33, '*') + "  21.000"),
              std::string::npos)
        << values;
}

// Percentages of a base of 0 have no value: eight-cylinder cars with only V-shaped engines in
// columns that keep only the straight ones (row base 0), and the V-shaped column (base 0).
TEST_F(TablesStatsJob, PercentagesOfAnEmptyBasePrintAsterisks) {
    job.run(mtcars_step({}, "MAXC=-1", {"R=V3 C=(V9,1,1) CELL=(ROWP,COLP)"}));
    const Listing l = job.listing();
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const int eight = l.find_prefix("        8|      14|       0|");
    ASSERT_GE(eight, 0);
    EXPECT_EQ(l.lines[std::size_t(eight + 1)].substr(0, 28), " Row    %|********|********|");
    EXPECT_NE(l.lines[std::size_t(eight + 1)].find("*********"), std::string::npos) << "the row's 100";
    EXPECT_EQ(l.lines[std::size_t(eight + 2)].substr(0, 28), " Col    %|********|    0.00|");
    // R: 10 of the 14 straight engines have four cylinders.
    const int four = l.find_prefix("        4|       1|      10|");
    ASSERT_GE(four, 0);
    EXPECT_EQ(l.lines[std::size_t(four + 2)].substr(0, 28), " Col    %|********|   71.43|");
}

// Univariate tables without any printed content go to the end summary, values divided by S.
TEST_F(TablesStatsJob, UnprintedTablesReachTheEndSummary) {
    JobDirectory& dir = job;
    input_dataset(dir, {descriptor_record(2), variable_record(1, "CODE", 1, 2, 1),
                               variable_record(2, "WEIGHT", 3, 3, 1)}, univariate_cases("scaled", true));
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 CELL=NOFR USTA=(MEAN,MEDM) WEIG=2 DECS=4",
                           "R=1 CELL=NOFR USTA=MEAN DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    EXPECT_EQ(table_start(l, 1.0), -1);
    const int heading = l.find_prefix(message_line(msg::kTabSumHeading));
    ASSERT_GE(heading, 0);
    int at = -1;
    after(l, "CODE", heading, &at);
    ASSERT_GE(at, 0);
    const std::vector<double> v = numbers_of(l.lines.at(std::size_t(at + 1)));
    // Table, weight variable, weighted total, mode, median, mean, SD, skewness, kurtosis, min, max.
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_NEAR(v[2], reference("scaled", 0, "Sw") / 10, 1e-4);
    EXPECT_NEAR(v[3], reference("scaled", 0, "mode"), 1e-4);
    EXPECT_NEAR(v[4], reference("scaled", 0, "median"), 1e-4);
    EXPECT_NEAR(v[5], reference("scaled", 0, "mean"), 1e-4);
    EXPECT_NEAR(v[6], reference("scaled", 0, "sd"), 1e-5);
    EXPECT_NEAR(v[9], reference("scaled", 0, "min"), 1e-4);
    EXPECT_NEAR(v[10], reference("scaled", 0, "max"), 1e-4);
    // The second table asked for the mean only: its median columns are blank.
    after(l, "CODE", at + 2, &at);
    ASSERT_GE(at, 0);
    const std::string second = l.lines.at(std::size_t(at + 1));
    EXPECT_EQ(second.substr(25, 22).find_first_not_of(' '), std::string::npos) << second;
}

// The end summary's column heads stand over their fields: with no table asking for the mean the
// heading is blanked from column 48 to 115, and the filter and repetition names that follow keep
// their heads whole, "Filter" over column 116 where a filter name begins and "/" in column 124.
TEST_F(TablesStatsJob, EndSummaryHeadingKeepsTheFilterColumnWithoutTheMean) {
    JobDirectory& dir = job;
    input_dataset(dir, {descriptor_record(2), variable_record(1, "CODE", 1, 2, 1),
                        variable_record(2, "WEIGHT", 3, 3, 1)}, univariate_cases("scaled", true));
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 CELL=NOFR USTA=MEDM"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const int heading = l.find_prefix(message_line(msg::kTabSumHeading));
    ASSERT_GE(heading, 0);
    int at = -1;
    after(l, "Weighted N", heading, &at);
    ASSERT_GE(at, 0);
    const std::string columns = l.lines.at(std::size_t(at));
    EXPECT_EQ(columns.find("Filter"), 115u) << columns;
    EXPECT_EQ(columns.find("/Repeat"), 123u) << columns;
    EXPECT_EQ(columns.substr(47, 68).find_first_not_of(' '), std::string::npos) << columns;
}

// The formats whose decimals digit is patched: size characters kept, the digit at position at
// (from 1) follows a "." and every digit 0-9 leaves a format that takes the same items.
TEST(TablesStatsCatalogue, PatchedFormatsKeepTheirDigit) {
    use_built_catalogue();
    const struct {
        int32_t number;
        std::size_t size, at;
    } patched[] = {{msg::kTabLargeSample, 58, 57}, {msg::kTabRankValue, 16, 15},
                   {msg::kTabRankZ, 29, 28},       {msg::kTabWilcoxonValue, 50, 49},
                   {msg::kTabWilcoxonZ, 28, 27},   {msg::kTabUniMeanRow, 23, 22},
                   {msg::kTabUniNtiles, 38, 37},   {msg::kTabSumNtiles, 38, 37}};
    for (const auto& p : patched) {
        const std::string f = message_format(p.number).substr(0, p.size);
        ASSERT_EQ(f.size(), p.size) << p.number;
        EXPECT_EQ(f[p.at - 2], '.') << p.number;
        EXPECT_EQ(f.back(), ')') << p.number;
        const int items = format_data_items(f);
        EXPECT_GT(items, 0) << p.number;
        for (char d = '0'; d <= '9'; ++d) {
            std::string g = f;
            g[p.at - 1] = d;
            EXPECT_EQ(format_data_items(g), items) << p.number << " " << d;
        }
    }
}

std::string card(std::string text) {
    text.resize(80, ' ');
    return text;
}

class TablesMatrixJob : public TablesStatsJob {
protected:
    void nine_variables() {
        std::vector<std::string> dictionary = {descriptor_record(9)};
        for (int k = 1; k <= 9; ++k) dictionary.push_back(variable_record(k, "V" + std::to_string(k), k, 1));
        dataset(dictionary, kMatrixCases);
    }
};

// Three variables, chi-square and V: two square matrices, each with both format cards, three
// row cards, two value cards and two blank cards.
TEST_F(TablesMatrixJob, SquareMatricesAsMatrixFile) {
    nine_variables();
    const Listing l = run({"MDVA=NONE", "TABLES", "ROWV=(1,2,3) STAT=(CHI,CV) WRIT=MATR PRIN=MATR DECS=4"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    ASSERT_EQ(cards.size(), 20u);
    char values[80];
    const double chi12 = pair_reference(1, 2, "chi"), chi13 = pair_reference(1, 3, "chi"),
                 chi23 = pair_reference(2, 3, "chi");
    std::snprintf(values, sizeof values, "%11.5f%11.5f", chi12, chi13);
    const std::vector<std::string> want = {
        card("   2   3"), card("#F (6F11.5)"), card("#F (60F1.0)"),
        card("#R   1 V1"), card("#R   2 V2"), card("#R   3 V3"),
        card(values).substr(0, 72) + " CHI  -3"};
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(cards[k], want[k]) << "card " << k + 1;
    EXPECT_EQ(cards[8], card(""));
    EXPECT_EQ(cards[9], card(""));
    EXPECT_EQ(cards[10].substr(0, 8), "   2   3");
    EXPECT_EQ(cards[16].substr(72), "CRMV  -3");
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 2u);
    const double want_chi[3] = {chi12, chi13, chi23};
    const double want_v[3] = {pair_reference(1, 2, "v"), pair_reference(1, 3, "v"), pair_reference(2, 3, "v")};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(files[0].values[std::size_t(k)], want_chi[k], 6e-6);
        EXPECT_NEAR(files[1].values[std::size_t(k)], want_v[k], 6e-6);
    }
    // Printed too: the chi-square matrix's lower triangle, and the three pair tables.
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixHeading, {"  CHI SQ"})));
    for (double t : {-1.0, -2.0, -3.0}) EXPECT_GE(table_start(l, t), 0) << t;
}

// Two row and seven column variables with gamma: one panel of seven columns; the file's
// rectangular block with two value cards (6 + 1) per row.
TEST_F(TablesMatrixJob, RectangularGammaMatrix) {
    nine_variables();
    const Listing l = run({"MDVA=NONE", "TABLES",
                           "ROWV=(1,2) COLV=(3,4,5,6,7,8,9) STAT=GAMM WRIT=MATR PRIN=MATR CELL=NOFR"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    ASSERT_EQ(cards.size(), 15u);
    EXPECT_EQ(cards[0], card("   3   2   7   1   2"));
    EXPECT_EQ(cards[1], card("#F (6F11.5)"));
    EXPECT_EQ(cards[2], card("#R   1 V1"));
    EXPECT_EQ(cards[4], card("#C   3 V3"));
    EXPECT_EQ(cards[11].substr(72, 4), "GAMM");
    EXPECT_EQ(cards[12].substr(11).find_first_not_of(' '), 61u);  // one value, then the tail
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].values.size(), 14u);
    for (int i = 1; i <= 2; ++i)
        for (int j = 3; j <= 9; ++j)
            EXPECT_NEAR(files[0].values[std::size_t((i - 1) * 7 + j - 3)], pair_reference(i, j, "gamma"), 6e-6)
                << i << "," << j;
    // The printed panel: its column numbers, then one line per row variable.
    const int at = l.find_prefix(message_line(msg::kTabMatrixColumns, {3, 4, 5, 6, 7, 8, 9}));
    ASSERT_GE(at, 0);
    const std::vector<double> row1 = numbers_of(l.lines.at(std::size_t(at + 2)));
    ASSERT_EQ(row1.size(), 8u);
    EXPECT_EQ(row1[0], 1);
    EXPECT_NEAR(row1[1], pair_reference(1, 3, "gamma"), 6e-6);
}

// Four variables run six pairs numbered -1 to -6; PRIN=N prints an integer matrix and writes
// nothing; a filter that no case passes leaves every pair at -99.
TEST_F(TablesMatrixJob, PairsNumbersTotalsAndEmptyPairs) {
    nine_variables();
    const Listing l = run({"MDVA=NONE", "NONE INCLUDE V1=7", "TABLES",
                           "ROWV=(1,2,3,4) STAT=TAUB PRIN=(MATR,N)",
                           "ROWV=(1,2) STAT=TAUB PRIN=MATR FILT=NONE CELL=NOFR", "R=1 C=2"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    for (double t : {-1.0, -2.0, -3.0, -4.0, -5.0, -6.0}) EXPECT_GE(table_start(l, t), 0) << t;
    EXPECT_EQ(table_start(l, -7.0), -1);
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixHeading, {"       N"})));
    EXPECT_FALSE(job.exists("ft02.tmp") && !job.read("ft02.tmp").empty());
    // The totals matrix: 40 cases in every pair.
    int at = -1;
    after(l, "Matrix of        N", 0, &at);
    ASSERT_GE(at, 0);
    const int panel = l.find_prefix(message_line(msg::kTabMatrixColumns, {1, 2, 3, 4}), at);
    ASSERT_GE(panel, 0);
    EXPECT_EQ(numbers_of(l.lines.at(std::size_t(panel + 8))), (std::vector<double>{4, 40, 40, 40, 1}));
    // The filtered request: no case, the pair keeps -99; the normal table still prints.
    const int empty = l.find_prefix(message_line(msg::kTabMatrixColumns, {1, 2}), panel + 1);
    ASSERT_GE(empty, 0);
    EXPECT_EQ(numbers_of(l.lines.at(std::size_t(empty + 4))), (std::vector<double>{2, -99, 1}));
    EXPECT_GE(table_start(l, 1.0), 0);
}

// A REPE filter of two values gives two sets of matrices, repetitions 2 and 3.
TEST_F(TablesMatrixJob, RepeatedMatrixRequest) {
    nine_variables();
    const Listing l = run({"MDVA=NONE", "TWO INCLUDE V9=1,2", "TABLES",
                           "ROWV=(1,2,3) STAT=CHI PRIN=MATR REPE=TWO CELL=NOFR"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    EXPECT_EQ(l.count(message_line(msg::kTabMatrixHeading, {"  CHI SQ"})), 2);
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixRepetition, {1, 1, "TWO     "})));
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixRepetition, {2, 2, "TWO     "})));
}

// 61 variables: four blank cards end the square matrix.
TEST_F(TablesMatrixJob, SixtyOneVariablesEndWithFourBlankCards) {
    std::vector<std::string> dictionary = {descriptor_record(61)};
    for (int k = 1; k <= 61; ++k) dictionary.push_back(variable_record(k, "W" + std::to_string(k), k, 1));
    std::vector<std::string> data;
    for (int c = 0; c < 8; ++c) {
        std::string line;
        for (int k = 1; k <= 61; ++k) line += char('1' + (c * k + k / 7) % 3);
        data.push_back(line);
    }
    dataset(dictionary, data);
    const Listing l = run({"MDVA=NONE", "TABLES", "ROWV=(1-61) STAT=CHI WRIT=MATR CELL=NOFR"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    int value_cards = 0;
    for (int n = 60; n >= 1; --n) value_cards += (n + 5) / 6;
    ASSERT_EQ(int(cards.size()), 3 + 61 + value_cards + 4);
    for (std::size_t k = cards.size() - 4; k < cards.size(); ++k) EXPECT_EQ(cards[k], card(""));
    EXPECT_EQ(cards[cards.size() - 5].substr(72, 4), " CHI");
    EXPECT_EQ(matrices_of(job.read("ft02.tmp")).size(), 1u);
}

// WRIT=TABL: a 2 x 3 table with ROWP and COLP gives three matrices; nine columns take 7 + 2
// values a row; a code without label is "Code=12".
TEST_F(TablesMatrixJob, TablesAsMatrixFiles) {
    dataset({descriptor_record(2), variable_record(1, "ROWS", 1, 2), variable_record(2, "COLS", 3, 2)},
            {" 1 1", " 1 2", " 1 3", "12 1", "12 1", "12 3"});
    const Listing l = run({"MDVA=NONE", "TABLES", "R=1 C=2 WRIT=TABL CELL=(ROWP,COLP)"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    ASSERT_EQ(cards.size(), 3u * 9);
    EXPECT_EQ(cards[0].substr(0, 20), "   3   2   3   1   2");
    EXPECT_EQ(cards[0].substr(20, 4), "ROWS");
    EXPECT_EQ(cards[0].substr(40, 4), "COLS");
    EXPECT_EQ(cards[0].substr(60), card("Weighted frequencies").substr(0, 20));
    EXPECT_EQ(cards[1], card("#F (7F10.0)"));
    EXPECT_EQ(cards[3], card("#R  12 Code=12"));
    EXPECT_EQ(cards[7].substr(0, 30), "        1.        1.        1.");
    EXPECT_EQ(cards[8].substr(0, 30), "        2.        0.        1.");
    EXPECT_EQ(cards[8].substr(72), "FREQ   1");
    EXPECT_EQ(cards[9].substr(60, 15), "Row percentages");
    EXPECT_EQ(cards[10], card("#F (7F10.2)"));
    EXPECT_EQ(cards[16].substr(0, 30), "     33.33     33.33     33.33");
    EXPECT_EQ(cards[17].substr(0, 30), "     66.67      0.00     33.33");
    EXPECT_EQ(cards[25].substr(0, 30), "     33.33    100.00     50.00");
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 3u);
    const std::vector<float> col_percent = {33.33f, 100.0f, 50.0f, 66.67f, 0.0f, 50.0f};
    ASSERT_EQ(files[2].values.size(), col_percent.size());
    for (std::size_t k = 0; k < col_percent.size(); ++k)
        EXPECT_NEAR(files[2].values[k], col_percent[k], 1e-4);

    JobDirectory wide;
    std::vector<std::string> data;
    for (int c = 1; c <= 9; ++c) data.push_back(" 1" + std::string(c < 10 ? " " : "") + std::to_string(c));
    data.push_back(" 2 1");
    input_dataset(wide, {descriptor_record(2), variable_record(1, "ROWS", 1, 2), variable_record(2, "COLS", 3, 2)}, data);
    wide.run({"$RUN TABLES", "$SETUP", "WIDE", "MDVA=NONE", "TABLES", "R=1 C=2 WRIT=TABL", "R=1 WRIT=TABL CELL=ROWP"});
    const std::vector<std::string> w = lines_of(wide.read("ft02.tmp"));
    // Descriptor, format, 2 row cards, 9 column cards, then 2 + 2 value cards.
    ASSERT_GE(w.size(), 17u);
    std::string seven;
    for (int k = 0; k < 7; ++k) seven += "        1.";
    EXPECT_EQ(w[13].substr(0, 70), seven);
    EXPECT_EQ(w[14].substr(0, 20), seven.substr(0, 20));
    EXPECT_EQ(w[14].substr(20, 52), std::string(52, ' '));
    // The univariate table: one row; frequencies, then the shares labelled as column percentages.
    const std::vector<matrix::Matrix> files2 = matrices_of(wide.read("ft02.tmp"));
    ASSERT_EQ(files2.size(), 3u);
    EXPECT_EQ(files2[2].rows, 1);
    EXPECT_EQ(files2[2].titles[2].substr(0, 18), "Column percentages");
    float sum = 0;
    for (float v : files2[2].values) sum += v;
    EXPECT_NEAR(sum, 100.0f, 0.02f);
}

}  // namespace
}  // namespace korva::jobtest::tables_stats_job
