// REGRESSN jobs: standard fits (plain, weighted, with dummies, through the origin) against R
// and PSPP, stepwise and descending sequences against an R loop over F tests, residuals with
// Durbin-Watson and the residual dataset read back by LIST, matrix files written and read back
// (also PEARSON's), the one-predictor case, the statement errors, and sums about a shift. The
// values come from engine/programs/regression/regressn/testdata/regressn_reference.R and
// pspp_reference.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/dictionary_lines.h"
#include "platform/line_ends.h"

namespace korva::jobtest::regressn_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

// The blocks are built once, on the first call, from the entries that the two included files put
// into one initialiser list. A label must be unique over both files, since a map keeps one block
// per key. A label that is in neither makes at() throw, so a mistyped label fails the test instead
// of comparing with nothing.
const Block& reference(const std::string& label) {
    static const std::map<std::string, Block> all = {
#include "engine/programs/regression/regressn/testdata/regressn_reference.inc"
#include "engine/programs/regression/regressn/testdata/pspp_reference.inc"
    };
    // The reference stays valid for the whole run because the map is static. A test that wants to
    // change a block has to take a copy.
    return all.at(label);
}

// Agreement at printed precision: decimals digits after the point.
void expect_printed(double got, double want, int decimals, const std::string& what) {
    // Half a unit of the last printed digit, a little slack for exact halves, and a relative part
    // for large numbers. For 0.36 at 6 decimals this gives 5e-7 + 1e-9 + 7.2e-8, about 5.7e-7; for
    // 50000 at 4 decimals the relative part, 0.01, outweighs the half unit of 0.00005.
    const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-9 + 2e-7 * std::fabs(want);
    EXPECT_NEAR(got, want, tolerance) << what;
}

// The printed lines, for a failure's message.
std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

// Index of the first printed line holding text, -1 when none.
int line_with(const Listing& l, const std::string& text) {
    for (size_t k = 0; k < l.lines.size(); ++k)
        if (l.lines[k].find(text) != std::string::npos) return int(k);
    return -1;
}

// The lines from the first one holding text on, as a listing of their own.
Listing from_line_with(const Listing& l, const std::string& text) {
    // A text that is not found gives an empty listing, in which results() finds no heading and so
    // returns empty maps. Regressions are numbered from 1 again in each step, so a later step is
    // read by cutting the listing at its title first.
    Listing out;
    const int at = line_with(l, text);
    if (at >= 0) out.lines.assign(l.lines.begin() + at, l.lines.end());
    return out;
}

