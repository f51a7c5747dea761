// CONFIG jobs on the configurations of tests/programs/config (written with their reference
// values by make_config_fixtures.R): centring, normalisation, principal axes, scalar products,
// distances, transformation statements and varimax against R, the sorted listing, the plots,
// the configuration and distance files byte for byte, the choice of the matrix by DSEQ, and the
// errors that fail a step while the job goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/matrix_file_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::config_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/config/";

std::vector<std::string> fixture(const std::string& name) {
    return lines_of(read_source(kFixtures + name));
}

using Values = std::vector<double>;

// The values the R script wrote: key, count, values (matrices row by row).
const std::map<std::string, Values>& reference() {
    static const std::map<std::string, Values> values = [] {
        std::map<std::string, Values> out;
        std::istringstream in(read_source(kFixtures + "reference.txt"));
        std::string key;
        size_t n = 0;
        while (in >> key >> n) {
            Values v(n);
            for (double& x : v) in >> x;
            out[key] = v;
        }
        return out;
    }();
    return values;
}

const Values& reference_values(const std::string& key) {
    static const Values none;
    const auto at = reference().find(key);
    EXPECT_NE(at, reference().end()) << key;
    return at == reference().end() ? none : at->second;
}

// Half a unit of the third decimal, and a little for single-precision input.
constexpr double kPrinted = 0.0005 + 2e-5;
// Where the values of a printed matrix row begin.
constexpr size_t kRowValues = 34;

std::vector<std::string> step(const std::vector<std::string>& statements,
                              const std::vector<std::string>& matrix,
                              const std::string& title = "A CONFIGURATION") {
    std::vector<std::string> s = {"$RUN CONFIG", "$SETUP", title};
    s.insert(s.end(), statements.begin(), statements.end());
    if (!matrix.empty()) {
        s.push_back("$MATRIX");
        s.insert(s.end(), matrix.begin(), matrix.end());
    }
    return s;
}

std::string row_prefix(int position, int number, const std::string& name) {
    return " " + right(std::to_string(position), 3) + right(std::to_string(number), 5) + " " +
           name + std::string(24 - name.size(), ' ');
}

