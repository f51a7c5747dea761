// ZOVURUZ jobs on the fixtures of tests/programs/zovuruz, written with the listing lines and
// output records they must give by zovuruz_reference.R (base R and MASS): the statistics, the
// selection order, the functions and classification tables of every step, the final
// classification, the canonical functions, the plot and the output dataset a LIST step reads;
// the parameter and data errors; values far from zero, scores beyond the output field, many
// variables, and that no work file stays behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::zovuruz_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/zovuruz/";

std::vector<std::string> fixture_lines(const std::string& name) {
    std::vector<std::string> lines = source_lines(kFixtures + name);
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return lines;
}

const std::string kTwo = "IDVA=1 SAVA=2 BASA=1 TESA=2 ANSA=3 GRVA=3 GR01=1 GR02=2";
const std::string kFour = "IDVA=1 SAVA=2 BASA=1 TESA=2 ANSA=3 GRVA=3 GR01=1 GR02=2 GR03=3 GR04=4";

class ZovuruzJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        for (const std::string name : {"two", "four", "far", "lower", "wide"}) {
            job.write_bytes(name + ".dic", read_source(kFixtures + name + ".dic"));
            job.write_bytes(name + ".dat", read_source(kFixtures + name + ".dat"));
        }
        use("two", "IN");
        use("four", "FOUR");
        use("far", "FAR");
        use("lower", "LOW");
        use("wide", "WIDE");
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
    }

    void use(const std::string& dataset, const std::string& suffix) {
        job.define("DICT" + suffix, dataset + ".dic");
        job.define("DATA" + suffix, dataset + ".dat");
    }

    // A ZOVURUZ step with one parameter statement, then the further setup lines.
    Listing run(const std::string& statement, const std::vector<std::string>& after = {}) {
        std::vector<std::string> setup = {"$RUN ZOVURUZ", "$SETUP", "DISCRIMINANT TEST", statement};
        setup.insert(setup.end(), after.begin(), after.end());
        before_ = files();
        job.run(setup);
        return job.listing();
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(job.path()))
            names.insert(e.path().filename().string());
        return names;
    }

    // The files the run added besides the listing, the output dataset and the job's own.
    std::vector<std::string> left_behind() const {
        static const std::set<std::string> kKept = {"ft06.tmp",  "out.dic", "out.dat", "KORVA.DEF",
                                                     "console.txt", "job.set", "parm.tmp", "run.log"};
        std::vector<std::string> added;
        for (const std::string& f : files())
            if (!before_.count(f) && !kKept.count(f))
                added.push_back(f);
        return added;
    }

    std::vector<std::string> output_records() const {
        std::vector<std::string> lines;
        std::string text = job.read("out.dat");
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string l = text.substr(at, end - at);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
            at = end + 1;
        }
        return lines;
    }

    JobDirectory job;
    std::set<std::string> before_;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The printed line and R's agree at the printed decimals: the same words, numbers with the same
// decimals at most one unit of the last apart (R's values are exact, the program reads 4-byte
// reals, so a value on a rounding boundary may fall either way).
bool same_at_printed_decimals(const std::string& got, const std::string& want) {
    if (got.size() != want.size()) return false;
    const std::vector<std::string> g = words(got), w = words(want);
    if (g.size() != w.size()) return false;
    for (size_t i = 0; i < g.size(); ++i) {
        if (g[i] == w[i]) continue;
        const size_t point = w[i].find('.');
        if (point == std::string::npos || g[i].find('.') != point + g[i].size() - w[i].size())
            return false;
        try {
            const double unit = std::pow(10.0, -double(w[i].size() - point - 1));
            if (std::fabs(std::stod(g[i]) - std::stod(w[i])) > 1.001 * unit) return false;
        } catch (...) {
            return false;
        }
    }
    return true;
}

int find_line(const Listing& l, const std::string& line, int from) {
    const int exact = l.find(line, from);
    if (exact >= 0) return exact;
    for (int i = from; i < int(l.lines.size()); ++i)
        if (same_at_printed_decimals(l.lines[size_t(i)], line)) return i;
    return -1;
}

