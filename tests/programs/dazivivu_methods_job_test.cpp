// DAZIVIVU's fuzzy clustering, hierarchies, monothetic analysis and sampling method through
// korvarun, against the values that dazivivu/methods_reference.R got from R's cluster package
// (fanny, agnes, diana, mona, clara); the banners and scales on small data; the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dazivivu_test_support.h"

namespace korva::jobtest::dazivivu_methods_job {
namespace {

// The reference file is loaded on the first call and kept for the life of the program, so the
// tests share one copy and the reference returned here stays valid.
const Reference& methods_reference() {
    static const Reference r("methods_reference.txt");
    return r;
}

// One label per case in input order, so object i of R's results is kCaseLabels[i - 1]. "7000"
// stands twice, for objects 3 and 4; where hierarchies are compared by label, an exchange of these
// two goes unnoticed.
const std::vector<std::string> kCaseLabels = {"7",   "70",  "7000", "7000", "-12", ".500",
                                              "101", "102", "103",  "104",  "105", "106"};

// Labels count from 1, because R's order values index them from 1: object_labels(3) gives V1, V2,
// V3.
std::vector<std::string> object_labels(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("V" + std::to_string(i));
    return out;
}

std::string trimmed(std::string s) {
    // On a string of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    // An empty string makes find_first_not_of return npos; the min turns that into the string's
    // size, here 0, and nothing is erased.
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    return s;
}

class DazivivuMethodsJob : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite; the jobs that follow depend on the catalogue
    // it selects.
    static void SetUpTestSuite() { use_built_catalogue(); }
    // Several runs in one test share the same job directory, so a dataset written once serves the
    // later runs of that test.
    Listing run(const std::vector<std::string>& setup) {
        job.run(setup);
        return job.listing();
    }
    // The step of setup shows the expected lines in order and fails; the next step runs.
    void expect_refusal(std::vector<std::string> setup, const std::vector<std::string>& expected,
                        const std::string& what) {
        // A small PAM step on a matrix of its own is put behind the steps under test. It needs
        // nothing from them, so its normal end shows that the job went on after the failure.
        for (const std::string& line : dazivivu_step("INPU=DISS ANAL=PAM VARS=(1,2,3)",
                                                     fixture_lines("dissimilarities.mat")))
            setup.push_back(line);
        const Listing l = run(setup);
        int at = 0;
        for (const std::string& want : expected) {
            // The search goes on from the line just found and not from the top; this is what
            // demands the expected lines in their given order.
            at = l.find(want, at);
            EXPECT_GE(at, 0) << what << ": " << want;
            // A miss leaves at negative, which is no place to start the next search from, and the
            // lines after it would only repeat the failure.
            if (at < 0) break;
        }
        const int failed = l.find(step_failed("DAZIVIVU"));
        EXPECT_GE(failed, 0) << what;
        // Searching from the failure message onward keeps an end message of a step before it from
        // counting as that of the added PAM step.
        EXPECT_GE(l.find(step_ended("DAZIVIVU"), failed), 0) << what;
    }
    // GoogleTest builds a new fixture object for each test, so datasets and listings do not carry
    // over from one test to the next.
    JobDirectory job;
};

// Where the input of a reference key comes from.
struct Source {
    std::string statement;            // INPU, IDVA and VARS
    std::vector<std::string> matrix;  // matrix lines, or none for the cases
    std::string key;                  // the reference's
    // One label per object in input order; its size is also the number of objects n that the tests
    // work with.
    std::vector<std::string> labels;
};

// The two sources send the same analyses through both ways of input, cases with variables and a
// ready matrix. The key becomes part of the names looked up in the reference, so it must match the
// names used there.
std::vector<Source> sources() {
    return {{"IDVA=1 VARS=(2,3,4)", {}, "cases", kCaseLabels},
            {"INPU=DISS VARS=(1,2,3,4,5,6,7,8,9,10,11,12,13)", fixture_lines("hierarchy.mat"),
             "matrix", object_labels(13)}};
}

// What the listing shows of the fuzzy clustering into k clusters.
struct PrintedFuzzy {
    // Counted from the iteration lines, not read from a total. The -9 defaults below lie outside
    // the range of partition coefficients and silhouette widths, so a line that is not found fails
    // its comparison.
    int sweeps = 0;
    Values membership;  // n x k by rows, columns in hard-cluster order
    double f = -9, fn = -9;
    int crisp = -1;     // from the 1682 line, -1 when absent
    Values clustering;
    Values silhouette;
    double overall = -9;
};

// Cuts the part for k out of a listing that holds several numbers of clusters and reads the values
// by their titles. When the frame of that part is not found it returns what it has, and the
// defaults make the caller's checks fail.
PrintedFuzzy fuzzy_of(const Listing& l, int k, int n) {
    PrintedFuzzy p;
    const int at = l.find(message_line(msg::kDazFannyClusters, {k}));
    if (at < 0) return p;
    // The part for k ends at the heading of the next number of clusters; for the last k there is
    // none and it runs to the end of the listing. Without this bound the values of k + 1 would
    // overwrite those of k.
    int end = l.find_prefix(" Number of clusters:", at + 1);
    if (end < 0) end = int(l.lines.size());
    const int sweeps = l.find(text_line(msg::kDazFannyIterations), at);
    const int title = l.find(" " + text_line(msg::kDazMembershipsTitle), at);
    if (sweeps < 0 || title < 0 || title > end) return p;
    // A line counts as a sweep if it holds two numbers and the first is the next in turn. With
    // p.sweeps at 2, a line starting with 3 raises it to 3, while headings and other lines are
    // passed over.
    for (int i = sweeps + 1; i < title; ++i) {
        const Values v = numbers_after(l, i);
        if (v.size() == 2 && int(v[0]) == p.sweeps + 1) ++p.sweeps;
    }
    // The rows begin four lines below the title, one line per object in input order, which gives
    // the row-wise layout that the index i * k + c relies on.
    for (int i = 0; i < n; ++i)
        for (const double x : numbers_after(l, title + 4 + i, 9)) p.membership.push_back(x);
    for (int i = title; i < end; ++i) {
        const std::string& text = l.lines[size_t(i)];
        if (text.rfind(" Partition coefficient:", 0) == 0) p.f = numbers_of(text).back();
        if (text.rfind(" Normalised partition coefficient:", 0) == 0) p.fn = numbers_of(text).back();
        // This line appears when fewer than k clusters are left in the hard clustering, so crisp
        // staying at -1 tells that none was lost.
        if (text.rfind(" The closest hard clustering has only", 0) == 0) p.crisp = int(numbers_of(text).front());
        // The cluster numbers may take several lines. Lines are read until n numbers are gathered,
        // so that the numbers further down do not join the clustering.
        if (text == text_line(msg::kDazHardClusterNumbers))
            for (int j = i + 1; j < end && int(p.clustering.size()) < n; ++j)
                for (const double x : numbers_after(l, j)) p.clustering.push_back(x);
        // The widths are appended in the order of the listing, which is the order of its hard
        // cluster numbers; the test brings R's values into that order before comparing.
        if (text.rfind("        Average silhouette width of cluster", 0) == 0)
            p.silhouette.push_back(numbers_of(text).back());
        if (text.rfind(" Average silhouette width of the data set:", 0) == 0)
            p.overall = numbers_of(text).back();
    }
    return p;
}

TEST_F(DazivivuMethodsJob, FuzzyClusteringAgreesWithR) {
    write_cases_dataset(job);
    const Reference& r = methods_reference();
    for (const Source& source : sources()) {
        const int n = int(source.labels.size());
        // The upper limit must fit the reference, which is asked for each k from 2 to kmax: 4 for
        // the twelve cases and 5 for the thirteen objects of the matrix.
        const int kmax = source.key == "cases" ? 4 : 5;
        // One step computes the whole range of k, and fuzzy_of then takes each part out of the
        // same listing.
        const Listing l = run(dazivivu_step(source.statement + " ANAL=FANN CMIN=2 CMAX=" +
                                                std::to_string(kmax) + " PRIN=GRAP",
                                            source.matrix));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << source.key;
        for (int k = 2; k <= kmax; ++k) {
            const std::string key = "fanny." + source.key + "." + std::to_string(k);
            const PrintedFuzzy p = fuzzy_of(l, k, n);
            EXPECT_EQ(p.sweeps, int(r[key + ".sweeps"][0])) << key;
            const int crisp = int(r[key + ".k.crisp"][0]);
            // The listing is silent when no hard cluster is lost. For k = 4, a reference of 3 must
            // be printed as 3, while a reference of 4 must leave p.crisp at -1.
            EXPECT_EQ(p.crisp, crisp < k ? crisp : -1) << key;
            // Cluster numbers are arbitrary, so the partitions are compared up to a renumbering:
            // map[c] is R's number, from 1, for cluster c + 1 of the listing. The size check must
            // stop the test here, since map is used as an index below.
            const std::vector<int> map = relabelling(p.clustering, r[key + ".clustering"], crisp);
            ASSERT_EQ(map.size(), size_t(crisp)) << key << ": not R's hard clustering";
            // Column c of the listing is R's column map[c] (hard clusters first).
            const Values& u = r[key + ".membership"];
            ASSERT_EQ(p.membership.size(), u.size()) << key;
            // With k = 3, object 2 (i = 1), c = 0 and map[0] = 2, element 3 of the listing is
            // compared with element 3 + 2 - 1 = 4 of R. Columns from crisp on are left out, since
            // no hard cluster tells which of R's columns they belong to.
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < crisp; ++c)
                    EXPECT_NEAR(p.membership[size_t(i * k + c)], u[size_t(i * k + map[size_t(c)] - 1)],
                                printed(4) + 1e-4)
                        << key << " object " << i + 1 << " column " << c + 1;
            EXPECT_NEAR(p.f, r[key + ".coeff"][0], printed(4) + 1e-4) << key;
            EXPECT_NEAR(p.fn, r[key + ".coeff"][1], printed(4) + 1e-4) << key;
            // Silhouettes need at least two clusters and fewer clusters than objects, so outside
            // that range there is nothing to compare.
            if (crisp < 2 || crisp >= n) continue;
            expect_values(p.silhouette, in_our_order(r[key + ".sil.clus"], map), printed(2) + 0.01,
                          key + " silhouettes");
            EXPECT_NEAR(p.overall, r[key + ".sil.avg"][0], printed(2) + 0.01) << key;
        }
    }
}

