// End-to-end jobs of one statement whose printed size is a product or a ratio of counts the user
// gives: COMBINE's code table, TABLES' list requests, FACTOR's plots of the same units on both
// axes and REVOV's tree. Each is refused before it prints, or kept within its bound with a note,
// so that the listing stays small. Every
// run is given a small bound on the files it may write, so that a job that runs away again
// fails at once instead of filling the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::listing_bounds {
namespace {

// Above what any of these jobs prints (2,500 small tables take 12 MB), far below what a
// runaway one would write in a few seconds.
constexpr int64_t kListingGuardBytes = 32 << 20;

// Twelve cases of six variables of one digit: each case i holds (i + k) % (k + 2) in variable k.
std::vector<std::string> small_dictionary() {
    std::vector<std::string> d = {descriptor_record(6)};
    for (int k = 1; k <= 6; ++k) d.push_back(variable_record(k, "V" + std::to_string(k), k, 1));
    return d;
}

std::vector<std::string> small_data() {
    std::vector<std::string> data;
    for (int i = 1; i <= 12; ++i) {
        std::string line;
        for (int k = 1; k <= 6; ++k) line += std::to_string((i + k) % (k + 2));
        data.push_back(line);
    }
    return data;
}

// A list of n variables, V1-V6 over and over, written on continued lines after keyword.
std::vector<std::string> continued_list(const std::string& keyword, int n) {
    std::vector<std::string> lines = {keyword + "=("};
    for (int k = 0; k < n; k += 6) {
        if (lines.back().size() > 150) lines.back() += "-", lines.push_back("");
        const int last = std::min(6, n - k);
        lines.back() += std::string(k > 0 ? "," : "") + "V1" +
                        (last > 1 ? "-V" + std::to_string(last) : std::string());
    }
    lines.back() += ")";
    return lines;
}

struct Case {
    const char* label;
    std::vector<std::string> setup;
    std::vector<std::string> expected;  // printed in this order
    int status;
    std::vector<std::string> absent;  // lines the listing must not hold
};

class ListingBounds : public InputDatasetJob {
protected:
    void SetUp() override {
        dataset(small_dictionary(), small_data());
        job.set_file_size_limit(kListingGuardBytes);
    }

    void run_cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(exit_status(job.run(c.setup)), c.status);
            const Listing l = job.listing();
            expect_lines_in_order(l, c.expected);
            for (const std::string& line : c.absent) EXPECT_FALSE(l.has(line)) << line;
        }
    }
};

std::vector<std::string> combine_job(const std::string& statement) {
    return {"$RUN LIST", "$RECODE", " R1=" + statement, "$SETUP", "COMBINED", "VARS=(V1,V2,R1)"};
}

// The first line of the code table: code 0, every item 0 (after the carriage control).
std::string first_code(int items) {
    std::string line = " " + right("0", 10);
    for (int k = 0; k < items; ++k) line += right("0", 6);
    return line;
}

TEST_F(ListingBounds, CombineRefusesCodesARealCannotHoldAndLeavesOutALongTable) {
    const std::vector<Case> cases = {
        {"the codes of the report: 65,470,464 combinations",
         combine_job("COMBINE V1(999),V2(65536)"),
         {message_line(msg::kCombineCodesInexact), message_line(msg::kRecodeListingEnd)},
         16,
         {step_ended("LIST"), first_code(2)}},
        {"one code beyond 2^24",
         combine_job("COMBINE V1(4097),V2(4096)"),
         {message_line(msg::kCombineCodesInexact)},
         16,
         {step_ended("LIST")}},
        {"exactly 2^24 codes, every one a whole number a real holds: the table is left out",
         combine_job("COMBINE V1(4096),V2(4096)"),
         {message_line(msg::kCombineTableLeftOut, {16777216, 1000}), step_ended("LIST")},
         0,
         {first_code(2)}},
        {"1001 codes: the table is left out",
         combine_job("COMBINE V1(7),V2(11),V3(13)"),
         {message_line(msg::kCombineTableLeftOut, {1001, 1000}), step_ended("LIST")},
         0,
         {first_code(3)}},
        {"1000 codes: the table is printed to its last code",
         combine_job("COMBINE V1(10),V2(10),V3(10)"),
         {first_code(3), "        999     9     9     9", step_ended("LIST")},
         0,
         {message_line(msg::kCombineTableLeftOut, {1000, 1000})}},
    };
    run_cases(cases);
}

