// End-to-end jobs on the limits of the programs: FACTOR analyses every valid case and plots
// every point, REGRESSN orders every residual, TABLES compares every row by t and keeps codes
// beyond 16 bits in the base, REVOV prints all 20 levels asked; where a limit stays, reaching
// it says so: QUANTILE's parts when weighted, DAZIVIVU's numbers of clusters against the
// objects, FACTOR's plots of factors not kept, TABLES' table of a variable by itself, and the
// alphabetic variables TABLES refuses by name. TABLES' mean agrees with R in every printed digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::program_caps {
namespace {

// A data line of integer fields, each right-justified in its width.
std::string fields_line(const std::vector<std::pair<long, int>>& fields) {
    // No column is stated here: where a field starts follows from the widths before it. The widths
    // must therefore match those given to dictionary() in the same order. Widths 6, 6 and 2 put
    // the third field at column 13 in both.
    std::string line;
    for (const auto& [value, width] : fields) line += right(std::to_string(value), size_t(width));
    return line;
}

// Builds the descriptor record and then one record per variable, numbered from 1, with locations
// running on from column 1 without gaps. Widths 6, 6 and 2 give locations 1, 7 and 13. The
// descriptor takes index 0, so the record of variable k stands at index k, which the test of the
// large codes uses to change one record.
std::vector<std::string> dictionary(const std::vector<std::pair<std::string, int>>& widths) {
    std::vector<std::string> d = {descriptor_record(int(widths.size()))};
    int location = 1;
    for (size_t k = 0; k < widths.size(); ++k) {
        d.push_back(variable_record(int(k + 1), widths[k].first, location, widths[k].second));
        location += widths[k].second;
    }
    return d;
}

// The last number of the first line after from that begins with prefix; -1e300 when none.
double last_number(const Listing& l, const std::string& prefix, int from = 0) {
    // Two situations end in the same -1e300: no line with the prefix, and a first such line
    // without a number. Later lines with the prefix are not tried. The plot test compares with
    // this value to show that no plot was drawn.
    const int at = l.find_prefix(prefix, from);
    if (at < 0) return -1e300;
    const std::vector<double> n = numbers_of(l.lines[size_t(at)]);
    return n.empty() ? -1e300 : n.back();
}

// Shared by the tests below: dataset() writes the dictionary and data, run() executes one setup on
// them and gives its exit status, and the listing is read after that run. A test may call run()
// several times on one dataset, so the listing has to be fetched again after each run.
class ProgramCapsJob : public InputDatasetJob {
protected:
    int run(const std::vector<std::string>& setup) { return exit_status(job.run(setup)); }
};

// Cases 1 to 100001: every one is analysed, as PEARSON analyses them; MAXC still stops reading.
TEST_F(ProgramCapsJob, FactorAnalysesEveryValidCase) {
    std::vector<std::string> data;
    // COUNT repeats the case number, so its statistics show how many cases went in: after n cases
    // the largest value is n and the mean (n + 1) / 2. Six columns are just enough for 100001.
    for (long k = 1; k <= 100001; ++k) data.push_back(fields_line({{k, 6}, {k, 6}, {k % 7, 2}}));
    dataset(dictionary({{"ID", 6}, {"COUNT", 6}, {"WEEKDAY", 2}}), data);
    struct Case {
        // Appended as it stands to the parameter line, hence the leading blank. The empty text
        // leaves MAXC out.
        const char* maxc;
        int32_t valid;
        bool stopped;
    } cases[] = {{"", 100001, false}, {" MAXC=2000000", 100001, false}, {" MAXC=100000", 100000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxc);
        EXPECT_EQ(run({"$RUN FACTOR", "$SETUP", "ALL CASES",
                       std::string("IDVA=1 PVAR=(2,3) ANAL=(NOCR,CORR) NFAC=1 ROTA=NORO PLOT=NOPL "
                                   "PRIN=STAT") +
                           c.maxc}),
                  0);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(message_line(msg::kFacValidCases, {c.valid, double(c.valid)})));
        // Comparing with the flag also demands that the message is absent when reading was not
        // stopped. 100001 cases are one more than MAXC=100000 allows, the smallest excess that
        // shows the stop.
        EXPECT_EQ(l.has(message_line(msg::kFacCaseLimit, {100000})), c.stopped);
        // The statistics of COUNT: its largest value and its mean, (n + 1) / 2.
        const int stats = l.find_prefix("     2  COUN");
        // Needed before the indexing below: a line not found gives a negative number, which as
        // size_t would point far outside the listing. The assertion leaves the whole test, so the
        // remaining cases of the loop are then not run.
        ASSERT_GE(stats, 0);
        const std::vector<double> n = numbers_of(l.lines[size_t(stats)]);
        ASSERT_GE(n.size(), 6u);
        // The fourth and fifth numbers of the line are the largest value and the mean: 100001 and
        // 50001 for all the cases, 100000 and 50000.5 when MAXC=100000 stops the reading. A single
        // case lost or added changes both.
        EXPECT_DOUBLE_EQ(n[3], c.valid);
        EXPECT_DOUBLE_EQ(n[4], (c.valid + 1) / 2.0);
    }
}

