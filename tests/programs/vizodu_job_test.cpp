// VIZODU jobs: the splits of the trace on random datasets against the independent tree of
// tests/programs/vizodu/reference_tree.py (and the first gains against R's, first_gains.R);
// fixtures for the rules of the choice (split statements, SYMM, MAXP, RANK, S and F, MINC
// and IDXBLK boundaries, drops, MAXC); the parameter errors; the work units the run uses and
// removes; and the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"
#include "tests/programs/vizodu_tree_pages.h"

namespace korva::jobtest::vizodu_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/vizodu/";

// One split as the trace shows it: the description and the two new groups' lines.
struct TracedSplit {
    int group = 0, var = 0;
    std::vector<int> first, second;
    double gain = 0;
    int na = 0, nb = 0;
    double wa = 0, va = 0, wb = 0, vb = 0;
};

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> out;
    for (double v; in >> v;) out.push_back(v);
    return out;
}

std::vector<int> codes_after(const std::string& line) {
    std::vector<int> out;
    const size_t at = line.find("codes:");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + 6));
    for (int v; in >> v;) out.push_back(v);
    return out;
}

// Position of the variation among the numbers of a group line, by analysis.
size_t variation_field(const std::string& analysis) {
    return analysis == "MEAN" ? 5 : analysis == "CHI" ? 3 : 6;
}

std::vector<TracedSplit> traced_splits(const Listing& l, const std::string& analysis) {
    std::vector<TracedSplit> out;
    for (size_t i = 0; i + 4 < l.lines.size(); ++i) {
        TracedSplit s;
        if (std::sscanf(l.lines[i].c_str(), " Group %d split on V%d", &s.group, &s.var) != 2) continue;
        const size_t gain_at = l.lines[i].rfind("gain");
        s.gain = std::stod(l.lines[i].substr(gain_at + 4));
        s.first = codes_after(l.lines[i + 1]);
        s.second = codes_after(l.lines[i + 2]);
        const std::vector<double> a = numbers(l.lines[i + 3]);
        const std::vector<double> b = numbers(l.lines[i + (analysis == "REGR" ? 5 : 4)]);
        const size_t v = variation_field(analysis);
        if (a.size() <= v || b.size() <= v) continue;
        s.na = int(a[1]), s.wa = a[2], s.va = a[v];
        s.nb = int(b[1]), s.wb = b[2], s.vb = b[v];
        out.push_back(s);
    }
    return out;
}

std::vector<int> int_list(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) out.push_back(std::stoi(piece));
    return out;
}

std::vector<TracedSplit> expected_splits(const std::string& path) {
    std::vector<TracedSplit> out;
    for (const std::string& line : source_lines(path)) {
        std::istringstream in(line);
        TracedSplit s;
        std::string first, second;
        if (!(in >> s.group >> s.var >> first >> second >> s.gain >> s.na >> s.wa >> s.va >> s.nb >>
              s.wb >> s.vb))
            continue;
        s.first = int_list(first);
        s.second = int_list(second);
        out.push_back(s);
    }
    return out;
}

void expect_relative(double got, double want, double tolerance, const std::string& what) {
    EXPECT_LE(std::fabs(got - want), tolerance * std::max(std::fabs(want), 1e-3)) << what << ": " << got
                                                                                  << " vs " << want;
}

// Runs VIZODU in the job with the statements after the title, and any further setup lines.
Listing run_vizodu(JobDirectory& job, const std::vector<std::string>& statements,
                   const std::vector<std::string>& after = {}) {
    std::vector<std::string> setup = {"$RUN VIZODU", "$SETUP", "SEGMENTATION TEST"};
    setup.insert(setup.end(), statements.begin(), statements.end());
    setup.insert(setup.end(), after.begin(), after.end());
    job.run(setup);
    return job.listing();
}

void define_input(JobDirectory& job) {
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// No work file of a run is left in the job directory.
void expect_no_work_files(const JobDirectory& job) {
    for (const auto& entry : std::filesystem::directory_iterator(job.path())) {
        const std::string name = entry.path().filename().string();
        for (const std::string unit : {"ft03", "ft04", "ft05", "ft07", "ft10", "isr09"})
            EXPECT_NE(name.rfind(unit, 0), 0u) << name << " is left";
    }
}

// The small fixture dataset: V1 identifier, V2 dependent (MD1 999), V3 weight, V4 covariate
// (MD1 999), V5-V7 predictors A, B, C, V8 an alphabetic variable, V9 and V10 two more
// dependents, V11-V22 copies of A.
struct Case {
    int id = 0;
    double y = 0, w = 1, x = 0;
    int a = 1, b = 1, c = 1;
    double y2 = 0, y3 = 0;
};

std::vector<std::string> fixture_dictionary() {
    std::vector<std::string> d = {descriptor(1, 22, 1)};
    d.push_back(variable(1, "ID", 1, 4));
    d.push_back(variable(2, "Y", 5, 8, {{45, right("999", 7)}}));
    d.push_back(variable(3, "WEIGHT", 13, 6));
    d.push_back(variable(4, "X", 19, 8, {{45, right("999", 7)}}));
    d.push_back(variable(5, "A", 27, 3));
    d.push_back(variable(6, "B", 30, 3));
    d.push_back(variable(7, "C", 33, 3));
    d.push_back(variable(8, "LETTERS", 36, 4, {{41, "1"}}));
    d.push_back(variable(9, "Y2", 40, 8));
    d.push_back(variable(10, "Y3", 48, 8));
    for (int v = 11; v <= 22; ++v) d.push_back(variable(v, "A" + std::to_string(v), 27, 3));
    return d;
}

std::string fixed(double v, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, v);
    return text;
}

std::vector<std::string> fixture_data(const std::vector<Case>& cases) {
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(card({{1, number(c.id)}, {5, fixed(c.y, 8, c.y >= 10000 ? 0 : 3)}, {13, fixed(c.w, 6, 2)},
                              {19, fixed(c.x, 8, 3)}, {27, number(c.a, 3)}, {30, number(c.b, 3)},
                              {33, number(c.c, 3)}, {36, "ABCD"}, {40, fixed(c.y2, 8, 2)},
                              {48, fixed(c.y3, 8, 2)}}));
    return lines;
}

// A full design of A (1-4) by B and C (1-2), reps times: y = 100 for A of 3 or 4, plus
// inside (A 1-2) b_effect for B 2 and c_effect_low for C 2, inside (A 3-4) c_effect for C 2
// and b_effect_high for B 2; a small spread by replicate keeps every variation above 0.
std::vector<Case> design(int reps, double b_low, double c_low, double b_high, double c_high) {
    std::vector<Case> cases;
    int id = 0;
    for (int r = 0; r < reps; ++r)
        for (int a = 1; a <= 4; ++a)
            for (int b = 1; b <= 2; ++b)
                for (int c = 1; c <= 2; ++c) {
                    Case k;
                    k.id = ++id;
                    k.a = a, k.b = b, k.c = c;
                    const bool high = a >= 3;
                    k.y = (high ? 100 : 0) + (b == 2 ? (high ? b_high : b_low) : 0) +
                          (c == 2 ? (high ? c_high : c_low) : 0) + 0.01 * r + 0.001 * a;
                    k.x = 1 + (id % 7);
                    cases.push_back(k);
                }
    return cases;
}

class VizoduJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    Listing run(const std::vector<std::string>& statements, const std::vector<std::string>& after = {}) {
        return run_vizodu(job, statements, after);
    }
    void use_dataset(const std::vector<std::string>& dic, const std::vector<std::string>& dat) {
        job.write_lines("in.dic", dic);
        job.write_lines("in.dat", dat);
        define_input(job);
    }

    JobDirectory job;
};

