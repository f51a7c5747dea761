// FACTOR jobs on small fixtures (tests/programs/factor, written with their reference values by
// factor_reference.R): eigenvalues, loadings, case and variable coordinates and the output
// datasets a later LIST step reads, compared with R's routines at the printed decimals and up
// to the sign of each factor; the number of factors, the tables, plots and rotation; the
// parameter and data errors; and the guards against undefined divisions and lost cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::factor_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/factor/";

std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The values factor_reference.R wrote: key, count, values (matrices by columns).
class Reference {
public:
    Reference() {
        std::istringstream in(read_source(kFixtures + "factor_reference.txt"));
        std::string key;
        size_t n = 0;
        while (in >> key >> n) {
            std::vector<double> v(n);
            for (double& x : v) in >> x;
            values_[key] = v;
        }
    }
    const std::vector<double>& operator[](const std::string& key) const { return values_.at(key); }
    // Element (i, j) from 0 of a matrix of the given rows.
    double at(const std::string& key, size_t rows, size_t i, size_t j) const {
        return values_.at(key).at(j * rows + i);
    }

private:
    std::map<std::string, std::vector<double>> values_;
};

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// A field of implied decimals from a data record (columns from 1).
double field(const std::string& record, size_t column, size_t width, int decimals) {
    return std::stod(record.substr(column - 1, width)) / std::pow(10.0, decimals);
}

std::vector<std::string> fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(line);
    while (std::getline(in, piece, separator)) out.push_back(piece);
    return out;
}

// The eigenvalue column of the eigenvalue table's line for p.
double printed_eigenvalue(const Listing& l, int p) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, " |%3d |", p);
    const int at = l.find_prefix(prefix);
    if (at < 0) return NAN;
    return std::stod(fields(l.lines[size_t(at)], '|').at(3));
}

// The sign that brings column j of got to R's column, from the largest R element.
double column_sign(const std::vector<double>& got, const std::vector<double>& want) {
    double dot = 0;
    for (size_t i = 0; i < got.size(); ++i) dot += got[i] * want[i];
    return dot < 0 ? -1 : 1;
}

// Compares the first rows records' coordinates at column (7 wide, 5 decimals) with column f of
// R's matrix key, up to the sign, to the field's last decimal; returns the sign.
double expect_column(const std::vector<std::string>& records, size_t rows, size_t column,
                     const Reference& r, const std::string& key, size_t f) {
    // A value the 7-column field cannot hold is the missing code 99.99999 there.
    const auto written = [](double v) { return v >= -9.999995 && v < 99.999985; };
    std::vector<double> got, want;
    for (size_t i = 0; i < rows; ++i) {
        got.push_back(field(records.at(i), column, 7, 5));
        want.push_back(r.at(key, rows, i, f));
    }
    std::vector<double> g, w;
    for (size_t i = 0; i < rows; ++i)
        if (got[i] != 99.99999) g.push_back(got[i]), w.push_back(want[i]);
    const double sign = column_sign(g, w);
    for (size_t i = 0; i < rows; ++i) {
        if (got[i] == 99.99999)
            EXPECT_FALSE(written(sign * want[i])) << key << i << f;
        else
            EXPECT_NEAR(sign * got[i], want[i], 1.1e-5) << key << i << f;
    }
    return sign;
}

class FactorJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        for (const std::string name : {"factor", "counts", "orthogonal"}) {
            job.write_bytes(name + ".dic", read_source(kFixtures + name + ".dic"));
            job.write_bytes(name + ".dat", read_source(kFixtures + name + ".dat"));
        }
        // The datasets by input suffix: IN the main one, CNTS, ORTH and ZERO the others.
        use("factor", "IN");
        use("counts", "CNTS");
        use("orthogonal", "ORTH");
        use("zero", "ZERO");
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
        job.define("DICTOUTV", "outv.dic");
        job.define("DATAOUTV", "outv.dat");
    }

    void use(const std::string& dataset, const std::string& suffix) {
        job.define("DICT" + suffix, dataset + ".dic");
        job.define("DATA" + suffix, dataset + ".dat");
    }

    // A FACTOR step with the statements after its title, and any further setup lines.
    Listing run_factor(const std::vector<std::string>& statements,
                       const std::vector<std::string>& after = {}) {
        std::vector<std::string> setup = {"$RUN FACTOR", "$SETUP", "FACTOR TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        setup.insert(setup.end(), after.begin(), after.end());
        job.run(setup);
        return job.listing();
    }

    std::vector<std::string> data(const std::string& name) const {
        return split_lines(job.read(name));
    }

    JobDirectory job;
    Reference r;
};

