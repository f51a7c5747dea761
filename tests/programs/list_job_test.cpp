// LIST jobs on a small survey dataset (tests/programs/list): the column, line and format forms
// with the cases SKIP and MAXC select, identification columns, sequence numbers and bands, and
// the parameter, statement and layout errors that fail the step. The values each listing must
// show come from an awk reading of the fixture (survey_values.awk -> survey_values.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::list_job {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/list/";

std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string blanks(size_t n) { return std::string(n, ' '); }

// The survey's values as awk shows them: case k (from 1), variable v (from 1).
class Survey {
public:
    Survey() {
        std::istringstream in(read_source(kFixtures + "survey_values.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> values;
            size_t from = 0;
            for (size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
                values.push_back(line.substr(from, bar - from));
            values.push_back(line.substr(from));
            cases_.push_back(values);
        }
    }
    const std::string& value(int k, int v) const {
        return cases_.at(size_t(k - 1)).at(size_t(v - 1));
    }
    int cases() const { return int(cases_.size()); }

private:
    std::vector<std::vector<std::string>> cases_;
};

// Variable 7 (TOWN, alphabetic, 8 wide) is the one whose label stands on the left.
constexpr int kTown = 7;

int label_width(int v) { return v <= 9 ? 2 : 3; }
int value_width(const Survey& s, int v) { return int(s.value(1, v).size()); }

// A column-form line: each cell right-aligned (or left) in its column and followed by spacing
// blanks, after the sequence field when there is one; as printed_line shows it.
struct Cell {
    std::string text;
    int width;
    bool left = false;
};

std::string column_line(const std::vector<Cell>& cells, int spacing, const std::string& seq = "") {
    std::string line = " ";
    if (!seq.empty()) line += seq + blanks(size_t(spacing + 1));
    for (const Cell& c : cells) {
        const size_t pad = size_t(c.width) - c.text.size();
        line += c.left ? c.text + blanks(pad) : blanks(pad) + c.text;
        line += blanks(size_t(spacing));
    }
    return trimmed(line);
}

int column_width(const Survey& s, int v) { return std::max(value_width(s, v), label_width(v)); }

std::string header_line(const Survey& s, const std::vector<int>& vars, int spacing, bool seq) {
    std::vector<Cell> cells;
    for (int v : vars)
        cells.push_back(
            {"V" + std::to_string(v), column_width(s, v), v == kTown && value_width(s, v) >= 5});
    return column_line(cells, spacing, seq ? "     SEQ" : "");
}

std::string data_line(const Survey& s, int k, const std::vector<int>& vars, int spacing,
                      int seq = 0) {
    std::vector<Cell> cells;
    for (int v : vars) cells.push_back({s.value(k, v), column_width(s, v)});
    char number[16] = "";
    if (seq > 0) std::snprintf(number, sizeof number, "%08d", seq);
    return column_line(cells, spacing, number);
}

class ListJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    void SetUp() override {
        job.write_bytes("survey.dic", read_source(kFixtures + "survey.dic"));
        job.write_bytes("survey.dat", read_source(kFixtures + "survey.dat"));
        job.define("DICTIN", "survey.dic");
        job.define("DATAIN", "survey.dat");
    }

    // A LIST step: the statements after the run title (the parameter statement first).
    Listing run_list(const std::vector<std::string>& statements, const std::string& filter = "") {
        std::vector<std::string> setup = {"$RUN LIST", "$SETUP"};
        if (!filter.empty()) setup.push_back(filter);
        setup.push_back("SURVEY LISTING");
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    }

    // The lines that follow the header line (after the blank line under it), count of them.
    static std::vector<std::string> lines_after(const Listing& l, const std::string& header,
                                                int count, int from = 0) {
        const int h = l.find(header, from);
        if (h < 0) return {"header not found: " + header};
        const auto first = l.lines.begin() + h + 2;
        return std::vector<std::string>(first,
                                        first + std::min<long>(count, l.lines.end() - first));
    }

    JobDirectory job;
    Survey survey;
};

std::vector<int> all_variables() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

TEST_F(ListJob, ColumnFormListsEveryVariableOfEveryCase) {
    const Listing l = run_list({"PRINT=LONG"});
    std::vector<std::string> want;
    for (int k = 1; k <= survey.cases(); ++k)
        want.push_back(data_line(survey, k, all_variables(), 3));
    EXPECT_EQ(lines_after(l, header_line(survey, all_variables(), 3, false), survey.cases()), want);
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsEnd)));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesRead, {12})));
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {12})));
    EXPECT_TRUE(l.has(message_line(msg::kLstAllVariables)));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