// The random fixtures: every split of the reference tree, in order, with its gain and the
// size, weight and variation of the two new groups; the first gain also as R computes it.
TEST_F(VizoduJob, RandomDatasetsGiveTheReferenceSplits) {
    std::map<std::string, double> r_gains;
    for (const std::string& line : source_lines(kFixtures + "random/first_gains.txt")) {
        std::istringstream in(line);
        std::string name;
        double gain = 0;
        if (in >> name >> gain) r_gains[name] = gain;
    }
    const std::vector<std::string> sets = {"mean_unweighted", "mean_weighted", "regr", "chi_codes",
                                           "chi_three"};
    int compared = 0;
    for (const std::string& set : sets) {
        for (int k = 1; k <= 5; ++k) {
            const std::string name = set + "_" + std::to_string(k);
            SCOPED_TRACE(name);
            const std::string base = kFixtures + "random/" + name;
            JobDirectory fresh;
            fresh.write_bytes("in.dic", read_source(base + ".dic"));
            fresh.write_bytes("in.dat", read_source(base + ".dat"));
            define_input(fresh);
            const Listing l = run_vizodu(fresh, source_lines(base + ".set"));
            const std::string analysis = set.rfind("mean", 0) == 0 ? "MEAN" : set == "regr" ? "REGR" : "CHI";
            const std::vector<TracedSplit> got = traced_splits(l, analysis);
            const std::vector<TracedSplit> want = expected_splits(base + ".splits");
            ASSERT_EQ(got.size(), want.size());
            for (size_t t = 0; t < want.size(); ++t) {
                SCOPED_TRACE("split " + std::to_string(t + 1));
                EXPECT_EQ(got[t].group, want[t].group);
                EXPECT_EQ(got[t].var, want[t].var);
                EXPECT_EQ(got[t].first, want[t].first);
                EXPECT_EQ(got[t].second, want[t].second);
                expect_relative(got[t].gain, want[t].gain, 1e-5, "gain");
                EXPECT_EQ(got[t].na, want[t].na);
                EXPECT_EQ(got[t].nb, want[t].nb);
                expect_relative(got[t].wa, want[t].wa, 1e-5, "W first");
                expect_relative(got[t].wb, want[t].wb, 1e-5, "W second");
                expect_relative(got[t].va, want[t].va, 1e-5, "variation first");
                expect_relative(got[t].vb, want[t].vb, 1e-5, "variation second");
                ++compared;
            }
            ASSERT_FALSE(got.empty());
            // R's gain, from 8-byte values: the program's 4-byte case words and statistics
            // leave it within 1e-4.
            expect_relative(got[0].gain, r_gains.at(name), 1e-4, "R's first gain");
            expect_no_work_files(fresh);
        }
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace korva::jobtest::vizodu_job

namespace korva::jobtest::vizodu_job {
namespace {

// The statements of a MEAN run on the fixture with the three predictors A, B and C.
std::vector<std::string> mean_run(const std::string& extra, const std::string& predictors = "") {
    std::vector<std::string> s = {"DEPV=2 ANAL=MEAN MINC=2 PRIN=TRAC " + extra};
    if (predictors.empty()) {
        s.push_back("VARS=(5,6,7) CODE=(1,2,3,4)");
    } else {
        std::istringstream in(predictors);
        for (std::string line; std::getline(in, line, ';');) s.push_back(line);
    }
    return s;
}

TEST_F(VizoduJob, SplitStatementsComeFirstEvenBelowTheThreshold) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    // Group 3 before group 2; the last split statement (C inside A 1-2) explains less than
    // EXPL, which stops every automatic split.
    const Listing l = run({"DEPV=2 MINC=2 PRIN=TRAC EXPL=50", "VARS=(5,6,7) CODE=(1,2,3,4)",
                           "GNUM=1 VAR=5 CODE=(1,2)", "GNUM=3 VAR=6 CODE=(2)", "GNUM=2 VAR=7 CODE=(1)"});
    const std::vector<TracedSplit> t = traced_splits(l, "MEAN");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].group, 1);
    EXPECT_EQ(t[0].var, 5);
    EXPECT_EQ(t[0].first, (std::vector<int>{1, 2}));
    EXPECT_EQ(t[1].group, 3);
    EXPECT_EQ(t[1].var, 6);
    EXPECT_EQ(t[1].first, (std::vector<int>{2}));
    EXPECT_EQ(t[2].group, 2);
    EXPECT_EQ(t[2].var, 7);
    EXPECT_EQ(t[2].first, (std::vector<int>{1}));
    EXPECT_EQ(t[2].na, 12);
    EXPECT_EQ(t[2].nb, 12);
    EXPECT_TRUE(l.has(text_line(msg::kVizSplitStatements)));
    EXPECT_TRUE(l.has(step_ended("VIZODU")));
    expect_no_work_files(job);
}

// Inside A 1-2 B explains most, C a little; group 3 (A 3-4) is split first, on C. SYMM=100
// takes the sibling's predictor C for group 2, SYMM=0 keeps the best, B.
TEST_F(VizoduJob, SymmetryTakesTheSiblingsPartition) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    for (const auto& [symm, var] : std::vector<std::pair<int, int>>{{0, 6}, {100, 7}, {50, 6}}) {
        SCOPED_TRACE(symm);
        const Listing l = run(mean_run("MAXP=3 EXPL=0.01 SYMM=" + std::to_string(symm)));
        const std::vector<TracedSplit> t = traced_splits(l, "MEAN");
        ASSERT_EQ(t.size(), 3u);
        EXPECT_EQ(t[0].var, 5);
        EXPECT_EQ(t[1].group, 3);
        EXPECT_EQ(t[1].var, 7);
        EXPECT_EQ(t[2].group, 2);
        EXPECT_EQ(t[2].var, var);
        expect_no_work_files(job);
    }
}

TEST_F(VizoduJob, MaxpOneMakesOneSplit) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    const Listing l = run(mean_run("MAXP=1"));
    EXPECT_EQ(traced_splits(l, "MEAN").size(), 1u);
    EXPECT_FALSE(l.has(message_line(msg::kVizTraceStep, {2})));
}

// A predictor of rank 1 with a small eligible gain wins over rank 2 with a larger one; when
// rank 1 is not eligible, rank 2 is taken; rank 0 is never taken.
TEST_F(VizoduJob, LowestRankWithAnEligiblePredictorWins) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    struct Row {
        std::string predictors;
        std::string extra;
        int var;
    };
    const std::vector<Row> rows = {
        {"VARS=(5) RANK=2 CODE=(1,2,3,4);VARS=(6) RANK=1 CODE=(1,2)", "MAXP=1 EXPL=0.01", 6},
        {"VARS=(5) RANK=2 CODE=(1,2,3,4);VARS=(6) RANK=1 CODE=(1,2)", "MAXP=1 EXPL=10", 5},
        {"VARS=(5) RANK=0 CODE=(1,2,3,4);VARS=(6) RANK=3 CODE=(1,2)", "MAXP=1 EXPL=0.01", 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.predictors + " " + r.extra);
        const std::vector<TracedSplit> t = traced_splits(run(mean_run(r.extra, r.predictors)), "MEAN");
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].var, r.var);
    }
}

// S with two codes: both trials give the same partition and the first stays, the code listed
// first alone. F orders the codes by their means.
TEST_F(VizoduJob, SelectWithTwoCodesAndFreeByMeans) {
    std::vector<Case> cases;
    const double means[] = {30, 10, 40, 20};
    for (int i = 0; i < 40; ++i) {
        Case c;
        c.id = i + 1;
        c.a = 1 + i % 4;
        c.b = 1 + (i / 4) % 2;
        c.y = means[c.a - 1] + (c.b == 2 ? 1.0 : 0.0) + 0.01 * i;
        cases.push_back(c);
    }
    use_dataset(fixture_dictionary(), fixture_data(cases));
    std::vector<TracedSplit> t =
        traced_splits(run(mean_run("MAXP=1 EXPL=0.01", "VARS=(6) TYPE=S CODE=(2,1)")), "MEAN");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].first, (std::vector<int>{2}));
    EXPECT_EQ(t[0].second, (std::vector<int>{1}));
    t = traced_splits(run(mean_run("MAXP=1", "VARS=(5) TYPE=F CODE=(1,2,3,4)")), "MEAN");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].first, (std::vector<int>{2, 4}));
    EXPECT_EQ(t[0].second, (std::vector<int>{1, 3}));
    // The same codes kept in order (M) can only cut 1 | 2 3 4, 1 2 | 3 4 or 1 2 3 | 4.
    t = traced_splits(run(mean_run("MAXP=1", "VARS=(5) TYPE=M CODE=(1,2,3,4)")), "MEAN");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].first, (std::vector<int>{1, 2}));
}

// Ten cases of code 1 against thirty of code 2: MINC=10 allows the split (exactly MINC on a
// side), MINC=11 does not; 20 cases (exactly 2 MINC) are enough to start and to split.
TEST_F(VizoduJob, ExactlyMincOnASideAndExactlyTwiceMincCases) {
    const auto cases = [](int ones, int twos) {
        std::vector<Case> out;
        for (int i = 0; i < ones + twos; ++i) {
            Case c;
            c.id = i + 1;
            c.a = i < ones ? 1 : 2;
            c.y = (c.a == 1 ? 100 : 0) + 0.1 * (i % 5);
            out.push_back(c);
        }
        return out;
    };
    use_dataset(fixture_dictionary(), fixture_data(cases(10, 30)));
    const std::string predictor = "VARS=(5) CODE=(1,2)";
    std::vector<TracedSplit> t = traced_splits(run({"DEPV=2 MINC=10 PRIN=TRAC", predictor}), "MEAN");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].na, 10);
    Listing l = run({"DEPV=2 MINC=11 PRIN=TRAC", predictor});
    EXPECT_TRUE(traced_splits(l, "MEAN").empty());
    EXPECT_TRUE(l.has(message_line(msg::kVizGroupNotSplit, {1})));
    use_dataset(fixture_dictionary(), fixture_data(cases(10, 10)));
    t = traced_splits(run({"DEPV=2 MINC=10 PRIN=TRAC", predictor}), "MEAN");
    ASSERT_EQ(t.size(), 1u);
    use_dataset(fixture_dictionary(), fixture_data(cases(10, 9)));
    l = run({"DEPV=2 MINC=10 PRIN=TRAC", predictor});
    EXPECT_TRUE(l.has(" ***E* SRC111 --- " + text_line(msg::kVizTooFewCases)));
    EXPECT_TRUE(l.has(step_failed("VIZODU")));
    expect_no_work_files(job);
}

