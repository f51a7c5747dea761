// DADIVU jobs on the fixtures of tests/programs/dadivu (written with their reference values by
// dadivu_reference.R): the stress reached from the classical scaling start against isoMDS, the
// configuration and stress of each run against a double-precision transcription of the descent
// whose stress comes from a weighted pool-adjacent-violators fit, the configuration file, the
// guards against dividing by nothing, and the errors that fail a step while the job goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/scaling/dadivu/testing/pooled_fit.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/matrix_file_lines.h"

namespace korva::jobtest::dadivu_job {
namespace {

// Runs DADIVU steps on stored matrices and judges the printed configurations by calculations made
// apart from the program. A test joins a statement and matrix lines into a setup with step, runs
// it, and lets results_of turn the listing into one Result per number of dimensions. Those are
// held against stored values through reference_of and against recomputed_stress, which starts
// again from the matrix. A start configuration must be in ft05.tmp before the run that asks for it
// with FILE=CONF, and written configurations are read back from ft02.tmp.
const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/dadivu/";

// Binary mode leaves the line ends as they are stored. A file that cannot be opened gives an empty
// string and no error here, so it shows up later in the checks on what was read.
std::string read_fixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> fixture_lines(const std::string& name) { return lines_of(read_fixture(name)); }

// The values dadivu_reference.R wrote: key, count, values.
const std::map<std::string, std::vector<double>>& reference() {
    // Built on first use and kept for the whole run, so the file is parsed once however many tests
    // ask for values.
    static const std::map<std::string, std::vector<double>> values = [] {
        std::map<std::string, std::vector<double>> out;
        std::istringstream in(read_fixture("dadivu_reference.txt"));
        std::string key;
        size_t n = 0;
        // The count tells how many numbers belong to the key, so line breaks have no meaning.
        // Reading ends at the first place where no key and count follow, and a repeated key would
        // keep its last values.
        while (in >> key >> n) {
            std::vector<double> v(n);
            for (double& x : v) in >> x;
            out[key] = v;
        }
        return out;
    }();
    return values;
}

const std::vector<double>& reference_of(const std::string& key) {
    // Static because the function returns a reference: the empty result for an unknown key has to
    // outlive the call. The unknown key itself is recorded as a test failure.
    static const std::vector<double> none;
    const auto at = reference().find(key);
    EXPECT_NE(at, reference().end()) << key;
    return at == reference().end() ? none : at->second;
}

// What the listing shows of one number of dimensions.
struct Result {
    int at = -1;
    int points = 0;
    int ndim = 0;
    // A stress is a ratio of roots and cannot be negative, so -1 marks a result that has not been
    // filled in.
    double stress = -1;
    // Coordinate k of point p, both counted from 0, is at p * ndim + k. With two dimensions the
    // third point occupies items 4 and 5.
    std::vector<double> conf;  // by points
};

// Works from heading to heading. Each heading gives the number of points, the number of dimensions
// and the stress, and the lines after it are searched for points until points times ndim
// coordinates are collected. If the listing ends first, conf stays short, which the callers that
// need it complete find by its size.
std::vector<Result> results_of(const Listing& l) {
    std::vector<Result> out;
    const std::string final_prefix = " Final configuration of";
    for (int at = l.find_prefix(final_prefix); at >= 0; at = l.find_prefix(final_prefix, at + 1)) {
        Result r;
        r.at = at;
        const std::vector<double> head = numbers_of(l.lines[size_t(at)]);
        // A line with the same opening words but other than three numbers is passed over, and the
        // search goes on behind it.
        if (head.size() != 3) continue;
        r.points = int(head[0]);
        r.ndim = int(head[1]);
        r.stress = head[2];
        // The point lines (1X,I4,10F7.3), wherever a page break falls among them.
        for (int row = at + 1; row < int(l.lines.size()) && int(r.conf.size()) < r.points * r.ndim; ++row) {
            const std::string& line = l.lines[size_t(row)];
            const std::vector<double> v = numbers_of(line);
            // A point line is known by its exact width and its count of numbers: for two
            // dimensions 5 + 14 = 19 characters holding the point number and two coordinates. Page
            // headings and blank lines fail this test and are skipped.
            if (line.size() != size_t(5 + 7 * r.ndim) || v.size() != size_t(r.ndim + 1)) continue;
            // The first number is the number of the point, not a coordinate.
            r.conf.insert(r.conf.end(), v.begin() + 1, v.end());
        }
        out.push_back(r);
    }
    return out;
}

std::vector<std::string> step(const std::string& statement, const std::vector<std::string>& matrix,
                              const std::string& title = "SCALING OF TWELVE OBJECTS") {
    // The statement is at index 3, where two tests below replace it in a copy of good_step.
    // Without matrix lines the $MATRIX card is left out as well, which is how the table of errors
    // gets a step with no matrix.
    std::vector<std::string> setup = {"$RUN DADIVU", "$SETUP", title, statement};
    if (!matrix.empty()) {
        setup.push_back("$MATRIX");
        setup.insert(setup.end(), matrix.begin(), matrix.end());
    }
    return setup;
}

// Four objects that scale without trouble: the step run after a failing one.
std::vector<std::string> good_step() {
    return step("COEF=DISS", {"   2   4", "#F (10F7.3)", "#F (10F7.3)", "#T   1 A", "#T   2 B",
                              "#T   3 C", "#T   4 D", "  1.000  2.000  3.000", "  1.500  2.500",
                              "  1.200", "  0.000  0.000  0.000  0.000",
                              "  1.000  1.000  1.000  1.000"},
                "FOUR OBJECTS");
}

// The first list is taken by value and extended, so the caller's own list stays as it was and can
// be joined again for the next row.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void expect_configuration(const Result& r, const std::string& key, double tolerance) {
    const std::vector<double>& want = reference_of(key);
    // Sizes must agree before items are compared by index. The assertion leaves this helper only;
    // the calling test carries on with its next check.
    ASSERT_EQ(r.conf.size(), want.size()) << key;
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(r.conf[k], want[k], tolerance) << key << " item " << k;
}


// The stress of a printed configuration recomputed from the matrix file alone, as
// dadivu_reference.R's stress_of does: the values above the cutoff of the kept points, ordered
// so that larger means farther, fitted by weighted pool-adjacent-violators (a tie block
// pooled, or first ordered by distance).
using dadivu::testing::pooled_fit;

// Mirrors the options of a step. The defaults describe a plain run: Euclidean distances, ties free
// to be ordered by distance, values above 0 used, dissimilarities, all points and equal weights.
struct StressOptions {
    double r = 2;
    bool secondary = false;
    // When set, the divisor is the scatter of the distances about their mean instead of their
    // plain sum of squares, as for STRE=SQDE.
    bool deviations = false;
    double cutoff = 0;
    // With -1, similarities are turned round so that the largest value comes first and is expected
    // to have the smallest distance.
    double sign = 1;
    std::vector<int> kept;  // matrix positions from 1; empty keeps all
    const char* weights = nullptr;
};


// Takes the distances between the printed points, orders them by the matrix values, fits the
// closest non-decreasing series and relates the misfit to the size of the distances. For distances
// 1, 3, 2 in value order with equal weights the fit is 1, 2.5, 2.5, the misfit 0.5 and the sum of
// squares 14, giving a stress of about 0.189. With deviations the divisor is 2 and the stress 0.5.
double recomputed_stress(const Result& result, const char* file, const StressOptions& o) {
    const matrix::Matrix m = matrices_of(read_fixture(file)).at(0);
    const matrix::Matrix w = o.weights ? matrices_of(read_fixture(o.weights)).at(0) : m;
    const int n = m.rows;
    // Maps a matrix position to its place in the printed configuration, with 0 for a point left
    // out. Keeping 2, 3 and 5 gives them places 1, 2 and 3, because places follow matrix order
    // whatever the order of the list.
    std::vector<int> position(size_t(n) + 1, 0);
    int kept = 0;
    for (int v = 1; v <= n; ++v)
        if (o.kept.empty() || std::find(o.kept.begin(), o.kept.end(), v) != o.kept.end())
            position[size_t(v)] = ++kept;
    struct Pair { double value, weight, dist; };
    std::vector<Pair> pairs;
    size_t at = 0;
    // The values run along the rows of the upper triangle. The index advances in the loop header,
    // so it also moves on for pairs that are skipped; otherwise later pairs would take the wrong
    // values. With 12 points the pair 2,3 is value 11, behind the eleven pairs of point 1.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j, ++at) {
            const double value = m.values[at];
            if (position[size_t(i)] == 0 || position[size_t(j)] == 0 || value <= o.cutoff) continue;
            double sum = 0;
            for (int k = 0; k < result.ndim; ++k) {
                const double d = result.conf[size_t((position[size_t(i)] - 1) * result.ndim + k)] -
                                 result.conf[size_t((position[size_t(j)] - 1) * result.ndim + k)];
                // The Minkowski sum: an exponent of 1 adds the absolute differences, 2 their
                // squares. The root is taken when the pair is stored.
                sum += std::pow(std::fabs(d), o.r);
            }
            pairs.push_back({o.sign * value, o.weights ? double(w.values[at]) : 1.0, std::pow(sum, 1 / o.r)});
        }
    // Ties under the primary approach are ordered by distance, which lets the fit follow them
    // without cost. Under the secondary approach their order is irrelevant, since they are about
    // to be merged.
    std::stable_sort(pairs.begin(), pairs.end(), [&](const Pair& a, const Pair& b) {
        if (a.value != b.value) return a.value < b.value;
        return !o.secondary && a.dist < b.dist;
    });
    std::vector<double> y, wt;
    std::vector<size_t> block_of;
    for (size_t q = 0; q < pairs.size(); ++q) {
        // Equal values share a block under the secondary approach alone. Distances 1 and 3 at one
        // value then enter the fit as a single 2 with weight 2, and both are measured against the
        // same fitted number.
        const bool joins = o.secondary && q > 0 && pairs[q].value == pairs[q - 1].value;
        if (!joins) {
            y.push_back(0);
            wt.push_back(0);
        }
        y.back() += pairs[q].dist * pairs[q].weight;
        wt.back() += pairs[q].weight;
        // Remembers the block of each pair, because the fit below has one value per block while
        // the misfit is summed over pairs.
        block_of.push_back(y.size() - 1);
    }
    for (size_t b = 0; b < y.size(); ++b) y[b] /= wt[b];
    const std::vector<double> fit = pooled_fit(y, wt);
    double mean = 0, total = 0;
    for (const Pair& p : pairs) {
        mean += p.dist * p.weight;
        total += p.weight;
    }
    // A mean of 0 turns the divisor into the plain weighted sum of squared distances, so one loop
    // serves both forms of the stress.
    mean = o.deviations ? mean / total : 0;
    double num = 0, den = 0;
    for (size_t q = 0; q < pairs.size(); ++q) {
        num += pairs[q].weight * std::pow(pairs[q].dist - fit[block_of[q]], 2);
        den += pairs[q].weight * std::pow(pairs[q].dist - mean, 2);
    }
    return std::sqrt(num) / std::sqrt(den);
}

