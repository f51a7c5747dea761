// DAZIVIVU jobs on the fixtures of tests/programs/dazivivu (written with their reference values
// by dazivivu_reference.R): dissimilarities of raw data with and without standardisation and
// with missing values, PAM partitions of cases and of matrix variables (medoids, clustering,
// objectives, cluster statistics, isolation, silhouettes) against R's cluster package, the
// matrix conversions and selection, the labels, and the errors that fail a step while the job
// goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/dazivivu_test_support.h"

namespace korva::jobtest::dazivivu_job {
namespace {

// Holds the reference values in a function-local static, which is constructed on the first call
// and then shared by the tests of this process. Lookups are made by key, such as
// "pam.euclidean.raw.2.medoids", and the callers bind the results to const references into this
// one object.
const Reference& reference() {
    static const Reference r("dazivivu_reference.txt");
    return r;
}

// Googletest builds a new fixture object for each test, so each test starts with its own job
// directory, while the message catalogue is set once for the suite. A test first lays its dataset,
// then calls run with a setup built by step, and reads its results from the returned listing.
// Tests on a matrix need no dataset, since the matrix travels in the setup itself.
class DazivivuJob : public ::testing::Test {
protected:
    // The expected lines are built from message numbers through text_line and message_line, so the
    // catalogue is chosen before the first test runs.
    static void SetUpTestSuite() { use_built_catalogue(); }

    void cases_dataset(const std::vector<std::string>& data = fixture_lines("cases.dat")) {
        write_cases_dataset(job, data);
    }
    // Ten cases of V2-V5 with 999 as the first missing-data code; V1 the case number.
    void missing_dataset() {
        // Five fields of four columns each fill columns 1-20 of a record. The case number carries
        // no missing-data code, so it can serve as the identifier of a case whose other values are
        // 999.
        job.write_lines("in.dic", {descriptor(1, 5), t_record(1, "CASE", 1, 4),
                                   t_record(2, "A", 5, 4, "", "", "999"),
                                   t_record(3, "B", 9, 4, "", "", "999"),
                                   t_record(4, "C", 13, 4, "", "", "999"),
                                   t_record(5, "D", 17, 4, "", "", "999")});
        job.write_lines("in.dat", fixture_lines("missing.dat"));
        job.define("DICTIN", "in.dic");
        job.define("DATAIN", "in.dat");
    }

    // The matrix lines stay empty for raw data; for INPU=DISS, SIMI or CORR they carry the matrix
    // file that the step reads from its setup.
    static std::vector<std::string> step(const std::string& statement,
                                         const std::vector<std::string>& matrix = {}) {
        return dazivivu_step(statement, matrix);
    }