std::string trimmed(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    // For a string of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase is
    // still valid and leaves an empty string.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The results of one printed equation: the summary lines and the coefficient rows by label
// ("3" for V3, "4-2" for the dummy of V4 code 2).
struct Results {
    // Keyed by the short names in kSummary. A value printed as asterisks is stored as NaN, which
    // fails a later EXPECT_NEAR.
    std::map<std::string, double> summary;
    // The numbers of a row stay in printed column order: b, its standard error, beta, its standard
    // error, partial, part, t and the relation to the others, as expect_fit names them.
    std::map<std::string, Numbers> rows;
    std::vector<std::string> order;  // row labels in printed order
};

// The order must be that of the printed lines. results() searches only for the first label and
// takes the other eight by their distance from it, so a line added to the printed summary needs an
// entry at the same place here, and the loop bound and the row offset in results() must change
// with it.
const char* const kSummary[][2] = {
    {"se", " Standard error of estimate"}, {"f", " F ratio"},
    {"r", " Multiple R"},                  {"adjr", " Adjusted multiple R"},
    {"r2", " R squared"},                  {"adjr2", " Adjusted R squared"},
    {"det", " Determinant"},               {"df", " Degrees of freedom"},
    {"constant", " Constant term"},
};

// The equation printed last in regression number (from 1), or from line from on.
Results results(const Listing& l, int number) {
    Results out;
    // The number is right-justified in four columns, so number 1 looks for " Regression   1".
    int at = l.find(" Regression" + right(number, 4));
    if (at < 0) return out;
    // The heading of the next regression bounds the search; when there is none, the search runs to
    // the end of the listing given.
    const int end = l.find(" Regression" + right(number + 1, 4), at + 1);
    int last = -1;
    // Each hit overwrites the one before, so of the several equations a stepwise listing can
    // print, the last one is kept.
    for (int k = at; k < (end < 0 ? int(l.lines.size()) : end); ++k)
        if (l.lines[size_t(k)].rfind(kSummary[0][1], 0) == 0) last = k;
    // With no equation found the maps stay empty. Callers therefore check the size of rows or
    // summary before using at(), which would throw.
    if (last < 0) return out;
    for (int k = 0; k < 9; ++k) {
        const std::string& line = l.lines[size_t(last + k)];
        // The value starts at the 40th column, after the label. Cutting the label off first keeps
        // any digit or hyphen in it from being read as a number; a line shorter than 39 characters
        // makes substr throw.
        const Numbers n = numbers_of(line.substr(39));
        // A field of asterisks holds no number.
        out.summary[kSummary[k][0]] = n.empty() ? std::nan("") : n[0];
    }
    // The nine summary lines are last to last + 8 and one more line is passed over, so the
    // coefficient rows start at last + 10.
    for (int k = last + 10; k < int(l.lines.size()); ++k) {
        const std::string& line = l.lines[size_t(k)];
        // The table has no closing mark, so it ends at the first line that is short or has
        // something other than digits, blanks and hyphens in its first ten columns. When no such
        // character exists the search gives npos, which is not below 10, and the row is kept.
        if (line.size() < 20 || line.find_first_not_of(" 0123456789-") < 10) break;
        const std::string label = trimmed(line.substr(0, 10));
        // A line with a blank label also ends the table, so a row without a variable number is
        // never stored under an empty key.
        if (label.empty() || label.find_first_not_of("0123456789- ") != std::string::npos) break;
        std::string key = label;
        // Blanks inside a label go as well, so a code padded as "4- 2" gets the key "4-2" that the
        // tests use.
        std::erase(key, ' ');
        // These 88 columns hold the eight values of a row. A value printed as asterisks gives no
        // number, so the row comes out shorter and the size check in expect_fit reports it.
        out.rows[key] = numbers_of(line.substr(11, 88));
        out.order.push_back(key);
    }
    return out;
}

// Compares an equation with an R block of one coefficient per predictor in labels' order.
void expect_fit(const Results& got, const Block& want, const std::vector<std::string>& labels,
                const std::string& what) {
    // This check comes first for two reasons: it catches a predictor too many as well as one too
    // few, and it returns before the at() calls below can throw on an equation that was not found.
    // It leaves only this function; the calling test goes on.
    ASSERT_EQ(got.rows.size(), labels.size()) << what;
    // Each name is a key both in kSummary and in the R block, paired with the decimals compared.
    // The determinant is read by results() but is not compared here.
    const std::pair<const char*, int> summary[] = {{"se", 6}, {"f", 4},    {"r", 6},  {"adjr", 6},
                                                   {"r2", 6}, {"adjr2", 6}, {"df", 0}, {"constant", 6}};
    for (const auto& [key, decimals] : summary)
        expect_printed(got.summary.at(key), want.at(key).at(0), decimals, what + " " + key);
    // The position in this array is the position of the value in the printed row, so the order is
    // part of the check: the c-th number printed is compared with the block's column of the c-th
    // name.
    const char* const columns[] = {"b", "seb", "beta", "sebeta", "partial", "part", "tvalue", "others"};
    for (size_t j = 0; j < labels.size(); ++j) {
        const Numbers& row = got.rows.at(labels[j]);
        // A short row would shift the later values to the wrong columns, so the comparison stops
        // here unless all eight were read.
        ASSERT_EQ(row.size(), 8u) << what << " " << labels[j];
        for (size_t c = 0; c < 8; ++c)
            expect_printed(row[c], want.at(columns[c]).at(j), 4,
                           what + " " + labels[j] + " " + columns[c]);
    }
}

// The names in.dic and in.dat are fixed, so a JobDirectory holds one input dataset at a time. Both
// definitions must be in place before the job is run.
void write_dataset(JobDirectory& job, const std::vector<std::string>& dictionary,
                   const std::vector<std::string>& data) {
    job.write_lines("in.dic", dictionary);
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// V1 id, V2 y (MD1 99999.99), V3 x1, V4 g, V5 x2, V6 x3, V7 w, V8 x4, V9 h, V10 a copy of x1,
// V11 two letters; the case of id missing_id has its y missing.
void write_reference_dataset(JobDirectory& job, int missing_id) {
    const Block& b = reference("data");
    std::vector<std::string> data;
    for (size_t k = 0; k < b.at("id").size(); ++k) {
        const int id = int(b.at("id")[k]);
        // The missing value is the field's seven nines, equal to the MD1 code on V2's dictionary
        // record below. Other values are written without a decimal point, the dictionary giving
        // the decimals: 12.34 becomes 1234 here and is read back as 12.34.
        const long y = id == missing_id ? 9999999L : std::lround(b.at("y")[k] * 100);
        // A record has 4+7+5+1+5+5+1+5+1+5+2 = 41 characters, so it fits with its closing null.
        // The widths in the format must agree with the start and width in each t_record below: a
        // field made wider here moves every later start there.
        char line[48];
        std::snprintf(line, sizeof line, "%4d%7ld%5ld%1d%5ld%5ld%1d%5ld%1d%5ldAB", id, y,
                      std::lround(b.at("x1")[k] * 10), int(b.at("g")[k]),
                      std::lround(b.at("x2")[k] * 10), std::lround(b.at("x3")[k] * 10),
                      int(b.at("w")[k]), std::lround(b.at("x4")[k] * 10), int(b.at("h")[k]),
                      std::lround(b.at("x1")[k] * 10));
        data.push_back(line);
    }
    // The fields follow each other without gaps, from the id in columns 1-4 to the letters in
    // columns 40-41. V10 repeats V3 so that tests can ask for predictors that depend on each other
    // exactly, and V11 serves the test of an alphabetic predictor.
    write_dataset(job,
                  {descriptor(1, 11), t_record(1, "IDENT", 1, 4),
                   t_record(2, "YVALUE", 5, 7, "2", "", "9999999"), t_record(3, "XA", 12, 5, "1"),
                   t_record(4, "GROUP", 17, 1), t_record(5, "XB", 18, 5, "1"),
                   t_record(6, "XC", 23, 5, "1"), t_record(7, "WEIGHT", 28, 1),
                   t_record(8, "XD", 29, 5, "1"), t_record(9, "HALF", 34, 1),
                   t_record(10, "XACOPY", 35, 5, "1"), t_record(11, "LETTERS", 40, 2, "", "1")},
                  data);
}

// The statements go in after the title unchanged, so they may themselves hold further $RUN cards
// and make a job of several steps. The status of the run is not looked at; callers judge a step by
// its messages in the listing.
Listing run_in(JobDirectory& job, const std::vector<std::string>& statements) {
    std::vector<std::string> setup = {"$RUN REGRESSN", "$SETUP", "REGRESSION TEST"};
    setup.insert(setup.end(), statements.begin(), statements.end());
    job.run(setup);
    return job.listing();
}

class RegressnJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // The ids run from 101 to 140, so the default of 0 matches no case and every y is present.
    void reference_dataset(int missing_id = 0) { write_reference_dataset(job, missing_id); }
    void dataset(const std::vector<std::string>& dictionary, const std::vector<std::string>& data) {
        write_dataset(job, dictionary, data);
    }
    Listing run(const std::vector<std::string>& statements) { return run_in(job, statements); }

    // The regression of y on x1-x4 with the residual dataset and prints, then a LIST of the
    // dataset; the case of id missing_id has y missing.
    Listing run_with_list(int missing_id, const std::string& global, const std::string& prints) {
        // The dataset and the two output files must be defined before the run. LIST reaches the
        // new dataset through INFI=OUT, so one listing holds both the residuals printed by
        // REGRESSN and the records as another program reads them.
        reference_dataset(missing_id);
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
        const Listing l = run({global, "DEPV=2 VARS=(V3,V5,V6,V8) WRIT=RESI " + prints,
                               "$RUN LIST", "$SETUP", "RESIDUALS", "INFI=OUT"});
        EXPECT_TRUE(l.has(step_ended("REGRESSN")));
        EXPECT_TRUE(l.has(step_ended("LIST")));
        return l;
    }

    // A new fixture object, and so a new directory, is made for each test. Several runs within one
    // test share it, which lets a loop write the dataset once.
    JobDirectory job;
};

TEST_F(RegressnJob, StandardFitsAgreeWithR) {
    reference_dataset();
    const std::vector<std::string> four = {"3", "5", "6", "8"};
    // The label names the R block, the statements follow the title card, and rows gives the
    // printed labels in the order in which the block holds its coefficients.
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        std::vector<std::string> rows;
    } cases[] = {
        {"plain", {"INFI=IN", "DEPV=2 VARS=(V3,V5,V6,V8)"}, four},
        {"weighted", {"WEIG=7", "DEPV=2 VARS=(V3,V5,V6,V8)"}, four},
        {"dummies", {"CATE", "V4(1-3),V9(2)", "DEPV=2 VARS=(V3,V4,V5,V9)"},
         {"4-1", "4-2", "4-3", "9-2", "3", "5"}},
        {"origin", {"INFI=IN", "DEPV=2 CONS=0 VARS=(V3,V5,V6)"}, {"3", "5", "6"}},
        {"origin-weighted", {"WEIG=7", "DEPV=2 CONS=0 VARS=(V3,V5,V6)"}, {"3", "5", "6"}},
    };
    for (const Case& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        ASSERT_TRUE(l.has(step_ended("REGRESSN"))) << c.label;
        const Results got = results(l, 1);
        // The dummies come first in the master list; R's columns are x1, g1-g3, x2, h2.
        Block want = reference(c.label);
        if (std::string(c.label) == "dummies") {
            // Each entry is the place in R's order of the next printed label: 4-1, 4-2, 4-3 are
            // places 1 to 3, 9-2 is place 5, 3 is place 0 and 5 is place 4.
            const std::vector<size_t> from_r = {1, 2, 3, 5, 0, 4};
            for (auto& [key, values] : want) {
                // Only the coefficient columns have six values. Single values such as r2 or the
                // constant have no order to change, and indexing them by from_r would run past
                // their end.
                if (values.size() != 6) continue;
                Numbers reordered;
                for (size_t k : from_r) reordered.push_back(values[k]);
                values = reordered;
            }
        }
        expect_fit(got, want, c.rows, c.label);
    }
}