class DadivuJob : public ::testing::Test {
protected:
    // The message catalogue is set up once, before the first test of the suite runs a job.
    static void SetUpTestSuite() { use_built_catalogue(); }

    Listing run(const std::vector<std::string>& setup) {
        job.run(setup);
        return job.listing();
    }

    // Each test has a fixture object of its own, and so its own JobDirectory. The tests that walk
    // through a table declare one per row, to keep the files of one run away from the next.
    JobDirectory job;
};

// The classical scaling start, read as a configuration file from unit 5.
TEST_F(DadivuJob, FromTheClassicalStartReachesTheStressOfIsoMds) {
    // Has to be written before the run: FILE=CONF reads the start configuration from unit 5, which
    // is this file in the job directory.
    job.write_bytes("ft05.tmp", read_fixture("start12.mat"));
    const Listing l = run(step(
        "COEF=DISS DMAX=2 DMIN=1 INPU=CONF FILE=CONF WRIT=CONF SRAT=0.99999 STRM=0.001 ITER=500",
        fixture_lines("objects12.mat")));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].ndim, 2);
    EXPECT_EQ(results[1].ndim, 1);
    EXPECT_NEAR(results[0].stress, reference_of("isomds.stress")[0], 0.002);
    // Two separate checks of the stress: whether the program's arithmetic agrees with its own
    // printed points, and whether its descent arrives where the reference descent does.
    for (const Result& r : results) {
        const std::string n = std::to_string(r.ndim);
        EXPECT_NEAR(r.stress, recomputed_stress(r, "objects12.mat", {}), 0.001) << n;
        EXPECT_NEAR(r.stress, reference_of("fromstart.check." + n)[0], 0.001) << n;
        // The same minimum as the transcription's, reached by another rounding.
        expect_configuration(r, "fromstart.conf." + n, 0.01);
    }

    // One configuration file per number of dimensions, each as printed.
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    // WRIT=CONF puts the configurations one behind the other in the order they were computed, so
    // file m belongs to result m.
    ASSERT_EQ(files.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        EXPECT_EQ(files[m].kind, 3);
        EXPECT_EQ(files[m].rows, 12);
        EXPECT_EQ(files[m].columns, results[m].ndim);
        ASSERT_EQ(files[m].values.size(), results[m].conf.size());
        for (size_t k = 0; k < files[m].values.size(); ++k)
            EXPECT_NEAR(files[m].values[k], results[m].conf[k], 1e-6);
    }
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    ASSERT_GT(cards.size(), 15u);
    // A configuration of 12 points takes one header card, one format card, 12 labels and 12 point
    // cards, 26 in all, so the header of the second one is at index 26. A point card for two
    // dimensions has two fields of 7 characters, hence the width of 14.
    EXPECT_EQ(cards[0], "   3  12   2");
    EXPECT_EQ(cards[1], "#F (10F7.3)");
    EXPECT_EQ(cards[2], "#T   1 OBJECT 01               ");
    EXPECT_EQ(cards[13], "#T  12 OBJECT 12               ");
    EXPECT_EQ(cards[14].size(), 14u);
    EXPECT_EQ(cards[26], "   3  12   1");
}

