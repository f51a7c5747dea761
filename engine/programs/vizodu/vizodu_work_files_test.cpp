// VIZODU's work-file records: a record reads back as written, the end of the file is told
// from a failed read and from a record of another length, and an ISR name's unit.
#include "engine/programs/vizodu/vizodu_work_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include "engine/data/logical_units.h"
#include "engine/data/test_services.h"

namespace korva::vizodu {
namespace {

class WorkFiles : public ::testing::Test {
protected:
    WorkFiles() {
        for (const int u : kWorkUnits) t.unit_files[u] = "FT" + std::to_string(u) + ".TMP";
    }
    // ISR01 holding its length word 8 and one record of 8 bytes.
    void write_cases() {
        int32_t unit = 0, value = 8;
        ASSERT_TRUE(SRCWKO("ISR01   ", unit, value, false));
        EXPECT_EQ(unit, 3);
        const std::array<uint8_t, 8> record = {1, 2, 3, 4, 5, 6, 7, 8};
        SRCWKW(unit, record);
        SRCWKC(unit, false);
    }
    TestServices t;
};

TEST_F(WorkFiles, UnitsOfTheIsrNames) {
    EXPECT_EQ(work_unit("ISR01   "), 3);
    EXPECT_EQ(work_unit("ISR02   "), 4);
    EXPECT_EQ(work_unit("ISR03   "), 5);
}

TEST_F(WorkFiles, RecordsReadBackThenTheEnd) {
    write_cases();
    int32_t unit = 0, value = 0;
    ASSERT_TRUE(SRCWKO("ISR01   ", unit, value, true));
    EXPECT_EQ(value, 8);
    std::array<uint8_t, 8> record{};
    EXPECT_EQ(SRCWKR(unit, record), WorkRead::Record);
    EXPECT_EQ(record[7], 8);
    EXPECT_EQ(SRCWKR(unit, record), WorkRead::End);
    SRCWKC(unit, true);
    EXPECT_FALSE(t.platform.files.exists("FT3.TMP"));
}

// A read the file system cannot complete, or a record shorter than asked, is a failure and not
// the end of the data.
TEST_F(WorkFiles, FailedAndShortReadsAreNotTheEnd) {
    write_cases();
    int32_t unit = 0, value = 0;
    t.platform.files.faults.fail_nth(FaultCall::Read, 1, EIO);
    EXPECT_FALSE(SRCWKO("ISR01   ", unit, value, true));
    SRCWKC(unit, false);

    ASSERT_TRUE(SRCWKO("ISR01   ", unit, value, true));
    std::array<uint8_t, 12> longer{};
    EXPECT_EQ(SRCWKR(unit, longer), WorkRead::Failed);
    SRCWKC(unit, false);

    UOPEN(3, 'R', 'U');
    t.platform.files.faults.fail_from(FaultCall::Read, 1, EIO);
    std::array<uint8_t, 4> head{};
    EXPECT_EQ(SRCWKR(3, head), WorkRead::Failed);
    t.platform.files.faults.clear();
    UCLOSE(3, 'D');
}

}  // namespace
}  // namespace korva::vizodu