// A second program's output is the yardstick here, with fewer decimals compared than for the R
// blocks: 3, and 2 for F.
TEST_F(RegressnJob, PlainFitAgreesWithPspp) {
    reference_dataset();
    const Listing l = run({"INFI=IN", "DEPV=2 VARS=(V3,V5,V6,V8)"});
    const Results got = results(l, 1);
    const Block& want = reference("pspp-plain");
    expect_printed(got.summary.at("r2"), want.at("r2")[0], 3, "R2");
    expect_printed(got.summary.at("se"), want.at("se")[0], 3, "SE");
    expect_printed(got.summary.at("f"), want.at("f")[0], 2, "F");
    // The PSPP block keeps the constant as the first entry of its coefficient lists, so the
    // predictors start at j + 1 below.
    expect_printed(got.summary.at("constant"), want.at("b")[0], 3, "constant");
    const char* rows[] = {"3", "5", "6", "8"};
    for (size_t j = 0; j < 4; ++j) {
        expect_printed(got.rows.at(rows[j])[0], want.at("b")[j + 1], 3, rows[j]);
        expect_printed(got.rows.at(rows[j])[1], want.at("seb")[j + 1], 3, rows[j]);
        expect_printed(got.rows.at(rows[j])[2], want.at("beta")[j + 1], 3, rows[j]);
    }
}


// The moves of a stepwise listing: +variable for an entry, -variable for a removal.
Numbers moves(const Listing& l) {
    Numbers out;
    for (const std::string& line : l.lines) {
        if (line.rfind(" Step", 0) != 0 || line.find(": variable") == std::string::npos) continue;
        // The variable number is taken from the six columns after the ten characters of ":
        // variable"; reading on to the end of the line could pick up other numbers. A removal of
        // variable 8 gives -8.
        const Numbers n = numbers_of(line.substr(line.find(": variable") + 10, 6));
        const bool removed = line.find(" removed") != std::string::npos;
        out.push_back(removed ? -n.at(0) : n.at(0));
    }
    return out;
}

// The sequence of entries and removals is compared as well as the final equation, since two
// different paths can end in the same set of predictors. FINR is at or above FOUT in all three
// statements; the error table below shows that METH=STEP with FINR=2 and FOUT=3 is refused.
TEST_F(RegressnJob, StepwiseAndDescendingFollowTheFTests) {
    reference_dataset();
    // In "step" V8 is offered but is not in the final equation; with FORC=(V8) it stays, which is
    // why only that case lists a row "8".
    struct Case {
        const char* label;
        std::string statement;
        std::vector<std::string> rows;  // in R's coefficient order
    } cases[] = {
        {"step", "DEPV=2 METH=STEP FINR=4 FOUT=3.9 PRIN=STEP VARS=(V3,V4,V5,V6,V8)",
         {"3", "4-1", "4-2", "4-3", "5", "6"}},
        {"step-forced", "DEPV=2 METH=STEP FINR=4 FOUT=3.9 FORC=(V8) VARS=(V3,V4,V5,V6,V8)",
         {"3", "4-1", "4-2", "4-3", "5", "6", "8"}},
        {"desc", "DEPV=2 METH=DESC FINR=1000000 FOUT=4 VARS=(V3,V4,V5,V6,V8)",
         {"3", "4-1", "4-2", "4-3", "5", "6"}},
    };
    for (const Case& c : cases) {
        const Listing l = run({"CATE", "V4(1-3)", c.statement});
        ASSERT_TRUE(l.has(step_ended("REGRESSN"))) << c.label;
        const Block& want = reference(c.label);
        // The whole vectors are compared, so a move too many, a move missing or two moves
        // exchanged all fail.
        EXPECT_EQ(moves(l), want.at("moves")) << c.label;
        const Results got = results(l, 1);
        // The size check makes sure that no predictor beyond the expected ones is left in the
        // equation, which the lookups by label below would not notice.
        ASSERT_EQ(got.rows.size(), c.rows.size()) << c.label;
        for (size_t j = 0; j < c.rows.size(); ++j)
            expect_printed(got.rows.at(c.rows[j])[0], want.at("b")[j], 4, c.label + c.rows[j]);
        expect_printed(got.summary.at("constant"), want.at("constant")[0], 6, c.label);
        expect_printed(got.summary.at("r2"), want.at("r2")[0], 6, c.label);
        expect_printed(got.summary.at("se"), want.at("se")[0], 6, c.label);
    }
}

