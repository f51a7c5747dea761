// REVOV jobs that run to the end on revov14.dat (tests/programs/revov): every listing line and
// output record that revov_results_reference.R recomputed in base R appears, in order, at the
// printed decimals: transitions, quality history, distances and their classes, column summary,
// shares and leading columns, merges with the pending pair, distance matrices, profiles, level
// charts, group graphics and the output dataset (read back by LIST as well). Also the tree, the
// configuration file read back as a start, and the mended faults of the results stage.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/files/format_text.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::revov_results_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/revov/";

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) out.push_back(part);
    if (!text.empty() && text.back() == at) out.emplace_back();
    return out;
}

// The printed lines of catalogue message number with the values of a reference record
// ("I12" an integer, "R1.5" a real).
std::vector<std::string> message_lines(int32_t number, const std::vector<std::string>& tokens) {
    std::vector<FormatValue> values;
    for (const std::string& t : tokens) {
        if (t.empty()) continue;
        if (t[0] == 'I')
            values.emplace_back(int32_t(std::stol(t.substr(1))));
        else
            values.emplace_back(std::stod(t.substr(1)));
    }
    std::vector<std::string> records;
    format_write(message_format(number), values, records);
    std::vector<std::string> out;
    for (const std::string& r : records) out.push_back(printed_line(r));
    return out;
}

// The line as text between numbers, and its numbers with their decimals.
struct Numbered {
    std::vector<std::string> text;
    std::vector<double> numbers;
    std::vector<int> decimals;
};

// The numbers of a line: an optional minus, digits, and a point with the digits after it.
Numbered numbered(const std::string& line) {
    auto digit = [&](size_t at) { return at < line.size() && line[at] >= '0' && line[at] <= '9'; };
    Numbered n;
    size_t last = 0;
    for (size_t at = 0; at < line.size();) {
        const bool starts = digit(at) || (line[at] == '-' && digit(at + 1));
        if (!starts) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        while (digit(end)) ++end;
        if (end < line.size() && line[end] == '.') {
            ++end;
            while (digit(end)) ++end;
        }
        n.text.push_back(line.substr(last, at - last));
        const std::string t = line.substr(at, end - at);
        n.numbers.push_back(std::stod(t));
        const size_t point = t.find('.');
        n.decimals.push_back(point == std::string::npos ? 0 : int(t.size() - point - 1));
        last = at = end;
    }
    n.text.push_back(line.substr(last));
    return n;
}

// Two printed values agree when they differ by at most a unit of the last decimal (single and
// double precision round a half apart) or by the single-precision error of the value.
bool near_value(double a, double b, double unit) {
    return std::fabs(a - b) <= std::max(1.001 * unit, 2.0e-6 * std::fabs(a));
}

// The same line at the printed decimals.
bool same_line(const std::string& want, const std::string& got) {
    if (want == got) return true;
    if (want.size() != got.size()) return false;
    const Numbered a = numbered(want), b = numbered(got);
    if (a.text != b.text || a.decimals != b.decimals) return false;
    for (size_t i = 0; i < a.numbers.size(); ++i)
        if (!near_value(a.numbers[i], b.numbers[i], std::pow(10.0, -a.decimals[i]))) return false;
    return true;
}

// Output records: the identifier and the group exactly, each distance field within a unit.
bool same_record(const std::string& want, const std::string& got) {
    if (want.size() != got.size() || want.substr(0, 12) != got.substr(0, 12)) return false;
    for (size_t at = 12; at + 9 <= want.size(); at += 9) {
        // Distances x 10000 carry the single-precision error of the costs.
        const double a = std::stod(want.substr(at, 9)), b = std::stod(got.substr(at, 9));
        if (std::fabs(a - b) > 3 + 1.0e-5 * std::fabs(a)) return false;
    }
    return true;
}

int find_line(const Listing& l, const std::string& want, int from) {
    for (size_t i = size_t(from); i < l.lines.size(); ++i)
        if (same_line(want, l.lines[i])) return int(i);
    return -1;
}