// A request of rows by columns variables (no COLV for none), repeated with REPE=F when filter
// gives the condition of the labelled filter F.
std::vector<std::string> tables_job(int rows, int columns, const std::string& filter = "") {
    std::vector<std::string> setup = {"$RUN TABLES", "$SETUP", "PAIRS", "MAXC=-1"};
    if (!filter.empty()) setup.push_back("F INCLUDE " + filter);
    setup.push_back("TABLES");
    std::vector<std::string> r = continued_list("ROWV", rows);
    if (!filter.empty()) r.back() += " REPE=F";
    setup.insert(setup.end(), r.begin(), r.end());
    if (columns > 0) {
        setup.back() += " -";
        const std::vector<std::string> c = continued_list("COLV", columns);
        setup.insert(setup.end(), c.begin(), c.end());
    }
    return setup;
}

// The heading of a table's first page: its number and repetition in hundredths.
std::string table_heading(int number, int repetition = 0) {
    const std::string hundredths = std::string(repetition < 10 ? "0" : "") + std::to_string(repetition);
    return " Table" + right(std::to_string(number) + "." + hundredths, 9) + "   page   1";
}

TEST_F(ListingBounds, TablesRefusesARequestOfTooManyTables) {
    const auto refused = [](int32_t tables, int32_t rows, int32_t columns, int32_t repeated) {
        return message_line(msg::kTabRequestTooManyTables, {tables, rows, columns, repeated});
    };
    const std::vector<Case> cases = {
        {"240 by 240 variables: 57,600 tables",
         tables_job(240, 240),
         {refused(57600, 240, 240, 1), step_failed("TABLES")},
         16,
         {table_heading(2)}},
        {"one table beyond the bound",
         tables_job(41, 61),
         {refused(2501, 41, 61, 1), step_failed("TABLES")},
         16,
         {table_heading(2)}},
        {"500 variables, each repeated for 6 values",
         tables_job(500, 0, "V6=0,1,2,3,4,5"),
         {refused(3000, 500, 0, 6), step_failed("TABLES")},
         16,
         {table_heading(2)}},
        {"a range of the filter is one repetition: 500 variables by 5 are 2,500 tables",
         tables_job(500, 0, "V6=0-1,2,3,4,5"),
         {table_heading(1, 1), table_heading(500, 5), step_ended("TABLES")},
         0,
         {refused(2500, 500, 0, 5)}},
        {"2,500 tables are made; the last, V2 by V2, is a variable with itself",
         tables_job(50, 50),
         {table_heading(2), table_heading(2499)},
         16,  // the pairs of a variable with itself are not tabulated
         {refused(2500, 50, 50, 1)}},
    };
    run_cases(cases);
}

// 30 cases of two variables that differ in one case only: the second factor has almost no
// spread, so the same units on both axes would need some 250,000 rows for the first.
std::vector<std::string> twin_variables() {
    std::vector<std::string> data;
    for (int i = 1; i <= 30; ++i)
        data.push_back(right(std::to_string(i), 4) + right(std::to_string(1000 * i), 6) +
                       right(std::to_string(1000 * i + (i == 7 ? 1 : 0)), 6));
    return data;
}

TEST_F(ListingBounds, FactorRefusesAPlotOfTooManyRows) {
    dataset({descriptor_record(3), variable_record(1, "ID", 1, 4), variable_record(2, "A", 5, 6),
             variable_record(3, "B", 11, 6)},
            twin_variables());
    const auto plot = [](const std::string& options) {
        return std::vector<std::string>{
            "$RUN FACTOR", "$SETUP", "TWINS",
            "IDVA=1 PVAR=(2,3) ANAL=(NOCR,CORR) NFAC=2 ROTA=NORO PLOT=USER",
            "X=2 Y=1 OBSP=PRIN VARP=NOPR " + options + " END"};
    };
    const std::string request = " Request:   2   1   1   0   0   4   1   1   1   0   points:    30";
    const std::vector<Case> cases = {
        {"the same units on both axes, nine pages wide",
         plot("FORM=NONS PAGE=9"),
         {message_line(msg::kFacPlotTooManyRows, {1, 2000}), step_failed("FACTOR")},
         16,
         {}},
        {"the same units on both axes, one page wide",
         plot("FORM=NONS PAGE=1"),
         {message_line(msg::kFacPlotTooManyRows, {1, 2000}), step_failed("FACTOR")},
         16,
         {}},
        {"the standard scaling draws it on one page",
         plot("FORM=STAN"),
         {request, step_ended("FACTOR")},
         0,
         {message_line(msg::kFacPlotTooManyRows, {1, 2000})}},
    };
    run_cases(cases);
}

