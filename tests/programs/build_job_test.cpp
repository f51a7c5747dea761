// BUILD jobs: a raw dictionary and raw data become a packed dictionary and data of checked
// fields; bad fields are repaired and reported case by case; faults of the raw dictionary are
// reported record by record and fail the step without data. The generated raw data of the
// oracle test and its expected output come from awk (build/raw_cases.awk, build/expected.awk).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest {
namespace {

const std::string kFixtures = std::string(KORVA_SOURCE_DIR) + "/tests/programs/build/";

class BuildJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // A BUILD step on the raw dictionary and data given as $DICT and $DATA lines.
    Listing run_build(const std::vector<std::string>& dictionary,
                      const std::vector<std::string>& data, const std::string& parameters = "",
                      const std::vector<std::string>& after = {}) {
        std::vector<std::string> setup = {"$RUN BUILD", "$FILES",
                                          "DICTOUT = '" + job.path("out.dic") + "'",
                                          "DATAOUT = '" + job.path("out.dat") + "'", "$SETUP",
                                          "BUILD TEST", parameters.empty() ? "MAXE=10" : parameters, "$DICT"};
        setup.insert(setup.end(), dictionary.begin(), dictionary.end());
        setup.push_back("$DATA");
        setup.insert(setup.end(), data.begin(), data.end());
        setup.insert(setup.end(), after.begin(), after.end());
        job.run(setup);
        return job.listing();
    }
    // Lines as a file written with CR LF.
    std::string lines(const std::vector<std::string>& want) {
        job.write_lines("want.txt", want);
        return job.read("want.txt");
    }

    JobDirectory job;
};

const std::vector<std::string> kExampleDictionary = {
    descriptor(1, 3, 1),
    variable(1, "ID", 1, 3),
    variable(2, "SCORE", 10, 4, {{40, "1"}, {64, "9"}}),
    variable(3, "NAME", 20, 5, {{41, "1"}}),
};
const std::vector<std::string> kExampleData = {
    "001      12.5      ALPHA",
    "002                BETA",
    "003        -3      GAMMA",
};

TEST_F(BuildJob, ExamplePacksTheFieldsAndRepairsTheBlank) {
    const Listing l = run_build(kExampleDictionary, kExampleData);
    EXPECT_EQ(job.read("out.dat"), lines({"0010125ALPHA", "0029999BETA ", "003-003GAMMA"}));
    const std::string t = "T";
    EXPECT_EQ(job.read("out.dic"),
              lines({card({{1, "   300010003   1   1"}}),
                     card({{1, "T0001"}, {7, "ID"}, {32, "000100030"}, {59, "0001"}}),
                     card({{1, "T0002"}, {7, "SCORE"}, {32, "000400041"}, {59, "0002"}}),
                     card({{1, "T0003"}, {7, "NAME"}, {32, "0008000501"}, {59, "0003"}})}));
    EXPECT_TRUE(l.has(message_line(msg::kBldOutputLength, {12})));
    EXPECT_TRUE(l.has(message_line(msg::kBldSummary, {0, 3})));
    EXPECT_TRUE(l.has(step_ended("BUILD")));
}

}  // namespace
}  // namespace korva::jobtest