// The configuration it wrote starts another run and is reproduced to 3 decimals.
TEST_F(DadivuJob, ItsConfigurationFileStartsAnotherRun) {
    const std::vector<std::string> data = fixture_lines("objects12.mat");
    run(step("COEF=DISS WRIT=CONF", data));
    const std::vector<Result> first = results_of(job.listing());
    ASSERT_EQ(first.size(), 1u);
    // The configuration written on unit 2 becomes the start on unit 5. ITER=0 keeps the second run
    // from moving the points, so what remains is the rounding to three decimals.
    job.write_bytes("ft05.tmp", job.read("ft02.tmp"));
    const Listing l = run(step("COEF=DISS INPU=CONF FILE=CONF ITER=0", data));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    const std::vector<Result> second = results_of(l);
    ASSERT_EQ(second.size(), 1u);
    for (size_t k = 0; k < first[0].conf.size(); ++k)
        EXPECT_NEAR(second[0].conf[k], first[0].conf[k], 0.0015) << k;
}

// Exact distances of the start: the first iteration already fits them.
TEST_F(DadivuJob, DistancesOfTheStartFitAtOnce) {
    job.write_bytes("ft05.tmp", read_fixture("start12.mat"));
    const Listing l = run(step("COEF=DISS INPU=CONF FILE=CONF SRAT=0.99999 STRM=0.001 ITER=500",
                               fixture_lines("startdist12.mat")));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 1u);
    // The matrix holds the distances between the start points themselves, so their order is
    // already perfect and the stress should vanish up to the rounding of the values in the files.
    EXPECT_LT(results[0].stress, 0.001);
    expect_configuration(results[0], "exact.conf.2", 0.001);
}

