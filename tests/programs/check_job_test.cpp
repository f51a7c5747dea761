// CHECK jobs on the people dataset (inline dictionary and data): valid codes from code labels
// (left- and right-justified) and from statements, the report of each bad case, MAXE, STAR
// and MAXC, and the statement and set-up errors that fail the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"

namespace korva::jobtest {
namespace {

// A code-label record of variable 2 with its code ending in column 15 + shift.
std::string label(const std::string& code, const std::string& name, size_t shift = 0) {
    std::string card = "C   2";
    card.resize(14 + shift, ' ');
    card += code;
    card.resize(21, ' ');
    return card + name;
}

std::vector<std::string> people_dictionary(size_t shift = 0) {
    return {"   3   1   5   1   1",
            "T   1 ID                          1   3",
            "T   2 REGION                      4   1",
            label("1", "NORTH", shift),
            label("2", "SOUTH", shift),
            "T   3 AGE                         5   2          99",
            "T   4 INCOME                      7   51",
            "T   5 NAME                       12   4 1"};
}

const std::vector<std::string> kPeople = {"00112001000ANNA", "00213002000BOB ",
                                          "00329903000CARL", "00424004000DORA"};

class CheckJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_built_catalogue(); }

    // A CHECK step: the statements after the run title (the parameter statement first).
    Listing run_check(const std::vector<std::string>& statements,
                      const std::vector<std::string>& dictionary = people_dictionary(),
                      const std::vector<std::string>& data = kPeople) {
        std::vector<std::string> setup = {"$RUN CHECK", "$SETUP", "PEOPLE CHECK"};
        setup.insert(setup.end(), statements.begin(), statements.end());
        setup.push_back("$DICT");
        setup.insert(setup.end(), dictionary.begin(), dictionary.end());
        setup.push_back("$DATA");
        setup.insert(setup.end(), data.begin(), data.end());
        job.run(setup);
        return job.listing();
    }

    static std::string id_line(const std::string& text) { return " " + text; }

    JobDirectory job;
};

TEST_F(CheckJob, ReportsTheCasesWithInvalidValues) {
    for (const size_t shift : {size_t(0), size_t(4)}) {
        const Listing l = run_check({"IDVA=V1 VARS=V2", "V3=20-35"}, people_dictionary(shift));
        const std::string label = shift == 0 ? "left-justified" : "right-justified";
        const int first = l.find(id_line("V1=003*"));
        ASSERT_GE(first, 0) << label;
        EXPECT_EQ(l.lines[size_t(first + 1)], message_line(msg::kChkInvalidValue, {3, "99"}));
        const int second = l.find(id_line("V1=004*"));
        ASSERT_GE(second, 0) << label;
        EXPECT_EQ(l.lines[size_t(second + 1)], message_line(msg::kChkInvalidValue, {3, "40"}));
        EXPECT_FALSE(l.has(id_line("V1=001*")));
        EXPECT_FALSE(l.has(id_line("V1=002*")));
        EXPECT_TRUE(l.has(message_line(msg::kChkEndOfData, {4})));
        EXPECT_TRUE(l.has(step_ended("CHECK"))) << label;
    }
}

}  // namespace
}  // namespace korva::jobtest