// Every wanted line in order; "LOWERED" stands for the lowered-percentage message, "FINAL"
// marks where the final results start.
void expect_in_order(const Listing& l, const std::vector<std::string>& want, int32_t lowered) {
    int at = 0;
    for (const std::string& w : want) {
        if (w == "FINAL") continue;
        const std::string line = w == "LOWERED" ? message_line(lowered) : w;
        const int found = find_line(l, line, at);
        EXPECT_GE(found, 0) << "not found after line " << at << ": '" << line << "'";
        if (found >= 0) at = found + 1;
    }
}

// Output records of more than two groups: the groups and sample type exactly, the two scores
// (7 columns, 4 decimals) to their last decimal, as the 4-byte reals of the record hold them.
void expect_multi_records(const std::vector<std::string>& got, const std::vector<std::string>& want,
                          size_t id_width) {
    ASSERT_EQ(got.size(), want.size());
    const size_t scores = id_width + 21;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), want[i].size()) << got[i];
        EXPECT_EQ(got[i].substr(0, scores), want[i].substr(0, scores));
        for (size_t at = scores; at < got[i].size(); at += 7) {
            const long g = std::stol(got[i].substr(at, 7)), w = std::stol(want[i].substr(at, 7));
            EXPECT_LE(std::labs(g - w), 1) << got[i] << " / " << want[i];
        }
    }
}

void expect_no_work_files(const std::vector<std::string>& left) {
    EXPECT_TRUE(left.empty()) << "left behind: " << (left.empty() ? "" : left.front());
}

// Two groups without weights: statistics, every step, the final classification of all three
// samples with PRIN=GROU, and the output dataset as the later LIST reads it.
TEST_F(ZovuruzJob, TwoGroupsMatchReference) {
    const Listing l = run(kTwo + " VARS=(5,6,7,8) PRIN=GROU WRIT=DATA TRAN=(1)",
                          {"$RUN LIST", "$SETUP", "OUTPUT", "INFI=OUT"});
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    expect_in_order(l, fixture_lines("two_unweighted.want"), msg::kZovTwoLowered);
    EXPECT_EQ(output_records(), fixture_lines("two_unweighted.out"));
    expect_no_work_files(left_behind());
}

TEST_F(ZovuruzJob, TwoGroupsWeighted) {
    const Listing l = run(kTwo + " WEIG=4 VARS=(5,6,7,8) PRIN=GROU");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("two_weighted.want"), msg::kZovTwoLowered);
}

// The third step classifies fewer cases than the second: the second's final classification
// comes first, the steps go on.
TEST_F(ZovuruzJob, LoweredPercentagePrintsThePreviousStep) {
    const Listing l = run("INFI=LOW GRVA=3 GR01=1 GR02=2 VARS=(5,6,7,8) STEP=4");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    const std::vector<std::string> want = fixture_lines("two_lowered.want");
    ASSERT_NE(std::find(want.begin(), want.end(), "LOWERED"), want.end());
    expect_in_order(l, want, msg::kZovTwoLowered);
    EXPECT_LT(l.find(message_line(msg::kZovTwoLowered)), l.find(" Step   3"));
}

// A variable that splits the groups: the first step classifies every case, the steps stop.
TEST_F(ZovuruzJob, CompleteSeparationStops) {
    const Listing l = run(kTwo + " VARS=(13,5,6)");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("two_split.want"), msg::kZovTwoLowered);
    EXPECT_FALSE(l.has(" Step   2"));
    EXPECT_TRUE(l.has(message_line(msg::kZovTwoSingle)));
}