TEST_F(RegressnJob, GroupOfDummiesEntersAsOneMoveWithItsDegreesOfFreedom) {
    reference_dataset();
    const Listing l = run({"CATE", "V4(1-3)",
                           "DEPV=2 METH=STEP FINR=4 FOUT=3.9 VARS=(V3,V4,V5,V6,V8)"});
    // The group enters last: three dummies at once, the degrees of freedom down by 3.
    const Results got = results(l, 1);
    // 40 cases less 1 for the constant less 6 coefficients, those of V3, V5, V6 and the three
    // dummies, leaves 33.
    EXPECT_EQ(got.summary.at("df"), 40 - 1 - 6);
    EXPECT_EQ(got.rows.count("4-1") + got.rows.count("4-2") + got.rows.count("4-3"), 3u);
}

// The residual lines between the heading line at and the next heading or ratio: id and values.
std::vector<Numbers> residual_lines(const Listing& l, int at) {
    std::vector<Numbers> out;
    // Lines that do not look like a case are passed over and do not end the list. Only the ratio
    // line, the heading of the other listing or the step's closing message does.
    for (int k = at + 1; k < int(l.lines.size()); ++k) {
        const std::string& line = l.lines[size_t(k)];
        if (line.find("Durbin") != std::string::npos || line.find("Residuals in") != std::string::npos ||
            line.find("ended") != std::string::npos)
            break;
        const Numbers n = numbers_of(line);
        // A case line has at least four numbers: the id is the first, and the predicted value and
        // the residual are the third and fourth. The test on "Case" keeps a heading with numbers
        // in it from being taken for one.
        if (n.size() >= 4 && line.find("Case") == std::string::npos) out.push_back(n);
    }
    return out;
}

TEST_F(RegressnJob, ResidualsAgreeWithRAndAreSortedAndWritten) {
    // RESI and ERES ask for two listings of the same cases, the first in input order and the
    // second sorted. WRIT=RESI in the helper writes the dataset checked at the end.
    const Listing l = run_with_list(0, "IDVA=1", "PRIN=(RESI,ERES)");
    const Block& want = reference("residuals");
    const std::vector<Numbers> listed = residual_lines(l, l.find(message_line(msg::kRegResidualListing)));
    ASSERT_EQ(listed.size(), 40u);
    for (size_t k = 0; k < 40; ++k) {
        expect_printed(listed[k][2], want.at("fitted")[k], 4, "fitted " + std::to_string(k));
        expect_printed(listed[k][3], want.at("residual")[k], 4, "residual " + std::to_string(k));
    }
    const int dw = l.find_prefix(" Durbin-Watson ratio:");
    ASSERT_GE(dw, 0);
    // The label " Durbin-Watson ratio:" is 21 characters long, so the number is searched for only
    // after it.
    expect_printed(numbers_of(l.lines[size_t(dw)].substr(21)).at(0), want.at("dw")[0], 6, "DW");
    const std::vector<Numbers> ordered = residual_lines(l, l.find(message_line(msg::kRegOrderedListing)));
    ASSERT_EQ(ordered.size(), 40u);
    // Only the ids are compared, and exactly: the sorted listing is right when its ids come in the
    // order that R gives.
    for (size_t k = 0; k < 40; ++k) EXPECT_EQ(ordered[k][0], want.at("order")[k]) << k;
    // The dataset: id (4), y (7, 2 decimals), predicted and residual (7, 1 decimal).
    const std::string data = job.read("out.dat");
    std::vector<std::string> records;
    // Records end in a carriage return and a line feed. A last record without them is taken up to
    // the end of the data, and a closing pair adds no empty record because the loop then stops at
    // the size.
    for (size_t at = 0; at < data.size();) {
        const size_t end = data.find("\r\n", at);
        records.push_back(data.substr(at, end - at));
        at = end == std::string::npos ? data.size() : end + 2;
    }
    ASSERT_EQ(records.size(), 40u);
    for (size_t k = 0; k < 40; ++k) {
        // The id takes 4 columns and y, the predicted value and the residual take 7 each, 25 in
        // all; the offsets 11 and 18 below follow from these widths.
        ASSERT_EQ(records[k].size(), 25u) << k;
        // The dataset keeps the input order of the cases, whatever order ERES prints them in.
        EXPECT_EQ(std::stoi(records[k].substr(0, 4)), 101 + int(k));
        // The field has one decimal and no point, so "    123" stands for 12.3 and the number read
        // is divided by 10.
        expect_printed(std::stod(records[k].substr(11, 7)) / 10, want.at("fitted")[k], 1, "file");
        expect_printed(std::stod(records[k].substr(18, 7)) / 10, want.at("residual")[k], 1, "file");
    }
}