// The n rows of the matrix printed after the first line at or after from that equals heading,
// row by row; names from names(i). Empty when a row is missing.
template <class Name>
Values printed_rows(const Listing& l, const std::string& heading, int n, Name names,
                    int from = 0) {
    int at = l.find(heading, from);
    if (at < 0) return {};
    Values out;
    for (int i = 1; i <= n; ++i) {
        at = l.find_prefix(row_prefix(i, i, names(i)), at);
        if (at < 0) return {};
        const Values v = numbers_of(l.lines[size_t(at)].substr(kRowValues));
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

std::string object_name(int i) { return "OBJECT " + std::string(i < 10 ? "0" : "") + std::to_string(i); }
std::string point_name(int i) { return "POINT " + std::to_string(i); }

void expect_values(const Values& got, const Values& want, double tolerance,
                   const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << what << " item " << k + 1;
}

// Every column of got (n x m, by rows) equals some column of want with one sign or the other.
void expect_same_up_to_sign_and_order(const Values& got, const Values& want, int n, int m,
                                      double tolerance, const std::string& what) {
    ASSERT_EQ(got.size(), size_t(n * m)) << what;
    ASSERT_EQ(want.size(), size_t(n * m)) << what;
    std::vector<bool> used(size_t(m), false);
    for (int j = 0; j < m; ++j) {
        bool found = false;
        for (int k = 0; k < m && !found; ++k) {
            if (used[size_t(k)]) continue;
            for (const double sign : {1.0, -1.0}) {
                double worst = 0;
                for (int i = 0; i < n; ++i)
                    worst = std::max(worst, std::fabs(got[size_t(i * m + j)] -
                                                      sign * want[size_t(i * m + k)]));
                if (worst <= tolerance) {
                    used[size_t(k)] = found = true;
                    break;
                }
            }
        }
        EXPECT_TRUE(found) << what << ": column " << j + 1;
    }
}

// The criterion values printed after the varimax heading, in order.
Values criteria(const Listing& l) {
    int at = l.find(message_line(msg::kCfgVarimaxHeading));
    Values out;
    if (at < 0) return out;
    for (int k = 1;; ++k) {
        const int next = l.find_prefix(" " + right(std::to_string(k), 4) + " ", at);
        if (next < 0 || next > at + 3) break;
        const Values v = numbers_of(l.lines[size_t(next)]);
        if (v.size() != 2) break;
        out.push_back(v[1]);
        at = next + 1;
    }
    return out;
}

class ConfigJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    Listing run(const std::vector<std::string>& setup) {
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// A centred and normalised configuration turned to its principal axes, rotated by 30 degrees
// and rotated by varimax; its distances written as a square matrix.
TEST_F(ConfigJob, TenPointsThroughPrincipalAxesRotationAndVarimax) {
    const Listing l = run(step({"PRIN=(CENT,NORM,PRIN,VARI,SORT,PLOT) WRIT=DIST TRAN", "DEGR=30"},
                               fixture("ten_points.mat")));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    EXPECT_FALSE(l.has(step_failed("CONFIG")));
    EXPECT_TRUE(l.has(message_line(msg::kCfgSize, {10, 2})));
    EXPECT_TRUE(l.has(message_line(msg::kCfgCentredAlready)));
    EXPECT_TRUE(l.has(message_line(msg::kCfgNormalisedAlready)));

    expect_values(printed_rows(l, message_line(msg::kCfgPrincipalHeading), 10, object_name),
                  reference_values("ten.principal"), kPrinted, "principal axes");
    const int transformed = l.find(message_line(msg::kCfgTransformHeading, {1}));
    ASSERT_GE(transformed, 0);
    EXPECT_TRUE(l.has(message_line(msg::kCfgRotation, {1, 2, 30.0f})));
    expect_values(printed_rows(l, message_line(msg::kCfgRotation, {1, 2, 30.0f}), 10, object_name),
                  reference_values("ten.rotated"), kPrinted, "rotated by 30 degrees");

    // The exact turn reaches the optimum in one cycle: six values, where the text's formula
    // needs more.
    const Values c = criteria(l);
    EXPECT_EQ(c.size(), 6u);
    EXPECT_GT(reference_values("ten.literal.values").at(0), 6.0);
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c.back(), reference_values("ten.criterion").at(0), kPrinted);
    expect_same_up_to_sign_and_order(
        printed_rows(l, message_line(msg::kCfgVarimaxResultHeading), 10, object_name),
        reference_values("ten.varimax"), 10, 2, 0.001, "varimax");

    const auto files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].kind, 2);
    EXPECT_EQ(files[0].rows, 10);
    expect_values(Values(files[0].values.begin(), files[0].values.end()), reference_values("ten.distances"),
                  kPrinted, "distance file");
    EXPECT_EQ(files[0].names[0].substr(0, 9), "OBJECT 01");
    EXPECT_TRUE(l.has(message_line(msg::kCfgDistancesWritten)));
}

// Values of 1000 and more keep a blank before them, and a sum of squares of 10000 and more is
// printed with fewer decimals, never as asterisks.
TEST_F(ConfigJob, WideValuesStayApartAndWhole) {
    const Listing l = run(step({"PRIN=CENT"}, {"   3   3   2", "#F(2F8.2)", "#T   1 A", "#T   2 B",
                                               "#T   3 C", "    4.00   53.00", "   10.00  100.00",
                                               "    1.00    2.00"}));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    const int input = l.find(message_line(msg::kCfgInputHeading));
    ASSERT_GE(input, 0);
    const std::string names[] = {"A", "B", "C"};
    expect_values(printed_rows(l, message_line(msg::kCfgInputHeading), 3,
                               [&](int i) { return names[i - 1]; }),
                  {4, 53, 2825, 10, 100, 10100, 1, 2, 5}, kPrinted + 0.05, "input rows");
    const int sums = l.find_prefix(" Sum of squares", input);
    ASSERT_GE(sums, 0);
    const Values ss = numbers_of(l.lines[size_t(sums)].substr(kRowValues));
    ASSERT_GE(ss.size(), 2u);
    EXPECT_NEAR(ss[0], 117, kPrinted);
    EXPECT_NEAR(ss[1], 12813, 0.05);
    for (int k = input; k <= sums; ++k)
        EXPECT_EQ(l.lines[size_t(k)].find('*'), std::string::npos) << l.lines[size_t(k)];
}

