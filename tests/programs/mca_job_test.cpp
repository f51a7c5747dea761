// MCA jobs: category statistics, adjusted deviations, eta, beta and R squared of two and three
// predictors against weighted lm fits in R; the sweeps of the default test and of a test that
// never converges against a transcription of the iteration; the one-way form against aov; the
// cross tables against xtabs; residuals against fitted values, the residual dataset read back
// by LIST; the statement and data errors; and the sums that must not cancel. The values come
// from engine/programs/anova/mca/testdata/mca_reference.R.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/printed_values.h"

namespace korva::jobtest::mca_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

// The table is a function-local static, built on the first call, so the references handed out stay
// valid for the rest of the run. A label that is not in it makes at() throw std::out_of_range,
// which ends the calling test instead of comparing against an empty block.
const Block& reference(const std::string& label) {
    static const std::map<std::string, Block> all = {
#include "engine/programs/anova/mca/testdata/mca_reference.inc"
    };
    return all.at(label);
}

// Within half a unit of the last printed decimal or a relative 2e-7 (exponent forms).
void expect_printed(double got, double want, int decimals, const std::string& what) {
    expect_printed_within(got, want, decimals, 2e-7, what);
}

// A value printed in an exponent form of 7 significant digits (E15.7).
void expect_seven_digits(double got, double want, const std::string& what) {
    // Half a unit of the seventh digit is largest, in relative terms, for a mantissa just above
    // 0.1: 0.5e-7 / 0.1 = 5e-7. The tolerance 5.01e-7 leaves a little room above that, and the 12
    // decimals keep the absolute part negligible beside it.
    expect_printed_within(got, want, 12, 5.01e-7, what);
}

// Joins the printed lines into one text for failure messages, so that a failed expectation shows
// the listing it was read from.
std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

// The printed lines of analysis number, from its heading to the next analysis or step end.
std::vector<std::string> analysis_lines(const Listing& l, int number) {
    // The number is padded to three columns, so analysis 1 is searched as " Analysis  1" and
    // cannot be mistaken for analysis 10, printed as " Analysis 10".
    char heading[16];
    std::snprintf(heading, sizeof heading, " Analysis%3d", number);
    std::vector<std::string> out;
    const int at = l.find_prefix(heading);
    // A missing heading gives an empty vector. Readers that then take at(0) of a value throw, and
    // those that compare sizes fail, so an absent analysis does not pass for a printed one when
    // values are expected of it.
    if (at < 0) return out;
    for (int k = at + 1; k < int(l.lines.size()); ++k) {
        const std::string& line = l.lines[size_t(k)];
        // The step-end lines close the last analysis, which has no following heading. They also
        // keep the output of a later step, such as LIST, out of the returned lines.
        if (line.rfind(" Analysis", 0) == 0 || line == step_ended("MCA") ||
            line == step_failed("MCA"))
            break;
        out.push_back(line);
    }
    return out;
}

// Returns the index of the first line at or after from that starts with prefix, or -1. A negative
// from is raised to 0, so the -1 of an earlier failed search can be passed on and means a search
// from the top.
int index_of(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    for (int k = std::max(from, 0); k < int(lines.size()); ++k)
        if (lines[size_t(k)].rfind(prefix, 0) == 0) return k;
    return -1;
}

// Reads the numbers on the first line that starts with prefix. The prefix is cut off first, so
// digits inside it are not counted as values and index 0 is the first value printed after it. With
// no such line the result is empty, and at(0) on it throws.
Numbers after(const std::vector<std::string>& lines, const std::string& prefix, int from = 0) {
    const int k = index_of(lines, prefix, from);
    return k < 0 ? Numbers{} : numbers_of(lines[size_t(k)].substr(prefix.size()));
}

// The variable number is right-justified in four columns, as in " Predictor V   2" for V2, so the
// result is a complete prefix for index_of. The 24 bytes hold the 12 fixed characters, an int of
// up to 11 characters and the terminator.
std::string predictor_heading(int variable) {
    char text[24];
    std::snprintf(text, sizeof text, " Predictor V%4d", variable);
    return text;
}

// The category lines of a predictor by code, and the line index after them.
std::map<int, Numbers> category_rows(const std::vector<std::string>& lines, int variable,
                                     int* end = nullptr) {
    // Rows are keyed by the first number of the line, the category code, so iterating over the map
    // gives the codes in ascending order whatever the print order. A code printed twice would keep
    // its last line, and the size checks of the callers would then notice the lost row.
    std::map<int, Numbers> rows;
    const int at = index_of(lines, predictor_heading(variable));
    int k = at + 1;
    // The test of at stops the scan when the heading is absent: at is then -1, k is 0, the rows
    // stay empty and *end becomes 0.
    for (; at >= 0 && k < int(lines.size()); ++k) {
        const std::string& line = lines[size_t(k)];
        if (line.rfind(" Eta squared", 0) == 0 || line.rfind(" ***", 0) == 0) break;
        const Numbers n = numbers_of(line);
        if (!n.empty()) rows[int(n[0])] = n;
    }
    // The index is that of the line that stopped the scan. Searching for " Eta squared" from there
    // finds the statistics of this predictor and not those of one printed earlier.
    if (end) *end = k;
    return rows;
}

// V1 ID, V2 A, V3 B, V4 C, V5 G, V6 P, V7 Q, V8 Y (1 decimal, MD1 999.9), V9 W.
std::vector<std::string> reference_dictionary() {
    // The columns run without gaps: ID 1-3, A 4-5, B 6, C 7, G 8, P 9-10, Q 11-12, Y 13-17 and W
    // 18. The missing-data code is given without its decimal point, so 9999 with one decimal
    // stands for 999.9. The format in reference_data() must be changed together with these
    // positions.
    return {descriptor(1, 9),         t_record(1, "ID", 1, 3),       t_record(2, "A", 4, 2),
            t_record(3, "B", 6, 1),   c_record(3, 3, "THREE"),       t_record(4, "C", 7, 1),
            t_record(5, "G", 8, 1),   t_record(6, "P", 9, 2),        t_record(7, "Q", 11, 2),
            t_record(8, "Y", 13, 5, "1", "", "9999"), t_record(9, "W", 18, 1)};
}

// Turns the reference data, the same numbers the expected fits were computed from, into
// fixed-column lines. Case k gets the identifier k + 1, which the residual test relies on to match
// listed lines with reference entries.
std::vector<std::string> reference_data() {
    const Block& b = reference("data");
    std::vector<std::string> data;
    for (size_t k = 0; k < b.at("Y").size(); ++k) {
        char line[32];
        // The widths 3, 2, 1, 1, 1, 2, 2, 5 and 1 add up to the 18 columns of the dictionary. Y is
        // written in tenths: 12.3 becomes "  123". Rounding with lround matters because 12.3 * 10
        // may lie just below 123 in binary, and a plain conversion to int would then cut it to
        // 122.
        std::snprintf(line, sizeof line, "%3d%2d%1d%1d%1d%2d%2d%5ld%1d", int(k + 1),
                      int(b.at("A")[k]), int(b.at("B")[k]), int(b.at("C")[k]), int(b.at("G")[k]),
                      int(b.at("P")[k]), int(b.at("Q")[k]), std::lround(b.at("Y")[k] * 10),
                      int(b.at("W")[k]));
        data.push_back(line);
    }
    return data;
}

// Fixture of the MCA tests: the base class supplies the job directory and the input dataset, and
// run() adds the control statements. A test must write its dataset before it calls run().
class McaJob : public InputDatasetJob {
protected:
    void reference_dataset() { dataset(reference_dictionary(), reference_data()); }

