// Recode arithmetic that gives no number (0/0, a division by zero, LOG of 0, SQRT of a negative
// value), through the built korvarun on the sample survey: PEARSON sees the R variables as
// missing in every case and prints no NaN or infinity, LIST lists them as the missing-data
// marker, and conditions on them follow the marker. The V3-V5 pair's values come from
// tests/programs/recode/survey_area_size.R.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::recode_arithmetic_job {
namespace {

const std::vector<std::string> kFaultyStatements = {" R1 = (V3 - V3) / (V3 - V3)",
                                                    " R2 = V5 / (V3 - V3)", " R3 = LOG(V3 - V3)",
                                                    " R4 = SQRT(0 - V3)"};

std::string dump(const Listing& l) {
    std::string out;
    for (const std::string& line : l.lines) out += line + "\n";
    return out;
}

// The listing's lines that show a NaN or an infinity as the number formatter writes them.
std::vector<std::string> not_numbers(const Listing& l) {
    std::vector<std::string> found;
    for (const std::string& line : l.lines)
        if (line.find("NaN") != std::string::npos || line.find("Inf") != std::string::npos)
            found.push_back(line);
    return found;
}

class RecodeArithmeticJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }
    void SetUp() override {
        const std::string examples = std::string(KORVA_SOURCE_DIR) + "/examples/";
        for (const char* name : {"survey.dic", "survey.dat"})
            job.write_bytes(name, read_source(examples + name));
        job.define("DICTIN", "survey.dic");
        job.define("DATAIN", "survey.dat");
    }
    // The step: $RUN program, the faulty statements and then more, $SETUP, title, parameters.
    Listing run(const std::string& program, const std::vector<std::string>& more,
                const std::string& parameters) {
        std::vector<std::string> setup = {"$RUN " + program, "$RECODE"};
        setup.insert(setup.end(), kFaultyStatements.begin(), kFaultyStatements.end());
        setup.insert(setup.end(), more.begin(), more.end());
        for (const std::string& line : {std::string("$SETUP"), std::string("FAULTS"), parameters})
            setup.push_back(line);
        status = job.run(setup);
        return job.listing();
    }

    JobDirectory job;
    int status = 0;
};

TEST_F(RecodeArithmeticJob, PearsonFindsNoValidCaseOfAFaultyResult) {
    const Listing l = run("PEARSON", {}, "ROWV=(3,5,-1,-2,-3,-4) PRIN=PAIR");
    ASSERT_TRUE(l.has(step_ended("PEARSON"))) << dump(l);
    EXPECT_EQ(exit_status(status), 0);
    EXPECT_EQ(not_numbers(l), std::vector<std::string>{}) << dump(l);
    // The pair of V variables keeps its values; every pair with an R variable has no case.
    EXPECT_TRUE(
        l.has("     3 -    5           18.         1.444         0.511         3.222"
              "         1.734     0.596          0.1474"))
        << dump(l);
    const std::string no_values(82, '*');
    for (const char* pair : {"     3 -   -1", "     5 -   -2", "    -1 -   -4", "    -3 -   -4"})
        EXPECT_TRUE(l.has(std::string(pair) + "            0." + no_values)) << pair << dump(l);
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "R" + std::to_string(k);
        EXPECT_TRUE(l.has(" Recoded Variable " + name + "         -" + std::to_string(k) +
                          "           0          0           0.0000000E+00       0.0000000E+00" +
                          std::string(30, '*')))
            << name << dump(l);
        EXPECT_TRUE(l.has(message_line(msg::kPeaNoCorrelation, {std::string_view(name), 5})))
            << name;
    }
}

TEST_F(RecodeArithmeticJob, ListShowsTheMarkerAndConditionsFollowIt) {
    const Listing l = run("LIST",
                          {" IF R1 EQ 1500000000 AND R2 GT 100 THEN R5 = 1 ELSE R5 = 0",
                           " IF MDATA(R3, R4) THEN R6 = 1 ELSE R6 = 0"},
                          "IDVA=V1 VARS=(V3,V5,R1-R6) MAXC=3");
    ASSERT_TRUE(l.has(step_ended("LIST"))) << dump(l);
    EXPECT_EQ(exit_status(status), 0);
    EXPECT_EQ(not_numbers(l), std::vector<std::string>{}) << dump(l);
    // No bad data: every value has a form in its output field.
    EXPECT_EQ(l.find_prefix(" ***E* DTM134"), -1) << dump(l);
    const std::string marker = "    1500000000";
    const std::string faulty = marker + marker + marker + marker;
    expect_lines_in_order(l, {"   V1   V3   V5            R1            R2            R3"
                              "            R4            R5            R6",
                              " 1001    1    4" + faulty + "          1.00          1.00",
                              " 1002    2    2" + faulty + "          1.00          1.00",
                              " 1003    1    5" + faulty + "          1.00          1.00"});
}

}  // namespace
}  // namespace korva::jobtest::recode_arithmetic_job