// A configuration neither centred nor normalised: every analysis printed, then varimax and the
// configuration file.
TEST_F(ConfigJob, EightPointsCentredNormalisedTurnedAndMeasured) {
    const Listing l = run(step({"PRIN=(CENT,NORM,PRIN,SCAL,DIST,VARI) WRIT=CONF"},
                               fixture("eight_points.mat")));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    EXPECT_FALSE(l.has(step_failed("CONFIG")));

    // Centred rows carry each point's sum of squares after its coordinates.
    const Values centred = printed_rows(l, message_line(msg::kCfgCentredHeading), 8, point_name);
    ASSERT_EQ(centred.size(), 32u);
    const Values& want = reference_values("eight.centred");
    for (int i = 0; i < 8; ++i) {
        double ss = 0;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(centred[size_t(i * 4 + j)], want[size_t(i * 3 + j)], kPrinted);
            ss += want[size_t(i * 3 + j)] * want[size_t(i * 3 + j)];
        }
        EXPECT_NEAR(centred[size_t(i * 4 + 3)], ss, kPrinted);
    }
    const int sums = l.find_prefix(" Sum of squares", l.find(message_line(msg::kCfgCentredHeading)));
    ASSERT_GE(sums, 0);
    expect_values(numbers_of(l.lines[size_t(sums)].substr(kRowValues)), reference_values("eight.centred.ss"),
                  kPrinted, "centred sums of squares");

    const Values normalised = printed_rows(l, message_line(msg::kCfgNormalisedHeading), 8, point_name);
    ASSERT_EQ(normalised.size(), 32u);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(normalised[size_t(i * 4 + j)], reference_values("eight.normalised")[size_t(i * 3 + j)],
                        kPrinted);

    expect_values(printed_rows(l, message_line(msg::kCfgPrincipalHeading), 8, point_name),
                  reference_values("eight.principal"), kPrinted, "principal axes");
    const int axes_sums =
        l.find_prefix(" Sum of squares", l.find(message_line(msg::kCfgPrincipalHeading)));
    ASSERT_GE(axes_sums, 0);
    const Values axes_ss = numbers_of(l.lines[size_t(axes_sums)].substr(kRowValues));
    expect_values(axes_ss, reference_values("eight.principal.ss"), kPrinted, "axes sums of squares");
    EXPECT_GT(axes_ss.at(0), axes_ss.at(1));
    EXPECT_GT(axes_ss.at(1), axes_ss.at(2));

    expect_values(printed_rows(l, message_line(msg::kCfgScalarHeading), 8, point_name),
                  reference_values("eight.scalar"), kPrinted, "scalar products");
    // The distances: the lower triangle with zeros on the diagonal.
    Values lower;
    const Values printed = printed_rows(l, message_line(msg::kCfgDistanceHeading), 8, point_name);
    ASSERT_EQ(printed.size(), 36u);
    for (int i = 1, at = 0; i <= 8; ++i)
        for (int j = 1; j <= i; ++j, ++at)
            if (j == i)
                EXPECT_EQ(printed[size_t(at)], 0.0);
            else
                lower.push_back(printed[size_t(at)]);
    expect_values(lower, reference_values("eight.distances"), kPrinted, "distances");

    const Values c = criteria(l);
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c.back(), reference_values("eight.criterion").at(0), kPrinted);
    const Values rotated = printed_rows(l, message_line(msg::kCfgVarimaxResultHeading), 8, point_name);
    expect_same_up_to_sign_and_order(rotated, reference_values("eight.varimax"), 8, 3, 0.001, "varimax");

    const auto files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].kind, 3);
    EXPECT_EQ(files[0].rows, 8);
    EXPECT_EQ(files[0].columns, 3);
    expect_values(Values(files[0].values.begin(), files[0].values.end()), rotated, kPrinted,
                  "configuration file");
}