TEST_F(RegressnJob, CaseWithMissingDataGetsNinesInTheResidualDataset) {
    // Case 105 has its y missing. MDHA=1 lets the step go on with such a case; in the error table
    // below a missing y without it ends the step with kRegTooManyMissing.
    const Listing l = run_with_list(105, "IDVA=1 MDHA=1", "PRIN=RESI");
    const Block& want = reference("residuals-missing");
    const std::string data = job.read("out.dat");
    const size_t at = data.find("0105");
    ASSERT_NE(at, std::string::npos);
    // Three fields of seven nines each: y, predicted value and residual.
    EXPECT_EQ(data.substr(at + 4, 21), "999999999999999999999");
    // The message shows the id right-justified in 20 columns. It needs a named string because the
    // string_view passed below does not own its characters.
    const std::string id = right(105, 20);
    EXPECT_TRUE(l.has(message_line(msg::kRegResidualMissing, {std::string_view(id)})));
    const int dw = l.find_prefix(" Durbin-Watson ratio:");
    ASSERT_GE(dw, 0);
    expect_printed(numbers_of(l.lines[size_t(dw)].substr(21)).at(0), want.at("dw")[0], 6, "DW");
    // LIST reads the record back: its id and the nines of predicted value and residual.
    bool listed = false;
    // Seven nines in a field of one decimal print as 999999.9. Both texts must be on one line, so
    // that the nines belong to case 105.
    for (const std::string& line : l.lines)
        listed |= line.find("105") != std::string::npos && line.find("999999.9") != std::string::npos;
    EXPECT_TRUE(listed) << dump(l);
}

TEST_F(RegressnJob, MatrixFileIsReadBackByALaterStep) {
    reference_dataset();
    // The file that WRIT=MATR leaves as ft02.tmp is given to the reading step under the name FT09.
    // Both steps run in one job, so the definition is made before the file exists.
    job.define("FT09", "ft02.tmp");
    const Listing l = run({"WRIT=MATR", "DEPV=2 VARS=(V3,V5,V6,V8)", "$RUN REGRESSN", "$SETUP",
                           "FROM THE MATRIX", "INPU=MATR CASE=40", "DEPV=2 VARS=(V3,V5,V6,V8)"});
    ASSERT_EQ(l.count(step_ended("REGRESSN")), 2);
    const Results raw = results(l, 1);
    const Results matrix = results(from_line_with(l, "FROM THE MATRIX"), 1);
    ASSERT_EQ(matrix.rows.size(), 4u) << dump(l);
    for (const char* row : {"3", "5", "6", "8"})
        for (size_t c = 0; c < 8; ++c)
            EXPECT_NEAR(matrix.rows.at(row)[c], raw.rows.at(row)[c], 1e-5 * std::fabs(raw.rows.at(row)[c]) + 1e-4)
                << row << " " << c;
    EXPECT_NEAR(matrix.summary.at("constant"), raw.summary.at("constant"), 1e-5 * std::fabs(raw.summary.at("constant")));
    // The file: descriptor with the case count, the two formats, the value cards counted on.
    const std::string file = job.read("ft02.tmp");
    // The second number is the count of variables in the matrix, the dependent variable and its
    // four predictors. The case count stands in columns 73 to 80 of the same card.
    EXPECT_EQ(file.substr(0, 8), "   2   5");
    EXPECT_EQ(file.substr(72, 8), "N =   40");
    EXPECT_NE(file.find("#F   (6F11.7)"), std::string::npos);
    EXPECT_NE(file.find("#F    (4E15.7)"), std::string::npos);
    EXPECT_NE(file.find("REG    1"), std::string::npos);
    EXPECT_NE(file.find("MEAN   5"), std::string::npos);
    EXPECT_NE(file.find("SDEV   7"), std::string::npos);
}

TEST_F(RegressnJob, PearsonCorrelationFileGivesTheSameCoefficients) {
    reference_dataset();
    job.define("FT09", "ft02.tmp");
    // PEARSON writes the file between the two REGRESSN steps. Its ROWV list must hold the
    // dependent variable V2 as well as the predictors, since the last step looks all of them up in
    // the file.
    const Listing l = run({"INFI=IN", "DEPV=2 VARS=(V3,V5,V6,V8)", "$RUN PEARSON", "$SETUP", "CORRELATIONS",
                           "ROWV=(V2,V3,V5,V6,V8) WRIT=CORR", "$RUN REGRESSN", "$SETUP",
                           "FROM THE MATRIX", "INPU=MATR CASE=40", "DEPV=2 VARS=(V3,V5,V6,V8)"});
    ASSERT_EQ(l.count(step_ended("REGRESSN")), 2) << dump(l);
    const Results raw = results(l, 1);
    const Results matrix = results(from_line_with(l, "FROM THE MATRIX"), 1);
    ASSERT_EQ(matrix.rows.size(), 4u) << dump(l);
    for (const char* row : {"3", "5", "6", "8"})
        EXPECT_NEAR(matrix.rows.at(row)[0], raw.rows.at(row)[0], 1e-5 * std::fabs(raw.rows.at(row)[0]) + 1e-4) << row;
}

// A correlation matrix file of variables 1 (x) and 2 (y) with r, means 0 and deviations sd.
std::vector<std::string> two_variable_file(const std::string& r, const std::string& sd = "1.0000000E+00") {
    // The deviation is right-justified in the 15 columns of the second format: the default of 13
    // characters gets two blanks. The correlation is set the same way in 11 columns below, so r
    // may have at most 11 characters; a longer one would make the unsigned difference wrap. Only
    // the deviation of variable 2 can be chosen, that of variable 1 is 1.
    const std::string pad = std::string(15 - std::min<size_t>(sd.size(), 15), ' ');
    return {"   2   2", "#F   (6F11.7)", "#F    (4E15.7)", "#T   1 XVAR", "#T   2 YVAR",
            std::string(11 - r.size(), ' ') + r, "  0.0000000E+00  0.0000000E+00",
            "  1.0000000E+00" + pad + sd};
}