// The final order and levels of a hierarchy: the label and level lines of its listing.
struct PrintedHierarchy {
    // The objects in their final order, one entry each even where the listing repeats an object at
    // the start of a group.
    std::vector<std::string> order;
    // Level p stands between the objects at positions p and p + 1, so a complete listing of n
    // objects yields n - 1 levels.
    Values levels;
    double largest = -9, coefficient = -9;
    // The numbers of the first split line in their printed order: the size of the whole set, then
    // those of the two parts. It stays empty for an agglomerative listing.
    std::vector<int> first_split;
};

// Labels stand from column first + 1 in fields of 12; an overlapping listing starts each group
// with the last object of the one before.
PrintedHierarchy hierarchy_of(const Listing& l, int32_t heading, size_t first, bool overlapping) {
    PrintedHierarchy h;
    const int at = l.find(text_line(heading));
    if (at < 0) return h;
    // The table comes in pairs of lines, objects above levels. Blank lines are skipped, and the
    // first other pair without both words ends the table.
    for (int i = at + 1; i + 1 < int(l.lines.size()); ++i) {
        const std::string& objects = l.lines[size_t(i)];
        if (trimmed(objects).empty()) continue;
        const std::string& levels = l.lines[size_t(i + 1)];
        if (objects.find("Objects") == std::string::npos || levels.find("Levels") == std::string::npos)
            break;
        std::vector<std::string> labels;
        // Fields are 12 columns apart and the first 8 hold the label. With first = 16 the labels
        // are cut from columns 17-24, 29-36 and so on.
        for (size_t c = first; c < objects.size(); c += 12) labels.push_back(trimmed(objects.substr(c, 8)));
        // From the second group on, the leading label repeats the last one already stored.
        // Dropping it keeps the order at one entry per object.
        if (overlapping && !h.order.empty()) labels.erase(labels.begin());
        h.order.insert(h.order.end(), labels.begin(), labels.end());
        for (const double v : numbers_of(levels)) h.levels.push_back(v);
        // Steps over the levels line just read; together with the loop's own increment this moves
        // to the next pair.
        ++i;
    }
    return h;
}

// Fills the remaining fields of a hierarchy from anywhere in the listing. A later match overwrites
// an earlier one and the first split numbers add up, so the listing should hold a single
// hierarchy. The wanted value is the last number of its line.
void read_banner_values(const Listing& l, PrintedHierarchy& h, const std::string& largest,
                        const std::string& coefficient) {
    for (const std::string& text : l.lines) {
        if (text.rfind(largest, 0) == 0) h.largest = numbers_of(text).back();
        if (text.rfind(coefficient, 0) == 0) h.coefficient = numbers_of(text).back();
        if (text.rfind(" The ", 0) == 0 && text.find("first split") != std::string::npos)
            for (const double v : numbers_of(text)) h.first_split.push_back(int(v));
    }
}

// Compares a hierarchy whose levels are fully listed. The assertion on the size leaves this
// function and not the calling test, which goes on with its next check.
void expect_hierarchy(const PrintedHierarchy& h, const std::string& key,
                      const std::vector<std::string>& labels) {
    const Reference& r = methods_reference();
    const Values& order = r[key + ".order"];
    // The loop below indexes h.order by R's positions, so a short listing must stop here.
    ASSERT_EQ(h.order.size(), order.size()) << key;
    for (size_t p = 0; p < order.size(); ++p)
        EXPECT_EQ(h.order[p], labels[size_t(order[p]) - 1]) << key << " position " << p + 1;
    expect_values(h.levels, r[key + ".height"], printed(4) + 1e-4, key + " levels");
    const Values& height = r[key + ".height"];
    // The banner's largest level must be the maximum of R's heights, which need not stand last,
    // because heights follow the order of the objects.
    EXPECT_NEAR(h.largest, *std::max_element(height.begin(), height.end()), printed(4) + 1e-4) << key;
}

