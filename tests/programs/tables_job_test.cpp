// TABLES jobs: the counts, percentages and cell means of bivariate tables against values
// computed by tests/programs/tables/tables_reference.R, the layout of bands, extra columns and
// page headings, the request kinds, and the errors that fail the step with its units deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::tables_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/tables/";

// The input dataset DICTIN/DATAIN of a job from the lines of its dictionary and data.
void dataset(JobDirectory& job, const std::vector<std::string>& dictionary,
             const std::vector<std::string>& data) {
    job.write_lines("in.dic", dictionary);
    job.write_lines("in.dat", data);
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

void reference_dataset(JobDirectory& job) {
    job.write_bytes("in.dic", read_source(kFixtures + "tables.dic"));
    job.write_bytes("in.dat", read_source(kFixtures + "tables.dat"));
    job.define("DICTIN", "in.dic");
    job.define("DATAIN", "in.dat");
}

class TablesJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void fixture() { reference_dataset(job); }

    Listing run(const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN TABLES", "$SETUP", "TABLES TEST"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// One reference value: table number, kind, row code, column code (0 for totals), value.
struct Reference {
    const char* table;
    const char* what;
    int row, col;
    double value;
};

const std::vector<Reference>& reference() {
    static const std::vector<Reference> all = {
#include "tests/programs/tables/tables_reference.inc"
    };
    return all;
}

// The same tables by PSPP's CROSSTABS, percentages with one decimal.
const std::vector<Reference>& pspp_reference() {
    static const std::vector<Reference> all = {
#include "tests/programs/tables/tables_pspp.inc"
    };
    return all;
}

// The cells of one printed table (all its bands), read back by column position.
struct PrintedTable {
    std::map<std::pair<int, int>, std::map<std::string, double>> cells;
    std::map<int, double> row_total, row_base, col_base;
    double grand = -1;
    int bands = 0;
    std::vector<int> band_widths;
    bool found = false;
};

std::string field(const std::string& line, int from, int width) {
    if (int(line.size()) < from) return "";
    std::string f = line.substr(std::size_t(from - 1), std::size_t(width));
    const auto b = f.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return f.substr(b, f.find_last_not_of(' ') - b + 1);
}

bool is_number(const std::string& t) {
    if (t.empty()) return false;
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return *end == '\0';
}

// Extra-column tab of slot k (0-based among those present) after m columns.
int extra_tab(int m, int k) {
    static const int tabs[] = {0, 20, 29, 38, 47, 56, 65, 74, 83, 92, 101, 110, 119, 126};
    return tabs[m + k + 1];
}

// Reads table number (as printed in its section name, e.g. "2.00") from the listing; extras
// gives the slots of the extra columns present (row total 0, cumulative 1, base 2).
PrintedTable read_table(const Listing& l, const std::string& number, int base_slot) {
    PrintedTable t;
    int at = -1;
    for (std::size_t k = 0; k < l.records.size(); ++k)
        if (l.records[k].find("Sname=\"Table" + right(number, 9) + "\"") != std::string::npos)
            at = int(k);
    if (at < 0) return t;
    t.found = true;
    std::vector<int> codes;
    int pending_row = 0;
    bool have_pending = false;
    int current_row = 0;
    bool in_bottom = false;
    for (std::size_t k = std::size_t(at) + 1; k < l.records.size(); ++k) {
        const std::string& rec = l.records[k];
        if (rec.find("Type=Section") != std::string::npos) break;
        if (rec.rfind("* Tag=", 0) == 0) continue;
        const std::string line = printed_line(rec);
        if (line.size() < 10 || line[9] != '|') {
            if (line.rfind(" Row    %", 0) != 0 && line.rfind(" Col    %", 0) != 0 &&
                line.rfind(" Tot    %", 0) != 0)
                continue;
        }
        const std::string label = field(line, 2, 8);
        const int m = int(codes.size());
        auto cell_text = [&](int j) { return field(line, 11 + 9 * j, 8); };
        if (label.empty()) {
            // A column heading: the codes of a new band, or the separator under them.
            std::vector<int> band;
            for (int j = 0; j < 10; ++j)
                if (is_number(cell_text(j))) band.push_back(std::stoi(cell_text(j)));
            if (!band.empty()) {
                if (band != codes) {
                    ++t.bands;
                    t.band_widths.push_back(int(band.size()));
                }
                codes = band;
                in_bottom = false;
            }
            continue;
        }
        if (in_bottom && label != "Base") continue;
        if (label.find_first_not_of('_') == std::string::npos) continue;
        auto each = [&](const std::string& what) {
            for (int j = 0; j < m; ++j)
                if (is_number(cell_text(j)))
                    t.cells[{current_row, codes[std::size_t(j)]}][what] = std::stod(cell_text(j));
        };
        if (line.rfind(" Row    %", 0) == 0) {
            each("row%");
            continue;
        }
        if (line.rfind(" Col    %", 0) == 0) {
            each("col%");
            continue;
        }
        if (line.rfind(" Tot    %", 0) == 0) {
            each("tot%");
            continue;
        }
        if (label == "Unwtd") {
            each("unweighted");
            continue;
        }
        if (label == "Mean") {
            each("mean");
            continue;
        }
        if (label == "Total") {
            const std::string g = field(line, extra_tab(m, 0), 9);
            if (is_number(g)) t.grand = std::stod(g);
            in_bottom = true;
            continue;
        }
        if (label == "Base") {
            for (int j = 0; j < m; ++j)
                if (is_number(cell_text(j)))
                    t.col_base[codes[std::size_t(j)]] = std::stod(cell_text(j));
            continue;
        }
        bool all_blank = true;
        for (int j = 0; j < m; ++j) all_blank = all_blank && cell_text(j).empty();
        if (all_blank && is_number(label)) {
            pending_row = std::stoi(label);
            have_pending = true;
            continue;
        }
        current_row = have_pending ? pending_row : std::stoi(label);
        have_pending = false;
        each("count");
        const std::string total = field(line, extra_tab(m, 0), 9);
        if (is_number(total)) t.row_total[current_row] = std::stod(total);
        const std::string base = field(line, extra_tab(m, base_slot), 9);
        if (is_number(base)) t.row_base[current_row] = std::stod(base);
    }
    return t;
}

// Compares a printed table with the values of one reference; percent_tolerance covers the
// difference of the printed and the reference's decimals.
void expect_table_matches(const PrintedTable& t, const std::string& number,
                          const std::vector<Reference>& values, double percent_tolerance) {
    ASSERT_TRUE(t.found) << number;
    int checked = 0;
    for (const Reference& r : values) {
        if (number != r.table) continue;
        const std::string what = r.what;
        const std::string where =
            number + " " + what + " " + std::to_string(r.row) + "," + std::to_string(r.col);
        // Percentages and means print with 2 decimals, counts whole.
        const double tolerance = what.find('%') != std::string::npos ? percent_tolerance
                                 : what == "mean"                    ? 0.0051
                                                                     : 0.0;
        if (what == "coltotal") {
            EXPECT_NEAR(t.col_base.at(r.col), r.value, tolerance) << where;
        } else if (what == "rowtotal") {
            EXPECT_NEAR(t.row_base.at(r.row), r.value, tolerance) << where;
        } else if (what == "grand") {
            EXPECT_NEAR(t.grand, r.value, tolerance) << where;
        } else {
            const auto cell = t.cells.find({r.row, r.col});
            // A cell without cases is printed as 0 and has no mean.
            if (cell == t.cells.end() || !cell->second.count(what)) {
                EXPECT_TRUE(r.value == 0 || what == "unweighted") << where << " not printed";
                continue;
            }
            EXPECT_NEAR(cell->second.at(what), r.value, tolerance) << where;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << number;
}

// The reference job: two labelled filters, FILT, a REPE filter of three values and one range,
// a weight with one decimal, MDHA, an R range and code labels.
const std::vector<std::string> kReferenceJob = {
    "MDVA=BOTH",
    "NORTHS INCLUDE V1=1,2",
    "AGES INCLUDE V6=1,2,3,4-5",
    "TABLES",
    "R=1 C=2 CELL=(ROWP,COLP,TOTP)",
    "R=3 C=1 WEIG=4 MDHA=ALL CELL=(ROWP,COLP,TOTP,UNWF)",
    "R=(3,1,3) C=2 FILT=NORTHS CELL=(ROWP,COLP,TOTP,MEAN) VARC=5",
    "R=1 C=3 MDHA=NONE REPE=AGES CELL=(ROWP,COLP,TOTP)",
};

TEST_F(TablesJob, CountsPercentagesAndMeansAgreeWithRAndPspp) {
    fixture();
    const Listing l = run(kReferenceJob);
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    for (const std::string number : {"1.00", "2.00", "3.00", "4.01", "4.02", "4.03", "4.04"}) {
        const PrintedTable t = read_table(l, number, 1);
        expect_table_matches(t, number, reference(), 0.0051);
        expect_table_matches(t, number, pspp_reference(), 0.0551);
    }
    // No fifth repetition.
    EXPECT_FALSE(read_table(l, "4.05", 1).found);
}

// Lines of the listing between the section of table number and the next section.
std::vector<std::string> table_lines(const Listing& l, const std::string& number) {
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& rec : l.records) {
        if (rec.find("Type=Section") != std::string::npos) {
            in = rec.find("Sname=\"Table" + right(number, 9) + "\"") != std::string::npos;
            continue;
        }
        if (in && rec.rfind("* Tag=", 0) != 0) lines.push_back(printed_line(rec));
    }
    return lines;
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
}

int count_containing(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

// Two integer variables: V1 (columns 1-2) and V2 (column 3), one case per pair given.
void two_codes(JobDirectory& job, const std::vector<std::pair<int, int>>& cases) {
    std::vector<std::string> data;
    for (const auto& [a, b] : cases) {
        char line[8];
        std::snprintf(line, sizeof line, "%2d%1d", a, b);
        data.push_back(line);
    }
    dataset(
        job,
        {descriptor_record(2), variable_record(1, "WIDE", 1, 2), variable_record(2, "ROWS", 3, 1)},
        data);
}

TEST_F(TablesJob, TwentyThreeColumnsPrintInBandsOfTenTenAndThree) {
    std::vector<std::pair<int, int>> cases;
    for (int c = 1; c <= 23; ++c) cases.push_back({c, 1 + c % 2});
    cases.push_back({5, 1});
    two_codes(job, cases);
    const Listing l = run({"MDVA=NONE", "TABLES", "R=2 C=1 CELL=ROWP"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const PrintedTable t = read_table(l, "1.00", 1);
    EXPECT_EQ(t.band_widths, (std::vector<int>{10, 10, 3}));
    const std::vector<std::string> lines = table_lines(l, "1.00");
    // The extra columns are headed and filled in the third band only.
    EXPECT_EQ(count_containing(lines, "    Total"), 1);
    EXPECT_EQ(count_containing(lines, "     Base"), 1);
    EXPECT_EQ(t.row_total.at(1), 12);  // odd codes 2..22 and the second 5
    EXPECT_EQ(t.row_total.at(2), 12);
    EXPECT_EQ(t.grand, 24);
    // Every row is listed in the third band, which holds codes 21-23.
    EXPECT_EQ(t.cells.at({1, 22}).at("count"), 1);
    EXPECT_EQ(t.cells.at({2, 21}).at("count"), 1);
    EXPECT_EQ(t.cells.at({1, 5}).at("count"), 1);
    EXPECT_EQ(t.cells.at({2, 5}).at("count"), 1);
}

TEST_F(TablesJob, NoGridCumulativeAndSeparatePrintings) {
    fixture();
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=1 C=2 PRIN=(NOGR,CUM) CELL=ROWP",
                           "R=1 C=2 PRIN=SEPA CELL=(ROWP,COLP,MEAN) VARC=5"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const std::vector<std::string> plain = table_lines(l, "1.00");
    EXPECT_EQ(count_containing(plain, "|"), 0);
    EXPECT_EQ(count_containing(plain, "____"), 0);
    EXPECT_EQ(count_prefix(plain, " Cum.  "), 1);
    EXPECT_EQ(count_prefix(plain, " Cum. % "), 1);
    // The cumulative row totals end at the grand total of 60.
    int last_cumulative = 0;
    for (const std::string& line : plain)
        if (line.size() > 30 && line.rfind(" Row", 0) != 0 && is_number(field(line, 47, 9)))
            last_cumulative = std::stoi(field(line, 47, 9));
    EXPECT_EQ(last_cumulative, 60);

    // SEPA: frequencies, means, row and column percentages, one printing each.
    const std::vector<std::string> separate = table_lines(l, "2.00");
    EXPECT_EQ(count_prefix(separate, " Table     2.00   page"), 4);
    // The pages of a table count 1, 2, 3, 4.
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(count_prefix(separate, " Table     2.00   page   " + std::to_string(page)), 1)
            << page;
    EXPECT_EQ(count_prefix(separate, " Mean"), 3);
    EXPECT_EQ(count_prefix(separate, " Row    %"), 3);
    EXPECT_EQ(count_prefix(separate, " Col    %"), 3);
    EXPECT_EQ(count_prefix(separate, " Col %"), 1);
    // Frequencies only in the first printing: the counts line of NORTH (11 and 11).
    int north_counts = 0;
    for (const std::string& line : separate)
        if (line.rfind(" NORTH", 0) == 0 && field(line, 11, 8) == "11") ++north_counts;
    EXPECT_EQ(north_counts, 1);
}

TEST_F(TablesJob, GrandTotalOfZeroDropsThePercentages) {
    fixture();
    // No age group lies in 7-8: every cell is outside the row range.
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=(3,7,8) C=2 CELL=ROWP"});
    // The percentages asked for are left out: rc 16.
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabZeroTotal, {1.0})));
    EXPECT_EQ(count_prefix(table_lines(l, "1.00"), " Row    %"), 0);
}

TEST_F(TablesJob, ListRequestsSkipThePairOfOneVariable) {
    fixture();
    const Listing l = run({"MDVA=BOTH", "TABLES", "ROWV=(1,2) COLV=(2,3)"});
    // The pair V2 by V2 keeps its number 3 and is said: a table asked for and not made.
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_EQ(l.count(message_line(msg::kTabListPairOfOneVariable, {3, "   V2"})), 1);
    EXPECT_TRUE(read_table(l, "1.00", 1).found);
    EXPECT_TRUE(read_table(l, "2.00", 1).found);
    EXPECT_FALSE(read_table(l, "3.00", 1).found);
    EXPECT_TRUE(read_table(l, "4.00", 1).found);
    EXPECT_EQ(table_lines(l, "4.00").at(1).find("Rows: V    2") == 0 ||
                  count_prefix(table_lines(l, "4.00"), " Rows: V    2") == 1,
              true);
}

TEST_F(TablesJob, CaseLimitZeroChecksOnly) {
    fixture();
    const Listing l = run({"MAXC=0", "TABLES", "R=1 C=2"});
    EXPECT_TRUE(l.has(step_ended("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabParametersOnly)));
    EXPECT_EQ(l.find_prefix("     2 variables of"), -1);
    EXPECT_FALSE(read_table(l, "1.00", 1).found);
}

TEST_F(TablesJob, TimeLinesAtEachPhase) {
    fixture();
    const Listing l = run({"PRIN=TIME", "TABLES", "R=1 C=2", "R=2 C=3"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    int cpu = 0;
    for (const std::string& line : l.lines)
        if (line.size() > 123 && line.substr(120, 3) == "CPU") ++cpu;
    // After the parameters, after the data pass, after each table and after the last request.
    EXPECT_EQ(cpu, 5);
}

// Failing setups: the message, return code 16, and no work file or scratch unit left.
TEST_F(TablesJob, BadInputFailsWithItsMessage) {
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        std::vector<int32_t> messages;
    };
    const std::vector<Case> cases = {
        {"no TABLES statement", {"MDVA=BOTH", "NORTHS INCLUDE V1=1"}, {msg::kTabNoTablesStatement}},
        {"weight is a row variable",
         {"MDVA=BOTH", "TABLES", "ROWV=(1,4) COLV=2 WEIG=4"},
         {msg::kTabWeightIsTableVariable, msg::kTabRequestError}},
        {"no request", {"MDVA=BOTH", "TABLES"}, {msg::kTabNoRequest}},
        {"no row or column",
         {"MDVA=BOTH", "TABLES", "CELL=ROWP"},
         {msg::kTabNoRowColumn, msg::kTabRequestError}},
        {"bad NDEC", {"NDEC=7", "TABLES", "R=1 C=2"}, {msg::kTabBadDecimals}},
        {"no global statement", {}, {msg::kTabNoParameters}},
    };
    for (const Case& c : cases) {
        JobDirectory dir;
        reference_dataset(dir);
        std::vector<std::string> setup = {"$RUN TABLES", "$SETUP", "TABLES TEST"};
        setup.insert(setup.end(), c.statements.begin(), c.statements.end());
        dir.run(setup);
        const Listing l = dir.listing();
        EXPECT_TRUE(l.has(step_failed("TABLES"))) << c.label;
        int from = 0;
        for (int32_t m : c.messages) {
            const std::string text =
                m == msg::kTabNoTablesStatement ? text_line(m) : message_line(m);
            const int at = l.find(text, from);
            EXPECT_GE(at, 0) << c.label << ": message " << m;
            if (at >= 0) from = at;
        }
        for (const char* file :
             {"ft03.tmp", "ft04.tmp", "ft05.tmp", "isr01.tmp", "isr02.tmp", "isr03.tmp"})
            EXPECT_FALSE(dir.exists(file)) << c.label << ": " << file;
    }
}

TEST_F(TablesJob, AlphabeticVariableFailsAfterTheOpen) {
    dataset(job,
            {descriptor_record(2), variable_record(1, "CODE", 1, 1),
             card({{1, "T   2 NAME"}, {32, "   2"}, {36, "   3"}, {41, "1"}})},
            {"1abc", "2def"});
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=1 C=2"});
    EXPECT_TRUE(l.has(step_failed("TABLES")));
    const std::string name = "NAME" + std::string(20, ' ');
    EXPECT_TRUE(l.has(message_line(msg::kTabAlphabetic, {"   V2", std::string_view(name)})));
    for (const char* file : {"ft03.tmp", "ft04.tmp", "ft05.tmp", "isr03.tmp"})
        EXPECT_FALSE(job.exists(file)) << file;
}

// Tables that cannot be built are skipped and the next table is printed; the step then ends
// with return code 16, its listing lacking tables it was asked for.
TEST_F(TablesJob, SkippedTablesLeaveTheRunGoing) {
    // 501 distinct row codes against 2 column codes; 2201 distinct keys in one univariate
    // variable is not printed here, but its bivariate key limit is: codes 1-1101 by 1-2.
    std::vector<std::string> data;
    for (int k = 1; k <= 1101; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%4d%1d%1d", k, 1 + k % 2, k % 2);
        data.push_back(line);
        std::snprintf(line, sizeof line, "%4d%1d%1d", k, 2 - k % 2, k % 2);
        data.push_back(line);
    }
    dataset(job,
            {descriptor_record(3), variable_record(1, "MANY", 1, 4),
             variable_record(2, "TWO", 5, 1), variable_record(3, "ZERO", 6, 1)},
            data);
    const Listing l = run({"MDVA=BOTH", "NONE INCLUDE V3=7", "TABLES", "R=1 C=2", "R=2 C=3",
                           "R=2 C=3 FILT=NONE", "R=3 C=2"});
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    // 1101 x 2 keys: the 2201st is never stored.
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyKeys, {2200, 1, 0})));
    EXPECT_TRUE(read_table(l, "2.00", 1).found);
    EXPECT_TRUE(l.has(message_line(msg::kTabEmptyTable, {3, 0})));
    EXPECT_TRUE(read_table(l, "4.00", 1).found);
}

TEST_F(TablesJob, UnknownOrCompoundFiltersSkipTheRequest) {
    fixture();
    const Listing l =
        run({"MDVA=BOTH", "NORTHS INCLUDE V1=1,2", "BOTH INCLUDE V1=1 AND V2=1", "TABLES",
             "R=1 C=2 FILT=NOPE", "R=1 C=2 REPE=BOTH", "R=1 C=2 FILT=norths"});
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabNoSuchFilter, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kTabRepeatTerms, {"BOTH    ", 2})));
    // The lower-case name matches: regions 1 and 2 only.
    const PrintedTable t = read_table(l, "3.00", 1);
    EXPECT_EQ(t.grand, 47);
    EXPECT_EQ(t.row_total.count(3), 0u);
}

// Requests that cannot be met as written are said: a pair of a list request on one variable
// (its number kept, the step ending with 16), a labelled filter whose first 8 characters name
// an earlier one (the run stops: the two could not be told apart), a word of STAT longer than
// four characters (read by its first four: TAUBB is Tau b).
TEST_F(TablesJob, RequestsAreNotLeftOutWithoutAWord) {
    fixture();
    struct Case {
        const char* what;
        std::vector<std::string> statements;
        std::vector<std::string> said;
        bool fails;
        std::vector<const char*> tables;  // printed
    };
    const std::vector<Case> cases = {
        {"pairs of one variable",
         {"MDVA=BOTH", "TABLES", "ROWV=(1,2) COLV=(1,2)"},
         {message_line(msg::kTabListPairOfOneVariable, {1, "   V1"}),
          message_line(msg::kTabListPairOfOneVariable, {4, "   V2"})},
         true,
         {"2.00", "3.00"}},
        {"filter names alike in 8 characters",
         {"MDVA=BOTH", "NINELETTR INCLUDE V1=1", "NINELETTX INCLUDE V1=2", "TABLES",
          "R=1 FILT=NINELETTR"},
         {message_line(msg::kTabFilterNameTaken, {"NINELETTX", "NINELETT", 1})},
         true,
         {}},
        {"filter names alike",
         {"MDVA=BOTH", "NORTH INCLUDE V1=1", "NORTH INCLUDE V1=2", "TABLES", "R=1 FILT=NORTH"},
         {message_line(msg::kTabFilterNameTaken, {"NORTH", "NORTH   ", 1})},
         true,
         {}},
        {"a long word",
         {"MDVA=BOTH", "TABLES", "R=1 C=2 STAT=(CHI,TAUBB)"},
         {message_line(msg::kWordReadByFour, {"STAT", "TAUBB", "TAUB", ""})},
         false,
         {"1.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Listing l = run(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(c.fails ? step_failed("TABLES") : step_ended("TABLES")));
        for (const std::string& line : c.said) EXPECT_EQ(l.count(line), 1) << line;
        for (const char* table : c.tables) EXPECT_TRUE(read_table(l, table, 1).found) << table;
    }
    // Tau b is printed for STAT=(CHI,TAUBB).
    const Listing l = run(cases.back().statements);
    EXPECT_TRUE(std::any_of(l.lines.begin(), l.lines.end(), [](const std::string& line) {
        return line.find("Tau b =") != std::string::npos;
    }));
}

TEST_F(TablesJob, TooManyRowCodesSkipsTheTable) {
    std::vector<std::string> data;
    for (int k = 1; k <= 501; ++k) {
        char line[16];
        std::snprintf(line, sizeof line, "%4d%1d", k, 1);
        data.push_back(line);
    }
    dataset(
        job,
        {descriptor_record(2), variable_record(1, "MANY", 1, 4), variable_record(2, "ONE", 5, 1)},
        data);
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=1 C=2", "R=2 C=1"});
    ASSERT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyCodes, {500, "row", 1})));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyCodes, {500, "column", 2})));
}