// All values follow by hand from r = 0.6 and 11 cases: R squared 0.36, degrees of freedom 11 - 1 -
// 1 = 9, F = 0.36 / (0.64 / 9) = 5.0625, and t its square root, 2.25. With a single predictor the
// squared partial correlation equals R squared.
TEST_F(RegressnJob, OnePredictorWithCorrelationPointSix) {
    job.write_lines("m.txt", two_variable_file("0.6000000"));
    job.define("FT09", "m.txt");
    const Listing l = run({"INPU=MATR CASE=11", "DEPV=2 VARS=(V1)"});
    ASSERT_TRUE(l.has(step_ended("REGRESSN")));
    const Results got = results(l, 1);
    expect_printed(got.summary.at("r2"), 0.36, 6, "R2");
    expect_printed(got.summary.at("f"), 5.0625, 4, "F");
    expect_printed(got.summary.at("adjr2"), 1 - 10.0 / 9 * 0.64, 6, "adjusted R2");
    expect_printed(got.summary.at("df"), 9, 0, "df");
    expect_printed(got.rows.at("1")[6], 2.25, 4, "t");
    expect_printed(got.rows.at("1")[4], 0.36, 4, "partial R2");
}

TEST_F(RegressnJob, LargeValuesWithASmallSpreadKeepTheirDigits) {
    const int spread[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    std::vector<std::string> data;
    for (int k = 0; k < 10; ++k) data.push_back(right(16000000 + spread[k], 8) + right(16000001 + k, 8) + "16000000");
    dataset({descriptor(1, 3), t_record(1, "YVALUE", 1, 8), t_record(2, "XVALUE", 9, 8),
             t_record(3, "CONSTANT", 17, 8)},
            data);
    const Listing l = run({"PRIN=XMOM", "DEPV=1 VARS=(V2)"});
    ASSERT_TRUE(l.has(step_ended("REGRESSN")));
    const Results got = results(l, 1);
    expect_printed(got.summary.at("r"), 0.3343254, 6, "R");
    expect_printed(got.rows.at("2")[0], 0.2727273, 4, "b");
    expect_printed(got.rows.at("2")[6], 1.00335, 4, "t");
    // The sum of squares of y about its mean, 54.9, heads the deviation cross-products.
    EXPECT_GE(l.find("      1   0.22500E+02   0.54900E+02"), 0) << dump(l);
    // A constant variable has no variance at all, nor has the dummy of a code no case has:
    // the message names the variable, and the dummy's code.
    const struct {
        std::vector<std::string> statements;
        const char* named;
    } constants[] = {
        {{"INFI=IN", "DEPV=1 VARS=(V3)"}, "V3 (CONSTANT)"},
        {{"CATE", "V2(5)", "DEPV=1 VARS=(V2)"}, "V2 code 5 (XVALUE)"},
    };
    // The dataset written above is used again. V3 holds 16000000 in every case, and no value of V2
    // is 5, its values starting at 16000001.
    for (const auto& k : constants) {
        SCOPED_TRACE(k.named);
        const Listing c = run(k.statements);
        EXPECT_TRUE(c.has(step_failed("REGRESSN")));
        EXPECT_TRUE(c.has(message_line(msg::kRegZeroScale, {std::string_view(k.named)}))) << dump(c);
    }
}


TEST_F(RegressnJob, StatementAndDataErrorsFailTheStep) {
    // Each row names the message expected, the cards after the title, the lines of a matrix file
    // if one is read, and the id of a case whose y is to be missing.
    struct Case {
        int32_t number;
        std::vector<std::string> statements;
        std::vector<std::string> matrix_file;  // FT09, when given
        int missing_id = 0;
    };
    // A descriptor alone is enough here: its count of 201 variables is refused.
    std::vector<std::string> wide = {"   2 201"};
    // This file holds variables 1 and 2 only, so a request for V3 cannot be met.
    std::vector<std::string> without_v3 = two_variable_file("0.5000000");
    std::string many_codes;
    // Nine variables with 11 codes each give 99 dummies, and the V10(1) added in the table makes
    // 100. Each list stays shorter than the 13 codes that are refused under their own message,
    // kRegTooManyCodes.
    for (int v = 1; v <= 9; ++v) many_codes += "V" + std::to_string(v) + "(1-11),";
    const Case cases[] = {
        {msg::kRegMatrixCases, {"INPU=MATR CASE=1", "DEPV=2 VARS=(V1)"}, {}},
        {msg::kRegBadConstant, {"INFI=IN", "DEPV=2 VARS=(V3) CONS=1"}, {}},
        {msg::kRegResidualsNeedIdentifier, {"INFI=IN", "DEPV=2 VARS=(V3) PRIN=RESI"}, {}},
        {msg::kRegBadThresholds, {"INFI=IN", "DEPV=2 VARS=(V3) METH=STEP FINR=2 FOUT=3"}, {}},
        {msg::kRegZeroInList, {"INFI=IN", "DEPV=2 VARS=(V3,0,V5)"}, {}},
        {msg::kRegNoPredictors, {"INFI=IN", "DEPV=2"}, {}},
        {msg::kRegNoDependent, {"INFI=IN", "VARS=(V3)"}, {}},
        {msg::kRegPredictorIsDependent, {"INFI=IN", "DEPV=5 VARS=(V3,V5)"}, {}},
        {msg::kRegPredictorTwice, {"INFI=IN", "DEPV=2 VARS=(V3,V3)"}, {}},
        {msg::kRegCategoricalDependent, {"CATE", "V4(1-3)", "DEPV=4 VARS=(V3)"}, {}},
        {msg::kRegForcedDependent, {"INFI=IN", "DEPV=2 METH=STEP FORC=(V2) VARS=(V3,V5)"}, {}},
        {msg::kRegForcedAbsent, {"INFI=IN", "DEPV=2 METH=STEP FORC=(V6) VARS=(V3,V5)"}, {}},
        {msg::kRegPartialDependent, {"INFI=IN", "DEPV=2 PART=(V2) VARS=(V3,V5)"}, {}},
        {msg::kRegPartialAbsent, {"INFI=IN", "DEPV=2 PART=(V6) VARS=(V3,V5)"}, {}},
        {msg::kRegTooManyVariables, {"CATE", many_codes + "V10(1)", "DEPV=2 VARS=(V3)"}, {}},
        {msg::kRegIdentifierInList, {"IDVA=1", "DEPV=2 VARS=(V1,V3)"}, {}},
        {msg::kRegWeightInList, {"WEIG=7", "DEPV=2 VARS=(V7,V3)"}, {}},
        {msg::kRegCategorySyntax, {"CATE", "V4(1,2", "DEPV=2 VARS=(V4)"}, {}},
        {msg::kRegTooManyCodes, {"CATE", "V4(1-13)", "DEPV=2 VARS=(V4)"}, {}},
        {msg::kRegNoRegressions, {"INFI=IN"}, {}},
        {msg::kRegNoStatement, {}, {}},
        {msg::kRegAlphabetic, {"INFI=IN", "DEPV=2 VARS=(V3,V11)"}, {}},
        {msg::kRegTooFewCases, {"MAXC=1", "DEPV=2 VARS=(V3)"}, {}},
        {msg::kRegTooManyMissing, {"INFI=IN", "DEPV=2 VARS=(V3)"}, {}, 105},
        {msg::kRegFileTooLarge, {"INPU=MATR CASE=11", "DEPV=2 VARS=(V1)"}, wide},
        {msg::kRegFileVariableMissing, {"INPU=MATR CASE=11", "DEPV=2 VARS=(V3)"}, without_v3},
        {msg::kRegZeroScale, {"CATE", "V4(7)", "DEPV=2 VARS=(V4)"}, {}},
        {msg::kRegZeroScale,
         {"INPU=MATR CASE=11", "DEPV=2 VARS=(V1)"},
         two_variable_file("0.5000000", "0.0000000E+00")},
    };
    for (const Case& c : cases) {
        // Every row gets its own directory, so an FT09 defined for one row is not there for the
        // next.
        JobDirectory fresh;
        write_reference_dataset(fresh, c.missing_id);
        if (!c.matrix_file.empty()) {
            fresh.write_lines("m.txt", c.matrix_file);
            fresh.define("FT09", "m.txt");
        }
        const Listing l = run_in(fresh, c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("REGRESSN"))) << c.number;
        bool shown = false;
        // The number's last three digits and the error prefix must be on the same line. The
        // message text is not compared, as it may have inserted values that the table does not
        // hold.
        for (const std::string& line : l.lines) shown |= line.find(std::to_string(c.number % 1000)) != std::string::npos && line.find("***E* REG") != std::string::npos;
        EXPECT_TRUE(shown) << c.number << dump(l);
    }
}