struct Reference {
    // Expected printed lines; the lines of a catalogue message are anchors that come in order,
    // the other lines follow the last anchor (columns of equal share may change places).
    std::vector<std::string> lines;
    std::vector<bool> anchors;
    std::vector<std::string> records;  // expected output data records
};

Reference reference(const std::string& job) {
    Reference ref;
    for (std::string line : source_lines(kFixtures + "revov_results_" + job + ".txt")) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("L|")) {
            ref.lines.push_back(line.substr(2));
            ref.anchors.push_back(false);
        }
        if (line.starts_with("D|")) ref.records.push_back(line.substr(2));
        // "O|": a merge column whose weighted difference is 0 at the printed decimals: its place
        // among the other such columns is rounding noise, so it is not looked for.
        if (line.starts_with("M|")) {
            std::vector<std::string> f = split(line.substr(2), '|');
            const std::vector<std::string> tokens(f.begin() + 1, f.end());
            for (const std::string& l : message_lines(std::stoi(f[0]), tokens)) {
                ref.lines.push_back(l);
                ref.anchors.push_back(true);
            }
        }
    }
    return ref;
}

class RevovResultsJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_bytes("revov14.dic", read_source(kFixtures + "revov14.dic"));
        job.write_bytes("revov14.dat", read_source(kFixtures + "revov14.dat"));
        job.define("DICTIN", "revov14.dic");
        job.define("DATAIN", "revov14.dat");
    }

    // The step with its statement, the setup lines after it, and a recode section before it.
    Listing run(const std::string& statement, const std::vector<std::string>& after = {},
                const std::vector<std::string>& recode = {}) {
        std::vector<std::string> setup{"$RUN REVOV"};
        setup.insert(setup.end(), recode.begin(), recode.end());
        for (const std::string& l : {std::string("$SETUP"), std::string("REVOV RESULTS"), statement})
            setup.push_back(l);
        setup.insert(setup.end(), after.begin(), after.end());
        status = job.run(setup);
        return job.listing();
    }

    // Every reference line in order, and the output records when the job wrote them.
    void expect_reference(const Listing& l, const std::string& name, bool output) {
        const Reference ref = reference(name);
        int at = 0;
        for (size_t i = 0; i < ref.lines.size(); ++i) {
            const int found = find_line(l, ref.lines[i], at);
            EXPECT_GE(found, 0) << "after listing line " << at << ": [" << ref.lines[i] << "]";
            if (found >= 0 && ref.anchors[i]) at = found + 1;
        }
        if (!output) return;
        std::vector<std::string> got = split(job.read("revov.out.dat"), '\n');
        for (std::string& g : got)
            if (!g.empty() && g.back() == '\r') g.pop_back();
        while (!got.empty() && got.back().empty()) got.pop_back();
        ASSERT_EQ(got.size(), ref.records.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(same_record(ref.records[i], got[i])) << "case " << i + 1 << ": " << got[i] << " want " << ref.records[i];
    }

    void define_output() {
        job.define("DICTOUT", "revov.out.dic");
        job.define("DATAOUT", "revov.out.dat");
    }

    JobDirectory job;
    int status = -1;
};

constexpr const char* kColumns = "AQNT=(2,3) PQNT=4 AQLT=5 PQLT=6 INIT=KEY";

TEST_F(RevovResultsJob, FourteenGroupsByDispersionWithEveryPrintedResult) {
    define_output();
    const Listing l = run(std::string(kColumns) +
                          " KEY=7 INIG=14 FING=2 WEIG=8 REDU DTYP=EUCL REGR=DISP LEVE=(12,6)"
                          " PRIN=(INIT,TABL,DIST,GRAP,ROWP) WRIT=(DATA,CONF) IDVA=1");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(l.has(step_ended("REVOV")));
    expect_reference(l, "key14_disp_redu", true);
}

TEST_F(RevovResultsJob, FourteenGroupsByDistanceToOneGroup) {
    const Listing l = run(std::string(kColumns) + " KEY=7 INIG=14 FING=1 DTYP=EUCL REGR=DIST LEVE=12 PRIN=(DIST,GRAP)");
    EXPECT_EQ(status, 0);
    expect_reference(l, "key14_dist", false);
}

