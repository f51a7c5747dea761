// MANOVA jobs: a 2 x 3 design with two dependent variables under nominal and Helmert contrasts
// (tests, roots, discriminant correlations, canonical scores, Bartlett's chi-squares,
// univariate F, cell means and the error term), one dependent variable's table, covariates on
// an unbalanced and a balanced design, an augmented error term, large means, a dependent term
// of an empty cell, a factor value of -0, and the setups refused with their messages. The
// values come from engine/programs/anova/manova/testdata/manova_reference.R.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/printed_values.h"
#include "tests/programs/dictionary_lines.h"

namespace korva::jobtest::manova_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

// The table is a function-local static, built on the first call and kept until the program ends,
// so callers may hold the returned reference across runs. at() throws for an unknown label, so a
// misspelled one ends the test instead of comparing against an empty block.
const Block& reference(const std::string& label) {
    static const std::map<std::string, Block> all = {
#include "engine/programs/anova/manova/testdata/manova_reference.inc"
    };
    return all.at(label);
}

// The fixed 6e-7 goes along with the number of decimals, so the comparisons of fixed-point fields
// in these tests share one allowance. Values printed in exponent form go through
// expect_exponent_form instead.
void expect_printed(double got, double want, int decimals, const std::string& what) {
    expect_printed_within(got, want, decimals, 6e-7, what);
}

void expect_all(const Numbers& got, const Numbers& want, int decimals, const std::string& what) {
    // The sizes must agree before got[k] is read. A failed ASSERT leaves this helper alone; the
    // calling test goes on with its next check.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k)
        expect_printed(got[k], want[k], decimals, what + " [" + std::to_string(k) + "]");
}

// Agreement at the precision of an E17.6 field: six significant digits.
void expect_exponent_form(const Numbers& got, const Numbers& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); ++k) {
        // The unit is the power of ten just above the value, because an E field writes its
        // mantissa as 0.dddddd. For 123.456 the logarithm's floor is 2, the unit is 1000 and the
        // allowance is 0.0005, half of the sixth digit. A wanted 0 gives a logarithm of minus
        // infinity and a unit of 0, which leaves the 1e-12.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(want[k]))) + 1);
        EXPECT_NEAR(got[k], want[k], 0.5e-6 * unit + 1e-12) << what << " [" << k << "]";
    }
}

// Drops leading numbers such as the variable's own number in a labelled row. from must not exceed
// n.size(), or the iterator range would run backwards.
Numbers tail(const Numbers& n, size_t from) { return Numbers(n.begin() + long(from), n.end()); }

// The lines of a part of the listing: from the first line equal to start up to (not
// including) the next line that begins with stop, or the end.
std::vector<std::string> lines_from(const Listing& l, const std::string& start,
                                    const std::string& stop) {
    std::vector<std::string> out;
    // The start line itself is not copied, since copying begins at at + 1. A heading that is not
    // in the listing gives an empty result, the same as a heading followed at once by stop, so
    // callers check the content they need.
    const int at = l.find(start);
    if (at < 0) return out;
    for (int k = at + 1; k < int(l.lines.size()); ++k) {
        // rfind with position 0 can match nowhere but at the front of the line, which makes it a
        // prefix test. An empty stop would match the very next line.
        if (l.lines[size_t(k)].rfind(stop, 0) == 0) break;
        out.push_back(l.lines[size_t(k)]);
    }
    return out;
}

// Gives the first line with the prefix, or -1. Callers must test for -1 before turning the result
// into an unsigned index.
int index_of(const std::vector<std::string>& lines, const std::string& prefix) {
    for (size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(prefix, 0) == 0) return int(k);
    return -1;
}

// The numbers of the count non-empty lines after the first line that begins with caption (from
// the start for an empty caption).
std::vector<Numbers> rows_after(const std::vector<std::string>& lines, const std::string& caption,
                                int count) {
    std::vector<Numbers> out;
    const int at = caption.empty() ? -1 : index_of(lines, caption);
    if (!caption.empty() && at < 0) return out;
    for (size_t k = size_t(at + 1); k < lines.size() && int(out.size()) < count; ++k)
        if (!lines[k].empty()) out.push_back(numbers_of(lines[k]));
    // Fewer than count rows come back when the lines run out, so callers compare the size before
    // indexing. Blank lines are skipped and do not count.
    return out;
}

// The numbers of the count rows labelled by a variable identifier after caption (the
// identifier's number first).
std::vector<Numbers> variable_rows(const std::vector<std::string>& lines,
                                   const std::string& caption, int count) {
    std::vector<Numbers> out;
    // Unlike rows_after, lines without the identifier, such as column headings between caption and
    // values, are passed over without being counted. The search does not stop at the next caption:
    // a table with too few rows would be filled up from a later one.
    const int at = index_of(lines, caption);
    if (at < 0) return out;
    for (size_t k = size_t(at) + 1; k < lines.size() && int(out.size()) < count; ++k)
        if (lines[k].rfind("    V", 0) == 0) out.push_back(numbers_of(lines[k]));
    return out;
}