// 3,003 cases, three variables (plots of the cases on the two factors kept).
std::vector<std::string> plot_data() {
    std::vector<std::string> data;
    // The three variables run through different cycles, of 17, of 13 and of squares modulo 29, so
    // that none is a multiple of another and more than one factor can be extracted.
    for (long k = 1; k <= 3003; ++k)
        data.push_back(fields_line({{k, 4}, {k % 17, 3}, {(k * 5) % 13, 3}, {(k * k) % 29, 3}}));
    return data;
}

TEST_F(ProgramCapsJob, FactorPlotsEveryPointAndSaysWhichPlotsItCannotDraw) {
    dataset(dictionary({{"ID", 4}, {"A", 3}, {"B", 3}, {"C", 3}}), plot_data());
    // Common to the cases below. Each adds its own rule for the number of factors, NFAC or VMIN,
    // and that number decides which plots can be drawn.
    const std::string analysis = "IDVA=1 PVAR=(2,3,4) ANAL=(NOCR,CORR) ROTA=NORO ";
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        std::vector<std::string> expected;
        int32_t points;  // of the plot drawn, 0 for none
        int status;
    } cases[] = {
        {"every case is a point",
         {analysis + "NFAC=2 PLOT=USER", "X=1 Y=2 OBSP=PRIN VARP=NOPR END"},
         {},
         3003,
         0},
        {"a plot statement beyond the factors the VMIN rule keeps",
         {analysis + "VMIN=1 PLOT=USER", "X=1 Y=2 VARP=PRIN END"},
         {message_line(msg::kFacPlotFactorNotKept, {1, 1, 2, 1}), step_failed("FACTOR")},
         0,
         16},
        {"the standard plots of a third factor that is not kept",
         {analysis + "NFAC=2"},
         {message_line(msg::kFacStandardPlotSkipped, {1, 3, 2}),
          message_line(msg::kFacStandardPlotSkipped, {2, 3, 2}), step_ended("FACTOR")},
         3,
         0},
        {"a plot without a point: no supplementary variable",
         {analysis + "NFAC=2 PLOT=USER", "X=1 Y=2 VARP=(NOPR,SUPP) END"},
         {message_line(msg::kFacPlotTooFewPoints, {1, 0}), step_failed("FACTOR")},
         0,
         16},
    };
    // With two factors kept, the standard plots of 1 against 3 and of 2 against 3 are reported as
    // skipped and the step still ends normally. A plot asked for by a statement on a factor not
    // kept fails the step with status 16, and so does one without points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> setup = {"$RUN FACTOR", "$SETUP", "PLOTS"};
        setup.insert(setup.end(), c.statements.begin(), c.statements.end());
        EXPECT_EQ(run(setup), c.status);
        const Listing l = job.listing();
        expect_lines_in_order(l, c.expected);
        // The first line starting with " Request:" ends with the number of points: 3003 when the
        // cases are plotted, 3 when it is the three variables of PVAR.
        const double points = last_number(l, " Request:");
        if (c.points > 0) {
            EXPECT_EQ(points, c.points);
        } else {
            EXPECT_EQ(points, -1e300);
        }
    }
}