// A key of 40,000 cases: its count and margins do not wrap at 16 bits.
TEST_F(TablesJob, CountsPastSixteenBits) {
    std::vector<std::string> data(40000, "12");
    data.push_back("21");
    dataset(job,
            {descriptor_record(2), variable_record(1, "A", 1, 1), variable_record(2, "B", 2, 1)},
            data);
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=1 C=2 CELL=ROWP"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const PrintedTable t = read_table(l, "1.00", 1);
    EXPECT_EQ(t.cells.at({1, 2}).at("count"), 40000);
    EXPECT_EQ(t.row_base.at(1), 40000);
    EXPECT_EQ(t.col_base.at(2), 40000);
    EXPECT_EQ(t.grand, 40001);
}

// The 401st variable is counted, not stored: the run fails with the full count.
TEST_F(TablesJob, FourHundredAndFirstVariable) {
    std::vector<std::string> dictionary = {descriptor_record(402)};
    std::string record;
    for (int v = 1; v <= 402; ++v) {
        dictionary.push_back(variable_record(v, "V" + std::to_string(v), v, 1));
        record += char('0' + v % 10);
    }
    dataset(job, dictionary, {record});
    const Listing l = run({"MDVA=BOTH", "TABLES", "ROWV=(V1-V401)", "R=402 C=1"});
    EXPECT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyVariables, {402})));
}