struct StressCase {
    // The first part of the names under which the reference values are stored; the test adds
    // .check. and the number of dimensions, as in city.check.2.
    const char* key;
    const char* statement;
    std::vector<const char*> files;  // on unit 9, one after the other
    // May differ from the files given to the step: the lower and square layouts are recomputed
    // from the standard matrix, so a misread layout shows up as a different stress.
    const char* source;              // the matrix in the standard form
    StressOptions options;
};

// Each printed stress equals the stress of the printed configuration recomputed from the
// matrix, and lies near the stress the transcription reaches.
TEST_F(DadivuJob, EachRunMatchesTheTranscriptionAndItsStress) {
    const char* d12 = "objects12.mat";
    StressOptions vars;
    // The matching statement lists these variables out of order and names 3 twice. The expected
    // set is ascending and without repeats, which checks that neither changes the result.
    vars.kept = {2, 3, 5, 7, 8, 10, 11, 12};
    StressOptions weighted;
    weighted.weights = "weights12.mat";
    StressOptions cutoff;
    cutoff.cutoff = 1.5;
    StressOptions city, cube, sqde, equa, simi;
    city.r = 1;
    cube.r = 3;
    sqde.deviations = true;
    equa.secondary = true;
    simi.sign = -1;
    const StressCase cases[] = {
        {"default", "COEF=DISS", {d12}, d12, {}},
        {"default", "COEF=DISS INPU=LOWE", {"objects12_lower.mat"}, d12, {}},
        {"default", "COEF=DISS INPU=(LOWE,DIAG)", {"objects12_lowerdiag.mat"}, d12, {}},
        {"square", "COEF=DISS INPU=SQUA", {"objects12_square.mat"}, d12, {}},
        {"square", "COEF=DISS INPU=(LOWE,SQUA)", {"objects12_square.mat"}, d12, {}},
        {"sqde", "COEF=DISS STRE=SQDE", {d12}, d12, sqde},
        {"city", "COEF=DISS R=1", {d12}, d12, city},
        {"cube", "COEF=DISS R=3", {d12}, d12, cube},
        {"similar", "COEF=SIMI", {"similar12.mat"}, "similar12.mat", simi},
        {"weighted", "COEF=DISS INPU=WEIG", {d12, "weights12.mat"}, d12, weighted},
        {"cutoff", "COEF=DISS CUTO=1.5", {d12}, d12, cutoff},
        {"vars", "COEF=DISS VARS=(12,2,3,5,7,8,10,11,3)", {d12}, d12, vars},
        {"tiesdiff", "COEF=DISS TIES=DIFF", {"tied10.mat"}, "tied10.mat", {}},
        {"tiesequa", "COEF=DISS TIES=EQUA", {"tied10.mat"}, "tied10.mat", equa},
        {"tiedsim", "COEF=SIMI", {"tiedsim10.mat"}, "tiedsim10.mat", simi},
        {"three", "COEF=DISS DMAX=3 DMIN=1", {d12}, d12, {}},
        {"iterzero", "COEF=DISS ITER=0", {d12}, d12, {}},
    };
    for (const StressCase& c : cases) {
        std::vector<std::string> matrix;
        // For INPU=WEIG the weight matrix has to follow the data matrix, so the order of the files
        // in the row matters.
        for (const char* f : c.files) matrix = joined(matrix, fixture_lines(f));
        JobDirectory own;
        own.run(step(c.statement, matrix));
        const Listing l = own.listing();
        ASSERT_TRUE(l.has(step_ended("DADIVU"))) << c.statement;
        const std::vector<Result> results = results_of(l);
        ASSERT_FALSE(results.empty()) << c.statement;
        for (const Result& r : results) {
            const std::string n = std::to_string(r.ndim);
            const std::string what = std::string(c.statement) + " dims " + n;
            ASSERT_EQ(r.conf.size(), size_t(r.points * r.ndim)) << what;
            // The tighter bound compares two calculations on the same printed points. The wider
            // one compares two descents, which may stop at slightly different places.
            EXPECT_NEAR(r.stress, recomputed_stress(r, c.source, c.options), 0.001) << what;
            EXPECT_NEAR(r.stress, reference_of(std::string(c.key) + ".check." + n)[0], 0.003) << what;
        }
    }
}