TEST_F(ProgramCapsJob, RegressnOrdersTheResidualsOfMoreThanAThousandCases) {
    std::vector<std::string> data;
    // Y is 2 * X plus a term cycling through 0 to 4, so a line with a slope close to 2 leaves
    // residuals that differ from case to case. Case 1 has Y = 2 + 2 = 4.
    for (long k = 1; k <= 1001; ++k) data.push_back(fields_line({{k, 5}, {2 * k + (k * 7) % 5, 6}, {k, 5}}));
    dataset(dictionary({{"ID", 5}, {"Y", 6}, {"X", 5}}), data);
    EXPECT_EQ(run({"$RUN REGRESSN", "$SETUP", "RESIDUALS IN ORDER", "IDVA=1",
                   "DEPV=2 VARS=(V3) PRIN=ERES"}),
              0);
    const Listing l = job.listing();
    const int ordered = l.find(message_line(msg::kRegOrderedListing));
    ASSERT_GE(ordered, 0);
    // Every case is listed once in the order, the largest residual last.
    int listed = 0;
    // Counting starts below the heading, so lines printed before it do not matter. A line of the
    // ordered listing is recognised by holding exactly four numbers. A listing cut at 1,000 cases
    // would give 1000 here.
    for (int k = ordered + 1; k < int(l.lines.size()); ++k)
        if (numbers_of(l.lines[size_t(k)]).size() == 4) ++listed;
    EXPECT_EQ(listed, 1001);
}

TEST_F(ProgramCapsJob, TablesComparesEveryPairOfRowsByT) {
    std::vector<std::string> data;
    // The offsets 0, 1 and 4 differ modulo 7, so each row has three different column codes: row 1
    // has 2, 3 and 6. With three cases and some spread in each row, no pair has to be left out and
    // the exit status stays 0.
    for (int row = 1; row <= 60; ++row)
        for (int c = 0; c < 3; ++c) data.push_back(fields_line({{row, 2}, {1 + (row + c * c) % 7, 1}}));
    dataset(dictionary({{"ROW", 2}, {"COL", 1}}), data);
    EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "T TESTS", "MDVA=NONE", "TABLES", "R=V1 C=V2 STAT=T"}), 0);
    const Listing l = job.listing();
    // The pairs of rows 51 to 60 are printed too: the last is row 59 against row 60.
    int pairs = 0;
    bool last = false;
    for (const std::string& line : l.lines) {
        const std::vector<double> n = numbers_of(line);
        // A comparison line holds eight numbers and no bar; the bar marks lines of the table
        // itself, which could also hold eight. The first and fourth numbers are the codes of the
        // two rows compared.
        if (n.size() != 8 || line.find('|') != std::string::npos) continue;
        ++pairs;
        if (n[0] == 59 && n[3] == 60) last = true;
    }
    // 60 rows make 1,770 pairs, each printed once with the lower row first.
    EXPECT_EQ(pairs, 60 * 59 / 2);
    EXPECT_TRUE(last);
}