    // The exit status is dropped here, as several tests run steps that must fail. Success or
    // failure is read from the listing instead, through step_ended and step_failed, so a test that
    // checks neither would not notice a failed step.
    Listing run(const std::vector<std::string>& setup) {
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// The packed triangle printed under the title line at title (one slice of n rows): row i holds
// i values after its 9-character label; returned as a full n x n matrix by rows.
Values printed_triangle(const Listing& l, int title, int n) {
    // Cells start at -1 and are overwritten in pairs, (i,j) and (j,i), so that the result can be
    // compared with a full matrix by rows. An empty result means that the title was not found or
    // that a row had the wrong number of values.
    Values full(size_t(n * n), -1.0);
    if (title < 0) return {};
    const int first = title + 4;  // blank, heading, blank
    for (int i = 0; i < n; ++i) {
        // Reading starts after the 9 label characters, because a label such as 70 would otherwise
        // count as a value.
        const Values row = numbers_after(l, first + i, 9);
        // With i counted from 0, row i holds i + 1 numbers, the last one on the diagonal: for n =
        // 3 the rows hold 1, 2 and 3 values. A matrix printed in several slices breaks this count
        // and gives an empty result.
        if (int(row.size()) != i + 1) return {};
        for (int j = 0; j <= i; ++j) full[size_t(i * n + j)] = full[size_t(j * n + i)] = row[size_t(j)];
    }
    return full;
}

// Titles stand in the listing with one blank before their catalogue text. The result is negative
// when there is no such line from the given line on, which printed_triangle and partition_of both
// accept.
int title_line(const Listing& l, int32_t number, int from = 0) {
    return l.find(" " + text_line(number), from);
}

// What the listing shows of the partition into k clusters.
struct PrintedPartition {
    // Line of the partition's heading. When it is negative the listing has no partition into k
    // clusters, and the other members keep their defaults.
    int at = -1;
    std::vector<std::string> medoids;  // label per cluster
    std::vector<int> sizes;
    Values build, swap;
    Values clustering;
    Values diameter, separation, average, largest;
    std::vector<std::string> isolation;  // per cluster "L*", "L" or "" (k > 1)
    Values silhouette;                    // per cluster
    // Lies outside the range -1 to 1 of a silhouette width, so a line that was not printed cannot
    // pass for a value.
    double overall = -9;
    int verdict = -1;
};

// Finds the heading for k, bounds the report by the next heading, and reads each section only
// inside these bounds. The bounds matter because one step prints several partitions and some leave
// out sections: k = 1 prints no clustering vector, so a search from its heading would run on to
// the vector of k = 2. Sections that are absent leave their members empty, and the callers decide
// whether that is an error.
PrintedPartition partition_of(const Listing& l, int k) {
    PrintedPartition p;
    p.at = l.find(message_line(msg::kDazPamClusters, {k}));
    if (p.at < 0) return p;
    // The search starts one line further on, so that the heading of this partition cannot end its
    // own range. The last partition runs to the end of the listing.
    int end = l.find_prefix(" Number of clusters:", p.at + 1);
    if (end < 0) end = int(l.lines.size());
    // Also turns down the negative index of a search that found nothing, so one test covers both a
    // missing line and a line of a later partition.
    const auto in = [&](int i) { return i >= 0 && i < end; };
    const int build = l.find_prefix(" Average dissimilarity to the medoids after the build:", p.at);
    // The value is the last number on its line. back() needs at least one number there, so a line
    // with the text but no value must not occur.
    if (in(build)) p.build = {numbers_after(l, build).back()};
    const int swap = l.find_prefix(" Average dissimilarity to the medoids after the swaps:", p.at);
    if (in(swap)) p.swap = {numbers_after(l, swap).back()};
    const int heading = l.find(message_line(msg::kDazClustersHeading), p.at);
    // Stops at the first cluster whose line is missing, which leaves medoids shorter than k.
    // expect_pam checks that length before it indexes the vector.
    for (int c = 1; in(heading) && c <= k; ++c) {
        char number[12];  // any int, its sign included
        std::snprintf(number, sizeof number, "%4d", c);
        // One blank, the number in four columns and four blanks make nine characters, just before
        // the medoid's label in column 9. Lines of a silhouette plot can start alike, as "    3
        // 1  0.00" does, so the search starts at this partition's heading and takes the first
        // match.
        const int line = l.find_prefix(std::string(" ") + number + "    ", heading);
        if (!in(line)) break;
        const std::string& text = l.lines[size_t(line)];
        // The label takes columns 9-16 and the size columns 17-22, counted from 0. Labels are
        // stripped of blanks on both sides, so "  70    " compares equal to "70". A label of
        // blanks only becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
        std::string medoid = text.substr(9, 8);
        medoid.erase(medoid.find_last_not_of(' ') + 1);
        medoid.erase(0, medoid.find_first_not_of(' '));
        p.medoids.push_back(medoid);
        p.sizes.push_back(std::stoi(text.substr(17, 6)));
    }
    // A vector of k values, its slices on the lines after its title.
    const auto vector_at = [&](int32_t title) {
        // Values are gathered from the second line after the title until k of them are found or
        // the partition ends, so a vector split over several slices is joined again. Without the
        // title, in(t) is false and the result is empty, which is what k = 1 gives for the
        // separations.
        const int t = title_line(l, title, p.at);
        Values v;
        for (int i = t + 2; in(t) && in(i) && int(v.size()) < k; ++i)
            for (const double x : numbers_after(l, i)) v.push_back(x);
        return v;
    };
    const int clustering = l.find(message_line(msg::kDazClusteringVector), p.at);
    // Only one line is read, so the cluster numbers of all objects must fit on it. The comparisons
    // that use this vector have at most twelve objects.
    if (in(clustering)) p.clustering = numbers_after(l, clustering + 2);
    p.diameter = vector_at(msg::kDazDiametersTitle);
    p.separation = vector_at(msg::kDazSeparationsTitle);
    p.average = vector_at(msg::kDazAverageToMedoidTitle);
    p.largest = vector_at(msg::kDazLargestToMedoidTitle);
    // Sized in advance, so that a cluster without an isolation line keeps "" and the index below
    // stays valid whatever order the lines come in.
    p.isolation.assign(size_t(k), "");
    for (int i = p.at; i < end; ++i) {
        const std::string& text = l.lines[size_t(i)];
        const size_t mark = text.find(" is an L");
        if (text.rfind(" Cluster", 0) == 0 && mark != std::string::npos) {
            // The prefix " Cluster" is 8 characters long and stoi skips the blanks after it, so
            // "2" sets element 1. A number outside 1 to k is ignored rather than used as an index.
            const int c = std::stoi(text.substr(8));
            // In " is an L" the letter stands 7 characters after the start of the match, and the
            // character after it tells "L*" from "L". If the line ends with the L, the substring
            // has one character and its element 1 is the terminating null, which is not a star.
            if (c >= 1 && c <= k) p.isolation[size_t(c - 1)] = text.substr(mark + 7, 2)[1] == '*' ? "L*" : "L";
        }
        // The cluster number comes before the width on this line, hence the last number is taken.
        // Widths are appended in printed order, so element 0 belongs to cluster 1 only as long as
        // the lines come in cluster order.
        if (text.rfind("        Average silhouette width of cluster", 0) == 0)
            p.silhouette.push_back(numbers_of(text).back());
        if (text.rfind(" Average silhouette width of the data set:", 0) == 0)
            p.overall = numbers_of(text).back();
        // The whole line must equal the text of a verdict. With no such line the verdict stays -1,
        // which differs from the verdicts that verdict_of can return.
        for (const int32_t v : {msg::kDazStrongStructure, msg::kDazReasonableStructure,
                                msg::kDazWeakStructure, msg::kDazNoStructure})
            if (text == text_line(v)) p.verdict = v;
    }
    return p;
}

int32_t verdict_of(double overall) {
    if (overall > 0.70) return msg::kDazStrongStructure;
    if (overall > 0.50) return msg::kDazReasonableStructure;
    if (overall > 0.25) return msg::kDazWeakStructure;
    return msg::kDazNoStructure;
}

// The labels of the cases fixture as the listing shows them.
const std::vector<std::string> kCaseLabels = {"7",   "70",   "7000", "7000", "-12", ".500",
                                              "101", "102", "103",  "104",  "105", "106"};

// Compares the partition into k clusters with R's pam under key; labels name the objects.
void expect_pam(const PrintedPartition& p, const std::string& key, int k,
                const std::vector<std::string>& labels, bool silhouettes, bool traced = true) {
    // The two programs may number the same clusters differently, so R's per-cluster values are
    // first brought into the order of the listing through map. A failed ASSERT leaves only this
    // function; the calling test goes on with its next partition.
    const Reference& r = reference();
    ASSERT_GE(p.at, 0) << key;
    Values clustering = p.clustering;
    // The listing has no clustering vector for one cluster, so one is made up with the number 1
    // for each object. The comparison below then works for k = 1 as well.
    if (k == 1) clustering.assign(labels.size(), 1);
    // Element l of map is the number, from 1, that R gives to the listing's cluster l + 1. A size
    // other than k means that the two clusterings do not match, and nothing after this point could
    // be compared.
    const std::vector<int> map = relabelling(clustering, r[key + ".clustering"], k);
    ASSERT_EQ(map.size(), size_t(k)) << key << ": not R's partition";
    const Values& medoids = r[key + ".medoids"];
    ASSERT_EQ(p.medoids.size(), size_t(k)) << key;
    for (int l = 0; l < k; ++l) {
        // R's medoids are object numbers counted from 1 and stand in R's cluster order, hence both
        // subtractions. If map[0] is 2 and R's second medoid is object 5, the first label must be
        // labels[4], "-12" for the cases fixture. Objects 3 and 4 there share the label "7000" and
        // cannot be told apart here.
        const int theirs = int(medoids[size_t(map[size_t(l)] - 1)]);
        EXPECT_EQ(p.medoids[size_t(l)], labels[size_t(theirs - 1)]) << key << " cluster " << l + 1;
    }
    const Values& objective = r[key + ".objective"];
    // Element 0 of the objective belongs to the build and element 1 to the swaps. The build value
    // is compared only for k > 1 and only when the caller says it was traced; a step without TRAC
    // in PRIN passes traced as false.
    if (k > 1 && traced) expect_values(p.build, {objective[0]}, 2e-5, key + " build");
    expect_values(p.swap, {objective[1]}, 2e-5, key + " swap");
    // The sizes and the largest and average dissimilarities to the medoid are compared only where
    // the reference file holds them for this key.
    if (r.has(key + ".size")) {
        // The integer sizes are copied into doubles so that expect_values can take them. The
        // tolerance is 0, as counts must agree exactly.
        Values sizes(p.sizes.begin(), p.sizes.end());
        expect_values(sizes, in_our_order(r[key + ".size"], map), 0, key + " size");
        expect_values(p.largest, in_our_order(r[key + ".max_diss"], map), printed(2), key + " max");
        expect_values(p.average, in_our_order(r[key + ".av_diss"], map), printed(2), key + " av");
    }
    // Separation, isolation and silhouettes need a second cluster. The diameter for k = 1 is
    // checked in NumbersOfClustersAndLabels instead.
    if (k == 1) return;
    expect_values(p.diameter, in_our_order(r[key + ".diameter"], map), printed(2), key + " diam");
    expect_values(p.separation, in_our_order(r[key + ".separation"], map), printed(2),
                  key + " sep");
    // R calls no single object isolated; its line tells its separation instead.
    const Values isolation = in_our_order(r[key + ".isolation"], map);
    for (int l = 0; l < k; ++l) {
        if (l < int(p.sizes.size()) && p.sizes[size_t(l)] == 1) continue;
        // The reference codes isolation as 0, 1 or 2, and the code is used directly as an index
        // into these three marks. Another code in the reference file would read past the array.
        const char* want[] = {"", "L", "L*"};
        EXPECT_EQ(p.isolation[size_t(l)], want[int(isolation[size_t(l)])]) << key << " " << l + 1;
    }
    // With as many clusters as objects there are no silhouettes to compare. Callers whose listing
    // or reference lacks the per-cluster widths pass silhouettes as false.
    if (!silhouettes || k >= int(labels.size()) || !r.has(key + ".sil.clus")) return;
    expect_values(p.silhouette, in_our_order(r[key + ".sil.clus"], map), printed(2), key + " sil");
    const double overall = r[key + ".sil.avg"][0];
    EXPECT_NEAR(p.overall, overall, printed(2)) << key;
    EXPECT_EQ(p.verdict, verdict_of(overall)) << key;
}

// One combination of measure and standardisation. The words are appended to a CLUSTERS statement,
// and the tag completes the reference keys: "manhattan.stan" gives "diss.manhattan.stan" and
// "stan.manhattan.stan".
struct MetricCase {
    std::string statement;  // DTYP and STAN words
    std::string tag;        // the reference's
};
// The empty statement is compared with the Euclidean reference, so this table also fixes the
// default measure and the default of no standardisation.
const MetricCase kMetrics[] = {
    {"", "euclidean.raw"},
    {"STAN", "euclidean.stan"},
    {"DTYP=CITY", "manhattan.raw"},
    {"DTYP=CITY STAN", "manhattan.stan"},
};

TEST_F(DazivivuJob, RawDataDissimilaritiesAndStandardisedData) {
    cases_dataset();
    for (const MetricCase& c : kMetrics) {
        // One cluster is enough here, since the test looks only at the matrices printed before the
        // partition.
        const Listing l = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM CMIN=1 CMAX=1 PRIN=(DISS,STAN) " +
                                   c.statement));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.tag;
        const Values got = printed_triangle(l, title_line(l, msg::kDazDissimilaritiesTitle), 12);
        expect_values(got, reference()["diss." + c.tag], printed(2), "dissimilarities " + c.tag);
        // Without STAN there are no standardised data to compare.
        if (c.statement.find("STAN") == std::string::npos) continue;
        // The standardised data: 12 rows of the three variables.
        const int title = title_line(l, msg::kDazStandardisedTitle);
        // A title that was not found would turn the line numbers below into lines near the start
        // of the listing, so the test stops here.
        ASSERT_GE(title, 0) << c.tag;
        Values z;
        for (int i = 0; i < 12; ++i)
            for (const double v : numbers_after(l, title + 4 + i, 9)) z.push_back(v);
        // Values are gathered case by case, three for each of the twelve cases, so the reference
        // must hold its 36 values by rows too.
        expect_values(z, reference()["stan." + c.tag], printed(2), "standardised " + c.tag);
    }
}

TEST_F(DazivivuJob, MissingValuesScaleTheDissimilarities) {
    missing_dataset();
    for (const MetricCase& c : kMetrics) {
        const Listing l = run(step("IDVA=1 VARS=(2,3,4,5) ANAL=PAM CMIN=2 CMAX=2 PRIN=DISS " +
                                   c.statement));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.tag;
        const Values got = printed_triangle(l, title_line(l, msg::kDazDissimilaritiesTitle), 10);
        expect_values(got, reference()["missing." + c.tag], printed(2), "missing " + c.tag);
        // The counts come from missing.dat: V3 is missing in 3 cases, and 9 values are missing
        // over the four variables.
        EXPECT_TRUE(l.has(squeezed(message_line(msg::kDazSomeMissing, {"      V3", 3})))) << c.tag;
        EXPECT_TRUE(l.has(message_line(msg::kDazTotalMissing, {9}))) << c.tag;
    }
    // Cases 1 and 2 share one of four variables, where they differ by 2.
    const Listing city = run(step("IDVA=1 VARS=(2,3,4,5) ANAL=PAM DTYP=CITY PRIN=DISS"));
    const Values d = printed_triangle(city, title_line(city, msg::kDazDissimilaritiesTitle), 10);
    // The element read next exists only in a full 10 x 10 matrix; printed_triangle returns an
    // empty vector when it cannot read the table.
    ASSERT_EQ(d.size(), 100u);
    // The sum over the shared variables is multiplied by the number of variables over the number
    // shared: 2 * 4 / 1 = 8.
    EXPECT_DOUBLE_EQ(d[1 * 10 + 0], 8.0);
    const Listing euclid = run(step("IDVA=1 VARS=(2,3,4,5) ANAL=PAM PRIN=DISS"));
    const Values e = printed_triangle(euclid, title_line(euclid, msg::kDazDissimilaritiesTitle), 10);
    ASSERT_EQ(e.size(), 100u);
    // For the Euclidean measure the same factor applies to the sum of squares, under the root:
    // sqrt(2 * 2 * 4 / 1) = 4, not 8.
    EXPECT_DOUBLE_EQ(e[1 * 10 + 0], 4.0);
}

TEST_F(DazivivuJob, PamOfCasesAgreesWithR) {
    cases_dataset();
    for (const MetricCase& c : kMetrics) {
        const Listing l = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM CMIN=1 CMAX=4 PRIN=(GRAP,TRAC) " +
                                   c.statement));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.tag;
        // A single run prints the four partitions, and partition_of must pick each one out between
        // its neighbours.
        for (int k = 1; k <= 4; ++k)
            expect_pam(partition_of(l, k), "pam." + c.tag + "." + std::to_string(k), k,
                       kCaseLabels, true);
    }
}