// The first case, then the last of every group of SKIP cases, the data's last case always;
// MAXC stops the listing once that many are listed.
TEST_F(ListJob, SkipAndCaseLimitChooseTheCases) {
    struct Case {
        const char* parameters;
        std::vector<int> listed;
        int read;
    };
    const std::vector<Case> cases = {
        {"SKIP=3", {1, 4, 7, 10, 12}, 12},
        {"SKIP=5", {1, 6, 11, 12}, 12},
        {"SKIP=11", {1, 12}, 12},
        {"SKIP=40", {1, 12}, 12},
        {"MAXC=4", {1, 2, 3, 4}, 4},
        {"SKIP=3 MAXC=2", {1, 4}, 4},
        {"SKIP=4 MAXC=20", {1, 5, 9, 12}, 12},
    };
    const std::vector<int> vars = {1, 5};
    for (const Case& c : cases) {
        for (const std::string form : {"COLU", "LIST", "BUIL"}) {
            // The format form lists the same two variables by its format statement.
            const Listing l = run_list({"VARS=(V1,V5) FORM=" + form + " " + c.parameters, "V1,V5"});
            const std::string label = std::string(c.parameters) + " " + form;
            std::vector<std::string> want;
            std::vector<std::string> got;
            if (form == "COLU") {
                for (int k : c.listed) want.push_back(data_line(survey, k, vars, 3));
                want.push_back("");
                got = lines_after(l, header_line(survey, vars, 3, false), int(want.size()));
            } else {
                // The case's values, and in the format form its number in columns 125-128.
                for (int k : c.listed) {
                    std::string line = survey.value(k, 1) + "   " + survey.value(k, 5);
                    if (form == "BUIL") {
                        line = "0   " + line;
                        line.resize(124, ' ');
                        line += blanks(k < 10 ? 3 : 2) + std::to_string(k);
                    } else {
                        line = " " + line;
                    }
                    want.push_back(line);
                }
                for (const std::string& r : l.records) {
                    if (std::find(want.begin(), want.end(), r) != want.end()) got.push_back(r);
                }
                // Cases not listed must not appear either.
                for (int k = 1; k <= survey.cases(); ++k) {
                    const std::string values = survey.value(k, 1) + "   " + survey.value(k, 5);
                    const bool listed =
                        std::find(c.listed.begin(), c.listed.end(), k) != c.listed.end();
                    const bool shown =
                        std::any_of(l.records.begin(), l.records.end(),
                                    [&](auto& r) { return r.find(values) != std::string::npos; });
                    EXPECT_EQ(shown, listed) << label << " case " << k;
                }
            }
            EXPECT_EQ(got, want) << label;
            const int32_t read_message = form == "COLU"   ? msg::kLstColumnsCasesRead
                                         : form == "LIST" ? msg::kLstLinesCasesRead
                                                          : msg::kLstFormatCasesRead;
            EXPECT_TRUE(l.has(message_line(read_message, {c.read}))) << label;
            EXPECT_TRUE(l.has(step_ended("LIST"))) << label;
        }
    }
}

