// Jobs that would run for ever or trip on a wrapped number, through the built korvarun: a
// recode program that never leaves its case, a RELEASE of every case, an input that is the
// listing itself, and variable numbers beyond what a statement holds. Each ends in seconds with
// its message and the step's return code 16; a long loop that does end still completes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest::engine_bounds_job {
namespace {

std::string read_example(const std::string& name) {
    std::ifstream in(std::string(KORVA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A job directory with the sample survey as DICTIN and DATAIN.
void add_survey(JobDirectory& job) {
    for (const char* name : {"survey.dic", "survey.dat"}) job.write_bytes(name, read_example(name));
    job.define("DICTIN", "survey.dic");
    job.define("DATAIN", "survey.dat");
}

class EngineBounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }
    void SetUp() override { add_survey(job); }

    JobDirectory job;
};

// The instruction bound and the release bound as the listing states them.
std::string instruction_bound() { return message_line(msg::kRecodeInstructionBound, {50000000}); }
std::string release_bound() { return message_line(msg::kRecodeReleaseBound, {100000}); }

TEST_F(EngineBounds, EndlessJobsEndWithTheirMessage) {
    struct Case {
        const char* label;
        std::vector<std::string> setup;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a statement jumping to itself",
         {"$RUN LIST", "$RECODE", "10 GOTO 10", "$SETUP", "LOOP", "VARS=V1"},
         instruction_bound()},
        {"a CONTINUE chain jumping back",
         {"$RUN LIST", "$RECODE", " GOTO 20", "10 CONTINUE", "20 CONTINUE", " GOTO 10", "$SETUP",
          "LOOP", "VARS=V1"},
         instruction_bound()},
        {"a RELEASE of every case",
         {"$RUN LIST", "$RECODE", " RELEASE", "$SETUP", "AGAIN", "VARS=V1"},
         release_bound()},
        {"the listing read as the dictionary",
         {"$RUN LIST", "$FILES", "DICTIN = 'ft06.tmp'", "$SETUP", "SELF", "VARS=V1"},
         message_line(msg::kInputIsWritten, {std::string_view("DICTIN  ")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobDirectory run;
        add_survey(run);
        std::vector<std::string> setup = c.setup;
        // The job goes on after the failed step.
        for (const char* line : {"$RUN LIST", "$FILES", "DICTIN = 'survey.dic'", "$SETUP", "NEXT",
                                 "VARS=V1"})
            setup.push_back(line);
        run.run(setup);
        const Listing l = run.listing();
        const int message = l.find(c.message);
        ASSERT_GE(message, 0);
        EXPECT_GT(l.find(step_failed("LIST")), message);
        EXPECT_TRUE(l.has(step_ended("LIST")));
    }
}

TEST_F(EngineBounds, LoopOfAMillionRoundsCompletes) {
    job.run({"$RUN LIST", "$RECODE", " R1=0", "10 R1=R1+1", " IF R1 LT 1000000 THEN GOTO 10",
             "$SETUP", "INCLUDE V1=1001", "MILLION", "VARS=(V1,R1)"});
    const Listing l = job.listing();
    EXPECT_FALSE(l.has(instruction_bound()));
    EXPECT_GE(l.find_prefix(" 1001    1000000.00"), 0);
    EXPECT_TRUE(l.has(step_ended("LIST")));
}

TEST_F(EngineBounds, VariableNumbersBeyondTheStatementAreRefused) {
    struct Case {
        const char* label;
        std::vector<std::string> statements;  // filter (or none), title, parameters
        std::string message;
    };
    const std::vector<Case> cases = {
        {"an R number one past 32 bits in a filter",
         {"EXCLUDE R2147483648=1", "T", "VARS=V1"},
         text_line(msg::kFilterVariableNumberRange)},
        {"a V number past 16 bits in a filter",
         {"INCLUDE V65537=1", "T", "VARS=V1"},
         text_line(msg::kFilterVariableNumberRange)},
        {"a V number that would wrap to V1",
         {"T", "VARS=V4294967297"},
         message_line(msg::kLstNumberBeyondList, {2147483647, 32767})},
        {"an R range up to one past 32 bits",
         {"T", "VARS=(R1-R2147483648)"},
         message_line(msg::kTooManyValues,
                      {std::string_view("VARS"), 1000, std::string_view("\0", 1)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> setup = {"$RUN LIST", "$RECODE", " R1=1", "$SETUP"};
        setup.insert(setup.end(), c.statements.begin(), c.statements.end());
        job.run(setup);
        const Listing l = job.listing();
        const int message = l.find(c.message);
        EXPECT_GE(message, 0);
        EXPECT_GT(l.find(step_failed("LIST")), message);
        for (const std::string& line : job.console())
            EXPECT_EQ(line.find("runtime error"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace korva::jobtest::engine_bounds_job
