// Files by definition name: the record length an input file gets, padding and cutting of
// records, the refusal of records longer than the caller's buffer, and writing records.
#include "engine/core/dd_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/testing/service_fixture.h"
#include "engine/core/unit_table.h"
#include "engine/files/file_manager.h"
#include "platform/platform.h"

namespace korva {
namespace {

using namespace std::literals;

using testing::ServiceFixture;

class DdFiles : public ServiceFixture {
protected:
    DdFiles() { UNITAB = UnitabRecord{}; }
    // Opens bytes as the variable-length input file DATAIN (records of at most 80).
    void open_bytes(DdfcbRecord& fcb, const std::string& bytes) {
        put_bytes("/mem/in.dat", bytes);
        define("DATAIN", "/mem/in.dat");
        open_input(fcb, 80, 3);
    }
    // The last n printed lines (fewer when fewer were printed).
    std::vector<std::string> last_printed(size_t n) {
        const std::vector<std::string> printed = printed_messages();
        return {printed.end() - std::ptrdiff_t(std::min(n, printed.size())), printed.end()};
    }
    // What a last line without its line end prints before the stop: the message, the command
    // that mends the file, and the file's name.
    static std::vector<std::string> line_end_stop(const std::string& file) {
        return {formatted(230), formatted(482), as_printed(message_text(483) + file)};
    }
    // What a byte no text holds prints before the stop: the byte and its place, the file's name.
    static std::vector<std::string> foreign_byte_stop(const std::string& file, int32_t line,
                                                      int32_t byte, int32_t column) {
        return {formatted(270, {line, byte, column}), as_printed(message_text(271) + file)};
    }
    // Defines name for path with the given definition record length.
    void define(std::string_view name, std::string_view path, int32_t reclen = 0) {
        int32_t ierr = -1;
        DEFDD(name, path, reclen, 0, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void open_input(DdfcbRecord& fcb, int32_t maximum, int32_t kind = 1) {
        int32_t reclen = -1;
        DDOPEN("DATAIN"sv, fcb, maximum, reclen, kind, 1);
        opened_length = reclen;
        opened_maximum = maximum;
    }
    // The record length fixed on the longest line of a file of bytes, for cases of
    // records_per_case records, with a maximum of 200; label names a failure.
    void expect_fixed_length(const char* label, const std::string& bytes, int32_t records_per_case,
                             int32_t length) {
        put_bytes("/mem/t.dat", bytes);
        UNITAB = UnitabRecord{};
        define("DATAIN", "/mem/t.dat");
        DdfcbRecord fcb;
        open_input(fcb, 200);
        EXPECT_EQ(opened_length, 200) << label;
        EXPECT_EQ(fix_longest_line_length(fcb, records_per_case), length) << label;
        EXPECT_EQ(fcb.maximum, length) << label;
        DDCLOSE(fcb);
    }
    int32_t opened_length = 0;
    int32_t opened_maximum = 0;
};

TEST_F(DdFiles, FixedRecordsPaddedAndCut) {
    put_crlf("/mem/in.dat", {std::string(80, 'a'), std::string(60, 'b'), std::string(100, 'c')});
    define("DATAIN", "/mem/in.dat");
    DdfcbRecord fcb;
    open_input(fcb, 80);
    EXPECT_EQ(opened_length, 80);
    EXPECT_EQ(opened_maximum, 80);
    EXPECT_EQ(fcb.state, '1');

    std::string buffer(80, '#');
    int32_t length = 0, end = -1;
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 80);
    EXPECT_EQ(end, 0);
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 80);
    EXPECT_EQ(buffer, std::string(60, 'b') + std::string(20, ' '));
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 80);
    EXPECT_EQ(buffer, std::string(80, 'c'));
    EXPECT_EQ(printed_messages(), (std::vector<std::string>{formatted(231, {3})}));
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(length, 0);
    DDCLOSE(fcb);
    EXPECT_EQ(fcb.state, '0');
    EXPECT_EQ(UNITAB.ustat[0], 0);
}

TEST_F(DdFiles, FirstLineLongerThanMaximumStops) {
    put_crlf("/mem/in.dat", {std::string(80, 'a')});
    define("DATAIN", "/mem/in.dat");
    DdfcbRecord fcb;
    expect_stop([&] { open_input(fcb, 70); });
    std::vector<std::string> printed = printed_messages();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], formatted(228, {80, 70}));
    EXPECT_EQ(printed[1], as_printed(message_text(229) + "/mem/in.dat"));
}