// Matrix variables are labelled by their numbers, V1 to Vn, as long as VNAM is not asked for.
std::vector<std::string> matrix_labels(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("V" + std::to_string(i));
    return out;
}

TEST_F(DazivivuJob, PamOfMatrixVariablesAgreesWithR) {
    const struct {
        std::string input, file, key;
    } cases[] = {
        {"INPU=DISS", "dissimilarities.mat", "diss"},
        {"INPU=SIMI", "similarities.mat", "simi"},
        {"INPU=CORR", "correlations.mat", "abso"},
        {"INPU=CORR DISS=SIGN", "correlations.mat", "sign"},
    };
    // INPU=CORR without a DISS word is compared with the "abso" reference, so the default
    // conversion is checked along with the explicit DISS=SIGN.
    for (const auto& c : cases) {
        const Listing l = run(step(c.input + " ANAL=PAM CMIN=2 CMAX=4 VARS=(1,2,3,4,5,6,7,8,9) "
                                             "PRIN=(GRAP,TRAC)",
                                   fixture_lines(c.file)));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.key;
        for (int k = 2; k <= 4; ++k) {
            const std::string key = "matrix." + c.key + "." + std::to_string(k);
            const PrintedPartition p = partition_of(l, k);
            expect_pam(p, key, k, matrix_labels(9), false);
            // expect_pam was told to leave the silhouettes out, so the overall width is compared
            // here and the per-cluster widths are not.
            EXPECT_NEAR(p.overall, reference()[key + ".sil.avg"][0], printed(2)) << key;
        }
    }
}