// Rows 1 {1,2,3}, 2 {4}, 3 {5}, 4 {3,3}, 5 {2,2}: row 1 against each other row is compared; rows 2
// and 3 have no degrees of freedom; the other pairs have no spread. Each pair left out is named.
TEST_F(ProgramCapsJob, TablesNamesEveryPairOfRowsNotComparedByT) {
    // Pairs of row and column code. The five rows make ten pairs: four with row 1 that are
    // compared, one without degrees of freedom and five without spread.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5},
                                                    {4, 3}, {4, 3}, {5, 2}, {5, 2}};
    std::vector<std::string> data;
    for (const auto& [row, col] : cases) data.push_back(fields_line({{row, 1}, {col, 1}}));
    dataset(dictionary({{"ROW", 1}, {"COL", 1}}), data);
    // Unlike the test before, pairs are left out here, and that makes the exit status 16 although
    // the other pairs are still compared and printed.
    EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "T TESTS", "MDVA=NONE", "TABLES", "R=V1 C=V2 STAT=T"}), 16);
    const Listing l = job.listing();
    // The reason is set inside another message, so its trailing blanks have to go first. For a
    // text of blanks only, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text is
    // erased.
    const auto text = [](int32_t number) {
        std::string t = message_text(number);
        return t.erase(t.find_last_not_of(' ') + 1);
    };
    const std::string no_degrees = text(msg::kTabPairNoDegrees), no_spread = text(msg::kTabPairNoSpread);
    const auto said = [&](int32_t a, int32_t b, const std::string& reason) {
        return l.has(message_line(msg::kTabPairNotCompared, {1.0, a, b, std::string_view(reason)}));
    };
    // One case in each row leaves 1 + 1 - 2 = 0 degrees of freedom. These rows have no spread
    // either, but the missing degrees of freedom are the reason expected.
    EXPECT_TRUE(said(2, 3, no_degrees));
    // Rows 2 and 4 have 1 + 2 - 2 = 1 degree of freedom, but the codes within each row are all
    // equal, so the pooled variance is 0 and t cannot be formed.
    for (const auto& [a, b] : std::vector<std::pair<int32_t, int32_t>>{{2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5}})
        EXPECT_TRUE(said(a, b, no_spread)) << a << " " << b;
    // Row 1 has spread of its own, so its pooled variance is above 0 even against a row with a
    // single case. Neither reason may be given for its pairs.
    for (int32_t b = 2; b <= 5; ++b) {
        EXPECT_FALSE(said(1, b, no_spread)) << b;
        EXPECT_FALSE(said(1, b, no_degrees)) << b;
    }
    // R: t.test(c(1, 2, 3), 4, var.equal = TRUE)$statistic is -1.732051.
    int compared = 0;
    for (const std::string& line : l.lines) {
        const std::vector<double> n = numbers_of(line);
        if (n.size() != 8 || line.find('|') != std::string::npos || n[0] != 1) continue;
        ++compared;
        if (n[3] == 2) {
            // By hand: the means are 2 and 4, the pooled variance is 1 on 2 degrees of freedom,
            // and t = -2 / sqrt(1/3 + 1) = -1.7321. The tolerance is a little over half a unit of
            // the fourth decimal.
            EXPECT_NEAR(n[6], -1.732051, 6e-5);
        }
    }
    EXPECT_EQ(compared, 4);
    EXPECT_TRUE(l.has(step_failed("TABLES")));
}

