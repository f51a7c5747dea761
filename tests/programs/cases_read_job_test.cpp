// The line "Cases read from the data file" of the programs that print it after their data pass:
// it gives the cases read, those the filter and the bad data took included, never the count of
// cases with bad data that the closing of the data file returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "tests/harness/job_harness.h"
#include "tests/programs/dataset_cards.h"
#include "tests/programs/program_fixtures.h"

namespace korva::jobtest::cases_read_job {
namespace {

// ID in columns 1-2, a group code G in 3, a value Y in 4-5, a second value Z in 6-7.
const std::vector<std::string> kDictionary = {descriptor(1, 4), t_record(1, "ID", 1, 2),
                                              t_record(2, "G", 3, 1), t_record(3, "Y", 4, 2),
                                              t_record(4, "Z", 6, 2)};
// Nine cases, two of them with a letter in Y (bad data, taken as MD1 under BADD=MD1); the
// filter keeps the seven of groups 1 and 2, the two bad ones among them.
const std::vector<std::string> kData = {"01112 7", "02115 3", "03121 9", "042X4 4", "0521X 6",
                                        "06219 2", "07222 8", "08323 5", "09333 1"};

class CasesReadJob : public DatasetStepJob {};

TEST_F(CasesReadJob, TheLineCountsTheCasesReadNotThoseWithBadData) {
    struct Case {
        const char* program;
        std::vector<std::string> statements;
        int32_t message;
    };
    const std::vector<Case> cases = {
        {"TABLES", {"MDVA=NONE BADD=MD1", "TABLES", "R=V2 C=V4"}, msg::kTabDataCasesRead},
        {"PEARSON", {"ROWV=(V3,V4) BADD=MD1"}, msg::kPeaDatasetCases},
        {"ONEWAY", {"BADD=MD1", "CONV=(2) DEPV=(4)"}, msg::kOneCasesRead},
        {"MCA", {"BADD=MD1", "DEPV=4 CONV=(2)"}, msg::kMcaCasesRead},
        {"RANK", {"DATA=RANK VARS=(3,4) METH=(NOND) BADD=MD1"}, msg::kRnkCasesRead},
        {"RIVOVA", {"IDVA=V1 AUTR=NO BADD=MD1", "RIVOVA", "ORDE=DEEA VARS=V4"},
         msg::kPscCasesReadFile},
    };
    use_input(kDictionary, kData);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The filter statement stands before the title, in the first line after $SETUP.
        std::vector<std::string> statements = {"CASES READ"};
        statements.insert(statements.end(), c.statements.begin(), c.statements.end());
        const Listing run = run_step(c.program, "INCLUDE V2=1,2", statements, {});
        EXPECT_TRUE(run.has(message_line(c.message, {9}))) << job.read("ft06.tmp");
        EXPECT_FALSE(run.has(message_line(c.message, {2})));
    }
}

}  // namespace
}  // namespace korva::jobtest::cases_read_job
