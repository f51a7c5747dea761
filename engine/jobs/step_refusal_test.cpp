// The step refusal: a program that opens, as a work unit, a unit holding the run log or the
// input dictionary ends with the refusal, the files untouched, the scratch files it made removed
// and every unit it held free again; so does a program that an exception leaves, after the line
// that says what it was. A program that ends its step itself carries its return code up to the
// job loop, which closes what it left open and keeps its files.
#include "engine/jobs/step_refusal.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/message_numbers.h"
#include "engine/core/step_failure.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/core/unit_table.h"
#include "engine/files/logical_units.h"
#include "engine/jobs/program_dispatcher.h"
#include "platform/named_files.h"
#include "platform/platform.h"

namespace korva {
namespace {

using namespace std::literals;

class StepRefusal : public testing::ServiceFixture {
protected:
    void SetUp() override {
        UINIT();
        // No FT03 or FT05 line: DOC takes unit 3, DICTIN unit 5.
        put_crlf("/mem/KORVA.DEF", {"FT01     /mem/ft01.tmp", "FT02     /mem/ft02.tmp",
                                    "FT04     /mem/ft04.tmp", "DOC      /mem/run.log",
                                    "DICTIN   /mem/study.dic", "ISR09    /mem/isr09.tmp"});
        put_bytes("/mem/run.log", std::string(kLog));
        put_bytes("/mem/study.dic", std::string(kDictionary));
        FILINI("/mem/KORVA.DEF"sv, 0);
    }
    static constexpr std::string_view kLog = "31/03/04 05:06:07 LIST\r\n";
    static constexpr std::string_view kDictionary = "T   1 AGE\r\n";
};

TEST_F(StepRefusal, WorkUnitsOfNamedFilesEndTheStepAndKeepTheFiles) {
    int32_t unit = 0;
    DDUNIT("DOC"sv, unit);
    ASSERT_EQ(unit, 3);
    DDUNIT("DICTIN"sv, unit);
    ASSERT_EQ(unit, 5);
    for (int32_t named : {3, 5}) {
        clear_listing();
        bool reached_end = false;
        int32_t rc = 0;
        const bool completed = run_refusable(
            [&] {
                UOPEN(2, 'W', 'S');  // a true work unit, left open by the refused step
                UWRITL(2, "SCRATCH");
                UOPEN(named, 'W', 'S');
                reached_end = true;
            },
            rc);
        EXPECT_FALSE(completed);
        EXPECT_EQ(rc, 16);
        EXPECT_FALSE(reached_end);
        EXPECT_FALSE(RUNMOD.program_running);
        EXPECT_EQ(contents("/mem/run.log"), kLog);
        EXPECT_EQ(contents("/mem/study.dic"), kDictionary);
        const std::vector<std::string> printed = printed_messages();
        ASSERT_EQ(printed.size(), 2u);
        EXPECT_EQ(printed[0], formatted(71, {named}));
        // The step's units are closed and free, the scratch file it made is gone, and the next
        // step opens the unit again.
        EXPECT_EQ(UNITHD.ihandle[2], -1);
        for (int16_t status : UNITAB.ustat) EXPECT_EQ(status, 0);
        EXPECT_FALSE(exists_named("/mem/ft02.tmp"));
        EXPECT_TRUE(run_refusable(
            [] {
                UOPEN(2, 'W', 'S');
                UCLOSE(2, 'D');
            },
            rc));
    }
}

TEST_F(StepRefusal, AnExceptionLeavingTheProgramEndsItsStepAfterItsLine) {
    struct Row {
        const char* label;
        void (*fail)();
        const char* said;
    };
    const Row rows[] = {
        {"no memory", [] { throw std::bad_alloc(); }, "no more memory could be had"},
        {"another failure", [] { throw std::length_error("vector::reserve"); }, "vector::reserve"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        clear_listing();
        // An output of an earlier run, written again by the step when the exception comes.
        put_bytes("/mem/ft04.tmp", "EARLIER RUN\r\n");
        PLATFORM.staged.begin();
        int32_t rc = 0;
        const bool completed = run_refusable(
            [&] {
                UOPEN(2, 'W', 'S');
                UWRITL(2, "SCRATCH");
                UOPEN(4, 'W', 'S');
                UWRITL(4, "CUT SHORT");
                row.fail();
            },
            rc);
        // The job loop names what the step wrote: nothing is left to name.
        EXPECT_TRUE(PLATFORM.staged.commit().empty());
        EXPECT_EQ(contents("/mem/ft04.tmp"), "EARLIER RUN\r\n");
        EXPECT_FALSE(completed);
        EXPECT_EQ(rc, 16);
        EXPECT_FALSE(RUNMOD.program_running);
        const std::vector<std::string> printed = printed_messages();
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0], formatted(msg::kStepFailedInside, {row.said}));
        EXPECT_EQ(UNITHD.ihandle[2], -1);
        EXPECT_FALSE(exists_named("/mem/ft02.tmp"));
    }
}

// A phase deep inside the program that ends the step: nothing between it and the job loop runs
// on, the step's return code is the failure's, the units the step left open are closed and the
// files it wrote are kept (unlike a refusal's), and the next step runs as usual.
TEST_F(StepRefusal, AFailedStepCarriesItsCodeToTheJobLoopOnly) {
    for (const int32_t code : {int32_t(16), int32_t(8)}) {
        SCOPED_TRACE(code);
        clear_listing();
        bool caller_went_on = false;
        const auto phase = [code] {
            UOPEN(2, 'W', 'S');
            UWRITL(2, "SCRATCH");
            end_step(code);
        };
        int32_t rc = 0;
        const bool completed = run_refusable(
            [&] {
                phase();
                caller_went_on = true;
            },
            rc);
        EXPECT_FALSE(completed);
        EXPECT_FALSE(caller_went_on);
        EXPECT_EQ(rc, code);
        EXPECT_FALSE(RUNMOD.program_running);
        EXPECT_TRUE(printed_messages().empty()) << "the program's own messages only";
        EXPECT_EQ(UNITHD.ihandle[2], -1);
        for (int16_t status : UNITAB.ustat) EXPECT_EQ(status, 0);
        EXPECT_TRUE(exists_named("/mem/ft02.tmp"));
        EXPECT_EQ(contents("/mem/run.log"), kLog);
        rc = 0;
        EXPECT_TRUE(run_refusable([&] { rc = 0; }, rc));
        EXPECT_EQ(rc, 0);
    }
}

TEST_F(StepRefusal, OutsideAProgramTheRefusalStopsTheEngine) {
    expect_stop([] { UOPEN(3, 'W', 'S'); });
    EXPECT_EQ(contents("/mem/run.log"), kLog);
}

}  // namespace
}  // namespace korva