TEST_F(DdFiles, DefinitionLengthAboveMaximumIsRefused) {
    // Without the check the 120-character records would be stored into an 80-character buffer.
    put_crlf("/mem/in.dat", {std::string(120, 'a')});
    define("DATAIN", "/mem/in.dat", 120);
    DdfcbRecord fcb;
    expect_stop([&] { open_input(fcb, 80); });
    EXPECT_EQ(printed_messages().at(0), formatted(228, {120, 80}));
}

TEST_F(DdFiles, DefinitionLengthWithinMaximumIsUsed) {
    put_crlf("/mem/in.dat", {"short"});
    define("DATAIN", "/mem/in.dat", 40);
    DdfcbRecord fcb;
    open_input(fcb, 80);
    EXPECT_EQ(opened_length, 40);
    EXPECT_EQ(opened_maximum, 40);
    std::string buffer(80, '#');
    int32_t length = 0, end = 0;
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(buffer, "short" + std::string(35, ' ') + std::string(40, '#'));
}

TEST_F(DdFiles, EmptyFileTakesMaximum) {
    put_bytes("/mem/in.dat", "");
    define("DATAIN", "/mem/in.dat");
    DdfcbRecord fcb;
    open_input(fcb, 80);
    EXPECT_EQ(opened_length, 80);
    std::string buffer(80, '#');
    int32_t length = -1, end = 0;
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(length, 0);
}

TEST_F(DdFiles, VariableRecordsKeepTheirLength) {
    put_crlf("/mem/in.dat", {std::string(30, 'l'), std::string(12, 's')});
    define("DATAIN", "/mem/in.dat");
    DdfcbRecord fcb;
    open_input(fcb, 80, 3);
    std::string buffer(80, '#');
    int32_t length = 0, end = 0;
    DDREAD(fcb, buffer, length, end);
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 12);
    // Only the line just read counts, not what the longer line before left.
    EXPECT_EQ(buffer, std::string(12, 's') + std::string(18, 'l') + std::string(50, '#'));
}

// A tab and an empty line raise their facts in the control record, which stay raised until the
// reader clears them: a case of several records learns of a tab in any of them.
TEST_F(DdFiles, TabsAndEmptyLinesAreKeptUntilCleared) {
    DdfcbRecord fcb;
    open_bytes(fcb, "ab\r\na\tb\r\ncd\n\r\nef\r\n");
    std::string buffer(80, ' ');
    int32_t length = 0, end = 0;
    struct Facts {
        bool clear_first;
        bool tab, empty;
    };
    for (const Facts& f : {Facts{true, false, false}, Facts{true, true, false},
                           Facts{false, true, false}, Facts{false, true, true},
                           Facts{true, false, false}}) {
        if (f.clear_first) fcb.tab_read = fcb.empty_read = false;
        DDREAD(fcb, buffer, length, end);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(fcb.tab_read, f.tab);
        EXPECT_EQ(fcb.empty_read, f.empty);
    }
    DDCLOSE(fcb);
}

TEST_F(DdFiles, LastLineWithoutLineEndStops) {
    DdfcbRecord fcb;
    open_bytes(fcb, "first\r\nlast");
    std::string buffer(80, ' ');
    int32_t length = 0, end = 0;
    DDREAD(fcb, buffer, length, end);
    expect_stop([&] { DDREAD(fcb, buffer, length, end); });
    EXPECT_EQ(last_printed(3), line_end_stop("/mem/in.dat"));
}

// One record as DDREAD leaves it: the caller's whole buffer, the length and the end flag.
struct RecordRead {
    std::string buffer;
    int32_t length;
    int32_t end;
};

struct RecordCase {
    const char* label;
    std::string bytes;
    std::vector<RecordRead> reads;  // in order, each into the buffer as the last one left it
    int32_t stop_message = 0;       // fatal message of the read after them, 0 none
    struct {
        int32_t kind = 1;     // 1 fixed, 3 variable
        int32_t defined = 4;  // the definition's record length, 0 none
        int32_t maximum = 4;  // also the caller's buffer size, filled with '#'
    } file = {};
};