    // Builds the setup in the order title, global statement, analysis statements. The vector is
    // appended as it stands, so a test can also put a following "$RUN LIST" step into statements
    // and read both steps from one listing.
    Listing run(const std::vector<std::string>& statements, const std::string& global = "INFI=IN") {
        std::vector<std::string> setup = {"$RUN MCA", "$SETUP", "MCA TEST", global};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// The category lines, eta, beta and the multiple correlation of an analysis against its fit.
void expect_fit(const std::vector<std::string>& lines, const std::string& label,
                const std::vector<int>& predictors, bool weighted) {
    // The ASSERT macros below return from this helper only. After a failed one the calling test
    // goes on with its next analysis, so one broken analysis does not hide the results of the
    // others.
    const Block& want = reference(label);
    for (size_t i = 0; i < predictors.size(); ++i) {
        // The reference keys end in the place of the predictor in the list, not in its variable
        // number: for the predictors {2, 3, 4} the codes of V4 are found under "codes3".
        const std::string p = std::to_string(i + 1);
        int end = 0;
        const auto rows = category_rows(lines, predictors[i], &end);
        const Numbers& codes = want.at("codes" + p);
        // Comparing the sizes first means that the lookups by reference code below cover the
        // printed rows completely: an extra category in the listing fails here.
        ASSERT_EQ(rows.size(), codes.size()) << label << " predictor " << p;
        for (size_t k = 0; k < codes.size(); ++k) {
            const std::string what = label + " V" + std::to_string(predictors[i]) + " code " +
                                     std::to_string(int(codes[k]));
            ASSERT_EQ(rows.count(int(codes[k])), 1u) << what;
            const Numbers& r = rows.at(int(codes[k]));
            // The ten numbers start with code, count and weight. From index 4 on they are mean,
            // deviation, adjusted deviation, adjusted mean, standard deviation and coefficient of
            // variation. The number at index 3 is counted but not compared.
            ASSERT_EQ(r.size(), 10u) << what;
            EXPECT_EQ(r[1], want.at("count" + p)[k]) << what;
            // The listing shows the sum of weights cut to a whole number, not rounded, so a
            // reference weight of 12.7 would have to print as 12.
            EXPECT_EQ(r[2], std::trunc(want.at("weight" + p)[k])) << what;
            // The mean is held to six significant digits: half a unit of the sixth digit is at
            // most 5e-6 of the value, in contrast to the 5.01e-7 used for seven digits.
            expect_printed_within(r[4], want.at("mean" + p)[k], 12, 5.01e-6, what + " mean");
            expect_printed(r[5], want.at("deviation" + p)[k], 8, what + " deviation");
            expect_printed(r[6], want.at("adjusted" + p)[k], 8, what + " adjusted deviation");
            expect_printed(r[7], want.at("adjusted_mean" + p)[k], 8, what + " adjusted mean");
            expect_printed(r[8], want.at("sd" + p)[k], 8, what + " sd");
            expect_printed(r[9], want.at("cv" + p)[k], 1, what + " cv");
        }
        // The search starts at end, the line that closed the rows of this predictor. Starting from
        // the top would compare the first predictor's eta with the reference of the second.
        const Numbers eta = after(lines, " Eta squared", end);
        ASSERT_EQ(eta.size(), 2u) << label;
        expect_printed(eta[0], want.at("eta2")[i], 6, label + " eta2 " + p);
        expect_printed(eta[1], want.at("beta2")[i], 6, label + " beta2 " + p);
        const Numbers adjusted = after(lines, " Adjusted eta squared", end);
        ASSERT_EQ(adjusted.size(), 2u) << label;
        // The second number of this line has to be present but is not compared with the reference.
        expect_printed(adjusted[0], want.at("adjusted_eta2")[i], 6, label + " adj eta2 " + p);
    }
    // Order of the summary vector: cases, sum of weights, grand mean, standard deviation, total,
    // explained and residual sum of squares, R squared, adjusted R squared.
    const Numbers& summary = want.at("summary");
    // Prefixes are matched at the start of the line, so " R squared" does not pick up " Adjusted R
    // squared". If the line is missing, at(0) throws and the test fails.
    expect_printed(after(lines, " R squared").at(0), summary[7], 6, label + " R2");
    expect_printed(after(lines, " Adjusted R squared").at(0), summary[8], 6, label + " adj R2");
    const Numbers mean = after(lines, " Grand mean");
    ASSERT_EQ(mean.size(), 3u) << label;
    expect_printed(mean[0], summary[2], 8, label + " GM");
    expect_printed(mean[1], summary[3], 8, label + " SD");
    expect_printed(after(lines, " Total sum of squares").at(0), summary[4], 8, label + " TSS");
    expect_printed(after(lines, " Explained sum of squares").at(0), summary[5], 8, label + " ESS");
    expect_printed(after(lines, " Residual sum of squares").at(0), summary[6], 8, label + " RSS");
    // The blanks at the end of the prefix keep it from matching other lines of the listing, such
    // as " Cases used".
    EXPECT_EQ(after(lines, " Cases   ").at(0), summary[0]) << label;
    // The unweighted analyses pass false, and no sum of weights is looked for in their listing.
    if (weighted) expect_printed(after(lines, " Sum of weights").at(0), summary[1], 8, label);
    // The ranking: places 1, 2, ... with the predictors in the order of their betas.
    const int ranking = index_of(lines, "  Rank ");
    ASSERT_GE(ranking, 0) << label;
    // The reference ranking holds 1-based places in the predictor list. With the predictors {2, 3}
    // an order of {2, 1} means that V3 must be printed at rank 1 and V2 at rank 2.
    const Numbers& order = want.at("ranking");
    for (size_t k = 0; k < order.size(); ++k) {
        const Numbers r = numbers_of(lines.at(size_t(ranking + 1) + k));
        ASSERT_EQ(r.size(), 3u) << label;
        EXPECT_EQ(r[0], double(k + 1)) << label;
        EXPECT_EQ(r[1], predictors[size_t(order[k]) - 1]) << label << " place " << k + 1;
        // The table prints beta itself while the reference keeps its square, hence the root.
        expect_printed(r[2], std::sqrt(want.at("beta2")[size_t(order[k]) - 1]), 8, label);
    }
}

// Four analyses in one step cover two and three predictors, each with and without the weight
// variable V9, so state carried over from one analysis to the next would also show up here.
TEST_F(McaJob, TwoAndThreePredictorsAgreeWithWeightedLinearModels) {
    reference_dataset();
    // The program iterates, while the reference fits are solved directly. The cutoff of 1e-10 and
    // the limit of 500 sweeps let the iteration come close enough to agree to the printed digits.
    // The leading blank separates these keywords from the statement they are appended to.
    const std::string tight = " TEST=CUTO CRIT=0.0000000001 ITER=500";
    const Listing l = run({"DEPV=8 CONV=(2,3)" + tight, "DEPV=8 CONV=(2,3) WEIG=9" + tight,
                           "DEPV=8 CONV=(2,3,4)" + tight, "DEPV=8 CONV=(2,3,4) WEIG=9" + tight});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    expect_fit(analysis_lines(l, 1), "ab", {2, 3}, false);
    expect_fit(analysis_lines(l, 2), "ab_weighted", {2, 3}, true);
    expect_fit(analysis_lines(l, 3), "abc", {2, 3, 4}, false);
    expect_fit(analysis_lines(l, 4), "abc_weighted", {2, 3, 4}, true);
    // The code label of B's code 3 beside its category line.
    const std::vector<std::string> first = analysis_lines(l, 1);
    // The search for the label starts at the heading of V3, because other predictors may have a
    // code 3 too, and theirs carries no label.
    const int b = index_of(first, predictor_heading(3));
    EXPECT_GE(index_of(first, "    3  THREE", b), 0);
}

// The adjusted deviations of the category lines of an analysis, predictor after predictor.
Numbers printed_effects(const std::vector<std::string>& lines, const std::vector<int>& predictors) {
    // Flattens the adjusted deviations, index 6 of a row, in the order of the given predictors
    // and, within one, of ascending codes. The "effects" vectors of the reference are compared
    // position by position and need this same order.
    Numbers out;
    for (int p : predictors)
        for (const auto& [code, row] : category_rows(lines, p)) out.push_back(row.at(6));
    return out;
}

// Checks where the iteration stops, not how well it fits: the effects after the last sweep are
// compared with those of the reference iteration after equally many sweeps, so a changed stopping
// rule shows even if both results are close to the converged fit.
TEST_F(McaJob, DefaultTestStopsWhereTheSweepsOfTheIterationStop) {
    reference_dataset();
    const Listing l = run({"DEPV=8 CONV=(2,3)", "DEPV=8 CONV=(2,3,4) WEIG=9"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const struct {
        int analysis;
        const char* label;
        std::vector<int> predictors;
    } cases[] = {{1, "sweeps_default", {2, 3}}, {2, "sweeps_default_abc", {2, 3, 4}}};
    for (const auto& c : cases) {
        const std::vector<std::string> lines = analysis_lines(l, c.analysis);
        const Block& want = reference(c.label);
        // The " Test" line carries two numbers: the number of the convergence test at index 0 and
        // the count of sweeps at index 1.
        EXPECT_EQ(after(lines, " Test").at(1), want.at("sweeps")[0]) << c.label;
        // The value in this message is the sweep limit. These statements give no ITER, and the
        // message must not appear for a limit of 25.
        EXPECT_LT(index_of(lines, message_line(msg::kMcaSweepAfterLimit, {25})), 0) << c.label;
        const Numbers got = printed_effects(lines, c.predictors);
        ASSERT_EQ(got.size(), want.at("effects").size()) << c.label;
        for (size_t j = 0; j < got.size(); ++j)
            expect_printed(got[j], want.at("effects")[j], 8, c.label + std::to_string(j));
    }
}

// TEST=NONE has no convergence criterion, so the sweeps run past ITER=2. The test then follows the
// three places that report this: the sweep count with its message, the history asked for by
// PRIN=HIST, and the table of the last changes.
TEST_F(McaJob, SweepsThatDoNotConvergeListTheirLastChanges) {
    reference_dataset();
    const Listing l = run({"DEPV=8 CONV=(2,3) TEST=NONE ITER=2 PRIN=HIST"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const std::vector<std::string> lines = analysis_lines(l, 1);
    const Block& want = reference("sweeps_none");
    // TEST=NONE is printed as test number 4, and the sweep count is 3, one more than ITER=2.
    EXPECT_EQ(after(lines, " Test").at(0), 4);
    EXPECT_EQ(after(lines, " Test").at(1), 3);
    // The count passes ITER=2 by the sweep after the limit, and the listing says so.
    EXPECT_GE(index_of(lines, message_line(msg::kMcaSweepAfterLimit, {2})), 0) << dump(l);
    // History of sweep 1 only.
    const int history = index_of(lines, " Sweep   1");
    ASSERT_GE(history, 0) << dump(l);
    EXPECT_LT(index_of(lines, " Sweep   2"), 0);
    // The history of one sweep may be spread over several lines, so numbers are collected until
    // the expected count is reached. A line that brings more than needed is taken whole, and the
    // size check that follows then fails.
    Numbers first;
    for (int k = history + 1; k < int(lines.size()) && first.size() < want.at("history1").size(); ++k)
        for (double v : numbers_of(lines[size_t(k)])) first.push_back(v);
    ASSERT_EQ(first.size(), want.at("history1").size());
    for (size_t j = 0; j < first.size(); ++j)
        expect_seven_digits(first[j], want.at("history1")[j], "history " + std::to_string(j));
    // Message 2497 and one line per category: variable, code, sweep 2, sweep 3, difference.
    const int table = index_of(lines, " ***W* MCA497");
    ASSERT_GE(table, 0) << dump(l);
    // Expected order of the table: V2 with its three codes, then V3 with its four, seven lines in
    // total.
    const std::vector<std::pair<int, int>> categories = {{2, 0}, {2, 2}, {2, 31}, {3, 1},
                                                         {3, 3}, {3, 4}, {3, 7}};
    for (size_t j = 0; j < categories.size(); ++j) {
        // The first category line is two below the message, so the line directly after the message
        // is skipped.
        const Numbers r = numbers_of(lines.at(size_t(table) + 2 + j));
        ASSERT_EQ(r.size(), 5u) << j;
        EXPECT_EQ(r[0], categories[j].first);
        EXPECT_EQ(r[1], categories[j].second);
        expect_seven_digits(r[2], want.at("before")[j], "before " + std::to_string(j));
        expect_seven_digits(r[3], want.at("effects")[j], "after " + std::to_string(j));
        expect_seven_digits(r[4], want.at("difference")[j], "difference " + std::to_string(j));
    }
    // An analysis that did not converge still prints its category tables, with the same seven
    // categories.
    EXPECT_EQ(printed_effects(lines, {2, 3}).size(), categories.size());
}

// With one predictor the program prints a one-way table with an F test in place of the multiple
// fit. The three analyses are the plain form, the weighted form and the same predictor named
// twice.
TEST_F(McaJob, OnePredictorIsAOneWayAnalysisOfVariance) {
    reference_dataset();
    const Listing l = run({"DEPV=8 CONV=5", "DEPV=8 CONV=5 WEIG=9", "DEPV=8 CONV=(5,5)"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const std::vector<std::string> lines = analysis_lines(l, 1);
    // Order of the anova vector: groups, eta squared, adjusted eta squared, total, between and
    // within sums of squares, the two degrees of freedom, and F.
    const Numbers& a = reference("one_way").at("anova");
    EXPECT_EQ(after(lines, " Groups of two or more cases").at(0), a[0]);
    expect_printed(after(lines, " Eta squared").at(0), a[1], 6, "eta2");
    // Not above 0: printed as 0.
    expect_printed(after(lines, " Adjusted eta squared").at(0), std::max(a[2], 0.0), 6,
                   "adjusted eta2");
    expect_printed(after(lines, " Total sum of squares").at(0), a[3], 8, "TSS");
    expect_printed(after(lines, " Between groups sum of squares").at(0), a[4], 8, "BSS");
    expect_printed(after(lines, " Within groups sum of squares").at(0), a[5], 8, "WSS");
    // The prefix ends at the opening parenthesis, so the three numbers that follow are the two
    // degrees of freedom and F itself.
    const Numbers f = after(lines, "          F(");
    ASSERT_EQ(f.size(), 3u) << dump(l);
    EXPECT_EQ(f[0], a[6]);
    EXPECT_EQ(f[1], a[7]);
    expect_printed(f[2], a[8], 3, "F");
    // The categories of one case (codes 6 and 9) print without their percentages.
    const int columns = index_of(lines, "  Code  Label");
    ASSERT_GE(columns, 0);
    const Numbers& means = reference("one_way").at("means");
    int line = 0;
    // The category lines stand between the column heading and the line that begins with " Total".
    // Lines without a number are passed over and do not count as categories.
    for (int k = columns + 1; k < int(lines.size()) && lines[size_t(k)].rfind(" Total", 0) != 0; ++k) {
        const Numbers n = numbers_of(lines[size_t(k)]);
        if (n.empty()) continue;
        // A category of one case prints eight numbers where the others print ten. The numbers
        // after the omitted columns move to lower positions, so index 4 is read as the mean only
        // for categories of more cases.
        const bool single = n[0] == 6 || n[0] == 9;
        EXPECT_EQ(n.size(), single ? 8u : 10u) << lines[size_t(k)];
        if (!single)
            expect_printed_within(n[4], means[size_t(line)], 12, 5.01e-6,
                                  "mean of " + std::to_string(n[0]));
        // Single-case categories are counted as well, because the reference means have an entry
        // for them. Skipping them here would shift the later comparisons by one.
        ++line;
    }
    EXPECT_EQ(line, 6);
    // Weighted: warning 2515 and no F line; a repeated predictor is still one predictor.
    const std::vector<std::string> weighted = analysis_lines(l, 2);
    EXPECT_GE(index_of(weighted, message_line(msg::kMcaWeightedAnova)), 0);
    EXPECT_LT(index_of(weighted, "          F("), 0);
    const Numbers& w = reference("one_way_weighted").at("anova");
    expect_printed(after(weighted, " Eta squared").at(0), w[1], 6, "weighted eta2");
    expect_printed(after(weighted, " Between groups sum of squares").at(0), w[4], 8, "weighted BSS");
    const std::vector<std::string> repeated = analysis_lines(l, 3);
    // CONV=(5,5) must give the same number of groups as CONV=5, and an F line. The absence of " R
    // squared" shows that the form for several predictors was not chosen.
    EXPECT_EQ(after(repeated, " Groups of two or more cases").at(0), a[0]);
    EXPECT_GE(index_of(repeated, "          F("), 0);
    EXPECT_LT(index_of(repeated, " R squared"), 0);
}

// The cells of every row of the cross table after heading, by slice: row code, cells.
std::vector<std::vector<Numbers>> cross_slices(const std::vector<std::string>& lines, int table,
                                               int rows) {
    // A table too wide for the page is printed in several slices. In each returned slice, element
    // 0 holds the column codes and the following elements hold the rows, each starting with its
    // row code. A missing table gives no slices.
    char heading[24];
    std::snprintf(heading, sizeof heading, " Cross table%4d", table);
    std::vector<std::vector<Numbers>> slices;
    int k = index_of(lines, heading);
    if (k < 0) return slices;
    // Skips the heading and the line below it, which leaves k on the column codes of the first
    // slice.
    k += 2;
    while (k < int(lines.size())) {
        // A slice begins with its line of column codes, indented past the row codes.
        const Numbers codes = numbers_of(lines[size_t(k)]);
        // A line without numbers, or one indented by fewer than eight blanks, does not hold column
        // codes, so it ends the table.
        if (codes.empty() || lines[size_t(k)].rfind("        ", 0) != 0) break;
        std::vector<Numbers> slice = {codes};
        int read = 0;
        // Reading stops after the given number of rows, which is what separates the last row of a
        // slice from the column codes of the next. Blank lines between rows are not counted.
        for (++k; k < int(lines.size()) && read < rows; ++k) {
            const Numbers r = numbers_of(lines[size_t(k)]);
            if (r.empty()) continue;
            slice.push_back(r);
            ++read;
        }
        slices.push_back(slice);
        while (k < int(lines.size()) && lines[size_t(k)].empty()) ++k;
    }
    return slices;
}

// The first analysis has a table that fits in one slice. The second has 20 columns, one more than
// a slice takes, and so tests the split.
TEST_F(McaJob, CrossTablesHoldTheTruncatedWeightsOfThePairs) {
    reference_dataset();
    const Listing l = run({"DEPV=8 CONV=(2,3) WEIG=9 PRIN=TABL", "DEPV=8 CONV=(6,7) WEIG=9 PRIN=TABL"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const struct {
        int analysis;
        const char* label;
        std::vector<size_t> slice_columns;
    } cases[] = {{1, "cross_ab", {4}}, {2, "cross_pq", {19, 1}}};
    for (const auto& c : cases) {
        const Block& want = reference(c.label);
        const size_t rows = want.at("rows").size(), columns = want.at("columns").size();
        const auto slices = cross_slices(analysis_lines(l, c.analysis), 1, int(rows));
        ASSERT_EQ(slices.size(), c.slice_columns.size()) << c.label << dump(l);
        // Position of the slice's first column within the whole table. It grows by the width of
        // the slice just read: 0 for the first slice of cross_pq and 19 for the second.
        size_t first = 0;
        for (size_t s = 0; s < slices.size(); ++s) {
            const size_t n = c.slice_columns[s];
            ASSERT_EQ(slices[s][0].size(), n) << c.label;
            for (size_t j = 0; j < n; ++j) EXPECT_EQ(slices[s][0][j], want.at("columns")[first + j]);
            // The slice holds the line of column codes in addition to the rows, hence rows + 1,
            // and hence r + 1 when a row is taken from it.
            ASSERT_EQ(slices[s].size(), rows + 1) << c.label;
            for (size_t r = 0; r < rows; ++r) {
                const Numbers& row = slices[s][r + 1];
                ASSERT_EQ(row.size(), n + 1) << c.label << " row " << r;
                EXPECT_EQ(row[0], want.at("rows")[r]);
                // The reference cells are stored row by row. For row 2 in the second slice of
                // cross_pq, with 20 columns and first = 19, the single cell is at 2 * 20 + 19 =
                // 59. The printed row starts with its code, so the cells begin at index 1.
                for (size_t j = 0; j < n; ++j)
                    EXPECT_EQ(row[j + 1], want.at("cells")[r * columns + first + j])
                        << c.label << " " << r << "," << first + j;
            }
            first += n;
        }
    }
}

// The lines of the residual listing: identifier, dependent, predicted, residual (, weight).
std::vector<Numbers> residual_lines(const std::vector<std::string>& lines) {
    std::vector<Numbers> out;
    int k = index_of(lines, " Residuals");
    // When there is no " Residuals" line, k goes from -1 to 0 and the condition k > 0 ends the
    // loop at once, so the result is empty.
    for (++k; k > 0 && k < int(lines.size()); ++k) {
        const std::string& line = lines[size_t(k)];
        // " Residuals of" opens the moments that follow the listing. Without this stop their
        // numbers could be taken for cases.
        if (line.rfind(" Residuals of", 0) == 0) break;
        // The column heading is repeated on a new page, so it can occur in the middle of the
        // cases.
        if (line.find("Identifier") != std::string::npos) continue;
        const Numbers n = numbers_of(line);
        // Lines with fewer than four numbers cannot be a case and are dropped, so page headings in
        // between do not add entries.
        if (n.size() >= 4) out.push_back(n);
    }
    return out;
}

TEST_F(McaJob, ResidualsAreTheFitsOfTheModelAndAreReadBackByList) {
    reference_dataset();
    // The OUT suffix links the two steps: MCA writes its residuals to DICTOUT and DATAOUT, and
    // LIST reads the same pair through INFI=OUT.
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    const Listing l = run({"DEPV=8 CONV=(2,3) WEIG=9 IDVA=1 WRIT=RESI PRIN=RESI TEST=CUTO "
                           "CRIT=0.0000000001 ITER=500",
                           "$RUN LIST", "$SETUP", "RESIDUALS", "INFI=OUT"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    ASSERT_TRUE(l.has(step_ended("LIST"))) << dump(l);
    const Block& want = reference("ab_weighted");
    const Block& data = reference("data");
    const std::vector<Numbers> listed = residual_lines(analysis_lines(l, 1));
    ASSERT_EQ(listed.size(), data.at("Y").size()) << dump(l);
    // Index into the fitted values, which the reference holds for the used cases alone. It
    // advances more slowly than k: after one excluded case, listed case k + 1 belongs to entry k -
    // 1.
    size_t used = 0;
    for (size_t k = 0; k < listed.size(); ++k) {
        const Numbers& r = listed[k];
        ASSERT_EQ(r.size(), 5u) << k;
        EXPECT_EQ(r[0], double(k + 1));
        EXPECT_EQ(r[4], data.at("W")[k]);
        // A case is left out of the fit when Y is the missing code 999.9 or the weight is 0. It
        // still gets a line, with 999999.9 for both predicted value and residual: seven nines with
        // one decimal, the same filler the dataset gets.
        if (data.at("Y")[k] == 999.9 || data.at("W")[k] == 0) {
            EXPECT_EQ(r[2], 999999.9) << "excluded case " << k + 1;
            EXPECT_EQ(r[3], 999999.9) << "excluded case " << k + 1;
            continue;
        }
        expect_printed(r[2], want.at("fitted")[used], 3, "fitted " + std::to_string(k + 1));
        expect_printed(r[3], want.at("residuals")[used], 3, "residual " + std::to_string(k + 1));
        ++used;
    }
    // The numbers of used cases must agree as well, or a fitted value at the end of the reference
    // could go uncompared.
    EXPECT_EQ(used, want.at("fitted").size());
    // The moments line: n, sum of weights, mean, variance, skewness, kurtosis.
    const std::vector<std::string> lines = analysis_lines(l, 1);
    const Numbers& m = want.at("moments");
    const Numbers head = after(lines, " Residuals of");
    ASSERT_EQ(head.size(), 2u) << dump(l);
    EXPECT_EQ(head[0], m[0]);
    expect_printed(head[1], m[1], 8, "sum of weights");
    const Numbers mean = after(lines, " Mean");
    ASSERT_EQ(mean.size(), 2u);
    // The weighted residuals of a fit with a constant term average to 0 up to rounding, so the
    // comparison uses an absolute bound. A relative one would have nothing to scale with.
    EXPECT_NEAR(mean[0], m[2], 1e-9);
    expect_printed(mean[1], m[3], 8, "variance");
    const Numbers shape = after(lines, " Skewness");
    ASSERT_EQ(shape.size(), 2u);
    expect_printed(shape[0], m[4], 8, "skewness");
    expect_printed(shape[1], m[5], 8, "kurtosis");
    // The dataset: ID (3), Y (5, 1 decimal), predicted and residual (7, 1 decimal), W (1).
    const std::string dictionary = job.read("out.dic");
    // The digits 000900071 read as start column 9, width 7 and 1 decimal: ID and Y take 3 + 5 = 8
    // columns before it. The fourteen nines are two missing-data codes of seven digits.
    EXPECT_NE(dictionary.find("T0003 " + pad("Predicted value", 24) + " 000900071    " +
                              "99999999999999"),
              std::string::npos)
        << dictionary;
    // The weight starts at column 23, after 3 + 5 + 7 + 7 = 22 columns, with width 1 and no
    // decimals.
    EXPECT_NE(dictionary.find("T0005 " + pad("W", 24) + " 002300010"), std::string::npos);
    const std::string file = job.read("out.dat");
    EXPECT_EQ(file.substr(0, 25).size(), 25u);
    // A record is 23 columns and a two-byte line end, 25 bytes, so case 5 starts at byte 100. Its
    // weight, at offset 22, is 0, which is why the 14 columns of predicted value and residual at
    // offset 8 are filled with nines.
    EXPECT_EQ(file.substr(4 * 25, 3), "005");
    EXPECT_EQ(file.substr(4 * 25 + 8, 14), "99999999999999") << file.substr(4 * 25, 25);
    EXPECT_EQ(file.substr(4 * 25 + 22, 1), "0");
}

// V1 ID (width 6), V2 A, V3 B, V4 Y (width 3, MD1 999), V5 W; case 3 has Y missing.
void small_dataset(McaJob& t, JobDirectory& job, int cases) {
    (void)t;
    std::vector<std::string> data;
    for (int k = 1; k <= cases; ++k) {
        char line[32];  // any ints, so nothing is cut
        const int id = k == 1 ? -12 : k;
        // Y stays within three columns and away from the missing code: the terms add at most 22 +
        // 5 + 3, so the largest value is 130. Case 1 gives 100 + 14 + 5 = 119. The weights are 1
        // to 3, so case 3 is excluded for its missing Y and not for its weight.
        const int y = k == 3 ? 999 : 100 + (k * 37) % 23 + 5 * (k % 2) + 3 * (k % 3 == 0);
        std::snprintf(line, sizeof line, "%6d%1d%1d%3d%1d", id, k % 2, (k / 2) % 2, y, 1 + k % 3);
        data.push_back(line);
    }
    job.write_lines("in.dic", {descriptor(1, 5), t_record(1, "ID", 1, 6), t_record(2, "A", 7, 1),
                               t_record(3, "B", 8, 1), t_record(4, "Y", 9, 3, "", "", "999"),
                               t_record(5, "W", 12, 1)});
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// Covers the two layouts of the residual dataset, with an identifying variable and a weight and
// with neither, written by two analyses of one step to different output files.
TEST_F(McaJob, ResidualDatasetFieldsFollowTheLayoutOfTheirSources) {
    small_dataset(*this, job, 14);
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    job.define("DICTSEQ", "seq.dic");
    job.define("DATASEQ", "seq.dat");
    // The second analysis sends its residuals to DICTSEQ and DATASEQ through OUTF=SEQ. Without
    // that it would share the OUT files with the first.
    const Listing l = run({"DEPV=4 CONV=(2,3) WEIG=5 IDVA=1 WRIT=RESI",
                           "DEPV=4 CONV=(2,3) WRIT=RESI OUTF=SEQ", "$RUN LIST", "$SETUP",
                           "SEQUENCE", "INFI=SEQ"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    ASSERT_TRUE(l.has(step_ended("LIST"))) << dump(l);
    // With IDVA: the identifier -12 in width 6, the weight column last (24 columns a record).
    const std::string out = job.read("out.dat");
    // Identifier 6, Y 3, predicted value 7, residual 7 and weight 1 make 24 columns, and the line
    // end takes 2 bytes more.
    ASSERT_EQ(out.size(), 14u * 26u);
    // A negative identifier keeps its sign in the first column and is filled with zeros behind it.
    EXPECT_EQ(out.substr(0, 6), "-00012");
    EXPECT_EQ(out.substr(26, 6), "000002");
    // Case 3, the one with missing Y, starts at 2 * 26. Y itself is copied as 999, predicted value
    // and residual are nines, and the weight is still the case's own, 1 + 3 % 3 = 1.
    EXPECT_EQ(out.substr(2 * 26 + 6, 3), "999");
    EXPECT_EQ(out.substr(2 * 26 + 9, 14), "99999999999999");
    EXPECT_EQ(out.substr(2 * 26 + 23, 1), "1");
    // Without: the sequence number in 7 columns; width 3 and 0 decimals give 3 decimals.
    const std::string seq = job.read("seq.dat");
    // The length is 26 again although the layout differs: sequence number 7, Y 3, predicted value
    // 7 and residual 7 also make 24 columns, with no weight at the end.
    ASSERT_EQ(seq.size(), 14u * 26u);
    EXPECT_EQ(seq.substr(11 * 26, 7), "0000012");
    // The predicted value starts at offset 10 here, after the 7 columns of the sequence number and
    // the 3 of Y.
    EXPECT_EQ(seq.substr(2 * 26 + 10, 14), "99999999999999");
    const std::string dictionary = job.read("seq.dic");
    // The sequence number starts at column 1 with width 7 and no decimals. Its missing-data codes
    // are blank, since a generated number cannot be missing.
    EXPECT_NE(dictionary.find("T0001 " + pad("Identifying variable", 24) + " 000100070    " +
                              std::string(14, ' ')),
              std::string::npos)
        << dictionary;
    // Start column 11, width 7 and 3 decimals, where the source with one decimal and width 5 in
    // the other residual test gave 1 decimal.
    EXPECT_NE(dictionary.find("T0003 " + pad("Predicted value", 24) + " 001100073    " +
                              "99999999999999"),
              std::string::npos)
        << dictionary;
    // Y keeps its width 3 and 0 decimals. Its missing code 999 is widened with zeros to the seven
    // columns of the code field.
    EXPECT_NE(dictionary.find("T0002 " + pad("Y", 24) + " 000800030    " + "0000999"),
              std::string::npos)
        << dictionary;
    // LIST read every record of it.
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {14}))) << dump(l);
}

TEST_F(McaJob, ResidualListingRepeatsItsHeadingOnEveryPage) {
    // The 70 cases are enough to carry the listing over one page boundary but not over two.
    small_dataset(*this, job, 70);
    const Listing l = run({"DEPV=4 CONV=(2,3) PRIN=RESI"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const std::string heading = message_line(msg::kMcaResidualColumns);
    EXPECT_EQ(l.count(heading), 2) << dump(l);
    // The second heading follows a page eject.
    int ejects = 0;
    // The raw records are needed here, because a page eject is a record "1" of its own and has to
    // stand directly before the heading. Of the two headings just one qualifies: the first follows
    // the other output of the analysis.
    for (size_t k = 0; k + 1 < l.records.size(); ++k)
        if (l.records[k] == "1" && printed_line(l.records[k + 1]) == heading) ++ejects;
    EXPECT_EQ(ejects, 1);
    // The repeated heading must neither replace a case nor be read as one.
    EXPECT_EQ(residual_lines(analysis_lines(l, 1)).size(), 70u);
}

// Builds one analysis statement over count + 1 consecutive variables: many_predictors(300, 50)
// names V300 to V349 as predictors and V350 as the dependent variable.
std::vector<std::string> many_predictors(int first, int count) {
    std::string list;
    for (int k = 0; k < count; ++k) list += (k ? "," : "") + std::to_string(first + k);
    return {"DEPV=" + std::to_string(first + count) + " CONV=(" + list + ")"};
}

TEST_F(McaJob, StatementAndDataErrorsFailTheStep) {
    std::vector<std::string> fifty_one(51, "DEPV=8 CONV=(2,3)");
    // Four analyses of 51 different variables each, V300 to V503, make 204. None of them is in the
    // dictionary, so the test also relies on the excess being reported for variables that do not
    // exist.
    std::vector<std::string> crowded;
    for (int k = 0; k < 4; ++k) {
        const std::vector<std::string> one = many_predictors(300 + 51 * k, 50);
        crowded.insert(crowded.end(), one.begin(), one.end());
    }
    const struct {
        const char* label;
        std::vector<std::string> setup;  // after the title; empty: none
        int32_t message;
        bool empty_data = false;
        std::vector<std::string> recode = {};
        int32_t variable = 0;  // the message's variable number, 0 when it names none
    } cases[] = {
        {"alphabetic dependent", {"INFI=IN", "DEPV=10 CONV=(2,3)"}, msg::kMcaAlphabetic},
        {"alphabetic predictor", {"INFI=IN", "DEPV=8 CONV=(2,10)"}, msg::kMcaAlphabetic},
        {"alphabetic weight", {"INFI=IN", "DEPV=8 CONV=(2,3) WEIG=10"}, msg::kMcaAlphabetic},
        {"alphabetic identifier, then dependent",
         {"INFI=IN", "DEPV=8 CONV=(2,3) IDVA=10", "DEPV=10 CONV=(2,3)"}, msg::kMcaAlphabetic},
        {"no global statement", {}, msg::kMcaNoParameters},
        {"no case", {"INFI=IN", "DEPV=8 CONV=(2,3)"}, msg::kMcaNoCases, true},
        {"51 analyses", [&] {
             std::vector<std::string> s = {"INFI=IN"};
             s.insert(s.end(), fifty_one.begin(), fifty_one.end());
             return s;
         }(), msg::kMcaTooManyAnalyses},
        {"no dependent", {"INFI=IN", "CONV=(2,3)"}, msg::kMcaNoDependent},
        {"weight is dependent", {"INFI=IN", "DEPV=8 WEIG=8 CONV=(2,3)"}, msg::kMcaRolesClash},
        {"identifier is weight", {"INFI=IN", "DEPV=8 WEIG=9 IDVA=9 CONV=2"}, msg::kMcaRolesClash},
        {"predictor is dependent", {"INFI=IN", "DEPV=8 CONV=(2,8)"}, msg::kMcaPredictorInRole, false, {}, 8},
        {"predictor is identifier", {"INFI=IN", "DEPV=8 IDVA=1 CONV=(1,2)"}, msg::kMcaPredictorInRole, false, {}, 1},
        {"no predictor", {"INFI=IN", "DEPV=8"}, msg::kMcaNoPredictors},
        {"201 variables", [&] {
             std::vector<std::string> s = {"INFI=IN"};
             s.insert(s.end(), crowded.begin(), crowded.end());
             return s;
         }(), msg::kMcaTooManyVariables},
        {"no analysis", {"INFI=IN"}, msg::kMcaNoAnalysis},
        {"code of 8 columns", {"INFI=IN", "DEPV=8 CONV=(2,3) WRIT=RESI"}, msg::kMcaResidualFailed,
         false, {" MDCODES V8(12345678)"}},
    };
    // A new directory for each case keeps the last check meaningful: an output dictionary found
    // there could not come from an earlier case.
    for (const auto& c : cases) {
        JobDirectory fresh;
        std::vector<std::string> dictionary = reference_dictionary();
        // The descriptor has to cover the added alphabetic variable V10, so it is replaced before
        // the record is appended. V10 occupies columns 19 to 22, directly behind the 18 columns of
        // the reference data, where "ABCD" is added to the lines.
        dictionary[0] = descriptor(1, 10);
        dictionary.push_back(t_record(10, "NAME", 19, 4, "", "1"));
        std::vector<std::string> data = reference_data();
        for (std::string& line : data) line += "ABCD";
        fresh.write_lines("in.dic", dictionary);
        // The "no case" entry gets a data file without lines, which is different from a file that
        // is not defined.
        fresh.write_lines("in.dat", c.empty_data ? std::vector<std::string>{} : data);
        fresh.define("DICTIN", "in.dic");
        fresh.define("DATAIN", "in.dat");
        fresh.define("DICTOUT", "out.dic");
        fresh.define("DATAOUT", "out.dat");
        std::vector<std::string> setup = {"$RUN MCA"};
        // The recode statements go before $SETUP. The one used here gives V8 the missing code
        // 12345678, eight digits, which does not fit the seven-digit code fields of the output
        // dictionary.
        if (!c.recode.empty()) {
            setup.push_back("$RECODE");
            setup.insert(setup.end(), c.recode.begin(), c.recode.end());
        }
        setup.push_back("$SETUP");
        setup.push_back("MCA ERRORS");
        setup.insert(setup.end(), c.setup.begin(), c.setup.end());
        fresh.run(setup);
        const Listing l = fresh.listing();
        const std::string line = c.variable != 0 ? message_line(c.message, {c.variable}) : message_line(c.message);
        EXPECT_TRUE(l.has(line)) << c.label << "\n" << dump(l);
        EXPECT_TRUE(l.has(step_failed("MCA"))) << c.label;
        // The output files are defined for each case, so the absence of the dictionary shows that
        // a failed step left none behind.
        EXPECT_FALSE(fresh.exists("out.dic")) << c.label;
    }
}

// Six predictors of 32 codes each: a category table of 16320 entries.
void wide_dataset(JobDirectory& job) {
    std::vector<std::string> dictionary = {descriptor(1, 7)};
    for (int v = 1; v <= 6; ++v)
        dictionary.push_back(t_record(v, "P" + std::to_string(v), 2 * v - 1, 2));
    dictionary.push_back(t_record(7, "Y", 13, 3));
    std::vector<std::string> data;
    // The multipliers 2v - 1 are odd and share no factor with 32, so k * (2v - 1) modulo 32 runs
    // through the codes 0 to 31 once for each predictor. For v = 2 and k = 11 the code is 33 % 32
    // = 1. An even multiplier would leave codes out and make the table smaller.
    for (int k = 0; k < 32; ++k) {
        std::string line;
        for (int v = 1; v <= 6; ++v) {
            char code[4];
            std::snprintf(code, sizeof code, "%2d", (k * (2 * v - 1)) % 32);
            line += code;
        }
        char y[4];
        // Y lies between 100 and 112, so it fills its three columns and varies enough for the
        // second analysis to be computed.
        std::snprintf(y, sizeof y, "%3d", 100 + (k * 7) % 13);
        data.push_back(line + y);
    }
    job.write_lines("in.dic", dictionary);
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// A skipped analysis leaves the others printed and ends the step with return code 16; a warning
// alone does not.
TEST_F(McaJob, SkippedAnalysesFailTheStepAfterTheOthers) {
    {
        reference_dataset();
        // The second analysis uses V2 as dependent variable although the first has it as a
        // predictor, which draws the warning. In the third, the 1 in DEPV=(8,1) is the maximum
        // accepted for V8.
        const Listing l = run({"DEPV=8 CONV=(2,3)", "DEPV=2 CONV=(3,4)", "DEPV=(8,1) CONV=(2,3)"});
        EXPECT_TRUE(l.has(message_line(msg::kMcaMixedRoles))) << dump(l);
        EXPECT_TRUE(l.has(step_failed("MCA")));
        // Every case of the third analysis is above its maximum: none used, no results.
        const std::vector<std::string> third = analysis_lines(l, 3);
        // The count is 48, the whole reference dataset, since the cases with the missing code
        // 999.9 are also above the maximum of 1.
        EXPECT_EQ(after(third, " Cases excluded for the dependent variable").at(0), 48);
        EXPECT_EQ(after(third, " Cases used").at(0), 0);
        EXPECT_LT(index_of(third, " R squared"), 0);
        EXPECT_GE(index_of(third, message_line(msg::kMcaNoCaseUsed)), 0);
        // The two analyses with cases, the warning alone: a normal end.
        const Listing both = run({"DEPV=8 CONV=(2,3)", "DEPV=2 CONV=(3,4)"});
        EXPECT_TRUE(both.has(message_line(msg::kMcaMixedRoles))) << dump(both);
        EXPECT_TRUE(both.has(step_ended("MCA")));
    }
    {
        JobDirectory wide;
        wide_dataset(wide);
        // Six predictors exceed the table limit, while the first five of them are accepted. The
        // second analysis therefore shows that the step goes on after the refusal, and the failed
        // end that the refusal is not forgotten.
        wide.run({"$RUN MCA", "$SETUP", "WIDE", "INFI=IN", "DEPV=7 CONV=(1,2,3,4,5,6)",
                  "DEPV=7 CONV=(1,2,3,4,5)"});
        const Listing l = wide.listing();
        EXPECT_TRUE(l.has(message_line(msg::kMcaTableTooLarge))) << dump(l);
        EXPECT_GE(index_of(analysis_lines(l, 2), " R squared"), 0) << dump(l);
        EXPECT_TRUE(l.has(step_failed("MCA")));
    }
    {
        JobDirectory checks;
        checks.write_lines("in.dic", reference_dictionary());
        checks.write_lines("in.dat", reference_data());
        checks.define("DICTIN", "in.dic");
        checks.define("DATAIN", "in.dat");
        // MAXC=0 asks for a check of the parameters without reading cases. No analysis may be
        // printed, and the step ends normally.
        checks.run({"$RUN MCA", "$SETUP", "CHECKS", "MAXC=0", "DEPV=8 CONV=(2,3)"});
        const Listing l = checks.listing();
        EXPECT_TRUE(l.has(message_line(msg::kMcaParametersOnly))) << dump(l);
        EXPECT_LT(l.find_prefix(" Analysis  1"), 0);
        EXPECT_TRUE(l.has(step_ended("MCA")));
    }
}

// V1 G, V2 H (codes), V3 Y (width 6); one line per case of (g, h, y).
void coded_dataset(JobDirectory& job, const std::vector<std::array<int, 3>>& cases) {
    std::vector<std::string> data;
    for (const auto& c : cases) {
        char line[16];
        // Column 1 is G, column 2 is H and columns 3 to 8 hold Y right-justified, so that -3 is
        // written as "    -3". The codes must be single digits, or the later columns would shift.
        std::snprintf(line, sizeof line, "%1d%1d%6d", c[0], c[1], c[2]);
        data.push_back(line);
    }
    job.write_lines("in.dic", {descriptor(1, 3), t_record(1, "G", 1, 1), t_record(2, "H", 2, 1),
                               t_record(3, "Y", 3, 6)});
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

// The listing of an MCA step of analyses over a fresh directory of the cases (g, h, y).
Listing coded_run(const std::vector<std::array<int, 3>>& cases, const std::vector<std::string>& analyses) {
    // The directory lives for the length of this call, and the listing is returned by value, so it
    // can be examined after the directory object is gone.
    JobDirectory fresh;
    coded_dataset(fresh, cases);
    std::vector<std::string> setup = {"$RUN MCA", "$SETUP", "UNDEFINED", "INFI=IN"};
    setup.insert(setup.end(), analyses.begin(), analyses.end());
    fresh.run(setup);
    return fresh.listing();
}

// Searches anywhere in a line, unlike index_of and find_prefix, because an undefined value can
// stand in whichever column it was computed for.
bool has_text(const Listing& l, const std::string& text) {
    for (const std::string& line : l.lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(McaJob, SumsOfLargeValuesDoNotCancel) {
    std::vector<std::array<int, 3>> cases;
    // Y runs from 10001 to 10010. The squares sum to about 1e9 while the total sum of squares is
    // 82.5, so subtracting two large sums in short precision would lose the result. G splits the
    // cases into two halves and H alternates.
    for (int k = 0; k < 10; ++k) cases.push_back({k / 5, k % 2, 10001 + k});
    coded_dataset(job, cases);
    const Listing l = run({"DEPV=3 CONV=1", "DEPV=3 CONV=(1,2)"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const Numbers& want = reference("shifted").at("tss");
    const Block& b = reference("shifted");
    const std::vector<std::string> one = analysis_lines(l, 1);
    expect_printed(after(one, " Total sum of squares").at(0), want[0], 8, "one-way TSS");
    // The two blanks at the end of the prefix select the total row of the category table and pass
    // over " Total sum of squares".
    const Numbers total = after(one, " Total  ");
    ASSERT_EQ(total.size(), 9u) << dump(l);
    expect_printed(total[4], b.at("sd")[0], 6, "one-way SD");
    const Numbers limits = after(one, " Outlier limits");
    ASSERT_EQ(limits.size(), 2u) << dump(l);
    expect_printed(limits[0], b.at("low")[0], 3, "lower outlier limit");
    expect_printed(limits[1], b.at("high")[0], 3, "upper outlier limit");
    const std::vector<std::string> two = analysis_lines(l, 2);
    expect_printed(after(two, " Total sum of squares").at(0), want[0], 8, "TSS");
    expect_printed(after(two, " Grand mean").at(1), b.at("sd")[0], 8, "SD");
    // Codes 0 of G: 10001-10005, standard deviation sqrt(2.5).
    const auto rows = category_rows(two, 1);
    ASSERT_EQ(rows.count(0), 1u);
    expect_printed(rows.at(0).at(8), std::sqrt(2.5), 8, "category SD");
    EXPECT_FALSE(has_text(l, "NaN"));
}

TEST_F(McaJob, OutlierLimitsAreTheMeanAndStandardDeviationOfTheWeightedCases) {
    // y = 1..10 in two groups, OUTD 1.5: a weight of 3 on every case keeps the limits and
    // every case, as the standard deviation's divisor W - W/N does.
    for (const int weight : {1, 3}) {
        JobDirectory fresh;
        std::vector<std::string> data;
        for (int y = 1; y <= 10; ++y) {
            char line[16];
            // The comparison y > 5 is passed as an int and gives G = 0 for 1 to 5 and G = 1 for 6
            // to 10.
            std::snprintf(line, sizeof line, "%1d%2d%1d", y > 5, y, weight);
            data.push_back(line);
        }
        fresh.write_lines("in.dic", {descriptor(1, 3), t_record(1, "G", 1, 1),
                                     t_record(2, "Y", 2, 2), t_record(3, "W", 4, 1)});
        fresh.write_lines("in.dat", data);
        fresh.define("DICTIN", "in.dic");
        fresh.define("DATAIN", "in.dat");
        fresh.run({"$RUN MCA", "$SETUP", "OUTLIERS", "INFI=IN",
                   "DEPV=2 CONV=1 OUTL=EXCL OUTD=1.5 WEIG=3"});
        const Listing l = fresh.listing();
        ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
        // With weight 3 the divisor is 30 - 30 / 10 = 27 and the variance 247.5 / 27 = 9.17, the
        // same as 82.5 / 9 unweighted, which gives limits near 0.96 and 10.04. A divisor of W - 1
        // = 29 would narrow them to about 1.12 and 9.88 and drop the values 1 and 10.
        const Block& want = reference("outliers_w" + std::to_string(weight));
        const std::string what = "weight " + std::to_string(weight);
        const std::vector<std::string> lines = analysis_lines(l, 1);
        const Numbers limits = after(lines, " Outlier limits");
        ASSERT_EQ(limits.size(), 2u) << what << dump(l);
        expect_printed_within(limits[0], want.at("low")[0], 7, 5.01e-7, what + " low");
        expect_printed_within(limits[1], want.at("high")[0], 5, 5.01e-7, what + " high");
        EXPECT_EQ(after(lines, " Cases used").at(0), want.at("used")[0]) << what;
        EXPECT_EQ(after(lines, " Outliers").at(0), 0) << what;
    }
}

TEST_F(McaJob, OutlierLimitsOfASingleCase) {
    // One case, y = 5: of weight 3, and of weight 1 (a total weight of at most 1) alike, its
    // mean is its value and the bound 0, so the case is kept.
    const struct {
        int weight;
        double limit;
        double used, outliers;
    } cases[] = {{3, 5, 1, 0}, {1, 5, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("weight " + std::to_string(c.weight));
        JobDirectory fresh;
        fresh.write_lines("in.dic", {descriptor(1, 3), t_record(1, "G", 1, 1),
                                     t_record(2, "Y", 2, 2), t_record(3, "W", 4, 1)});
        // The line is G = 0, Y = " 5" in two columns and the weight, as in "0 53" for weight 3.
        fresh.write_lines("in.dat", {"0 5" + std::to_string(c.weight)});
        fresh.define("DICTIN", "in.dic");
        fresh.define("DATAIN", "in.dat");
        fresh.run({"$RUN MCA", "$SETUP", "ONE CASE", "INFI=IN",
                   "DEPV=2 CONV=1 OUTL=EXCL OUTD=1.5 WEIG=3"});
        const Listing l = fresh.listing();
        const std::vector<std::string> lines = analysis_lines(l, 1);
        // No step end is checked here, because a dependent variable of one value is not analysed.
        // The limits and counts are printed before that and can still be read. Both limits equal
        // 5, and a value on the limit is not an outlier.
        EXPECT_EQ(after(lines, " Outlier limits"), (Numbers{c.limit, c.limit})) << dump(l);
        EXPECT_EQ(after(lines, " Cases used").at(0), c.used);
        EXPECT_EQ(after(lines, " Outliers").at(0), c.outliers);
    }
}

TEST_F(McaJob, UndefinedStatisticsPrintAsAsterisks) {
    const struct {
        const char* label;
        std::vector<std::array<int, 3>> cases;
        std::vector<std::string> statements;
        std::vector<std::string> starred;  // prefixes of lines that must show asterisks
    } cases[] = {
        {"mean of zero", {{0, 0, -3}, {0, 1, -1}, {1, 0, 1}, {1, 1, 3}, {1, 0, 0}},
         {"DEPV=3 CONV=1"}, {"    0  "}},
        {"no within variation", {{0, 0, 2}, {0, 0, 2}, {1, 0, 4}, {1, 0, 4}},
         {"DEPV=3 CONV=1"}, {"          F("}},
        {"three residuals", {{0, 0, 2}, {1, 0, 4}, {1, 1, 7}},
         {"DEPV=3 CONV=(1,2) PRIN=RESI"}, {" Skewness"}},
    };
    // The asterisks stand for a quotient without a value. In the first entry Y sums to -3 - 1 + 1
    // + 3 + 0 = 0, although category 0 has the mean -2. In the second, Y does not vary within a
    // group, so F would divide by 0. In the third, three cases leave the moments of the residuals
    // undefined.
    for (const auto& c : cases) {
        const Listing l = coded_run(c.cases, c.statements);
        EXPECT_TRUE(l.has(step_ended("MCA"))) << c.label << dump(l);
        EXPECT_FALSE(has_text(l, "NaN") || has_text(l, " Inf")) << c.label << dump(l);
        for (const std::string& prefix : c.starred) {
            const int k = l.find_prefix(prefix);
            ASSERT_GE(k, 0) << c.label << " " << prefix << dump(l);
            EXPECT_NE(l.lines[size_t(k)].find('*'), std::string::npos)
                << c.label << ": " << l.lines[size_t(k)];
        }
    }
}

// A dependent variable of one value in the cases used (one case among them) leaves eta, R squared
// and F undefined: the analysis is skipped with MCA534 and the step ends with 16.
TEST_F(McaJob, ADependentVariableOfOneValueIsNoAnalysis) {
    const struct {
        const char* label;
        std::vector<std::array<int, 3>> cases;
        std::vector<std::string> statements;
    } cases[] = {
        {"constant dependent",
         {{0, 0, 5}, {0, 1, 5}, {1, 0, 5}, {1, 1, 5}, {1, 1, 5}},
         {"DEPV=3 CONV=(1,2)", "DEPV=3 CONV=1"}},
        {"single case", {{1, 2, 7}}, {"DEPV=3 CONV=(1,2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Listing l = coded_run(c.cases, c.statements);
        // The message is expected once per analysis: twice for the constant dependent variable,
        // whose statements cover both the two-predictor and the one-way form, and once for the
        // single case.
        EXPECT_EQ(l.count(message_line(msg::kMcaDependentConstant)), int(c.statements.size())) << dump(l);
        EXPECT_TRUE(l.has(step_failed("MCA")));
        // Both prefixes are checked because the two forms print different statistics: R squared
        // belongs to several predictors, while eta squared is also printed by the one-way form.
        EXPECT_EQ(l.find_prefix(" R squared"), -1);
        EXPECT_EQ(l.find_prefix(" Eta squared"), -1);
    }
}

TEST_F(McaJob, RatioTestWithAZeroMeanSweepsToTheLimit) {
    // The mean is 0, so the ratio test has no threshold: it stops as the test without one does.
    std::vector<std::array<int, 3>> cases;
    // The twelve values sum to exactly 0, which is what removes the threshold of the ratio test. A
    // changed value has to be balanced by another.
    const int ys[] = {-5, 3, -2, 4, 1, -1, 6, -6, 2, -2, 0, 0};
    // Without the term (k == 11), the codes of G would meet both codes of H twice each, a balanced
    // table in which sweeps have nothing left to adjust. The term moves the last case to a code H
    // = 2 of its own and breaks the balance.
    for (int k = 0; k < 12; ++k) cases.push_back({k % 3, (k / 2) % 2 + (k == 11), ys[k]});
    coded_dataset(job, cases);
    const Listing l = run({"DEPV=3 CONV=(1,2) TEST=PCTR ITER=4", "DEPV=3 CONV=(1,2) TEST=NONE ITER=4"});
    ASSERT_TRUE(l.has(step_ended("MCA"))) << dump(l);
    const Numbers ratio = after(analysis_lines(l, 1), " Test");
    const Numbers none = after(analysis_lines(l, 2), " Test");
    ASSERT_EQ(ratio.size(), 2u) << dump(l);
    // The sweep count of TEST=PCTR must equal that of TEST=NONE under the same ITER=4. The check
    // that it is above 1 rules out that both stopped at once.
    EXPECT_EQ(ratio[1], none.at(1));
    EXPECT_GT(ratio[1], 1);
}

TEST_F(McaJob, LayoutWiderThanARecordIsRefusedBeforeAnyFile) {
    // ID 40 columns + Y 27 + two computed fields of 7: 81 columns.
    std::vector<std::string> data;
    for (int k = 0; k < 6; ++k) {
        char line[80];
        // The line has 40 + 1 + 1 + 27 = 69 columns, filled with zeros. The remainder is taken of
        // 7 * k, so Y is 100, 102, 104, 101, 103 and 100 for the six cases.
        std::snprintf(line, sizeof line, "%040d%1d%1d%027d", k + 1, k % 2, k / 3, 100 + 7 * k % 5);
        data.push_back(line);
    }
    dataset({descriptor(1, 4), t_record(1, "ID", 1, 40), t_record(2, "A", 41, 1),
             t_record(3, "B", 42, 1), t_record(4, "Y", 43, 27)},
            data);
    job.define("DICTOUT", "out.dic");
    job.define("DATAOUT", "out.dat");
    const Listing l = run({"DEPV=4 CONV=(2,3) IDVA=1 WRIT=RESI"});
    EXPECT_TRUE(l.has(message_line(msg::kMcaResidualFailed))) << dump(l);
    EXPECT_TRUE(l.has(step_failed("MCA")));
    // Neither file may exist after the refusal, so the width has to be checked before the first of
    // them is opened.
    EXPECT_FALSE(job.exists("out.dic"));
    EXPECT_FALSE(job.exists("out.dat"));
    // One column narrower fits.
    JobDirectory fits;
    // The data lines are reused unchanged. ID now ends at column 39 and column 40 belongs to no
    // variable, so A, B and Y stay where they were. The output record is 39 + 27 + 7 + 7 = 80
    // columns.
    fits.write_lines("in.dic", {descriptor(1, 4), t_record(1, "ID", 1, 39), t_record(2, "A", 41, 1),
                                t_record(3, "B", 42, 1), t_record(4, "Y", 43, 27)});
    fits.write_lines("in.dat", data);
    fits.define("DICTIN", "in.dic");
    fits.define("DATAIN", "in.dat");
    fits.define("DICTOUT", "out.dic");
    fits.define("DATAOUT", "out.dat");
    fits.run({"$RUN MCA", "$SETUP", "FITS", "INFI=IN", "DEPV=4 CONV=(2,3) IDVA=1 WRIT=RESI"});
    EXPECT_TRUE(fits.listing().has(step_ended("MCA"))) << dump(fits.listing());
    // The substring is shorter than 80 if the file is, so this checks that at least one full
    // record was written.
    EXPECT_EQ(fits.read("out.dat").substr(0, 80).size(), 80u);
}

}  // namespace
}  // namespace korva::jobtest::mca_job