// The residual dataset's dictionary writes the identifier with no decimals: an identifier of one
// decimal whose missing-data code 5 stands for 0.5 has no code there that reads back as 0.5
// (written as 1 it would make every identifier 1 missing), so the dictionary is refused and the
// step ends with 16; a code of whole units (10, that is 1.0) is written as 1.
TEST_F(RegressnJob, ResidualDictionaryWritesNoCodeThatReadsBackAsAnother) {
    // The code is given as the digits of a field with one decimal: 5 stands for 0.5 and 10 for
    // 1.0. The flag tells whether the output dictionary can be written.
    const struct {
        const char* id_md1;
        bool written;
    } cases[] = {{"5", false}, {"10", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id_md1);
        JobDirectory fresh;
        write_dataset(fresh,
                      {descriptor(1, 3), t_record(1, "IDENT", 1, 3, "1", "", c.id_md1),
                       t_record(2, "YVALUE", 4, 3), t_record(3, "XVALUE", 7, 3)},
                      {"010  1  2", "020  3  3", "030  4  5", "040  8  6", "050  9  8", "060 11  9"});
        fresh.define("DICTOUT", "out.dic");
        fresh.define("DATAOUT", "out.dat");
        const Listing l = run_in(fresh, {"IDVA=1", "DEPV=2 VARS=(V3) WRIT=RESI"});
        // The arguments make the match specific to the value 0.5, so the message must appear for
        // the first row and be absent for the second.
        const bool refused = l.has(message_line(msg::kDicMdCodeNotExact, {1, 1, 0.5, 0}));
        EXPECT_EQ(refused, !c.written) << dump(l);
        EXPECT_TRUE(l.has(c.written ? step_ended("REGRESSN") : step_failed("REGRESSN")));
        if (c.written) {
            const std::vector<std::string> dictionary = split_lines(fresh.read("out.dic"));
            ASSERT_GE(dictionary.size(), 2u);
            // The first line is the descriptor, so the identifier's record is the second. Its
            // missing-data code stands right-justified in seven columns from the 45th.
            EXPECT_EQ(dictionary[1].substr(44, 7), "      1");
        } else {
            // The refusal must also be reported by REGRESSN itself, in addition to the message
            // about the dictionary.
            bool failed = false;
            for (const std::string& line : l.lines)
                failed |= line.find("***E* REG") != std::string::npos &&
                          line.find(std::to_string(msg::kRegResidualDictionaryFailed % 1000)) !=
                              std::string::npos;
            EXPECT_TRUE(failed) << dump(l);
        }
    }
}