// Groups 2 and 3 of equal variation: the lower number is split first.
TEST_F(VizoduJob, EqualVariationsSplitTheLowerGroupFirst) {
    std::vector<Case> cases = design(3, 10, 0, 0, 10);
    for (Case& c : cases) c.y = c.a >= 3 ? 100 + (c.c == 2 ? 10 : 0) : (c.b == 2 ? 10 : 0);
    use_dataset(fixture_dictionary(), fixture_data(cases));
    const std::vector<TracedSplit> t = traced_splits(run(mean_run("MAXP=2 EXPL=0.01")), "MEAN");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_DOUBLE_EQ(t[0].va, t[0].vb);
    EXPECT_EQ(t[1].group, 2);
}

// The case group numbers travel in blocks of IDXBLK = 4 STATSZ = 100 here (two predictors of
// two codes, MEAN): one block fewer, exactly one, one more and two blocks and one more case give
// the same tree, its group sizes counted from the data.
TEST_F(VizoduJob, GroupNumberBlocksAtTheirBoundaries) {
    for (const int n : {99, 100, 101, 201}) {
        SCOPED_TRACE(n);
        std::vector<Case> cases;
        int counts[3][3] = {};
        for (int i = 0; i < n; ++i) {
            Case c;
            c.id = i + 1;
            c.a = 1 + i % 2;
            c.b = 1 + (i / 2) % 2;
            c.y = 100 * c.a + 10 * c.b + 0.01 * (i % 11);
            ++counts[c.a][c.b];
            cases.push_back(c);
        }
        JobDirectory fresh;
        fresh.write_lines("in.dic", fixture_dictionary());
        fresh.write_lines("in.dat", fixture_data(cases));
        define_input(fresh);
        const Listing l =
            run_vizodu(fresh, {"DEPV=2 MINC=2 MAXP=3 EXPL=0.01 PRIN=TRAC", "VARS=(5,6) CODE=(1,2)"});
        const std::vector<TracedSplit> t = traced_splits(l, "MEAN");
        ASSERT_EQ(t.size(), 3u);
        EXPECT_EQ(t[0].na, counts[1][1] + counts[1][2]);
        EXPECT_EQ(t[0].nb, counts[2][1] + counts[2][2]);
        for (size_t k = 1; k < 3; ++k) {
            const int a = t[k].group == 2 ? 1 : 2;
            EXPECT_EQ(t[k].var, 6);
            EXPECT_EQ(t[k].na, counts[a][1]);
            EXPECT_EQ(t[k].nb, counts[a][2]);
        }
        expect_no_work_files(fresh);
    }
}

TEST_F(VizoduJob, CaseLimitDropCountsAndCheckOnlyRun) {
    std::vector<Case> cases = design(3, 10, 3, 3, 12);
    cases[0].w = 0;      // bad weight
    cases[1].y = 999;    // missing dependent (MD1)
    cases[2].x = 999;    // missing covariate (MD1)
    cases[3].a = 9;      // code not listed
    cases[4].b = 7;      // code not listed
    use_dataset(fixture_dictionary(), fixture_data(cases));
    Listing l = run({"DEPV=2 ANAL=REGR COVA=4 WEIG=3 MINC=2 MAXP=1", "VARS=(5,6,7) CODE=(1,2,3,4)"});
    EXPECT_TRUE(l.has(message_line(msg::kVizCasesRead, {48})));
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedWeight, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedDependent, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedCovariate, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedCode, {2})));
    EXPECT_TRUE(l.has(message_line(msg::kVizCasesUsed, {43})));
    // The count line has its runs of blanks collapsed.
    EXPECT_GE(l.find_prefix(" Cases dropped: 5"), 0);
    expect_no_work_files(job);

    l = run({"DEPV=2 MINC=3 MAXC=5", "VARS=(5,6,7) CODE=(1,2,3,4)"});
    EXPECT_TRUE(l.has(message_line(msg::kVizCaseLimit, {5})));
    EXPECT_TRUE(l.has(" ***E* SRC111 --- " + text_line(msg::kVizTooFewCases)));
    expect_no_work_files(job);

    l = run({"DEPV=2 MINC=2 MAXC=0 PRIN=DICT", "VARS=(5,6,7) CODE=(1,2,3,4)"});
    EXPECT_TRUE(l.has(text_line(msg::kVizNoCases)));
    EXPECT_TRUE(l.has(step_ended("VIZODU")));
    EXPECT_FALSE(l.has(message_line(msg::kVizCasesRead, {48})));
    expect_no_work_files(job);
}

// Every statement error: its message, return code 16, the next step runs, no work file left.
TEST_F(VizoduJob, StatementErrorsEndTheStep) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    const std::string p = "VARS=(5,6,7) CODE=(1,2,3,4)";
    const auto prefixed = [](const std::string& code, int32_t number) {
        return " ***E* " + code + " --- " + text_line(number);
    };
    const std::string many_codes = "VARS=(11,12,13,14,15,16,17,18,19,20,21,22,5) CODE=(32)";
    const std::string twelve = "VARS=(11,12,13,14,15,16,17,18,19,20,21,22) CODE=(32)";
    struct Row {
        std::vector<std::string> statements;
        std::string line;
    };
    const std::vector<Row> rows = {
        {{"ANAL=MEAN", p}, message_line(msg::kVizNoDependent)},
        {{"DEPV=2 COVA=4", p}, prefixed("SRC105", msg::kVizCovariateNotUsed)},
        {{"DEPV=2 ANAL=REGR", p}, message_line(msg::kVizRegrNoCovariate)},
        {{"DEPV=(2,9)", p}, prefixed("SRC107", msg::kVizOneDependentOnly)},
        {{"DEPV=2 CODE=(1,2)", p}, prefixed("SRC107", msg::kVizOneDependentOnly)},
        {{"DEPV=2 MINC=1", p}, message_line(msg::kVizMincTooSmall)},
        {{"DEPV=2", "TYPE=M CODE=(1,2)"}, message_line(msg::kVizNoVars)},
        {{"DEPV=2", "VARS=(5) VAR=5"}, message_line(msg::kVizVarInPredictor)},
        {{"DEPV=2", "VARS=(11-110) CODE=(1)", "VARS=(111-210) CODE=(1)", "VARS=(211) CODE=(1)"},
         message_line(msg::kVizTooManyPredictors)},
        {{"DEPV=2", many_codes}, message_line(msg::kVizTooManyCodes)},
        {{"DEPV=2", p, "GNUM=-1 VAR=5 CODE=(1)"}, message_line(msg::kVizGroupBelowOne)},
        {{"DEPV=2", p, "GNUM=2 VAR=5 CODE=(1)"}, message_line(msg::kVizGroupNotOpen)},
        {{"DEPV=2", p, "GNUM=1 VAR=5 CODE=(1)", "GNUM=1 VAR=6 CODE=(1)"}, message_line(msg::kVizGroupNotOpen)},
        {{"DEPV=2", p, "GNUM=1 CODE=(1)"}, prefixed("SRC122", msg::kVizSplitNoVar)},
        {{"DEPV=2", p, "GNUM=1 VAR=9 CODE=(1)"}, message_line(msg::kVizSplitVarNotPredictor)},
        {{"DEPV=2", p, "GNUM=1 VAR=5"}, prefixed("SRC123", msg::kVizSplitNoCode)},
        {{"DEPV=2", p, "GNUM=1 VAR=5 CODE=(7)"}, message_line(msg::kVizSplitCodeUnknown)},
        {{"DEPV=2", "VARS=(5,8) CODE=(1,2)"}, prefixed("SRC126", msg::kVizAlphabetic)},
        {{"DEPV=2 PRIN=OUTL", p}, message_line(msg::kVizNeedsIdentifier)},
        {{"DEPV=2 WRIT=RESI", p}, message_line(msg::kVizNeedsIdentifier)},
        {{}, prefixed("SRC117", msg::kVizNoParameters)},
        {{"DEPV=2 ANAL=CHI CODE=(1)", p}, prefixed("SRC118", msg::kVizSingleCategory)},
        {{"DEPV=2"}, message_line(msg::kVizNoPredictor)},
        {{"DEPV=2 WEIG=2", p}, message_line(msg::kVizVariableTwice, {2})},
        {{"DEPV=2 COVA=2 ANAL=REGR", p}, message_line(msg::kVizVariableTwice, {2})},
        {{"DEPV=2", "VARS=(5,2)"}, message_line(msg::kVizVariableTwice, {2})},
        {{"DEPV=2 IDVA=6", p}, message_line(msg::kVizVariableTwice, {6})},
        {{"DEPV=2 MINC=30", p}, prefixed("SRC111", msg::kVizTooFewCases)},
        {{"DEPV=2 MINC=13", p, "GNUM=1 VAR=5 CODE=(1,2,3)"}, text_line(msg::kVizSplitNotAdmissible)},
        {{"DEPV=2 ANAL=REGR COVA=4 MINC=2", twelve}, prefixed("SRC126", msg::kVizSpaceDataPass)},
        {{"DEPV=2 MINC=2", twelve, "VARS=(5) CODE=(15)"}, prefixed("SRC127", msg::kVizSpaceTree)},
        // The mended limits: a CODE count outside 1-32, a code outside 16 bits, MAXP below 1.
        {{"DEPV=2", "VARS=(5) CODE=(33)"}, message_line(msg::kVizValueOutOfRange, {"CODE", 33})},
        {{"DEPV=2", "VARS=(5) CODE=(0)"}, message_line(msg::kVizValueOutOfRange, {"CODE", 0})},
        {{"DEPV=2", "VARS=(5) CODE=(1,40000)"}, message_line(msg::kVizValueOutOfRange, {"CODE", 40000})},
        {{"DEPV=2 ANAL=CHI CODE=(1,-40000)", p}, message_line(msg::kVizValueOutOfRange, {"CODE", -40000})},
        {{"DEPV=2 MAXP=0", p}, message_line(msg::kVizValueOutOfRange, {"MAXP", 0})},
    };
    for (const Row& r : rows) {
        std::string name;
        for (const std::string& s : r.statements) name += s + " / ";
        SCOPED_TRACE(name);
        const Listing l = run(r.statements, {"$RUN GTEST", "$SETUP", "NEXT"});
        SCOPED_TRACE(row_trace(r.statements, l));
        EXPECT_TRUE(l.has(r.line)) << r.line;
        EXPECT_TRUE(l.has(step_failed("VIZODU")));
        EXPECT_TRUE(l.has("    1    $RUN GTEST")) << "the next step runs";
        expect_no_work_files(job);
    }
}