TEST_F(DazivivuMethodsJob, HierarchiesAgreeWithR) {
    write_cases_dataset(job);
    const Reference& r = methods_reference();
    for (const Source& source : sources()) {
        const int n = int(source.labels.size());
        const Listing agnes = run(dazivivu_step(source.statement + " ANAL=AGNE PRIN=GRAP", source.matrix));
        ASSERT_TRUE(agnes.has(step_ended("DAZIVIVU"))) << source.key;
        // The agglomerative table has its first label in column 17 and repeats an object between
        // groups; the divisive one starts in column 10 and repeats none. Wrong arguments here
        // would cut labels in the middle or lose objects.
        PrintedHierarchy a = hierarchy_of(agnes, msg::kDazAgnesOrder, 16, true);
        read_banner_values(agnes, a, " Largest level of the banner:", " Agglomerative coefficient:");
        expect_hierarchy(a, source.key + ".agnes", source.labels);
        EXPECT_NEAR(a.coefficient, r[source.key + ".agnes.ac"][0], printed(4) + 1e-4) << source.key;

        const Listing diana = run(dazivivu_step(source.statement + " ANAL=DIAN PRIN=GRAP", source.matrix));
        ASSERT_TRUE(diana.has(step_ended("DAZIVIVU"))) << source.key;
        PrintedHierarchy d = hierarchy_of(diana, msg::kDazDianaOrder, 9, false);
        read_banner_values(diana, d, " Diameter of the whole set:", " Divisive coefficient:");
        // The levels between groups of the listing are not printed: take R's in their place.
        Values height = r[source.key + ".diana.height"];
        Values shown;
        // Groups hold six objects, so the level after every sixth position is dropped from R's
        // values. For thirteen objects there are twelve heights; p = 5 and p = 11 go and ten
        // remain. This gap is why expect_hierarchy, which wants all levels, does not serve here.
        for (size_t p = 0; p < height.size(); ++p)
            if ((p + 1) % 6 != 0) shown.push_back(height[p]);
        // Guards the indexing of d.order in the loop below.
        ASSERT_EQ(d.order.size(), size_t(n)) << source.key;
        const Values& order = r[source.key + ".diana.order"];
        for (size_t p = 0; p < order.size(); ++p)
            EXPECT_EQ(d.order[p], source.labels[size_t(order[p]) - 1]) << source.key << " " << p + 1;
        expect_values(d.levels, shown, printed(4) + 1e-4, source.key + " diana levels");
        EXPECT_NEAR(d.largest, *std::max_element(height.begin(), height.end()), printed(4) + 1e-4);
        EXPECT_NEAR(d.coefficient, r[source.key + ".diana.dc"][0], printed(4) + 1e-4) << source.key;
        // The first split parts the order where the largest level stands.
        const int top = int(std::max_element(height.begin(), height.end()) - height.begin()) + 1;
        // If the largest height is the fifth of a set of 13, top is 5 and the split must read 13,
        // 5, 8. Among equal heights max_element takes the first.
        EXPECT_EQ(d.first_split, (std::vector<int>{n, top, n - top})) << source.key;
    }
}


// A dataset of suffix name: an identifier in columns 1-3 and one column per variable, named
// prefix and the number.
void binary_dataset(JobDirectory& job, const std::string& name, const std::string& prefix, int nv,
                    const std::vector<std::string>& data) {
    // The identifier is variable 1, so data variable v has the number v + 1. This is why the
    // statements select from 2 on, for example VARS=(2,3,4,5,6) for five variables.
    std::vector<std::string> dictionary = {descriptor(1, nv + 1), t_record(1, "ID", 1, 3)};
    for (int v = 1; v <= nv; ++v) {
        char variable[12];
        // Two digits after the prefix give names such as B03, from which mona_of reads the number
        // behind the one letter. With an empty prefix this buffer is not used and the name is V3,
        // of varying length.
        std::snprintf(variable, sizeof variable, "%s%02d", prefix.c_str(), v);
        dictionary.push_back(t_record(v + 1, prefix.empty() ? "V" + std::to_string(v) : variable, 3 + v, 1));
    }
    job.write_lines(name + ".dic", dictionary);
    job.write_lines(name + ".dat", data);
    // INFI=name in a statement picks this pair of definitions, so datasets with different suffixes
    // can stand side by side in one job directory.
    job.define("DICT" + name, name + ".dic");
    job.define("DATA" + name, name + ".dat");
}

// The closing bracket is written with the last number, so first must not exceed last.
// variable_list(2, 4) gives VARS=(2,3,4).
std::string variable_list(int first, int last) {
    std::string list = "VARS=(";
    for (int v = first; v <= last; ++v) list += std::to_string(v) + (v < last ? "," : ")");
    return list;
}

// The table of the monothetic analysis: order (identifiers), steps and variable numbers
// (after their one-letter prefix) between neighbours.
struct PrintedMona {
    // For n objects, order has n entries and the other two n - 1. A 0 in step or variable stands
    // for a blank cell, that is, neighbours that no step separates, and the reference is compared
    // in the same form.
    Values order, step, variable;
};

PrintedMona mona_of(const Listing& l) {
    PrintedMona m;
    const int at = l.find(message_line(msg::kDazMonaTable));
    if (at < 0) return m;
    // A block is three lines: labels, steps, variables. One blank line before a block is stepped
    // over, and a block whose second line does not start with STEP ends the table.
    for (int i = at + 1; i + 2 < int(l.lines.size()); i += 3) {
        if (trimmed(l.lines[size_t(i)]).empty()) ++i;
        const std::string& labels = l.lines[size_t(i)];
        const std::string& steps = l.lines[size_t(i + 1)];
        const std::string& variables = l.lines[size_t(i + 2)];
        if (steps.rfind(" STEP", 0) != 0) break;
        // Labels end in columns 7, 13, 19 and so on, so the length of the line gives their number:
        // 13 characters make (13 - 1) / 6 = 2 labels.
        const size_t count = labels.empty() ? 0 : (labels.size() - 1) / 6;
        // A later block begins with the last object of the one before, which is already in the
        // order and so is passed over.
        for (size_t k = m.order.empty() ? 0 : 1; k < count; ++k)
            m.order.push_back(std::stod(labels.substr(4 + 6 * k, 3)));
        // There is one cell fewer than labels, as steps and variables stand between neighbours.
        // The repeated object makes the first cell of a later block join it to the block before.
        for (size_t k = 0; k + 1 < count; ++k) {
            // The length is tested first because substr throws when its start lies behind the end
            // of the string, and a line may stop before its last blank cells.
            const std::string s = steps.size() > 5 + 6 * k ? trimmed(steps.substr(5 + 6 * k, 4)) : "";
            m.step.push_back(s.empty() ? 0 : std::stod(s));
            const std::string v = variables.size() > 7 + 6 * k ? trimmed(variables.substr(7 + 6 * k, 3)) : "";
            // Cuts the letter off the name: B03 becomes 03 and is stored as 3.
            m.variable.push_back(v.empty() ? 0 : std::stod(v.substr(1)));
        }
        // A full block has 13 labels, so a shorter one is the last. After a full block the loop
        // goes on, and the missing STEP line ends it if nothing follows.
        if (m.order.size() >= 1 && count < 13) break;
    }
    return m;
}

