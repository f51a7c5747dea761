// PEARSON jobs: pair statistics, regressions and covariances of a small dataset under every
// missing-data choice, pairwise and casewise, weighted and not; correlation files of 41 and 60
// variables read back as matrices; the covariance file of nine variables card by card; the row
// by column matrices; the sums about a shift; and the errors that fail the step. The values
// come from engine/programs/correlation/pearson/testdata/pearson_reference.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/programs/common/matrix_cards.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/printed_values.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/matrix_file_lines.h"

namespace korva::jobtest::pearson_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

// Each .inc file supplies brace entries straight into the map's initializer list, so both must be
// written as {label, block} items with their commas. The map is built at the first call and lives
// until the program ends, which lets tests hold references into it. Labels must differ across the
// two files: of two entries with one label, a std::map keeps one and drops the other silently.
const std::map<std::string, Block>& reference() {
    static const std::map<std::string, Block> all = {
#include "engine/programs/correlation/pearson/testdata/pearson_reference.inc"
#include "engine/programs/correlation/pearson/testdata/pspp_reference.inc"
    };
    return all;
}

// at() throws for a label that is not in the map, so a misspelt label fails the test instead of
// comparing against an empty block.
const Block& reference_block(const std::string& label) { return reference().at(label); }

void expect_printed(double got, double want, int decimals, const std::string& what) {
    expect_printed_within(got, want, decimals, 6e-5, what);
}

// Used after << in assertions. GoogleTest evaluates that part when the assertion fails, so passing
// runs do not pay for joining the whole listing.
std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

// Both dataset helpers take their cases from the reference tables, so that the job reads the same
// numbers the expected statistics belong to. A test sets up a dataset first and then calls run(),
// as often as it likes on the same data.
class PearsonJob : public InputDatasetJob {
protected:
    // V1-V3 with their missing-data codes and the weight V4.
    void small_dataset() {
        // v1 to v4 are parallel columns, one element per case. The loop is bounded by v1, and
        // operator[] does not check, so the other three must be at least as long.
        const Block& b = reference_block("small-data");
        std::vector<std::string> data;
        for (size_t k = 0; k < b.at("v1").size(); ++k) {
            char line[24];
            // The widths 4, 4, 4 and 1 must match the start columns 1, 5, 9 and 13 in the
            // dictionary below. For example 5, 900, -50, 2 gives "   5 900 -502". A printf width
            // is a minimum: a value of five characters would push all later fields one column to
            // the right.
            std::snprintf(line, sizeof line, "%4d%4d%4d%1d", int(b.at("v1")[k]),
                          int(b.at("v2")[k]), int(b.at("v3")[k]), int(b.at("v4")[k]));
            data.push_back(line);
        }
        // The missing-data codes differ by variable on purpose of the MDVA choices: V1 has a first
        // code alone, while V2 and V3 share 999 as first code and have 900 and -50 as second
        // codes. Changing a code here without the reference values makes the MD1, MD2, BOTH and
        // NONE results disagree.
        dataset({descriptor(1, 4), t_record(1, "FIRST", 1, 4, "", "", "999"),
                 t_record(2, "SECOND", 5, 4, "", "", "999", "900"),
                 t_record(3, "THIRD", 9, 4, "", "", "999", "-50"),
                 t_record(4, "WEIGHT", 13, 1, "", "", "9")},
                data);
    }

    // V1-V60 of width 2, MD1 99.
    void wide_dataset() {
        // The values lie case after case, 60 to a case: variable k+1 of case c, both c and k
        // counted from 0, is element c * 60 + k.
        const Numbers& v = reference_block("wide-data").at("values");
        std::vector<std::string> dictionary = {descriptor(1, 60)};
        // Fields of width 2 without gaps start at column 2k - 1: V1 at 1, V2 at 3, V60 at 119,
        // which makes a line of 120 characters.
        for (int k = 1; k <= 60; ++k)
            dictionary.push_back(t_record(k, "WIDE" + std::to_string(k), 2 * k - 1, 2, "", "", "99"));
        std::vector<std::string> data;
        // The integer division gives the number of complete cases; values left over after the last
        // full 60 would be ignored.
        for (size_t c = 0; c < v.size() / 60; ++c) {
            std::string line;
            for (size_t k = 0; k < 60; ++k) {
                char field[4];
                std::snprintf(field, sizeof field, "%2d", int(v[c * 60 + k]));
                line += field;
            }
            data.push_back(line);
        }
        dataset(dictionary, data);
    }