// Both files of 25 points as R lays them out, and the points sorted on each dimension.
TEST_F(ConfigJob, TwentyFivePointFilesByteForByteAndSortedListing) {
    const Listing l = run(step({"PRIN=SORT WRIT=(CONF,DIST)"}, fixture("twentyfive_points.mat")));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    EXPECT_EQ(job.read("ft02.tmp"), read_source(kFixtures + "twentyfive_configuration.expected") +
                                        read_source(kFixtures + "twentyfive_distances.expected"));
    for (int j = 1; j <= 2; ++j) {
        int at = l.find(message_line(msg::kCfgSortedDimension, {j}));
        ASSERT_GE(at, 0);
        Values order;
        for (int slice = 0; slice < 2; ++slice) {
            at = l.find_prefix(" ", at + 1);
            const Values v = numbers_of(l.lines[size_t(at)]);
            order.insert(order.end(), v.begin(), v.end());
            ++at;
        }
        expect_values(order, reference_values("twentyfive.order" + std::to_string(j)), 0.0, "sorted order");
    }
}

// DSEQ=2 skips a correlation matrix with its labels, rows and vectors; a rectangular matrix
// without labels is skipped by its label mode; NONS numbers the points and writes no labels.
TEST_F(ConfigJob, SequenceNumberSkipsEarlierMatrices) {
    const std::vector<std::string> correlations = {
        "   2   3", "#F(5E14.7)", "#F(5E14.7)", "#T   1 A", "#T   2 B", "#T   3 C",
        " 5.0000000E-01 2.0000000E-01", " 3.0000000E-01", " 1.0000000E+00 2.0000000E+00 3.0000000E+00",
        " 1.0000000E+00 1.0000000E+00 1.0000000E+00"};
    const std::vector<std::string> unlabelled = {"   3   2   2   1   3", "#F(2F7.3)",
                                                 "  1.000  2.000", "  3.000  4.000"};
    for (const int sequence : {2, 3}) {
        std::vector<std::string> input = correlations;
        if (sequence == 3) input.insert(input.end(), unlabelled.begin(), unlabelled.end());
        for (const auto& c : fixture("ten_points.mat")) input.push_back(c);
        const Listing l = run(step({"PRIN=PRIN DSEQ=" + std::to_string(sequence)}, input));
        EXPECT_TRUE(l.has(step_ended("CONFIG")));
        EXPECT_FALSE(l.has(step_failed("CONFIG")));
        EXPECT_TRUE(l.has(message_line(msg::kCfgSize, {10, 2})));
        EXPECT_TRUE(l.has(message_line(msg::kCfgSequence, {sequence})));
        expect_values(printed_rows(l, message_line(msg::kCfgPrincipalHeading), 10, object_name),
                      reference_values("ten.principal"), kPrinted, "principal axes");
    }

    std::vector<std::string> bare = {"   3   3   2", "#F(10F7.3)", "  1.000  0.500", " -1.000  0.000",
                                     "  0.000 -0.500"};
    const Listing n = run(step({"PRIN=CENT WRIT=CONF MATR=NONS"}, bare));
    EXPECT_TRUE(n.has(step_ended("CONFIG")));
    EXPECT_TRUE(n.has(message_line(msg::kCfgNoLabels)));
    EXPECT_TRUE(n.has(message_line(msg::kCfgCentredAlready)));
    EXPECT_EQ(lines_of(job.read("ft02.tmp")),
              (std::vector<std::string>{
                  "   3   3   2", "#F   (10F7.3)",
                  "  1.000  0.500" + std::string(58, ' ') + "CFG    1",
                  " -1.000  0.000" + std::string(58, ' ') + "CFG    2",
                  "  0.000 -0.500" + std::string(58, ' ') + "CFG    3"}));
}