// A regression left out for an error ends the step with 16 after the others have run; a
// perfect fit ends its steps with its last equation printed, and the step ends normally.
TEST_F(RegressnJob, RegressionErrorsEndOnlyTheirRegression) {
    // The rows cover a correlation above 1, a predictor together with its exact copy under the
    // standard and the descending method, and 5 cases for 4 predictors, where 5 - 1 - 4 leaves no
    // degrees of freedom. The last row, a correlation of exactly 1, is the one whose step ends
    // normally.
    struct Case {
        int32_t number;
        std::vector<std::string> statements;
        std::vector<std::string> matrix_file;
        bool left_out;
    } cases[] = {
        {msg::kRegCorrelationAboveOne, {"INPU=MATR CASE=11", "DEPV=2 VARS=(V1)"}, two_variable_file("1.5000000"), true},
        {msg::kRegSingular, {"INFI=IN", "DEPV=2 VARS=(V3,V10)"}, {}, true},
        {msg::kRegBreakdown, {"INFI=IN", "DEPV=2 METH=DESC VARS=(V3,V10)"}, {}, true},
        {msg::kRegNoDegreesOfFreedom, {"MAXC=5", "DEPV=2 VARS=(V3,V5,V6,V8)"}, {}, true},
        {msg::kRegBreakdown, {"INPU=MATR CASE=11", "DEPV=2 METH=STEP VARS=(V1)"}, two_variable_file("1.0000000"), false},
    };
    for (const Case& c : cases) {
        JobDirectory fresh;
        write_reference_dataset(fresh, 0);
        if (!c.matrix_file.empty()) {
            fresh.write_lines("m.txt", c.matrix_file);
            fresh.define("FT09", "m.txt");
        }
        // The regression added must be possible with the row's input. The matrix files hold
        // variables 1 and 2 only, so there it turns the two round; with the dataset it uses V3,
        // which has degrees of freedom left even with 5 cases.
        std::vector<std::string> statements = c.statements;
        // A second regression still runs.
        statements.push_back(c.matrix_file.empty() ? "DEPV=2 VARS=(V3)" : "DEPV=1 VARS=(V2)");
        const Listing l = run_in(fresh, statements);
        EXPECT_TRUE(l.has(c.left_out ? step_failed("REGRESSN") : step_ended("REGRESSN")))
            << c.number;
        bool shown = false;
        // The severity is left out of the text searched for, unlike in the test of statement
        // errors, because not every row here ends in a failed step.
        for (const std::string& line : l.lines) shown |= line.find("REG" + std::to_string(c.number % 1000)) != std::string::npos;
        EXPECT_TRUE(shown) << c.number;
        // The heading of the second regression shows that the step went on after the first one was
        // given up.
        EXPECT_GE(l.find(" Regression   2"), 0) << c.number;
    }
    // The perfect fit of the stepwise method: R squared 1, F without a finite value.
    job.write_lines("m.txt", two_variable_file("1.0000000"));
    job.define("FT09", "m.txt");
    const Listing l = run({"INPU=MATR CASE=11", "DEPV=2 METH=STEP VARS=(V1)"});
    const Results got = results(l, 1);
    ASSERT_FALSE(got.summary.empty()) << dump(l);
    expect_printed(got.summary.at("r2"), 1.0, 6, "R2");
    const int f = l.find_prefix(" F ratio");
    ASSERT_GE(f, 0);
    // With no residual variance F has no finite value and its field is filled with asterisks,
    // which results() would give only as NaN, so the line itself is examined.
    EXPECT_NE(l.lines[size_t(f)].find(std::string(16, '*')), std::string::npos) << dump(l);
}

TEST_F(RegressnJob, CaseLimitZeroChecksTheParametersOnly) {
    reference_dataset();
    const Listing l = run({"MAXC=0", "DEPV=2 VARS=(V3)"});
    EXPECT_TRUE(l.has(step_ended("REGRESSN")));
    EXPECT_TRUE(l.has(message_line(msg::kRegParametersOnly)));
    // No heading means that no regression was begun, although the step ends normally.
    EXPECT_LT(l.find(" Regression   1"), 0);
}


// The row of a printed triangle that begins with label and holds values values, after line at.
Numbers triangle_row(const Listing& l, int at, int label, size_t values) {
    // The label alone could match another line, so the count of numbers must fit too. The triangle
    // includes the diagonal: the second variable's row has two values and the fourth's has four. A
    // heading not found, at below 0, gives an empty row.
    for (int k = at + 1; at >= 0 && k < int(l.lines.size()); ++k) {
        const Numbers n = numbers_of(l.lines[size_t(k)]);
        if (n.size() == values + 1 && n[0] == label) return Numbers(n.begin() + 1, n.end());
    }
    return {};
}

TEST_F(RegressnJob, PartialCorrelationsAndTheInverseMatrix) {
    reference_dataset();
    const Listing l = run({"INFI=IN", "DEPV=2 PART=(V5) PRIN=INVE VARS=(V3,V5,V6,V8)"});
    ASSERT_TRUE(l.has(step_ended("REGRESSN")));
    const Block& partial = reference("partial");
    const int controls = l.find_prefix(" Partial correlations controlling for");
    ASSERT_GE(controls, 0) << dump(l);
    EXPECT_EQ(numbers_of(l.lines[size_t(controls)]), Numbers{5});
    // Variables 3, 6, 8 and 2 are left, in the fixed layout.
    const Numbers x3 = triangle_row(l, controls, 6, 2);
    // The row of y comes last, and its values follow the order 3, 6, 8, 2: y[0] is with V3, y[1]
    // with V6, and the fourth is the diagonal.
    const Numbers y = triangle_row(l, controls, 2, 4);
    ASSERT_FALSE(x3.empty()) << dump(l);
    ASSERT_FALSE(y.empty()) << dump(l);
    expect_printed(x3[0], partial.at("x3_x1")[0], 5, "r(x3, x1 | x2)");
    expect_printed(y[0], partial.at("y_x1")[0], 5, "r(y, x1 | x2)");
    expect_printed(y[1], partial.at("y_x3")[0], 5, "r(y, x3 | x2)");
    // The inverse of the predictors' correlations, in the exponent layout.
    const Block& inverse = reference("inverse");
    const int at = l.find(message_line(msg::kRegInverseHeading));
    ASSERT_GE(at, 0);
    // The first row of the inverse holds its diagonal element alone; the second holds the element
    // for V5 with V3 and then its own diagonal.
    const Numbers first = triangle_row(l, at, 3, 1);
    const Numbers second = triangle_row(l, at, 5, 2);
    ASSERT_FALSE(first.empty()) << dump(l);
    ASSERT_FALSE(second.empty()) << dump(l);
    // Five significant digits of the exponent form.
    const auto five_digits = [](double got, double want) { EXPECT_NEAR(got, want, 5e-5 * std::fabs(want)); };
    // The tolerance is relative, 5 parts in 100000, because the exponent form keeps a fixed count
    // of digits and not of decimals.
    five_digits(first[0], inverse.at("diagonal")[0]);
    five_digits(second[0], inverse.at("x2_x1")[0]);
    five_digits(second[1], inverse.at("diagonal")[1]);
    // The coefficients follow on a new page, as without the partials.
    expect_fit(results(l, 1), reference("plain"), {"3", "5", "6", "8"}, "after the partials");
}

}  // namespace
}  // namespace korva::jobtest::regressn_job