TEST_F(DdFiles, RecordsAsTheLineReaderEndsThem) {
    const std::string x511(511, 'x');
    const std::string pad9(9, ' ');
    const RecordCase cases[] = {
        {"an LF alone ends a record",
         "ab\ncd\r\n",
         {{"ab  ", 4, 0}, {"cd  ", 4, 0}, {"cd  ", 0, 1}}},
        {"variable records ended by LF alone leave the rest of the buffer",
         "abc\ndef\n",
         {{"abc#####", 3, 0}, {"def#####", 3, 0}, {"def#####", 0, 1}},
         0,
         {3, 0, 8}},
        {"a tab is expanded in the record", "a\tb\r\n", {{"a       b   ", 12, 0}}, 0, {1, 12, 12}},
        {"a tab that crosses the maximum is cut with the record",
         "abcdefgh\tzz\r\n",
         {{"abcdefgh  ", 10, 0}},
         0,
         {1, 10, 10}},
        {"character 26 inside a line ends the record and the file",
         "ab\x1a"
         "cd\r\n",
         {{"ab  ", 4, 0}, {"ab  ", 0, 1}}},
        {"character 26 opening a line is the end and leaves the buffer",
         "abc\r\n\x1arest\r\n",
         {{"abc ", 4, 0}, {"abc ", 0, 1}}},
        {"an empty line is a blank record", "\r\nab\r\n", {{"    ", 4, 0}, {"ab  ", 4, 0}}},
        {"CR LF split across a block is one line end",
         x511 + "\r\nnext\r\n",
         {{x511 + pad9, 520, 0}, {"next" + std::string(516, ' '), 520, 0}},
         0,
         {1, 520, 520}},
        {"after a line ended by LF alone, a last line without end is refused",
         "first\r\nab\ncd",
         {{"first ", 6, 0}, {"ab    ", 6, 0}},
         230,
         {1, 6, 6}},
        {"a NUL is a byte no text holds, told with its place", "a\0b\r\n"s, {}, 270},
        {"a NUL in the line after one ended by LF", "a\nb\0c\r\n"s, {{"a   ", 4, 0}}, 270},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.label);
        clear_listing();
        put_bytes("/mem/r.dat", c.bytes);
        UNITAB = UnitabRecord{};
        define("DATAIN", "/mem/r.dat", c.file.defined);
        DdfcbRecord fcb;
        open_input(fcb, c.file.maximum, c.file.kind);
        std::string buffer(static_cast<size_t>(c.file.maximum), '#');
        for (const RecordRead& r : c.reads) {
            int32_t length = -1, end = -1;
            DDREAD(fcb, buffer, length, end);
            EXPECT_EQ(buffer, r.buffer);
            EXPECT_EQ(length, r.length);
            EXPECT_EQ(end, r.end);
        }
        if (c.stop_message != 0) {
            int32_t length = -1, end = -1;
            expect_stop([&] { DDREAD(fcb, buffer, length, end); });
            if (c.stop_message == 230) {
                EXPECT_EQ(last_printed(3), line_end_stop("/mem/r.dat"));
            } else {
                // The NUL stands in column 2 of the line after those read.
                const int32_t line = static_cast<int32_t>(c.reads.size()) + 1;
                EXPECT_EQ(last_printed(2), foreign_byte_stop("/mem/r.dat", line, 0, 2));
            }
        }
        DDCLOSE(fcb);
    }
}

TEST_F(DdFiles, RecordLongerThanACallersShortBufferStaysInsideIt) {
    // The record length is 10 but the caller's buffer holds 6: nothing is stored past it.
    put_crlf("/mem/in.dat", {"abcdefghijkl", "ab"});
    define("DATAIN", "/mem/in.dat", 10);
    DdfcbRecord fcb;
    open_input(fcb, 12);
    std::string storage(9, '#');
    TextRef buffer(storage.data(), 6);
    int32_t length = 0, end = 0;
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(storage, "abcdef###");
    DDREAD(fcb, buffer, length, end);
    EXPECT_EQ(storage, "ab    ###");
}