const std::string kCorrelation =
    "IDVA=1 PVAR=(2,3,4,5,6,7) SVAR=(8) ANAL=(NOCR,CORR) NSCA=3 TRAN=(10) FNAM=PCA "
    "WRIT=(OBSE,VARS) PRIN=(STAT,OFPR) PLOT=NOPL";

// Principal components of the correlations: eigenvalues, loadings, scores of the principal
// and supplementary cases, the supplementary variable's correlation with the scores, and the
// two datasets as a later LIST reads them.
TEST_F(FactorJob, CorrelationCoordinatesAndOutputDatasets) {
    const Listing l = run_factor({kCorrelation}, {"$RUN LIST", "$SETUP", "CASES", "INFI=OUT",
                                                  "$RUN LIST", "$SETUP", "VARIABLES", "INFI=OUTV"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["corr_eigenvalues"][size_t(p - 1)], 1.5e-6) << p;

    // Variables: numbers, then the loadings of the two factors Kaiser's rule keeps.
    const std::vector<std::string> vars = data("outv.dat");
    ASSERT_EQ(vars.size(), 7u);
    std::vector<double> sign(2);
    for (size_t f = 0; f < 2; ++f) sign[f] = expect_column(vars, 6, 6 + 7 * f, r, "corr_loadings", f);
    for (size_t j = 0; j < 7; ++j) EXPECT_EQ(field(vars[j], 1, 5, 0), double(j + 2));

    // Cases: identifier, the transferred code, the scores (the last three predicted). R's
    // scores and its eigenvectors choose their signs apart.
    const std::vector<std::string> cases = data("out.dat");
    ASSERT_EQ(cases.size(), 12u);
    for (size_t f = 0; f < 2; ++f) {
        sign[f] = expect_column(cases, 12, 8 + 7 * f, r, "corr_scores", f);
        EXPECT_NEAR(sign[f] * field(vars[6], 6 + 7 * f, 7, 5), r["corr_supplementary"][f], 1.1e-5);
    }
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(cases[i].substr(0, 7), std::to_string(101 + i) + "C" + (i < 9 ? "00" : "0") +
                                              std::to_string(i + 1));
    // LIST reads both datasets: the coordinates of the first case, the second variable.
    const int first = l.find_prefix(" 101   C001");
    ASSERT_GE(first, 0);
    const std::vector<std::string> listed = fields(l.lines[size_t(first)], ' ');
    std::vector<double> values;
    for (const std::string& v : listed)
        if (!v.empty() && v != "101" && v != "C001") values.push_back(std::stod(v));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(sign[0] * values[0], r.at("corr_scores", 12, 0, 0), 1.1e-5);
    EXPECT_TRUE(l.has(message_line(msg::kFacCasesWritten, {12, "OUT "})));
    EXPECT_TRUE(l.has(message_line(msg::kFacVariablesWritten, {7, "OUTV"})));
    EXPECT_EQ(l.count(step_ended("LIST")), 2);
    // The factor variables are named by FNAM, FACT and the factor's number.
    for (const std::string name : {"out.dic", "outv.dic"}) {
        const std::string dictionary = job.read(name);
        EXPECT_NE(dictionary.find("PCA FACT0001"), std::string::npos) << name;
        EXPECT_NE(dictionary.find("PCA FACT0002"), std::string::npos) << name;
    }
}

// The statistics table: mean, standard deviation, coefficient of variation, variance with
// n/(n-1), skewness and kurtosis of the principal cases.
TEST_F(FactorJob, StatisticsTable) {
    const Listing l = run_factor({kCorrelation});
    for (size_t k = 0; k < 6; ++k) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, " %5zu ", k + 2);
        const int at = l.find_prefix(prefix);
        ASSERT_GE(at, 0) << k;
        const std::string& line = l.lines[size_t(at)];
        const auto value = [&](size_t column, size_t width) {
            return std::stod(line.substr(column - 1, width));
        };
        const auto want = [&](size_t q) { return r.at("corr_statistics", 6, q, k); };
        EXPECT_NEAR(value(39, 11), want(0), 0.0051) << k;   // mean
        EXPECT_NEAR(value(50, 11), want(1), 0.0051) << k;   // standard deviation
        EXPECT_NEAR(value(61, 11), want(2), 0.0051) << k;   // coefficient of variation
        EXPECT_NEAR(value(83, 15), want(3), 0.000051) << k; // variance
        EXPECT_NEAR(value(98, 12), want(4), 0.000051) << k; // skewness
        EXPECT_NEAR(value(110, 12), want(5), 0.000051) << k;
    }
}