// The numbers of a line in fields of width from column from (0-based), e.g. values that fill
// their field and so touch the one before.
Numbers fields_of(const std::string& line, size_t from, size_t width) {
    Numbers out;
    // Cuts by column because numbers without a blank between them cannot be split at blanks. With
    // from 6 and width 8, "     1  1.2345-10.6789" gives 1.2345 and -10.6789. A last field shorter
    // than width is still read, but one of blanks alone makes stod throw.
    for (size_t at = from; at < line.size(); at += width)
        out.push_back(std::stod(line.substr(at, width)));
    return out;
}

// The lines after the first line that begins with caption, count of them.
std::vector<std::string> lines_after(const std::vector<std::string>& lines,
                                     const std::string& caption, int count) {
    // Returns the text unparsed so that the caller can cut it by columns. Blank lines are kept and
    // counted, and the end is clipped to the last line when fewer than count remain.
    const int at = index_of(lines, caption);
    if (at < 0) return {};
    return std::vector<std::string>(
        lines.begin() + at + 1, lines.begin() + std::min<long>(long(lines.size()), at + 1 + count));
}

// The prefix is cut off before the numbers are read, so that nothing in the label is taken for a
// value. The first matching line decides; without a match the result is empty, which the callers'
// size checks or at() turn into a failure.
Numbers prefixed(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return numbers_of(line.substr(prefix.size()));
    return {};
}

// True when the printed line text stands between an error block's begin and end of level 2.
bool in_error_block(const Listing& l, const std::string& text) {
    // Works on the raw records rather than the printed lines because the block markers are records
    // that begin with an asterisk. Those are skipped as candidates for the text, and the others
    // are compared in their printed form.
    for (size_t k = 0; k < l.records.size(); ++k) {
        if (l.records[k].rfind("*", 0) == 0 || printed_line(l.records[k]) != text) continue;
        // From the matching record, b walks back and e walks forward to the nearest marker on each
        // side, stopping at the ends of the records if there is none.
        size_t b = k, e = k;
        while (b > 0 && l.records[b].rfind("*", 0) != 0) --b;
        while (e + 1 < l.records.size() && l.records[e].rfind("*", 0) != 0) ++e;
        // The first record with this text decides the answer; later copies are not looked at. Both
        // markers must fit: a level 2 begin before the text and an end after it.
        return l.records[b].find("E_begin") != std::string::npos &&
               l.records[b].find("Elevel=2") != std::string::npos &&
               l.records[e].find("E_end") != std::string::npos;
    }
    return false;
}

// The number is right-aligned in three columns, so test 4 named AB gives " Test  4: AB". The
// common beginning " Test" is what the callers pass to lines_from as the stop for a section.
std::string test_heading(int number, const std::string& name) {
    char line[40];
    std::snprintf(line, sizeof line, " Test%3d: %s", number, name.c_str());
    return line;
}

// Each test first writes a dataset and then calls run, which may be repeated on the same dataset
// with other statements. The dataset helpers build fixed-column cards whose widths must match the
// start columns and widths in the dictionary records beside them.
class ManovaJob : public InputDatasetJob {
protected:
    // V1 y1, V2 y2 (one decimal), V3 factor A, V4 factor B, V5 covariate x (one decimal).
    void design_dataset(const std::string& label) {
        const Block& b = reference(label);
        std::vector<std::string> data;
        // Measured values are punched as whole tenths, and the "1" in their dictionary records
        // puts the decimal back: 12.3 becomes 123. lround is needed because a product such as 12.3
        // * 10 may fall just below the whole number and would be truncated by a cast. The widths
        // 6, 6, 1, 1 and 6 give the start columns 1, 7, 13, 14 and 15 used below, so factor codes
        // must be single digits.
        for (size_t k = 0; k < b.at("a").size(); ++k) {
            char line[32];
            std::snprintf(line, sizeof line, "%6ld%6ld%1d%1d%6ld", std::lround(b.at("y1")[k] * 10),
                          std::lround(b.at("y2")[k] * 10), int(b.at("a")[k]), int(b.at("b")[k]),
                          std::lround(b.at("x")[k] * 10));
            data.push_back(line);
        }
        dataset({descriptor(1, 5), t_record(1, "Y1", 1, 6, "1"), t_record(2, "Y2", 7, 6, "1"),
                 t_record(3, "A", 13, 1), t_record(4, "B", 14, 1), t_record(5, "X", 15, 6, "1")},
                data);
    }

    // One dependent variable V1 (integer) and a factor V2 with the codes in data.
    void one_factor_dataset(const std::vector<std::pair<int, int>>& cases) {
        std::vector<std::string> data;
        // Each card has eight columns, six for the value and two for the code, matching the
        // records that start in columns 1 and 7. A value of more than six characters would push
        // the code out of its field.
        for (const auto& [y, g] : cases) {
            char line[16];
            std::snprintf(line, sizeof line, "%6d%2d", y, g);
            data.push_back(line);
        }
        dataset({descriptor(1, 2), t_record(1, "Y", 1, 6), t_record(2, "G", 7, 2)}, data);
    }