TEST_F(DadivuJob, ThreeDownToOneDimensionsInTurn) {
    const Listing l = run(step("COEF=DISS DMAX=3 DMIN=1 WRIT=CONF", fixture_lines("objects12.mat")));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(results[size_t(k)].ndim, 3 - k);
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].columns, 3);
    EXPECT_EQ(files[2].columns, 1);
}

// ITER=0: one iteration line and the warning; the configuration is the axis start normalised:
// odd points on the first axis, even ones on the second.
TEST_F(DadivuJob, NoIterationShowsTheAxisStart) {
    const Listing l = run(step("COEF=DISS ITER=0", fixture_lines("objects12.mat")));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    EXPECT_TRUE(l.has(message_line(msg::kDadStopIterations)));
    // The same heading is printed again further down, and the lines between the two belong to the
    // iteration table. A line there with nine numbers counts as an iteration.
    const int heading = l.find(message_line(msg::kDadIterationHeading));
    const int again = l.find(message_line(msg::kDadIterationHeading), heading + 1);
    ASSERT_GE(heading, 0);
    ASSERT_GT(again, heading);
    int iteration_lines = 0;
    for (int i = heading + 1; i < again; ++i) iteration_lines += numbers_of(l.lines[size_t(i)]).size() == 9;
    EXPECT_EQ(iteration_lines, 1);
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 1u);
    const std::vector<double>& c = results[0].conf;
    // Centred: the points off an axis all share its mean.
    for (int p = 2; p < 12; p += 2) EXPECT_NEAR(c[size_t(2 * p + 1)], c[1], 1e-9);
    for (int p = 3; p < 12; p += 2) EXPECT_NEAR(c[size_t(2 * p)], c[2], 1e-9);
    expect_configuration(results[0], "iterzero.conf.2", 0.001);
}