// Codes 100, 200, 300 and three cases of 40000 and 50000: counted as the code 32767 in the
// cells, the base and the statistics, one row; the missing-data code 99999 beyond them is left
// out.
TEST_F(ProgramCapsJob, TablesCountsCodesBeyondSixteenBitsInTheBase) {
    std::vector<std::string> dict = dictionary({{"AMOUNT", 5}, {"SIDE", 1}});
    // Lays the missing-data code over the record of AMOUNT, starting at column 45. The descriptor
    // is at index 0, so index 1 is the first variable.
    dict[1] = card({{1, dict[1]}, {45, "  99999"}});
    std::vector<std::string> data;
    // The side alternates 1, 2, 1, 2 along this list, so the order decides the cells. Code 100
    // stands at places 1, 7 and 10 and gives (2,1); 200 gives (0,2), 300 gives (2,0), and 40000
    // with 50000 together (1,2). Moving a code changes the chi-square expected below.
    const long codes[] = {100, 200, 300, 40000, 40000, 50000, 100, 200, 300, 100, 99999};
    int k = 0;
    for (long code : codes) data.push_back(fields_line({{code, 5}, {1 + k++ % 2, 1}}));
    dataset(dict, data);
    EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "LARGE CODES", "MDVA=BOTH", "TABLES",
                   "R=V1 C=V2 STAT=CHI"}),
              0);
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kTabCodesBeyond16Bits, {1, 0, 3, 1})));
    const int row = l.find_prefix("    32767|");
    ASSERT_GE(row, 0);
    // The row starts with the shared code 32767, then its one case on side 1 and two on side 2:
    // the two cases of 40000 fall on different sides and the one of 50000 on side 2.
    EXPECT_EQ(numbers_of(l.lines[size_t(row)]), (std::vector<double>{32767, 1, 2, 3, 3}));
    // The case with 99999 is on side 1. Had it been counted, the base would read 6, 5 and 11.
    EXPECT_EQ(numbers_of(l.lines[size_t(l.find_prefix(" Base    |"))]),
              (std::vector<double>{5, 5, 10}));
    EXPECT_EQ(last_number(l, "    Chi square ="), 10);
    // The chi-square is that of the table with 40000 and 50000 merged into one row: R's
    // chisq.test(rbind(c(2,1), c(0,2), c(2,0), c(1,2))) 4.6667 on 3 degrees of freedom, where
    // the two rows apart would give 5.3333 on 4.
    const int chi = l.find_prefix("    Chi square =");
    ASSERT_GE(chi, 0);
    const std::vector<double> n = numbers_of(l.lines[size_t(chi)]);
    ASSERT_GE(n.size(), 2u);
    // The four rows contribute 0.3333 + 2 + 2 + 0.3333 = 4.6667, printed as 4.67. Exact equality
    // works because the number is read back from the printed text. The degrees of freedom stand
    // just before the last number, which is the 10 cases.
    EXPECT_EQ(n.front(), 4.67);
    EXPECT_EQ(n[n.size() - 2], 3);
    EXPECT_TRUE(l.has(step_ended("TABLES")));
}

TEST_F(ProgramCapsJob, TablesSaysWhatATableOfAVariableByItselfIs) {
    std::vector<std::string> data;
    for (int k = 0; k < 12; ++k) data.push_back(fields_line({{1 + k % 3, 1}, {k % 2, 1}}));
    dataset(dictionary({{"A", 1}, {"B", 1}}), data);
    struct Case {
        const char* request;
        // 0 stands for neither message: the loop below compares both numbers with it and then
        // expects both to be absent.
        int32_t message;
        int status;
    } cases[] = {{"R=V2 C=V2 STAT=(CHI,TAUB)", msg::kTabSameVariableStatistics, 16},
                 {"R=V2 C=V2", msg::kTabSameVariable, 0},
                 {"R=V1 C=V2 STAT=(CHI,TAUB)", 0, 0}};
    // A variable tabulated by itself is only remarked on when no statistics are asked, and the
    // status stays 0. Asking for statistics on such a table gives the other message and status 16.
    // The two messages exclude each other, which is checked by looking for both after each run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "ITSELF", "MDVA=NONE", "TABLES", c.request}),
                  c.status);
        const Listing l = job.listing();
        for (int32_t m : {msg::kTabSameVariableStatistics, msg::kTabSameVariable})
            EXPECT_EQ(l.has(message_line(m, {1, "   V2"})), m == c.message) << m;
    }
}

