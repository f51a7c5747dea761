// Recode sections of real jobs through the built korvarun: a step compiled with its TEST and
// MAP listings runs, and a step whose recode statements do not compile fails with return code
// 16, so that a following $CHECK step is skipped.
#include <gtest/gtest.h>

#include "tests/harness/job_harness.h"

namespace korva {
namespace {

using jobtest::JobDirectory;
using jobtest::message_line;

class RecodeJob : public ::testing::Test {
protected:
    static void SetUpTestSuite() { jobtest::use_built_catalogue(); }
};

TEST_F(RecodeJob, CompiledStepRunsAndFailedCompilationSkipsTheCheckStep) {
    JobDirectory job;
    // The step that does not compile fails, so the run ends with exit status 16 (the wait
    // status holds it in its second byte).
    ASSERT_EQ(job.run({"$RUN GTEST", "$SETUP", "T1", "$RECODE", " TEST", " MAP", " R1=V1+V2*V3",
                       "$RUN GTEST", "$SETUP", "T2", "$RECODE", " GOTO 99", "$RUN GTEST", "$CHECK",
                       "$SETUP", "T3"}) >> 8,
              16);
    const jobtest::Listing l = job.listing();
    const int title = l.find(message_line(463));
    ASSERT_GE(title, 0);
    EXPECT_GT(l.find("     3      R1=V1+V2*V3", title), title);
    EXPECT_GT(l.find(" ATABLE      OP1       OP2       OP3 OPER  TAB  ROW", title), title);
    EXPECT_GT(l.find("        20000100  01000100  0200FFFF  00   00   0200  ADD", title), title);
    const int sizes = l.find(message_line(465, {0, 48, 8, 12, 4, 0, 0, 0}), title);
    EXPECT_GT(sizes, title);
    const int ok = l.find(jobtest::step_ended("GTEST"), sizes);
    EXPECT_GT(ok, sizes);
    const int undefined = l.find(message_line(402), ok);
    EXPECT_GT(undefined, ok);
    EXPECT_GT(l.find(message_line(4), undefined), undefined);
    EXPECT_FALSE(job.exists("ft49.tmp"));
}

}  // namespace
}  // namespace korva
