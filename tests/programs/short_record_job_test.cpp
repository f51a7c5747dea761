// A data line that ends inside a numeric field: the blanks a short line is padded with are
// missing columns, so the field is bad data, delivered as BADD says, and not the number its
// digits make. The sample survey with household 1002's line cut inside its income (columns
// 11-16, 001980), at the field's end and before it, read by LIST, by a filter and by a recode
// statement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "platform/line_ends.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::short_record_job {
namespace {

const std::string kExamples = std::string(KORVA_SOURCE_DIR) + "/examples/";

std::vector<std::string> survey_lines(const std::string& name) {
    return split_lines(read_source(kExamples + name));
}

class ShortRecordJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // The survey with household 1002's line (the second) cut after column cut.
    void survey_cut_after(size_t cut) {
        std::vector<std::string> data = survey_lines("survey.dat");
        ASSERT_TRUE(data[1].starts_with("1002") && data[1].substr(10, 6) == "001980");
        data[1].resize(cut);
        input_dataset(job, survey_lines("survey.dic"), data);
    }

    // Runs the setup lines; the listing.
    Listing run(const std::vector<std::string>& setup) {
        job.run(setup);
        return job.listing();
    }

    JobDirectory job;
};

// Where household 1002's line is cut, and what a field over the cut is: bad data, or the
// income the line still holds whole.
struct Cut {
    const char* label;
    size_t after;  // the line's last column
    bool bad;
};
const Cut kCuts[] = {
    {"inside the field", 14, true},
    {"at the end of the field", 16, false},
    {"before the field", 10, true},
};

// The column-form line of a household and its income.
std::string income_line(const std::string& household, const std::string& income) {
    return " " + household + right(income, 9);
}

// Under BADD=STOP a bad income ends the step at household 1002, the data file's second case.
void expect_stop_at_a_bad_cut(const Listing& l, bool bad) {
    EXPECT_EQ(l.has(message_line(msg::kBadDataStop, {std::string_view("   V6"), 2})), bad);
    EXPECT_TRUE(l.has(bad ? step_failed("LIST") : step_ended("LIST")));
}

TEST_F(ShortRecordJob, AFieldOverTheCutIsBadDataForEachBaddOption) {
    for (const Cut& c : kCuts) {
        SCOPED_TRACE(c.label);
        survey_cut_after(c.after);
        // MD1: the field takes the first missing-data code, and the case counts as repaired.
        Listing l = run({"$RUN LIST", "$SETUP", "CUT INCOME", "VARS=(V1,V6) BADD=MD1"});
        EXPECT_TRUE(l.has(income_line("1002", c.bad ? "999999" : "1980"))) << job.read("ft06.tmp");
        EXPECT_TRUE(l.has(income_line("1001", "3250")));
        EXPECT_EQ(l.has(message_line(msg::kLstBadDataCases, {1})), c.bad);
        EXPECT_TRUE(l.has(step_ended("LIST")));
        // SKIP: the case is passed over.
        l = run({"$RUN LIST", "$SETUP", "CUT INCOME", "VARS=(V1,V6) BADD=SKIP"});
        EXPECT_EQ(l.find_prefix(" 1002") >= 0, !c.bad);
        EXPECT_TRUE(l.has(income_line("1003", "4120")));
        // STOP (the default): the reading ends at the case, named with its variable.
        l = run({"$RUN LIST", "$SETUP", "CUT INCOME", "VARS=(V1,V6)"});
        expect_stop_at_a_bad_cut(l, c.bad);
    }
}

TEST_F(ShortRecordJob, TheFilterAndTheRecodeStatementsReadTheCutAsBadData) {
    for (const Cut& c : kCuts) {
        SCOPED_TRACE(c.label);
        survey_cut_after(c.after);
        // A bad filter variable passes the case over, whatever BADD says.
        Listing l = run({"$RUN LIST", "$SETUP", "INCLUDE V6=1980", "CUT INCOME", "VARS=(V1,V2)"});
        EXPECT_EQ(l.find_prefix(" 1002") >= 0, !c.bad) << job.read("ft06.tmp");
        EXPECT_EQ(l.has(message_line(msg::kLstFilterBad, {1})), c.bad);
        EXPECT_TRUE(l.has(step_ended("LIST")));
        // A recode statement loads V6, which no other statement reads.
        l = run({"$RUN LIST", "$RECODE", " R9=V6", "$SETUP", "CUT INCOME", "VARS=(V1,R9)"});
        expect_stop_at_a_bad_cut(l, c.bad);
    }
}