// The observations' table: |COORD|, COR and CTR per factor, QLT, MASS and INR, and the
// contributions of the principal group adding to 1000.
TEST_F(FactorJob, ObservationTable) {
    const Listing l = run_factor({kCorrelation});
    for (size_t i = 0; i < 9; ++i) {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, " %3zu|%5zu|", i + 1, 101 + i);
        const int at = l.find_prefix(prefix);
        ASSERT_GE(at, 0) << i;
        const std::string& line = l.lines[size_t(at)];
        const auto num = [&](size_t column, size_t width) {
            return std::stoi(line.substr(column - 1, width));
        };
        const auto want = [&](size_t q) { return r.at("corr_observation_table", 9, q, i); };
        // QLT, MASS and INR follow the name; each factor's COORD, COR and CTR its bar.
        EXPECT_NEAR(num(12, 5), want(6), 1) << i;
        EXPECT_EQ(num(17, 5), want(7)) << i;
        EXPECT_NEAR(num(22, 4), want(8), 1) << i;
        for (size_t f = 0; f < 2; ++f) {
            EXPECT_NEAR(std::abs(num(27 + 15 * f, 5)), want(f), 1) << i << f;
            EXPECT_NEAR(num(32 + 15 * f, 5), want(2 + f), 1) << i << f;
            EXPECT_NEAR(num(37 + 15 * f, 4), want(4 + f), 1) << i << f;
        }
    }
    const int totals = l.find_prefix("    |     |      9.0");
    ASSERT_GE(totals, 0);
    const std::vector<std::string> parts = fields(l.lines[size_t(totals)], '|');
    EXPECT_EQ(std::stoi(parts.at(3)), 1000);
    EXPECT_EQ(std::stoi(parts.at(4)), 1000);
}

// Varimax: the criterion reaches R's optimum; the rotated loadings in thousandths match up to
// the sign and order of the factors.
TEST_F(FactorJob, VarimaxReachesTheOptimum) {
    const Listing l = run_factor({kCorrelation});
    const int heading = l.find(message_line(msg::kFacCriterion));
    ASSERT_GE(heading, 0);
    double last = 0;
    for (int row = heading + 1; row <= heading + 5; ++row) {
        const std::string& line = l.lines[size_t(row)];
        for (size_t at = 0; at + 11 <= line.size(); at += 13) last = std::max(last, std::stod(line.substr(at + 3, 8)));
    }
    EXPECT_GE(last, r["varimax_criterion"][0] - 1e-5);
    EXPECT_LE(last, r["varimax_criterion"][0] + 1e-5);
    std::vector<std::vector<int>> got(2);
    for (size_t j = 0; j < 6; ++j) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%4zu %4zu |", j + 1, j + 2);
        const int at = l.find_prefix(prefix);
        ASSERT_GE(at, 0) << j;
        const std::vector<std::string> parts = fields(l.lines[size_t(at)], '|');
        for (size_t f = 0; f < 2; ++f) got[f].push_back(std::stoi(parts.at(2 + f)));
    }
    std::vector<std::vector<int>> want(2);
    for (size_t f = 0; f < 2; ++f)
        for (size_t j = 0; j < 6; ++j) want[f].push_back(int(r.at("varimax_loadings", 6, j, f)));
    const auto same = [](const std::vector<int>& a, const std::vector<int>& b) {
        for (const int s : {1, -1}) {
            bool all = true;
            for (size_t j = 0; j < a.size(); ++j) all = all && std::abs(s * a[j] - b[j]) <= 1;
            if (all) return true;
        }
        return false;
    };
    EXPECT_TRUE((same(got[0], want[0]) && same(got[1], want[1])) ||
                (same(got[0], want[1]) && same(got[1], want[0])));
}