TEST_F(ConfigJob, TransformationStatements) {
    // DEGR=90 on dimensions 1 and 2 turns (x1, x2) into (x2, -x1); ADD=0.0005 is a rotation;
    // ADD=0.5 on dimension 2 is a translation neither printed nor plotted.
    const Listing l = run(step({"TRAN", "DEGR=90 DIME=(1,2) PRIN=CONF", "ADD=0.0005 DIME=(2,3)",
                                "ADD=0.5 DIME=(2,0)"},
                               fixture("eight_points.mat")));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    const Values input = printed_rows(l, message_line(msg::kCfgInputHeading), 8, point_name);
    const Values turned = printed_rows(l, message_line(msg::kCfgRotation, {1, 2, 90.0f}), 8, point_name);
    ASSERT_EQ(input.size(), 32u);
    ASSERT_EQ(turned.size(), 24u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(turned[size_t(i * 3)], input[size_t(i * 4 + 1)], 0.002);
        EXPECT_NEAR(turned[size_t(i * 3 + 1)], -input[size_t(i * 4)], 0.002);
        EXPECT_NEAR(turned[size_t(i * 3 + 2)], input[size_t(i * 4 + 2)], 1e-9);
    }
    EXPECT_TRUE(l.has(message_line(msg::kCfgRotation, {2, 3, 0.0f})));
    EXPECT_TRUE(l.has(message_line(msg::kCfgTranslation, {2, 0.5f})));
    EXPECT_TRUE(l.has(message_line(msg::kCfgTranslationUnseen)));
    EXPECT_EQ(l.markup_count("Transformation   3"), 1);
    // The last statement printed nothing: the configuration is printed at the end.
    const Values last = printed_rows(l, message_line(msg::kCfgTranslationUnseen), 8, point_name);
    ASSERT_EQ(last.size(), 24u);
    EXPECT_NEAR(last[1], turned[1] + 0.5, 0.002);

    const Listing none = run(step({"TRAN"}, fixture("eight_points.mat")));
    EXPECT_TRUE(none.has(message_line(msg::kCfgNoTransforms)));
    EXPECT_TRUE(none.has(step_ended("CONFIG")));
    EXPECT_FALSE(none.has(step_failed("CONFIG")));
}

// Points at and near the origin, and the largest coordinate 0.35: the scale of 400, the cells.
TEST_F(ConfigJob, PlotOfASmallConfiguration) {
    const std::vector<std::string> points = {
        "   3   4   2", "#F(10F7.3)",    "#T   1 A",       "#T   2 B",       "#T   3 C",
        "#T   4 D",     "  0.350  0.100", "  0.000  0.000", " -0.210 -0.350", "  0.001  0.001"};
    const Listing l = run(step({"PRIN=PLOT"}, points));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    const int title = l.find(message_line(msg::kCfgPlotTitle, {2, 1}));
    ASSERT_GE(title, 0);
    Values across;
    for (int t = 10; t >= 1; --t) across.push_back(-40.0 * t);
    for (int t = 1; t <= 10; ++t) across.push_back(40.0 * t);
    const int scale = l.find_prefix(std::string(15, ' ') + "-400", title);
    ASSERT_GT(scale, title);
    expect_values(numbers_of(l.lines[size_t(scale)]), across, 0.0, "column labels");
    auto row = [](int label, std::vector<std::pair<int, int>> cells) {
        std::string s = "      " + right(std::to_string(label), 5) + "  *";
        for (int c = 1; c <= 50; ++c) {
            if (c == 26) s += "*";
            std::string cell = "  ";
            for (const auto& [column, point] : cells)
                if (column == c) cell = right(std::to_string(point), 2);
            s += cell;
        }
        return s + "*" + right(std::to_string(label), 4);
    };
    EXPECT_GE(l.find(row(400, {}), title), 0);
    EXPECT_GE(l.find(row(96, {{47, 1}}), title), 0);
    // Point 4 shares point 2's cell and replaces it.
    EXPECT_GE(l.find(row(16, {{26, 4}}), title), 0);
    EXPECT_GE(l.find(row(-352, {{12, 3}}), title), 0);
    EXPECT_GE(l.find(row(-400, {}), title), 0);
    EXPECT_EQ(l.find(message_line(msg::kCfgPlotAxis, {1}), title) + 1, l.find(row(-16, {}), title));

    // One dimension gives no plot.
    const Listing one = run(step({"PRIN=PLOT"}, {"   3   2   1", "#F(10F7.3)", "#T   1 A",
                                                  "#T   2 B", "  0.500", " -0.500"}));
    EXPECT_TRUE(one.has(step_ended("CONFIG")));
    EXPECT_FALSE(one.has(message_line(msg::kCfgPlotHeading)));
}