TEST_F(ProgramCapsJob, TablesNamesTheAlphabeticVariableAndItsTables) {
    // Written out record by record because NAME needs the 1 in column 41 that marks it as
    // alphabetic, which dictionary() does not set. The data hold CODE in column 1, NAME in columns
    // 2 to 4 and WEIGHT in column 5.
    dataset({descriptor_record(3), variable_record(1, "CODE", 1, 1),
             card({{1, variable_record(2, "NAME", 2, 3)}, {41, "1"}}),
             variable_record(3, "WEIGHT", 5, 1)},
            {"1abc1", "2def2"});
    EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "LETTERS", "MDVA=BOTH", "TABLES", "R=V1 C=V2",
                   "R=V1 WEIG=V3", "R=V2"}),
              16);
    const Listing l = job.listing();
    // The message shows the name padded to 24 characters, so the blanks are part of the line
    // looked for.
    const std::string name = "NAME" + std::string(20, ' ');
    expect_lines_in_order(
        l, {message_line(msg::kTabAlphabetic, {"   V2", std::string_view(name)}),
            message_line(msg::kTabAlphabeticTable, {1}), message_line(msg::kTabAlphabeticTable, {3}),
            step_failed("TABLES")});
    // Tables 1 and 3 use V2, as column and as row. Table 2 uses V1 weighted by V3, so it must not
    // be named although the step as a whole fails.
    EXPECT_FALSE(l.has(message_line(msg::kTabAlphabeticTable, {2})));
}

// The values of tests/programs/tables/tables_mean_reference.R: 30,000 codes from 20000 to 22000, whose sum
// a single-precision mean rounds in the third decimal.
TEST_F(ProgramCapsJob, TablesMeanAndCoefficientOfVariationAgreeWithR) {
    std::vector<std::string> data;
    // 7919 and 2001 have no common factor, so 2001 cases in a row take every code from 20000 to
    // 22000 once. 30,000 cases are 14 full rounds and part of another, which moves the mean off
    // 21000. Their sum is about 630 million, far above 16,777,216, up to which single precision
    // holds all whole numbers exactly.
    for (long k = 1; k <= 30000; ++k) data.push_back(fields_line({{20000 + (k * 7919) % 2001, 5}}));
    dataset(dictionary({{"CODE", 5}}), data);
    EXPECT_EQ(run({"$RUN TABLES", "$SETUP", "MEAN", "MDVA=NONE", "TABLES",
                   "R=V1 USTA=MEAN DECS=6"}),
              0);
    const Listing l = job.listing();
    const int at = l.find_prefix(" Mean =");
    ASSERT_GE(at, 0);
    const std::vector<double> n = numbers_of(l.lines[size_t(at)]);
    // The first number is the mean and the third the coefficient of variation. The exact count
    // guards the indexes used below.
    ASSERT_EQ(n.size(), 4u);
    // R: mean(x), sd(x) / mean(x) * 100, to the decimals printed.
    EXPECT_NEAR(n[0], 21000.2025, 6e-7);
    // Just over half a unit of the ninth decimal, as the 6e-7 above is just over half a unit of
    // the sixth.
    EXPECT_NEAR(n[2], 2.750752117, 6e-9);
}