// A cell without cases on the mean line is blank, not a division by 0.
TEST_F(TablesJob, AbsentCellOnTheMeanLineIsBlank) {
    dataset(job,
            {descriptor_record(3), variable_record(1, "A", 1, 1), variable_record(2, "B", 2, 1),
             variable_record(3, "X", 3, 2)},
            {"1110", "1230", "2150"});
    const Listing l = run({"MDVA=BOTH", "TABLES", "R=1 C=2 CELL=MEAN VARC=3"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    const PrintedTable t = read_table(l, "1.00", 1);
    EXPECT_EQ(t.cells.at({1, 1}).at("mean"), 10);
    EXPECT_EQ(t.cells.at({1, 2}).at("mean"), 30);
    EXPECT_EQ(t.cells.at({2, 1}).at("mean"), 50);
    EXPECT_EQ(t.cells.at({2, 2}).count("mean"), 0u);
    for (const std::string& line : table_lines(l, "1.00"))
        EXPECT_EQ(line.find("NaN"), std::string::npos);
}

// Matrix-of-tables requests are read and checked; the mode itself prints nothing yet.
TEST_F(TablesJob, MatrixRequestsAreCheckedAndKept) {
    std::vector<std::string> dictionary = {descriptor_record(96)};
    std::string record;
    for (int v = 1; v <= 96; ++v) {
        dictionary.push_back(variable_record(v, "M" + std::to_string(v), v, 1));
        record += char('1' + v % 3);
    }
    dataset(job, dictionary, {record, record});
    // Only a matrix request: the table loop is skipped, the matrix file is kept. Both cases
    // are alike, so every pair's table has one row: its chi-square shows as -1.
    Listing l = run({"MDVA=BOTH", "TABLES", "ROWV=(1,2,3) STAT=CHI WRIT=MATR"});
    EXPECT_TRUE(l.has(step_ended("TABLES")));
    EXPECT_TRUE(job.exists("ft02.tmp"));
    const std::string file = job.read("ft02.tmp");
    EXPECT_EQ(file.substr(0, 8), "   2   3");
    EXPECT_NE(file.find("   -1.00000   -1.00000"), std::string::npos);
    for (const char* file : {"ft03.tmp", "ft04.tmp", "ft05.tmp"}) EXPECT_FALSE(job.exists(file));
    // 96 variables: the request is dropped and the run goes on with the next one; it ends with
    // 16 for the matrices it left out.
    l = run({"MDVA=BOTH", "TABLES", "ROWV=(V1-V96) PRIN=MATR", "R=1 C=2"});
    EXPECT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixListTooLong, {96})));
    EXPECT_TRUE(read_table(l, "1.00", 1).found);
    // A rectangular request whose column list reaches 96 is dropped as well.
    l = run({"MDVA=BOTH", "TABLES", "ROWV=(1,2) COLV=(V1-V96) PRIN=MATR", "R=1 C=2"});
    EXPECT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabMatrixListTooLong, {96})));
    // An empty list fails the run at once.
    l = run({"MDVA=BOTH", "TABLES", "PRIN=MATR", "R=1 C=2"});
    EXPECT_TRUE(l.has(step_failed("TABLES")));
    EXPECT_TRUE(l.has(message_line(msg::kTabEmptyMatrixList)));
    for (const char* file : {"ft03.tmp", "ft04.tmp", "ft05.tmp", "isr03.tmp"})
        EXPECT_FALSE(job.exists(file)) << file;
}

