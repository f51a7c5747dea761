// Logical units: the bytes stream units write, opens and closes through the unit table, the
// fatal misuses, and write failures of both kinds of unit (a full device included).
#include "engine/files/logical_units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/formatted_io.h"
#include "engine/files/testing/test_services.h"
#include "platform/platform.h"
#include "platform/posix_file_system.h"

namespace korva {
namespace {

// Each row takes one text through UOPEN, UWRITL and UCLOSE and compares the whole file. The LF row
// passes ten characters: the LF is at index 2, so only "ab" is written, then CR LF.
TEST(StreamUnits, WrittenBytes) {
    struct Case {
        const char* label;
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"three characters and CR LF", "abc", "\x61\x62\x63\x0d\x0a"},
        {"text up to its first LF", std::string("ab\ncdefghi", 10), "ab\r\n"},
        {"trailing blanks are kept", "ab        ", "ab        \r\n"},
        {"an empty text", "", "\r\n"},
    };
    for (const Case& c : cases) {
        TestServices t;
        // UOPEN trims the blanks that end the name, so the file is found below as COPY.LST.
        t.unit_files[50] = "COPY.LST  ";
        UOPEN(50, 'W', 'S');
        UWRITL(50, c.text);
        UCLOSE(50, 'K');
        EXPECT_EQ(t.platform.files.contents("COPY.LST"), c.bytes) << c.label;
        EXPECT_EQ(t.allocations[50], 0) << c.label << ": the unit table is released";
    }
}

TEST(StreamUnits, ReadBackAndDelete) {
    TestServices t;
    // The stored name is lower case and the unit's name upper case: the open must find the file
    // all the same.
    t.platform.files.put("step.txt", "FIRST\r\nSECOND\r\n");
    t.unit_files[1] = "STEP.TXT";
    UOPEN(1, 'R', 'S');
    bool open = false;
    UISOPN(1, open);
    EXPECT_TRUE(open);
    std::vector<char> line(256);
    ASSERT_TRUE(UREADL(1, line, 256));
    // A line comes back with a single LF in place of its CR LF, then a NUL: five letters and these
    // two make the 7 bytes compared.
    EXPECT_EQ(std::string(line.data(), 7), std::string("FIRST\n\0", 7));
    ASSERT_TRUE(UREADL(1, line, 256));
    EXPECT_FALSE(UREADL(1, line, 256));
    // With 'D' a stream unit is detached and its number released before its path is asked for
    // again and the file deleted. UCLOSE frees the unit both before that and at its end, and the
    // count must still come out at 0.
    UCLOSE(1, 'D');
    UISOPN(1, open);
    EXPECT_FALSE(open);
    EXPECT_FALSE(t.platform.files.exists("step.txt"));
    EXPECT_EQ(t.allocations[1], 0);
}

TEST(StreamUnits, ShareOneNumberSpaceWithRecordUnits) {
    TestServices t;
    t.unit_files[30] = "STREAM.TXT";
    UOPEN(30, 'W', 'S');
    UnitSpec spec;
    spec.action = UnitAction::Write;
    spec.status = UnitStatus::Replace;
    EXPECT_TRUE(PLATFORM.units.connected(30));
    // The stream unit lives in the file manager, yet UOPEN holds its number in the record units,
    // so a connection to 30 is refused until UCLOSE releases it.
    EXPECT_EQ(PLATFORM.units.connect(30, "OTHER.TXT", spec), EBUSY);
    UCLOSE(30, 'K');
    EXPECT_EQ(PLATFORM.units.connect(30, "OTHER.TXT", spec), 0);
}

TEST(StreamUnits, FailedOpenLeavesTheUnitClosedAndReadingItIsFatal) {
    TestServices t;
    t.unit_files[7] = "ABSENT.TXT";
    // A failed stream open returns to the caller instead of stopping; the fatal stop comes only
    // when the unit is used.
    UOPEN(7, 'R', 'S');
    bool open = true;
    UISOPN(7, open);
    EXPECT_FALSE(open);
    EXPECT_EQ(t.listing.back(), "<265>");
    std::vector<char> line(80);
    EXPECT_EQ(stop_code_of([&] { UREADL(7, line, 80); }), kExitFatal);
    // Message 246 with the unit goes to the console alone; 247 goes to both console and listing.
    EXPECT_NE(t.platform.out.str().find(" <246> 7\n<247>\n"), std::string::npos)
        << t.platform.out.str();
    EXPECT_EQ(t.listing.back(), "<247>");
}

TEST(StreamUnits, FullDeviceStopsTheEngine) {
    TestServices t;
    // The real file system must be in place before UOPEN, which opens the device through it.
    PLATFORM.files = std::make_unique<PosixFileSystem>();
    if (!PLATFORM.files->exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    t.unit_files[50] = "/dev/full";
    UOPEN(50, 'W', 'S');
    EXPECT_EQ(stop_code_of([&] { UWRITL(50, "abc"); }), kExitFatal);
    // The number is 1, not 50: FWRITE reports this failure, and it is handed the file manager's
    // slot, never the unit.
    EXPECT_EQ(t.listing.back(), "0***E* FLM112 --- FWRITE<251> 1");
    ASSERT_FALSE(t.longs.empty());
    EXPECT_EQ(t.longs.back(), "6:<262>/dev/full (" + std::string(std::strerror(ENOSPC)) + ")");
    EXPECT_NE(t.platform.out.str().find("<45>"), std::string::npos);
}

struct FatalCase {
    const char* label;
    std::function<void()> call;
    std::string listing;  // the last listing line
};

TEST(Units, MisusesAreFatal) {
    // All cases share one set of services. The bad mode and bad form stop UOPEN before it stores a
    // handle, so unit 5 stays closed between them.
    TestServices t;
    // I4 sets the unit right-aligned in four places: 0 gives "239   0" and 100 gives "239 100".
    // Messages without a format here show as their number in angle brackets.
    t.formats[239] = "('239',I4)";
    t.formats[240] = "('240 ',A1)";
    t.formats[243] = "('243',I4)";
    t.unit_files[5] = "FIVE.TXT";
    const FatalCase cases[] = {
        {"unit 0", [] { UOPEN(0, 'W', 'S'); }, "239   0"},
        {"unit 100", [] { UOPEN(100, 'W', 'S'); }, "239 100"},
        {"a bad mode", [] { UOPEN(5, 'X', 'S'); }, "240 X"},
        {"no file name", [] { UOPEN(9, 'W', 'S'); }, "<241>"},
        {"a bad form", [] { UOPEN(5, 'W', 'Q'); }, "<242>"},
        {"inquiring unit 100",
         [] {
             // Left unset, since the range check stops before UISOPN writes it.
             bool flag;
             UISOPN(100, flag);
         },
         "243 100"},
        {"closing a closed unit", [] { UCLOSE(8, 'K'); }, "243   8"},
        {"writing a closed unit", [] { UWRITL(8, "x"); }, "<245>"},
        {"writing unit 0", [] { UWRITL(0, "x"); }, "<245>"},
    };
    for (const FatalCase& c : cases) {
        EXPECT_EQ(stop_code_of(c.call), kExitFatal) << c.label;
        EXPECT_EQ(t.listing.back(), c.listing) << c.label;
    }
    EXPECT_NE(t.platform.out.str().find("  unit=  8 ihandle(unit)= -1"), std::string::npos)
        << t.platform.out.str();
}

TEST(RecordFormUnits, FormattedListingUnit) {
    TestServices t;
    t.unit_files[6] = "RESULTS.LST";
    UOPEN(6, 'W', 'F');
    EXPECT_EQ(UNITHD.ihandle[6], 0);
    EXPECT_EQ(UNITHD.form[6], 'F');
    // Four values meet a format for three, so the format starts again on a new record: the 4
    // stands after one blank and in a field of five.
    write_unit(6, "(1X,3I5)", {1, 2, 3, 4});
    UCLOSE(6, 'K');
    EXPECT_EQ(t.platform.files.contents("RESULTS.LST"), "     1    2    3\r\n     4\r\n");
    EXPECT_EQ(t.allocations[6], 0);
}

TEST(RecordFormUnits, MissingFileEndsTheProcessWithAReport) {
    TestServices t;
    t.unit_files[20] = "ABSENT.DAT";
    // Mode 'R' asks for an existing file, so the connection fails and the facility's error routine
    // ends the process; UOPEN does not return.
    EXPECT_EQ(stop_code_of([] { UOPEN(20, 'R', 'F'); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "0***E* FLM113 --- <252> 20");
    // The file and the system's reason, on the console and in the listing.
    const std::string reason = "<262>ABSENT.DAT (" + std::string(std::strerror(ENOENT)) + ")";
    EXPECT_EQ(t.longs, (std::vector<std::string>{"0:" + reason, "6:" + reason}));
    EXPECT_NE(t.platform.out.str().find("<45>"), std::string::npos);
}

TEST(RecordFormUnits, FailedRecordWriteIsReported) {
    TestServices t;
    t.unit_files[30] = "OUT.DAT";
    UOPEN(30, 'W', 'U');
    // Planned after the open, so that the record written below meets the fault.
    t.platform.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    std::uint8_t bytes[2] = {1, 2};
    // The record is written straight through the platform, so the report comes from the error
    // routine UINIT installs. It names unit 30 itself, unlike a stream unit's failure.
    EXPECT_EQ(stop_code_of([&] { PLATFORM.units.write_unformatted(30, bytes); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "0***E* FLM112 --- WRITE<251> 30");
    ASSERT_FALSE(t.longs.empty());
    EXPECT_EQ(t.longs.back(), "6:<262>OUT.DAT (" + std::string(std::strerror(ENOSPC)) + ")");
}

TEST(RecordFormUnits, FailingListingIsReportedOnTheConsole) {
    TestServices t;
    t.unit_files[6] = "RESULTS.LST";
    UOPEN(6, 'W', 'F');
    // Writes fail from the first one on, so a report sent to the listing would fail as well; the
    // empty listing below shows that none was tried.
    t.platform.files.faults.fail_from(FaultCall::Write, 1, ENOSPC);
    EXPECT_EQ(stop_code_of([] { PLATFORM.units.write_record(6, "line"); }), kExitFatal);
    EXPECT_NE(t.platform.out.str().find("0***E* FLM112 --- WRITE<251> 6"), std::string::npos);
    EXPECT_TRUE(t.listing.empty());
}

}  // namespace
}  // namespace korva