// Lists the same nine variables in both directions. The printed matrix must be identical, which
// shows that objects take their order from the matrix file and not from VARS.
TEST_F(DazivivuJob, SelectionFollowsTheFileOrder) {
    const Listing in_order = run(step("INPU=DISS ANAL=PAM CMIN=3 CMAX=3 VARS=(1,2,3,4,5,6,7,8,9) "
                                      "PRIN=DISS",
                                      fixture_lines("dissimilarities.mat")));
    const Listing reversed = run(step("INPU=DISS ANAL=PAM CMIN=3 CMAX=3 VARS=(9,8,7,6,5,4,3,2,1) "
                                      "PRIN=DISS",
                                      fixture_lines("dissimilarities.mat")));
    const int a = title_line(in_order, msg::kDazDissimilaritiesTitle);
    const int b = title_line(reversed, msg::kDazDissimilaritiesTitle);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(reversed.lines[size_t(b + 4 + i)], in_order.lines[size_t(a + 4 + i)]);
        // Equal rows alone would also pass if both runs had the same wrong order, so the
        // 9-character label is checked against V1 to V9.
        EXPECT_EQ(reversed.lines[size_t(b + 4 + i)].substr(0, 9), "       V" + std::to_string(i + 1));
    }
    // The step asks for PRIN=DISS only, so neither the build objective nor the silhouettes are
    // compared.
    expect_pam(partition_of(reversed, 3), "matrix.diss.3", 3, matrix_labels(9), false, false);
}