    // The deck is put together in a fixed order: the $RUN line, the recode lines, $SETUP, the
    // title line, then the statements. The recode lines go in as they are, so a caller must pass
    // its own "$RECODE" line first. The status of the job is dropped here; a test that needs it
    // calls job.run itself.
    Listing run(const std::vector<std::string>& statements,
                const std::vector<std::string>& recode = {}) {
        std::vector<std::string> setup = {"$RUN PEARSON"};
        setup.insert(setup.end(), recode.begin(), recode.end());
        setup.insert(setup.end(), {"$SETUP", "PEARSON TEST"});
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// A pair line (" i - j ..."): its numbers and the decimals each is printed with.
struct PairLine {
    // Order of the nine numbers: i, j, the count, mean and standard deviation of i, mean and
    // standard deviation of j, t, and the correlation at index 8. The first nine numbers of a
    // "pairs-" reference entry use the same order.
    Numbers numbers;
    // Parallel to numbers, so that a test can tell 0.50 from 0.5, which are equal as doubles.
    std::vector<int> decimals;
};

// The pair lines of a listing, by pair.
std::map<std::pair<int, int>, PairLine> pair_lines(const Listing& l) {
    std::map<std::pair<int, int>, PairLine> out;
    for (const std::string& line : l.lines) {
        // A pair line begins like " %5d -%5d": the first number ends in position 5, counted from
        // 0, and " -" stands in 6 and 7. The length test comes first because substr throws when
        // its start lies beyond the end of the line.
        if (line.size() < 14 || line.substr(6, 2) != " -") continue;
        const Numbers n = numbers_of(line);
        // A line that does not yield exactly nine numbers is left out, so callers check count()
        // before they use at(). If a pair is printed twice, the later line replaces the earlier
        // one.
        if (n.size() == 9) out[{int(n[0]), int(n[1])}] = {n, decimals_of(line)};
    }
    return out;
}

// The regression lines after their column heading, by pair.
std::map<std::pair<int, int>, Numbers> regression_lines(const Listing& l) {
    std::map<std::pair<int, int>, Numbers> out;
    // find_prefix gives a negative index when the heading is absent; the loop condition tests for
    // that, and the map stays empty. The + 2 steps over the heading and the line below it.
    const int at = l.find_prefix("    Dep   Ind");
    for (int k = at + 2; at >= 0 && k < int(l.lines.size()); ++k) {
        const Numbers n = numbers_of(l.lines[size_t(k)]);
        // Reading stops at the first line without eight numbers, so pairs that continue under
        // another page heading are not collected. In a line, 2 and 3 are slope and constant of i
        // on j, and 6 and 7 those of j on i.
        if (n.size() != 8) break;
        out[{int(n[0]), int(n[1])}] = n;
    }
    return out;
}

// The values of a printed triangle's row line (after the name), from its heading on.
std::map<int, Numbers> triangle_rows(const Listing& l, const std::string& title) {
    std::map<int, Numbers> out;
    // A triangle may be printed in several blocks under the same title. Searching again from at +
    // 1 finds the next block; each block's rows start three lines below its title.
    for (int at = l.find_prefix(" " + title); at >= 0; at = l.find_prefix(" " + title, at + 1)) {
        for (int k = at + 3; k < int(l.lines.size()); ++k) {
            const std::string& line = l.lines[size_t(k)];
            if (line.size() < 30 || line.substr(0, 5) == " Page" || line.find("Page") != std::string::npos) break;
            // The cut at 25 removes the variable's name, whose digits would otherwise be read as
            // numbers (WIDE1 would add a 1). What remains starts with the variable number, the key
            // of the row.
            const Numbers n = numbers_of(line.substr(25));
            if (n.empty()) break;
            // The first block creates the row and later blocks append to it, so the columns stay
            // in printed order. The variable number in front is not stored with the values.
            Numbers& row = out[int(n[0])];
            row.insert(row.end(), n.begin() + 1, n.end());
        }
    }
    return out;
}

// One combination of options; the same three members build both the setup statement and the label
// of the reference block, so mdva must be spelt as both expect it.
struct PairCase {
    const char* mdva;
    bool casewise;
    bool weighted;
};

TEST_F(PearsonJob, PairStatisticsRegressionsAndCovariancesAgreeWithR) {
    small_dataset();
    const PairCase cases[] = {
        {"BOTH", false, false}, {"BOTH", false, true}, {"BOTH", true, false}, {"BOTH", true, true},
        {"MD1", false, false},  {"MD1", false, true},  {"MD1", true, false},  {"MD1", true, true},
        {"MD2", false, false},  {"MD2", false, true},  {"MD2", true, false},  {"MD2", true, true},
        {"NONE", false, false}, {"NONE", false, true}, {"NONE", true, false}, {"NONE", true, true},
    };
    for (const PairCase& c : cases) {
        // Gives labels such as "pairs-MD1-CASE-W" or "pairs-BOTH-PAIR-U", which must match those
        // in the reference table letter for letter.
        const std::string label = std::string("pairs-") + c.mdva + "-" +
                                  (c.casewise ? "CASE" : "PAIR") + "-" + (c.weighted ? "W" : "U");
        // Pairwise and unweighted runs leave MDHA and WEIG out, so they also check what the
        // program does by default.
        std::string statement = "ROWV=(V1,V2,V3) PRIN=(PAIR,REGR,COVA) MDVA=" + std::string(c.mdva) +
                                (c.casewise ? " MDHA=CASE" : "") + (c.weighted ? " WEIG=V4" : "");
        const Listing l = run({statement});
        ASSERT_TRUE(l.has(step_ended("PEARSON"))) << label;
        const auto pairs = pair_lines(l);
        const auto regressions = regression_lines(l);
        const auto covariances = triangle_rows(l, "Covariances");
        for (const char* key : {"p12", "p13", "p23"}) {
            // A reference entry has 14 numbers: 0-8 laid out like a pair line, 9 and 10 slope and
            // constant of i on j, 11 and 12 those of j on i, and 13 the covariance.
            const Numbers& want = reference_block(label).at(key);
            const std::pair<int, int> pair{int(want[0]), int(want[1])};
            const std::string what = label + " " + key;
            // An ASSERT rather than an EXPECT, because the at() below would throw for a missing
            // pair.
            ASSERT_EQ(pairs.count(pair), 1u) << what;
            const PairLine& got = pairs.at(pair);
            // The decimals of the pair line's format are checked as printed, so that a change
            // of the format fails here rather than passing within a wider tolerance.
            const std::vector<int> decimals = {0, 0, 0, 3, 3, 3, 3, 3, 4};
            EXPECT_EQ(got.decimals, decimals) << what;
            // Starts at 2, as fields 0 and 1 are the pair's own numbers and were already matched
            // by the lookup.
            for (size_t f = 2; f < 9; ++f)
                expect_printed(got.numbers[f], want[f], decimals[f], what + " field " + std::to_string(f));
            ASSERT_EQ(regressions.count(pair), 1u) << what;
            const Numbers& g = regressions.at(pair);
            expect_printed(g[2], want[9], 4, what + " slope i on j");
            expect_printed(g[3], want[10], 4, what + " constant i on j");
            expect_printed(g[6], want[11], 4, what + " slope j on i");
            expect_printed(g[7], want[12], 4, what + " constant j on i");
            // Row j of the covariance triangle, column i.
            ASSERT_EQ(covariances.count(pair.second), 1u) << what;
            // The index is the position in the row, which equals the variable number minus one
            // because ROWV lists V1, V2, V3 in order. For the pair (1,3) this is element 0 of row
            // 3.
            expect_printed(covariances.at(pair.second)[size_t(pair.first - 1)], want[13], 4,
                           what + " covariance");
        }
    }
}

TEST_F(PearsonJob, CorrelationsAndCountsAgreeWithPspp) {
    small_dataset();
    const Listing l = run({"ROWV=(V1,V2,V3) PRIN=PAIR"});
    const auto pairs = pair_lines(l);
    const Block& want = reference_block("pspp-small");
    // The n and r vectors of the block carry no pair numbers, so this order must be the one in
    // which they were stored.
    const std::pair<int, int> order[] = {{1, 2}, {1, 3}, {2, 3}};
    for (size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(pairs.count(order[k]), 1u) << k;
        EXPECT_EQ(pairs.at(order[k]).numbers[2], want.at("n")[k]) << k;
        // The tolerance is half a unit in the third decimal plus half a unit in the fourth; the
        // second part covers the rounding of the listing, which prints correlations with four
        // decimals.
        EXPECT_NEAR(pairs.at(order[k]).numbers[8], want.at("r")[k], 5e-4 + 5e-5) << k;
    }
}

TEST_F(PearsonJob, WideCorrelationFilesReadBackAsMatrices) {
    wide_dataset();
    for (int rows : {41, 60}) {
        const Listing l = run({"ROWV=(V1-V" + std::to_string(rows) + ") WRIT=CORR PRIN=(PAIR,NOCO)"});
        ASSERT_TRUE(l.has(step_ended("PEARSON"))) << rows << dump(l);
        const Block& want = reference_block("wide-" + std::to_string(rows));
        // One matrix is expected after each pass of the loop, so the file of the 41-variable run
        // must not still be there in front of the 60-variable one.
        const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
        ASSERT_EQ(files.size(), 1u) << rows;
        const matrix::Matrix& m = files[0];
        EXPECT_EQ(m.kind, 2);
        EXPECT_EQ(m.rows, rows);
        ASSERT_EQ(m.values.size(), want.at("r").size());
        // The file holds the pairs above the diagonal, row by row: 41 * 40 / 2 = 820 values for 41
        // variables and 1770 for 60.
        for (size_t k = 0; k < m.values.size(); ++k)
            EXPECT_NEAR(m.values[k], want.at("r")[k], 1e-6) << rows << " pair " << k;
        EXPECT_EQ(m.codes.front(), 1);
        EXPECT_EQ(m.codes.back(), rows);
        EXPECT_EQ(m.names[1].substr(0, 5), "WIDE2");
        // Every pair's count in the pair listing, in the same order.
        const auto pairs = pair_lines(l);
        ASSERT_EQ(pairs.size(), want.at("n").size());
        // k moves with the inner loop and is not reset between rows. With 41 variables (1,2) is 0,
        // (1,41) is 39 and (2,3) is 40.
        size_t k = 0;
        for (int i = 1; i <= rows; ++i)
            for (int j = i + 1; j <= rows; ++j, ++k)
                EXPECT_EQ(pairs.at({i, j}).numbers[2], want.at("n")[k]) << rows << " " << i << "-" << j;
    }
}

TEST_F(PearsonJob, CovarianceFileOfNineVariablesCardByCard) {
    wide_dataset();
    const Listing l = run({"ROWV=(V1-V9) WRIT=COVA"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    // One descriptor, two format cards, nine variable cards and 14 value cards. The 14 are ten
    // cards for the covariances, then two for the means and two for the standard deviations, each
    // split 5 and 4.
    ASSERT_EQ(cards.size(), 1u + 2 + 9 + 14);
    for (const std::string& c : cards) EXPECT_EQ(c.size(), 80u) << c;
    EXPECT_EQ(cards[0].substr(0, 8), "   2   9");
    EXPECT_EQ(cards[1].substr(0, 14), "#F  (1P6E12.4)");
    EXPECT_EQ(cards[2].substr(0, 12), "#F  (5E14.7)");
    EXPECT_EQ(cards[3].substr(0, 13), "#T   1 WIDE1 ");
    // Rows 1 and 2 take two cards (6 and 2, 6 and 1), rows 3-8 one each.
    const size_t per_card[] = {6, 2, 6, 1, 6, 5, 4, 3, 2, 1, 5, 4, 5, 4};
    // Cards 0-11 are the headers, so value card n has index 11 + n. Columns 73-80 hold the matrix
    // name and the card's sequence number; they are cut off before counting, or the sequence
    // number would count as a value.
    for (int n = 1; n <= 14; ++n) {
        const std::string& c = cards[size_t(11 + n)];
        EXPECT_EQ(c.substr(72), "COVA" + right(n, 4)) << n;
        EXPECT_EQ(numbers_of(c.substr(0, 72)).size(), per_card[n - 1]) << n;
    }
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 1u);
    const Block& want = reference_block("wide-cova9");
    // The covariances are written with five significant digits (1P6E12.4), which can be off by
    // 5e-5 of the value. The tolerance is therefore relative, and fabs keeps it positive for
    // negative covariances.
    for (size_t k = 0; k < want.at("cov").size(); ++k)
        EXPECT_NEAR(files[0].values[k], want.at("cov")[k], 6e-5 * std::fabs(want.at("cov")[k])) << k;
    // Means and standard deviations have seven digits (5E14.7), hence the tighter bound. It is
    // multiplied by the expected value without fabs, so the reference means must be positive.
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(files[0].means[k], want.at("mean")[k], 1e-6 * want.at("mean")[k]) << k;
        EXPECT_NEAR(files[0].sds[k], want.at("sd")[k], 1e-6 * want.at("sd")[k]) << k;
    }
}

TEST_F(PearsonJob, CorrelationThenCovarianceInOneFile) {
    small_dataset();
    const Listing l = run({"ROWV=(V1,V2,V3) WRIT=(CORR,COVA)"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 2u);
    const Block& want = reference_block("pairs-BOTH-PAIR-U");
    const char* keys[] = {"p12", "p13", "p23"};
    // The keys follow the order of the values in the file, (1,2), (1,3), (2,3). Element 8 of an
    // entry is the correlation and 13 the covariance, matching the order CORR, COVA of the two
    // matrices.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(files[0].values[k], want.at(keys[k])[8], 1e-6) << k;
        EXPECT_NEAR(files[1].values[k], want.at(keys[k])[13], 6e-5 * std::fabs(want.at(keys[k])[13]));
    }
    EXPECT_EQ(files[0].value_format.substr(0, 9), "  (8F9.6)");
    EXPECT_EQ(files[1].value_format.substr(0, 12), "  (1P6E12.4)");
}

TEST_F(PearsonJob, RectangularMatricesAgreeWithR) {
    small_dataset();
    // The columns are deliberately out of dictionary order, and V1 and V3 are rows as well, so a
    // program that sorted the columns or mixed up the two lists would put values in the wrong
    // cells.
    const Listing l = run({"MATR=RECT ROWV=(V1,V2,V3) COLV=(V3,V1) PRIN=COVA"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const Block& want = reference_block("rect");
    const std::pair<const char*, std::string> kinds[] = {
        {"n", message_line(msg::kPeaCountsHeading)},
        {"mean", message_line(msg::kPeaMeansHeading)},
        {"sd", message_line(msg::kPeaSdsHeading)},
        {"r", message_line(msg::kPeaRectCorrelationHeading)},
        {"cov", message_line(msg::kPeaRectCovarianceHeading)},
    };
    for (const auto& [key, heading] : kinds) {
        const int at = l.find(heading);
        ASSERT_GE(at, 0) << key;
        for (int r = 0; r < 3; ++r) {
            // The first row is five lines below the heading, and the row label takes the first 29
            // characters. The reference is stored by rows of two: row 2, column 1 is element 5.
            const Numbers n = numbers_of(l.lines[size_t(at + 5 + r)].substr(29));
            ASSERT_EQ(n.size(), 2u) << key << " row " << r;
            for (int c = 0; c < 2; ++c)
                expect_printed(n[size_t(c)], want.at(key)[size_t(r * 2 + c)], 3,
                               std::string(key) + " " + std::to_string(r) + "," + std::to_string(c));
        }
    }
}

TEST_F(PearsonJob, RowVariableRepeatedInTheRectangularShape) {
    small_dataset();
    // The second V2 row must read V2's values, not a variable that takes its place.
    const Listing l = run({"MATR=RECT ROWV=(V2,V2) COLV=(V3)"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const int at = l.find(message_line(msg::kPeaRectCorrelationHeading));
    ASSERT_GE(at, 0);
    const Numbers first = numbers_of(l.lines[size_t(at + 5)].substr(29));
    const Numbers second = numbers_of(l.lines[size_t(at + 6)].substr(29));
    ASSERT_EQ(first.size(), 1u);
    // Equality shows that both rows read the same variable; the comparison with the reference
    // below shows that the variable is V2, since two equally wrong rows would also agree.
    EXPECT_EQ(first, second);
    expect_printed(first[0], reference_block("pairs-BOTH-PAIR-U").at("p23")[8], 3, "r(V2,V3)");
}

TEST_F(PearsonJob, OneCaseCellHasNoStandardDeviation) {
    // B is valid in the first case alone, so the cell V1 by V2 has one case and prints 0. V1 by V1
    // has the values 1 to 4: the squared deviations sum to 5, and sqrt(5 / 3) is 1.291.
    dataset({descriptor(1, 2), t_record(1, "A", 1, 2), t_record(2, "B", 3, 2, "", "", "99")},
            {" 1 7", " 299", " 399", " 499"});
    const Listing l = run({"MATR=RECT ROWV=(V1) COLV=(V2,V1)"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const int at = l.find(message_line(msg::kPeaSdsHeading));
    ASSERT_GE(at, 0);
    EXPECT_EQ(numbers_of(l.lines[size_t(at + 5)].substr(29)), (Numbers{0.0, 1.291}));
}

TEST_F(PearsonJob, SingleRowVariable) {
    small_dataset();
    const Listing l = run({"ROWV=(V1) PRIN=(PAIR,COVA,XPRO) WRIT=(CORR,COVA)"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    EXPECT_TRUE(l.has(message_line(msg::kPeaVariableHeading)));
    EXPECT_TRUE(pair_lines(l).empty());
    // Each matrix: descriptor, two format cards, one variable card, no value card, the mean and
    // the standard deviation.
    const std::vector<std::string> cards = lines_of(job.read("ft02.tmp"));
    ASSERT_EQ(cards.size(), 12u);
    EXPECT_EQ(cards[0].substr(0, 8), "   2   1");
    EXPECT_EQ(cards[6].substr(0, 8), "   2   1");
    // With no pairs there is no value card, so card 4 carries the mean. The expected mean is
    // computed here over the values other than 999, the one missing-data code of V1; the run has
    // no weight.
    double sum = 0, n = 0;
    for (double v : reference_block("small-data").at("v1"))
        if (v != 999) sum += v, n += 1;
    EXPECT_EQ(cards[4].substr(72), "CORR   1");
    EXPECT_NEAR(numbers_of(cards[4].substr(0, 72)).at(0), sum / n, 1e-6 * sum / n);
}

TEST_F(PearsonJob, RegressionPagesOf44Lines) {
    wide_dataset();
    // 10 variables make 45 pairs: a page heading after line 44 and one more line.
    const Listing l = run({"ROWV=(V1-V10) PRIN=REGR"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    EXPECT_EQ(l.count(message_line(msg::kPeaRegressionHeading)), 2);
    const int second = l.find(message_line(msg::kPeaRegressionHeading),
                              l.find(message_line(msg::kPeaRegressionHeading)) + 1);
    // Checks that the line carried over is a full regression line under the repeated heading, not
    // just that a second heading was printed.
    EXPECT_EQ(numbers_of(l.lines[size_t(second + 3)]).size(), 8u);
}

TEST_F(PearsonJob, ExponentRowLayoutForLargeValues) {
    // V2 sums to 1200000001, so its mean is 300000000.25 and prints as 3.0000E+08; the mean of V1
    // is 2.5.
    dataset({descriptor(1, 2), t_record(1, "SMALL", 1, 2), t_record(2, "LARGE", 3, 10)},
            {" 1 200000000", " 2 300000000", " 3 200000001", " 4 500000000"});
    const Listing l = run({"MATR=RECT ROWV=(V1) COLV=(V2,V1)"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const int at = l.find(message_line(msg::kPeaMeansHeading));
    ASSERT_GE(at, 0);
    // The mean of V2 (3e8) makes the row exponent form; both cells in it.
    EXPECT_NE(l.lines[size_t(at + 5)].find(" 3.0000E+08"), std::string::npos) << l.lines[size_t(at + 5)];
    EXPECT_NE(l.lines[size_t(at + 5)].find(" 2.5000E+00"), std::string::npos);
}

TEST_F(PearsonJob, LargeValuesWithASmallSpreadKeepTheirDigits) {
    // Values near 16 million have squares near 2.56e14, where neighbouring single-precision
    // numbers lie more than 16 million apart. The spread here is at most 9, so sums of raw squares
    // kept in single precision would lose it entirely.
    const int y[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    std::vector<std::string> data;
    for (int k = 0; k < 10; ++k)
        data.push_back(std::to_string(16000001 + k) + std::to_string(16000000 + y[k]));
    dataset({descriptor(1, 2), t_record(1, "X", 1, 8), t_record(2, "Y", 9, 8)}, data);
    const Listing l = run({"ROWV=(V1,V2) PRIN=PAIR WRIT=CORR"});
    const auto pairs = pair_lines(l);
    ASSERT_EQ(pairs.count({1, 2}), 1u);
    // R: cor() 0.3343, sd() 3.0277 and 2.4698.
    EXPECT_NEAR(pairs.at({1, 2}).numbers[8], 0.3343, 5e-5);
    // The squared deviations sum to 82.5 for X and 54.9 for Y; over 9 these give sqrt(9.1667) =
    // 3.028 and sqrt(6.1) = 2.470. The products sum to 22.5, so the correlation is 22.5 /
    // sqrt(82.5 * 54.9) = 0.3343.
    EXPECT_NEAR(pairs.at({1, 2}).numbers[4], 3.028, 5e-4);
    EXPECT_NEAR(pairs.at({1, 2}).numbers[6], 2.470, 5e-4);
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NEAR(files[0].values[0], 0.334325, 1e-6);
}

// The pair line of i and j: its printed text after the two numbers.
std::string pair_rest(const Listing& l, int i, int j) {
    char prefix[16];
    // Recode variables are passed as negative numbers: 1 and -1 mean V1 and R1 and give "     1 -
    // -1".
    std::snprintf(prefix, sizeof prefix, " %5d -%5d", i, j);
    const int at = l.find_prefix(prefix);
    // A pair that is not listed gives an empty string, which fails the caller's check of the
    // count.
    return at < 0 ? std::string() : l.lines[size_t(at)].substr(std::string(prefix).size());
}

// Blanks count as other characters, so the fields must be filled to their full width. Empty text
// gives false, so a line cut short does not pass as one without values.
bool only_asterisks(const std::string& text) {
    return !text.empty() && text.find_first_not_of('*') == std::string::npos;
}

TEST_F(PearsonJob, PairsWithoutACorrelationShowNoValueAndAreNamed) {
    // V3 and V4 have no case in common; R1 has no value in any case.
    const Block& b = reference_block("no-value");
    // V3 is valid in cases 1-3 and V4 in cases 4-6, which leaves no case for the pair, while each
    // still shares three cases with V1 and V2.
    const int third[] = {6, 2, 5, 99, 99, 99}, fourth[] = {99, 99, 99, 4, 4, 7};
    std::vector<std::string> data;
    for (size_t k = 0; k < 6; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%2d%2d%2d%2d", int(b.at("a")[k]), int(b.at("b")[k]),
                      third[k], fourth[k]);
        data.push_back(line);
    }
    dataset({descriptor(1, 4), t_record(1, "A", 1, 2), t_record(2, "B", 3, 2),
             t_record(3, "C", 5, 2, "", "", "99"), t_record(4, "D", 7, 2, "", "", "99")},
            data);
    // The divisor V2 - V2 is 0 in all six cases, so R1 is missing throughout. The job is run
    // directly because the exit status is checked too: pairs without a correlation give warnings
    // but must not fail the step.
    const int status =
        job.run({"$RUN PEARSON", "$RECODE", " R1 = V1 / (V2 - V2)", "$SETUP", "NO VALUE",
                 "ROWV=(V1-V4,R1) PRIN=(PAIR,REGR,COVA) WRIT=(CORR,COVA)"});
    const Listing l = job.listing();
    ASSERT_TRUE(l.has(step_ended("PEARSON"))) << dump(l);
    EXPECT_EQ(exit_status(status), 0);
    const auto pairs = pair_lines(l);
    ASSERT_EQ(pairs.count({1, 2}), 1u) << dump(l);
    expect_printed(pairs.at({1, 2}).numbers[8], b.at("r12")[0], 4, "r(V1,V2)");
    expect_printed(pairs.at({1, 2}).numbers[7], b.at("t12")[0], 3, "t(V1,V2)");
    expect_printed(pairs.at({1, 3}).numbers[8], b.at("r13")[0], 4, "r(V1,V3)");
    expect_printed(pairs.at({2, 4}).numbers[8], b.at("r24")[0], 4, "r(V2,V4)");
    // No case: the count 0, then no mean, standard deviation, t or correlation.
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{{3, 4}, {1, -1}, {4, -1}}) {
        // The count is right-aligned in 14 characters with its decimal point. This must be an
        // ASSERT: on a shorter text, the substr(14) that follows would throw.
        const std::string rest = pair_rest(l, i, j);
        ASSERT_EQ(rest.substr(0, 14), "            0.") << i << " " << j << dump(l);
        EXPECT_TRUE(only_asterisks(rest.substr(14))) << rest;
    }
    // R1 is named with its four pairs, V3 and V4 with theirs (each other and R1); V1 and V2,
    // whose only such pairs are with R1, are not named.
    const std::vector<std::string> warnings = {
        message_line(msg::kPeaNoCorrelation, {"V3", 2}),
        message_line(msg::kPeaNoCorrelation, {"V4", 2}),
        message_line(msg::kPeaNoCorrelation, {"R1", 4})};
    // Each search starts at the previous hit, so the warnings must also appear in this order.
    int from = 0;
    for (const std::string& w : warnings) {
        from = l.find(w, from);
        EXPECT_GE(from, 0) << w << dump(l);
    }
    const auto lines_with = [&l](const char* text) {
        return std::count_if(l.lines.begin(), l.lines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // Exactly three lines with the message number rule out further warnings, for instance for V1
    // or V2, which the search above would not notice.
    EXPECT_EQ(lines_with("PEA086"), 3);
    // These are the texts of the markers for missing statistics; in the listing asterisks must
    // stand in their place.
    for (const char* marker : {"99.9999", "1000.000", "10000.0"})
        EXPECT_EQ(lines_with(marker), 0) << marker << dump(l);
    // The matrix files keep the markers of a correlation and a covariance without a value.
    const std::vector<matrix::Matrix> files = matrices_of(job.read("ft02.tmp"));
    ASSERT_EQ(files.size(), 2u);
    // Upper triangle by rows: (1,2) (1,3) (1,4) (1,R1) (2,3) (2,4) (2,R1) (3,4) ...
    EXPECT_EQ(files[0].values[3], 99.9999f);
    // Counting from 0, (3,4) is element 7: four pairs begin with variable 1 and three with
    // variable 2. The f suffix matters, since the double 99.9999 is not equal to the float read
    // from the file.
    EXPECT_EQ(files[0].values[7], 99.9999f);
    EXPECT_EQ(files[1].values[7], 10000.0f);
    EXPECT_NEAR(files[0].values[0], b.at("r12")[0], 1e-6);
}

// The values of row Z come from testdata/pearson_rect_empty_cell.R.
TEST_F(PearsonJob, RectangularCellWithoutACaseHasNoValues) {
    // X is valid in cases 1-5, Y in cases 6-10, Z in all: X by Y has no case.
    std::vector<std::string> data;
    // In cases 6-10 Y is k * k mod 7, that is 1, 0, 1, 4, 2, with the mean 8 / 5 = 1.6.
    for (int k = 1; k <= 10; ++k) {
        char line[8];
        std::snprintf(line, sizeof line, "%2d%2d%2d", k <= 5 ? k : 99, k > 5 ? k * k % 7 : 99, k);
        data.push_back(line);
    }
    dataset({descriptor(1, 3), t_record(1, "X", 1, 2, "", "", "99"),
             t_record(2, "Y", 3, 2, "", "", "99"), t_record(3, "Z", 5, 2)},
            data);
    const Listing l = run({"MATR=RECT ROWV=(V1,V3) COLV=(V2) PRIN=COVA"});
    ASSERT_TRUE(l.has(step_ended("PEARSON"))) << dump(l);
    // Row X: the count 0 and asterisks for every statistic; row Z the values of cases 6-10.
    const std::pair<std::string, std::string> kinds[] = {
        {message_line(msg::kPeaCountsHeading), "5"},
        {message_line(msg::kPeaMeansHeading), "1.600"},
        {message_line(msg::kPeaSdsHeading), "1.517"},
        {message_line(msg::kPeaRectCorrelationHeading), "0.626"},
        {message_line(msg::kPeaRectCovarianceHeading), "1.200"},
    };
    bool counts = true;
    // For Z by Y the squared deviations of Y sum to 9.2 and the products to 6. The standard
    // deviation is sqrt(9.2 / 4) = 1.517, the covariance 6 / 5 = 1.200 and the correlation 6 /
    // sqrt(10 * 9.2) = 0.626. So the expected covariance is divided by the count, the variance by
    // the count less one.
    for (const auto& [heading, z_value] : kinds) {
        const int at = l.find(heading);
        ASSERT_GE(at, 0) << heading << dump(l);
        const std::string x_cell = l.lines[size_t(at + 5)].substr(29);
        const std::string z_cell = l.lines[size_t(at + 6)].substr(29);
        // The flag singles out the first table, where the empty cell shows a real 0; the counts
        // heading must therefore stay first in kinds.
        if (counts) {
            EXPECT_EQ(numbers_of(x_cell), (Numbers{0})) << x_cell;
        } else {
            EXPECT_TRUE(only_asterisks(x_cell)) << heading << x_cell;
        }
        counts = false;
        EXPECT_EQ(z_cell.substr(z_cell.find_first_not_of(' ')), z_value) << heading;
    }
    // Y is named once, with its one row variable without a correlation.
    EXPECT_EQ(l.count(message_line(msg::kPeaNoCorrelation, {"V2", 1})), 1) << dump(l);
}

TEST_F(PearsonJob, VariableWithoutValidValueWritesZeros) {
    dataset({descriptor(1, 3), t_record(1, "A", 1, 2), t_record(2, "B", 3, 2),
             t_record(3, "EMPTY", 5, 2, "", "", "99")},
            {" 1 299", " 2 199", " 3 599", " 4 399"});
    const Listing l = run({"ROWV=(V1,V2,V3) WRIT=COVA PRIN=COVA"});
    ASSERT_TRUE(l.has(step_ended("PEARSON")));
    const std::string file = job.read("ft02.tmp");
    // A mean over zero cases computed as 0 / 0 would reach the cards as text like this.
    EXPECT_EQ(file.find("NAN"), std::string::npos);
    EXPECT_EQ(file.find("nan"), std::string::npos);
    const std::vector<matrix::Matrix> files = matrices_of(file);
    ASSERT_EQ(files.size(), 1u);
    // Index 2 is V3, for which all four cases hold the missing code 99.
    EXPECT_EQ(files[0].sds[2], 0.0f);
    EXPECT_EQ(files[0].means[2], 0.0f);
    // The pairs with the empty variable keep the undefined covariance.
    EXPECT_EQ(files[0].values[1], 10000.0f);
    // The listing shows neither the covariances nor the variance of the empty variable.
    const int row = l.find_prefix(" EMPTY", l.find_prefix(" Covariances ("));
    ASSERT_GE(row, 0) << dump(l);
    EXPECT_TRUE(only_asterisks(l.lines[size_t(row)].substr(30))) << l.lines[size_t(row)];
}

// The statements of one faulty setup and the number of the message it must bring; the message is
// looked up without arguments.
struct ErrorCase {
    std::vector<std::string> statements;
    int32_t message;
};

TEST_F(PearsonJob, ErrorsFailTheStep) {
    small_dataset();
    std::string rows100 = "MATR=RECT ROWV=(V1-V100) COLV=(V101-V137)";
    // The limits are tested at their edges: 101 rows are one too many, and 100 rows with 37
    // columns make 137 variables, one more than the 136 that pass below. An empty statement list
    // leaves a setup that ends with its title line.
    const ErrorCase cases[] = {
        {{"MDVA=BOTH"}, msg::kPeaNoRows},
        {{"MATR=RECT ROWV=(V1)"}, msg::kPeaNoColumns},
        {{"ROWV=(V1) COLV=(V2)"}, msg::kPeaColumnsInSquare},
        {{"MATR=RECT ROWV=(V1-V101) COLV=(V1)"}, msg::kPeaTooManyRows},
        {{rows100}, msg::kPeaTooManyVariables},
        {{"ROWV=(V1,V4) WEIG=V4"}, msg::kPeaWeightInRows},
        {{"MATR=RECT ROWV=(V1) COLV=(V2,V4) WEIG=V4"}, msg::kPeaWeightInColumns},
        {{}, msg::kPeaNoParameters},
        {{"ROWV=(V1,V2) MAXC=2"}, msg::kPeaTooFewCases},
        {{"MATR=RECT ROWV=(V1) COLV=(V2) MAXC=2"}, msg::kPeaRectTooFewCases},
    };
    for (const ErrorCase& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("PEARSON"))) << c.message;
        EXPECT_TRUE(l.has(message_line(c.message))) << c.message;
    }
    // MATR=RECT with 100 rows and 36 columns passes the list checks.
    const Listing accepted = run({"MATR=RECT ROWV=(V1-V100) COLV=(V101-V136)"});
    // The dataset has just V1-V4, so this run is not expected to end well; the absence of the one
    // message is all that is checked.
    EXPECT_FALSE(accepted.has(message_line(msg::kPeaTooManyVariables)));
}

TEST_F(PearsonJob, RVariablesBeyondTheFileCardsAreRefused) {
    small_dataset();
    // Both matrix kinds are tried, and two messages are required each time: one with the number of
    // the variable and one without arguments.
    for (const char* writ : {"CORR", "COVA"}) {
        const Listing l = run({std::string("ROWV=(V1,R1000) WRIT=") + writ},
                              {"$RECODE", " R1000 = V1 * 2"});
        EXPECT_TRUE(l.has(step_failed("PEARSON"))) << writ;
        EXPECT_TRUE(l.has(message_line(msg::kPeaNumberTooLarge, {1000}))) << writ;
        EXPECT_TRUE(l.has(message_line(msg::kPeaNumbersTooLarge))) << writ;
    }
    // Without a matrix file R1000 is read.
    const Listing l = run({"ROWV=(V1,R1000)"}, {"$RECODE", " R1000 = V1 * 2"});
    EXPECT_TRUE(l.has(step_ended("PEARSON"))) << dump(l);
}

TEST_F(PearsonJob, AlphabeticVariableAndCaseLimitZero) {
    dataset(kPeopleDictionary, kPeopleData);
    // The square and the rectangular shape report an alphabetic variable with messages of their
    // own, so both are run. The variable name is padded on the left to five characters in the
    // expected text.
    Listing l = run({"ROWV=(V3,V5)"});
    EXPECT_TRUE(l.has(step_failed("PEARSON")));
    EXPECT_TRUE(l.has(message_line(msg::kPeaAlphabetic, {"   V5"})));
    l = run({"MATR=RECT ROWV=(V3) COLV=(V5)"});
    EXPECT_TRUE(l.has(step_failed("PEARSON")));
    EXPECT_TRUE(l.has(message_line(msg::kPeaRectAlphabetic, {"   V5"})));
    // MAXC=0 is not an error, unlike MAXC=2 in ErrorsFailTheStep: the step ends normally after the
    // parameters, and the missing variable heading shows that no statistics were printed.
    l = run({"ROWV=(V3,V4) MAXC=0"});
    EXPECT_TRUE(l.has(step_ended("PEARSON")));
    EXPECT_TRUE(l.has(message_line(msg::kPeaParametersOnly)));
    EXPECT_FALSE(l.has(message_line(msg::kPeaVariableHeading)));
}

}  // namespace
}  // namespace korva::jobtest::pearson_job