// 20 levels asked, 20 printed (22 key groups merged down to one); a level the regrouping does
// not pass through is said and left out.
TEST_F(ProgramCapsJob, RevovPrintsEveryLevelAskedOrSaysWhyNot) {
    std::vector<std::string> data;
    for (long k = 1; k <= 44; ++k) {
        // Cases k and k + 22 share a key, so each of the 22 initial groups has two cases: key 1
        // holds cases 1 and 23.
        const long key = (k - 1) % 22 + 1;
        data.push_back(fields_line({{k, 2}, {key * 3 + k % 3, 3}, {(key * 7) % 11 + k % 2, 3}, {key, 2}}));
    }
    dataset(dictionary({{"ID", 2}, {"X1", 3}, {"X2", 3}, {"KEY", 2}}), data);
    std::vector<int32_t> twenty;
    // Levels 21 down to 2 are the twenty strictly between the 22 groups at the start and the
    // single one at the end.
    for (int32_t g = 21; g >= 2; --g) twenty.push_back(g);
    struct Case {
        const char* label;
        int32_t fing;
        // A level in neither of the last two lists must bring neither message. In the second case
        // that holds for 22 and 1, which are asked for, as well as for levels not asked.
        std::vector<int32_t> levels, printed, not_reached;
        int status;
    } cases[] = {
        {"twenty levels", 1, twenty, twenty, {}, 0},
        {"levels above the start and below the end", 5, {30, 22, 6, 5, 4, 1}, {6, 5}, {30, 4}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string levels;
        for (int32_t g : c.levels) levels += (levels.empty() ? "" : ",") + std::to_string(g);
        EXPECT_EQ(run({"$RUN REVOV", "$SETUP", "LEVELS",
                       "AQNT=(2,3) INIT=KEY KEY=4 INIG=22 FING=" + std::to_string(c.fing) +
                           " DTYP=EUCL LEVE=(" + levels + ")"}),
                  c.status);
        const Listing l = job.listing();
        // 30 is the highest level asked in any case. Running through all the numbers up to it also
        // shows that no level is printed or refused without being asked for.
        for (int32_t g = 1; g <= 30; ++g) {
            const bool printed = std::find(c.printed.begin(), c.printed.end(), g) != c.printed.end();
            EXPECT_EQ(l.has(message_line(msg::kRevLevelReached, {g})), printed) << g;
            const bool said =
                std::find(c.not_reached.begin(), c.not_reached.end(), g) != c.not_reached.end();
            EXPECT_EQ(l.has(message_line(msg::kRevLevelNotReached, {g, 22, c.fing})), said) << g;
        }
    }
}

// The weight has two columns and one decimal, so "04" is 0.4, which rounds to 0, and "15" is 1.5.
// Weighted, N is accepted from 2 to 100; outside that range it is replaced with a message and the
// job still ends with status 0.
TEST_F(ProgramCapsJob, QuantileSaysWhatItDoesWithWeights) {
    struct Case {
        const char* label;
        const char* weight;  // of every case
        const char* n;
        std::vector<int32_t> messages;
        int status;
    } cases[] = {
        {"every weight rounds to 0", "04", "", {msg::kQntAllWeightsMissing}, 16},
        {"N above 100, weighted", "15", " N=200", {msg::kQntPartsReplaced}, 0},
        {"N below 2, weighted", "15", " N=1", {msg::kQntPartsReplaced}, 0},
        {"N within 2 to 100, weighted", "15", " N=4", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> data;
        for (int k = 1; k <= 250; ++k) data.push_back(right(std::to_string(k), 3) + c.weight);
        // The data differ from case to case, so each case gets a directory and dataset of its own
        // instead of the fixture's.
        JobDirectory run_dir;
        input_dataset(run_dir, {descriptor_record(2), variable_record(1, "X", 1, 3),
                                variable_record(2, "W", 4, 2, 1)},
                      data);
        EXPECT_EQ(exit_status(run_dir.run({"$RUN QUANTILE", "$SETUP", "WEIGHTS", "MDVA=NONE",
                                           "QUANTILE", std::string("VAR=1 WEIG=2") + c.n})),
                  c.status);
        const Listing l = run_dir.listing();
        // The message on too few cases is in no case's list, so it must be absent throughout: 250
        // cases are enough for each N asked.
        for (int32_t m : {msg::kQntAllWeightsMissing, msg::kQntTooFewCases, msg::kQntPartsReplaced}) {
            const bool expected = std::find(c.messages.begin(), c.messages.end(), m) != c.messages.end();
            // This message alone carries a number, the 250 cases whose weight is lost; the line
            // has to be built with it to match.
            const std::string line = m == msg::kQntAllWeightsMissing ? message_line(m, {250})
                                                                     : message_line(m);
            EXPECT_EQ(l.has(line), expected) << m;
        }
    }
}

TEST_F(ProgramCapsJob, DazivivuSaysWhenTheClustersExceedTheObjects) {
    std::vector<std::string> data;
    // Five objects with different X and Y, so a partition into five clusters is still possible.
    // That is the limit the cases below go past.
    for (int k = 1; k <= 5; ++k) data.push_back(fields_line({{k, 2}, {k * k, 3}, {(k * 3) % 7, 3}}));
    dataset(dictionary({{"ID", 2}, {"X", 3}, {"Y", 3}}), data);
    struct Case {
        const char* label;
        const char* statement;
        std::vector<std::string> expected;
        std::vector<int32_t> clusters;  // the partitions made
        int status;
    } cases[] = {
        {"CMIN above the objects", "IDVA=1 VARS=(2,3) ANAL=PAM CMIN=7 CMAX=8",
         {message_line(msg::kDazTooFewObjects, {7, 5}), step_failed("DAZIVIVU")}, {}, 16},
        {"CMAX above the objects", "IDVA=1 VARS=(2,3) ANAL=PAM CMIN=3 CMAX=10",
         {message_line(msg::kDazClustersCut, {10, 5}), step_ended("DAZIVIVU")}, {3, 4, 5}, 0},
        {"fuzzy, CMIN above the objects", "IDVA=1 VARS=(2,3) ANAL=FANN CMIN=6 CMAX=6",
         {message_line(msg::kDazTooFewObjects, {6, 5}), step_failed("DAZIVIVU")}, {}, 16},
        {"within the objects", "IDVA=1 VARS=(2,3) ANAL=PAM CMIN=2 CMAX=3",
         {step_ended("DAZIVIVU")}, {2, 3}, 0},
        {"CMAX below CMIN", "IDVA=1 VARS=(2,3) ANAL=PAM CMIN=3 CMAX=2",
         {message_line(msg::kDazClustersRaised, {2, 3}), step_ended("DAZIVIVU")}, {3}, 0},
        {"fuzzy, CMAX below CMIN", "IDVA=1 VARS=(2,3) ANAL=FANN CMIN=3 CMAX=1",
         {message_line(msg::kDazClustersRaised, {1, 3}), step_ended("DAZIVIVU")}, {}, 0},
    };
    // CMIN above the five objects fails the step, since no partition asked for can be made. CMAX
    // above them is cut: 3 to 10 becomes 3 to 5. CMAX below CMIN is raised to it, so 3 to 2 gives
    // the one partition into 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(run({"$RUN DAZIVIVU", "$SETUP", "CLUSTERS", c.statement}), c.status);
        const Listing l = job.listing();
        expect_lines_in_order(l, c.expected);
        // The expectation is read from the first expected line itself, so the case table needs no
        // extra flag. The prefix below carries no numbers and would therefore catch this message
        // in the other cases whatever values it held.
        const bool raised = !c.expected.empty() && c.expected[0].find("DAZ602") != std::string::npos;
        EXPECT_EQ(l.find_prefix(" ***W* DAZ602") >= 0, raised);
        // Up to 10, the largest CMAX asked, so that the partitions into 6 to 10 clusters are shown
        // to be absent after the cut to 5.
        for (int32_t k = 1; k <= 10; ++k) {
            const bool made = std::find(c.clusters.begin(), c.clusters.end(), k) != c.clusters.end();
            // The line looked for belongs to PAM. For the fuzzy analyses the list of clusters is
            // left empty and not compared, so an empty list there does not mean that nothing was
            // made.
            if (std::string(c.statement).find("PAM") != std::string::npos) {
                EXPECT_EQ(l.has(message_line(msg::kDazPamClusters, {k})), made) << k;
            }
        }
    }
}

}  // namespace
}  // namespace korva::jobtest::program_caps
