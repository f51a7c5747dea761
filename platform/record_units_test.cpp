// The numbered units: record layouts on disk, inquiries, close with delete, and the error
// handler for operations without an error branch.
#include "platform/record_units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_scope.h"
#include "platform/process_stop.h"

namespace korva {
namespace {

UnitSpec writing(UnitForm form, UnitAccess access = UnitAccess::Sequential) {
    UnitSpec spec;
    spec.action = UnitAction::ReadWrite;
    spec.status = UnitStatus::Replace;
    spec.form = form;
    spec.access = access;
    return spec;
}

UnitSpec reading(UnitForm form) {
    UnitSpec spec;
    spec.form = form;
    return spec;
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RecordUnits, FormattedRecordsEndInCrLfAndKeepTrailingBlanks) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(6, "LIST.LST", writing(UnitForm::Formatted)), 0);
    units.write_record(6, "1TITLE  ");
    units.write_record(6, "");
    units.close(6, false);
    EXPECT_EQ(scope.files.contents("LIST.LST"), "1TITLE  \r\n\r\n");
}

TEST(RecordUnits, FormattedReadsAcceptCrLfAndLf) {
    PlatformScope scope;
    scope.files.put("KORVA.DEF", "DICTIN  a.dic\r\nDATAIN  b.dat\nlast");
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(51, "KORVA.DEF", reading(UnitForm::Formatted)), 0);
    std::string line;
    const char* expected[] = {"DICTIN  a.dic", "DATAIN  b.dat", "last"};
    for (const char* want : expected) {
        ASSERT_EQ(units.read_record(51, line), IoResult::Ok);
        EXPECT_EQ(line, want);
    }
    EXPECT_EQ(units.read_record(51, line), IoResult::End);
}

TEST(RecordUnits, AFileWithoutLineEndsIsReadAsOneBoundedRecord) {
    PlatformScope scope;
    scope.files.put("ONE.TXT", std::string(3 << 20, 'x') + "\nnext\n");
    ASSERT_EQ(PLATFORM.units.connect(51, "ONE.TXT", reading(UnitForm::Formatted)), 0);
    std::string line;
    ASSERT_EQ(PLATFORM.units.read_record(51, line), IoResult::Ok);
    EXPECT_EQ(line.size(), std::size_t{1} << 20);
    ASSERT_EQ(PLATFORM.units.read_record(51, line), IoResult::Ok);
    EXPECT_EQ(line, "next");
}

TEST(RecordUnits, UnformattedRecordsRoundTripIncludingEmptyOnes) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(49, "RECODE.BIN", writing(UnitForm::Unformatted)), 0);
    units.write_unformatted(49, bytes("ABCD"));
    units.write_unformatted(49, {});
    units.write_unformatted(49, bytes(std::string(5000, 'z')));
    units.close(49, false);
    EXPECT_EQ(scope.files.contents("RECODE.BIN").substr(0, 12),
              std::string("\4\0\0\0ABCD\4\0\0\0", 12));
    ASSERT_EQ(units.connect(49, "RECODE.BIN", reading(UnitForm::Unformatted)), 0);
    std::string record;
    ASSERT_EQ(units.read_unformatted(49, record), IoResult::Ok);
    EXPECT_EQ(record, "ABCD");
    ASSERT_EQ(units.read_unformatted(49, record), IoResult::Ok);
    EXPECT_EQ(record, "");
    ASSERT_EQ(units.read_unformatted(49, record), IoResult::Ok);
    EXPECT_EQ(record, std::string(5000, 'z'));
    EXPECT_EQ(units.read_unformatted(49, record), IoResult::End);
}

TEST(RecordUnits, TruncatedUnformattedRecordIsAnError) {
    PlatformScope scope;
    scope.files.put("CUT.BIN", std::string("\10\0\0\0ABC", 7));
    ASSERT_EQ(PLATFORM.units.connect(49, "CUT.BIN", reading(UnitForm::Unformatted)), 0);
    std::string record;
    EXPECT_EQ(PLATFORM.units.read_unformatted(49, record), IoResult::Error);
}

TEST(RecordUnits, DirectRecordsTakeTheirLengthFromTheFirstWrite) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    UnitSpec spec = writing(UnitForm::Unformatted, UnitAccess::Direct);
    spec.status = UnitStatus::Unknown;
    ASSERT_EQ(units.connect(30, "ISR09", spec), 0);
    EXPECT_EQ(units.record_length(30), 0);
    units.write_direct(30, 2, bytes("BBBB"));
    EXPECT_EQ(units.record_length(30), 4);
    units.write_direct(30, 1, bytes("AA"));
    std::vector<std::uint8_t> got(4);
    ASSERT_EQ(units.read_direct(30, 2, got), IoResult::Ok);
    EXPECT_EQ(std::string(got.begin(), got.end()), "BBBB");
    ASSERT_EQ(units.read_direct(30, 1, got), IoResult::Ok);
    EXPECT_EQ(std::string(got.begin(), got.end()), std::string("AA\0\0", 4));
    EXPECT_EQ(units.read_direct(30, 3, got), IoResult::Error) << "beyond the records written";
    units.close(30, true);
    EXPECT_FALSE(scope.files.exists("ISR09"));
}

TEST(RecordUnits, AppendStartsAtTheEnd) {
    PlatformScope scope;
    scope.files.put("RUN.LOG", "first\r\n");
    UnitSpec spec = writing(UnitForm::Formatted);
    spec.status = UnitStatus::Unknown;
    spec.append = true;
    ASSERT_EQ(PLATFORM.units.connect(40, "RUN.LOG", spec), 0);
    PLATFORM.units.write_record(40, "second");
    PLATFORM.units.close(40, false);
    EXPECT_EQ(scope.files.contents("RUN.LOG"), "first\r\nsecond\r\n");
}

