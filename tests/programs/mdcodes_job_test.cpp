// MDCODES jobs: the statement gives its codes as values, the dictionary's columns hold codes in
// units of the field's last decimal; the listing says which code a value became, and a case
// whose value is the code is missing either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::mdcodes_job {
namespace {

class MdcodesJob : public InputDatasetJob {
protected:
    // V2, one decimal, holds 21.0, 5.5 and 210.0; the dictionary gives no missing-data code.
    void SetUp() override {
        dataset({descriptor(1, 2), t_record(1, "ID", 1, 1), t_record(2, "SCORE", 2, 4, "1")},
                {"1 210", "2  55", "32100"});
    }

    // LIST of V2 and R1, 1 where V2 is missing, under the MDCODES statement given.
    Listing run_list(const std::string& mdcodes) {
        job.run({"$RUN LIST", "$RECODE", " " + mdcodes,
                 " IF MDATA(V2) THEN R1 = 1 ELSE R1 = 0", "$SETUP", "MDCODES TEST",
                 "VARS=(V1,V2,R1)"});
        return job.listing();
    }
};

// The missing flag R1 of case k as LIST prints it.
std::string missing_flag(const Listing& l, int k) {
    const int at = l.find_prefix("  " + std::to_string(k) + " ");
    if (at < 0) return "";
    const std::string& line = l.lines[size_t(at)];
    const size_t end = line.find_last_not_of(' ');
    return line.substr(line.find_last_of(' ', end) + 1, end - line.find_last_of(' ', end));
}

TEST_F(MdcodesJob, CodeIsAValueAndTheListingShowsItsCode) {
    struct Case {
        const char* statement;
        double value;
        int code;
        const char* missing;  // of cases 1-3
    };
    const Case cases[] = {
        {"MDCODES V2(21.0)", 21.0, 210, "100"},
        {"MDCODES V2(210)", 210.0, 2100, "001"},
        {"MDCODES V2(,5.5)", 5.5, 55, "111"},
    };
    for (const Case& c : cases) {
        const Listing l = run_list(c.statement);
        ASSERT_TRUE(l.has(step_ended("LIST"))) << c.statement;
        const int which = std::string(c.statement).find(",") == std::string::npos ? 1 : 2;
        EXPECT_TRUE(l.has(message_line(msg::kMdcodesApplied, {2, which, c.code, 1, c.value})))
            << c.statement;
        std::string missing;
        for (int k = 1; k <= 3; ++k) missing += missing_flag(l, k) == "1.00" ? "1" : "0";
        EXPECT_EQ(missing, c.missing) << c.statement;
    }
}

}  // namespace
}  // namespace korva::jobtest::mdcodes_job

namespace korva::jobtest::mdcodes_job {
namespace {

// An alphabetic variable's codes are texts of the dictionary: MDCODES, which gives values,
// cannot give it one, and the step stops rather than run with codes other than asked.
TEST_F(MdcodesJob, MdcodesOnAnAlphabeticVariableStopsTheStep) {
    dataset({descriptor(1, 2), t_record(1, "ID", 1, 1), t_record(2, "NAME", 2, 4, "", "1", "XX")},
            {"1ANNA", "2XX  ", "3BOB "});
    const struct {
        const char* statement;
        bool refused;
    } cases[] = {{"MDCODES V2(5)", true}, {"MDCODES V1(9)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        job.run({"$RUN LIST", "$RECODE", std::string(" ") + c.statement, "$SETUP", "MDCODES TEST",
                 "VARS=(V1,V2)"});
        const Listing l = job.listing();
        EXPECT_EQ(l.has(message_line(msg::kMdcodesOnText, {2})), c.refused);
        EXPECT_TRUE(l.has(c.refused ? step_failed("LIST") : step_ended("LIST")));
    }
}

}  // namespace
}  // namespace korva::jobtest::mdcodes_job