// ANAL=CORR runs the correspondence analysis first and the correlations after it; the output
// datasets hold the first analysis: principal row and column coordinates, the supplementary
// rows and the supplementary column by the transition formulas.
TEST_F(FactorJob, CorrespondenceFirstFillsTheOutputDatasets) {
    const Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) SVAR=(8) ANAL=CORR NFAC=2 NSCA=3 "
                                  "TRAN=(10) WRIT=(OBSE,VARS) PLOT=NOPL"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    // The trivial eigenvalue 1 is left out of the table, which starts at p = 2.
    for (int p = 2; p <= 6; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["crsp_eigenvalues"][size_t(p - 2)], 1.5e-6) << p;
    const std::vector<std::string> cases = data("out.dat");
    const std::vector<std::string> vars = data("outv.dat");
    ASSERT_EQ(cases.size(), 12u);
    ASSERT_EQ(vars.size(), 7u);
    for (size_t f = 0; f < 2; ++f) {
        const double sign = expect_column(cases, 12, 8 + 7 * f, r, "crsp_rows", f);
        expect_column(vars, 6, 6 + 7 * f, r, "crsp_columns", f);
        EXPECT_NEAR(sign * field(vars[6], 6 + 7 * f, 7, 5), r["crsp_supplementary"][f], 1.1e-5);
    }
    EXPECT_EQ(l.count(message_line(msg::kFacCasesWritten, {12, "OUT "})), 1);
    EXPECT_TRUE(l.has(message_line(msg::kFacAnalysisEnd, {"CORRELATIONS    "})));
}

// Eigenvalues of the weighted covariances, the moments about zero and their normalised form;
// the observations' masses are their share of the total weight.
TEST_F(FactorJob, EigenvaluesOfTheOtherMatrices) {
    Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,COVA) WEIG=9 NFAC=2 "
                            "PRIN=OFPR PLOT=NOPL"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["cova_weighted_eigenvalues"][size_t(p - 1)],
                    1.5e-6 * std::max(1.0, r["cova_weighted_eigenvalues"][size_t(p - 1)]))
            << p;
    for (size_t i = 0; i < 12; ++i) {
        char prefix[24];
        std::snprintf(prefix, sizeof prefix, " %3zu|%5zu|", i + 1, 101 + i);
        const int at = l.find_prefix(prefix);
        ASSERT_GE(at, 0) << i;
        EXPECT_EQ(std::stoi(l.lines[size_t(at)].substr(16, 5)), r["cova_weighted_mass"][i]) << i;
    }
    l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,SSPR) NFAC=2 PLOT=NOPL"});
    // The largest moment is wider than the table's column: its percentage shows it.
    const std::vector<double>& sspr = r["sspr_eigenvalues"];
    double total = 0;
    for (const double v : sspr) total += v;
    const int first = l.find_prefix(" |  1 |");
    ASSERT_GE(first, 0);
    EXPECT_NEAR(std::stod(fields(l.lines[size_t(first)], '|').at(4)), 100 * sspr[0] / total, 5e-4);
    for (int p = 2; p <= 6; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), sspr[size_t(p - 1)], 2e-6 * sspr[size_t(p - 1)]) << p;
    l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,NSSP) NFAC=2 PLOT=NOPL"});
    for (int p = 1; p <= 6; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["nssp_eigenvalues"][size_t(p - 1)], 1.5e-6) << p;
}