// A 3 x 3 correlation matrix: r12 = 0.2, r13 = -0.2, r23 given as the missing-data marker.
std::vector<std::string> small_correlations(const std::string& r23 = "  9.000") {
    // The first line gives the kind of matrix, 2, and the number of variables, 3. The values
    // follow as an upper triangle by rows without its diagonal, r12 and r13 on one line and r23 on
    // the next, each 7 columns wide. Two lines with one value per variable close the file.
    return {"   2   3", "#F(10F7.3)", "#F(10F7.3)", "#T   1 FIRST", "#T   2 SECOND",
            "#T   3 THIRD", "  0.200 -0.200", r23, "  0.000  0.000  0.000",
            "  1.000  1.000  1.000"};
}

TEST_F(DazivivuJob, CorrelationsBecomeDissimilarities) {
    const struct {
        std::string rule;
        double d12, d13;
    } cases[] = {{"", 0.8, 0.8}, {"DISS=ABSO", 0.8, 0.8}, {"DISS=SIGN", 0.4, 0.6}};
    for (const auto& c : cases) {
        const Listing l = run(step("INPU=CORR MDMA=9 ANAL=PAM CMIN=1 CMAX=1 VARS=(1,2,3) "
                                   "PRIN=(DISS,MATR) " + c.rule,
                                   small_correlations()));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.rule;
        const Values d = printed_triangle(l, title_line(l, msg::kDazDissimilaritiesTitle), 3);
        // The marker 9 for the pair of variables 2 and 3 must come through unconverted; ABSO would
        // have made -8 of it and SIGN -4.
        expect_values(d, {0, c.d12, c.d13, c.d12, 0, 9, c.d13, 9, 0}, 1e-9, c.rule);
        // The matrix as read: the correlations, the diagonal 1 and the marker.
        const Values m = printed_triangle(l, title_line(l, msg::kDazInputMatrixTitle), 3);
        // The diagonal is not in the matrix file, yet the printed input matrix shows it as 1.
        expect_values(m, {1, 0.2, -0.2, 0.2, 1, 9, -0.2, 9, 1}, 1e-9, c.rule + " as read");
        EXPECT_TRUE(l.has(message_line(msg::kDazMatrixMissing, {9.0f}))) << c.rule;
    }
    // With VNAM the file's names label the objects.
    const Listing named = run(step("INPU=CORR ANAL=PAM CMIN=1 CMAX=1 VARS=(1,2,3) PRIN=(DISS,VNAM)",
                                   small_correlations("  0.500")));
    const int t = title_line(named, msg::kDazDissimilaritiesTitle);
    ASSERT_GE(t, 0);
    // Rows start four lines after the title, so t + 4 is the first object and t + 6 the third. The
    // label field is one blank and eight characters, which the names fill from the left.
    EXPECT_EQ(named.lines[size_t(t + 4)].substr(0, 9), " FIRST   ");
    EXPECT_EQ(named.lines[size_t(t + 6)].substr(0, 9), " THIRD   ");
}

TEST_F(DazivivuJob, SingletonsCountWithWidthZero) {
    const Listing l = run(step("INPU=DISS ANAL=PAM CMIN=3 CMAX=3 VARS=(1,2,3,4,5) PRIN=GRAP",
                               fixture_lines("singleton.mat")));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    const PrintedPartition p = partition_of(l, 3);
    // The clusters are matched with R's before the widths are compared, as in expect_pam, because
    // the order of the clusters may differ.
    const std::vector<int> map = relabelling(p.clustering, reference()["singleton.3.clustering"], 3);
    ASSERT_EQ(map.size(), 3u);
    expect_values(p.silhouette, in_our_order(reference()["singleton.3.sil.clus"], map), printed(2),
                  "cluster averages");
    EXPECT_NEAR(p.overall, reference()["singleton.3.sil.avg"][0], printed(2));
    // 0.66: a reasonable structure, where a width of 1 for the single object would give 0.86.
    EXPECT_EQ(p.verdict, msg::kDazReasonableStructure);
    // Its plot line shows width 0 and no bar; its neighbour is the nearer pair.
    const int bar = l.find_prefix("    3    1  0.00         V5|");
    ASSERT_GE(bar, 0);
    EXPECT_EQ(l.lines[size_t(bar)].find('*'), std::string::npos);
}