// Points all in one place cannot be normalised: an error, not a division by nothing.
TEST_F(DadivuJob, PointsInOnePlaceFailTheStep) {
    std::vector<std::string> start = {"   3   4   2", "#F (10F7.3)", "#T   1 A", "#T   2 B",
                                      "#T   3 C", "#T   4 D"};
    for (int p = 0; p < 4; ++p) start.push_back("  1.000  1.000");
    job.write_lines("ft05.tmp", start);
    std::vector<std::string> setup = good_step();
    setup[3] = "COEF=DISS INPU=CONF FILE=CONF";
    // The second step uses no start configuration and scales normally. The failure therefore
    // belongs to the first step and the normal end to the second, which shows that the job went
    // on.
    const Listing l = run(joined(setup, good_step()));
    EXPECT_TRUE(l.has(message_line(msg::kDadPointsCoincide)));
    EXPECT_TRUE(l.has(step_failed("DADIVU")));
    EXPECT_TRUE(l.has(step_ended("DADIVU")));
}

// Two points that start in one place: their pair adds nothing to the gradient, and the
// descent moves them apart.
TEST_F(DadivuJob, APairAtDistanceZeroDoesNotBreakTheDescent) {
    // A and B share the origin although the matrix puts them 1.000 apart, so their distance would
    // be a divisor of zero in the gradient.
    job.write_lines("ft05.tmp", {"   3   4   2", "#F (10F7.3)", "#T   1 A", "#T   2 B", "#T   3 C",
                                 "#T   4 D", "  0.000  0.000", "  0.000  0.000", "  1.000  0.000",
                                 "  0.000  1.000"});
    std::vector<std::string> setup = good_step();
    setup[3] = "COEF=DISS INPU=CONF FILE=CONF";
    const Listing l = run(setup);
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(std::isfinite(results[0].stress));
    EXPECT_GE(results[0].stress, 0);
    for (const double x : results[0].conf) EXPECT_TRUE(std::isfinite(x));
    // Tables that results_of does not collect are searched too, since a value that is not a number
    // could appear there without reaching the final configuration.
    for (const std::string& line : l.lines) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
}

// Equal distances under SQDE: nothing to normalise by, a perfect fit with stress 0.
TEST_F(DadivuJob, EqualDistancesStopWithStressZero) {
    // Two objects have a single distance, which equals the mean, so the divisor under SQDE is
    // zero. The fit is exact as well, and the result has to be 0 and not the undefined 0 / 0.
    const Listing l = run(step("COEF=DISS STRE=SQDE", {"   2   2", "#F (10F7.3)", "#F (10F7.3)",
                                                       "#T   1 A", "#T   2 B", "  1.000",
                                                       "  0.000  0.000", "  1.000  1.000"}));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    EXPECT_TRUE(l.has(message_line(msg::kDadStopZeroStress)));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].stress, 0);
}

// Similarities with ties and the primary approach: each tie block is ordered by ascending
// distance in the fit table, in a first run and after a sorted listing alike.
TEST_F(DadivuJob, TieBlocksOfSimilaritiesAreOrderedByAscendingDistance) {
    const std::vector<std::string> data = fixture_lines("tiedsim10.mat");
    const Listing l = run(joined(step("COEF=SIMI PRIN=SORT", data), step("COEF=SIMI", data)));
    const std::vector<Result> results = results_of(l);
    ASSERT_EQ(results.size(), 2u);
    for (const Result& r : results) EXPECT_NEAR(r.stress, reference_of("tiedsim.check.2")[0], 0.001);
    // Both steps print the same digits, so sorting the points for the listing must not disturb the
    // configuration or the order of the pairs used afterwards.
    EXPECT_EQ(results[0].stress, results[1].stress);
    // The fit table: rows DATA and DIST; within equal data the distances do not fall.
    int checked = 0;
    for (size_t i = 0; i + 1 < l.lines.size(); ++i) {
        if (l.lines[i].rfind(" DATA", 0) != 0 || l.lines[i + 1].rfind(" DIST", 0) != 0) continue;
        // Skips the name at the head of the row. The two rows line up column by column, so item k
        // of each belongs to the same pair.
        const std::vector<double> data_values = numbers_of(l.lines[i].substr(7));
        const std::vector<double> dist = numbers_of(l.lines[i + 1].substr(7));
        ASSERT_EQ(data_values.size(), dist.size());
        // Neighbours are compared within a printed row, and a tie block that continues on the next
        // row is not compared across the break.
        for (size_t k = 1; k < dist.size(); ++k)
            if (data_values[k] == data_values[k - 1]) {
                EXPECT_LE(dist[k - 1], dist[k]) << l.lines[i];
                ++checked;
            }
    }
    // Without this count the test would pass if the table had vanished or no ties had been found.
    EXPECT_GT(checked, 10);
}

