// Program dispatcher: name look-up in the program table, runs that call no program, the
// entries of programs this build does not hold, and the state every run leaves behind
// (unit 1 closed, run mode off, the SORMER mode word).
#include "engine/jobs/program_dispatcher.h"

#include <gtest/gtest.h>

#include "engine/core/testing/jobctl_fixture.h"

namespace korva {
namespace {

using namespace std::string_view_literals;

// Puts a one-line statement file in place after the base set-up. RUNPGM opens unit 1 for reading
// before it looks at the index, so runs that call no program go through that open as well.
class ProgramDispatcherTest : public JobctlFixture {
protected:
    void SetUp() override {
        JobctlFixture::SetUp();
        put_crlf(std::string(kStatementFile), {"TITLE"});
    }
    static bool unit1_open() {
        bool open = false;
        UISOPN(1, open);
        return open;
    }
};

// FNDNAM compares over the longer of entry and name, taking blanks past the end of the shorter.
// REGRESSNX therefore fails at its ninth character instead of matching REGRESSN.
TEST_F(ProgramDispatcherTest, NamesAreFoundWholeInTheTable) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"GTEST", 1},   {"TABLES", 6},    {"TABLES  ", 6}, {"REGRESSN", 16}, {"VIZODU", 32},
        {"REGRESS", 0}, {"REGRESSNX", 0}, {"TABLESXY", 0}, {"tables", 0},    {"SORT", 0},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(FNDNAM(program_names(), kProgramCount, name, kProgramNameWidth), index) << name;
    }
    EXPECT_EQ(FNDNAM(program_names(), 0, "GTEST"sv, kProgramNameWidth), 0);
}

// The return code is passed in and out, and a run without a program leaves it alone, so a 16 from
// before stays 16. The run is still counted, from 3 to 4.
TEST_F(ProgramDispatcherTest, GtestCountsTheRunAndKeepsTheReturnCode) {
    for (int32_t rc_in : {0, 16}) {
        int32_t run_count = 3;
        int32_t rc = rc_in;
        EXPECT_EQ(RUNPGM("GTEST"sv, 1, run_count, rc), rc_in);
        EXPECT_EQ(rc, rc_in);
        EXPECT_EQ(run_count, 4);
        EXPECT_FALSE(unit1_open());
        EXPECT_EQ(RUNFLG.first_open, -1);
    }
}

TEST_F(ProgramDispatcherTest, AFailedProgramHasUnitOneClosedForIt) {
    int32_t run_count = 0;
    int32_t rc = 0;
    EXPECT_EQ(RUNPGM("LIST"sv, 4, run_count, rc), 16) << "LIST without a dataset fails";
    EXPECT_FALSE(unit1_open()) << "a program that leaves unit 1 open has it closed for it";
}

TEST_F(ProgramDispatcherTest, RunModeIsOffAfterEveryRun) {
    int32_t run_count = 0;
    int32_t rc = 0;
    // Run mode is switched on beforehand, and the table entry for TRANS switches it on again, so
    // the 0 must come from RUNPGM itself.
    SETMOD(-1);
    RUNPGM("TRANS"sv, 8, run_count, rc);
    EXPECT_EQ(GETMOD(), 0);
}

TEST_F(ProgramDispatcherTest, SormerLeavesTheModeWordAtMinusOne) {
    int32_t run_count = 0;
    int32_t rc = 0;
    // Starting from 0 shows that the word is really reset. RUNPGM does this for names beginning
    // with SORM, even when the program failed.
    RUNMOD.sormer_mode = 0;
    EXPECT_EQ(RUNPGM("SORMER"sv, 17, run_count, rc), 16);
    EXPECT_EQ(RUNMOD.sormer_mode, -1);
}

// The table ends at 32, so index 40 skips the call and the code 7 comes back unchanged, but the
// count was already raised.
TEST_F(ProgramDispatcherTest, IndexOutsideTheTableCallsNoProgram) {
    int32_t run_count = 0;
    int32_t rc = 7;
    EXPECT_EQ(RUNPGM("X"sv, 40, run_count, rc), 7);
    EXPECT_EQ(run_count, 1);
}

}  // namespace
}  // namespace korva
