// What a pass over the data leaves out or cannot compute without stopping the step is said once
// as the pass ends: the cases BADD=SKIP passes over (DTM487, with the cases read from the file)
// in every program that reads through the case reader, and the recode results that arithmetic
// cannot give, which become the missing-data marker (RCX488).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::pass_counts_job {
namespace {

// ID in column 1, a group code G in 2, a value Y in 3-4.
const std::vector<std::string> kDictionary = {descriptor(1, 3), t_record(1, "ID", 1, 1),
                                              t_record(2, "G", 2, 1), t_record(3, "Y", 3, 2)};
// Six cases; the second has letters in Y, bad data.
const std::vector<std::string> kData = {"1112", "21AB", "3113", "4214", "5215", "6216"};

class PassCountsJob : public DatasetStepJob {};

// Whether the listing holds the message of this line with any count: its line up to the text.
bool says(const Listing& l, const std::string& line) {
    return l.find_prefix(line.substr(0, line.find("---") + 3)) >= 0;
}

TEST_F(PassCountsJob, CasesPassedOverByBaddSkipAreCounted) {
    struct Case {
        const char* program;
        std::vector<std::string> statements;
    };
    const std::vector<Case> cases = {
        {"LIST", {"IDVA=V1 BADD=SKIP"}},
        {"REGRESSN", {"BADD=SKIP", "DEPV=3 VARS=(1)"}},
        {"QUANTILE", {"BADD=SKIP", "QUANTILE", "VAR=3 N=2"}},
        {"TABLES", {"BADD=SKIP MDVA=NONE", "TABLES", "R=V2 C=V3"}},
        {"PEARSON", {"ROWV=(V1,V3) BADD=SKIP"}},
        {"ONEWAY", {"BADD=SKIP", "CONV=(2) DEPV=(3)"}},
        {"MCA", {"BADD=SKIP", "DEPV=3 CONV=(2)"}},
        {"SCAT", {"BADD=SKIP", "X=1 Y=3"}},
        {"TRANS", {"OUTV=(V1,V3) BADD=SKIP"}},
    };
    use_input(kDictionary, kData);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        std::vector<std::string> statements = c.statements;
        const Listing run = run_step(c.program, "ONE BAD CASE", statements, {});
        EXPECT_EQ(run.count(message_line(msg::kPassSkippedCases, {1, 6})), 1)
            << job.read("ft06.tmp");
        EXPECT_TRUE(run.has(step_ended(c.program)));
    }
    // Without a bad case nothing is said.
    use_input(kDictionary, {"1112", "3113"});
    const Listing clean = run_step("LIST", "NO BAD CASE", {"IDVA=V1 BADD=SKIP"}, {});
    EXPECT_FALSE(says(clean, message_line(msg::kPassSkippedCases, {0, 0})));
}

TEST_F(PassCountsJob, RecodeResultsWithoutAValueAreCounted) {
    struct Case {
        const char* label;
        std::vector<std::string> recode;
        int count;  // results without a value; 0: no warning
    };
    // G - 1 is 0 in the first case, ID - 3 in the third; Y - 12 is 0 in the first.
    const std::vector<Case> cases = {
        {"division by zero", {" R1 = V3 / (V2 - 1)"}, 2},
        {"0/0 and a division by zero in one statement each", {" R1 = (V3 - 12) / (V1 - 1)",
                                                               " R2 = V3 / (V1 - 3)"},
         2},
        {"the logarithm of 0 and the root of a negative value",
         {" R1 = LOG(V1 - 1)", " R2 = SQRT(3 - V1)"}, 4},
        {"the missing-data marker is a value to arithmetic: no word",
         {" IF V1 GT 100 THEN R2 = 1", " R1 = R2 * 0"}, 0},
    };
    use_input(kDictionary, {"1112", "3113", "4214", "5215", "6216"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> recode = {"$RECODE"};
        recode.insert(recode.end(), c.recode.begin(), c.recode.end());
        const Listing run = run_step("LIST", "NO VALUE", {"IDVA=V1 VARS=(R1)"}, recode);
        const std::string warning = message_line(msg::kRecodeNoValue, {c.count});
        EXPECT_EQ(run.count(warning), c.count > 0 ? 1 : 0) << job.read("ft06.tmp");
        EXPECT_EQ(says(run, warning), c.count > 0);
        EXPECT_TRUE(run.has(step_ended("LIST")));
    }
}

}  // namespace
}  // namespace korva::jobtest::pass_counts_job