// The covariate line of SRC105 is the one error printed without an error block.
TEST_F(VizoduJob, CovariateErrorHasNoErrorBlock) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    // Beside the block of the step's own end with return code 16.
    Listing l = run({"DEPV=2 COVA=4", "VARS=(5) CODE=(1,2,3,4)"});
    EXPECT_EQ(l.markup_count("E_begin"), 1);
    l = run({"DEPV=2 ANAL=REGR", "VARS=(5) CODE=(1,2,3,4)"});
    EXPECT_EQ(l.markup_count("E_begin"), 2);
}

// A symbolic name that took a work unit's number: the run refuses before opening anything, and
// the file (here the data file on unit 7) is left as it was.
TEST_F(VizoduJob, WorkUnitHoldingANamedFileIsRefused) {
    const std::vector<std::string> data = fixture_data(design(3, 10, 3, 3, 12));
    job.write_lines("in.dic", fixture_dictionary());
    job.write_lines("in.dat", data);
    for (const std::string name : {"FT07", "DOC", "ISR09", "ISR01", "ISR02", "ISR03"}) job.forget(name);
    job.define("DATAIN", "in.dat");
    job.define("DICTIN", "in.dic");
    job.define("ISR09", "isr09.tmp");
    const std::string before = job.read("in.dat");
    const Listing l = run(mean_run("MAXP=2"), {"$RUN GTEST", "$SETUP", "NEXT"});
    EXPECT_TRUE(l.has(message_line(msg::kVizWorkUnitNotOwn, {7, 7})));
    EXPECT_TRUE(l.has(step_failed("VIZODU")));
    EXPECT_TRUE(l.has("    1    $RUN GTEST"));
    EXPECT_EQ(job.read("in.dat"), before);
}

// A split statement of gain 0 is carried out like any other: the automatic splits after it
// work on its new groups, whose sizes add up.
TEST_F(VizoduJob, GainZeroSplitStatementIsApplied) {
    std::vector<Case> cases = design(3, 10, 0, 0, 12);
    for (Case& c : cases) c.y -= 0.01 * ((c.id - 1) / 16) + 0.001 * c.a;  // C has no effect in A 1-2
    use_dataset(fixture_dictionary(), fixture_data(cases));
    const Listing l = run({"DEPV=2 MINC=2 MAXP=4 PRIN=TRAC EXPL=0", "VARS=(5,6,7) CODE=(1,2,3,4)",
                           "GNUM=1 VAR=5 CODE=(1,2)", "GNUM=2 VAR=7 CODE=(1)"});
    const std::vector<TracedSplit> t = traced_splits(l, "MEAN");
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[1].group, 2);
    EXPECT_EQ(t[1].gain, 0.0);
    std::map<int, int> size = {{2, t[0].na}, {3, t[0].nb}, {4, t[1].na}, {5, t[1].nb}};
    for (size_t k = 2; k < t.size(); ++k) {
        ASSERT_TRUE(size.count(t[k].group)) << t[k].group;
        EXPECT_EQ(t[k].na + t[k].nb, size[t[k].group]) << "split " << k + 1;
        size[2 * int(k) + 2] = t[k].na;
        size[2 * int(k) + 3] = t[k].nb;
        EXPECT_NE(t[k].group, 2) << "group 2 was split already";
    }
}

// A covariate without spread: flat lines, finite statistics, no admissible split.
TEST_F(VizoduJob, ConstantCovariateGivesFlatLines) {
    std::vector<Case> cases = design(3, 10, 3, 3, 12);
    for (Case& c : cases) c.x = 5;
    use_dataset(fixture_dictionary(), fixture_data(cases));
    const Listing l = run({"DEPV=2 ANAL=REGR COVA=4 MINC=2 PRIN=FULL", "VARS=(5,6,7) TYPE=F CODE=(1,2,3,4)"});
    for (const std::string& line : l.lines) {
        EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
    }
    EXPECT_TRUE(traced_splits(l, "REGR").empty());
    EXPECT_TRUE(l.has(message_line(msg::kVizGroupNotSplit, {1})));
}

// CHI with one dependent compares the whole code: 65537 (low half-word 1) is not category 1.
TEST_F(VizoduJob, ChiCodeComparesAllThirtyTwoBits) {
    std::vector<Case> cases = design(3, 10, 3, 3, 12);
    for (Case& c : cases) c.y = c.a >= 3 ? 2 : 1;
    cases[0].y = 65537;
    cases[1].y = 131074;
    use_dataset(fixture_dictionary(), fixture_data(cases));
    const Listing l = run({"DEPV=2 ANAL=CHI CODE=(1,2) MINC=2 MAXP=1 PRIN=TRAC", "VARS=(5) CODE=(1,2,3,4)"});
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedCode, {2})));
    const std::vector<TracedSplit> t = traced_splits(l, "CHI");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].na + t[0].nb, 46);
}

}  // namespace
}  // namespace korva::jobtest::vizodu_job