// A record length left open is fixed to the longest line's on request (a caller that lays
// records out end to end), measured as the reader reads the lines.
TEST_F(DdFiles, MeasuresTheLongestLineAsTheReaderReadsIt) {
    struct Case {
        const char* label;
        std::string bytes;
        int32_t length;
    };
    const std::vector<Case> cases = {
        {"eight characters and a tab", "abcdefgh\tx\r\n", 17},
        {"seven characters and a tab", "abcdefg\t\r\n", 8},
        {"a first line shorter than the others", "1\r\n2 15\r\n3 27\r\n", 4},
        {"a first line shorter than the others, LF", "1\n2 15\n3 27\n", 4},
        {"an empty first line", "\r\nabc\r\n", 3},
        {"a tab in a later line", "a\r\nabcdefgh\tx\r\n", 17},
        {"a byte-order mark is no column", "\xEF\xBB\xBF" "abc\r\nab\r\n", 3},
        {"lines after an end-of-file mark are not data", "ab\r\n\x1a" "longer\r\n", 2},
        {"a mark inside a line ends the file there", "abc\x1a" "defgh\r\nlonger line\r\n", 3},
        {"lone LF ends the line", "abc\nrest\r\n", 4},
        {"a run longer than a vector, and a control byte counts one",
         "ab\r\n" + std::string(40, 'x') + "\x01" "yy\r\n", 43},
        {"a line longer than the maximum takes the maximum", "ab\r\n" + std::string(300, 'x') + "\r\n",
         200},
        // The reader ends its first record at the lone CR, so the record length ends there too.
        {"lone CR ends the line", "ab\rc\r\n", 2},
        {"CR CR LF ends the line at the first CR", "abc\r\r\nd\r\n", 3},
    };
    for (const Case& c : cases) expect_fixed_length(c.label, c.bytes, 1, c.length);
}

// With several records per case a record left open is a card of 80 columns at least, so that
// trimmed lines keep a later record's fields where the dictionary gives them.
TEST_F(DdFiles, RecordsOfACaseAreACardAtLeast) {
    struct Case {
        const char* label;
        std::string bytes;
        int32_t records_per_case;
        int32_t length;
    };
    const std::vector<Case> cases = {
        {"trimmed lines of two records", "1\r\n2 15\r\n", 2, 80},
        {"trimmed lines of one record", "1\r\n2 15\r\n", 1, 4},
        {"lines longer than a card", std::string(90, 'x') + "\r\nab\r\n", 2, 90},
        {"a line longer than the maximum takes the maximum", "ab\r\n" + std::string(300, 'x') + "\r\n", 3, 200},
        {"a file of empty lines keeps the maximum", "\r\n\r\n", 2, 200},
    };
    for (const Case& c : cases) expect_fixed_length(c.label, c.bytes, c.records_per_case, c.length);
}