TEST(RecordUnits, InquiriesAndConnectStatus) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    EXPECT_EQ(units.connect(11, "KORPARM.TMP", reading(UnitForm::Formatted)), ENOENT);
    EXPECT_FALSE(units.connected(11));
    scope.files.put("korparm.tmp", "[KorvaPath]\r\n");
    ASSERT_EQ(units.connect(11, "KORPARM.TMP", reading(UnitForm::Formatted)), 0);
    EXPECT_TRUE(units.connected(11));
    EXPECT_EQ(units.name(11), "KORPARM.TMP");
    EXPECT_EQ(units.full_name(11), "/mem/korparm.tmp");
    EXPECT_EQ(units.connect(11, "KORPARM.TMP", reading(UnitForm::Formatted)), EBUSY);
    EXPECT_EQ(units.connect(0, "X", reading(UnitForm::Formatted)), EINVAL);
    EXPECT_EQ(units.connect(100, "X", reading(UnitForm::Formatted)), EINVAL);
    UnitSpec fresh = writing(UnitForm::Formatted);
    fresh.status = UnitStatus::New;
    EXPECT_EQ(units.connect(12, "KORPARM.TMP", fresh), EEXIST);
    EXPECT_EQ(units.close(13, false), EBADF);
}

TEST(RecordUnits, FailedWriteGoesToTheHandlerAndStops) {
    PlatformScope scope;
    int seen_unit = 0, seen_error = 0;
    PLATFORM.io_error = [&](IoOperation operation, int unit, int error) {
        EXPECT_EQ(operation, IoOperation::Write);
        seen_unit = unit;
        seen_error = error;
    };
    ASSERT_EQ(PLATFORM.units.connect(6, "LIST.LST", writing(UnitForm::Formatted)), 0);
    scope.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    EXPECT_THROW(PLATFORM.units.write_record(6, "line"), ProcessStopped);
    EXPECT_EQ(seen_unit, 6);
    EXPECT_EQ(seen_error, ENOSPC);
}

TEST(RecordUnits, OpenWithoutErrorBranchStopsOnAMissingFile) {
    PlatformScope scope;
    try {
        PLATFORM.units.open(6, "ABSENT.LST", reading(UnitForm::Formatted));
        FAIL() << "the open returned";
    } catch (const ProcessStopped& stop) {
        EXPECT_NE(stop.exit_code, 0);
    }
    EXPECT_NE(scope.out.str().find("6"), std::string::npos);
}

TEST(RecordUnits, StopWithTextWritesItAndStops) {
    PlatformScope scope;
    try {
        process_stop_with_text("16");
        FAIL() << "the stop returned";
    } catch (const ProcessStopped& stop) {
        EXPECT_EQ(stop.exit_code, kExitFatal);
    }
    EXPECT_EQ(scope.out.str(), "16\n");
}

TEST(RecordUnits, StopClosesEveryUnit) {
    PlatformScope scope;
    ASSERT_EQ(PLATFORM.units.connect(6, "LIST.LST", writing(UnitForm::Formatted)), 0);
    EXPECT_THROW(process_stop(kExitNormal), ProcessStopped);
    EXPECT_FALSE(PLATFORM.units.connected(6));
}

TEST(RecordUnits, GatheredWritesReachTheFileBeforeAnythingElseTheUnitDoes) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(3, "BODY.TMP", writing(UnitForm::Formatted)), 0);
    units.gather_writes(3);
    units.write_record(3, "one");
    units.write_record(3, "two");
    EXPECT_EQ(scope.files.contents("BODY.TMP"), "") << "held, not yet written";
    units.rewind(3);
    std::string line;
    ASSERT_EQ(units.read_record(3, line), IoResult::Ok);
    EXPECT_EQ(line, "one");
    // A block's worth goes out on its own; the rest when the unit closes.
    const std::string wide(1000, 'x');
    ASSERT_EQ(units.connect(4, "WIDE.TXT", writing(UnitForm::Formatted)), 0);
    units.gather_writes(4);
    for (int k = 0; k < 100; ++k) units.write_record(4, wide);
    EXPECT_GT(scope.files.contents("WIDE.TXT").size(), 0u);
    EXPECT_EQ(units.close(4, false), 0);
    EXPECT_EQ(scope.files.contents("WIDE.TXT").size(), 100u * 1002u);
}

TEST(RecordUnits, AGatheredBlockThatFailsAtTheCloseGoesToTheHandler) {
    PlatformScope scope;
    int seen_unit = 0, seen_error = 0;
    PLATFORM.io_error = [&](IoOperation, int unit, int error) {
        seen_unit = unit;
        seen_error = error;
    };
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(2, "OUT.TXT", writing(UnitForm::Formatted)), 0);
    units.gather_writes(2);
    units.write_record(2, "line");
    scope.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    EXPECT_THROW(units.close(2, false), ProcessStopped);
    EXPECT_EQ(seen_unit, 2);
    EXPECT_EQ(seen_error, ENOSPC);
}

TEST(RecordUnits, StopWritesWhatAUnitGathered) {
    PlatformScope scope;
    ASSERT_EQ(PLATFORM.units.connect(6, "LIST.LST", writing(UnitForm::Formatted)), 0);
    PLATFORM.units.gather_writes(6);
    PLATFORM.units.write_record(6, "last words");
    EXPECT_THROW(process_stop(kExitNormal), ProcessStopped);
    EXPECT_EQ(scope.files.contents("LIST.LST"), "last words\r\n");
}

}  // namespace
}  // namespace korva