// ALL switches on the eight analyses but no file; one dimension turns to its own axis and is not
// plotted; a title is cut to 80 characters.
TEST_F(ConfigJob, AllAnalysesOfOneDimension) {
    const std::string title = std::string(75, 'T') + "ABCDEFGHIJ";
    const Listing l = run(step({"PRIN=ALL"}, {"   3   3   1", "#F(10F7.3)", "#T   1 A", "#T   2 B",
                                               "#T   3 C", "  1.000", "  2.000", "  6.000"},
                               title));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    EXPECT_FALSE(l.has(step_failed("CONFIG")));
    const std::string cut = title.substr(0, 80);
    EXPECT_TRUE(l.has(message_line(msg::kCfgTitle, {std::string_view(cut)})));
    for (const int32_t option : {msg::kCfgOptionCentre, msg::kCfgOptionNormalise,
                                 msg::kCfgOptionPrincipal, msg::kCfgOptionScalar,
                                 msg::kCfgOptionDistances, msg::kCfgOptionVarimax,
                                 msg::kCfgOptionSort, msg::kCfgOptionPlot})
        EXPECT_TRUE(l.has(message_line(option))) << option;
    EXPECT_FALSE(l.has(message_line(msg::kCfgOptionWriteConfiguration)));
    EXPECT_FALSE(l.has(message_line(msg::kCfgOptionWriteDistances)));
    EXPECT_FALSE(l.has(message_line(msg::kCfgConfigurationWritten)));
    // Centred (-2, -1, 3), normalised to a sum of squares of 3, and kept by its own axis.
    const double f = std::sqrt(3.0 / 14.0);
    auto letter = [](int i) { return std::string(1, char('A' + i - 1)); };
    expect_values(printed_rows(l, message_line(msg::kCfgPrincipalHeading), 3, letter),
                  {-2 * f, -1 * f, 3 * f}, kPrinted, "one axis");
    EXPECT_FALSE(l.has(message_line(msg::kCfgPlotHeading)));
}

// What each "Final configuration of" line shows, in listing order: points, dimensions, stress.
std::vector<Values> final_configurations(const Listing& l) {
    std::vector<Values> out;
    for (int at = l.find_prefix(" Final configuration of"); at >= 0;
         at = l.find_prefix(" Final configuration of", at + 1))
        out.push_back(numbers_of(l.lines[size_t(at)]));
    return out;
}

std::vector<std::string> with_files(const std::vector<std::string>& steps,
                                    const std::vector<std::string>& files) {
    std::vector<std::string> s = {steps.front(), "$FILES"};
    s.insert(s.end(), files.begin(), files.end());
    s.insert(s.end(), steps.begin() + 1, steps.end());
    return s;
}