// A record length left open is no line's: every line is read as long as it is, up to the
// maximum, padded to it; only a line past the maximum is cut, with the warning. Fitted to the
// columns a caller's fields reach, a line is kept up to them, and still cut only past the
// maximum.
TEST_F(DdFiles, ARecordLengthLeftOpenReadsEachLineAsLongAsItIs) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        int32_t fitted;  // 0: not fitted
        std::vector<std::string> records;  // the records read, each as long as the record length
        std::vector<int16_t> text_lengths;
        bool cut;        // the warning of a cut line
    };
    const std::vector<std::string> lines = {"1", "2 15", std::string(12, 'x'), ""};
    const std::string ten_blanks(10, ' ');
    const std::vector<Case> cases = {
        {"open", lines, 0, {"1" + std::string(9, ' '), "2 15      ", std::string(10, 'x'), ten_blanks},
         {1, 4, 10, 0}, true},
        {"fitted to 3 columns", lines, 3, {"1  ", "2 1", "xxx", "   "}, {1, 3, 3, 0}, true},
        {"fitted to 3 columns, no line past the maximum", {"1", "2 15"}, 3, {"1  ", "2 1"},
         {1, 3}, false},
        {"fitted past the maximum", lines, 40, {"1" + std::string(9, ' '), "2 15      ",
                                                std::string(10, 'x'), ten_blanks},
         {1, 4, 10, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        put_crlf("/mem/in.dat", c.lines);
        UNITAB = UnitabRecord{};
        define("DATAIN", "/mem/in.dat");
        DdfcbRecord fcb;
        open_input(fcb, 10);
        EXPECT_EQ(opened_length, 10);
        EXPECT_TRUE(fcb.measured);
        if (c.fitted > 0) fit_record_length(fcb, c.fitted);
        const size_t n = size_t(fcb.record_length);
        for (size_t r = 0; r < c.records.size(); ++r) {
            std::string buffer(n, '#');
            int32_t length = 0, end = 0;
            DDREAD(fcb, buffer, length, end);
            EXPECT_EQ(end, 0);
            EXPECT_EQ(length, int32_t(n));
            EXPECT_EQ(buffer, c.records[r]) << r;
            EXPECT_EQ(fcb.text_length, c.text_lengths[r]) << r;
        }
        EXPECT_EQ(printed_messages(), c.cut ? std::vector<std::string>{formatted(231, {3})}
                                            : std::vector<std::string>{});
        DDCLOSE(fcb);
        clear_listing();
    }
}

// A record length left open costs no pass over the file: the open reads the block of the first
// line alone, and the records then come block by block, each block read once. Fixing the length
// to the longest line is what reads the file through.
TEST_F(DdFiles, ARecordLengthLeftOpenReadsTheFileOnce) {
    constexpr int32_t kBlocks = 4;
    constexpr int32_t kLineBytes = 64;  // 62 characters and CR LF
    const std::vector<std::string> lines(size_t(kBlocks * kFileBlock / kLineBytes),
                                         std::string(kLineBytes - 2, 'a'));
    put_crlf("/mem/in.dat", lines);
    define("DATAIN", "/mem/in.dat");
    const FaultTable& faults = PLATFORM.files->faults;
    const int64_t before = faults.calls(FaultCall::Read);
    DdfcbRecord fcb;
    open_input(fcb, 80);
    EXPECT_EQ(faults.calls(FaultCall::Read) - before, 1) << "the first line's block";
    std::string buffer(80, '#');
    int32_t length = 0, end = 0, records = 0;
    for (DDREAD(fcb, buffer, length, end); end == 0; DDREAD(fcb, buffer, length, end)) ++records;
    EXPECT_EQ(records, int32_t(lines.size()));
    // Each block once, and the read that finds the end.
    EXPECT_EQ(faults.calls(FaultCall::Read) - before, 1 + kBlocks + 1);
    FREWIND(fcb.slot);
    const int64_t scanned = faults.calls(FaultCall::Read);
    EXPECT_EQ(fix_longest_line_length(fcb, 1), kLineBytes - 2);
    EXPECT_EQ(faults.calls(FaultCall::Read) - scanned, kBlocks + 1);
    DDCLOSE(fcb);
}

TEST_F(DdFiles, WritesFixedAndVariableRecords) {
    define("DATAOUT", "/mem/out.dat");
    DdfcbRecord fcb;
    int32_t maximum = 10, reclen = 0;
    DDOPEN("DATAOUT"sv, fcb, maximum, reclen, 1, 0);
    DDWRITE(fcb, "abc"sv, 3);  // fixed: always the record length, blank-padded
    DDWRIT2(fcb, "0123456789"sv, 2);
    DDCLOSE(fcb);
    EXPECT_EQ(contents("/mem/out.dat"), "abc       \r\n0123456789");

    DDOPEN("DATAOUT"sv, fcb, maximum, reclen, 3, 0);
    DDWRITE(fcb, "abcdef"sv, 4);
    expect_stop([&] { DDWRITE(fcb, "abcdef"sv, 11); });
    EXPECT_EQ(printed_messages().back(), formatted(233));
}

TEST_F(DdFiles, WritingClosedOrInputFileStops) {
    put_crlf("/mem/in.dat", {"x"});
    define("DATAIN", "/mem/in.dat");
    DdfcbRecord closed;
    closed.unit = 4;
    expect_stop([&] { DDWRITE(closed, "x"sv, 1); });
    EXPECT_EQ(printed_messages().back(), formatted(232, {4}));

    DdfcbRecord fcb;
    open_input(fcb, 80);
    clear_listing();
    expect_stop([&] { DDWRITE(fcb, "x"sv, 1); });
    std::vector<std::string> printed = printed_messages();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], formatted(234));
    EXPECT_EQ(printed[1], as_printed(message_text(235) + "/mem/in.dat"));
}

TEST_F(DdFiles, BadOpenArgumentsStop) {
    struct Case {
        const char* label;
        std::string_view name;
        int32_t maximum, kind, direction;
        std::string message;
    };
    define("DATAIN", "/mem/in.dat");
    const std::vector<Case> cases = {
        {"blank name", "        ", 80, 1, 1, formatted(219)},
        {"direction", "DATAIN", 80, 1, 4, formatted(220, {4})},
        {"kind", "DATAIN", 80, 8, 1, formatted(221, {8})},
        {"maximum", "DATAIN", 0, 1, 1, formatted(222, {0})},
    };
    for (const Case& c : cases) {
        clear_listing();
        DdfcbRecord fcb;
        int32_t maximum = c.maximum, reclen = 0;
        expect_stop([&] { DDOPEN(c.name, fcb, maximum, reclen, c.kind, c.direction); });
        EXPECT_EQ(printed_messages().back(), c.message) << c.label;
    }
}

}  // namespace
}  // namespace korva