// The tolerance is 0 since these are whole numbers: an equally good but different choice of
// variable counts as a difference.
void expect_mona(const PrintedMona& m, const std::string& key) {
    const Reference& r = methods_reference();
    expect_values(m.order, r[key + ".order"], 0, key + " order");
    expect_values(m.step, r[key + ".step"], 0, key + " steps");
    expect_values(m.variable, r[key + ".variable"], 0, key + " variables");
}

// A scale line of steps 1..m: digit(k) at column 9 + 69k / m, the units line with 0 at 9.
std::string scale_line(int m, bool tens) {
    // 78 columns are just enough: the last step falls on index 8 + 69 = 77 for any m.
    std::string line(78, ' ');
    if (!tens) line[8] = '0';
    // The product is formed before the division, so positions are rounded down one by one. For m =
    // 5 the digits fall 13, 27, 41, 55 and 69 columns behind the 0. On the tens line steps 1 to 9
    // get a 0.
    for (int k = 1; k <= m; ++k) line[size_t(8 + 69 * k / m)] = char('0' + (tens ? k / 10 : k % 10));
    return line;
}

TEST_F(DazivivuMethodsJob, MonotheticAnalysisAgreesWithR) {
    binary_dataset(job, "MO", "B", 5, fixture_lines("mona14.dat"));
    const Listing l = run(dazivivu_step("INFI=MO IDVA=1 VARS=(2,3,4,5,6) ANAL=MONA PRIN=(VNAM,GRAP)"));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    const PrintedMona m = mona_of(l);
    expect_mona(m, "mona14");
    // Fourteen positions: a block of 1-13 and one of 13-14.
    const int table = l.find(message_line(msg::kDazMonaTable));
    ASSERT_GE(table, 0);
    const int first_block = l.find_prefix(" STEP", table + 1);
    const int second_block = l.find_prefix(" STEP", first_block + 1);
    ASSERT_GE(second_block, 0);
    // Checked on the raw label lines, since mona_of has already joined the blocks and dropped the
    // repeated object. The label line stands directly above its STEP line.
    EXPECT_EQ(numbers_of(l.lines[size_t(first_block - 1)]).size(), 13u);
    EXPECT_EQ(numbers_of(l.lines[size_t(second_block - 1)]).size(), 2u);
    // The banner's one scale line of steps 1-5, above and below.
    const int banner = l.find(message_line(msg::kDazMonaBannerHeading));
    ASSERT_GE(banner, 0);
    const std::string scale = scale_line(5, false);
    // Spelled out once, so that scale_line itself is checked and not just compared with the
    // listing.
    EXPECT_EQ(scale.substr(8), "0            1             2             3             4             5");
    // The first match after the heading is the upper scale. The search for the lower one must
    // start a line further down, or it would find the same line again.
    const int top = l.find(" " + scale.substr(1), banner);
    EXPECT_GE(top, 0);
    EXPECT_GE(l.find(" " + scale.substr(1), top + 1), 0);
    // Each row ends where the later of the separations around its object stands.
    const int first_row = top + 1;
    ASSERT_LT(first_row, int(l.lines.size()));
    // Columns 7-10 hold the end of the first object's identifier and the dash after it.
    EXPECT_EQ(l.lines[size_t(first_row)].substr(6, 4), "  1-");
}

TEST_F(DazivivuMethodsJob, TwelveStepsGetATensScale) {
    binary_dataset(job, "MT", "C", 14, fixture_lines("mona12.dat"));
    // Fourteen variables, numbers 2 to 15; the analysis needs twelve steps to separate them, which
    // is what brings in two-digit step numbers.
    const Listing l = run(dazivivu_step("INFI=MT IDVA=1 " + variable_list(2, 15) +
                                        " ANAL=MONA MAXC=-1 PRIN=(VNAM,GRAP)"));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    expect_mona(mona_of(l), "mona12");
    const int banner = l.find(message_line(msg::kDazMonaBannerHeading));
    const std::string tens = " " + scale_line(12, true).substr(1);
    const std::string units = " " + scale_line(12, false).substr(1);
    const int at = l.find(tens, banner);
    ASSERT_GE(at, 0);
    // The tens must stand directly above the units, so that step 12 reads as a 1 over a 2 in the
    // same column.
    EXPECT_EQ(l.lines[size_t(at + 1)], units);
    EXPECT_GE(l.find(units, l.find(tens, at + 1)), 0);
}

TEST_F(DazivivuMethodsJob, MissingTwoValuedDataAreFilledByTheStrongestAssociation) {
    binary_dataset(job, "MM", "M", 5, fixture_lines("monamiss.dat"));
    const Listing l = run(dazivivu_step("INFI=MM IDVA=1 VARS=(2,3,4,5,6) ANAL=MONA PRIN=(VNAM,MATR)"));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    // The message must name the number of values filled in, six for this dataset.
    EXPECT_TRUE(l.has(message_line(msg::kDazMonaFilled, {6})));
    const int filled = l.find(text_line(msg::kDazMonaDataFilled));
    ASSERT_GE(filled, 0);
    Values got;
    for (int i = 1; i <= 12; ++i) {
        char label[8];
        std::snprintf(label, sizeof label, " %3d  ", i);
        // The search starts at the heading of the filled data. Rows printed earlier, such as those
        // of the data as read, begin with the same identifier and would otherwise be taken.
        const int row = l.find_prefix(label, filled);
        ASSERT_GE(row, 0) << i;
        const std::string& text = l.lines[size_t(row)];
        // The value of variable j + 1 is one digit at index 7 + 2j, so the five stand at 7, 9, 11,
        // 13 and 15. A row that is too short makes at() throw and the test fail.
        for (size_t j = 0; j < 5; ++j) got.push_back(text.at(7 + 2 * j) - '0');
    }
    expect_values(got, methods_reference()["monamiss.filled"], 0, "filled");
    expect_mona(mona_of(l), "monamiss");
}

TEST_F(DazivivuMethodsJob, DataListingWritesNamesDownwardsInBlocksOfThirty) {
    std::vector<std::string> data;
    for (int i = 1; i <= 3; ++i) {
        std::string row;
        // The digits alternate along the row and from one object to the next: object 1 starts with
        // 0, object 2 with 1. Each variable thus takes both values and the analysis does not
        // refuse it.
        for (int v = 1; v <= 31; ++v) row += char('0' + (i + v) % 2);
        char id[4];
        std::snprintf(id, sizeof id, "%3d", i);
        data.push_back(id + row);
    }
    // The empty prefix gives the names V1 to V31, some of two characters and some of three, which
    // the downward header has to line up.
    binary_dataset(job, "WD", "", 31, data);
    const Listing l = run(dazivivu_step("INFI=WD IDVA=1 " + variable_list(2, 32) +
                                        " ANAL=MONA PRIN=(VNAM,MATR)"));
    const int read = l.find(text_line(msg::kDazMonaDataRead));
    ASSERT_GE(read, 0);
    // V1..V31: the first header line holds the Vs, the second the first digits; the third
    // the second digits, blank in the cells of V1-V9.
    std::string first = "      ", second = "      ", third = "      ";
    for (int v = 1; v <= 30; ++v) {
        // The two blanks added make name[2] a blank for V1 to V9, which leaves that cell of the
        // third line empty; for V12 it is the 2.
        const std::string name = "V" + std::to_string(v) + "  ";
        first += std::string(" ") + name[0];
        second += std::string(" ") + name[1];
        third += std::string(" ") + name[2];
    }
    // Column 1 is a blank in the listing, and the three header lines follow each other from the
    // third line below the heading.
    EXPECT_EQ(l.lines[size_t(read + 3)], " " + first.substr(1));
    EXPECT_EQ(l.lines[size_t(read + 4)], " " + second.substr(1));
    EXPECT_EQ(l.lines[size_t(read + 5)], " " + third.substr(1));
    // The second block: one variable, V31.
    const int row3 = l.find_prefix("   3  ", read);
    ASSERT_GE(row3, 0);
    // The row of the last object closes the first block, and the header of the next begins two
    // lines below it. The only variable left over is written in the first cell, column 8.
    EXPECT_EQ(l.lines[size_t(row3 + 2)], "       V");
    EXPECT_EQ(l.lines[size_t(row3 + 3)], "       3");
    EXPECT_EQ(l.lines[size_t(row3 + 4)], "       1");
}