// Four groups: selection by the trace criterion, tables by the distances with the total
// covariance, canonical functions and scores, the plot and the output dataset.
TEST_F(ZovuruzJob, FourGroupsMatchReference) {
    const Listing l = run("INFI=FOUR " + kFour + " VARS=(5,6,7,8,9) WRIT=DATA TRAN=(1)",
                          {"$RUN LIST", "$SETUP", "OUTPUT", "INFI=OUT"});
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    expect_in_order(l, fixture_lines("four_unweighted.want"), msg::kZovMultiLowered);
    expect_multi_records(output_records(), fixture_lines("four_unweighted.out"), 3);
    expect_no_work_files(left_behind());

    // The plot: the smallest first score in column 2, the largest in 99 of the 100 cells.
    const int top = l.find(message_line(msg::kZovPlotTitle));
    ASSERT_GE(top, 0);
    int first_row = -1;
    for (int i = top; i < int(l.lines.size()); ++i)
        if (l.lines[size_t(i)].find("+.........+") != std::string::npos) {
            first_row = i + 1;
            break;
        }
    ASSERT_GT(first_row, 0);
    std::string used(100, ' ');
    for (int r = 0; r < 55; ++r) {
        std::string row = l.records.empty() ? "" : l.lines[size_t(first_row + r)];
        row.resize(125, ' ');
        ASSERT_EQ(row[12], '.') << row;
        for (int c = 0; c < 100; ++c)
            if (row[size_t(13 + c)] != ' ') used[size_t(c)] = 'x';
    }
    EXPECT_EQ(used[0], ' ');
    EXPECT_EQ(used[1], 'x');
    EXPECT_EQ(used[98], 'x');
    EXPECT_EQ(used[99], ' ');
}

TEST_F(ZovuruzJob, FourGroupsWeighted) {
    const Listing l = run("INFI=FOUR " + kFour + " WEIG=4 VARS=(5,6,7,8,9)");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("four_weighted.want"), msg::kZovMultiLowered);
}

// One step: one function, no second eigenvalue or function, no plot.
TEST_F(ZovuruzJob, FourGroupsOneStep) {
    const Listing l = run("INFI=FOUR " + kFour + " VARS=(5,6,7,8,9) STEP=1");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("four_step1.want"), msg::kZovMultiLowered);
    EXPECT_EQ(l.find_prefix(" Second eigenvalue"), -1);
    EXPECT_EQ(l.find_prefix(" Coefficients of the second"), -1);
    EXPECT_EQ(l.find(message_line(msg::kZovPlotTitle)), -1);
}

// Values near 2000 and 10000 keep their deviations.
TEST_F(ZovuruzJob, ValuesFarFromZeroKeepTheirSpread) {
    const Listing l = run("INFI=FAR IDVA=1 GRVA=2 GR01=1 GR02=2 VARS=(3,4) STEP=1");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("far_two.want"), msg::kZovTwoLowered);
}

// Raw scores near 10000 do not fit the output field: the missing code, a warning, every case.
TEST_F(ZovuruzJob, ScoresBeyondTheFieldAreMissing) {
    const Listing l = run("INFI=FAR IDVA=1 GRVA=2 GR01=1 GR02=2 GR03=3 VARS=(3,4) WRIT=DATA TRAN=(1)");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    const int outside = std::stoi(fixture_lines("far_scores.count").at(0));
    EXPECT_TRUE(l.has(message_line(msg::kZovScoresOutside, {outside})));
    expect_multi_records(output_records(), fixture_lines("far_scores.out"), 3);
}

// 210 variables, three steps, with the work size raised.
TEST_F(ZovuruzJob, ManyVariables) {
    const Listing l = run("INFI=WIDE GRVA=1 GR01=1 GR02=2 GR03=3 VARS=(2-211) STEP=3 MEMO=200000");
    ASSERT_TRUE(l.has(step_ended("ZOVURUZ")));
    expect_in_order(l, fixture_lines("wide.want"), msg::kZovMultiLowered);
    expect_no_work_files(left_behind());
}