// Forty cases in four groups of ten by the key V3: values near 0, 1, 100,000 and 200,000. The
// first merge costs almost nothing, the last some 10^11 times as much.
std::vector<std::string> far_groups() {
    std::vector<std::string> data;
    const int values[] = {0, 1, 100000, 200000};
    for (int g = 0; g < 4; ++g)
        for (int j = 0; j < 10; ++j) {
            const int id = 10 * g + j + 1;
            data.push_back(right(std::to_string(id), 4) + right(std::to_string(values[g] + j % 2), 8) +
                           std::to_string(g + 1));
        }
    return data;
}

TEST_F(ListingBounds, RevovSpacesATreeOfVeryDifferentCriteriaWithinItsBound) {
    dataset({descriptor_record(3), variable_record(1, "ID", 1, 4), variable_record(2, "X", 5, 8),
             variable_record(3, "K", 13, 1)},
            far_groups());
    EXPECT_EQ(exit_status(job.run({"$RUN REVOV", "$SETUP", "FAR GROUPS",
                                   "AQNT=(2) INIG=4 FING=1 INIT=KEY KEY=3 ITER=5 DTYP=EUCL IDVA=1"})),
              0);
    const Listing l = job.listing();
    const int tree = l.find(message_line(msg::kRevTreeSpacingScaled, {100, 100}));
    ASSERT_GE(tree, 0);
    // Three merges of at most 100 spacing lines each (the largest gets all 100), over pages.
    int spacing = 0;
    for (size_t k = size_t(tree) + 1; k < l.lines.size(); ++k)
        if (l.lines[k].starts_with(" :")) ++spacing;
    EXPECT_GE(spacing, 100);
    EXPECT_LE(spacing, 3 * 100);
    EXPECT_LT(l.lines.size(), 1000u);
    EXPECT_TRUE(l.has(step_ended("REVOV")));
}

// n cases of an identifier and five variables of one digit, as a second fixture.
std::vector<std::string> digits_data(int n) {
    std::vector<std::string> data;
    for (int i = 1; i <= n; ++i) {
        std::string line = right(std::to_string(i), 4);
        for (int k = 1; k <= 5; ++k) line += std::to_string((i * (k + 2) + k * k) % (k + 5));
        data.push_back(line);
    }
    return data;
}

std::vector<std::string> digits_dictionary() {
    std::vector<std::string> d = {descriptor_record(6), variable_record(1, "ID", 1, 4)};
    for (int k = 2; k <= 6; ++k) d.push_back(variable_record(k, "D" + std::to_string(k), k + 3, 1));
    return d;
}

// The largest jobs that the programs' own limits allow print what their pages state.
TEST_F(ListingBounds, TheLargestJobsThatTheLimitsAllowStayWithinTheStatedSize) {
    dataset(digits_dictionary(), digits_data(180));
    std::vector<std::string> thousand = {"$RUN LIST", "$SETUP", "A THOUSAND VARIABLES"};
    const std::vector<std::string> vars = continued_list("VARS", 1000);
    thousand.insert(thousand.end(), vars.begin(), vars.end());
    struct Bound {
        const char* label;
        std::vector<std::string> setup;
        std::string last;  // the line that shows the job went through
        size_t most_lines;
    };
    const std::vector<Bound> bounds = {
        {"LIST of 1000 variables of 180 cases", thousand, step_ended("LIST"), 40000},
        {"QUANTILE: 99 points with the Lorenz table and curve",
         {"$RUN QUANTILE", "$SETUP", "HUNDREDTHS", "MAXC=-1", "QUANTILE", "VAR=2 N=100 PRIN=CLOR"},
         step_ended("QUANTILE"),
         400},
        {"DAZIVIVU: the banners and dissimilarities of 180 objects",
         {"$RUN DAZIVIVU", "$SETUP", "HIERARCHY",
          "INPU=RAWD IDVA=1 VARS=(2,3,4,5,6) ANAL=AGNE MAXC=-1 PRIN=(DISS,GRAP)"},
         step_ended("DAZIVIVU"),
         3000},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.label);
        EXPECT_EQ(exit_status(job.run(b.setup)), 0);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has(b.last));
        EXPECT_LE(l.records.size(), b.most_lines);
    }
}

}  // namespace
}  // namespace korva::jobtest::listing_bounds