// 45 values and a filter's result a case: blocks of 184 cases are regrouped two at a time for
// the tables through the filter; every case still counts, there as in the tables of the pass.
TEST_F(TablesJob, ManyVariablesAreRegroupedIntoWideBlocks) {
    constexpr int kVariables = 45, kCases = 1200;
    std::vector<std::string> dictionary = {descriptor_record(kVariables)}, data;
    for (int v = 1; v <= kVariables; ++v)
        dictionary.push_back(variable_record(v, "W" + std::to_string(v), v, 1));
    std::map<std::pair<int, int>, int> first_last, middle;
    for (int c = 0; c < kCases; ++c) {
        std::string record;
        for (int v = 1; v <= kVariables; ++v) record += char('1' + (c / v + v) % 3);
        data.push_back(record);
        ++first_last[{record[0] - '0', record[kVariables - 1] - '0'}];
        ++middle[{record[22] - '0', record[1] - '0'}];
    }
    dataset(job, dictionary, data);
    // Tables 3 and 4 through a filter every case passes: built from the regrouped blocks.
    const Listing l = run({"MDVA=BOTH", "EVERY INCLUDE V1=1,2,3", "TABLES", "R=1 C=45",
                           "R=23 C=2", "R=1 C=45 FILT=EVERY", "R=23 C=2 FILT=EVERY"});
    ASSERT_TRUE(l.has(step_ended("TABLES")));
    for (const char* first : {"1.00", "3.00"}) {
        const std::string second = first[0] == '1' ? "2.00" : "4.00";
        const PrintedTable a = read_table(l, first, 1), b = read_table(l, second, 1);
        for (const auto& [cell, n] : first_last)
            EXPECT_EQ(a.cells.at(cell).at("count"), n) << cell.first << "," << cell.second;
        for (const auto& [cell, n] : middle)
            EXPECT_EQ(b.cells.at(cell).at("count"), n) << cell.first << "," << cell.second;
        EXPECT_EQ(a.grand, kCases) << first;
        EXPECT_EQ(b.grand, kCases) << second;
    }
}