// TRANS reads its fields through a real number (the run mode of the case reader): a cut field
// takes the code BADD gives all the same, and the output dataset holds it.
TEST_F(ShortRecordJob, TransWritesTheCodeOfACutField) {
    for (const Cut& c : kCuts) {
        SCOPED_TRACE(c.label);
        survey_cut_after(c.after);
        job.write_bytes("out.dat", "");
        job.define("DICTOUT", "out.dic");
        job.define("DATAOUT", "out.dat");
        EXPECT_TRUE(run({"$RUN TRANS", "$SETUP", "CUT INCOME", "OUTV=(V1,V6) BADD=MD1"})
                        .has(step_ended("TRANS")))
            << job.read("ft06.tmp");
        const std::vector<std::string> out = split_lines(job.read("out.dat"));
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[0], "1001003250");
        EXPECT_EQ(out[1], c.bad ? "1002999999" : "1002001980");
    }
}

// A character field reads the padding as the blanks it is padded with: the interviewer's name
// of a line cut inside it is the letters present.
TEST_F(ShortRecordJob, ACharacterFieldOverTheCutReadsItsBlanks) {
    survey_cut_after(20);
    const Listing l = run({"$RUN LIST", "$SETUP", "CUT NAME", "VARS=(V1,V8)"});
    EXPECT_TRUE(l.find_prefix(" 1002   MAR") >= 0) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

// A data file whose first line is shorter than the others, as an editor that trims trailing
// blanks writes it: the record length left open is the longest line's, so no later line is
// cut to the first. Cases 2 and 3 are listed whatever the order of the lines and whatever
// their line ends; the first case's MARK lies past its line's end, a number there is bad data.
TEST_F(ShortRecordJob, AShortFirstLineCutsNoLaterLine) {
    const std::vector<std::string> dictionary = {"   3   1   2   1   1",
                                                 "T   1 CASE                        1   1",
                                                 "T   2 MARK                        3   2"};
    const std::vector<std::string> setup = {"$RUN LIST", "$SETUP", "MARKS",
                                            "IDVA=V1 VARS=(V2) BADD=SKIP"};
    struct Form {
        const char* label;
        std::vector<std::string> data;
        const char* line_end;
        bool inline_data;
    };
    const Form forms[] = {
        {"short first line, CR LF", {"1", "2 15", "3 27"}, "\r\n", false},
        {"short first line, LF", {"1", "2 15", "3 27"}, "\n", false},
        {"short second line", {"2 15", "1", "3 27"}, "\r\n", false},
        {"inline data", {"1", "2 15", "3 27"}, "\r\n", true},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.label);
        job.set_line_end(f.line_end);
        std::vector<std::string> lines = setup;
        if (f.inline_data) {
            job.write_lines("in.dic", dictionary);
            job.define("DICTIN", "in.dic");
            job.forget("DATAIN");
            lines.push_back("$DATA");
            lines.insert(lines.end(), f.data.begin(), f.data.end());
        } else {
            input_dataset(job, dictionary, f.data);
        }
        EXPECT_EQ(exit_status(job.run(lines)), 0);
        const Listing l = job.listing();
        EXPECT_TRUE(l.has("  2   15")) << job.read("ft06.tmp");
        EXPECT_TRUE(l.has("  3   27"));
        EXPECT_FALSE((l.find_prefix(" ***W* DDN231") >= 0));
        EXPECT_FALSE(l.has(text_line(msg::kLstColumnsNoCase)));
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

// The sample survey with its first line one column short (the interviewer's name ends it):
// the name is the letters present, and every later line is read whole.
TEST_F(ShortRecordJob, TheSurveyWithAShortFirstLineIsReadWhole) {
    for (const char* line_end : {"\r\n", "\n"}) {
        SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
        job.set_line_end(line_end);
        std::vector<std::string> data = survey_lines("survey.dat");
        ASSERT_TRUE(data[0].ends_with("MARTIN"));
        data[0].pop_back();
        input_dataset(job, survey_lines("survey.dic"), data);
        EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", "SHORT FIRST LINE", "VARS=(V1,V6,V8)"})),
                  0);
        const Listing l = job.listing();
        EXPECT_TRUE(l.find_prefix(" 1001     3250   MARTI") >= 0) << job.read("ft06.tmp");
        EXPECT_TRUE(l.find_prefix(" 1018") >= 0);
        EXPECT_FALSE((l.find_prefix(" ***W* DDN231") >= 0));
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

// With the record length left open, a field past the longest line lies past each line's end:
// the name reads blanks there, and a number there is bad data (MD1 under BADD=MD1).
TEST_F(ShortRecordJob, AFieldPastEveryLineIsPastEachLinesEnd) {
    input_dataset(job,
                  {"   3   1   3   1   1", "T   1 CASE                        1   1",
                   "T   2 NAME                        3   4 1",
                   "T   3 MARK                        8   2          99"},
                  {"1", "2 AB"});
    job.run({"$RUN LIST", "$SETUP", "THE NAMES", "IDVA=V1 VARS=(V2)"});
    Listing l = job.listing();
    EXPECT_FALSE(l.has(message_line(msg::kBadDataStop, {std::string_view("   V2"), 1})))
        << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {2})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
    job.run({"$RUN LIST", "$SETUP", "THE MARKS", "IDVA=V1 VARS=(V3) BADD=MD1"});
    l = job.listing();
    EXPECT_TRUE(l.has(message_line(msg::kLstBadDataCases, {2}))) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {2})));
}