// One job: DADIVU scales twelve objects from their classical scaling start and writes its
// configurations; CONFIG analyses the two-dimensional one and writes its distances; DADIVU
// scales those distances from the first configurations and finds them again.
TEST_F(ConfigJob, ScalingThenConfigurationThenScalingItsDistances) {
    const std::string dadivu = std::string(KORVA_SOURCE_DIR) + "/tests/programs/dadivu/";
    job.write_bytes("start.mat", read_source(dadivu + "start12.mat"));
    const std::vector<std::string> objects = lines_of(read_source(dadivu + "objects12.mat"));
    const std::string scaling =
        "COEF=DISS DMAX=2 DMIN=1 INPU=CONF FILE=CONF WRIT=CONF SRAT=0.99999 STRM=0.001 ITER=500";
    std::vector<std::string> setup = with_files(
        {"$RUN DADIVU", "$SETUP", "TWELVE OBJECTS", scaling, "$MATRIX"},
        {"FT05 = '" + job.path("start.mat") + "'", "FT02 = '" + job.path("scaled.mat") + "'"});
    setup.insert(setup.end(), objects.begin(), objects.end());
    const std::vector<std::string> analysis = with_files(
        {"$RUN CONFIG", "$SETUP", "THE SCALED OBJECTS",
         "PRIN=(CENT,NORM,PRIN,VARI,SORT,PLOT) WRIT=DIST TRAN", "DEGR=30"},
        {"FT09 = '" + job.path("scaled.mat") + "'", "FT02 = '" + job.path("distances.mat") + "'"});
    const std::vector<std::string> rescaling = with_files(
        {"$RUN DADIVU", "$SETUP", "THEIR DISTANCES",
         "COEF=DISS DMAX=2 DMIN=2 INPU=CONF FILE=CONF WRIT=CONF SRAT=0.99999 STRM=0.001 ITER=500"},
        {"FT09 = '" + job.path("distances.mat") + "'", "FT05 = '" + job.path("scaled.mat") + "'",
         "FT02 = '" + job.path("rescaled.mat") + "'"});
    setup.insert(setup.end(), analysis.begin(), analysis.end());
    setup.insert(setup.end(), rescaling.begin(), rescaling.end());
    const Listing l = run(setup);
    EXPECT_FALSE(l.has(step_failed("DADIVU")));
    EXPECT_FALSE(l.has(step_failed("CONFIG")));

    // The first scaling reaches the stress of isoMDS and writes the configuration the
    // reference values below were computed from.
    const std::vector<Values> finals = final_configurations(l);
    ASSERT_EQ(finals.size(), 3u);
    ASSERT_EQ(finals[0].size(), 3u);
    EXPECT_EQ(finals[0][1], 2);
    EXPECT_NEAR(finals[0][2], reference_values("chain.isomds.stress").at(0), 0.002);
    const auto scaled = matrices_of(job.read("scaled.mat"));
    ASSERT_EQ(scaled.size(), 2u);
    const Values first(scaled[0].values.begin(), scaled[0].values.end());
    expect_values(first, reference_values("chain.scaled"), kPrinted, "first configuration");

    // CONFIG on it: already centred and normalised, then as R turns it.
    const int config_at = l.find(message_line(msg::kCfgSize, {12, 2}));
    ASSERT_GE(config_at, 0);
    EXPECT_GE(l.find(message_line(msg::kCfgCentredAlready), config_at), 0);
    EXPECT_GE(l.find(message_line(msg::kCfgNormalisedAlready), config_at), 0);
    expect_values(printed_rows(l, message_line(msg::kCfgPrincipalHeading), 12, object_name, config_at),
                  reference_values("chain.principal"), kPrinted, "principal axes");
    expect_values(printed_rows(l, message_line(msg::kCfgRotation, {1, 2, 30.0f}), 12, object_name, config_at),
                  reference_values("chain.rotated"), kPrinted, "rotated by 30 degrees");
    const Values c = criteria(l);
    ASSERT_FALSE(c.empty());
    EXPECT_NEAR(c.back(), reference_values("chain.criterion").at(0), kPrinted);
    expect_same_up_to_sign_and_order(
        printed_rows(l, message_line(msg::kCfgVarimaxResultHeading), 12, object_name, config_at),
        reference_values("chain.varimax"), 12, 2, 0.001, "varimax");
    const auto distances = matrices_of(job.read("distances.mat"));
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0].kind, 2);
    expect_values(Values(distances[0].values.begin(), distances[0].values.end()),
                  reference_values("chain.distances"), kPrinted, "distance file");

    // The second scaling fits those distances at once and keeps the first configuration.
    ASSERT_EQ(finals[2].size(), 3u);
    EXPECT_EQ(finals[2][1], 2);
    EXPECT_LT(finals[2][2], 0.001);
    const auto rescaled = matrices_of(job.read("rescaled.mat"));
    ASSERT_EQ(rescaled.size(), 1u);
    expect_values(Values(rescaled[0].values.begin(), rescaled[0].values.end()), reference_values("chain.scaled"),
                  0.001 + kPrinted, "configuration of the second scaling");
}