TEST_F(DazivivuJob, NumbersOfClustersAndLabels) {
    cases_dataset();
    // CMIN=0 starts at one cluster; CMAX beyond the objects stops at twelve.
    const Listing l = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM CMIN=0 CMAX=20"));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    // The message shows the lower bound raised from 0 to 1 but the upper bound as it was given.
    // The stop at twelve clusters shows only in the partitions: 12 is there and 13 is not.
    EXPECT_TRUE(l.has(message_line(msg::kDazPamRange, {1, 20})));
    EXPECT_GE(partition_of(l, 1).at, 0);
    const PrintedPartition all = partition_of(l, 12);
    ASSERT_GE(all.at, 0);
    EXPECT_LT(partition_of(l, 13).at, 0);
    // k = N: every object is its own medoid, in object order; no silhouettes were asked.
    std::vector<std::string> want(kCaseLabels.begin(), kCaseLabels.end());
    EXPECT_EQ(all.medoids, want);
    // A cluster of one object has diameter 0. The twelve values also exercise the gathering of a
    // vector in partition_of.
    EXPECT_EQ(all.diameter, Values(12, 0.0));
    // k = 1: one cluster of all, diameter the largest dissimilarity, no clustering vector.
    const PrintedPartition one = partition_of(l, 1);
    EXPECT_TRUE(one.clustering.empty());
    EXPECT_TRUE(one.separation.empty());
    // The largest value of the full reference matrix is the expected diameter. Its begin and end
    // come from two separate lookups, which form a valid range only while the lookup returns a
    // reference to the same stored vector.
    expect_values(one.diameter, {*std::max_element(reference()["diss.euclidean.raw"].begin(),
                                                   reference()["diss.euclidean.raw"].end())},
                  printed(2), "k = 1 diameter");
    // Identifying values 7, 70, 7000, 70000, -12 and 0.5 as labels.
    const int members = l.find(message_line(msg::kDazClustersHeading), all.at);
    ASSERT_GE(members, 0);
    // Labels have four characters: 70000 is cut to 7000 and so looks like the case before it, and
    // 0.5 drops its leading zero. With twelve clusters of one object each, every cluster takes two
    // lines, hence the step of 2 from the second line after the heading.
    const char* shown[] = {"   7", "  70", "7000", "7000", " -12", ".500"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l.lines[size_t(members + 2 + 2 * i)].substr(9, 4), shown[i]) << i;
}

TEST_F(DazivivuJob, CaseLimits) {
    // 105 cases: the default limit reads 100 of them.
    std::vector<std::string> data;
    for (int i = 1; i <= 105; ++i) {
        char line[40];
        // Each record has 31 characters: 7 for the identifier, three fields of 6, the letter C
        // with three digits, and "05". The products modulo 1000 spread the values without random
        // numbers, so case 1 gets 37, 91 and 53 in every run.
        std::snprintf(line, sizeof line, "%7d%6d%6d%6dC%03d05", i * 10, (i * 37) % 1000,
                      (i * 91) % 1000, (i * 53) % 1000, i);
        data.push_back(line);
    }
    cases_dataset(data);
    const Listing limited = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM CMIN=2 CMAX=2"));
    EXPECT_TRUE(limited.has(message_line(msg::kDazCaseLimit, {100})));
    // The cases beyond the limit must not become objects, and the step still ends normally.
    EXPECT_TRUE(limited.has(message_line(msg::kDazObjectCount, {100})));
    EXPECT_TRUE(limited.has(step_ended("DAZIVIVU")));
    // MAXC=-1 lifts the limit, so the remaining five cases are read as well.
    const Listing all = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM CMIN=2 CMAX=2 MAXC=-1"));
    EXPECT_TRUE(all.has(message_line(msg::kDazCasesRead, {105})));
    // MAXC=0 lists the dictionary only.
    const Listing none = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM MAXC=0 PRIN=DICT"));
    EXPECT_TRUE(none.has(message_line(msg::kDazNoCasesRead)));
    // No partition may be printed when no case was read, yet the step counts as ended and not as
    // failed.
    EXPECT_LT(none.find_prefix(" Number of clusters:"), 0);
    EXPECT_TRUE(none.has(step_ended("DAZIVIVU")));
    // MDMA applies to matrices only: a warning, and the run goes on.
    const Listing marker = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM MDMA=5"));
    EXPECT_TRUE(marker.has(" ***W* CLS003 --- " + text_line(msg::kDazMarkerIgnored)));
    EXPECT_TRUE(marker.has(step_ended("DAZIVIVU")));
}

// A dataset of the given cases with three numeric variables and the case number as V1; 99 is
// the first missing-data code of V2-V4.
void small_dataset(JobDirectory& job, const std::vector<std::string>& data) {
    // The files and their definitions have names of their own, ending in SM, and a step picks them
    // with INFI=SM. They can stand beside the cases dataset in the same job directory.
    job.write_lines("small.dic", {descriptor(1, 4), t_record(1, "CASE", 1, 3),
                                  t_record(2, "A", 4, 3, "", "", "99"),
                                  t_record(3, "B", 7, 3, "", "", "99"),
                                  t_record(4, "C", 10, 3, "", "", "99")});
    job.write_lines("small.dat", data);
    job.define("DICTSM", "small.dic");
    job.define("DATASM", "small.dat");
}

