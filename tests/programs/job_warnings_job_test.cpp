// End-to-end jobs whose statements run but may not do what the user meant, each now warned of
// and the step still run: a filter that compares an alphabetic variable with a number, a
// keyword given twice in one statement, a word read by its first four characters, and a step
// whose output replaces an earlier step's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dictionary_lines.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::job_warnings {
namespace {

class JobWarningsJob : public InputDatasetJob {
protected:
    void SetUp() override {
        dataset({descriptor_record(2), variable_record(1, "CODE", 1, 1),
                 card({{1, variable_record(2, "NAME", 2, 3)}, {41, "1"}})},
                {"1abc", "25  ", "3def"});
    }
};

TEST_F(JobWarningsJob, AFilterComparingAnAlphabeticVariableWithANumberIsWarnedOf) {
    struct Case {
        const char* filter;
        bool warned;
    } cases[] = {{"INCLUDE V2=5", true},
                 {"INCLUDE V2=5-7", true},
                 {"EXCLUDE V1=1 OR V2=5", true},
                 {"INCLUDE V2=0.1", true},
                 {"INCLUDE V2=3.3", true},
                 {"INCLUDE V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 OR V2=5", true},
                 {"INCLUDE V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 AND V1=1 OR V2='5'", false},
                 {"INCLUDE V2='5'", false},
                 {"INCLUDE V2='3S@'", false},
                 {"INCLUDE V1=2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(job.run({"$RUN LIST", "$SETUP", c.filter, "FILTERED", "MAXC=-1"}), 0);
        const Listing l = job.listing();
        EXPECT_EQ(l.has(message_line(msg::kFilterNumberOnText, {"   V2"})), c.warned);
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

// MERGE's filters labelled with a side's letter are checked when the side's dataset opens.
TEST_F(JobWarningsJob, ALabelledFilterComparingAnAlphabeticVariableWithANumberIsWarnedOf) {
    struct Case {
        const char* filter;
        bool warned;
        bool writes;  // a filter of A that keeps no case leaves nothing to merge: 16
    } cases[] = {{"A: INCLUDE V2=0.1", true, false},
                 {"B: EXCLUDE V2=5-7", true, true},
                 {"A: INCLUDE V2='5'", false, true}};
    // Side B is a copy of the same dataset: one file cannot be both sides.
    job.write_bytes("b.dic", job.read("in.dic"));
    job.write_bytes("b.dat", job.read("in.dat"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(exit_status(job.run({"$RUN MERGE", "$FILES", "DICTINA = '" + job.path("in.dic") + "'",
                           "DATAINA = '" + job.path("in.dat") + "'", "DICTINB = '" + job.path("b.dic") + "'",
                           "DATAINB = '" + job.path("b.dat") + "'", "DICTOUT = '" + job.path("out.dic") + "'",
                           "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP", c.filter, "MERGED", "MATC=A",
                           "A1=B1", "A1-A2"})),
                  c.writes ? 0 : 16);
        const Listing l = job.listing();
        EXPECT_EQ(l.has(message_line(msg::kFilterNumberOnText, {"   V2"})), c.warned);
        EXPECT_TRUE(l.has(c.writes ? step_ended("MERGE") : step_failed("MERGE")));
    }
}

TEST_F(JobWarningsJob, AKeywordGivenTwiceIsWarnedOf) {
    struct Case {
        const char* statement;
        const char* repeated;  // none: ""
        int32_t limit;         // the MAXC in effect
    } cases[] = {{"MAXC=2 MAXC=5", "MAXC", 5},
                 {"MAXC=2, MAXC=1", "MAXC", 1},
                 {"MAXC=2 SPAC=3 SPAC=4", "SPAC", 2},
                 {"MAXC=2 PRIN=DOUB PRIN=SEQN", "", 2},
                 {"MAXC=2", "", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(job.run({"$RUN LIST", "$SETUP", "TWICE", c.statement}), 0);
        const Listing l = job.listing();
        const std::string repeated = c.repeated;
        for (const char* key : {"MAXC", "SPAC", "PRIN"})
            EXPECT_EQ(l.has(message_line(msg::kKeywordRepeated, {key, ""})), repeated == key)
                << key;
        EXPECT_TRUE(l.has(" Cases read: at most" + right(std::to_string(c.limit), 10)));
    }
}

// A word of a set or a choice is read by its first four characters: a longer word is said with
// what it is read as, and the step goes on with it.
TEST_F(JobWarningsJob, AWordReadByItsFirstFourCharactersIsWarnedOf) {
    struct Case {
        const char* statement;
        const char *key, *given, *read;  // given "": no warning
    } cases[] = {{"MAXC=2 PRIN=DOUBLE", "PRIN", "DOUBLE", "DOUB"},
                 {"MAXC=2 BADD=STOPPING", "BADD", "STOPPING", "STOP"},
                 {"MAXC=2 PRIN=DOUB BADD=STOP", "PRIN", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(job.run({"$RUN LIST", "$SETUP", "WORDS", c.statement}), 0);
        const Listing l = job.listing();
        EXPECT_EQ(l.count(message_line(msg::kWordReadByFour, {c.key, c.given, c.read, ""})),
                  *c.given ? 1 : 0);
        if (!*c.given) {
            EXPECT_EQ(l.find_prefix(" ***W* PAR504"), -1);
        }
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

TEST_F(JobWarningsJob, AStepThatReplacesAnEarlierStepsOutputIsWarnedOf) {
    const auto copy = [&](const std::string& title, const std::string& file) {
        return std::vector<std::string>{"$RUN COPY",  "$FILES", "DATAOUT = '" + job.path(file) + "'",
                                        "$SETUP",     title,    "COPI=1"};
    };
    std::vector<std::string> setup;
    for (const auto& step : {copy("FIRST", "copy.dat"), copy("SECOND", "other.dat"),
                             copy("THIRD", "copy.dat")})
        setup.insert(setup.end(), step.begin(), step.end());
    EXPECT_EQ(job.run(setup), 0);
    const Listing l = job.listing();
    const std::string warning = message_line(msg::kOutputReplacesEarlier, {"DATAOUT", 1, "DATAOUT"});
    EXPECT_EQ(l.count(warning), 1);
    // The warning belongs to the third step, after the second has ended.
    const int second = l.find(step_ended("COPY"), l.find(step_ended("COPY")) + 1);
    EXPECT_GT(l.find(warning), second);
    EXPECT_TRUE(l.has(text_line(msg::kReplacedOutputFile) + " " + job.path("copy.dat")));
    EXPECT_EQ(job.read("copy.dat"), job.read("in.dat"));
}

// A matrix file is written through its unit (FT02), not by a definition name: replacing one an
// earlier step wrote, by a matrix or under a name, is warned of as well.
TEST_F(JobWarningsJob, AMatrixFileAnEarlierStepWroteIsWarnedOf) {
    dataset({descriptor_record(3), variable_record(1, "A", 1, 1), variable_record(2, "B", 2, 1),
             variable_record(3, "C", 3, 1)},
            {"123", "215", "332", "441", "556"});
    const auto pearson = [&](const std::string& file) {
        return std::vector<std::string>{"$RUN PEARSON", "$FILES", "FT02 = '" + job.path(file) + "'",
                                        "$SETUP",       "MATRIX", "ROWV=(1,2,3) WRIT=CORR"};
    };
    const auto copy = [&](const std::string& file) {
        return std::vector<std::string>{"$RUN COPY", "$FILES", "DATAOUT = '" + job.path(file) + "'",
                                        "$SETUP",    "COPY",   "COPI=1"};
    };
    using Steps = std::vector<std::vector<std::string>>;
    struct Case {
        const char* label;
        Steps steps;
        std::string warning;  // none: ""
    } cases[] = {
        {"a matrix over the matrix of step 1", Steps{pearson("m.cor"), pearson("m.cor")},
         message_line(msg::kOutputReplacesEarlier, {"FT02", 1, "FT02"})},
        {"a matrix over step 2's dataset", Steps{pearson("a.cor"), copy("m.cor"), pearson("m.cor")},
         message_line(msg::kOutputReplacesEarlier, {"FT02", 2, "DATAOUT"})},
        {"a dataset over step 1's matrix", Steps{pearson("m.cor"), copy("m.cor")},
         message_line(msg::kOutputReplacesEarlier, {"DATAOUT", 1, "FT02"})},
        {"each matrix a file of its own", Steps{pearson("a.cor"), pearson("b.cor")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> setup;
        for (const auto& step : c.steps) setup.insert(setup.end(), step.begin(), step.end());
        EXPECT_EQ(job.run(setup), 0);
        const Listing l = job.listing();
        if (c.warning.empty()) {
            EXPECT_EQ(l.find_prefix(" ***W* JOB502"), -1);
        } else {
            EXPECT_EQ(l.count(c.warning), 1);
            EXPECT_TRUE(l.has(text_line(msg::kReplacedOutputFile) + " " + job.path("m.cor")));
        }
    }
}

// The work files a step writes and deletes are no earlier output of a later step.
TEST_F(JobWarningsJob, WorkFilesAndAStepsOwnOutputsAreNotWarnedOf) {
    std::vector<std::string> setup;
    for (int k = 0; k < 2; ++k)
        for (const char* line : {"$RUN TABLES", "$SETUP", "TABLES", "MDVA=NONE", "TABLES", "R=V1"})
            setup.push_back(line);
    EXPECT_EQ(job.run(setup), 0);
    const Listing l = job.listing();
    EXPECT_EQ(l.find_prefix(" ***W* JOB502"), -1);
}

}  // namespace
}  // namespace korva::jobtest::job_warnings