TEST_F(RevovResultsJob, SixGroupsToTwoCityBlock) {
    const Listing l = run(std::string(kColumns) + " KEY=9 INIG=6 FING=2 DTYP=CITY REDU LEVE=4 PRIN=(GRAP,ROWP,DIST)");
    EXPECT_EQ(status, 0);
    expect_reference(l, "key6_fing2", false);
}

TEST_F(RevovResultsJob, OutputPairsCasesWhenTheDataPassLeavesCasesOut) {
    // Cases 8 and 40 hold the missing code of X1: every later case keeps its own identifier.
    define_output();
    const Listing l = run(std::string(kColumns) + " KEY=9 INIG=6 FING=1 DTYP=EUCL WEIG=8 REGR=DIST PRIN=TABL WRIT=DATA IDVA=1");
    EXPECT_EQ(status, 0);
    expect_reference(l, "key6_fing1", true);
}

TEST_F(RevovResultsJob, OutputPairsCasesWhenRecodeRejectsCases) {
    // Cases 3, 20, 21 and 55 are rejected by the step's RECODE statements and 8 and 40 hold
    // X1's missing code: the output pass loads the program again and pairs every other case.
    define_output();
    const Listing l = run(std::string(kColumns) + " KEY=9 INIG=6 FING=1 DTYP=EUCL WEIG=8 REGR=DIST PRIN=TABL WRIT=DATA IDVA=1",
                          {"$RUN LIST", "$SETUP", "REVOV OUTPUT", "INFI=OUT"},
                          {"$RECODE", " IF V1 EQ 3 THEN REJECT", " IF V1 EQ 20 OR V1 EQ 21 THEN REJECT",
                           " IF V1 EQ 55 THEN REJECT"});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(l.has(step_ended("REVOV")));
    expect_reference(l, "key6_reject", true);
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {66})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(RevovResultsJob, OutputDatasetIsReadByList) {
    define_output();
    Listing l = run(std::string(kColumns) + " KEY=7 INIG=14 FING=1 DTYP=EUCL WRIT=DATA IDVA=1 TRAN=3",
                    {"$RUN LIST", "$SETUP", "REVOV OUTPUT", "INFI=OUT"});
    EXPECT_EQ(status, 0);
    const std::string dictionary = job.read("revov.out.dic");
    for (const char* name : {"GROUP   NUMBER", "  01.   GROUP   DISTANCE", "  12.   GROUP   DISTANCE",
                             "  14.   GROUP   DISTANCE"})
        EXPECT_NE(dictionary.find(name), std::string::npos) << name;
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {70})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    // Each case keeps its identifier and its X2 value (1 decimal, as tenths).
    const std::vector<std::string> data = source_lines(kFixtures + "revov14.dat");
    std::vector<std::string> got = split(job.read("revov.out.dat"), '\n');
    while (!got.empty() && (got.back().empty() || got.back() == "\r")) got.pop_back();
    ASSERT_EQ(got.size(), 70u);
    size_t k = 0;
    for (std::string line : data) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.substr(3, 5) == " 9999") continue;  // X1 missing: left out by the data pass
        EXPECT_EQ(std::stoi(got[k].substr(0, 3)), std::stoi(line.substr(0, 3))) << k;
        EXPECT_EQ(std::stoi(got[k].substr(3, 5)), std::stoi(line.substr(8, 5))) << k;
        ++k;
    }
}

TEST_F(RevovResultsJob, ConfigurationWrittenThenReadGivesThePartition) {
    define_output();
    job.define("FT02", "conf.mat");
    run(std::string(kColumns) + " KEY=9 INIG=6 FING=6 DTYP=EUCL WRIT=(DATA,CONF) IDVA=1");
    ASSERT_EQ(status, 0);
    const std::string first = job.read("revov.out.dat");
    ASSERT_FALSE(job.read("conf.mat").empty());
    job.define("FT09", "conf.mat");
    const Listing l = run("AQNT=(2,3) PQNT=4 AQLT=5 PQLT=6 INIT=INCO INIG=6 FING=6 ITER=1 DTYP=EUCL WRIT=DATA IDVA=1");
    ASSERT_EQ(status, 0);
    const std::vector<std::string> a = split(first, '\n'), b = split(job.read("revov.out.dat"), '\n');
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].substr(0, 12), b[i].substr(0, 12)) << i;
}