// One point is all at the origin once centred: NORM and PRIN leave it with a warning and the
// plot takes 1 as its scale.
TEST_F(ConfigJob, AConfigurationAtTheOriginIsNotScaled) {
    const Listing l = run(step({"PRIN=(CENT,NORM,PRIN,VARI,PLOT) WRIT=(CONF,DIST)"},
                               {"   3   1   2", "#F(10F7.3)", "#T   7 ONLY", "  1.000  2.000"}));
    EXPECT_TRUE(l.has(step_ended("CONFIG")));
    EXPECT_FALSE(l.has(step_failed("CONFIG")));
    EXPECT_EQ(l.count(message_line(msg::kCfgAllAtOrigin)), 2);
    EXPECT_TRUE(l.has(message_line(msg::kCfgPlotHeading)));
    const auto files = matrices_of(job.read("ft02.tmp"));
    // The configuration, then the distance matrix of its one point: no distances, a zero mean
    // and deviation.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].values, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(files[1].kind, 2);
    EXPECT_EQ(files[1].rows, 1);
    EXPECT_TRUE(files[1].values.empty());
    EXPECT_EQ(files[1].means, std::vector<float>{0.0f});
    EXPECT_EQ(files[1].sds, std::vector<float>{0.0f});
}

TEST_F(ConfigJob, ErrorsFailTheStepAndTheJobGoesOn) {
    std::vector<std::string> ten = fixture("ten_points.mat");
    std::vector<std::string> cut_labels(ten.begin(), ten.begin() + 5);
    std::vector<std::string> cut_values(ten.begin(), ten.end() - 2);
    std::vector<std::string> kind1 = ten;
    kind1[0] = "   1  10   2";
    std::vector<std::string> too_many = ten, too_wide = ten;
    too_many[0] = "   3  61   2";
    too_wide[0] = "   3  10  11";
    const std::vector<std::string> eight = fixture("eight_points.mat");
    const struct {
        std::vector<std::string> setup;
        std::vector<std::string> expected;
    } cases[] = {
        {step({"PRIN=(CENT,FOO)"}, ten), {message_line(msg::kCfgParameterErrors)}},
        {step({}, ten), {message_line(msg::kCfgNoParameters)}},
        {step({"PRIN=CENT DSEQ=3"}, ten), {message_line(msg::kCfgNoSuchMatrix)}},
        {step({"PRIN=CENT"}, kind1),
         {message_line(msg::kCfgNotConfiguration), message_line(msg::kCfgLabelsCut)}},
        {step({"PRIN=CENT"}, cut_labels), {message_line(msg::kCfgLabelsCut)}},
        {step({"PRIN=CENT"}, cut_values), {message_line(msg::kCfgCoordinatesCut)}},
        {step({"PRIN=CENT"}, too_many), {message_line(msg::kCfgTooLarge, {61, 2})}},
        {step({"PRIN=CENT"}, too_wide), {message_line(msg::kCfgTooLarge, {10, 11})}},
        {step({"TRAN", "DEGR=30"}, eight), {message_line(msg::kCfgBadDimensions)}},
        {step({"TRAN", "DEGR=30 DIME=(1,4)"}, eight), {message_line(msg::kCfgBadDimensions)}},
        {step({"TRAN", "DEGR=30 DIME=(2,2)"}, eight), {message_line(msg::kCfgBadDimensions)}},
        {step({"TRAN", "ADD=0.5 DIME=(1,2)"}, eight), {message_line(msg::kCfgBadDimensions)}},
        {step({"TRAN", "ADD=0.5 DIME=(0,0)"}, eight), {message_line(msg::kCfgBadDimensions)}},
        {step({"TRAN", "DEGR=30 FOO=2"}, eight), {message_line(msg::kCfgTransformErrors)}},
        {step({"TRAN WRIT=CONF", "ADD=1000 DIME=(1,0) PRIN=CONF"}, eight),
         {message_line(msg::kCfgValueTooWide)}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> setup = c.setup;
        // The next step runs.
        for (const std::string& line : step({"PRIN=CENT"}, ten)) setup.push_back(line);
        const Listing l = run(setup);
        int at = 0;
        for (const std::string& want : c.expected) {
            at = l.find(want, at);
            EXPECT_GE(at, 0) << c.setup.back() << ": " << want;
            if (at < 0) break;
            ++at;
        }
        const int failed = l.find(step_failed("CONFIG"));
        EXPECT_GE(failed, 0) << c.setup.back();
        EXPECT_GE(l.find(step_ended("CONFIG"), failed), 0) << c.setup.back();
        // A value too wide for its field leaves the file without a card.
        if (c.expected.front() == message_line(msg::kCfgValueTooWide)) {
            EXPECT_EQ(job.read("ft02.tmp"), "");
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::config_job