// The printed lines of table number's section (e.g. "2.00") up to the messages after it (those
// of the next table), without the lines that name its number or its filter: a table and its
// twin through a filter every case passes print the same.
std::vector<std::string> table_body(const Listing& l, const std::string& number) {
    std::vector<std::string> body;
    for (const std::string& line : table_lines(l, number)) {
        if (line.rfind(" ***", 0) == 0) break;
        if (line.find(number) == std::string::npos && line.find("Filter") == std::string::npos)
            body.push_back(line);
    }
    return body;
}

// 3000 cases of codes spread wide, beyond 16 bits and past a table's 2200 keys: V1 and V2 the
// row and column codes, V3 always 1, V4 a code of its own for each of the first 2300 cases.
void spread_codes(JobDirectory& job) {
    std::vector<std::string> data;
    for (int k = 1; k <= 3000; ++k) {
        static const int kWideRows[] = {9000, -9000, 32767, 40000, 50000};
        static const int kWideCols[] = {20000, -20000, 32767, 50000};
        const int row = k % 7 == 5 ? kWideRows[k % 5] : k % 7 == 6 ? 1 : 1 + k % 7;
        const int col = k % 11 == 0 ? kWideCols[(k / 11) % 4] : 1 + k % 4;
        char line[32];
        std::snprintf(line, sizeof line, "%6d%6d1%7d", row, col, k <= 2300 ? k * 1000 : 5);
        data.push_back(line);
    }
    dataset(job,
            {descriptor_record(4), variable_record(1, "ROW", 1, 6), variable_record(2, "COL", 7, 6),
             variable_record(3, "ONE", 13, 1), variable_record(4, "WIDE", 14, 7)},
            data);
}