TEST_F(ListJob, IdentificationColumnsLeadEveryLine) {
    // With VARS the identification variables are shown once, before the others.
    Listing l = run_list({"IDVA=V1 VARS=(V4,V7) SPAC=2 PRINT=SEQN"});
    std::vector<std::string> want;
    for (int k = 1; k <= survey.cases(); ++k) want.push_back(data_line(survey, k, {1, 4, 7}, 2, k));
    EXPECT_EQ(lines_after(l, header_line(survey, {1, 4, 7}, 2, true), survey.cases()), want);
    EXPECT_TRUE(l.has(message_line(msg::kLstSequenceNumbers)));

    // Without VARS they are also shown at their own place among all variables.
    l = run_list({"IDVA=(V7,V2) MAXC=3"});
    std::vector<int> vars = {7, 2};
    for (int v : all_variables()) vars.push_back(v);
    want.clear();
    for (int k = 1; k <= 3; ++k) want.push_back(data_line(survey, k, vars, 3));
    EXPECT_EQ(lines_after(l, header_line(survey, vars, 3, false), 3), want);
    EXPECT_TRUE(l.has(message_line(msg::kLstCaseLimit)));
}

TEST_F(ListJob, WideListingIsPrintedInBandsReadingTheDataAgain) {
    // SPAC=8 on short lines of 70: V1-V6 fill the first band, V7-V10 the second.
    const Listing l = run_list({"PRINT=SHORT SPAC=8 MAXC=2 SKIP=5"});
    const std::vector<int> first = {1, 2, 3, 4, 5, 6};
    const std::vector<int> second = {7, 8, 9, 10};
    const std::vector<std::string> want1 = {data_line(survey, 1, first, 8),
                                            data_line(survey, 6, first, 8)};
    const std::vector<std::string> want2 = {data_line(survey, 1, second, 8),
                                            data_line(survey, 6, second, 8)};
    const int band1 = l.find(header_line(survey, first, 8, false));
    const int band2 = l.find(header_line(survey, second, 8, false));
    ASSERT_GE(band1, 0);
    ASSERT_GT(band2, band1);
    EXPECT_EQ(lines_after(l, header_line(survey, first, 8, false), 2), want1);
    EXPECT_EQ(lines_after(l, header_line(survey, second, 8, false), 2), want2);
    EXPECT_EQ(l.count(message_line(msg::kLstCaseLimit)), 2) << "MAXC limits each band";
    EXPECT_EQ(l.count(message_line(msg::kLstColumnsFirstPage)), 1) << "first page only";
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {2})));
}

TEST_F(ListJob, LineFormJoinsValuesWithTheFillText) {
    // Every value is followed by the fill text, the last one too, but the text ends before it.
    Listing l = run_list({"FORM=LIST VARS=(V1,V5,V7) SPAC=2 FILL='**'"});
    for (int k = 1; k <= survey.cases(); ++k) {
        const std::string text =
            survey.value(k, 1) + "**" + survey.value(k, 5) + "**" + survey.value(k, 7);
        bool found = false;
        for (const std::string& r : l.records) found |= r == " " + text;
        EXPECT_TRUE(found) << "case " << k << " at full width: " << text;
    }

    // A case text longer than the line is broken at the line width (70 with SHOR).
    l = run_list({"FORM=LIST PRINT=SHOR SPAC=8 FILL='--------' MAXC=1"});
    std::string text;
    for (int v : all_variables()) text += survey.value(1, v) + "--------";
    text.resize(text.size() - 8);
    ASSERT_GT(text.size(), 70u);
    const int first = l.find(trimmed(" " + text.substr(0, 70)));
    ASSERT_GE(first, 0);
    EXPECT_EQ(l.lines[size_t(first + 1)], trimmed(" " + text.substr(70)));
}

