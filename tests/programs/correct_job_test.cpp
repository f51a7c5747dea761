// CORRECT jobs: correction statements applied to the people dataset and to a generated one
// (correct/cases.awk writes it with its statements, correct/expected.awk applies them), the
// dictionary copied unchanged, and the statement and order faults that fail the step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/correct/";

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The people dataset: ID 1-3, REGION 4 with two labels, AGE 5-6 (MD1 99), INCOME 7-11 with
// one decimal, NAME 12-15 alphabetic.
const std::vector<std::string> kPeopleDictionary = {
    descriptor(1, 5, 1),
    variable(1, "ID", 1, 3),
    variable(2, "REGION", 4, 1),
    card({{1, "C"}, {2, number(2)}, {15, "1"}, {22, "NORTH"}}),
    card({{1, "C"}, {2, number(2)}, {15, "2"}, {22, "SOUTH"}}),
    variable(3, "AGE", 5, 2, {{45, number(99, 7)}}),
    variable(4, "INCOME", 7, 5, {{40, "1"}}),
    variable(5, "NAME", 12, 4, {{41, "1"}}),
};
const std::vector<std::string> kPeopleData = {"00112001000ANNA", "00213002000BOB ",
                                              "00329903000CARL", "00424004000DORA"};

class CorrectJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // A CORRECT step on the dictionary in in.dic and the data given as $DATA lines, or in
    // in.dat when data is empty; the statements after the title.
    Listing run_correct(const std::vector<std::string>& dictionary,
                        const std::vector<std::string>& data,
                        const std::vector<std::string>& statements,
                        const std::vector<std::string>& after = {}) {
        job.write_lines("in.dic", dictionary);
        std::vector<std::string> setup = {"$RUN CORRECT", "$FILES",
                                          "DICTIN = '" + job.path("in.dic") + "'",
                                          "DICTOUT = '" + job.path("out.dic") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'"};
        if (data.empty()) setup.push_back("DATAIN = '" + job.path("in.dat") + "'");
        setup.push_back("$SETUP");
        setup.push_back("CORRECT TEST");
        setup.insert(setup.end(), statements.begin(), statements.end());
        if (!data.empty()) {
            setup.push_back("$DATA");
            setup.insert(setup.end(), data.begin(), data.end());
        }
        setup.insert(setup.end(), after.begin(), after.end());
        job.run(setup);
        return job.listing();
    }
    std::string lines(const std::vector<std::string>& want) {
        job.write_lines("want.txt", want);
        return job.read("want.txt");
    }

    JobDirectory job;
};

TEST_F(CorrectJob, ExampleCorrectsOneCaseAndDeletesAnother) {
    const Listing l = run_correct(kPeopleDictionary, kPeopleData,
                                  {"IDVA=V1 PRIN=(DELE,CORR)", "ID=002,V3=31", "ID=004,DELETE"});
    EXPECT_EQ(job.read("out.dat"), lines({padded("00112001000ANNA"), padded("00213102000BOB"),
                                          padded("00329903000CARL")}));
    EXPECT_EQ(job.read("out.dic"), job.read("in.dic"));
    EXPECT_TRUE(l.has(message_line(msg::kCrrCorrected)));
    EXPECT_TRUE(l.has(message_line(msg::kCrrDeleted)));
    EXPECT_TRUE(l.has(message_line(msg::kCrrEndOfData, {4})));
    EXPECT_TRUE(l.has(message_line(msg::kCrrCasesWritten, {3})));
    EXPECT_TRUE(l.has(step_ended("CORRECT")));
}

}  // namespace
}  // namespace korva::jobtest