// The codes spread wide give the tables counted in the pass what the same tables give through a
// filter every case passes, which are built from the case blocks: their cells, margins,
// statistics and messages.
TEST_F(TablesJob, TablesCountedInThePassAreThoseOfTheCaseBlocks) {
    spread_codes(job);
    const std::vector<std::string> requests = {"R=1 C=2 STAT=CHI", "R=1 C=3", "R=(1,1,40000) C=2",
                                               "R=1", "R=4"};
    std::vector<std::string> statements = {"MDVA=NONE", "ALL INCLUDE V3=1", "TABLES"};
    for (const std::string& request : requests) {
        statements.push_back(request);
        statements.push_back(request + " FILT=ALL");
    }
    const Listing l = run(statements);
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const std::string counted = std::to_string(2 * k + 1) + ".00";
        const std::string twin = std::to_string(2 * k + 2) + ".00";
        EXPECT_EQ(table_body(l, counted), table_body(l, twin)) << requests[k];
    }
    // The cases with a code beyond 16 bits, counted under 32767 or missing past the row range,
    // by tests/programs/tables/tables_spread_codes_reference.R.
    const int beyond[][3] = {{1, 235, 0}, {3, 171, 0}, {5, 149, 86}};
    for (const auto& [table, counted, missing] : beyond)
        for (int t : {table, table + 1})
            EXPECT_TRUE(l.has(message_line(msg::kTabCodesBeyond16Bits, {t, 0, counted, missing})))
                << t << "\n" << l.messages();
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyKeys, {2200, 9, 0})));
    EXPECT_TRUE(l.has(message_line(msg::kTabTooManyKeys, {2200, 10, 0})));
}