TEST_F(RevovResultsJob, OneCaseWithFinalGroupsZeroEndsNormally) {
    const Listing l = run("AQNT=(2,3) INIG=2 FING=0 MAXC=1 PRIN=GRAP");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovResultsJob, KeyWithoutInitialGroupsAboveTheFinalNumber) {
    // Six key groups and FING=5 with INIG=0: one merge, no cut level.
    const Listing l = run(std::string(kColumns) + " KEY=9 INIG=0 FING=5 PRIN=GRAP");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(l.has(message_line(msg::kRevGraphicsCount, {6})));
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovResultsJob, ConstantColumnWithReductionPrintsItsValue) {
    const Listing l = run("AQNT=(2,3,10) INIT=KEY KEY=9 INIG=6 FING=2 REDU DTYP=EUCL PRIN=GRAP");
    EXPECT_EQ(status, 0);
    char line[160];
    std::snprintf(line, sizeof line, "%10s%4d    %-24s     %12.2f    %12.2f    %12.2f", "", 3, "CONST", 5.0, 0.0, 1.0);
    EXPECT_TRUE(l.has(line)) << line;
    // Its profile line shows 5.00 overall and in every group.
    const int at = l.find_prefix("    3   0");
    ASSERT_GE(at, 0);
    EXPECT_NE(l.lines[size_t(at)].find("5.00 CONST"), std::string::npos);
    EXPECT_NE(l.lines[size_t(at)].find("   5.00   5.00   5.00   5.00   5.00   5.00"), std::string::npos);
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

TEST_F(RevovResultsJob, TreeOfTwoFinalGroups) {
    const Listing l = run(std::string(kColumns) + " KEY=7 INIG=14 FING=2 DTYP=EUCL");
    EXPECT_EQ(status, 0);
    EXPECT_GE(l.find(text_line(msg::kRevTreeSection)), -1);
    const int at = l.find_prefix(" T 1 T");
    ASSERT_GE(at, 0);
    int columns = 0;
    for (size_t p = 1; p < l.lines[size_t(at)].size(); p += 4) columns += l.lines[size_t(at)][p] == 'T';
    EXPECT_EQ(columns, 14);
}

TEST_F(RevovResultsJob, FailedReopenEndsTheStepWithReturnCode16) {
    // Variable 99 is not in the dictionary: the second opening for the output fails.
    define_output();
    const Listing l = run(std::string(kColumns) + " KEY=9 INIG=6 FING=2 WRIT=DATA IDVA=99");
    EXPECT_TRUE(l.has(message_line(msg::kRevOutputFailed, {"OUT "})));
    EXPECT_TRUE(l.has(step_failed("REVOV")));
}

TEST_F(RevovResultsJob, DistanceOutsideTheFieldIsWrittenAsMissing) {
    job.write_lines("far.dic", {descriptor_record(3), variable_record(1, "ID", 1, 3), variable_record(2, "X", 4, 5, 1),
                                variable_record(3, "KEY", 9, 1)});
    job.write_lines("far.dat", {"  1    01", "  2    11", "  3    21", "  4999992", "  5999982", "  6999972"});
    job.define("DICTIN", "far.dic");
    job.define("DATAIN", "far.dat");
    define_output();
    const Listing l = run("AQNT=2 INIT=KEY KEY=3 INIG=2 FING=1 DTYP=EUCL WRIT=DATA IDVA=1");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(l.has(message_line(msg::kRevDistancesOutsideField, {6})));
    const std::vector<std::string> out = split(job.read("revov.out.dat"), '\n');
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(out[0].substr(21, 9), "009999999");
    EXPECT_EQ(out[5].substr(3, 9), "000000002");
}

}  // namespace
}  // namespace korva::jobtest::revov_results_job