// Every table 8 entries a line with PRIN=SHOR; the sorted points ascend.
TEST_F(DadivuJob, SortedPointsAndShortTables) {
    const Listing l = run(step("COEF=DISS PRIN=(SORT,SHOR,MATR)", fixture_lines("objects12.mat")));
    ASSERT_TRUE(l.has(step_ended("DADIVU")));
    const int sorted = l.find(message_line(msg::kDadSortedDimension, {1}));
    ASSERT_GE(sorted, 0);
    // After the blank line of each '0' record.
    const std::vector<double> numbers = numbers_of(l.lines[size_t(sorted + 2)]);
    const std::vector<double> coordinates = numbers_of(l.lines[size_t(sorted + 3)]);
    EXPECT_EQ(numbers.size(), 8u);
    ASSERT_EQ(coordinates.size(), 8u);
    // The upper row holds the point numbers and the lower one their coordinates, so it is the
    // lower row that must ascend.
    for (size_t k = 1; k < 8; ++k) EXPECT_LE(coordinates[k - 1], coordinates[k]);
    // 66 values in slices of 8: 9 slices.
    int slices = 0;
    for (const std::string& line : l.lines) slices += line.rfind(" DHAT", 0) == 0;
    EXPECT_EQ(slices, 9);
    EXPECT_TRUE(l.has(message_line(msg::kDadDataMatrix)));
    EXPECT_TRUE(l.has(message_line(msg::kDadStandardDataLabels)));
}

// A lower triangle with its diagonal of 60 variables in the standard form.
std::vector<std::string> large_matrix(int n, bool diagonal) {
    std::vector<std::string> lines;
    char card[32];
    std::snprintf(card, sizeof card, "   2%4d", n);
    lines = {card, "#F (10F7.3)", "#F (10F7.3)"};
    for (int v = 1; v <= n; ++v) {
        std::snprintf(card, sizeof card, "#T%4d V%d", v, v);
        lines.push_back(card);
    }
    // With the diagonal, row r holds n - r + 1 values, and for n = 60 that makes 60 * 61 / 2 =
    // 1830. Without it the rows start one column later and there are n - 1 of them.
    for (int r = 1; r <= (diagonal ? n : n - 1); ++r) {
        std::string row;
        for (int c = diagonal ? r : r + 1; c <= n; ++c) {
            row += "  1.000";
            // A card is full at ten fields of 7 characters, as the format card says, and a new row
            // starts a new card even if the last one has room. The first row of 60 values thus
            // fills six cards.
            if (row.size() == 70 || c == n) {
                lines.push_back(row);
                row.clear();
            }
        }
    }
    return lines;
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> setup;
    int32_t message;
    std::vector<FormatValue> items;
};