namespace korva::jobtest::vizodu_job {
namespace {

// The output dataset: V1 ID (width 5), V2 Y (2 decimals, MD1 99.99), V3 W (1 decimal), V4 X,
// V5 A (the predictor, codes 1 and 2), V6 NAME (alphabetic, 6), V7 C (a category), V8 and V9
// two shares, V10 a binary real dependent.
struct OutCase {
    int id = 0;
    double y = 0, w = 1, x = 0;
    int a = 1;
    std::string name = "ABCDEF";
    int c = 1;
    int d1 = 1, d2 = 1;
};

std::vector<std::string> output_input_dictionary(const std::string& md_of_y = "   9999") {
    return {descriptor(1, 9, 1),
            variable(1, "ID", 1, 5),
            variable(2, "Y", 6, 6, {{40, "2"}, {45, md_of_y}}),
            variable(3, "W", 12, 4, {{40, "1"}}),
            variable(4, "X", 16, 4),
            variable(5, "A", 20, 1),
            variable(6, "NAME", 21, 6, {{41, "1"}}),
            variable(7, "C", 27, 1),
            variable(8, "D1", 28, 3),
            variable(9, "D2", 31, 3)};
}

std::vector<std::string> output_input_data(const std::vector<OutCase>& cases) {
    std::vector<std::string> lines;
    for (const OutCase& c : cases)
        lines.push_back(card({{1, number(c.id, 5)}, {6, number(int(std::lround(c.y * 100)), 6)},
                              {12, number(int(std::lround(c.w * 10)), 4)}, {16, number(int(c.x), 4)},
                              {20, std::to_string(c.a)}, {21, c.name}, {27, std::to_string(c.c)},
                              {28, number(c.d1, 3)}, {31, number(c.d2, 3)}}).substr(0, 33));
    return lines;
}

// Four cases of each code of A: y 10, 12, 8, 10 under code 1 and 20, 22, 18, 20 under code 2;
// the first identifiers -12 and 7; one more case with the missing y, which is dropped.
std::vector<OutCase> two_means() {
    std::vector<OutCase> cases;
    const double ys[] = {10, 12, 8, 10};
    int id = 0;
    for (int a = 1; a <= 2; ++a)
        for (const double y : ys) {
            OutCase c;
            c.id = id == 0 ? -12 : id == 1 ? 7 : 100 + id;
            ++id;
            c.a = a;
            c.y = y + (a == 2 ? 10 : 0);
            c.x = 1 + id % 3;
            c.w = 1 + 0.5 * (id % 2);
            c.name = "N" + std::to_string(id) + "XYZW";
            c.d1 = id % 3 + 1;
            c.d2 = 3 - id % 3;
            cases.push_back(c);
        }
    OutCase dropped;
    dropped.id = 999;
    dropped.y = 99.99;
    cases.insert(cases.begin() + 3, dropped);
    return cases;
}

// The numeric tokens of a line; empty when any token is not a number.
std::vector<double> numeric_tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> out;
    for (std::string t; in >> t;) {
        char* end = nullptr;
        const double v = std::strtod(t.c_str(), &end);
        if (*end != '\0') return {};
        out.push_back(v);
    }
    return out;
}

// The cases a LIST step printed in column form after its title: the values of every line under
// a header of variable names (V1 V2 ...), across its pages.
std::vector<std::vector<double>> listed_cases(const Listing& l, const std::string& title) {
    std::vector<std::vector<double>> out;
    bool under_header = false;
    for (int i = std::max(l.find(" " + title), 0); i < int(l.lines.size()); ++i) {
        const std::string& line = l.lines[size_t(i)];
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (line.find(" V1 ") != std::string::npos) {
            under_header = true;
            continue;
        }
        const std::vector<double> values = numeric_tokens(line);
        if (!under_header || values.empty()) {
            under_header = false;
            continue;
        }
        out.push_back(values);
    }
    return out;
}

// The values of the written cases by the fields of the written dictionary (decimals applied).
std::vector<std::vector<double>> written_cases(const std::vector<std::string>& dictionary,
                                               const std::vector<std::string>& data) {
    struct Field {
        size_t location, width;
        int decimals;
    };
    std::vector<Field> fields;
    for (const std::string& t : dictionary)
        if (!t.empty() && t[0] == 'T')
            fields.push_back({size_t(std::stoi(t.substr(31, 4))), size_t(std::stoi(t.substr(35, 4))),
                              t[39] == ' ' ? 0 : t[39] - '0'});
    std::vector<std::vector<double>> out;
    for (const std::string& record : data) {
        std::vector<double> values;
        for (const Field& f : fields)
            values.push_back(std::stod(record.substr(f.location - 1, f.width)) / std::pow(10.0, f.decimals));
        out.push_back(values);
    }
    return out;
}

class VizoduOutput : public DatasetStepJob {
protected:
    // LIST's printed values equal the values of every written case, in order.
    void expect_listed_as_written(const Listing& l, const std::string& title) {
        const std::vector<std::vector<double>> listed = listed_cases(l, title);
        const std::vector<std::vector<double>> written = written_cases(out_lines("out.dic"), out_lines("out.dat"));
        ASSERT_EQ(listed.size(), written.size());
        for (size_t c = 0; c < written.size(); ++c) {
            ASSERT_EQ(listed[c].size(), written[c].size()) << "case " << c + 1;
            for (size_t v = 0; v < written[c].size(); ++v)
                EXPECT_NEAR(listed[c][v], written[c][v], 1e-9 + 1e-12 * std::fabs(written[c][v]))
                    << "case " << c + 1 << " variable " << v + 1;
        }
    }

