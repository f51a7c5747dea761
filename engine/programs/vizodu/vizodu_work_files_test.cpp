// VIZODU's work-file records: a record reads back as written, the end of the file is told
// from a failed read and from a record of another length, and an ISR name's unit.
#include "engine/programs/vizodu/vizodu_work_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/files/logical_units.h"
#include "engine/files/testing/test_services.h"
#include "engine/programs/vizodu/vizodu_state.h"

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

// The case vectors of unit 10 as the output loop reads them (one record text kept between
// reads): records of an odd length read back whole; a record shorter than the vector, or a read
// the file system cannot complete, is a failure; the end comes only after the last record.
TEST_F(WorkFiles, CaseVectorsOfUnit10FailOnAShortOrFailedRead) {
    constexpr size_t kReclen = 22;
    const std::vector<uint8_t> first(kReclen, 7), second(kReclen, 9), short_record(kReclen - 2, 1);
    auto write = [](const std::vector<std::vector<uint8_t>>& records) {
        UOPEN(kCaseVectorUnit, 'W', 'U');
        for (const auto& r : records) SRCWKW(kCaseVectorUnit, r);
        UCLOSE(kCaseVectorUnit, 'K');
    };
    std::vector<uint8_t> vector(kReclen);
    std::string text;

    write({first, second});
    UOPEN(kCaseVectorUnit, 'R', 'U');
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::Record);
    EXPECT_EQ(vector, first);
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::Record);
    EXPECT_EQ(vector, second);
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::End);
    UCLOSE(kCaseVectorUnit, 'K');

    write({first, short_record, second});
    UOPEN(kCaseVectorUnit, 'R', 'U');
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::Record);
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::Failed);
    UCLOSE(kCaseVectorUnit, 'K');

    write({first, second});
    UOPEN(kCaseVectorUnit, 'R', 'U');
    t.platform.files.faults.fail_from(FaultCall::Read, 1, EIO);
    EXPECT_EQ(SRCWKR(kCaseVectorUnit, vector, text), WorkRead::Failed);
    t.platform.files.faults.clear();
    UCLOSE(kCaseVectorUnit, 'D');
    EXPECT_FALSE(t.platform.files.exists("FT10.TMP"));
}

}  // namespace
}  // namespace korva::vizodu
