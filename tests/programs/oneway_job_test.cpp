// ONEWAY jobs: group rows, totals and the analysis of variance against R (unweighted, weighted,
// missing controls kept, codes at the edges of the range), 31 tables against the same tables
// run one by one, the warnings of the edge cases, sums about a shift, and the statement errors
// that fail the step or drop a table. The values come from
// engine/programs/correlation/oneway/testdata/oneway_reference.R.
#include <gtest/gtest.h>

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

namespace korva::jobtest::oneway_job {
namespace {

using Numbers = std::vector<double>;
using Block = std::map<std::string, Numbers>;

// The included .inc files supply the map's entries, which are built once on the first call. The
// returned reference stays valid for the rest of the program, so callers may hold it. An unknown
// label makes at() throw std::out_of_range, which fails the test that asked.
const Block& reference_block(const std::string& label) {
    static const std::map<std::string, Block> all = {
#include "engine/programs/correlation/oneway/testdata/oneway_reference.inc"
#include "engine/programs/correlation/oneway/testdata/pspp_reference.inc"
    };
    return all.at(label);
}

void expect_printed(double got, double want, int decimals, const std::string& what) {
    expect_printed_within(got, want, decimals, 6e-7, what);
}

// The number is set in a field of five, so table 3 gives "table    3". The fixed width keeps the
// heading of table 1 from matching that of table 11.
std::string table_heading(int number) {
    return " One-way analysis of variance, table" + right(number, 5);
}

// The printed lines of table number, after its heading line up to the next table's title.
std::vector<std::string> table_lines(const Listing& l, int number) {
    // An empty result stands for a table that was not printed, and the tests of dropped tables
    // rely on this.
    std::vector<std::string> out;
    const int at = l.find(table_heading(number));
    if (at < 0) return out;
    for (int k = at + 1; k < int(l.lines.size()); ++k) {
        // The prefix carries no table number, so whichever heading comes next ends this table,
        // even when numbers in between were dropped.
        if (l.lines[size_t(k)].rfind(" One-way analysis of variance, table", 0) == 0) {
            out.pop_back();  // the next table's title line
            break;
        }
        // The last table has no heading after it. The line saying that the step ended normally
        // closes it instead.
        if (l.lines[size_t(k)].find("ended normally") != std::string::npos) break;
        out.push_back(l.lines[size_t(k)]);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    // Trailing blank lines are gone by now, so a table compares equal whether another table or the
    // end of the step follows it.
    return out;
}

// The group rows of a table by code: its numbers.
std::map<int, Numbers> group_rows(const std::vector<std::string>& lines) {
    // Rows are taken only between the column heading and the total line. Lines without numbers are
    // skipped, and if a code came twice the later row would replace the earlier.
    std::map<int, Numbers> out;
    bool in_rows = false;
    for (const std::string& line : lines) {
        if (line.rfind("      Code", 0) == 0) {
            in_rows = true;
            continue;
        }
        if (!in_rows) continue;
        if (line.rfind("     Total", 0) == 0) break;
        const Numbers n = numbers_of(line);
        if (!n.empty()) out[int(n[0])] = n;
    }
    return out;
}

// Takes the first line that begins with prefix and reads only what follows it. The result is empty
// both when no line matches and when the rest of the line holds no number, as with a field of
// asterisks. Callers that use at() on it therefore fail by exception when the figure is missing.
Numbers line_numbers(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return numbers_of(line.substr(prefix.size()));
    return {};
}

// A test first lays down its data with reference_dataset() or dataset(), then calls run(), which
// works on whatever dataset was written last. A test may change the dataset between two runs.
class OnewayJob : public InputDatasetJob {
protected:
    // V1 control (MD1 9), V2 dependent (1 decimal), V3 weight, V4 edge control (1 decimal).
    void reference_dataset() {
        const Block& b = reference_block("data");
        std::vector<std::string> data;
        for (size_t k = 0; k < b.at("g").size(); ++k) {
            char line[24];
            // The widths 2, 5, 1 and 5 must match the start columns 1, 3, 8 and 9 of the
            // dictionary below. Values with one decimal are written without a point: 12.3 becomes
            // 123, and the dictionary's decimal count restores it. lround keeps a product just
            // under a whole number from losing a unit by truncation.
            std::snprintf(line, sizeof line, "%2d%5ld%1d%5ld", int(b.at("g")[k]),
                          std::lround(b.at("y")[k] * 10), int(b.at("w")[k]),
                          std::lround(b.at("edge")[k] * 10));
            data.push_back(line);
        }
        dataset({descriptor(1, 4), t_record(1, "GROUP", 1, 2, "", "", "9"),
                 t_record(2, "SCORE", 3, 5, "1"), t_record(3, "WEIGHT", 8, 1),
                 t_record(4, "EDGE", 9, 5, "1")},
                data);
    }

    // The first of the statements takes the place of the parameter line and the rest define
    // tables. With an empty list the setup ends after the title, which is how the
    // missing-parameters case is made. The command status is not looked at; tests judge the step
    // by its listing.
    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN ONEWAY", "$SETUP", "ONEWAY TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }
};

// The ASSERT macros need a void function and leave only this one, so the calling test goes on
// after a failure here. Rows whose code is not in the reference block are not looked at.
void expect_table(const std::vector<std::string>& lines, const std::string& label, bool weighted) {
    const Block& want = reference_block(label);
    const auto rows = group_rows(lines);
    for (size_t g = 0; g < want.at("codes").size(); ++g) {
        const int code = int(want.at("codes")[g]);
        const std::string what = label + " code " + std::to_string(code);
        ASSERT_EQ(rows.count(code), 1u) << what;
        const Numbers& row = rows.at(code);
        // The indexes below hold only for a complete row of ten numbers. A field left blank or
        // filled with asterisks yields no number and moves the later ones to the left, so the size
        // is checked first.
        ASSERT_EQ(row.size(), 10u) << what;
        EXPECT_EQ(row[1], want.at("n")[g]) << what;
        expect_printed(row[4], want.at("mean")[g], 3, what + " mean");
        expect_printed(row[5], want.at("sd")[g], 3, what + " sd");
    }
    const Numbers total = line_numbers(lines, "     Total");
    ASSERT_EQ(total.size(), 8u) << label;
    // The first two figures are compared as whole numbers and the next two to three decimals; the
    // other four are only counted by the size check.
    for (int f = 0; f < 4; ++f) expect_printed(total[size_t(f)], want.at("total")[size_t(f)], f < 2 ? 0 : 3, label + " total");
    // Order of the block: total, between and within sums of squares, eta, eta squared, their
    // adjusted forms, the two degrees of freedom, F.
    const Numbers& a = want.at("anova");
    expect_printed(line_numbers(lines, " Total sum of squares").at(0), a[0], 9, label + " TSS");
    expect_printed(line_numbers(lines, " Between groups sum of squares").at(0), a[1], 9, label + " BSS");
    expect_printed(line_numbers(lines, " Within groups sum of squares").at(0), a[2], 9, label + " WSS");
    // The text after the prefix starts with the number of groups, as in "  2 groups)     1.00000",
    // so the statistic is the second number, at(1).
    expect_printed(line_numbers(lines, " Eta          (").at(1), a[3], 5, label + " eta");
    expect_printed(line_numbers(lines, " Eta squared  (").at(1), a[4], 5, label + " eta squared");
    expect_printed(line_numbers(lines, " Adjusted eta (").at(1), a[5], 5, label + " adjusted eta");
    expect_printed(line_numbers(lines, " Adj. eta sq. (").at(1), a[6], 5, label + " adjusted eta squared");
    const Numbers df = line_numbers(lines, " Degrees of freedom");
    const Numbers f = line_numbers(lines, " F ratio");
    // A weighted table must print neither degrees of freedom nor F. Returning here also means that
    // a[7] to a[9] are not read for such a block.
    if (weighted) {
        EXPECT_TRUE(df.empty() && f.empty()) << label;
        return;
    }
    ASSERT_EQ(df.size(), 2u) << label;
    EXPECT_EQ(df[0], a[7]) << label;
    EXPECT_EQ(df[1], a[8]) << label;
    ASSERT_EQ(f.size(), 1u) << label;
    expect_printed(f[0], a[9], 4, label + " F");
}

// The order matters: the tables are matched by position with the labels unweighted, weighted, keep
// and edge, and the test of 31 tables picks statements by index modulo 4.
const std::vector<std::string> kStatements = {"CONV=V1 DEPV=V2", "WEIG=V3 CONV=V1 DEPV=V2",
                                              "MDHA=KEEP CONV=V1 DEPV=V2", "CONV=V4 DEPV=V2"};

TEST_F(OnewayJob, TablesAgreeWithR) {
    reference_dataset();
    std::vector<std::string> statements = {"MAXC=-1"};
    statements.insert(statements.end(), kStatements.begin(), kStatements.end());
    const Listing l = run(statements);
    ASSERT_TRUE(l.has(step_ended("ONEWAY")));
    expect_table(table_lines(l, 1), "unweighted", false);
    expect_table(table_lines(l, 2), "weighted", true);
    expect_table(table_lines(l, 3), "keep", false);
    expect_table(table_lines(l, 4), "edge", false);
    // The one-case group 7 is shown without shares, and without a standard deviation or a
    // coefficient of variation (asterisks: code, count, weight, mean, sum, sum of squares), and
    // left out.
    const auto rows = group_rows(table_lines(l, 1));
    ASSERT_EQ(rows.count(7), 1u);
    EXPECT_EQ(rows.at(7).size(), 6u);
    EXPECT_TRUE(l.has(message_line(msg::kOneSingleCaseGroups, {1})));
    // The weight of 0 is counted; the weighted table shows no F.
    EXPECT_TRUE(l.has(message_line(msg::kOneWeightRejects, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kOneWeightedNote)));
}

TEST_F(OnewayJob, AnalysisOfVarianceAgreesWithPspp) {
    reference_dataset();
    const Listing l = run({"MAXC=-1", "CONV=V1 DEPV=V2"});
    const std::vector<std::string> lines = table_lines(l, 1);
    const Block& want = reference_block("pspp-anova");
    // In the reference blocks element 0 is the sum of squares and element 1 the degrees of
    // freedom; F is element 3 of "between". The tolerance of 0.005 is half a unit of the second
    // decimal.
    EXPECT_NEAR(line_numbers(lines, " Between groups sum of squares").at(0), want.at("between")[0], 0.005);
    EXPECT_NEAR(line_numbers(lines, " Within groups sum of squares").at(0), want.at("within")[0], 0.005);
    const Numbers df = line_numbers(lines, " Degrees of freedom");
    ASSERT_EQ(df.size(), 2u);
    EXPECT_EQ(df[0], want.at("between")[1]);
    EXPECT_EQ(df[1], want.at("within")[1]);
    EXPECT_NEAR(line_numbers(lines, " F ratio").at(0), want.at("between")[3], 0.005);
}

TEST_F(OnewayJob, ThirtyOneTablesEqualTheSameTablesRunOneByOne) {
    reference_dataset();
    std::vector<std::string> statements = {"MAXC=-1"};
    for (int t = 0; t < 31; ++t) statements.push_back(kStatements[size_t(t) % 4]);
    const Listing all = run(statements);
    ASSERT_TRUE(all.has(step_ended("ONEWAY")));
    std::vector<std::vector<std::string>> single;
    for (const std::string& s : kStatements) {
        const Listing one = run({"MAXC=-1", s});
        single.push_back(table_lines(one, 1));
        // Without this check a table missing from both runs would pass below, since two empty
        // vectors are equal.
        ASSERT_FALSE(single.back().empty()) << s;
    }
    // Table t + 1 comes from statement t % 4, so table 31 (t = 30) repeats statement 2, the one
    // with MDHA=KEEP. table_lines leaves out the heading, so the differing table numbers do not
    // disturb the comparison.
    for (int t = 0; t < 31; ++t)
        EXPECT_EQ(table_lines(all, t + 1), single[size_t(t) % 4]) << "table " << t + 1;
}

TEST_F(OnewayJob, EdgeCasesOfTheAnalysis) {
    reference_dataset();
    // Only group 0 is left by the filter: no analysis of variance, which ends the step with 16.
    Listing l = run({"MAXC=-1", "F1=(1,0,0) CONV=V1 DEPV=V2"});
    ASSERT_TRUE(l.has(step_failed("ONEWAY")));
    EXPECT_TRUE(l.has(message_line(msg::kOneOneGroup)));
    EXPECT_TRUE(line_numbers(table_lines(l, 1), " Total sum of squares").empty());
    // Equal values: no spread at all, so eta and F are 0/0 and have no value.
    dataset({descriptor(1, 2), t_record(1, "G", 1, 1), t_record(2, "Y", 2, 2)},
            {"0 5", "0 5", "1 5", "1 5", "1 5"});
    l = run({"MAXC=-1", "CONV=V1 DEPV=V2"});
    ASSERT_TRUE(l.has(step_ended("ONEWAY")));
    const std::vector<std::string> lines = table_lines(l, 1);
    EXPECT_EQ(line_numbers(lines, " Total sum of squares").at(0), 0.0);
    EXPECT_TRUE(l.has(" Eta          (  2 groups)************"));
    EXPECT_TRUE(l.has(" F ratio****************"));
    EXPECT_TRUE(l.has(message_line(msg::kOneNoWithin)));
    // Mean 0 in a group: the coefficient of variation cannot be shown.
    dataset({descriptor(1, 2), t_record(1, "G", 1, 1), t_record(2, "Y", 2, 2)},
            {"0-1", "0 1", "1 5", "1 6"});
    // Group 0 holds -1 and 1: its standard deviation is 1.414, but the coefficient of variation
    // would divide it by a mean of 0.
    l = run({"MAXC=-1", "CONV=V1 DEPV=V2"});
    EXPECT_NE(table_lines(l, 1).size(), 0u);
    bool asterisks = false;
    // The prefix is code 0 right-aligned in nine columns, so a row for code 10 would not match.
    for (const std::string& line : table_lines(l, 1))
        asterisks = asterisks || (line.rfind("        0", 0) == 0 && line.find("*******") != std::string::npos);
    EXPECT_TRUE(asterisks);
}

TEST_F(OnewayJob, LargeValuesWithASmallSpreadKeepTheirDigits) {
    dataset({descriptor(1, 2), t_record(1, "G", 1, 1), t_record(2, "Y", 2, 5)},
            {"010001", "010002", "010003", "010004", "010005", "110002", "110004"});
    // In group 0 the squared deviations from 10003 add up to 10, and 10 / 4 = 2.5 gives 1.5811.
    // The raw squares add up to about 5e8, where neighbouring single-precision numbers lie 32
    // apart, so a difference of such sums could lose the spread altogether.
    const Listing l = run({"MAXC=-1", "CONV=V1 DEPV=V2"});
    const auto rows = group_rows(table_lines(l, 1));
    ASSERT_EQ(rows.count(0), 1u);
    // R: sd(10001:10005) = 1.5811.
    EXPECT_NEAR(rows.at(0)[5], 1.581, 5e-4);
    EXPECT_NEAR(rows.at(0)[4], 10003.0, 5e-4);
    EXPECT_NEAR(rows.at(1)[5], 1.414, 5e-4);
}

// Each listed message must appear, in whatever order. The list must not be empty, because its
// first entry labels a failure.
struct ErrorCase {
    std::vector<std::string> statements;
    std::vector<int32_t> messages;
};

TEST_F(OnewayJob, StatementErrorsFailTheStep) {
    reference_dataset();
    const ErrorCase cases[] = {
        {{"MAXC=-1", "DEPV=V2"}, {msg::kOneNoControl}},
        // Every statement is read and reported before the step fails.
        {{"MAXC=-1", "CONV=V1", "CONV=V1 DEPV=V2", "DEPV=V2"},
         {msg::kOneNoDependent, msg::kOneNoControl}},
        {{"MAXC=-1"}, {msg::kOneNoStatement}},
        {{}, {msg::kOneNoParameters}},
    };
    for (const ErrorCase& c : cases) {
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(step_failed("ONEWAY"))) << c.messages[0];
        for (int32_t m : c.messages) EXPECT_TRUE(l.has(message_line(m))) << m;
        // This holds for the second case too, whose middle statement is valid by itself: one bad
        // statement keeps every table from being made.
        EXPECT_EQ(l.find(table_heading(1)), -1);
    }
    // The reference dataset ends at V4 and the statement below names V5, so the people dataset
    // replaces it.
    dataset(kPeopleDictionary, kPeopleData);
    const Listing l = run({"MAXC=-1", "CONV=V2 DEPV=V5"});
    EXPECT_TRUE(l.has(step_failed("ONEWAY")));
    EXPECT_TRUE(l.has(message_line(msg::kOneAlphabetic)));
}

TEST_F(OnewayJob, TableErrorsDropTheTableAndTheRunGoesOnToFailTheStep) {
    reference_dataset();
    // V1 with V1 takes table number 1 and is reported; V2 with V2 later makes no table.
    const Listing l = run({"MAXC=-1", "CONV=(V1,V2) DEPV=(V1,V2)", "WEIG=V1 CONV=V1 DEPV=V2",
                           "WEIG=V2 CONV=V1 DEPV=V2", "CONV=V4 DEPV=V2"});
    // The other tables are printed, and the dropped ones fail the step after them.
    ASSERT_TRUE(l.has(step_failed("ONEWAY")));
    // find gives -1 for a missing heading, which would satisfy this comparison as well; the check
    // below that table 6 is not empty closes that gap.
    EXPECT_GT(l.find(step_failed("ONEWAY")), l.find(table_heading(6)));
    // The first statement gives V1 by V1 as table 1, V1 by V2 as 2 and V2 by V1 as 3. The two
    // weighted statements use up 4 and 5 although they are dropped, so the last statement is table
    // 6.
    EXPECT_TRUE(l.has(message_line(msg::kOneControlIsDependent, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kOneWeightIsControl, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kOneWeightIsDependent, {5})));
    EXPECT_FALSE(table_lines(l, 2).empty());
    EXPECT_FALSE(table_lines(l, 3).empty());
    EXPECT_TRUE(table_lines(l, 4).empty());
    EXPECT_FALSE(table_lines(l, 6).empty());
    expect_table(table_lines(l, 2), "unweighted", false);
}

TEST_F(OnewayJob, TableDefinitionLinesAndRangeFilters) {
    reference_dataset();
    const Listing l = run({"MAXC=-1", "F1=(1,0,2) F2=(4,0,1) CONV=V1 DEPV=V2", "F2=(4,0,1) CONV=V1 DEPV=V2"});
    ASSERT_TRUE(l.has(step_ended("ONEWAY")));
    const int at = l.find_prefix("     Table      Control");
    ASSERT_GE(at, 0);
    // The definition rows start two lines below the heading line that was found.
    const Numbers first = numbers_of(l.lines[size_t(at + 2)]);
    EXPECT_EQ(first, (Numbers{1, 1, 2, 0, 1, 0, 2, 4, 0, 1}));
    const Numbers second = numbers_of(l.lines[size_t(at + 3)]);
    // Without F1 a single 0 stands where the first row has the three numbers 1, 0, 2, so this row
    // has eight numbers and not ten.
    EXPECT_EQ(second, (Numbers{2, 1, 2, 0, 0, 4, 0, 1}));
    // Both filters: groups 0-2 among the cases with EDGE 0 to 1.
    const auto rows = group_rows(table_lines(l, 1));
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.count(3), 0u);
}