TEST_F(DadivuJob, ErrorsFailTheStepAndTheJobGoesOn) {
    const std::vector<std::string> data = fixture_lines("objects12.mat");
    const std::vector<std::string> weights = fixture_lines("weights12.mat");
    std::vector<std::string> zero_weight = weights;
    // Cards 0-2 are the header and two formats and cards 3-14 the twelve labels, so card 15 is the
    // first with values. Its first seven characters are the pair of variables 2 and 1, the numbers
    // the message must show.
    zero_weight[15] = "  0.000" + zero_weight[15].substr(7);
    std::vector<std::string> missing_weighted = data;
    missing_weighted[15] = "  0.000" + missing_weighted[15].substr(7);
    std::vector<std::string> kind_three = fixture_lines("start12.mat");
    std::vector<std::string> one_variable = {"   2   1", "#F (10F7.3)", "#F (10F7.3)", "#T   1 A"};
    std::vector<std::string> bad_label = data;
    bad_label[3] = "#T  X1 OBJECT 01";
    // Keeps the 15 heading cards and two cards of values, so the next step begins before the
    // triangle is complete.
    std::vector<std::string> cut_short(data.begin(), data.begin() + 17);
    std::vector<std::string> small_weights = {"   2   4", "#F (10F7.3)", "#F (10F7.3)", "#T   1 A",
                                              "#T   2 B", "#T   3 C", "#T   4 D",
                                              "  1.000  1.000  1.000", "  1.000  1.000", "  1.000"};
    // Heading cards alone are enough here: 43 * 43 = 1849 values must be refused from the order,
    // before labels or values are looked for.
    std::vector<std::string> square43 = {"   2  43", "#F (10F7.3)", "#F (10F7.3)"};
    const ErrorCase cases[] = {
        {"title only", {"$RUN DADIVU", "$SETUP", "TITLE ONLY"}, msg::kDadNoStatement, {}},
        {"DMAX above 10", step("COEF=DISS DMAX=11 DMIN=1", data), msg::kDadTooManyDimensions, {}},
        {"DMIN above DMAX", step("COEF=DISS DMAX=2 DMIN=3", data), msg::kDadBadDimensions, {2, 3, 1}},
        {"DDIF 0", step("COEF=DISS DMAX=2 DMIN=1 DDIF=0", data), msg::kDadBadDimensions, {2, 1, 0}},
        {"DMIN 0", step("COEF=DISS DMAX=2 DMIN=0", data), msg::kDadBadDimensions, {2, 0, 1}},
        {"R below 1", step("COEF=DISS R=0.5", data), msg::kDadExponentBelowOne, {0.5f}},
        {"kind 3 standard", step("COEF=DISS", kind_three), msg::kDadStandardKind, {}},
        {"kind 3 lower", step("COEF=DISS INPU=LOWE", kind_three), msg::kDadLowerKind, {}},
        {"no matrix", step("COEF=DISS", {}), msg::kDadStandardKind, {}},
        {"one variable standard", step("COEF=DISS", one_variable), msg::kDadStandardOrderBad, {}},
        {"one variable lower", step("COEF=DISS INPU=LOWE", one_variable), msg::kDadLowerOrderBad, {}},
        {"1830 values", step("COEF=DISS INPU=DIAG", large_matrix(60, true)), msg::kDadTooManyValues, {}},
        {"square of 43", step("COEF=DISS INPU=SQUA", square43), msg::kDadTooManyValues, {}},
        {"no start file", step("COEF=DISS INPU=CONF FILE=CONF", data), msg::kDadStartRefused, {}},
        {"start of kind 2", step("COEF=DISS INPU=CONF", joined(data, data)), msg::kDadStartRefused, {}},
        {"start of 4 rows", step("COEF=DISS INPU=CONF", joined(data, {"   3   4   2", "#F (10F7.3)"})),
         msg::kDadStartRefused, {}},
        {"start cut short",
         step("COEF=DISS INPU=CONF", joined(data, std::vector<std::string>(kind_three.begin(), kind_three.end() - 1))),
         msg::kDadStartRefused, {}},
        {"start too narrow", step("COEF=DISS INPU=CONF DMAX=3", joined(data, kind_three)),
         msg::kDadStartTooNarrow, {}},
        {"unknown variable", step("COEF=DISS VARS=(1,99)", data), msg::kDadUnknownVariable, {99}},
        {"missing value weighted", step("COEF=DISS INPU=WEIG", joined(missing_weighted, weights)),
         msg::kDadMissingWeighted, {2, 1}},
        {"zero weight", step("COEF=DISS INPU=WEIG", joined(data, zero_weight)),
         msg::kDadWeightNotPositive, {2, 1}},
        {"weights of another order", step("COEF=DISS INPU=WEIG", joined(data, small_weights)),
         msg::kDadWeightOrder, {4, 12}},
        {"nothing selected", step("COEF=DISS CUTO=100", data), msg::kDadNoValues, {}},
        {"one point listed", step("COEF=DISS VARS=3", data), msg::kDadNoValues, {}},
        {"bad label card", step("COEF=DISS", bad_label), msg::kDadUnreadableCard, {}},
        {"matrix cut short", step("COEF=DISS", cut_short), msg::kDadUnreadableCard, {}},
    };
    for (const ErrorCase& c : cases) {
        JobDirectory own;
        // A step known to work follows each faulty one, so the two checks at the end of the loop
        // look at different steps: the first must fail and the second must end normally.
        own.run(joined(c.setup, good_step()));
        const Listing l = own.listing();
        std::string want;
        // The items are passed as a braced list, whose length has to be written in the code, hence
        // a branch for each count. A row with more than three items would need a further branch,
        // as the default takes exactly three.
        switch (c.items.size()) {
            case 0: want = message_line(c.message); break;
            case 1: want = message_line(c.message, {c.items[0]}); break;
            case 2: want = message_line(c.message, {c.items[0], c.items[1]}); break;
            default: want = message_line(c.message, {c.items[0], c.items[1], c.items[2]}); break;
        }
        EXPECT_TRUE(l.has(want)) << c.name << ": " << want;
        EXPECT_TRUE(l.has(step_failed("DADIVU"))) << c.name;
        EXPECT_TRUE(l.has(step_ended("DADIVU"))) << c.name;
    }
}

}  // namespace
}  // namespace korva::jobtest::dadivu_job