// Covariance scores of the cases are princomp's (population moments).
TEST_F(FactorJob, CovarianceScores) {
    const Listing l =
        run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,COVA) NFAC=2 WRIT=OBSE PLOT=NOPL"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    const std::vector<std::string> cases = data("out.dat");
    ASSERT_EQ(cases.size(), 12u);
    for (size_t f = 0; f < 2; ++f) expect_column(cases, 12, 4 + 7 * f, r, "cova_scores", f);
}

// The standard plots: factors 1-2, 1-3 and 2-3 of the variables.
TEST_F(FactorJob, StandardPlots) {
    const Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,CORR) NFAC=3"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    int plots = 0;
    for (const std::string& line : l.lines)
        if (line.rfind(" Request:   1   2   0   3", 0) == 0 ||
            line.rfind(" Request:   1   3   0   3", 0) == 0 ||
            line.rfind(" Request:   2   3   0   3", 0) == 0)
            ++plots;
    EXPECT_EQ(plots, 3);
}

// Kaiser's rule keeps the eigenvalues of at least 1 and rotates as many; a dashed line stands
// before the first smaller one. VMIN keeps factors until the percentage is reached.
TEST_F(FactorJob, NumberOfFactors) {
    Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6) ANAL=(NOCR,COVA) PRIN=MATR PLOT=NOPL INFI=CNTS"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    for (int p = 1; p <= 5; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["kaiser_eigenvalues"][size_t(p - 1)], 1.5e-6);
    EXPECT_TRUE(l.has(message_line(msg::kFacEigenvectorNumbers, {1, 2})));
    const int third = l.find_prefix(" |  3 |");
    ASSERT_GT(third, 0);
    EXPECT_EQ(l.lines[size_t(third - 1)].substr(0, 46), " " + std::string(45, '-'));
    EXPECT_TRUE(l.has(message_line(msg::kFacRotatedNumbers, {1, 2})));

    l = run_factor({"IDVA=1 PVAR=(7,8,9) ANAL=(NOCR,COVA) VMIN=80 PRIN=MATR PLOT=NOPL INFI=CNTS"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    EXPECT_TRUE(l.has(message_line(msg::kFacEigenvectorNumbers, {1, 2, 3})));
    EXPECT_TRUE(l.has(message_line(msg::kFacRulePercent, {80})));
}

// The identity converges at once; a variable given twice (a singular matrix) converges too.
TEST_F(FactorJob, EigenDecompositionOfSpecialMatrices) {
    Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6) ANAL=(NOCR,CORR) PRIN=MATR PLOT=NOPL INFI=ORTH"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    for (int p = 1; p <= 5; ++p) {
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, " |%3d |  0 |    1.000000 |", p);
        EXPECT_GE(l.find_prefix(prefix), 0) << p;
    }
    EXPECT_TRUE(l.has(message_line(msg::kFacEigenvectorNumbers, {1, 2, 3, 4, 5})));

    l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7,17) ANAL=(NOCR,CORR) PLOT=NOPL"});
    EXPECT_TRUE(l.has(step_ended("FACTOR")));
    EXPECT_FALSE(l.has(message_line(msg::kFacNoConvergence)));
    EXPECT_NEAR(printed_eigenvalue(l, 7), 0.0, 1.5e-6);
}