// A case of two records is laid out end to end: a record length left open is then the longest
// line's but at least the 80 columns a card counts, so the second record's fields lie from column
// 81 whatever the lines' lengths (an editor that trims trailing blanks writes such files). The
// first case's MARK lies over its short first line's padding: MD1.
TEST_F(ShortRecordJob, ACaseOfTwoRecordsIsLaidOutInCards) {
    input_dataset(job,
                  {"   3   1   3   2   1", "T   1 CASE                        1   1",
                   "T   2 MARK                        3   2          99",
                   "T   3 NEXT                       81   2"},
                  {"1", "27", "2 15", "33"});
    job.run({"$RUN LIST", "$SETUP", "TWO RECORDS", "IDVA=V1 VARS=(V2,V3) BADD=MD1"});
    const Listing l = job.listing();
    EXPECT_TRUE(l.has("  1   99   27")) << job.read("ft06.tmp");
    EXPECT_TRUE(l.has("  2   15   33"));
    EXPECT_TRUE(l.has(message_line(msg::kLstBadDataCases, {1})));
    EXPECT_FALSE((l.find_prefix(" ***W* DDN231") >= 0));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

// The engine's own survey of two records a case, its lines trimmed (none reaches column 12): the
// second record's fields (from column 81) read as the independent reading of the file gives them
// (engine/data/testdata/survey_expected.inc), not as past the records.
TEST_F(ShortRecordJob, TheTrimmedSurveyOfTwoRecordsReadsItsSecondRecords) {
    const std::string testdata = std::string(KORVA_SOURCE_DIR) + "/engine/data/testdata/";
    input_dataset(job, split_lines(read_source(testdata + "survey.dic")),
                  split_lines(read_source(testdata + "survey.dat")));
    EXPECT_EQ(exit_status(job.run({"$RUN LIST", "$SETUP", "TRIMMED RECORDS", "VARS=(V1,V5,V6)"})), 0);
    const Listing l = job.listing();
    for (const char* values : {"  1    12.3    1.000", "  2   999.1     .500", "  1    45.0    2.250",
                               "  2    70.0     .750", "  1     5.0    1.500", "  2   123.4    3.333"})
        EXPECT_TRUE(l.find_prefix(values) >= 0) << values << "\n" << job.read("ft06.tmp");
    EXPECT_TRUE(l.has(message_line(msg::kLstColumnsCasesListed, {6})));
    EXPECT_FALSE(l.has(message_line(msg::kBadDataStop, {std::string_view("   V5"), 1})));
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

}  // namespace
}  // namespace korva::jobtest::short_record_job