TEST_F(ZovuruzJob, CaseLimitZeroChecksOnly) {
    const Listing l = run(kTwo + " VARS=(5,6) MAXC=0 WRIT=DATA");
    EXPECT_TRUE(l.has(step_ended("ZOVURUZ")));
    EXPECT_TRUE(l.has(message_line(msg::kZovNoCases)));
    expect_no_work_files(left_behind());
}

struct ErrorCase {
    const char* label;
    std::string statement;
    int32_t message;
    std::vector<FormatValue> items;
};

// Each error: its message, return code 16, and the next step runs.
TEST_F(ZovuruzJob, ErrorsFailTheStep) {
    const std::string two = "IDVA=1 SAVA=2 BASA=1 TESA=2 ANSA=3 GRVA=3 ";
    const std::vector<ErrorCase> cases = {
        {"overlapping ranges", two + "GR01=(1,3) GR02=(2,5) VARS=(5,6)", msg::kZovOverlap, {1, 2}},
        {"empty range", two + "GR01=(4,4) GR02=2 VARS=(5,6)", msg::kZovEmptyRange, {1}},
        {"one group", two + "GR01=1 VARS=(5,6)", msg::kZovTooFewGroups, {}},
        {"no group variable", "GR01=1 GR02=2 VARS=(5,6)", msg::kZovNoGroupVariable, {}},
        {"no variables", two + "GR01=1 GR02=2", msg::kZovNoVariables, {}},
        {"variable twice", two + "GR01=1 GR02=2 VARS=(5,6,5)", msg::kZovTwice, {}},
        {"alphabetic variable", two + "GR01=1 GR02=2 VARS=(5,11)", msg::kZovAlphabetic, {}},
        {"all weights 0", two + "GR01=1 GR02=2 VARS=(5,6) WEIG=12", msg::kZovNoWeight, {}},
        {"empty group", two + "GR01=1 GR02=7 VARS=(5,6)", msg::kZovTwoEmptyGroup, {2}},
        {"empty group of three", two + "GR01=1 GR02=2 GR03=7 VARS=(5,6)", msg::kZovMultiEmptyGroup, {3}},
        {"constant variable", two + "GR01=1 GR02=2 VARS=(10,5)", msg::kZovTwoConstant, {}},
        {"constant in every group", two + "GR01=1 GR02=2 GR03=9 VARS=(10,5)", msg::kZovMultiConstant, {}},
        {"equal variables", two + "GR01=1 GR02=2 VARS=(5,9)", msg::kZovSingular, {}},
        {"small work size", two + "GR01=1 GR02=2 VARS=(5,6,7,8) MEMO=100", msg::kZovMemoryTwo, {119, 100}},
        {"small work size, four groups",
         "INFI=FOUR IDVA=1 SAVA=2 BASA=1 TESA=2 ANSA=3 GRVA=3 GR01=1 GR02=2 GR03=3 GR04=4 "
         "VARS=(5,6,7,8,9) MEMO=100",
         msg::kZovMemoryMulti, {477, 100}},
        {"transferred twice", two + "GR01=1 GR02=2 VARS=(5,6) WRIT=DATA TRAN=(1,1)",
         msg::kZovTransferTwice, {}},
        {"no basic sample", "SAVA=2 GRVA=3 GR01=1 GR02=2 VARS=(5,6)", msg::kZovNoBasicSample, {}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Listing l = run(c.statement, {"$RUN LIST", "$SETUP", "NEXT STEP", "MAXC=1"});
        std::vector<std::string> lines;
        std::vector<FormatValue> items(c.items.begin(), c.items.end());
        EXPECT_TRUE(l.has(step_failed("ZOVURUZ")));
        EXPECT_TRUE(l.has(step_ended("LIST")));
        std::string want;
        switch (items.size()) {
            case 0: want = message_line(c.message); break;
            case 1: want = message_line(c.message, {items[0]}); break;
            default: want = message_line(c.message, {items[0], items[1]}); break;
        }
        EXPECT_TRUE(l.has(want)) << want;
        expect_no_work_files(left_behind());
    }
}

}  // namespace
}  // namespace korva::jobtest::zovuruz_job