// Each entry runs two steps in one job. The first must print its expected messages in order and
// fail; the second, a plain matrix step, must then end normally, which shows that the failure did
// not stop the job.
TEST_F(DazivivuJob, ErrorsFailTheStepAndTheJobGoesOn) {
    cases_dataset();
    // Case 1 has a value only for V2 and case 2 only for V3, so the two share no variable and no
    // dissimilarity can be formed. Cases 3 and 4 are nearly or fully complete and do not cause the
    // error.
    small_dataset(job, {"  1  1 99 99", "  2 99  5 99", "  3  7  6  9", "  4  2  8  5"});
    std::vector<std::string> many;
    // One case more than the 180 objects named in the expected message. The default case limit
    // would stop at 100, so the entry that reads this dataset sets MAXC=-1.
    for (int i = 1; i <= 181; ++i) {
        char line[40];
        std::snprintf(line, sizeof line, "%7d%6d%6d%6dC%03d05", i * 10, (i * 37) % 1000,
                      (i * 91) % 1000, (i * 53) % 1000, i % 1000);
        many.push_back(line);
    }
    job.write_lines("many.dat", many);
    job.write_lines("many.dic", {descriptor(1, 4), t_record(1, "ID", 1, 7, "1"),
                                 t_record(2, "X", 8, 6, "2"), t_record(3, "Y", 14, 6, "2"),
                                 t_record(4, "Z", 20, 6, "2")});
    job.define("DICTMANY", "many.dic");
    job.define("DATAMANY", "many.dat");
    // Two of the three dissimilarities are negative, -1 and -0.5, and the table expects the
    // message once for each.
    const std::vector<std::string> negative = {"   2   3", "#F(10F7.3)", "#F(10F7.3)",
                                               "#T   1 A", "#T   2 B", "#T   3 C",
                                               " -1.000  2.000", " -0.500", "  0.000  0.000  0.000",
                                               "  1.000  1.000  1.000"};
    std::vector<std::string> no_vectors = fixture_lines("dissimilarities.mat");
    // Takes away the two closing lines after the triangle, so the file ends where the step still
    // expects values.
    no_vectors.resize(no_vectors.size() - 2);
    const std::vector<std::string> kind3 = {"   3   2   2", "#F(2F7.3)", "#T   1 A", "#T   2 B",
                                            "#T   1 X", "#T   2 Y", "  1.000  2.000",
                                            "  3.000  4.000"};
    // A matrix of one variable has no pairs, so the closing vectors follow the headings directly.
    const std::vector<std::string> order1 = {"   2   1", "#F(10F7.3)", "#F(10F7.3)", "#T   1 A",
                                             "  0.000", "  1.000"};
    const struct {
        std::string statement;
        std::vector<std::string> matrix;
        // Searched from top to bottom, each one after the line where the previous one was found.
        std::vector<std::string> expected;  // lines, in order
        std::string filter = "";
    } cases[] = {
        {"IDVA=1 VARS=(2,3)", {}, {message_line(msg::kDazNoMethod)}},
        {"IDVA=1 ANAL=PAM", {}, {message_line(msg::kDazNoVariables)}},
        {"VARS=(2,3) ANAL=PAM", {}, {message_line(msg::kDazNoIdentifier)}},
        {"IDVA=2 VARS=(2,3) ANAL=PAM", {}, {message_line(msg::kDazIdentifierAnalysed)}},
        {"IDVA=1 VARS=(2,5) ANAL=PAM", {}, {prefixed("CLS105", msg::kDazAlphabetic)}},
        {"IDVA=1 VARS=(2,3) ANAL=PAM", {}, {message_line(msg::kDazNoCase)}, "INCLUDE V6=9"},
        {"IDVA=1 VARS=(2,6) ANAL=PAM STAN", {}, {message_line(msg::kDazNoSpread, {"      V6"})}},
        {"INPU=DISS ANAL=CLAR VARS=(1,2,3)", fixture_lines("dissimilarities.mat"),
         {message_line(msg::kDazRawDataOnly)}},
        {"INPU=DISS ANAL=MONA VARS=(1,2,3)", fixture_lines("dissimilarities.mat"),
         {message_line(msg::kDazRawDataOnly)}},
        {"INFI=MANY IDVA=1 VARS=(2,3,4) ANAL=PAM MAXC=-1", {},
         {message_line(msg::kDazCasesRead, {181}), message_line(msg::kDazNoWorkspace, {181, 180})}},
        {"INFI=SM IDVA=1 VARS=(2,3,4) ANAL=PAM", {},
         {message_line(msg::kDazNoCommonVariable, {"   2    ", "   1    "})}},
        {"INPU=DISS ANAL=PAM VARS=(1,2,3)", kind3, {prefixed("CLS123", msg::kDazMatrixKindWrong)}},
        {"INPU=DISS ANAL=PAM VARS=(1,2)", order1, {message_line(msg::kDazMatrixTooSmall)}},
        {"INPU=DISS ANAL=PAM VARS=(1,2,12)", fixture_lines("dissimilarities.mat"),
         {prefixed("CLS126", msg::kDazMatrixLacksVariable)}},
        {"INPU=DISS ANAL=PAM VARS=(1,2,3)", no_vectors, {prefixed("CLS127", msg::kDazMatrixEnded)}},
        {"INPU=DISS ANAL=PAM VARS=(1,2,3)", negative,
         {prefixed("CLS122", msg::kDazNegativeDissimilarity),
          prefixed("CLS122", msg::kDazNegativeDissimilarity)}},
    };
    for (const auto& c : cases) {
        if (c.expected.empty()) continue;
        std::vector<std::string> setup = {"$RUN DAZIVIVU", "$SETUP"};
        // The filter has to stand between $SETUP and the title line, and the matrix comes last,
        // after the statement.
        if (!c.filter.empty()) setup.push_back(c.filter);
        setup.push_back("CLUSTERS");
        setup.push_back(c.statement);
        if (!c.matrix.empty()) {
            setup.push_back("$MATRIX");
            setup.insert(setup.end(), c.matrix.begin(), c.matrix.end());
        }
        // The next step runs.
        for (const std::string& line : step("INPU=DISS ANAL=PAM VARS=(1,2,3)",
                                            fixture_lines("dissimilarities.mat")))
            setup.push_back(line);
        const Listing l = run(setup);
        int at = 0;
        for (const std::string& want : c.expected) {
            at = l.find(want, at);
            EXPECT_GE(at, 0) << c.statement << ": " << want;
            if (at < 0) break;
            // Moves past the line just found. Without this step, the second of two equal messages
            // would be satisfied by the first one's line.
            ++at;
        }
        const int failed = l.find(step_failed("DAZIVIVU"));
        EXPECT_GE(failed, 0) << c.statement;
        // Searched from the failure on: the failing step prints no normal end, so this line
        // belongs to the step after it.
        EXPECT_GE(l.find(step_ended("DAZIVIVU"), failed), 0) << c.statement;
        // Every error and warning carries its number: three letters, three digits.
        for (const std::string& line : l.lines) {
            // npos is the largest size_t, so the minimum is the position of whichever mark is on
            // the line, or npos when there is neither.
            const size_t mark = std::min(line.find("***E* "), line.find("***W* "));
            if (mark == std::string::npos) continue;
            // Both marks are 6 characters long, and the next 10 must look like "CLS003 ---". The
            // length is tested first, so a short line fails the check instead of being indexed
            // past its end. The casts matter because isupper and isdigit are undefined for
            // negative char values.
            const std::string code = line.substr(mark + 6, 10);
            const bool numbered = code.size() == 10 && std::isupper((unsigned char)code[0]) &&
                                  std::isupper((unsigned char)code[2]) &&
                                  std::isdigit((unsigned char)code[3]) &&
                                  std::isdigit((unsigned char)code[5]) && code.substr(6) == " ---";
            EXPECT_TRUE(numbered) << c.statement << ": " << line;
        }
    }
}