TEST_F(DazivivuMethodsJob, MonotheticRefusals) {
    // The refusals in turn: two variables are too few, where the other cases have three; object 2
    // has no valid value; V2 is missing for too many objects; V2 has the same value throughout; no
    // variable is complete.
    const struct {
        std::string name;
        int nv;
        // A 9 is a missing value. In HALF the second digit is 9 for objects 1 to 5 of ten, so five
        // missing out of ten are already refused. In NONE objects 1, 2 and 3 lack one variable
        // each, a different one every time.
        std::vector<std::string> data;
        std::vector<std::string> expected;
    } cases[] = {
        {"TWO", 2, {"  101", "  210", "  311"}, {prefixed("CLS107", msg::kDazMonaFewVariables)}},
        {"ALL", 3, {"  1101", "  2999", "  3011", "  4100"},
         {message_line(msg::kDazMonaObjectMissing, {"  2"})}},
        {"HALF", 3, {"  1191", "  2090", "  3191", "  4090", "  5191", "  6001", "  7110", "  8001",
                     "  9110", " 10011"},
         {squeezed(message_line(msg::kDazMonaVariableMissing, {"V2 ", 5})),
          text_line(msg::kDazMonaHalfMissing)}},
        {"ONE", 3, {"  1111", "  2111", "  3011", "  4110"},
         {message_line(msg::kDazMonaOneValue, {"V2 "})}},
        {"NONE", 3, {"  1901", "  2190", "  3019", "  4110", "  5001"},
         {prefixed("CLS117", msg::kDazMonaNoComplete)}},
    };
    for (const auto& c : cases) {
        // Files and definitions carry the name of the case, so the datasets of earlier cases do
        // not get in the way.
        binary_dataset(job, c.name, "", c.nv, c.data);
        expect_refusal(dazivivu_step("INFI=" + c.name + " IDVA=1 " + variable_list(2, c.nv + 1) +
                                     " ANAL=MONA PRIN=VNAM"),
                       c.expected, c.name);
    }
}

// A dataset of suffix name: an identifier in columns 1-4, X and Y in hundredths in columns 5-10
// and 11-16, 99900 missing.
void sample_dataset(JobDirectory& job, const std::string& name, const std::vector<std::string>& data) {
    // The fourth column of the identifier leaves room for the 5000 objects of the largest dataset.
    job.write_lines(name + ".dic", {descriptor(1, 3), t_record(1, "ID", 1, 4),
                                    t_record(2, "X", 5, 6, "", "", "99900"),
                                    t_record(3, "Y", 11, 6, "", "", "99900")});
    job.write_lines(name + ".dat", data);
    job.define("DICT" + name, name + ".dic");
    job.define("DATA" + name, name + ".dat");
}

// What the listing shows of the sampling method's result.
struct PrintedClara {
    Values sample;       // the best sample's objects
    Values medoids;      // per cluster
    Values sizes;
    double average = -9;  // 1664
    Values clustering;
    Values cluster_average, cluster_largest, isolation;
    Values silhouette;
    // Taken from the line of the best sample or from that of the data set, whichever the listing
    // has; a run with one sample of every object reports the latter.
    double overall = -9;
};

// The numbers of the lines after line at as long as they hold numbers only.
Values listed_numbers(const Listing& l, int at) {
    // Reads lists of unknown length that go over several lines. Blank lines are skipped, and the
    // first line with any character besides digits, blanks, points and minus signs ends the list.
    Values v;
    for (int i = at + 1; i < int(l.lines.size()); ++i) {
        const std::string text = trimmed(l.lines[size_t(i)]);
        if (text.empty()) continue;
        if (text.find_first_not_of("0123456789 .-") != std::string::npos) break;
        for (const double x : numbers_of(text)) v.push_back(x);
    }
    return v;
}

PrintedClara clara_of(const Listing& l, int n, int k) {
    PrintedClara p;
    const int best = l.find_prefix(" Objects of the best sample");
    if (best >= 0) p.sample = listed_numbers(l, best);
    const int average = l.find_prefix(" Average dissimilarity to the medoids:");
    if (average >= 0) p.average = numbers_of(l.lines[size_t(average)]).back();
    const int numbers = l.find(text_line(msg::kDazSampleClusterNumbers));
    if (numbers >= 0) {
        p.clustering = listed_numbers(l, numbers);
        // Another table of plain numbers may follow the clustering, so what goes beyond n is cut
        // off. The min keeps a short list short; a plain resize to n would fill it up with zeros
        // and hide the gap.
        p.clustering.resize(size_t(std::min<size_t>(p.clustering.size(), size_t(n))));
    }
    const int clusters = l.find(text_line(msg::kDazSampleClustersHeading));
    // A row counts when it has exactly 20 columns and three numbers, the first being the cluster
    // expected next: cluster, size, medoid. This passes over headings and other numbers in
    // between. Without the heading the loop does not run and the vectors stay empty.
    for (int c = 1, i = clusters + 1; clusters >= 0 && c <= k && i < int(l.lines.size()); ++i) {
        const Values v = numbers_of(l.lines[size_t(i)]);
        if (v.size() == 3 && int(v[0]) == c && l.lines[size_t(i)].size() == 20) {
            p.sizes.push_back(v[1]);
            p.medoids.push_back(v[2]);
            ++c;
        }
    }
    // A row of k values under its title, a blank line, the column numbers and a blank line.
    const auto row = [&](int32_t title) {
        // A missing title yields an empty row, which fails the comparison of sizes instead of
        // reading from a wrong line.
        const int t = l.find(" " + text_line(title));
        return t < 0 ? Values() : numbers_after(l, t + 4);
    };
    p.cluster_average = row(msg::kDazBestAverageTitle);
    p.cluster_largest = row(msg::kDazBestLargestTitle);
    p.isolation = row(msg::kDazBestSeparationTitle);
    for (const std::string& text : l.lines) {
        if (text.rfind("        Average silhouette width of cluster", 0) == 0)
            p.silhouette.push_back(numbers_of(text).back());
        if (text.rfind(" Average silhouette width of the best sample:", 0) == 0 ||
            text.rfind(" Average silhouette width of the data set:", 0) == 0)
            p.overall = numbers_of(text).back();
    }
    return p;
}