// Loadings that have the simple structure already are not rotated: the criterion stays and
// the rotation stops after its fifth value.
TEST_F(FactorJob, VarimaxOfASimpleStructure) {
    const Listing l = run_factor({"IDVA=1 PVAR=(7,8,9,10) ANAL=(NOCR,CORR) PLOT=NOPL INFI=ORTH"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    for (int p = 1; p <= 2; ++p)
        EXPECT_NEAR(printed_eigenvalue(l, p), r["simple_eigenvalues"][size_t(p - 1)], 1.5e-6);
    const int heading = l.find(message_line(msg::kFacCriterion));
    ASSERT_GE(heading, 0);
    for (int row = 1; row <= 5; ++row) {
        const std::string& line = l.lines[size_t(heading + row)];
        EXPECT_EQ(line.size(), 11u) << line;
        EXPECT_EQ(std::stoi(line.substr(0, 3)), row);
    }
    EXPECT_EQ(l.lines[size_t(heading + 1)].substr(3), l.lines[size_t(heading + 5)].substr(3));
}

// Variables 7 and 17 (one field under two names) fall on one cell: FIRS shows one label and
// counts the other, LIST writes it on the next row, DEN shows a density mark.
TEST_F(FactorJob, PlotsResolvePointsOnOneCell) {
    const Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7,17) ANAL=(NOCR,CORR) NFAC=2 PLOT=USER",
                                  "X=1 Y=2 VARP=PRIN NCHA=1 OVLP=FIRS",
                                  "X=1 Y=2 VARP=PRIN NCHA=1 OVLP=LIST",
                                  "X=1 Y=2 VARP=PRIN NCHA=1 OVLP=DEN END"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    std::vector<int> headings;
    for (int i = 0; i < int(l.lines.size()); ++i)
        if (l.lines[size_t(i)].rfind(" Request:", 0) == 0) headings.push_back(i);
    ASSERT_EQ(headings.size(), 3u);
    headings.push_back(int(l.lines.size()));
    // The grid rows of plot k and the counts at their ends.
    struct Row {
        std::string cells;
        std::string counts;
    };
    const auto rows = [&](size_t k) {
        std::vector<Row> out;
        for (int i = headings[k] + 1; i < headings[k + 1]; ++i) {
            const std::string& line = l.lines[size_t(i)];
            // A grid row: the 115 cells, the right border and three counts.
            if (line.size() != 126 || line.substr(117, 3).find_first_not_of(" 0123456789") != std::string::npos) continue;
            out.push_back({line.substr(1, 116), line.substr(117)});
        }
        return out;
    };
    const auto count_of = [](const std::string& s, char c) {
        return int(std::count(s.begin(), s.end(), c));
    };
    int sevens = 0;
    for (const Row& row : rows(0)) {
        if (count_of(row.cells, '7') == 0) continue;
        ++sevens;
        EXPECT_EQ(row.counts, "  1  0  1");
    }
    EXPECT_EQ(sevens, 1);
    const std::vector<Row> listed = rows(1);
    for (size_t i = 0; i + 1 < listed.size(); ++i) {
        if (count_of(listed[i].cells, '7') == 0) continue;
        EXPECT_EQ(listed[i].counts, "  1  0  1");
        EXPECT_EQ(listed[i + 1].cells.find('7'), listed[i].cells.find('7'));
        EXPECT_EQ(listed[i + 1].counts, "  0  1  1");
        break;
    }
    int marks = 0;
    for (const Row& row : rows(2)) {
        EXPECT_EQ(count_of(row.cells, '7'), 0);
        if (count_of(row.cells, '.') == 1) {
            ++marks;
            EXPECT_EQ(row.counts, "  1  0  1");
        }
    }
    EXPECT_EQ(marks, 1);
}

// Parameter and data errors: each message, and return code 16; MAXC=0 analyses nothing.
TEST_F(FactorJob, ErrorsEndTheStep) {
    std::string eighty = "PVAR=(2-81) SVAR=(82)";
    std::vector<std::string> many_plots = {"IDVA=1 PVAR=(2,3,4) PLOT=USER"};
    for (int i = 0; i < 23; ++i) many_plots.push_back("X=1 Y=2 VARP=PRIN");
    many_plots.push_back("X=1 Y=2 VARP=PRIN END");
    struct Case {
        std::vector<std::string> statements;
        int32_t message;
        int32_t item;  // the message's one integer item, or 0 for none
    };
    const std::vector<Case> cases = {
        {{"PVAR=(2,3)"}, msg::kFacNoIdentifier, 0},
        {{"IDVA=1 PVAR=(2,3,9) WEIG=9"}, msg::kFacWeightInList, 0},
        {{"IDVA=1 PVAR=(2,3,3)"}, msg::kFacDuplicate, 3},
        {{"IDVA=1 PVAR=(2,3,4) KAIS NFAC=3"}, msg::kFacFactorRules, 0},
        {{"IDVA=1 PVAR=(2,3,4) PLOT=USER", "X=16 Y=2 END"}, msg::kFacAxisTooLarge, 0},
        {many_plots, msg::kFacTooManyPlots, 0},
        {{"IDVA=1 " + eighty}, msg::kFacTooManyVariables, 0},
        {{"IDVA=1 PVAR=(2,10)"}, msg::kFacAlphabetic, 10},
        {{"IDVA=1 PVAR=(2,3) NSCA=12"}, msg::kFacNoPrincipalCase, 0},
        {{"IDVA=1 PVAR=(2,3) NFAC=100"}, msg::kFacCountTooLarge, 0},
    };
    for (const Case& c : cases) {
        const Listing l = run_factor(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        const std::string line =
            c.item != 0 ? message_line(c.message, {c.item}) : message_line(c.message);
        EXPECT_TRUE(l.has(line)) << c.statements[0];
        EXPECT_TRUE(l.has(step_failed("FACTOR"))) << c.statements[0];
    }
    const Listing l = run_factor({"IDVA=1 PVAR=(2,3) MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kFacNoCases)));
    EXPECT_TRUE(l.has(step_ended("FACTOR")));
}

// Divisions the analyses cannot make: a constant principal variable under CORR (with or
// without the statistics table), negative values under CRSP, a case without a row total, a
// supplementary variable without a valid value.
TEST_F(FactorJob, UndefinedQuantitiesAreRefusedOrMissing) {
    Listing l = run_factor({"IDVA=1 PVAR=(2,3,11) ANAL=(NOCR,CORR) PLOT=NOPL"});
    EXPECT_TRUE(l.has(message_line(msg::kFacDegenerate, {11})));
    EXPECT_TRUE(l.has(step_failed("FACTOR")));
    l = run_factor({"IDVA=1 PVAR=(2,3,12) NFAC=1 PLOT=NOPL"});
    EXPECT_TRUE(l.has(message_line(msg::kFacNegativeData, {12})));
    EXPECT_TRUE(l.has(step_failed("FACTOR")));

    job.write_lines("zero.dic", {"   3   1   4   1   1", "T   1 ID                          1   3",
                                 "T   2 A                           4   2",
                                 "T   3 B                           6   2",
                                 "T   4 C                           8   2"});
    job.write_lines("zero.dat", {"  1 5 3 1", "  2 2 6 4", "  3 0 0 0", "  4 7 2 5", "  5 1 4 8"});
    l = run_factor({"IDVA=1 PVAR=(2,3,4) NFAC=1 WRIT=OBSE PLOT=NOPL INFI=ZERO"});
    EXPECT_TRUE(l.has(step_ended("FACTOR")));
    const std::vector<std::string> cases = data("out.dat");
    ASSERT_EQ(cases.size(), 5u);
    EXPECT_EQ(cases[2], "0039999999");
    EXPECT_NE(cases[1].substr(3), "9999999");

    l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7) SVAR=(13) ANAL=(NOCR,CORR) PRIN=(STAT,VFSU) "
                    "WRIT=VARS PLOT=NOPL"});
    EXPECT_TRUE(l.has(step_ended("FACTOR")));
    const std::vector<std::string> vars = data("outv.dat");
    ASSERT_EQ(vars.size(), 7u);
    EXPECT_EQ(vars[6], "0001399999999999999");
    const int stats = l.find_prefix("    13  EMPT");
    ASSERT_GE(stats, 0);
    EXPECT_EQ(l.lines[size_t(stats)].substr(38, 11), std::string(11, '*'));
}

// A coordinate the 7-column field cannot hold is written as the missing code and counted;
// every case is still written.
TEST_F(FactorJob, CoordinatesOutsideTheFieldAreMissing) {
    const Listing l = run_factor({"IDVA=1 PVAR=(2,3,4,5,6,7,14,15,16) ANAL=(NOCR,SSPR) NFAC=1 "
                                  "WRIT=OBSE PLOT=NOPL"});
    EXPECT_TRUE(l.has(step_ended("FACTOR")));
    EXPECT_TRUE(l.has(message_line(msg::kFacCasesWritten, {12, "OUT "})));
    EXPECT_TRUE(l.has(message_line(msg::kFacOutOfField, {12, "OUT "})));
    const std::vector<std::string> cases = data("out.dat");
    ASSERT_EQ(cases.size(), 12u);
    for (const std::string& c : cases) EXPECT_EQ(c.substr(3), "9999999") << c;
}

// A supplementary row of a correspondence analysis: its mass, inertia and contributions are
// shares of the principal totals and pass 1000, each in its own column after a blank; the
// values are docs/data/factor_reference.R's (thousandths, coordinates up to their sign).
TEST_F(FactorJob, SupplementaryRowsKeepABlankBeforeEveryColumn) {
    job.write_lines("hair.dic", {"   3   1   5   1   1", "T   1 HAIR                        1   1",
                                 "T   2 BROWN                       3   3",
                                 "T   3 BLUE                        7   3",
                                 "T   4 HAZEL                      11   3",
                                 "T   5 GREEN                      15   3"});
    job.write_lines("hair.dat", {"1  68  20  15   5", "2 119  84  54  29", "3  26  17  14  14",
                                 "4   7  94  10  16", "5 200 700  40  60"});
    use("hair", "HAIR");
    const Listing l = run_factor(
        {"INFI=HAIR IDVA=1 PVAR=(2,3,4,5) NFAC=2 NSCA=1 PRIN=(OFPR,OFSU) PLOT=NOPL"});
    ASSERT_TRUE(l.has(step_ended("FACTOR")));
    // The principal rows keep their columns.
    EXPECT_TRUE(l.has("   4|    4| 1000  215 646| -835  993 717|  -70    7  47|"));
    const int at = l.find_prefix("   1|    5|");
    ASSERT_GE(at, 0);
    const std::vector<std::string> parts = fields(l.lines[size_t(at)], '|');
    ASSERT_GE(parts.size(), 5u);
    const std::vector<std::vector<int>> want = {{996, 1689, 3618}, {626, 783, 3169},
                                                {327, 213, 8108}};
    for (size_t g = 0; g < want.size(); ++g) {
        std::istringstream in(parts[2 + g]);
        std::vector<int> got;
        for (int v = 0; in >> v;) got.push_back(g == 0 ? v : std::abs(v));
        // Values run together would read as one number.
        EXPECT_EQ(got, want[g]) << l.lines[size_t(at)];
    }
    EXPECT_TRUE(l.has("    |     |    592.0 3618|          3169|          8108|"));
}

// The printed lines from the count of the cases read to the step's end.
std::vector<std::string> from_cases_read(const Listing& l) {
    const int first = l.find_prefix(" Cases read:");
    const int last = l.find(step_ended("FACTOR"));
    if (first < 0 || last < first) return {};
    return std::vector<std::string>(l.lines.begin() + first, l.lines.begin() + last);
}

// Without supplementary cases the counting pass sums the cases too; a recode program has the
// cases read twice as before: every number printed is the same either way.
TEST_F(FactorJob, OnePassPrintsWhatTwoPassesPrint) {
    const std::vector<std::string> rows = {
        // The sums of a block of cases at once.
        "IDVA=1 PVAR=(2,3,4,5,6,7) ANAL=(NOCR,COVA) WEIG=9 NFAC=2 PLOT=NOPL PRIN=(MATR,OFPR)",
        // Moments, a supplementary variable, and the sums case by case.
        "IDVA=1 PVAR=(2,3,4,5,6,7) SVAR=(13) ANAL=(NOCR,CORR) PRIN=(STAT,VFSU,DATA) PLOT=NOPL",
        // Nine variables, more than a block's sums take.
        "IDVA=1 PVAR=(2,3,4,5,6,7,14,15,16) ANAL=(NOCR,SSPR) NFAC=1 PLOT=NOPL",
    };
    for (const std::string& statement : rows) {
        SCOPED_TRACE(statement);
        const std::vector<std::string> once = from_cases_read(run_factor({statement}));
        job.run({"$RUN FACTOR", "$RECODE", " R1 = V2", "$SETUP", "FACTOR TEST", statement});
        const std::vector<std::string> twice = from_cases_read(job.listing());
        ASSERT_GT(once.size(), 20u);
        EXPECT_EQ(once, twice);
    }
}

}  // namespace
}  // namespace korva::jobtest::factor_job
