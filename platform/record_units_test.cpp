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
#include "platform/testing/line_end_cases.h"

namespace korva {
namespace {

// Reads are allowed as well as writes, so a test can read back through the same unit what it has
// just written. Replace empties an existing file at the connect, so a test that needs earlier
// content kept must change the status before connecting.
UnitSpec writing(UnitForm form, UnitAccess access = UnitAccess::Sequential) {
    UnitSpec spec;
    spec.action = UnitAction::ReadWrite;
    spec.status = UnitStatus::Replace;
    spec.form = form;
    spec.access = access;
    return spec;
}

// The remaining fields keep their defaults: Read, Old and Sequential. A connect with this spec
// therefore needs a file that exists, and answers ENOENT when there is none.
UnitSpec reading(UnitForm form) {
    UnitSpec spec;
    spec.form = form;
    return spec;
}

// Copies the whole string, zero bytes included. A literal passed directly is converted up to its
// first zero byte, so data with zeros inside needs a std::string built with an explicit length.
std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RecordUnits, FormattedRecordsEndInCrLfAndKeepTrailingBlanks) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    ASSERT_EQ(units.connect(6, "LIST.LST", writing(UnitForm::Formatted)), 0);
    units.write_record(6, "1TITLE  ");
    units.write_record(6, "");
    units.close(6, false);
    // The two trailing blanks stay in front of the line end, and the empty record is a bare CR LF:
    // 8 + 2 + 2 = 12 bytes.
    EXPECT_EQ(scope.files.contents("LIST.LST"), "1TITLE  \r\n\r\n");
}