struct ClaraCase {
    // The key is the stem of the reference names, so one data file can serve two cases, such as
    // claramiss with Euclidean and with city block distances. The statement holds what differs in
    // the control line.
    std::string file, key, statement;
    int n, k;
    bool whole;  // one sample of every object
};

TEST_F(DazivivuMethodsJob, SamplingMethodAgreesWithR) {
    const Reference& r = methods_reference();
    const ClaraCase cases[] = {
        {"clara100.dat", "clara100.3", "PRIN=GRAP", 100, 3, false},
        {"clara90.dat", "clara90.5", "PRIN=GRAP", 90, 5, false},
        // One sample: only the trace of its assignment tells the average.
        {"clara40.dat", "clara40.3", "PRIN=(GRAP,TRAC)", 40, 3, true},
        {"claramiss.dat", "claramiss.euclidean", "PRIN=GRAP", 100, 3, false},
        {"claramiss.dat", "claramiss.manhattan", "PRIN=GRAP DTYP=CITY", 100, 3, false},
        // More objects than the work array holds: the data are kept beside it.
        {"clara5000.dat", "clara5000.3", "PRIN=GRAP", 5000, 3, false},
    };
    for (const ClaraCase& c : cases) {
        // The suffix CL is used again for each case; the files are written anew before the run.
        sample_dataset(job, "CL", fixture_lines(c.file));
        const Listing l = run(dazivivu_step("INFI=CL IDVA=1 VARS=(2,3) ANAL=CLAR MAXC=-1 CMAX=" +
                                            std::to_string(c.k) + " " + c.statement));
        ASSERT_TRUE(l.has(step_ended("DAZIVIVU"))) << c.key;
        const PrintedClara p = clara_of(l, c.n, c.k);
        // Distances in hundredths.
        EXPECT_NEAR(p.average, 100 * r[c.key + ".objective"][0], 2e-3) << c.key;
        Values medoids = r[c.key + ".medoids"];
        const bool missing = c.key.rfind("claramiss", 0) == 0;
        // The listing names the objects of a best sample when samples were drawn. With one sample
        // of every object there is no choice to compare.
        if (!c.whole) expect_values(p.sample, r[c.key + ".sample"], 0, c.key + " sample");
        EXPECT_EQ(l.has(text_line(msg::kDazWholeSample)), c.whole) << c.key;
        // Samples are drawn, and said to be, only from a data set larger than one sample.
        const std::string sampling = message_line(msg::kDazSampling, {5, 1});
        // The text behind the last number of the message. Comparing ends of lines finds the
        // message whatever numbers it was filled with.
        const std::string tail = sampling.substr(sampling.rfind('1') + 1);
        const bool drawn = std::any_of(l.lines.begin(), l.lines.end(), [&](const std::string& s) {
            return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
        });
        EXPECT_EQ(drawn, !c.whole) << c.key;
        // Found for each case, but its size is asserted further down, after the case in which the
        // clustering may rightly differ from R's.
        const std::vector<int> map = relabelling(p.clustering, r[c.key + ".clustering"], c.k);
        if (missing && c.key.find("euclidean") != std::string::npos) {
            // R's final assignment scales the square root by NBOTH / NV: compare the medoids.
            Values ours = p.medoids, theirs = medoids;
            // Without a common clustering there is no way to pair the clusters, so the medoids are
            // compared as sets.
            std::sort(ours.begin(), ours.end());
            std::sort(theirs.begin(), theirs.end());
            expect_values(ours, theirs, 0, c.key + " medoids");
            // The clustering against the script of the sample's own dissimilarity.
            EXPECT_EQ(relabelling(p.clustering, r[c.key + ".assigned"], c.k).size(), size_t(c.k)) << c.key;
            // The checks below put R's values in the listing's order through map, which need not
            // be complete in this case.
            continue;
        }
        ASSERT_EQ(map.size(), size_t(c.k)) << c.key << ": not R's clustering";
        // R's per-cluster values are rearranged by map before each comparison, so that cluster c
        // of the listing meets the same group of objects in R.
        expect_values(p.medoids, in_our_order(medoids, map), 0, c.key + " medoids");
        expect_values(p.sizes, in_our_order(r[c.key + ".size"], map), 0, c.key + " sizes");
        // First appearance: object 1 in cluster 1, the first other object in cluster 2.
        EXPECT_EQ(p.clustering.front(), 1) << c.key;
        expect_values(p.silhouette, in_our_order(r[c.key + ".sil.clus"], map), printed(2), c.key + " sil");
        EXPECT_NEAR(p.overall, r[c.key + ".sil.avg"][0], printed(2)) << c.key;
        // With one sample of every object the separate result of the best sample is not printed,
        // so its averages, largest dissimilarities and isolations cannot be read.
        if (c.whole) {
            EXPECT_FALSE(l.has(text_line(msg::kDazBestSampleResult))) << c.key;
            continue;
        }
        Values average = in_our_order(r[c.key + ".av_diss"], map), largest = in_our_order(r[c.key + ".max_diss"], map);
        // The data here are in hundredths and R's in units, so dissimilarities differ by the
        // factor 100. The isolation further down is a ratio of two dissimilarities and needs no
        // factor.
        for (double& x : average) x *= 100;
        for (double& x : largest) x *= 100;
        expect_values(p.cluster_average, average, printed(3) + 1e-3, c.key + " av_diss");
        expect_values(p.cluster_largest, largest, printed(3) + 1e-3, c.key + " max_diss");
        expect_values(p.isolation, in_our_order(r[c.key + ".isolation"], map), printed(3), c.key + " isolation");
    }
}

TEST_F(DazivivuMethodsJob, SamplingTraceAndOneCluster) {
    const Reference& r = methods_reference();
    sample_dataset(job, "CL", fixture_lines("clara100.dat"));
    // The first sample of 100 objects holds the first draws of the generator from seed 0.
    const Listing traced = run(dazivivu_step("INFI=CL IDVA=1 VARS=(2,3) ANAL=CLAR MAXC=-1 PRIN=TRAC CMAX=3"));
    const int first = traced.find(text_line(msg::kDazSampleObjects));
    ASSERT_GE(first, 0);
    const Values sample = listed_numbers(traced, first);
    // A sample has 40 + 2K objects, here 40 + 2 x 3 = 46.
    EXPECT_EQ(sample.size(), 46u);
    // The objects are looked for anywhere in the sample, so the test fixes what the generator
    // draws but not the order of the listing.
    for (const double object : {2, 84, 21, 88, 61, 14})
        EXPECT_NE(std::find(sample.begin(), sample.end(), object), sample.end()) << object;
    // K = 1: the best sample, its medoid and the average; no clustering.
    const Listing one = run(dazivivu_step("INFI=CL IDVA=1 VARS=(2,3) ANAL=CLAR MAXC=-1 PRIN=GRAP CMIN=1 CMAX=1"));
    ASSERT_TRUE(one.has(step_ended("DAZIVIVU")));
    const int medoid = one.find_prefix(" The medoid of the single cluster is object");
    ASSERT_GE(medoid, 0);
    // The line holds the object's number last, whatever other numbers its text may have.
    EXPECT_EQ(numbers_of(one.lines[size_t(medoid)]).back(), r["clara100.1.medoids"][0]);
    EXPECT_NEAR(clara_of(one, 100, 1).average, 100 * r["clara100.1.objective"][0], 2e-3);
    EXPECT_GE(one.find_prefix(" The best sample is sample number"), 0);
    // A negative result means that the heading is absent: with a single cluster no clustering is
    // listed.
    EXPECT_LT(one.find(text_line(msg::kDazSampleClusterNumbers)), 0);
}