    Listing run(const std::vector<std::string>& statements, const std::string& list_title = "") {
        return run_step("VIZODU", "OUTPUT DATASET", statements, {}, list_title);
    }
    std::vector<std::string> out_lines(const std::string& name) {
        std::vector<std::string> lines;
        std::istringstream in(job.read(name));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
};

TEST_F(VizoduOutput, MeanResidualsKeepInputOrderAndZeroFillTheIdentifier) {
    use_input(output_input_dictionary(), output_input_data(two_means()));
    const Listing l = run({"DEPV=2 MINC=2 IDVA=1 WRIT=RESI MAXP=1", "VARS=(5) CODE=(1,2)"}, "LIST OF IT");
    EXPECT_TRUE(l.has(step_ended("VIZODU")));
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::string pad(80, ' ');
    auto padded = [&](const std::string& s) { return (s + pad).substr(0, 80); };
    EXPECT_EQ(out_lines("out.dic"),
              (std::vector<std::string>{padded("   300010004   1   1"),
                                        padded("T0001 ID                       000100050"),
                                        padded("T0002 Final group              000600030        999"),
                                        padded("T0003 Y                        000900062    0009999"),
                                        padded("T0004 Y                    res 001500072    9999999")}));
    // The case of y 99.99 (MD1) is dropped; the others in input order, 12 in group 2 (mean 10)
    // with residual 2.
    EXPECT_EQ(out_lines("out.dat"),
              (std::vector<std::string>{"-0012  2  1000      0", "00007  2  1200    200", "00102  2   800   -200",
                                        "00103  2  1000      0", "00104  3  2000      0", "00105  3  2200    200",
                                        "00106  3  1800   -200", "00107  3  2000      0"}));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    expect_listed_as_written(l, "LIST OF IT");
}

// CHI with one dependent of codes 1 and 2: a result set per category, 0/1 observed; a case of
// code 2 in a group of weighted counts 3 and 7 has residuals -0.3 and 0.3.
TEST_F(VizoduOutput, ChiCategoriesGiveOneResultSetEach) {
    std::vector<OutCase> cases;
    for (int i = 0; i < 20; ++i) {
        OutCase c;
        c.id = i + 1;
        c.y = 5;
        c.a = i < 10 ? 1 : 2;
        c.c = (i < 10 ? i % 10 >= 3 : i % 10 < 3) ? 2 : 1;
        cases.push_back(c);
    }
    use_input(output_input_dictionary(), output_input_data(cases));
    const Listing l = run({"DEPV=7 ANAL=CHI CODE=(1,2) MINC=2 IDVA=1 WRIT=BOTH MAXP=1", "VARS=(5) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> dic = out_lines("out.dic");
    ASSERT_EQ(dic.size(), 9u);
    EXPECT_EQ(dic[3].substr(0, 40), "T0003 C               C= 1     000900010");
    EXPECT_EQ(dic[4].substr(0, 51), "T0004 C               C= 1 cal 001000075    9999999");
    EXPECT_EQ(dic[5].substr(0, 51), "T0005 C               C= 1 res 001700075    9999999");
    EXPECT_EQ(dic[6].substr(0, 40), "T0006 C               C= 2     002400010");
    const std::vector<std::string> dat = out_lines("out.dat");
    ASSERT_EQ(dat.size(), 20u);
    EXPECT_EQ(dat[3], "00004  20  30000 -300001  70000  30000");
    EXPECT_EQ(dat[0], "00001  21  30000  700000  70000 -70000");
}

// CHI with one dependent: the codes 65537 and 131074 agree with the listed 1 and 2 in their
// low 16 bits only, so their cases are left out, and every written case's observed 0/1 follows
// its whole code.
TEST_F(VizoduOutput, ChiObservedValuesFollowTheWholeCode) {
    std::vector<std::string> data;
    for (int i = 0; i < 24; ++i) {
        const int a = i % 2 == 0 ? 1 : 2;
        const int code = i >= 20 ? (i % 4 < 2 ? 65537 : 131074) : i % 10 < (a == 1 ? 7 : 3) ? 1 : 2;
        data.push_back(number(i + 1, 5) + number(code, 6) + std::to_string(a));
    }
    use_input({descriptor(1, 3, 1), variable(1, "ID", 1, 5), variable(2, "CODE", 6, 6), variable(3, "A", 12, 1)},
              data);
    const Listing l = run({"DEPV=2 ANAL=CHI CODE=(1,2) MINC=2 IDVA=1 WRIT=BOTH MAXP=1", "VARS=(3) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    EXPECT_TRUE(l.has(message_line(msg::kVizDroppedCode, {4})));
    const std::vector<std::string> dat = out_lines("out.dat");
    ASSERT_EQ(dat.size(), 20u);
    for (size_t i = 0; i < dat.size(); ++i) {
        const std::string& record = data[i];
        EXPECT_EQ(std::stoi(dat[i].substr(0, 5)), std::stoi(record.substr(0, 5)));
        const bool one = std::stoi(record.substr(5, 6)) == 1;
        // Identifier, group, then observed, calculated and residual per category.
        EXPECT_EQ(dat[i].substr(8, 1), one ? "1" : "0") << dat[i];
        EXPECT_EQ(dat[i].substr(23, 1), one ? "0" : "1") << dat[i];
    }
}

// Several dependents under CHI, a numeric identifier, and an alphabetic one cut to 4
// characters with REGR, both results and a weight.
TEST_F(VizoduOutput, DictionariesOfSharesAndOfRegressionWithAWeight) {
    std::vector<OutCase> shares = two_means();
    for (OutCase& c : shares) {
        c.d1 = c.a == 1 ? 8 + c.id % 2 : 2;
        c.d2 = c.a == 1 ? 2 : 8 + c.id % 3;
    }
    use_input(output_input_dictionary(), output_input_data(shares));
    Listing l = run({"DEPV=(8,9) ANAL=CHI MINC=2 IDVA=1 WRIT=RESI MAXP=1", "VARS=(5) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::string pad(80, ' ');
    auto padded = [&](const std::string& s) { return (s + pad).substr(0, 80); };
    EXPECT_EQ(out_lines("out.dic"),
              (std::vector<std::string>{padded("   300010006   1   1"),
                                        padded("T0001 ID                       000100050"),
                                        padded("T0002 Final group              000600030        999"),
                                        padded("T0003 D1                       000900030"),
                                        padded("T0004 D1                   res 001200073    9999999"),
                                        padded("T0005 D2                       001900030"),
                                        padded("T0006 D2                   res 002200073    9999999")}));
    ASSERT_EQ(out_lines("out.dat").size(), 9u);
    use_input(output_input_dictionary(), output_input_data(two_means()));
    l = run({"DEPV=2 COVA=4 WEIG=3 ANAL=REGR MINC=2 IDVA=6 WRIT=BOTH MAXP=1", "VARS=(5) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    EXPECT_EQ(out_lines("out.dic"),
              (std::vector<std::string>{padded("   300010006   1   1"),
                                        padded("T0001 NAME                     0001000401"),
                                        padded("T0002 Final group              000500030        999"),
                                        padded("T0003 Y                        000800062    0009999"),
                                        padded("T0004 Y                    cal 001400072    9999999"),
                                        padded("T0005 Y                    res 002100072    9999999"),
                                        padded("T0006 W                        002800041")}));
    const std::vector<std::string> dat = out_lines("out.dat");
    ASSERT_EQ(dat.size(), 8u);
    EXPECT_EQ(dat[0], "N1XY  2  1000   1000      0  15");
    EXPECT_EQ(dat[4].substr(0, 8), "N5XY  3 ");
}

// Values too large for their fields show asterisks, and a warning counts them; rc 0.
TEST_F(VizoduOutput, ValuesThatDoNotFitShowAsterisks) {
    // Y with 4 decimals: its residuals and calculated values get 2.
    std::vector<std::string> dic = {descriptor(1, 3, 1), variable(1, "ID", 1, 5), variable(2, "Y", 6, 8, {{40, "4"}}),
                                    variable(3, "A", 14, 1)};
    std::vector<std::string> data;
    const int ys[] = {10, 12, 8, 10, 20, 22, 18};
    for (int i = 0; i < 8; ++i)
        data.push_back(number(i + 1, 5) + (i < 7 ? number(ys[i] * 10000, 8) : std::string("   1.0E8")) +
                       (i < 4 ? "1" : "2"));
    use_input(dic, data);
    const Listing l = run({"DEPV=2 MINC=2 IDVA=1 WRIT=BOTH MAXP=1", "VARS=(3) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> dat = out_lines("out.dat");
    ASSERT_EQ(dat.size(), 8u);
    // Group 3's mean (2.5E7) and its residuals do not fit with 2 decimals, nor 1.0E8 with 4.
    EXPECT_EQ(dat[7], "00008  3" + std::string(8, '*') + std::string(14, '*'));
    EXPECT_EQ(dat[4], "00005  3  200000" + std::string(14, '*'));
    EXPECT_EQ(dat[0], "00001  2  100000   1000      0");
    EXPECT_TRUE(l.has(message_line(msg::kVizOutputValuesTooWide, {9})));
}

TEST_F(VizoduOutput, UndefinedOutputNamesEndTheStep) {
    use_input(output_input_dictionary(), output_input_data(two_means()));
    for (const std::string name : {"DICTOUT", "DATAOUT"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> setup = {"$RUN VIZODU", "$FILES", "DICTIN = '" + job.path("in.dic") + "'",
                                          "DATAIN = '" + job.path("in.dat") + "'"};
        setup.push_back((name == "DICTOUT" ? "DATAOUT = '" + job.path("out.dat") : "DICTOUT = '" + job.path("out.dic")) + "'");
        for (const std::string line : {"$SETUP", "NO OUTPUT FILE", "DEPV=2 MINC=2 IDVA=1 WRIT=RESI MAXP=1",
                                       "VARS=(5) CODE=(1,2)", "$RUN GTEST"})
            setup.push_back(line);
        job.run(setup);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(msg::kNameNotDefined, {std::string_view(name + " ")}))) << name;
        EXPECT_TRUE(l.has(step_failed("VIZODU")));
        EXPECT_TRUE(l.has("    1    $RUN GTEST"));
        EXPECT_FALSE(job.exists("out.dic") && !job.read("out.dic").empty());
    }
}

TEST_F(VizoduOutput, MissingCodeOfEightDigitsIsRefused) {
    use_input(output_input_dictionary("    1E7"), output_input_data(two_means()));
    const Listing l = run({"DEPV=2 MINC=2 IDVA=1 WRIT=RESI MAXP=1", "VARS=(5) CODE=(1,2)"});
    EXPECT_TRUE(l.has(" ***E* SRC102 --- " + text_line(msg::kVizMissingCodeTooWide)));
    EXPECT_TRUE(l.has(step_failed("VIZODU")));
}

// A binary real dependent is written as a character number of 7 columns, which a LIST step
// of the same job reads back.
TEST_F(VizoduOutput, ListReadsTheDatasetBackWithABinaryDependent) {
    const char* reals[] = {"\xCD\xCC\x8C\x3F", "\xCD\xCC\x0C\x40", "\x33\x33\x53\x40", "\xCD\xCC\x8C\x40"};  // 1.1 2.2 3.3 4.4
    std::vector<std::string> data;
    for (int i = 0; i < 8; ++i)
        data.push_back(number(i + 1, 3) + std::string(reals[(i / 4) * 2 + i % 2], 4) + (i < 4 ? "1" : "2"));
    use_input({descriptor(1, 3, 1), variable(1, "ID", 1, 3), variable(2, "YF", 4, 4, {{41, "3"}}), variable(3, "A", 8, 1)},
              data);
    const Listing l = run({"DEPV=2 MINC=2 IDVA=1 WRIT=BOTH MAXP=1", "VARS=(3) CODE=(1,2)"}, "LIST OF THE OUTPUT");
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> dic = out_lines("out.dic");
    ASSERT_EQ(dic.size(), 6u);
    EXPECT_EQ(dic[3].substr(0, 41), "T0003 YF                       000700070 ");
    EXPECT_EQ(out_lines("out.dat")[4], "005  3      3      4     -1");
    EXPECT_TRUE(l.has(step_ended("LIST")));
    expect_listed_as_written(l, "LIST OF THE OUTPUT");
}

}  // namespace
}  // namespace korva::jobtest::vizodu_job

namespace korva::jobtest::vizodu_job {
namespace {

// The lines of the tree listing: from its heading to the end of the step.
std::vector<std::string> tree_lines(const Listing& l) {
    std::vector<std::string> out;
    int from = l.find(printed_line("1" + std::string(size_t((130 - int(text_line(msg::kVizTreeHeading).size())) / 2), ' ') +
                                   text_line(msg::kVizTreeHeading)));
    if (from < 0) return out;
    for (size_t i = size_t(from) + 2; i < l.lines.size(); ++i) {
        if (l.lines[i] == step_ended("VIZODU") || l.lines[i] == step_failed("VIZODU")) break;
        out.push_back(l.lines[i]);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// Cases whose predictor A takes each code of codes reps times, y 100 for the codes in high,
// else 0, plus a small spread by replicate.
std::vector<Case> coded(const std::vector<int>& codes, const std::vector<int>& high, int reps) {
    std::vector<Case> cases;
    int id = 0;
    for (int r = 0; r < reps; ++r)
        for (const int code : codes) {
            Case c;
            c.id = ++id;
            c.a = code;
            c.y = (std::find(high.begin(), high.end(), code) != high.end() ? 100 : 0) + 0.01 * r;
            c.x = 1 + id % 5;
            cases.push_back(c);
        }
    return cases;
}

std::string code_list(const std::vector<int>& codes) {
    std::string s;
    for (const int c : codes) s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
}

// Lines of the listing from the first one holding text, up to (not including) the first one
// holding until after it.
std::vector<std::string> section(const Listing& l, const std::string& text, const std::string& until) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : l.lines) {
        if (!in && line.find(text) != std::string::npos) in = true;
        else if (in && !until.empty() && line.find(until) != std::string::npos) break;
        if (in) out.push_back(line);
    }
    return out;
}

bool contains_line(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(VizoduJob, SummaryOfAThreeSplitTree) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    const Listing l = run(mean_run("MAXP=3 EXPL=0.01"));
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    EXPECT_TRUE(l.has(" Number of final groups: 4"));
    // Unweighted: the group lines end before column 32.
    const std::vector<std::string> finals = section(l, text_line(msg::kVizFinalGroupsTable), text_line(msg::kVizPercentTable));
    std::vector<int> order;
    for (const std::string& line : finals) {
        int g = 0, n = 0;
        if (std::sscanf(line.c_str(), " Group %d N %d", &g, &n) == 2) {
            order.push_back(g);
            EXPECT_LE(line.size(), 31u) << line;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 7}));
    // The matrix labels: split groups by number, final groups with a star.
    const std::vector<std::string> matrix = section(l, text_line(msg::kVizPercentTable), step_ended("VIZODU"));
    ASSERT_GE(matrix.size(), 3u);
    EXPECT_TRUE(contains_line(matrix, "        1        2        3       4*       5*       6*       7*"));
    EXPECT_TRUE(contains_line(matrix, " V5 "));
    expect_no_work_files(job);
}

// Column 1 of every listing record is its carriage control, the title line's included.
TEST_F(VizoduJob, EveryListingRecordBeginsWithACarriageControl) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    const Listing l = run(mean_run("MAXP=3 EXPL=0.01 PRIN=(TRAC,FULL,FINA,TABL,TREE,CDIC)"));
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    EXPECT_TRUE(l.has(" Title:  SEGMENTATION TEST"));
    for (const std::string& r : l.records) {
        if (r.rfind("* Tag=", 0) == 0) continue;
        ASSERT_FALSE(r.empty());
        EXPECT_NE(std::string(" 01-+").find(r[0]), std::string::npos) << r;
    }
}

TEST_F(VizoduJob, WeightedDegreesOfFreedomAreTruncated) {
    std::vector<Case> cases = design(3, 10, 3, 3, 12);
    for (Case& c : cases) c.w = 2.0;
    cases[0].w = 4.3;
    cases[1].w = 4.3;
    use_dataset(fixture_dictionary(), fixture_data(cases));
    // W = 46 x 2 + 2 x 4.3 = 100.6: 99 degrees of freedom in all.
    const Listing l = run({"DEPV=2 WEIG=3 MINC=2 MAXP=1", "VARS=(5,6,7) CODE=(1,2,3,4)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> total = section(l, " Total ", "");
    ASSERT_FALSE(total.empty());
    EXPECT_EQ(total[0].substr(total[0].size() - 3), " 99") << total[0];
    const std::vector<std::string> within = section(l, " Within the final groups", "");
    EXPECT_EQ(within[0].substr(within[0].size() - 3), " 98") << within[0];
    EXPECT_TRUE(contains_line(section(l, text_line(msg::kVizSplitsTable), ""), "W  0.1006000E+03"));
}

TEST_F(VizoduJob, NoSplitOrNoVariationEndsAfterTheVariationTable) {
    std::vector<Case> flat = design(3, 10, 3, 3, 12);
    for (Case& c : flat) c.y = 5;
    for (const auto& [cases, statements] :
         std::vector<std::pair<std::vector<Case>, std::string>>{{design(3, 10, 3, 3, 12), "DEPV=2 MINC=2 EXPL=99"},
                                                                 {flat, "DEPV=2 MINC=2"}}) {
        SCOPED_TRACE(statements);
        use_dataset(fixture_dictionary(), fixture_data(cases));
        const Listing l = run({statements, "VARS=(5,6,7) CODE=(1,2,3,4)"});
        EXPECT_TRUE(l.has(" Number of final groups: 1"));
        const int total = l.find_prefix(" Total ");
        ASSERT_GE(total, 0);
        EXPECT_FALSE(l.has(text_line(msg::kVizSplitsTable)));
        EXPECT_TRUE(l.has(step_failed("VIZODU")));
        EXPECT_GT(l.find(step_failed("VIZODU")), total);
        expect_no_work_files(job);
    }
}

TEST_F(VizoduJob, ChiGroupLinesWithoutWeightColumns) {
    std::vector<Case> cases = design(4, 10, 3, 3, 12);
    for (Case& c : cases) c.y2 = c.a <= 2 ? 1 + (c.id % 2) : 2 + (c.id % 3 == 0);
    std::vector<std::string> dic = fixture_dictionary();
    use_dataset(dic, fixture_data(cases));
    const Listing l = run({"DEPV=9 ANAL=CHI CODE=(1,2,3) MINC=2 MAXP=1", "VARS=(5) CODE=(1,2,3,4)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> splits = section(l, text_line(msg::kVizSplitsTable), text_line(msg::kVizFinalGroupsTable));
    const std::vector<std::string> finals = section(l, text_line(msg::kVizFinalGroupsTable), text_line(msg::kVizPercentTable));
    int checked = 0;
    for (const auto& [lines, from, to] : {std::tuple{splits, 32, 55}, std::tuple{finals, 30, 53}})
        for (const std::string& line : lines) {
            if (line.find("Group") == std::string::npos || line.find("Variation") == std::string::npos) continue;
            EXPECT_EQ(line.substr(size_t(from - 1), size_t(to - from + 1)), std::string(size_t(to - from + 1), ' ')) << line;
            ++checked;
        }
    EXPECT_EQ(checked, 3);
    // The distributions of the groups, with the categories' codes as their labels.
    const std::vector<std::string> dist = section(l, text_line(msg::kVizDistributionTitle).substr(0, 40), step_ended("VIZODU"));
    EXPECT_TRUE(contains_line(dist, "       1 "));
    EXPECT_TRUE(contains_line(dist, "       3 "));
}

int count_containing(const Listing& l, const std::string& part) {
    int n = 0;
    for (const std::string& line : l.lines) n += line.find(part) != std::string::npos;
    return n;
}

// FIRS, FINA, both and TABL print the tables of group 1, the final groups, both, all groups;
// each table after the first read starts a new page.
TEST_F(VizoduJob, GroupTablesOfTheChosenGroups) {
    use_dataset(fixture_dictionary(), fixture_data(design(3, 10, 3, 3, 12)));
    for (const auto& [print, groups] : std::vector<std::pair<std::string, std::vector<int>>>{
             {"FIRS", {1}}, {"FINA", {4, 5, 6, 7}}, {"(FIRS,FINA)", {1, 4, 5, 6, 7}}, {"TABL", {1, 2, 3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(print);
        const Listing l = run({"DEPV=2 MINC=2 MAXP=3 EXPL=0.01 PRIN=" + print, "VARS=(5,6,7) CODE=(1,2,3,4)"});
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        std::vector<int> printed;
        for (const std::string& line : l.lines) {
            int g = 0;
            if (std::sscanf(line.c_str(), " Table of group %d", &g) == 1) printed.push_back(g);
        }
        std::vector<int> want(groups.rbegin(), groups.rend());
        EXPECT_EQ(printed, want);
        for (size_t i = 2; i < l.records.size(); ++i) {
            if (l.records[i].find("Table of group") != std::string::npos &&
                l.records[i].find("Table of group    7") == std::string::npos) {
                EXPECT_EQ(l.records[i - 2], "1") << l.records[i];
            }
        }
        EXPECT_EQ(count_containing(l, "Explained by the predictor:"), 3 * int(groups.size()));
    }
}

// A code of one case has variance 0 (MEAN) or variances and r 0 (REGR); a predictor with one
// occurring code in the group explains 0; a code without a label card shows the code.
TEST_F(VizoduJob, GroupTablesEdgeCodes) {
    std::vector<Case> cases = coded({1, 2, 3}, {1}, 4);
    cases.push_back(cases.back());
    cases.back().id = 99;
    cases.back().b = 9;
    std::vector<std::string> dic = fixture_dictionary();
    dic.insert(dic.begin() + 6, card({{1, "C"}, {2, number(5)}, {15, right("2", 5)}, {22, "TWO"}}));
    use_dataset(dic, fixture_data(cases));
    for (const std::string analysis : {"MEAN", "REGR COVA=4"}) {
        SCOPED_TRACE(analysis);
        const Listing l = run({"DEPV=2 MINC=2 MAXP=1 PRIN=FINA ANAL=" + analysis,
                               "VARS=(5) TYPE=S CODE=(1,2,3)", "VARS=(6) CODE=(1,9)"});
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        const std::vector<std::string> tables = section(l, " Table of group    3", step_ended("VIZODU"));
        ASSERT_FALSE(tables.empty());
        const bool mean = std::string(analysis) == "MEAN";
        // Group 2 is code 1 of A alone: A explains 0 there.
        const std::vector<std::string> second = section(l, " Table of group    2", " Table of group    3");
        EXPECT_TRUE(contains_line(second, " Explained by the predictor:      0.00")) << l.lines.size();
        // The single case of B code 9 in group 3.
        bool single = false;
        for (size_t i = 0; i < tables.size(); ++i) {
            const std::string& line = tables[i];
            if (line.size() < 30 || std::atoi(line.substr(0, mean ? 4 : 3).c_str()) != 9) continue;
            single = true;
            EXPECT_EQ(std::atoi(line.substr(mean ? 22 : 12, 8).c_str()), 1) << line;
            if (mean) {
                EXPECT_EQ(std::stod(line.substr(60, 15)), 0.0) << line;
            } else {
                EXPECT_EQ(std::stod(line.substr(50, 15)), 0.0) << line;
                EXPECT_EQ(std::stod(tables[i + 1].substr(50, 15)), 0.0) << tables[i + 1];
                EXPECT_EQ(std::stod(tables[i + 1].substr(65, 15)), 0.0) << tables[i + 1];
            }
        }
        EXPECT_TRUE(single);
        // Labels: TWO from its card, 3 written as the code.
        EXPECT_TRUE(contains_line(tables, "TWO"));
        if (mean) {
            EXPECT_TRUE(contains_line(tables, "   3         3 "));
        }
    }
}

// Under CHI the entries of a code whose cases fall into many categories go on from column 47.
TEST_F(VizoduJob, ChiEntriesContinueFromColumn47) {
    std::vector<Case> cases;
    for (int i = 0; i < 60; ++i) {
        Case c;
        c.id = i + 1;
        c.a = i < 40 ? 1 : 2;
        c.y2 = i < 40 ? i % 10 : 9;
        cases.push_back(c);
    }
    use_dataset(fixture_dictionary(), fixture_data(cases));
    const Listing l = run({"DEPV=9 ANAL=CHI MINC=2 MAXP=1 PRIN=FIRS", "VARS=(5) CODE=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> table = section(l, " Table of group    1", step_ended("VIZODU"));
    int first = -1;
    for (size_t i = 0; i < table.size() && first < 0; ++i)
        if (table[i].rfind("   1", 0) == 0) first = int(i);
    ASSERT_GE(first, 0);
    // Each entry keeps the blank of its first column (47, 55, ...) before its squeezed text.
    EXPECT_EQ(table[size_t(first)].substr(46), " 0:10.00 1:10.00 2:10.00 3:10.00") << table[size_t(first)];
    EXPECT_EQ(table[size_t(first) + 1], std::string(47, ' ') + "4:10.00 5:10.00 6:10.00 7:10.00");
    EXPECT_EQ(table[size_t(first) + 2], std::string(47, ' ') + "8:10.00 9:10.00");
}

// The outlier heading at every applied split with mean +- OUTD s of the split group, and the
// cases beyond it with their numeric or alphabetic identifier; none under CHI.
TEST_F(VizoduJob, OutliersOfEverySplitGroup) {
    std::vector<Case> cases = design(3, 10, 3, 3, 12);
    cases[5].y = 300;
    cases[17].y = -200;
    use_dataset(fixture_dictionary(), fixture_data(cases));
    double w = 0, swy = 0, swy2 = 0;
    for (const Case& c : cases) {
        w += 1;
        swy += c.y;
        swy2 += c.y * c.y;
    }
    const double s = std::sqrt((swy2 - swy * swy / w) / (w - 1));
    const double high = swy / w + 1.5 * s, low = high - 3 * s;
    for (const int id : {1, 8}) {
        SCOPED_TRACE(id);
        const Listing l = run({"DEPV=2 MINC=2 MAXP=2 OUTD=1.5 PRIN=OUTL IDVA=" + std::to_string(id),
                               "VARS=(5,6,7) CODE=(1,2,3,4)"});
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        const int heading = l.find_prefix(" Outliers:");
        ASSERT_GE(heading, 0);
        EXPECT_EQ(count_containing(l, "Outliers:"), 2);
        const std::string& line = l.lines[size_t(heading)];
        const double got_low = std::stod(line.substr(line.find("below") + 5, 16));
        const double got_high = std::stod(line.substr(line.find("above") + 5));
        expect_relative(got_low, low, 1e-6, "low limit");
        expect_relative(got_high, high, 1e-6, "high limit");
        std::vector<std::string> listed;
        for (int i = heading + 2; i < int(l.lines.size()) && l.lines[size_t(i)].size() == 52; ++i) listed.push_back(l.lines[size_t(i)]);
        int outside = 0;
        for (const Case& c : cases) outside += c.y < low || c.y > high;
        ASSERT_EQ(int(listed.size()), outside);
        ASSERT_EQ(outside, 2);
        if (id == 1) {
            EXPECT_EQ(listed[0], fixed(6, 20, 3) + fixed(300, 18, 5) + fixed(1, 14, 5));
            EXPECT_EQ(listed[1], fixed(18, 20, 3) + fixed(-200, 18, 5) + fixed(1, 14, 5));
        } else {
            EXPECT_EQ(listed[0], std::string(15, ' ') + "ABCD " + fixed(300, 18, 5) + fixed(1, 14, 5));
        }
    }
    const Listing chi = run({"DEPV=5 ANAL=CHI CODE=(1,2,3,4) MINC=2 MAXP=1 PRIN=OUTL IDVA=1", "VARS=(6,7) CODE=(1,2)"});
    EXPECT_EQ(count_containing(chi, "Outliers:"), 0);
}

// A tree of one split under MEAN, drawn line by line.
TEST_F(VizoduJob, TreeOfOneSplit) {
    const std::vector<int> codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21};
    use_dataset(fixture_dictionary(), fixture_data(coded(codes, {20, 21}, 3)));
    const Listing l = run({"DEPV=2 MINC=2 MAXP=1 PRIN=TREE", "VARS=(5) CODE=(" + code_list(codes) + ")"});
    ASSERT_TRUE(l.has(step_ended("VIZODU")));
    const std::vector<std::string> tree = tree_lines(l);
    for (const std::string& s : tree) EXPECT_NE(s.find_first_not_of(' '), std::string::npos) << "a blank line";
    // The root's label of 7 characters from column 62.
    ASSERT_GE(tree.size(), 2u);
    EXPECT_EQ(tree[1].substr(57), "|   Group 1   |");
    EXPECT_TRUE(contains_line(tree, "C=0-9"));
    EXPECT_TRUE(contains_line(tree, "C=20,21"));
    expect_tree_pages(l, kFixtures + "fixtures/one_split.tree");
}

// The code lists of a new group: runs of consecutive codes, single codes, and a list that
// needs more than two lines.
TEST_F(VizoduJob, TreeCodeLists) {
    std::vector<int> many;
    for (int c = 100; c <= 130; c += 2) many.push_back(c);
    many.push_back(300);
    for (const auto& [codes, high, want, golden] :
         std::vector<std::tuple<std::vector<int>, int, std::vector<std::string>, std::string>>{
             {{1, 2, 3, 4, 7, 8, 9}, 9, {"C=1-4,7,8", "C=9"}, "codes_runs"},
             {{0, 1, 5}, 5, {"C=0,1", "C=5"}, "codes_pair"},
             {many, 300, {"C=100,102,", "104,106,108."}, "codes_continued"},
             {{1, 3, 5, 7, 9, 10, 12, 14, 100, 200, 300}, 300, {"C=1,3,5,7,9,", "10,12,14...."}, "codes_dots"}}) {
        SCOPED_TRACE(want[0]);
        use_dataset(fixture_dictionary(), fixture_data(coded(codes, {high}, 2)));
        const Listing l = run({"DEPV=2 MINC=2 MAXP=1 PRIN=TREE", "VARS=(5) CODE=(" + code_list(codes) + ")"});
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        const std::vector<std::string> tree = tree_lines(l);
        for (const std::string& w : want) EXPECT_TRUE(contains_line(tree, w)) << w;
        expect_tree_pages(l, kFixtures + "fixtures/" + golden + ".tree");
    }
}

// A tree five levels deep: levels 1 to 4 on the first page, then a page for the split group of
// level 4, opening with the line from above in column 65.
TEST_F(VizoduJob, TreeOfFiveLevels) {
    std::vector<Case> cases;
    const double level[] = {0, 1000, 1100, 1110};
    int id = 0;
    for (int r = 0; r < 3; ++r)
        for (int a = 1; a <= 4; ++a)
            for (int b = 1; b <= 2; ++b) {
                Case c;
                c.id = ++id;
                c.a = a;
                c.b = b;
                c.y = level[a - 1] + (a == 4 && b == 2 ? 1 : 0);
                c.y2 = a - 1 + (a == 4 && b == 2 ? 1 : 0);
                c.x = 1 + id % 5;
                cases.push_back(c);
            }
    use_dataset(fixture_dictionary(), fixture_data(cases));
    for (const auto& [analysis, golden] : std::vector<std::pair<std::string, std::string>>{
             {"DEPV=2 ANAL=MEAN", "mean"}, {"DEPV=2 ANAL=REGR COVA=4", "regr"}, {"DEPV=9 ANAL=CHI", "chi"}}) {
        SCOPED_TRACE(analysis);
        const Listing l = run({analysis + " MINC=2 EXPL=0.00001 PRIN=TREE", "VARS=(5,6) CODE=(1,2,3,4)"});
        ASSERT_TRUE(l.has(step_ended("VIZODU")));
        expect_tree_pages(l, kFixtures + "fixtures/five_levels_" + golden + ".tree");
        const std::vector<std::string> tree = tree_lines(l);
        const bool chi = analysis.find("CHI") != std::string::npos;
        const bool regr = analysis.find("REGR") != std::string::npos;
        EXPECT_EQ(contains_line(tree, "|Y="), !chi);
        EXPECT_EQ(contains_line(tree, "|Z="), regr);
        EXPECT_EQ(contains_line(tree, "|S="), regr);
        if (chi) continue;
        // Group 7 splits on level 4: drawn on the first page and opening the second.
        int pages = 0;
        for (size_t i = 1; i < l.records.size(); ++i)
            pages += l.records[i] == std::string(64, ' ') + "|" && l.records[i - 1] == "1";
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                                [](const std::string& s) { return s.find("|   Group 7   |") != std::string::npos; }),
                  2);
        EXPECT_TRUE(contains_line(tree, "|   Group 9   |"));
    }
}

}  // namespace
}  // namespace korva::jobtest::vizodu_job