TEST(RecordUnits, FormattedReadsAcceptCrLfAndLf) {
    PlatformScope scope;
    // One file with three endings: CR LF, LF alone, and a last line with no line end. The last
    // line still counts as a full record, so End comes at the fourth read and not together with
    // "last".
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

// The lines of bytes as formatted records, until the end.
std::vector<std::string> formatted_records(const std::string& bytes) {
    PlatformScope scope;
    scope.files.put("IN.TXT", bytes);
    std::vector<std::string> lines;
    // The failure is returned as a line, because an empty list would look like the correct result
    // for a file without records. The unit is left connected, so each call relies on its own
    // PlatformScope to find unit 51 free.
    if (PLATFORM.units.connect(51, "IN.TXT", reading(UnitForm::Formatted)) != 0) return {"no open"};
    for (std::string line; PLATFORM.units.read_record(51, line) == IoResult::Ok;)
        lines.push_back(line);
    return lines;
}

TEST(RecordUnits, FormattedRecordsEndAsEveryTextLineOfTheSystemEnds) {
    // This repeats a size that belongs to the reader. If the reader's chunk changes, change it
    // here too: the shifted cases would otherwise still pass but no longer meet the edge of a
    // read.
    constexpr std::size_t kReadChunk = 4096;  // the bytes a formatted read fetches at a time
    for (const testing::LineEndCase& c : testing::line_end_cases()) {
        EXPECT_EQ(formatted_records(c.bytes), c.lines) << c.label;
        // Moves the case across the edge of a read one byte at a time. With shift 0 it starts a
        // new read at offset 4096. With shift 1 its first byte, at offset 4095, is the last of the
        // read before, so a CR and its LF can arrive in different reads.
        for (std::size_t shift = 0; shift < testing::kBlockShifts; ++shift) {
            const testing::LineEndCase at_boundary =
                testing::after_first_line(c, kReadChunk - shift);
            EXPECT_EQ(formatted_records(at_boundary.bytes), at_boundary.lines)
                << c.label << ", its first " << shift << " bytes last in a read";
        }
    }
}

TEST(RecordUnits, AFileWithoutLineEndsIsReadAsOneBoundedRecord) {
    PlatformScope scope;
    // A line of 3 MiB is longer than a record may become. The read returns the first 1,048,576
    // bytes as Ok, and the other 2 MiB are dropped up to the LF, so the following read starts at
    // "next" and not in the middle of the long line.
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
    // An empty record must come back as Ok with no bytes. A caller can tell it from the end of the
    // file by the result alone, not by the length of the record.
    units.write_unformatted(49, {});
    units.write_unformatted(49, bytes(std::string(5000, 'z')));
    units.close(49, false);
    // On disk a record is its byte count in four bytes, low byte first, then the data, then the
    // same count again: 4 + 4 + 4 = 12 bytes for "ABCD". The expected string is given its length
    // because the counts contain zero bytes.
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
    // The octal escape \10 is a count of 8, but three bytes follow it, which makes 7 bytes in all.
    // The result has to be Error, since End would let a cut file pass for a complete one.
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
    // The first write sets the record length even though it is record 2: four bytes here, so
    // record 2 starts at offset 4. Record 1, written later with two bytes, is filled up to four
    // with zeros.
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
    // The Replace set by writing() would empty the log at the connect and leave nothing to append
    // to.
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
    // The file is stored in lower case and connected in upper case, so the lookup ignores case.
    // name() then gives the spelling used in the connect, while full_name() gives that of the
    // stored file.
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
    // The file exists under its lower-case name, so New is refused here as well. The refused
    // connect leaves unit 12 unconnected.
    EXPECT_EQ(units.connect(12, "KORPARM.TMP", fresh), EEXIST);
    EXPECT_EQ(units.close(13, false), EBADF);
}

TEST(RecordUnits, FailedWriteGoesToTheHandlerAndStops) {
    PlatformScope scope;
    int seen_unit = 0, seen_error = 0;
    // The handler returns normally, yet the write still ends in ProcessStopped. The stop therefore
    // does not depend on the handler, which can confine itself to reporting.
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
    // No io_error handler is set in this test, so this looks at the platform's own report, which
    // must contain the unit number.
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
    // The text ends in a plain LF, unlike a record written through a unit, which ends in CR LF.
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
    // A rewind is another operation on the unit, so it must send the held lines first. Without
    // that the read below would find an empty file.
    units.rewind(3);
    std::string line;
    ASSERT_EQ(units.read_record(3, line), IoResult::Ok);
    EXPECT_EQ(line, "one");
    // A block's worth goes out on its own; the rest when the unit closes.
    const std::string wide(1000, 'x');
    ASSERT_EQ(units.connect(4, "WIDE.TXT", writing(UnitForm::Formatted)), 0);
    units.gather_writes(4);
    for (int k = 0; k < 100; ++k) units.write_record(4, wide);
    // The 100 records make 100,200 bytes. Before the close the test asks just that something has
    // gone out, so it does not depend on the block size; the exact total is checked after the
    // close.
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
    // The write_record above has already returned without an error because its line was merely
    // held. The fault meets the block when the close sends it, and the failure goes to the handler
    // instead of coming back as the close's return value.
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

// A direct unit of 1000-byte records, connected for reading and writing.
void connect_direct(int unit, const char* name) {
    // With the length given here, records have their size before the first write. A failed ASSERT
    // in this helper returns from the helper alone, so the calling test goes on.
    UnitSpec spec = writing(UnitForm::Unformatted, UnitAccess::Direct);
    spec.record_length = 1000;
    ASSERT_EQ(PLATFORM.units.connect(unit, name, spec), 0);
}

// Record k of the direct tests: 1000 bytes of one letter, a different one for each neighbour.
std::string text_of(int k, char first = 'a') {
    // Record 1 is all 'b', record 25 all 'z' and record 26 all 'a', so records 26 apart look
    // alike. Passing 'A' as first gives a rewritten record a different text from the original:
    // record 3 changes from 'd' to 'D'.
    return std::string(1000, static_cast<char>(first + k % 26));
}
std::vector<std::uint8_t> record_of(int k, char first = 'a') { return bytes(text_of(k, first)); }

// Some tests call this for the read alone, to move the unit or its window, and drop the text. The
// buffer size must match the record length set in connect_direct.
std::string direct_record(int unit, int k) {
    std::vector<std::uint8_t> got(1000);
    EXPECT_EQ(PLATFORM.units.read_direct(unit, k, got), IoResult::Ok) << "record " << k;
    return std::string(got.begin(), got.end());
}

TEST(RecordUnits, GatheredDirectRecordsWrittenInOrderGoOutInBlocks) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    connect_direct(30, "ISR01");
    units.gather_writes(30);
    // A reference to the live counters, so each later look at it sees the calls made up to that
    // moment.
    const FaultTable& calls = scope.files.faults;
    for (int k = 1; k <= 100; ++k) units.write_direct(30, k, record_of(k));
    // 65 records fill a block; the rest is held until the unit needs the file.
    EXPECT_EQ(calls.calls(FaultCall::Write), 1);
    EXPECT_EQ(scope.files.contents("ISR01").size(), 65000u);
    // Records 66-100 are still held at this point, so the read has to send them before it can find
    // record 100.
    EXPECT_EQ(direct_record(30, 100), text_of(100));
    EXPECT_EQ(scope.files.contents("ISR01").size(), 100000u) << "held records go out before a read";
    // A record written out of order sends what is held first, then goes where it belongs.
    units.write_direct(30, 101, record_of(101));
    units.write_direct(30, 3, record_of(3, 'A'));
    // Record 102 does not follow record 3, the one written last, so the order breaks a second
    // time. The three reads below check that each record landed in its own place.
    units.write_direct(30, 102, record_of(102));
    EXPECT_EQ(direct_record(30, 3), text_of(3, 'A'));
    EXPECT_EQ(direct_record(30, 101), text_of(101));
    EXPECT_EQ(direct_record(30, 102), text_of(102));
    units.write_direct(30, 103, record_of(103));
    EXPECT_EQ(units.close(30, false), 0);
    EXPECT_EQ(scope.files.contents("ISR01").size(), 103000u) << "the close sends what is held";
}

// A held block that the file refuses is a failed write of the unit, reported by whatever sends
// it, and the records are not in the file.
TEST(RecordUnits, AFailedGatheredDirectBlockIsAWriteFailureOfTheUnit) {
    // The ways to force a held block out. The lambdas capture nothing, as a plain function pointer
    // requires, so they reach the unit through PLATFORM and the fixed number 30. Record 1 does not
    // follow the held record 3, so writing it sends the block, and the close does so even though
    // it is asked to delete the file.
    struct Row {
        const char* label;
        void (*send)();
    } rows[] = {
        {"a read", [] { direct_record(30, 1); }},
        {"a write elsewhere", [] { PLATFORM.units.write_direct(30, 1, record_of(1)); }},
        {"the close", [] { PLATFORM.units.close(30, true); }},
        {"a cut", [] { PLATFORM.units.end_file(30); }},
    };
    for (const Row& row : rows) {
        PlatformScope scope;
        // Starts as something other than Write, so a handler that was not called cannot pass the
        // check below.
        IoOperation seen_operation = IoOperation::Open;
        int seen_unit = 0, seen_error = 0;
        PLATFORM.io_error = [&](IoOperation operation, int unit, int error) {
            seen_operation = operation;
            seen_unit = unit;
            seen_error = error;
        };
        connect_direct(30, "ISR01");
        PLATFORM.units.gather_writes(30);
        // Three records are 3,000 bytes, far short of a block, so nothing has reached the file
        // when the fault is set.
        for (int k = 1; k <= 3; ++k) PLATFORM.units.write_direct(30, k, record_of(k));
        scope.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
        EXPECT_THROW(row.send(), ProcessStopped) << row.label;
        // The operation reported is the write that failed, not the read, close or cut that caused
        // the block to be sent.
        EXPECT_EQ(seen_operation, IoOperation::Write) << row.label;
        EXPECT_EQ(seen_unit, 30) << row.label;
        EXPECT_EQ(seen_error, ENOSPC) << row.label;
        EXPECT_EQ(scope.files.contents("ISR01"), "") << row.label;
    }
}

TEST(RecordUnits, StopWritesWhatADirectUnitGathered) {
    PlatformScope scope;
    connect_direct(30, "ISR01");
    PLATFORM.units.gather_writes(30);
    PLATFORM.units.write_direct(30, 1, record_of(1));
    PLATFORM.units.write_direct(30, 2, record_of(2));
    // A stop with the fatal code must send the held records too, just as the normal stop does for
    // a formatted unit.
    EXPECT_THROW(process_stop(kExitFatal), ProcessStopped);
    EXPECT_EQ(scope.files.contents("ISR01").size(), 2000u);
}

// Records read in order, or some of each group in order, come in windows of many records; a
// record written meanwhile is read back as written, and a read backward gets its record alone.
TEST(RecordUnits, DirectReadsForwardComeInWindowsThatFollowTheWrites) {
    PlatformScope scope;
    RecordUnits& units = PLATFORM.units;
    connect_direct(30, "ISR01");
    for (int k = 1; k <= 300; ++k) units.write_direct(30, k, record_of(k));
    const FaultTable& calls = scope.files.faults;
    // The tests below compare differences from a starting count, so reads made earlier do not
    // matter. For the 300 records, four windows of 65 cover 260 and a fifth brings the last 40.
    const std::int64_t reads_before = calls.calls(FaultCall::Read);
    for (int k = 1; k <= 300; ++k)
        EXPECT_EQ(direct_record(30, k), text_of(k));
    // Windows of 65 records; the last one ends with the file.
    EXPECT_EQ(calls.calls(FaultCall::Read) - reads_before, 5);

    const std::string rewritten(1000, '#');
    direct_record(30, 10);  // backward: record 10 alone
    direct_record(30, 11);  // forward: 11-75 in the window
    // Records 20 and 21 lie inside the window 11-75, so a write must change the window as well as
    // the file; otherwise the reads below would return the old text.
    units.write_direct(30, 20, std::vector<std::uint8_t>(rewritten.begin(), rewritten.end()));
    units.write_direct(30, 21, bytes("short"));  // padded with zero bytes in the window too
    const std::int64_t reads = calls.calls(FaultCall::Read);
    EXPECT_EQ(direct_record(30, 20), rewritten);
    EXPECT_EQ(direct_record(30, 21), "short" + std::string(995, '\0'));
    EXPECT_EQ(calls.calls(FaultCall::Read), reads) << "served by the window";
    EXPECT_EQ(direct_record(30, 5), text_of(5));  // backward: alone, and the window stays
    EXPECT_EQ(direct_record(30, 75), text_of(75));
    EXPECT_EQ(calls.calls(FaultCall::Read), reads + 1);
    // Two of every seven records, the later one first: the window starts after the record read
    // last, so it holds the earlier record too; a read for every 65 records.
    const std::int64_t sparse_reads = calls.calls(FaultCall::Read);
    // The windows are 76-140, 133-197, 189-253 and 245-300. For example, after record 132 the next
    // read is 142, which is beyond 140, so the new window starts at 133 and also holds record 139,
    // read right after it.
    for (int k = 76; k <= 290; k += 7) {
        EXPECT_EQ(direct_record(30, k + 3), text_of(k + 3));
        EXPECT_EQ(direct_record(30, k), text_of(k));
    }
    EXPECT_EQ(calls.calls(FaultCall::Read) - sparse_reads, 4);
    EXPECT_EQ(direct_record(30, 2), text_of(2));
    // The unit stands past the record read last, not past the window: a cut there leaves
    // records 1-4, and the window is not read from again.
    direct_record(30, 3);
    // An empty buffer takes no data, but the read still succeeds and moves the unit past record 4,
    // which is where the cut is made.
    ASSERT_EQ(units.read_direct(30, 4, {}), IoResult::Ok);
    units.end_file(30);
    EXPECT_EQ(scope.files.contents("ISR01").size(), 4000u);
    std::vector<std::uint8_t> got(1000);
    // Record 5 existed before the cut and may have been fetched along with record 3. It must now
    // give Error, so the cut has to apply to the window as well as to the file.
    EXPECT_EQ(units.read_direct(30, 5, got), IoResult::Error);
    EXPECT_EQ(direct_record(30, 4), text_of(4));
}

}  // namespace
}  // namespace korva