    Listing run(const std::vector<std::string>& statements,
                const std::vector<std::string>& recode = {}) {
        // The setup is built in the order the job reads it: the run line, the optional recode
        // section, then $SETUP, a title and the statements. The title is written even for an empty
        // statement list, so such a run still has a setup section without parameters.
        std::vector<std::string> setup = {"$RUN MANOVA"};
        if (!recode.empty()) {
            setup.push_back("$RECODE");
            setup.insert(setup.end(), recode.begin(), recode.end());
        }
        setup.insert(setup.end(), {"$SETUP", "MANOVA TEST"});
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// The names are labels that the program attaches to its effects in order: the constant (1 degree),
// V4 (2), V3 (1) and their interaction (2). V4 comes before V3 although its FACT statement is the
// later one, so swapping B and A here would print right values under wrong names.
const std::vector<std::string> kTwoByThreeTests = {"TEST=CONSTANT", "TEST=B", "TEST=A", "TEST=AB"};

// The parameter statement comes first, then the factors, then the tests. RefusedSetups shows that
// a TEST ahead of the first FACT is turned down, so this order has to stay.
std::vector<std::string> two_by_three(const std::string& parameters, const std::string& contrast) {
    std::vector<std::string> s = {parameters, "FACT=(V3,1,2) CONT=" + contrast,
                                  "FACT=(V4,1,2,3) CONT=" + contrast};
    s.insert(s.end(), kTwoByThreeTests.begin(), kTwoByThreeTests.end());
    return s;
}

// The Wilks line of a test's lines: lambda, F, df1, df2.
Numbers wilks_line(const std::vector<std::string>& lines) {
    return prefixed(lines, " Wilks' lambda");
}

void expect_wilks(const std::vector<std::string>& lines, const Numbers& want,
                  const std::string& what) {
    // A section without a Wilks line gives an empty vector, which the size check catches before w
    // is indexed.
    const Numbers w = wilks_line(lines);
    ASSERT_EQ(w.size(), 4u) << what;
    expect_printed(w[0], want[0], 6, what + " lambda");
    expect_printed(w[1], want[1], 4, what + " F");
    // Degrees of freedom are printed as whole numbers, so the reference value is rounded and then
    // compared exactly, without the allowance used for lambda and F.
    EXPECT_EQ(w[2], std::round(want[2])) << what;
    EXPECT_EQ(w[3], std::round(want[3])) << what;
}

Numbers univariate_f(const std::vector<std::string>& lines) {
    // Two non-empty rows follow the caption, and the F values are in the second. If either is
    // absent the result is empty and the size check in expect_all fails.
    const auto rows = rows_after(lines, message_line(msg::kMnvUnivariateCaption), 2);
    return rows.size() == 2 ? rows[1] : Numbers{};
}

// Everything a test section of the 2 x 3 design shows, against the program's formulas in R.
void expect_test_section(const Listing& l, int number, const std::string& name,
                         const std::string& label) {
    const Block& want = reference(label);
    // Cutting at the next test heading keeps captions that recur in every section from being found
    // in another test's output. The section printed last runs to the end of the listing.
    const std::vector<std::string> lines = lines_from(l, test_heading(number, name), " Test");
    ASSERT_FALSE(lines.empty()) << label;
    expect_wilks(lines, want.at("wilks"), label);
    // The number of roots in the reference sets the size of every table below. It is at most the
    // smaller of the number of dependent variables and the effect's degrees, so with two variables
    // a one-degree effect such as A has one root and AB can have two.
    const size_t s = want.at("roots").size();
    const auto roots = rows_after(lines, message_line(msg::kMnvRootCaption), int(s));
    ASSERT_EQ(roots.size(), s) << label;
    for (size_t i = 0; i < s; ++i) {
        ASSERT_EQ(roots[i].size(), 2u) << label;
        expect_printed(roots[i][1], want.at("roots")[i], 4, label + " root");
    }
    // The reference holds C row by row, s values for each variable: with two roots, V1 takes
    // entries 0 and 1 and V2 takes 2 and 3. The variable number in front of each printed row is
    // removed by tail.
    const auto c = variable_rows(lines, message_line(msg::kMnvDiscriminantCaption), 2);
    ASSERT_EQ(c.size(), 2u) << label;
    for (size_t i = 0; i < 2; ++i)
        expect_all(
            tail(c[i], 1),
            Numbers(want.at("C").begin() + long(i * s), want.at("C").begin() + long((i + 1) * s)),
            4, label + " discriminant correlations");
    const Numbers& z = want.at("z");
    // z holds s rows of scores followed by one row for the sum, all of equal length. With two
    // roots and nine values, for example, each row has 9 / 3 = 3 scores.
    const size_t terms = z.size() / (s + 1);
    // (1X,I5,(14F8.4)): a negative score of two digits touches the number before it.
    std::vector<std::string> scores =
        lines_after(lines, message_line(msg::kMnvScoreCaption), int(s));
    const std::vector<std::string> extra =
        lines_after(lines, message_line(msg::kMnvScoreSumCaption), 1);
    // Both sizes are checked before the sum row is appended, so that the loop below can treat it
    // as row s + 1.
    ASSERT_EQ(scores.size(), s) << label;
    ASSERT_EQ(extra.size(), 1u) << label;
    scores.push_back(extra[0]);
    for (size_t i = 0; i <= s; ++i) {
        // Columns 1 to 5 hold the row number of the I5 field, and the values start in column 6.
        // The sum row continues the numbering, so after two roots it is numbered 3.
        EXPECT_EQ(std::stoi(scores[i].substr(1, 5)), int(i + 1)) << label;
        expect_all(fields_of(scores[i], 6, 8),
                   Numbers(z.begin() + long(i * terms), z.begin() + long((i + 1) * terms)), 4,
                   label + " canonical scores");
    }
    const auto bartlett = rows_after(lines, message_line(msg::kMnvBartlettColumns), int(s));
    ASSERT_EQ(bartlett.size(), s) << label;
    // The first number is the row's serial number, the third the chi-square and the fourth its
    // degrees of freedom. The second is not compared.
    for (size_t j = 0; j < s; ++j) {
        ASSERT_EQ(bartlett[j].size(), 4u) << label;
        EXPECT_EQ(bartlett[j][0], double(j + 1)) << label;
        expect_printed(bartlett[j][2], want.at("chi")[j], 4, label + " chi-square");
        EXPECT_EQ(bartlett[j][3], want.at("chidf")[j]) << label;
    }
    expect_all(univariate_f(lines), want.at("uniF"), 4, label + " univariate F");
}

TEST_F(ManovaJob, TwoByThreeDesignAgreesWithR) {
    design_dataset("data");
    // The dataset is written once and analysed twice. The contrast changes the expected tables, so
    // each pass takes its own set of reference labels.
    for (const std::string contrast : {"NOMI", "HELM"}) {
        const std::string label = contrast == "NOMI" ? "nomi" : "helm";
        SCOPED_TRACE(label);
        const Listing l = run(two_by_three("DEPV=(V1,V2)", contrast));
        ASSERT_TRUE(l.has(step_ended("MANOVA")));
        // Tested last first.
        const int ab = l.find(test_heading(4, "AB")), a = l.find(test_heading(3, "A"));
        const int b = l.find(test_heading(2, "B")), k = l.find(test_heading(1, "CONSTANT"));
        // This one assertion is enough for all four headings: with ab at 0 or above, a heading
        // that was not found has position -1 and breaks the ascending chain on the next line.
        ASSERT_GE(ab, 0);
        EXPECT_TRUE(ab < a && a < b && b < k);
        expect_test_section(l, 4, "AB", label + " AB");
        expect_test_section(l, 3, "A", label + " A");
        expect_test_section(l, 2, "B", label + " B");
        expect_test_section(l, 1, "CONSTANT", label + " CONSTANT");

        const Block& want = reference(label + " error");
        const auto cells =
            rows_after(lines_from(l, message_line(msg::kMnvRule), " Design"), "", 12);
        ASSERT_EQ(cells.size(), 12u);
        // Each of the six cells takes two lines, the first ending in its count and the second
        // holding the two means. The reference lists all V1 means before the V2 means, so cell 2
        // uses entries 2 and 8.
        for (size_t c = 0; c < 6; ++c) {
            EXPECT_EQ(cells[2 * c].back(), want.at("counts")[c]);
            expect_all(cells[2 * c + 1], {want.at("means")[c], want.at("means")[c + 6]}, 4,
                       "cell means");
        }
        const std::vector<std::string> error =
            lines_from(l, message_line(msg::kMnvTermHeading), "*");
        // The reference matrices are stored column by column, so the first printed row of a 2 x 2
        // matrix is made of entries 0 and 2 and the second of entries 1 and 3. Loadings and S
        // below follow the same layout.
        const auto r = variable_rows(error, message_line(msg::kMnvCorrelationHeading), 2);
        ASSERT_EQ(r.size(), 2u);
        expect_all(tail(r[0], 1), {want.at("correlations")[0], want.at("correlations")[2]}, 4,
                   "within-cells correlations");
        expect_all(tail(r[1], 1), {want.at("correlations")[1], want.at("correlations")[3]}, 4,
                   "within-cells correlations");
        const auto loadings = variable_rows(error, message_line(msg::kMnvLoadingCaption), 2);
        ASSERT_EQ(loadings.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            expect_all(tail(loadings[i], 1), {want.at("loadings")[i], want.at("loadings")[i + 2]},
                       4, "loadings");
        expect_all(prefixed(error, " Roots"), want.at("roots"), 4, "roots");
        const auto s = variable_rows(error, message_line(msg::kMnvErrorHeading, {0}), 2);
        ASSERT_EQ(s.size(), 2u);
        // S and the standard deviations are printed with an exponent, so they are compared to six
        // significant digits instead of a fixed number of decimals.
        expect_exponent_form(tail(s[0], 1), {want.at("S")[0], want.at("S")[2]}, "S");
        expect_exponent_form(tail(s[1], 1), {want.at("S")[1], want.at("S")[3]}, "S");
        expect_exponent_form(rows_after(error, message_line(msg::kMnvDeviations), 1).at(0),
                             want.at("sd"), "sd");
        EXPECT_TRUE(l.has(message_line(msg::kMnvErrorDegrees, {int(want.at("nu_e")[0])})));
    }
}

TEST_F(ManovaJob, OneDependentVariableTableIsSequentialAov) {
    design_dataset("data");
    const Listing l = run(two_by_three("DEPV=V1", "NOMI"));
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    const std::vector<std::string> table = lines_from(l, message_line(msg::kMnvAnovaColumns), "*");
    // Maps the printed test name to the R term. The interaction is B:A because B enters the model
    // first; with unequal cell counts, sequential sums of squares depend on that order.
    const std::map<std::string, std::string> rows = {
        {"CONSTANT", "uni (Intercept)"}, {"B", "uni B"}, {"A", "uni A"}, {"AB", "uni B:A"}};
    for (const auto& [name, label] : rows) {
        // Padding the name to twelve columns keeps "A" from matching the line of "AB". A name
        // longer than twelve characters would make the subtraction wrap around.
        const Numbers got = prefixed(table, " " + name + std::string(12 - name.size(), ' '));
        const Numbers& want = reference(label).at("line");
        ASSERT_EQ(got.size(), 4u) << name;
        EXPECT_EQ(got[0], want[0]) << name;
        expect_printed(got[1], want[1], 4, name + " SS");
        expect_printed(got[2], want[2], 4, name + " MS");
        expect_printed(got[3], want[3], 4, name + " F");
    }
    const Numbers& residual = reference("uni Residuals").at("line");
    const Numbers within = prefixed(table, " Within cells");
    // The line for the error has degrees, sum of squares and mean square but no F, hence three
    // numbers where the effects have four.
    ASSERT_EQ(within.size(), 3u);
    EXPECT_EQ(within[0], residual[0]);
    expect_printed(within[1], residual[1], 4, "within SS");
    expect_printed(within[2], residual[2], 4, "within MS");
}

// REOR=(2,1) puts the factor's contrast term before the constant.
TEST_F(ManovaJob, ReorderedTermsAreTestedInTheirNewOrder) {
    design_dataset("data");
    const Listing l = run({"DEPV=V1 REOR=(2,1)", "FACT=(V3,1,2)", "TEST=FIRST", "TEST=SECOND"});
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    // The test names carry no meaning of their own: FIRST gets the factor's contrast and SECOND
    // the constant, because the names are handed out after the reordering.
    for (const std::string name : {"FIRST", "SECOND"}) {
        const Numbers got = prefixed(l.lines, " " + name + std::string(12 - name.size(), ' '));
        const Numbers& want = reference("reordered").at(name == "FIRST" ? "first" : "second");
        ASSERT_EQ(got.size(), 4u) << name;
        EXPECT_EQ(got[0], want[0]) << name;
        for (size_t k = 1; k < 4; ++k) expect_printed(got[k], want[k], 4, name);
    }
}

TEST_F(ManovaJob, CovariateRegressionAndLastTermAgreeWithNestedFits) {
    design_dataset("data");
    const Listing l = run(two_by_three("DEPV=(V1,V2) COVA=V5", "NOMI"));
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    expect_wilks(lines_from(l, message_line(msg::kMnvRegressionHeading, {1}), "*"),
                 reference("cov regression").at("wilks"), "regression");
    // Of the effects, only the last one is compared on these data; the balanced dataset in the
    // next test covers all four.
    const std::vector<std::string> ab = lines_from(l, test_heading(4, "AB"), " Test");
    expect_wilks(ab, reference("cov AB").at("wilks"), "AB");
    expect_all(univariate_f(ab), reference("cov AB").at("uniF"), 4, "AB univariate F");
    const auto sizes = rows_after(ab, message_line(msg::kMnvTestColumns), 1);
    ASSERT_EQ(sizes.size(), 1u);
    // Two dependent variables and one covariate; AB has (2 - 1) * (3 - 1) = 2 degrees, and the
    // smaller of 2 variables and 2 degrees gives 2 roots.
    EXPECT_EQ(sizes[0], (Numbers{2, 1, 2, 2})) << "p, covariates, degrees, roots";
}

TEST_F(ManovaJob, BalancedCovariateTestsEqualFitsWithoutTheEffect) {
    design_dataset("balanced data");
    const Listing l = run(two_by_three("DEPV=(V1,V2) COVA=V5", "NOMI"));
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    // The names stand in the order of kTwoByThreeTests, so index k belongs to the heading numbered
    // k + 1 and also completes the reference label.
    const char* names[] = {"CONSTANT", "B", "A", "AB"};
    for (int k = 0; k < 4; ++k) {
        const std::string label = std::string("balanced ") + names[k];
        const std::vector<std::string> lines =
            lines_from(l, test_heading(k + 1, names[k]), " Test");
        expect_wilks(lines, reference(label).at("wilks"), label);
        expect_all(univariate_f(lines), reference(label).at("uniF"), 4, label + " univariate F");
    }
}

TEST_F(ManovaJob, AugmentedErrorTermEqualsTheModelWithoutTheInteraction) {
    design_dataset("data");
    // Counting degrees in test order, the constant is 1, B is 2 and 3, A is 4 and AB is 5 and 6.
    // Moving 5 and 6 into the error term uses up the interaction, so there is no TEST for it.
    const Listing l = run({"DEPV=(V1,V2) AUGM=(5,6)", "FACT=(V3,1,2)", "FACT=(V4,1,2,3)",
                           "TEST=CONSTANT", "TEST=B", "TEST=A"});
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    EXPECT_TRUE(l.has(message_line(msg::kMnvAugmentation, {5, 6})));
    // The error term gains the interaction's two degrees on top of the within-cells degrees of the
    // plain 2 x 3 analysis.
    EXPECT_TRUE(l.has(
        message_line(msg::kMnvErrorDegrees, {int(reference("nomi error").at("nu_e")[0]) + 2})));
    const char* names[] = {"CONSTANT", "B", "A"};
    const char* labels[] = {"augm (Intercept)", "augm B", "augm A"};
    for (int k = 0; k < 3; ++k)
        expect_wilks(lines_from(l, test_heading(k + 1, names[k]), " Test"),
                     reference(labels[k]).at("wilks"), labels[k]);
}

// Raw single-precision sums cancel here; the cell-centred cross-products do not.
TEST_F(ManovaJob, LargeMeansKeepTheirWithinCellsVariance) {
    std::vector<std::pair<int, int>> cases;
    // The cell means are 10003 and 10005 and each cell's squared deviations add up to 10, so the
    // within sum is 20 on 8 degrees. The effect's sum is also 10, which gives F = 10 / 2.5 = 4.
    // The raw squares add up to about 1e9, where neighbouring single-precision numbers are 64
    // apart, more than the whole within sum.
    for (int y = 10001; y <= 10005; ++y) cases.push_back({y, 1});
    for (int y = 10003; y <= 10007; ++y) cases.push_back({y, 2});
    one_factor_dataset(cases);
    const Listing l = run({"DEPV=V1", "FACT=(V2,1,2)", "TEST=CONSTANT", "TEST=GROUP"});
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    const Numbers within = prefixed(l.lines, " Within cells");
    ASSERT_EQ(within.size(), 3u);
    expect_printed(within[1], reference("large").at("within")[0], 4, "within SS");
    const Numbers group = prefixed(l.lines, " GROUP       ");
    ASSERT_EQ(group.size(), 4u);
    EXPECT_EQ(group[0], 1);
    expect_printed(group[3], reference("large").at("f")[0], 4, "F");
}

TEST_F(ManovaJob, AlternatingCellsNearTwoThousand) {
    // Values run from 2000.1 to 2000.9 and the cases switch cell on every card. In tenths the cell
    // means are 3.8 and 4 above 20000, and the squared deviations 6.8 and 48, so the within sum of
    // squares is 54.8 / 100 = 0.548.
    const int tenths[] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
    std::vector<std::string> data;
    for (int k = 0; k < 10; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%6d%2d", 20000 + tenths[k], k % 2 + 1);
        data.push_back(line);
    }
    dataset({descriptor(1, 2), t_record(1, "Y", 1, 6, "1"), t_record(2, "G", 7, 2)}, data);
    const Listing l = run({"DEPV=V1", "FACT=(V2,1,2)", "TEST=CONSTANT", "TEST=GROUP"});
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    expect_printed(prefixed(l.lines, " Within cells").at(1),
                   reference("alternating").at("within")[0], 4, "within SS");
    expect_printed(prefixed(l.lines, " GROUP       ").at(3), reference("alternating").at("f")[0], 4,
                   "F");
}

TEST_F(ManovaJob, InteractionOfAnEmptyCellIsDependent) {
    // A 2 x 2 design with 3, 5, 7 and 0 cases.
    std::vector<std::string> data;
    // The index c runs through the cells (1,1), (1,2), (2,1) and (2,2). Three filled cells can
    // carry three independent effects; the constant, B and A use them up, so AB has nothing of its
    // own left.
    const int counts[] = {3, 5, 7, 0};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < counts[c]; ++k) {
            char line[16];
            std::snprintf(line, sizeof line, "%6d%1d%1d", 100 + 7 * k + c, c / 2 + 1, c % 2 + 1);
            data.push_back(line);
        }
    dataset(
        {descriptor(1, 3), t_record(1, "Y", 1, 6), t_record(2, "A", 7, 1), t_record(3, "B", 8, 1)},
        data);
    const Listing l = run({"DEPV=V1", "FACT=(V2,1,2)", "FACT=(V3,1,2)", "TEST=CONSTANT", "TEST=B",
                           "TEST=A", "TEST=AB"});
    EXPECT_TRUE(in_error_block(l, text_line(msg::kMnvDependentTerm)));
    EXPECT_TRUE(l.has(step_failed("MANOVA")));
}

TEST_F(ManovaJob, MinusZeroFactorValueFallsIntoTheCellOfZero) {
    std::vector<std::pair<int, int>> cases;
    // Even k gets code 0 and odd k code 1, four cases each. Multiplying 0 by -1 in floating point
    // gives -0, which compares equal to 0 but has a different sign bit, so matching on the bit
    // pattern would lose these four cases.
    for (int k = 0; k < 8; ++k) cases.push_back({10 + 3 * k + (k % 2) * 5, k % 2});
    one_factor_dataset(cases);
    // R3 is -0 for the code 0 and -1 for the code 1.
    const Listing l =
        run({"DEPV=V1", "FACT=(R3,0,-1)", "TEST=CONSTANT", "TEST=GROUP"}, {" R3 = V2 * -1"});
    ASSERT_TRUE(l.has(step_ended("MANOVA")));
    const auto cells = rows_after(lines_from(l, message_line(msg::kMnvRule), " Design"), "", 4);
    ASSERT_EQ(cells.size(), 4u);
    // With two lines for each cell, rows 0 and 2 are the ones that end in a count.
    EXPECT_EQ(cells[0].back(), 4);
    EXPECT_EQ(cells[2].back(), 4);
}

TEST_F(ManovaJob, CheckOnlyRunEndsWithoutAnErrorBlock) {
    design_dataset("data");
    const Listing l = run(two_by_three("DEPV=(V1,V2) MAXC=0", "NOMI"));
    EXPECT_TRUE(l.has(text_line(msg::kMnvParametersOnly)));
    // MAXC=0 ends the run after the parameters have been read. The message must be in the listing
    // but outside an error block, and the step must count as ended rather than failed.
    EXPECT_FALSE(in_error_block(l, text_line(msg::kMnvParametersOnly)));
    EXPECT_TRUE(l.has(step_ended("MANOVA")));
}

TEST_F(ManovaJob, RefusedSetups) {
    struct Row {
        std::vector<std::string> statements;
        int32_t message;
    };
    const std::vector<std::string> f = {"FACT=(V3,1,2)", "FACT=(V4,1,2,3)"};
    // Puts both factor statements between the parameters and the given tests, so that a row
    // differs from a valid 2 x 3 setup in the point it checks.
    auto with = [&](const std::string& parameters, std::vector<std::string> rest) {
        std::vector<std::string> s = {parameters};
        s.insert(s.end(), f.begin(), f.end());
        s.insert(s.end(), rest.begin(), rest.end());
        return s;
    };
    // Several rows sit just past a limit. The 2 x 3 design has 4 effects and 6 cells, so five
    // tests are too many, and so are stated degrees of 4 + 3 = 7. The factor levels 4 * 10 * 10
    // ask for 400 cells, and 2 dependent variables with 19 covariates make 21. Some rows name
    // variables above V5 that the dictionary does not have; the message about the count is still
    // the one expected.
    const std::vector<Row> rows = {
        {{"DEPV=V1", "TEST=CONSTANT", "FACT=(V3,1,2)"}, msg::kMnvNoFactorFirst},
        {{"DEPV=V1", "FACT=(V3,1,2) TEST=X"}, msg::kMnvFactorAndTest},
        {{"DEPV=V1", "FACT=(V3,1,2) DEGF=1"}, msg::kMnvFactorDegrees},
        {{"DEPV=V1", "FACT=(V1,1,2)", "FACT=(V2,1,2)", "FACT=(V3,1,2)", "FACT=(V4,1,2)",
          "FACT=(V5,1,2)", "FACT=(V6,1,2)", "FACT=(V7,1,2)", "FACT=(V8,1,2)", "FACT=(V9,1,2)",
          "TEST=CONSTANT"},
         msg::kMnvTooManyFactors},
        {{"DEPV=V1", "FACT=(V3,1)", "TEST=CONSTANT"}, msg::kMnvTooFewLevels},
        {{"DEPV=V1", "FACT=(V3,1,2,3,4)", "FACT=(V4,1,2,3,4,5,6,7,8,9,10)",
          "FACT=(V5,1,2,3,4,5,6,7,8,9,10)", "TEST=CONSTANT"},
         msg::kMnvTooManyCells},
        {with("DEPV=V1", {"TEST=A DEGF=1", "TEST=B"}), msg::kMnvDegreesMissing},
        {with("DEPV=V1", {"TEST=A", "TEST=B DEGF=1"}), msg::kMnvDegreesUnexpected},
        {with("DEPV=V1", {"TEST=A DEGF=0"}), msg::kMnvDegreesBelowOne},
        {{"DEPV=V1", "FACT=(V3,1,1)", "TEST=CONSTANT"}, msg::kMnvRepeatedLevel},
        {with("DEPV=V1 AUGM=3", {"TEST=A"}), msg::kMnvBadAugmentation},
        {with("DEPV=V1 AUGM=(3,3)", {"TEST=A"}), msg::kMnvBadAugmentation},
        {with("DEPV=V1 AUGM=(2,9)", {"TEST=A"}), msg::kMnvBadAugmentation},
        {with("COVA=V5", {"TEST=A"}), msg::kMnvNoDependent},
        {with("DEPV=V1 REOR=(1,1,3)", {"TEST=A", "TEST=B", "TEST=C"}), msg::kMnvBadReorder},
        {with("DEPV=V1 REOR=(1,2,4)", {"TEST=A", "TEST=B", "TEST=C"}), msg::kMnvBadReorder},
        {with("DEPV=V1 REOR=(2,1)", {"TEST=A", "TEST=B", "TEST=C"}), msg::kMnvReorderLength},
        {with("DEPV=V1", {}), msg::kMnvNoTest},
        {with("DEPV=(V1,V3)", {"TEST=A"}), msg::kMnvRepeatedVariable},
        {{}, msg::kMnvNoParameters},
        // More tests than effects, or stated degrees beyond the cells.
        {with("DEPV=V1", {"TEST=A", "TEST=B", "TEST=C", "TEST=D", "TEST=E"}),
         msg::kMnvTooManyTests},
        {with("DEPV=V1", {"TEST=A DEGF=4", "TEST=B DEGF=3"}), msg::kMnvTooManyTests},
        {{"DEPV=V1", "FACT=(V3,1,2)", "TEST=A", "TEST=B", "TEST=C"}, msg::kMnvTooManyTests},
        // More than 20 dependent variables and covariates.
        {with("DEPV=(V1,V2) COVA=(V6,V7,V8,V9,V10,V11,V12,V13,V14,V15,V16,V17,V18,V19,V20,V21,"
              "V22,V23,V24)",
              {"TEST=A"}),
         msg::kMnvTooManyVariables},
    };
    design_dataset("data");
    for (const Row& r : rows) {
        std::string name;
        for (const std::string& s : r.statements) name += s + " / ";
        SCOPED_TRACE(name);
        const Listing l = run(r.statements);
        // The second trace needs the listing, so it can be set only after the run. The checks
        // below are EXPECTs, which lets the remaining rows run after one has failed.
        SCOPED_TRACE(row_trace(r.statements, l));
        EXPECT_TRUE(in_error_block(l, text_line(r.message))) << text_line(r.message);
        EXPECT_TRUE(l.has(step_failed("MANOVA")));
    }
}

TEST_F(ManovaJob, RefusedDataAndErrorTerms) {
    struct Row {
        std::string name;
        std::vector<std::string> dictionary;
        // Fields that a row's analysis does not use are filled with 0 or any number; they are
        // still punched on the card.
        std::vector<std::array<int, 4>> cases;  // Y, G, Z, U
        std::vector<std::string> statements;
        int32_t message;
    };
    // Y (MD1 999), factor G, Z and U.
    const std::vector<std::string> numeric = {
        descriptor(1, 4), t_record(1, "Y", 1, 4, "", "", "999"), t_record(2, "G", 5, 1),
        t_record(3, "Z", 6, 4), t_record(4, "U", 10, 4)};
    // The default factor has the two levels 1 and 2. Rows that need other levels pass their own
    // FACT statement.
    auto statements = [](const std::string& p, const std::string& factor = "FACT=(V2,1,2)") {
        return std::vector<std::string>{p, factor, "TEST=CONSTANT", "TEST=G"};
    };
    // The data are small enough to check by hand. Codes 3 and 4 miss both cells; three cases less
    // two cells and one covariate leave 0 error degrees. U is twice Z in every case, which makes
    // the two covariates collinear. In the predicted row Y is 2Z in the first cell and 2Z + 1 in
    // the second, so nothing remains after the regression, and in the last row Z is twice Y.
    const std::vector<Row> rows = {
        {"alphabetic",
         {descriptor(1, 2), t_record(1, "Y", 1, 4), t_record(2, "G", 5, 1, "", "1")},
         {{10, 1, 0, 0}},
         statements("DEPV=V1"),
         msg::kMnvAlphabetic},
        {"no case kept",
         numeric,
         {{999, 1, 1, 1}, {999, 2, 2, 2}},
         statements("DEPV=V1"),
         msg::kMnvNoCases},
        {"no case in a cell",
         numeric,
         {{13, 3, 1, 1}, {24, 4, 2, 2}},
         statements("DEPV=V1"),
         msg::kMnvEmptyCells},
        {"a term of zero length",
         numeric,
         {{11, 2, 1, 1}, {21, 2, 2, 2}},
         statements("DEPV=V1", "FACT=(V2,1,2,3)"),
         msg::kMnvZeroTerm},
        {"no variance within cells",
         numeric,
         {{5, 1, 1, 1}, {5, 1, 2, 2}, {7, 2, 3, 3}, {7, 2, 4, 4}},
         statements("DEPV=V1"),
         msg::kMnvZeroVariance},
        {"no error degrees of freedom",
         numeric,
         {{5, 1, 1, 0}, {7, 1, 4, 0}, {6, 2, 2, 0}},
         statements("DEPV=V1 COVA=V3"),
         msg::kMnvNoErrorTerm},
        {"covariates collinear within cells",
         numeric,
         {{5, 1, 1, 2}, {6, 1, 2, 4}, {9, 1, 4, 8}, {5, 2, 1, 2}, {8, 2, 3, 6}, {7, 2, 5, 10}},
         statements("DEPV=V1 COVA=(V3,V4)"),
         msg::kMnvNoErrorTerm},
        {"a dependent variable the covariate predicts",
         numeric,
         {{2, 1, 1, 0}, {4, 1, 2, 0}, {8, 1, 4, 0}, {3, 2, 1, 0}, {7, 2, 3, 0}, {9, 2, 4, 0}},
         statements("DEPV=V1 COVA=V3"),
         msg::kMnvSingularError},
        {"two collinear dependent variables",
         numeric,
         {{2, 1, 4, 0}, {4, 1, 8, 0}, {8, 1, 16, 0}, {3, 2, 6, 0}, {7, 2, 14, 0}, {9, 2, 18, 0}},
         statements("DEPV=(V1,V3)"),
         msg::kMnvSingularError},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> data;
        for (const auto& c : r.cases) {
            char line[24];
            // The widths 4, 1, 4 and 4 match the start columns 1, 5, 6 and 10 of the numeric
            // dictionary. The alphabetic row describes just the first two fields of the same card.
            std::snprintf(line, sizeof line, "%4d%1d%4d%4d", c[0], c[1], c[2], c[3]);
            data.push_back(line);
        }
        // Every row replaces the dataset before its run, since both the dictionary and the cases
        // differ between rows.
        dataset(r.dictionary, data);
        const Listing l = run(r.statements);
        SCOPED_TRACE(row_trace(r.statements, l));
        EXPECT_TRUE(in_error_block(l, text_line(r.message))) << text_line(r.message);
        EXPECT_TRUE(l.has(step_failed("MANOVA")));
    }
}

}  // namespace
}  // namespace korva::jobtest::manova_job