// The lines from the data pass's count of cases on, without those dropped, each table number n
// shown as n - shift.
std::vector<std::string> lines_from_the_cases_read(const Listing& l, const std::string& cases_read,
                                                   int shift,
                                                   const std::vector<std::string>& dropped) {
    static const std::regex kTableNumber("([Tt]able)( +[0-9]+)");
    const auto first = std::find(l.lines.begin(), l.lines.end(), cases_read);
    std::vector<std::string> lines;
    for (auto line = first; line != l.lines.end(); ++line) {
        if (std::find(dropped.begin(), dropped.end(), *line) != dropped.end()) continue;
        std::string renumbered;
        auto from = line->cbegin();
        for (std::sregex_iterator m(line->begin(), line->end(), kTableNumber), end; m != end; ++m) {
            const std::string number = (*m)[2].str();
            renumbered.append(from, (*m)[0].first);
            renumbered +=
                (*m)[1].str() + right(std::to_string(std::stoi(number) - shift), number.size());
            from = (*m)[0].second;
        }
        lines.push_back(renumbered.append(from, line->cend()));
    }
    return lines;
}

// A request left out for a filter name not found takes none of the eight tallies of the pass:
// the eight requests after it are counted in the pass and print what they print without it.
TEST_F(TablesJob, RequestLeftOutForItsFilterNameLeavesTheOthersAlike) {
    spread_codes(job);
    const std::vector<std::string> requests = {
        "R=1 C=2 STAT=CHI", "R=1 C=3", "R=(1,1,40000) C=2", "R=1",
        "R=2 C=1",          "R=3",     "R=1 C=2 MDHA=NONE", "R=4"};
    std::vector<std::string> statements = {"MDVA=NONE", "ALL INCLUDE V3=1", "TABLES"};
    statements.insert(statements.end(), requests.begin(), requests.end());
    const Listing alone = run(statements);
    statements.insert(statements.begin() + 3, "R=1 C=2 FILT=NOPE");
    const Listing after = run(statements);
    const std::string cases_read = message_line(msg::kTabCasesRead, {4, 3000});
    const std::string left_out = message_line(msg::kTabNoSuchFilter, {1});
    EXPECT_EQ(after.count(left_out), 1);
    const std::vector<std::string> expected = lines_from_the_cases_read(alone, cases_read, 0, {});
    EXPECT_EQ(lines_from_the_cases_read(after, cases_read, 1, {left_out}), expected);
    // Seven tables printed, the eighth past its 2200 keys, in both.
    EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                            [](const std::string& line) {
                                return line.find(".00   page") != std::string::npos;
                            }),
              7);
    EXPECT_TRUE(alone.has(message_line(msg::kTabTooManyKeys, {2200, 8, 0})));
}

// The run-time formats keep the places that the program patches: the decimals of the means at
// character 19 and the tab of each extra-column heading at characters 6-9.
TEST(TablesCatalogue, PatchedFormatsKeepTheirPlaces) {
    use_built_catalogue();
    const std::string mean = message_format(msg::kTabMeanLine);
    ASSERT_GE(mean.size(), 19u);
    EXPECT_EQ(mean.substr(15, 3), "F8.");
    for (int32_t n : {msg::kTabUnweightedHead, msg::kTabBaseHead, msg::kTabCumulativeHead,
                      msg::kTabRowTotalHead}) {
        const std::string f = message_format(n);
        ASSERT_GE(f.size(), 9u) << n;
        EXPECT_EQ(f.substr(0, 5), "(1H+,") << n;
        EXPECT_EQ(f[5], 'T') << n;
        std::string wide = f;
        wide.replace(5, 4, "T126");
        EXPECT_GE(format_data_items(wide), 0) << n;
    }
    for (char d = '0'; d <= '7'; ++d) {
        std::string f = mean;
        f[18] = d;
        EXPECT_EQ(format_data_items(f), format_data_items(mean)) << d;
    }
}

}  // namespace
}  // namespace korva::jobtest::tables_job