TEST_F(ListJob, LineFormPutsSequenceAndIdentificationOnTheirOwnLines) {
    const Listing l = run_list({"FORM=LIST IDVA=(V1,V8) VARS=(V4,V6) PRINT=(SEQN,DOUB) SKIP=6"});
    // Cases 1, 7 and 12: "Case n", the identification line, the values; each line after a blank.
    for (int k : {1, 7, 12}) {
        const int seq = l.find(message_line(msg::kLstLinesSequence, {k}));
        ASSERT_GE(seq, 0) << k;
        const std::string ids = survey.value(k, 1) + "   " + survey.value(k, 8) + "   ";
        EXPECT_EQ(l.lines[size_t(seq + 1)], trimmed(" " + ids)) << "no blank line after " << k;
        EXPECT_EQ(l.lines[size_t(seq + 2)], "") << "double spacing";
        EXPECT_EQ(l.lines[size_t(seq + 3)],
                  trimmed(" " + survey.value(k, 4) + "   " + survey.value(k, 6)))
            << "the identification values are not repeated";
    }
    EXPECT_EQ(l.count(message_line(msg::kLstLinesSequence, {2})), 0);
    EXPECT_TRUE(l.has(message_line(msg::kLstLinesCasesListed, {3})));
}

TEST_F(ListJob, FormatStatementLaysOutTheLinesOfACase) {
    // Five cases through the filter; SKIP=3 lists 1, 4 and 5 with their numbers.
    const Listing l = run_list({"FORM=BUIL SKIP=3", "V1,'x',V2/V7"}, "INCLUDE V1=1-5");
    for (int k : {1, 4, 5}) {
        // V1 from column 5, each item followed by three blanks; V7 from column 5 of line two,
        // the case number in columns 125-128 of the last line.
        const std::string one = "0   " + survey.value(k, 1) + "   x   " + survey.value(k, 2);
        std::string two = "    " + survey.value(k, 7);
        two.resize(124, ' ');
        const std::string number = std::to_string(k);
        two += std::string(4 - number.size(), ' ') + number;
        const auto at = std::find(l.records.begin(), l.records.end(), one);
        ASSERT_NE(at, l.records.end()) << k;
        EXPECT_EQ(*(at + 1), two) << k;
    }
    for (int k : {2, 3})
        EXPECT_EQ(std::count(l.records.begin(), l.records.end(),
                             "0   " + survey.value(k, 1) + "   x   " + survey.value(k, 2)),
                  0);
    // Each variable's number right-aligned in the four columns from its first column.
    const auto heading = std::find(l.records.begin(), l.records.end(), "0     V1        V2");
    ASSERT_NE(heading, l.records.end());
    EXPECT_EQ(*(heading + 1), "      V7");
    EXPECT_TRUE(l.has(message_line(msg::kLstFormatCasesRead, {5})));
    EXPECT_TRUE(l.has(message_line(msg::kLstFormatCasesListed, {3})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(ListJob, FormatFormWithoutSkipListsEveryCase) {
    const Listing l = run_list({"FORM=BUIL SKIP=0 MAXC=2 HEAD=NOHE", "V9-V10,V3-V1,V4"});
    // V3-V1 adds nothing: V9, V10 and V4 remain.
    for (int k = 1; k <= survey.cases(); ++k) {
        std::string want =
            "0   " + survey.value(k, 9) + "   " + survey.value(k, 10) + "   " + survey.value(k, 4);
        EXPECT_TRUE(std::any_of(l.records.begin(), l.records.end(), [&](const std::string& r) {
            return r.starts_with(want + " ");
        })) << k;
    }
    EXPECT_TRUE(l.has(message_line(msg::kLstFormatCasesListed, {12})));
    EXPECT_TRUE(l.has(message_line(msg::kLstHeadNone)));
}

TEST_F(ListJob, HeadingStatementGivesTheHeadingLines) {
    const Listing l = run_list({"FORM=BUIL HEAD=SUPP MAXC=1", "V1", "'A' 'B'/'C'"});
    const int at = l.find(" AB");
    ASSERT_GE(at, 0);
    EXPECT_EQ(l.lines[size_t(at + 1)], " C");
    bool full = false;
    for (const std::string& r : l.records) full |= r == " AB" + blanks(129);
    EXPECT_TRUE(full) << "heading lines are printed at their full 132 columns";
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

// A recode value as the listing shows it: a real with two decimals, 11 columns.
std::string recoded(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%11.2f", v);
    return text;
}

TEST_F(ListJob, RecodeVariablesAreListedLikeDictionaryVariables) {
    const std::vector<std::string> recode = {"$RECODE", " R2 = V4 + 1", " R3 = V4 * 2",
                                             " R4 = V9 - V4"};
    auto run_recoded = [&](const std::vector<std::string>& statements) {
        std::vector<std::string> setup = {"$RUN LIST"};
        setup.insert(setup.end(), recode.begin(), recode.end());
        setup.insert(setup.end(), {"$SETUP", "SURVEY LISTING"});
        setup.insert(setup.end(), statements.begin(), statements.end());
        job.run(setup);
        return job.listing();
    };
    auto v = [&](int k, int var) { return std::stod(survey.value(k, var)); };

    // R2-R4 gives R2, R3 and R4.
    Listing l = run_recoded({"FORM=BUIL MAXC=2 HEAD=NOHE", "V1,R2-R4"});
    for (int k = 1; k <= 2; ++k) {
        std::string want = "0   " + survey.value(k, 1) + "   " + recoded(v(k, 4) + 1) + "   " +
                           recoded(2 * v(k, 4)) + "   " + recoded(v(k, 9) - v(k, 4));
        want.resize(124, ' ');
        want += "   " + std::to_string(k);
        EXPECT_NE(std::find(l.records.begin(), l.records.end(), want), l.records.end()) << want;
    }
    EXPECT_TRUE(l.has(step_ended("LIST")));

    l = run_recoded({"VARS=(V1,R4) MAXC=2"});
    const std::string header = " " + blanks(1) + "V1" + blanks(3) + blanks(9) + "R4";
    const int h = l.find(header);
    ASSERT_GE(h, 0) << "the label of R4 stands over the right of its column";
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(l.lines[size_t(h + 1 + k)],
                  " " + survey.value(k, 1) + "   " + recoded(v(k, 9) - v(k, 4)));
    }
}

bool any_line_holds(const Listing& l, const std::string& text) {
    return std::any_of(l.lines.begin(), l.lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

TEST_F(ListJob, AFieldPastAShortRecordReadsBlankInTheFilterAndTheRecode) {
    // The first line sets the record length to 3: the alphabetic CODE (columns 4-5) lies past
    // every record, where the case buffer holds its guard bytes. The filter and the recode
    // program both read it blank, so every case passes and R3 is 1.
    char code[81];
    std::snprintf(code, sizeof code, "T%4d %-24s %4d%4d%1d1", 2, "CODE", 4, 2, 0);
    job.write_lines("short.dic",
                    {"   3   1   2   1   1", "T   1 ID                          1   30", code});
    job.write_lines("short.dat", {"001", "002"});
    job.define("DICTIN", "short.dic");
    job.define("DATAIN", "short.dat");
    job.run({"$RUN LIST", "$RECODE", " IF V2 EQ '  ' THEN R3=1 ELSE R3=2", "$SETUP",
             "INCLUDE V2='  '", "SHORT RECORDS", "VARS=(V1,R3)"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has(step_ended("LIST"))) << job.read("ft06.tmp");
    for (const char* id : {"1", "2"}) {
        EXPECT_TRUE(l.has("   " + std::string(id) + "   " + recoded(1))) << job.read("ft06.tmp");
    }
}

TEST_F(ListJob, DictionaryListingShowsVariableRecordsAndCodeLabels) {
    const struct {
        const char* print;
        bool labels;
    } cases[] = {{"PRINT=DICT", false}, {"PRINT=CDIC", true}, {"PRINT=(CDIC,DICT)", false}};
    for (const auto& c : cases) {
        const Listing l = run_list({std::string("VARS=(V1,V2) MAXC=1 ") + c.print});
        EXPECT_TRUE(any_line_holds(l, "REGION")) << c.print;
        EXPECT_EQ(any_line_holds(l, "NORTH"), c.labels) << c.print;
        EXPECT_EQ(l.markup_count("Sname=\"" + text_line(msg::kLstDictionarySection) + "\""), 1)
            << c.print;
        EXPECT_TRUE(l.has(step_ended("LIST"))) << c.print;
    }
}

TEST_F(ListJob, CasesPassedOverOrRepairedAreCounted) {
    // Case 2's identifier cannot be read for the filter; case 3's age is bad and takes MD1.
    job.write_lines("survey.dat",
                    {"0011134021500125ANNECY  B240101", "0X2224103020-050BORDEAUXA138098",
                     "00312A9018750000CAEN    C399100"});
    const Listing l = run_list({"VARS=(V1,V4) BADD=MD1"}, "INCLUDE V1=1-5");
    EXPECT_TRUE(l.has(data_line(survey, 1, {1, 4}, 3)));
    EXPECT_TRUE(l.has(trimmed(" " + survey.value(3, 1) + "   99"))) << "age replaced by MD1";
    EXPECT_TRUE(l.has(message_line(msg::kLstFilterBad, {1})));
    EXPECT_TRUE(l.has(message_line(msg::kLstBadDataCases, {1})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(ListJob, LongListingStartsNewPagesWithItsHeading) {
    // 36 cases: with double spacing a page holds 26 data lines in the column form.
    std::string data = read_source(kFixtures + "survey.dat");
    job.write_bytes("survey.dat", data + data + data);
    const Listing l = run_list({"VARS=(V1,V5) PRINT=DOUB"});
    const std::string header = header_line(survey, {1, 5}, 3, false);
    const int first = l.find(header);
    const int second = l.find(header, first + 1);
    ASSERT_GT(second, first);
    EXPECT_EQ(l.find(header, second + 1), -1);
    std::vector<std::string> page;
    for (int i = first + 1; i < second; ++i) {
        if (!l.lines[size_t(i)].empty() && l.lines[size_t(i)] != " SURVEY LISTING")
            page.push_back(l.lines[size_t(i)]);
    }
    std::vector<std::string> want;
    for (int k = 0; k < 26; ++k) want.push_back(data_line(survey, k % 12 + 1, {1, 5}, 3));
    EXPECT_EQ(page, want);
    EXPECT_EQ(l.count(message_line(msg::kLstColumnsFirstPage)), 1);
    EXPECT_EQ(l.count(" SURVEY LISTING"), 2) << "the title heads each page";
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {36})));
}

TEST_F(ListJob, CaseLimitZeroOpensNothing) {
    // Opening the dataset would stop the engine: its dictionary is gone.
    std::filesystem::remove(job.path("survey.dic"));
    const Listing l = run_list({"MAXC=0"});
    EXPECT_TRUE(l.has(message_line(msg::kLstNothingListed)));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(ListJob, EmptyDatasetListsNothingAndSucceeds) {
    job.write_bytes("survey.dat", "");
    const struct {
        const char* parameters;
        int32_t message;
    } cases[] = {{"VARS=V1", msg::kLstColumnsNoCase},
                 {"VARS=V1 FORM=LIST", msg::kLstLinesNoCase},
                 {"FORM=BUIL", msg::kLstFormatNoCase}};
    for (const auto& c : cases) {
        const Listing l = run_list({c.parameters, "V1"});
        EXPECT_TRUE(l.has(message_line(c.message))) << c.parameters;
        EXPECT_TRUE(l.has(step_ended("LIST"))) << c.parameters;
    }
}

TEST_F(ListJob, BadDataStopsTheListing) {
    job.write_lines("survey.dat",
                    {"0011134021500125ANNECY  B240101", "0X2224103020-050BORDEAUXA138098"});
    const Listing l = run_list({"VARS=(V1,V2)"});
    EXPECT_TRUE(l.has(data_line(survey, 1, {1, 2}, 3)));
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {std::string_view("   V1"), 2})));
    EXPECT_TRUE(l.has(step_failed("LIST")));
}

TEST_F(ListJob, BadDataNamesTheCaseOfTheDataFile) {
    // The first case is passed over by the filter: the bad one is the data file's third case,
    // though only the second read for the listing.
    job.write_lines("survey.dat", {"0011234021500125ANNECY  B240101",
                                   "0021134021500125ANNECY  B240101",
                                   "0X31134021500125ANNECY  B240101"});
    const Listing l = run_list({"VARS=(V1,V2)"}, "INCLUDE V2=1");
    EXPECT_TRUE(l.has(message_line(msg::kBadDataStop, {std::string_view("   V1"), 3})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_failed("LIST")));
}

TEST_F(ListJob, AnUnknownKeywordIsNamed) {
    const Listing l = run_list({"VARS=(V1,V2) NOSUCH=3"});
    EXPECT_TRUE(l.has(message_line(msg::kKeywordUnknown,
                                   {std::string_view("NOSUCH"), std::string_view("\0", 1)})));
    EXPECT_TRUE(l.has(step_failed("LIST")));
}

// Each faulty step prints its message and fails; nothing is listed.
TEST_F(ListJob, BadStatementsFailTheStep) {
    struct Case {
        const char* label;
        std::vector<std::string> statements;
        std::string message;
    };
    const std::string sevens = "V7,V7,V7,V7,V7,V7,V7,V7,V7,V7";
    // Twelve continued lines of 99 characters make a statement longer than the reader takes.
    std::vector<std::string> continued = {"FORM=BUIL"};
    std::string items;
    for (int i = 0; i < 33; ++i) items += "V1,";
    for (int i = 0; i < 12; ++i) continued.push_back(items + "-");
    continued.push_back("V2");
    std::vector<std::string> long_heading = {"FORM=BUIL HEAD=SUPP", "V1"};
    for (int i = 0; i < 12; ++i) long_heading.push_back("'" + std::string(97, 'H') + "' -");
    long_heading.push_back("'H'");
    // V1 and 1000 slashes, on continued lines of at most 201 characters.
    std::vector<std::string> slashes = {"FORM=BUIL", "V1" + std::string(199, '/') + "-"};
    for (int i = 0; i < 4; ++i) slashes.push_back(std::string(200, '/') + "-");
    slashes.push_back("/");
    const std::vector<Case> cases = {
        {"no parameter statement", {}, message_line(msg::kLstNoParameters)},
        {"SPAC above 8", {"SPAC=9"}, message_line(msg::kLstBadSpacing, {9})},
        {"SPAC negative", {"FORM=LIST SPAC=-2"}, message_line(msg::kLstBadSpacing, {-2})},
        {"SKIP 0 in columns", {"SKIP=0"}, message_line(msg::kLstSkipTooSmall, {0})},
        {"SKIP negative in lines",
         {"FORM=LIST SKIP=-2"},
         message_line(msg::kLstSkipTooSmall, {-2})},
        {"SKIP negative in format",
         {"FORM=BUIL SKIP=-1", "V1"},
         message_line(msg::kLstSkipTooSmall, {-1})},
        {"identification not in the dataset",
         {"IDVA=V20"},
         message_line(msg::kLstIdNotInDataset, {20})},
        {"identification and variables over 1000",
         {"IDVA=V1 VARS=(V1-V1000)"},
         message_line(msg::kLstTooManyListed, {1000})},
        // Numbers the 16-bit variable list cannot hold would come back as other variables
        // (65537 as V1, -40000 as V25536).
        {"V number beyond the list",
         {"VARS=(V1,V65537)"},
         message_line(msg::kLstNumberBeyondList, {65537, 32767})},
        {"R number beyond the list",
         {"FORM=LIST VARS=R40000"},
         message_line(msg::kLstNumberBeyondList, {-40000, 32767})},
        {"identification number beyond the list",
         {"IDVA=V65538 VARS=V1"},
         message_line(msg::kLstNumberBeyondList, {65538, 32767})},
        {"format statement number beyond the list",
         {"FORM=BUIL", "V1,V65537"},
         message_line(msg::kLstNumberBeyondList, {65537, 32767})},
        {"no format statement", {"FORM=BUIL"}, message_line(msg::kLstNoFormatStatement)},
        {"only texts", {"FORM=BUIL", "'A','B'"}, text_line(msg::kLstNoVariable)},
        {"V range to R", {"FORM=BUIL", "V1-R3"}, text_line(msg::kLstVRangeEnd)},
        {"R range to V", {"FORM=BUIL", "R1-V3,V1"}, text_line(msg::kLstRRangeEnd)},
        {"missing comma", {"FORM=BUIL", "V1 V2"}, text_line(msg::kLstUnexpectedToken)},
        {"number item", {"FORM=BUIL", "V1,5"}, text_line(msg::kLstBadItem)},
        {"too many variables",
         {"FORM=BUIL", "V1-V1001"},
         message_line(msg::kLstTooManyVariables, {1000})},
        {"too many line breaks", slashes, message_line(msg::kLstTooManyOperations, {1000})},
        {"format statement cut", continued, message_line(msg::kLstStatementCut)},
        {"no heading statement",
         {"FORM=BUIL HEAD=SUPP", "V1"},
         message_line(msg::kLstNoHeadingStatement)},
        {"heading statement cut", long_heading, message_line(msg::kLstStatementCut)},
        {"heading not quoted",
         {"FORM=BUIL HEAD=SUPP", "V1", "'A'/B"},
         message_line(msg::kLstHeadingNotQuoted)},
        {"six heading lines",
         {"FORM=BUIL HEAD=SUPP", "V1", "'1'/'2'/'3'/'4'/'5'/'6'"},
         message_line(msg::kLstTooManyHeadingLines)},
        {"item beyond column 120",
         {"FORM=BUIL", sevens + ",V7,V7"},
         message_line(msg::kLstItemBeyond, {120})},
        {"item past the line",
         {"FORM=BUIL", "V1,'" + std::string(130, 'T') + "'"},
         message_line(msg::kLstItemPastLine, {132})},
        {"identification line over 100",
         {"FORM=LIST IDVA=(" + sevens + ")"},
         message_line(msg::kLstIdLineTooLong, {110, 100})},
        {"no room beside the identification",
         {"IDVA=(" + sevens + ") VARS=V1 SPAC=8"},
         message_line(msg::kLstColumnTooWide, {1})},
    };
    for (const Case& c : cases) {
        const Listing l = run_list(c.statements);
        SCOPED_TRACE(row_trace(c.statements, l));
        EXPECT_TRUE(l.has(c.message)) << c.label << ": " << c.message;
        EXPECT_TRUE(l.has(step_failed("LIST"))) << c.label;
        EXPECT_FALSE(l.has(message_line(msg::kLstColumnsFirstPage)) ||
                     l.has(message_line(msg::kLstLinesFirstPage)) ||
                     l.has(message_line(msg::kLstFormatFirstPage)))
            << c.label;
    }
}

// Identifiers are copied, not computed on: every digit of a 9-digit identifier (more than a
// 4-byte real holds) and of one with decimals is listed, in columns and on the line form's
// identification line.
TEST_F(ListJob, NineDigitIdentifiersKeepEveryDigit) {
    job.write_lines("ids.dic", {"   3   1   3   1   1", "T   1 PERSON                      1   9",
                                "T   2 WEIGHT                     10   92",
                                "T   3 SCORE                      19   2"});
    job.write_lines("ids.dat", {"12345678912345678912", "98765432100000000534"});
    job.define("DICTIN", "ids.dic");
    job.define("DATAIN", "ids.dat");
    Listing l = run_list({"IDVA=(V1,V2) VARS=V3"});
    EXPECT_GE(l.find_prefix(" 123456789   1234567.89   12"), 0);
    EXPECT_GE(l.find_prefix(" 987654321          .05   34"), 0);
    l = run_list({"FORM=LIST IDVA=(V1,V2) VARS=V3"});
    EXPECT_GE(l.find_prefix(" 123456789   1234567.89"), 0);
    EXPECT_GE(l.find_prefix(" 987654321          .05"), 0);
}

}  // namespace
}  // namespace korva::jobtest::list_job