TEST_F(DazivivuJob, VariableMissingForEveryObject) {
    // The value of V3 is 99, its missing-data code, in all four cases, while V2 and V4 are
    // complete. One variable without any value is enough to fail the step.
    small_dataset(job, {"  1  1 99  3", "  2  4 99  4", "  3  7 99  9", "  4  2 99  5"});
    const Listing l = run(step("INFI=SM IDVA=1 VARS=(2,3,4) ANAL=PAM"));
    EXPECT_TRUE(l.has(squeezed(message_line(msg::kDazVariableMissing, {"      V3"}))));
    EXPECT_TRUE(l.has(step_failed("DAZIVIVU")));
}
TEST_F(DazivivuJob, MoreThanAHundredVariablesAreRefused) {
    // A matrix file of 101 variables: refused from its descriptor.
    std::vector<std::string> wide = {"   2 101", "#F(10F7.3)", "#F(10F7.3)"};
    // Only the variable headings are written and no values, so the refusal must come before the
    // step reads the triangle.
    for (int i = 1; i <= 101; ++i) wide.push_back("#T" + right(i, 4) + " V");
    // A selection of 101 variables, its statement continued over lines ending in "-".
    std::vector<std::string> selection = {"INPU=DISS ANAL=PAM VARS=(1, -"};
    // Ten numbers go on a line, 2-11 up to 92-101. The last number gets ")" instead of a comma,
    // and the last line has no "-", since 92 + 10 is beyond 101.
    for (int i = 2; i <= 101; i += 10) {
        std::string line;
        for (int j = i; j < i + 10 && j <= 101; ++j) line += std::to_string(j) + (j < 101 ? "," : ")");
        selection.push_back(line + (i + 10 <= 101 ? " -" : ""));
    }
    const struct {
        std::vector<std::string> statement;
        std::vector<std::string> matrix;
    } cases[] = {
        {{"INPU=DISS ANAL=PAM VARS=(1,2,3)"}, wide},
        {selection, fixture_lines("dissimilarities.mat")},
    };
    for (const auto& c : cases) {
        std::vector<std::string> setup = {"$RUN DAZIVIVU", "$SETUP", "CLUSTERS"};
        setup.insert(setup.end(), c.statement.begin(), c.statement.end());
        setup.push_back("$MATRIX");
        setup.insert(setup.end(), c.matrix.begin(), c.matrix.end());
        for (const std::string& line : step("INPU=DISS ANAL=PAM VARS=(1,2,3)",
                                            fixture_lines("dissimilarities.mat")))
            setup.push_back(line);
        const Listing l = run(setup);
        const int refused = l.find(message_line(msg::kDazMatrixTooLarge, {100}));
        EXPECT_GE(refused, 0) << c.statement.front();
        // Both searches start at the refusal, so the failure and the normal end of the following
        // step must come after it.
        EXPECT_GE(l.find(step_failed("DAZIVIVU"), refused), 0);
        EXPECT_GE(l.find(step_ended("DAZIVIVU"), refused), 0);
    }
}

// The work array holds the cases as the program lays them out: 2071 cases of three variables
// fill it up to its label array; one more case does not fit. The method arrays of 2071 objects
// do not fit either.
TEST_F(DazivivuJob, WorkArrayCapacity) {
    // The two sizes lie on either side of the limit and must fail with different messages: at 2071
    // the data fit and the method finds no room, at 2072 the data themselves do not fit.
    const struct {
        int cases;
        std::string expected;
    } cases[] = {
        {2071, prefixed("CLS113", msg::kDazMethodNoRoom)},
        {2072, message_line(msg::kDazDataNoRoom)},
    };
    for (const auto& c : cases) {
        std::vector<std::string> data;
        for (int i = 1; i <= c.cases; ++i) {
            char line[40];
            // The number after C is taken modulo 1000 to keep it at three digits: case 2071 gets
            // 071. Four digits would make the record longer and shift its last columns.
            std::snprintf(line, sizeof line, "%7d%6d%6d%6dC%03d05", i, (i * 37) % 1000,
                          (i * 91) % 1000, (i * 53) % 1000, i % 1000);
            data.push_back(line);
        }
        cases_dataset(data);
        // MAXC=-1 is needed to go past the default limit of 100 cases and reach the end of the
        // work array.
        const Listing l = run(step("IDVA=1 VARS=(2,3,4) ANAL=PAM MAXC=-1"));
        EXPECT_TRUE(l.has(message_line(msg::kDazCasesRead, {c.cases}))) << c.cases;
        EXPECT_TRUE(l.has(c.expected)) << c.cases;
        // The message of the other size must be absent, so exactly one of the two reasons is given
        // for the failure.
        EXPECT_FALSE(l.has(c.cases == 2071 ? message_line(msg::kDazDataNoRoom)
                                           : prefixed("CLS113", msg::kDazMethodNoRoom)))
            << c.cases;
        EXPECT_TRUE(l.has(step_failed("DAZIVIVU"))) << c.cases;
    }
}

}  // namespace
}  // namespace korva::jobtest::dazivivu_job