TEST_F(OnewayJob, RequestedVariableListLimit) {
    std::vector<std::string> dictionary = {descriptor(1, 205)};
    for (int v = 1; v <= 205; ++v) dictionary.push_back(t_record(v, "V" + std::to_string(v), v, 1));
    std::vector<std::string> data;
    for (int c = 0; c < 6; ++c) {
        std::string line;
        // V1 alternates between 0 and 1, giving two groups of three cases. Variables whose number
        // is a multiple of 10 are 0 in every case, so this data serves to show which tables are
        // printed, not their values.
        for (int v = 1; v <= 205; ++v) line += char('0' + (v == 1 ? c % 2 : (c * v) % 10));
        data.push_back(line);
    }
    dataset(dictionary, data);
    // 1 + 98 + 99 variables, then V199 and V200 bring the list to 200: that table stays.
    Listing l = run({"MAXC=-1", "CONV=V1 DEPV=(V2-V99)", "CONV=V1 DEPV=(V100-V198)",
                     "CONV=V1 DEPV=(V199,V200,V201)"});
    ASSERT_TRUE(l.has(step_failed("ONEWAY")));
    // The first two statements make 98 + 99 = 197 tables, so V199 is table 198 and V200 table 199.
    // V201 would be the 201st variable, and table 200 is not made. The number in this message is
    // the last table kept.
    EXPECT_TRUE(l.has(message_line(msg::kOneListFull, {199})));
    EXPECT_FALSE(table_lines(l, 199).empty());
    EXPECT_TRUE(table_lines(l, 200).empty());
    // A table that would take the list past 200 is dropped with the later ones.
    l = run({"MAXC=-1", "CONV=V1 DEPV=(V2-V99)", "CONV=V1 DEPV=(V100-V198)", "CONV=V1 DEPV=V199",
             "WEIG=V205 CONV=V1 DEPV=(V200,V201)"});
    ASSERT_TRUE(l.has(step_failed("ONEWAY")));
    // V199 as table 198 brings the list to 199 variables. Table 199 needs both V200 and the weight
    // V205, which would make 201, so here the number names the first table dropped.
    EXPECT_TRUE(l.has(message_line(msg::kOneListOverflow, {199})));
    EXPECT_FALSE(table_lines(l, 198).empty());
    EXPECT_TRUE(table_lines(l, 199).empty());
}

TEST_F(OnewayJob, CaseLimitZeroReadsNoCase) {
    reference_dataset();
    const Listing l = run({"MAXC=0", "CONV=V1 DEPV=V2"});
    // The statement is valid, so the missing table comes from the case limit and not from an
    // error: the step ends normally.
    EXPECT_TRUE(l.has(step_ended("ONEWAY")));
    EXPECT_TRUE(l.has(message_line(msg::kOneParametersOnly)));
    EXPECT_EQ(l.find(table_heading(1)), -1);
}

}  // namespace
}  // namespace korva::jobtest::oneway_job