// A matrix file of the dissimilarities of objects A, B, C, ... (upper triangle by rows).
std::vector<std::string> small_matrix(const std::vector<std::vector<double>>& rows) {
    // Row i holds the n - i dissimilarities to the later objects, so there is one row fewer than
    // objects. {{2, 2}, {2}} is three objects, with A-B and A-C in the first row and B-C in the
    // second.
    const int n = int(rows.size()) + 1;
    char line[96];
    std::snprintf(line, sizeof line, "%4d%4d", 2, n);
    std::vector<std::string> out = {line, "#F(10F7.3)", "#F(10F7.3)"};
    // Objects get the letters from A on, one character each, so that the rows of the banners are
    // easy to write out; this works up to 26 objects.
    for (int i = 1; i <= n; ++i) out.push_back("#T" + right(i, 4) + " " + std::string(1, char('A' + i - 1)));
    for (const auto& row : rows) {
        std::string text;
        for (const double d : row) {
            // Seven columns and three decimals match the F7.3 formats in the head of the file.
            // Rows are not folded, so a row should not exceed the ten values of one record.
            std::snprintf(line, sizeof line, "%7.3f", d);
            text += line;
        }
        out.push_back(text);
    }
    for (const double v : {0.0, 1.0}) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            std::snprintf(line, sizeof line, "%7.3f", v);
            text += line;
        }
        out.push_back(text);
    }
    return out;
}

// Keeps the leading blanks, unlike trimmed, because the column in which a bar begins is part of
// what the banner tests check.
std::string right_trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The lines of a banner between its two rulers, right-trimmed.
std::vector<std::string> banner_rows(const Listing& l, int32_t heading, const std::string& ruler) {
    std::vector<std::string> rows;
    const int at = l.find(text_line(heading));
    if (at < 0) return rows;
    const int first = l.find(ruler, at);
    // The rows end at the next line equal to the ruler. If the heading or the first ruler is not
    // found the result is empty, and the comparison with the expected rows fails.
    for (int i = first + 1; first >= 0 && i < int(l.lines.size()) && l.lines[size_t(i)] != ruler; ++i)
        rows.push_back(right_trimmed(l.lines[size_t(i)]));
    return rows;
}

// banner_rows compares whole lines with these rulers, so the leading blank and the last dash count
// too.
const std::string kAgnesRuler =
    " +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+--+--";
const std::string kDianaRuler =
    " --+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+--+";

std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += s;
    return out;
}

TEST_F(DazivivuMethodsJob, BannersOfSmallMatrices) {
    const std::string blanks76(76, ' ');
    // Three equidistant objects: 2 and 3 are joined first, the order stays; every bar at h = H.
    const auto equal = small_matrix({{2, 2}, {2}});
    // Three objects make five rows, labels and stars in turn. A bar at the largest level shrinks
    // to three columns, 77-79, so the labels stand behind 76 blanks.
    const Listing a = run(dazivivu_step("INPU=DISS ANAL=AGNE VARS=(1,2,3) PRIN=(GRAP,VNAM)", equal));
    EXPECT_EQ(banner_rows(a, msg::kDazAgnesBanner, kAgnesRuler),
              (std::vector<std::string>{blanks76 + "A", blanks76 + "***", blanks76 + "B",
                                        blanks76 + "***", blanks76 + "C"}));
    // Each object is first joined at level 2, which is also the last level, so each contributes 1
    // - 2 / 2 = 0 to the coefficient.
    EXPECT_TRUE(a.has(squeezed(message_line(msg::kDazAgnesCoefficient, {0.0f}))));
    // Two objects divided: both bars end at column 4.
    const Listing two = run(dazivivu_step("INPU=DISS ANAL=DIAN VARS=(1,2) PRIN=(GRAP,VNAM)", small_matrix({{1.5}})));
    EXPECT_EQ(banner_rows(two, msg::kDazDianaBanner, kDianaRuler),
              (std::vector<std::string>{" A", " ***", " B"}));
    EXPECT_TRUE(two.has(squeezed(message_line(msg::kDazFirstSplit, {2, 1, 1}))));
    EXPECT_TRUE(two.has(squeezed(message_line(msg::kDazDianaLargest, {1.5f}))));
    // A and B coincide: their bars run the whole width (h = 0), C's is the shortest (h = H).
    const auto pair = small_matrix({{0, 1}, {1}});
    const Listing b = run(dazivivu_step("INPU=DISS ANAL=AGNE VARS=(1,2,3) PRIN=(GRAP,VNAM)", pair));
    // Nineteen times four characters after the leading blank fill columns 2-77, and the stars run
    // on to column 79. C joins at the largest level and keeps the three columns at the right.
    EXPECT_EQ(banner_rows(b, msg::kDazAgnesBanner, kAgnesRuler),
              (std::vector<std::string>{" " + repeated("A  -", 19), " " + std::string(78, '*'),
                                        " " + repeated("B  -", 19), blanks76 + "***", blanks76 + "C"}));
    // The same matrix divided: these bars start at the left margin, so C's shortest bar stands in
    // columns 2-4 and not 77-79, and a full row has room for one more letter.
    const Listing d = run(dazivivu_step("INPU=DISS ANAL=DIAN VARS=(1,2,3) PRIN=(GRAP,VNAM)", pair));
    EXPECT_EQ(banner_rows(d, msg::kDazDianaBanner, kDianaRuler),
              (std::vector<std::string>{" " + repeated("A  -", 19) + "A", " " + std::string(78, '*'),
                                        " " + repeated("B  -", 19) + "B", " ***", " C"}));
    // Every level 0: the bars as for h = 0 and no coefficient.
    const auto zero = small_matrix({{0, 0}, {0}});
    const Listing z = run(dazivivu_step("INPU=DISS ANAL=AGNE VARS=(1,2,3) PRIN=(GRAP,VNAM)", zero));
    ASSERT_TRUE(z.has(step_ended("DAZIVIVU")));
    EXPECT_EQ(banner_rows(z, msg::kDazAgnesBanner, kAgnesRuler).front(), " " + repeated("A  -", 19));
    // The coefficient divides by the largest level, which is 0 here, so a message has to take its
    // place.
    EXPECT_TRUE(z.has(message_line(msg::kDazAgnesNoCoefficient)));
    const Listing zd = run(dazivivu_step("INPU=DISS ANAL=DIAN VARS=(1,2,3) PRIN=(GRAP,VNAM)", zero));
    EXPECT_TRUE(zd.has(message_line(msg::kDazDianaNoCoefficient)));
}

// n cases of X, Y, Z in the layout of cases.dat, as suffix name.
void generated_cases(JobDirectory& job, const std::string& name, int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        char line[40];
        // Fixed multipliers make the data the same in each run: case 28 gets 36, 548 and 484. The
        // values repeat after 1000 cases, so with n = 2000 case i and case i + 1000 have the same
        // X, Y and Z.
        std::snprintf(line, sizeof line, "%7d%6d%6d%6d", i * 10, (i * 37) % 1000, (i * 91) % 1000,
                      (i * 53) % 1000);
        lines.push_back(line);
    }
    job.write_lines(name + ".dat", lines);
    job.write_lines(name + ".dic", {descriptor(1, 4), t_record(1, "ID", 1, 7, "1"),
                                   t_record(2, "X", 8, 6, "2"), t_record(3, "Y", 14, 6, "2"),
                                   t_record(4, "Z", 20, 6, "2")});
    job.define("DICT" + name, name + ".dic");
    job.define("DATA" + name, name + ".dat");
}

TEST_F(DazivivuMethodsJob, RefusalsFailTheStepAndTheJobGoesOn) {
    // The datasets are written once, ahead of the cases, and each refusal picks its own by INFI.
    // Statements without INFI read this dataset of cases or a matrix.
    write_cases_dataset(job);
    generated_cases(job, "FZ", 180);
    generated_cases(job, "BIG", 2000);
    generated_cases(job, "ONE", 1);
    sample_dataset(job, "CL", fixture_lines("clara100.dat"));
    std::vector<std::string> apart;
    for (int i = 1; i <= 20; ++i) {
        char line[24];
        // Object 1 has X but no Y and object 2 has Y but no X, so this pair shares no variable,
        // while the other objects have both. With 20 objects and K = 2 one sample takes in every
        // object, so the pair cannot be avoided.
        std::snprintf(line, sizeof line, "%4d%6d%6d", i, i == 2 ? 99900 : 100 * i, i == 1 ? 99900 : 50 * i);
        apart.push_back(line);
    }
    sample_dataset(job, "AP", apart);
    // Object p alone has X, the others only Y: a sample holding p has a pair without a common
    // variable; any other leaves p without a medoid it shares a variable with.
    const auto alone = [](int p) {
        std::vector<std::string> lines;
        for (int i = 1; i <= 100; ++i) {
            char line[24];
            // Object p gets X = 500 and no Y, the others a Y between 0 and 999 and no X, so p
            // shares no variable with any of them.
            std::snprintf(line, sizeof line, "%4d%6d%6d", i, i == p ? 500 : 99900, i == p ? 99900 : (i * 37) % 1000);
            lines.push_back(line);
        }
        return lines;
    };
    sample_dataset(job, "XO", alone(30));   // in no sample: five unusable samples
    sample_dataset(job, "XH", alone(100));  // in some: no sample left
    const struct {
        std::string statement;
        std::vector<std::string> matrix;
        // The order matters, as expect_refusal looks for each line from the place of the one
        // before: first the message that names the objects, then the one that gives up.
        std::vector<std::string> expected;
    } cases[] = {
        {"IDVA=1 VARS=(2,3,4) ANAL=FANN CMIN=1 CMAX=2", {}, {message_line(msg::kDazFannyOneCluster)}},
        {"INPU=DISS ANAL=FANN VARS=(1,2,3)", small_matrix({{0, 0}, {0}}),
         {message_line(msg::kDazFannyNoDissimilarity)}},
        // The dissimilarities of 180 objects fit; the three membership blocks do not.
        {"INFI=FZ IDVA=1 VARS=(2,3,4) ANAL=FANN CMIN=2 CMAX=8 MAXC=-1", {},
         {message_line(msg::kDazNoWorkArrays, {180, 8})}},
        {"INPU=DISS ANAL=AGNE VARS=(4)", fixture_lines("hierarchy.mat"),
         {message_line(msg::kDazHierarchyOneObject)}},
        {"INFI=ONE IDVA=1 VARS=(2,3,4) ANAL=DIAN", {}, {message_line(msg::kDazHierarchyOneObject)}},
        // Ten sample arrays of 40 + 2 x 334 objects and thirteen of 334 clusters pass the work
        // array (the data are held beside it).
        {"INFI=BIG IDVA=1 VARS=(2,3,4) ANAL=CLAR CMAX=334 MAXC=-1", {},
         {prefixed("CLS112", msg::kDazClaraNoRoom)}},
        // Samples of 40 + 2 x 71 objects.
        {"INFI=CL IDVA=1 VARS=(2,3) ANAL=CLAR CMAX=71 MAXC=-1", {},
         {message_line(msg::kDazNoWorkArrays, {182, 71})}},
        {"INFI=AP IDVA=1 VARS=(2,3) ANAL=CLAR CMAX=2", {},
         {message_line(msg::kDazNoCommonVariable, {"   2    ", "   1    "}),
          message_line(msg::kDazNoSampleDissimilarities)}},
        {"INFI=XO IDVA=1 VARS=(2,3) ANAL=CLAR MAXC=-1", {},
         {squeezed(message_line(msg::kDazNoMedoidInCommon, {"  30    "})), text_line(msg::kDazSampleUnusable),
          prefixed("CLS121", msg::kDazNoUsableSample)}},
        {"INFI=XH IDVA=1 VARS=(2,3) ANAL=CLAR MAXC=-1", {}, {message_line(msg::kDazNoBestSample)}},
    };
    // Each case is a job of its own, made of the refused step and the PAM step after it; the
    // statement serves as the label of a failure.
    for (const auto& c : cases) {
        expect_refusal(dazivivu_step(c.statement, c.matrix), c.expected, c.statement);
    }
}

TEST_F(DazivivuMethodsJob, MedoidWithoutObjectsKeepsItsSlot) {
    // Ten equal cases: both medoids coincide and every object joins the first, so the second
    // slot comes last with size, average and largest 0.
    std::vector<std::string> equal;
    // Built to the layout of sample_dataset: four columns for the identifier, then X = 500 and Y =
    // 700 in six columns each.
    for (int i = 1; i <= 10; ++i) equal.push_back(right(i, 4) + "   500   700");
    sample_dataset(job, "EQ", equal);
    const Listing l = run(dazivivu_step("INFI=EQ IDVA=1 VARS=(2,3) ANAL=CLAR CMAX=2 PRIN=TRAC"));
    ASSERT_TRUE(l.has(step_ended("DAZIVIVU")));
    // Medoids 1 and 2 lie at distance 0 from each other, which the listing has to point out.
    EXPECT_TRUE(l.has(squeezed(message_line(msg::kDazMedoidsTouching, {1, 2}))));
    const int average = l.find(" " + text_line(msg::kDazAssignedAverageTitle));
    ASSERT_GE(average, 0);
    // The second slot has no objects, so its average must come out as 0 and not as the result of
    // dividing by its size.
    EXPECT_EQ(numbers_after(l, average + 4), (Values{0.0, 0.0}));
    const int assigned = l.find(text_line(msg::kDazAssignedRaw));
    ASSERT_GE(assigned, 0);
    // A row gives the cluster, its size, the medoid's object number and the medoid's X and Y.
    // Cluster 1 has all ten objects and medoid 9; cluster 2, two lines below, has none but still
    // shows its medoid 10.
    EXPECT_EQ(numbers_after(l, assigned + 2), (Values{1, 10, 9, 500, 700}));
    EXPECT_EQ(numbers_after(l, assigned + 4), (Values{2, 0, 10, 500, 700}));
}

}  // namespace
}  // namespace korva::jobtest::dazivivu_methods_job
