// The file manager: the line reader's rules on blocks, tabs and end-of-file characters, the
// single-character reader, slots, opens and the reports of failed reads and writes.
#include "engine/files/file_manager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/fatal_stop.h"
#include "engine/files/testing/test_services.h"
#include "platform/testing/line_end_cases.h"

namespace korva {
namespace {

using namespace std::literals;

std::int32_t open_with(TestServices& t, const std::string& bytes, std::int32_t mode = kAccessRead) {
    t.platform.files.put("IN.TXT", bytes);
    std::int32_t slot = 0;
    EXPECT_GT(FOPEN(slot, "IN.TXT", mode), 0);
    return slot;
}

// A maxlen that takes a line of a whole block, its LF and NUL.
constexpr std::int32_t kBlockLine = kFileBlock + 2;

// Every result of fgetl until the end of file: "T:" or "F:" and the line up to its NUL.
std::vector<std::string> read_all(std::int32_t slot, std::int32_t maxlen) {
    std::vector<std::string> results;
    std::vector<char> line(static_cast<std::size_t>(maxlen));
    // Bounded, so that a reader that never ends fails the test: room for every line of the
    // longest test file.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        bool got = fgetl(slot, line, maxlen);
        std::string text(line.data(), line.size());
        results.push_back((got ? "T:" : "F:") + text.substr(0, text.find('\0')));
        if (!got) break;
    }
    return results;
}

struct LineCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> results;
};

TEST(LineReader, Lines) {
    const std::string eof = "F:\x1a";
    // One character short of a block, and a block, of text.
    const std::string short_of_block(kFileBlock - 1, 'x');
    const std::string block(kFileBlock, 'y');
    const LineCase cases[] = {
        {"an empty file ends at once", "", {eof}},
        {"a last line without line end", "ab\r\nc", {"T:ab\n", "T:c", eof}},
        {"CR LF split across a block is one line end",
         short_of_block + "\r\nnext\r\n",
         {"T:" + short_of_block + "\n", "T:next\n", eof}},
        {"a lone CR ends a line", "a\rb\r\n", {"T:a\n", "T:b\n", eof}},
        {"an LF alone ends a line", "a\nb\r\n", {"T:a\n", "T:b\n", eof}},
        {"lines ended by LF alone", "ab\nc\n\nd", {"T:ab\n", "T:c\n", "T:\n", "T:d", eof}},
        {"an LF alone at a block's end", short_of_block + "\nnext\n",
         {"T:" + short_of_block + "\n", "T:next\n", eof}},
        {"a tab in column 1 gives 8 blanks", "\tx\r\n", {"T:        x\n", eof}},
        {"seven characters and a tab give 8 columns", "abcdefg\tx\r\n", {"T:abcdefg x\n", eof}},
        {"eight characters and a tab give 16", "abcdefgh\tx\r\n", {"T:abcdefgh        x\n", eof}},
        {"character 26 first on a line is the end of file", "ab\r\n\x1arest\r\n", {"T:ab\n", eof}},
        {"character 26 inside a line ends the line and the file",
         "ab\x1a"
         "cd\r\n",
         {"T:ab\n", eof}},
        {"character 26 at a line's end ends the file", "ab\x1a\ncd\r\n", {"T:ab\n", eof}},
        {"an LF that opens a block after other text ends the line",
         block + "\nz\r\n",
         {"T:" + block + "\n", "T:z\n", eof}},
        {"empty lines", "\r\n\r\n", {"T:\n", "T:\n", eof}},
    };
    for (const LineCase& c : cases) {
        TestServices t;
        std::int32_t slot = open_with(t, c.bytes);
        EXPECT_EQ(read_all(slot, kBlockLine), c.results) << c.label;
        std::vector<char> again(8);
        EXPECT_FALSE(fgetl(slot, again, 8)) << c.label << ": end again";
    }
}

// fgetl's results for the lines of a case: each with its LF, a last line without line end
// without it, then the end of file.
std::vector<std::string> fgetl_results(const testing::LineEndCase& c) {
    const bool ended = !c.bytes.empty() && (c.bytes.back() == '\n' || c.bytes.back() == '\r');
    std::vector<std::string> results;
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        results.push_back("T:" + c.lines[i] + (ended || i + 1 < c.lines.size() ? "\n" : ""));
    results.push_back("F:\x1a");
    return results;
}

TEST(LineReader, EndsLinesAsEveryTextReaderOfTheSystemDoes) {
    for (const testing::LineEndCase& c : testing::line_end_cases()) {
        for (std::size_t shift = 0; shift <= testing::kBlockShifts; ++shift) {
            // Shift 0 reads the case alone, the others across a block boundary.
            const testing::LineEndCase read =
                shift == 0 ? c : testing::after_first_line(c, kFileBlock + 1 - shift);
            TestServices t;
            std::int32_t slot = open_with(t, read.bytes);
            EXPECT_EQ(read_all(slot, kBlockLine), fgetl_results(read))
                << c.label << ", shift " << shift;
        }
    }
}

TEST(LineReader, ASlotThatKeepsLineFeedsEndsLinesAtCrOnly) {
    // Records with binary fields: a byte 10 inside one is data.
    TestServices t;
    std::int32_t slot = open_with(t, "a\nb\r\nc\n\r\n");
    keep_line_feeds(slot);
    EXPECT_EQ(read_all(slot, 64), (std::vector<std::string>{"T:a\nb\n", "T:c\n\n", "F:\x1a"}));
}

TEST(LineReader, LinesAfterTheEndOfFileMarkArePassedOverWithOneWarning) {
    const LineCase cases[] = {
        {"nothing after the mark", "ab\r\n\x1a", {}},
        {"only the mark's line end", "ab\r\n\x1a\r\n", {}},
        {"two lines after the mark", "ab\r\n\x1a\r\ncd\r\nef\n", {"W  2"}},
        {"text after the mark on its line", "ab\r\n\x1axy", {"W  1"}},
        {"lines beyond the block the mark is in",
         "ab\r\n\x1a\n" + std::string(700, 'z') + "\n" + std::string(700, 'z'), {"W  2"}},
    };
    for (const LineCase& c : cases) {
        TestServices t;
        t.formats[261] = "('W',I3)";
        std::int32_t slot = open_with(t, c.bytes);
        EXPECT_EQ(read_all(slot, 1024), (std::vector<std::string>{"T:ab\n", "F:\x1a"})) << c.label;
        std::vector<char> again(8);
        EXPECT_FALSE(fgetl(slot, again, 8)) << c.label;
        EXPECT_EQ(t.listing, c.results) << c.label << ": one warning, once";
    }
}

// The line reader's rules one byte at a time, as a reference for the block scanner: CR or LF
// ends a line, and an LF right after a CR belongs to it; character 26 ends the file (the text
// before it on its line is the last line).
std::vector<std::string> reference_lines(const std::string& bytes) {
    std::vector<std::string> results;
    std::string line;
    std::size_t i = 0;
    for (;;) {
        if (i == bytes.size()) {
            results.push_back(line.empty() ? "F:\x1a" : "T:" + line);
            if (!line.empty()) results.push_back("F:\x1a");
            return results;
        }
        char c = bytes[i++];
        if (c == '\t') {
            line.append(8 - line.size() % 8, ' ');
        } else if (c == '\r' || c == '\x1a' || c == '\n') {
            if (c == '\x1a') {
                if (!line.empty()) results.push_back("T:" + line + "\n");
                results.push_back("F:\x1a");
                return results;
            }
            results.push_back("T:" + line + "\n");
            line.clear();
            if (c != '\n' && i < bytes.size() && bytes[i] == '\n') ++i;
        } else {
            line += c;
        }
    }
}

// Runs of every length around the vector widths, each ended by one of ends, so every position
// inside a 16- or 32-byte round and every block boundary is met.
std::string layouts(std::string_view ends) {
    std::string bytes;
    unsigned seed = 7;
    while (bytes.size() < 6 * kFileBlock) {
        seed = seed * 1103515245u + 12345u;
        std::size_t run = (seed >> 8) % 70;
        for (std::size_t j = 0; j < run; ++j) bytes += static_cast<char>('a' + (j + run) % 26);
        bytes += ends[(seed >> 20) % ends.size()];
        if ((seed >> 24) % 3 == 0) bytes += '\n';
    }
    return bytes + "\r\n";
}

TEST(LineReader, AgreesWithTheByteRulesOverManyLayouts) {
    // Other control bytes are text to fgetl; the scan stops at them too. Character 26 ends the
    // file, so it comes once, after the layouts.
    for (std::string_view ends : {"\r\t\n"sv, "\r\t\n\x01\x19\x1b\x7f\xff"sv}) {
        std::string bytes = layouts(ends) + "ab\x1a" "cd\r\nef\r\n";
        TestServices t;
        std::int32_t slot = open_with(t, bytes);
        EXPECT_EQ(read_all(slot, 4099), reference_lines(bytes)) << ends.size();
    }
}

// A line read into a split target (head and tail) has the byte rules' columns in place, the
// head untouched past keep (and wholly at the end of the file), and lf at the first LF that
// comes before any NUL.
TEST(LineReader, SplitTargetHoldsTheLineInPlace) {
    const std::string bytes = layouts("\r\t\n\0\n"sv) + "ab\x1a" "cd\r\n";
    const std::vector<std::string> expected = reference_lines(bytes);
    for (std::int32_t keep : {0, 1, 7, 8, 9, 16, 17, 31, 32, 33, 40, 70}) {
        SCOPED_TRACE(keep);
        TestServices t;
        std::int32_t slot = open_with(t, bytes);
        std::vector<char> head(static_cast<std::size_t>(keep) + 40, '#');
        std::vector<char> tail(4099, '#');
        for (const std::string& want : expected) {
            const std::vector<char> head_before = head;
            LineRead r = read_line(slot, {head.data(), keep, tail, 4099});
            ASSERT_EQ(r.read, want[0] == 'T') << want;
            if (!r.read) {
                EXPECT_EQ(head, head_before);
                EXPECT_EQ(std::string(tail.data(), 2), "\x1a\0"s);
                continue;
            }
            const std::string text = want.substr(2) + '\0';
            std::string got;
            for (std::size_t i = 0; i < text.size(); ++i)
                got += i < static_cast<std::size_t>(keep) ? head[i] : tail[i];
            EXPECT_EQ(got, text);
            std::size_t nul = text.find('\0');
            std::size_t lf = text.find('\n');
            EXPECT_EQ(r.lf, lf < nul ? static_cast<std::int32_t>(lf) : -1) << want;
            EXPECT_EQ(std::string(head.data() + keep, 40), std::string(40, '#'));
        }
    }
}

TEST(LineReader, LongestLineThatFitsAndOneMore) {
    for (std::int32_t length : {14, 15, 30, 31, 32, 33, 62, 63, 64, 65, 100}) {
        std::int32_t maxlen = length + 2;  // text, LF and NUL
        TestServices t;
        std::int32_t slot =
            open_with(t, std::string(static_cast<std::size_t>(length), 'x') + "\r\n" +
                             std::string(static_cast<std::size_t>(length) + 1, 'y') + "\r\n");
        std::vector<char> line(static_cast<std::size_t>(maxlen) + 40, '#');
        ASSERT_TRUE(fgetl(slot, line, maxlen)) << length;
        EXPECT_EQ(std::string(line.data(), static_cast<std::size_t>(maxlen)),
                  std::string(static_cast<std::size_t>(length), 'x') + std::string("\n\0", 2));
        std::fill(line.begin(), line.end(), '#');
        EXPECT_EQ(stop_code_of([&] { fgetl(slot, line, maxlen); }), kExitFatal) << length;
        EXPECT_EQ(std::string(line.data() + maxlen, 40), std::string(40, '#'))
            << length << ": nothing beyond maxlen";
    }
}

TEST(LineReader, TooLongLineStopsWithoutWritingPastMaxlen) {
    TestServices t;
    t.formats[255] = "('255',2I5)";
    std::int32_t slot = open_with(t, "abc\r\nabcd\r\n");
    std::vector<char> line(12, '#');
    ASSERT_TRUE(fgetl(slot, line, 5)) << "abc, LF and NUL fill 5 columns exactly";
    EXPECT_EQ(std::string(line.data(), 5), std::string("abc\n\0", 5));
    EXPECT_EQ(stop_code_of([&] { fgetl(slot, line, 5); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "255    2    3") << "line 2 is longer than the 3 characters";
    EXPECT_EQ(std::string(line.data() + 5, 7), "#######") << "nothing beyond maxlen";
}

TEST(LineReader, TabPastMaxlenStops) {
    TestServices t;
    std::int32_t slot = open_with(t, "ab\tc\r\n");
    std::vector<char> line(6);
    EXPECT_EQ(stop_code_of([&] { fgetl(slot, line, 6); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "<255>");
}

TEST(LineReader, ReadErrorIsReportedAndStops) {
    TestServices t;
    // A line longer than a block: its second block's read fails.
    std::int32_t slot = open_with(t, std::string(kFileBlock + 88, 'a') + "\r\n");
    t.platform.files.faults.fail_nth(FaultCall::Read, 2, EIO);
    std::vector<char> line(kBlockLine + 88);
    EXPECT_EQ(stop_code_of([&] { fgetl(slot, line, kBlockLine + 88); }), kExitFatal);
    std::string console = t.platform.out.str();
    EXPECT_NE(console.find("<254>"), std::string::npos);
    // The file and the system's reason, on the console and in the listing; no bare code.
    const std::string reason = "<262>IN.TXT (" + std::string(std::strerror(EIO)) + ")";
    EXPECT_EQ(t.longs, (std::vector<std::string>{"0:" + reason, "6:" + reason}));
    EXPECT_EQ(console.find("fgetl: "), std::string::npos);
    EXPECT_NE(console.find("<45>"), std::string::npos) << "the fatal stop ran";
    EXPECT_EQ(t.listing.back(), "<254>");
}

struct MisuseCase {
    const char* label;
    std::int32_t slot;
    std::string line;
    std::string console;
};

TEST(LineReader, SlotMisuseStops) {
    TestServices t;
    std::int32_t writing = 0;
    FOPEN(writing, "OUT.TXT", kAccessWrite);
    std::int32_t freed = 0;
    FOPEN(freed, "OUT2.TXT", kAccessWrite);
    FDETACH(freed);
    const MisuseCase cases[] = {
        {"slot 0", 0, "0***E* FLM109 --- fgetl<267>0", "u=0"},
        {"the slot past the table", kFileSlots + 1,
         "0***E* FLM109 --- fgetl<267>" + std::to_string(kFileSlots + 1),
         "u=" + std::to_string(kFileSlots + 1)},
        {"a freed slot", freed, "0***E* FLM110 --- fgetl<268>2", "alloc(u)=F"},
        {"a slot open for writing", writing, "0***E* FLM111 --- fgetl<269> 1",
         "access(u)=-3 mode=-2"},
    };
    for (const MisuseCase& c : cases) {
        std::vector<char> line(80);
        EXPECT_EQ(stop_code_of([&] { fgetl(c.slot, line, 80); }), kExitFatal) << c.label;
        EXPECT_EQ(t.listing.back(), c.line) << c.label;
        EXPECT_NE(t.platform.out.str().find(c.console + "\n"), std::string::npos) << c.label;
    }
}

TEST(CharacterReader, CrLfCrAndEnd) {
    TestServices t;
    std::int32_t slot = open_with(t, "ab\r\nc\rd\r");
    std::string got;
    for (int i = 0; i < 8; ++i) {
        char c = 0;
        char r = FGETC(slot, c);
        EXPECT_EQ(r, c);
        got += c;
    }
    EXPECT_EQ(got, "ab\nc\rd\x1a\x1a") << "the CR before the end of the file is dropped";
}

TEST(CharacterReader, ReadErrorStopsWithMessage254) {
    TestServices t;
    std::int32_t slot = open_with(t, "abc");
    t.platform.files.faults.fail_nth(FaultCall::Read, 1, EIO);
    char c;
    EXPECT_EQ(stop_code_of([&] { FGETC(slot, c); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "<254>");
}

TEST(CharacterReader, AFileChangedUnderEitherReaderIsSaidWithItsName) {
    struct Row {
        const char* label;
        std::function<void(std::int32_t slot)> read;
    };
    const std::vector<Row> rows = {
        {"the character reader", [](std::int32_t slot) {
             char c;
             FGETC(slot, c);
         }},
        {"the line reader", [](std::int32_t slot) {
             std::vector<char> line(kBlockLine);
             fgetl(slot, line, kBlockLine);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TestServices t;
        std::int32_t slot = open_with(t, "abc\r\n");
        t.platform.files.faults.fail_nth(FaultCall::Read, 1, kFileChangedError);
        EXPECT_EQ(stop_code_of([&] { row.read(slot); }), kExitFatal);
        EXPECT_EQ(t.listing.back(), "<316>");
        const std::string named = "<262>IN.TXT (changed while it was read)";
        EXPECT_EQ(t.longs, (std::vector<std::string>{"0:" + named, "6:" + named}));
    }
}

TEST(FileSlots, AllThirteenInUseThenOneFreed) {
    TestServices t;
    std::int32_t slot = 0;
    for (int i = 1; i <= kFileSlots; ++i) {
        ASSERT_EQ(FOPEN(slot, "F" + std::to_string(i), kAccessWrite), i);
    }
    EXPECT_EQ(FOPEN(slot, "F14", kAccessWrite), -1);
    EXPECT_EQ(slot, -1);
    ASSERT_GE(t.listing.size(), 2u);
    EXPECT_EQ(t.listing[t.listing.size() - 2],
              "0***E* FLM105 --- FALLOC: Maximum number of open files exceeded");
    EXPECT_EQ(t.listing.back(), "<263>");
    FDETACH(5);
    // A name of its own: F15 is open on slot 15, and no output may replace an open file.
    EXPECT_EQ(FOPEN(slot, "F15", kAccessWrite), -1);
    EXPECT_EQ(FOPEN(slot, "NEW", kAccessWrite), 5) << "the lowest free slot";
}

TEST(FileSlots, OpenModes) {
    TestServices t;
    t.platform.files.put("OLD.TXT", "old\r\n");
    std::int32_t slot = 0;
    ASSERT_GT(FOPEN(slot, "OLD.TXT", kAccessAppend), 0);
    FWRITE(slot, "new\r\n", 5);
    FDETACH(slot);
    EXPECT_EQ(t.platform.files.contents("OLD.TXT"), "old\r\nnew\r\n") << "-4 writes at the end";
    ASSERT_GT(FOPEN(slot, "OLD.TXT", kAccessWrite), 0);
    FDETACH(slot);
    EXPECT_EQ(t.platform.files.contents("OLD.TXT"), "") << "-3 empties the file";
    EXPECT_EQ(FOPEN(slot, "OLD.TXT", kAccessUpdate), -1);
    EXPECT_EQ(t.listing.back(), "<266>");
    EXPECT_FALSE(FLMTAB.slot[1].alloc) << "the slot is freed again";
}

TEST(FileSlots, AttachWithAnInvalidModeStops) {
    TestServices t;
    std::int32_t slot = 0;
    ASSERT_EQ(FALLOC(slot), 1);
    EXPECT_EQ(stop_code_of([&] { fattach(slot, "IN.TXT", -5); }), kExitFatal);
    EXPECT_EQ(t.platform.out.str().substr(0, 25), " Invalid mode in fattach\n");
}

// The message gives the system's reason: here a folder of the name that does not exist.
TEST(FileSlots, FileThatCannotBeCreatedGivesOnlyMessage264WithTheReason) {
    TestServices t;
    t.formats[264] = "('<264>',A)";
    std::int32_t slot = 0;
    EXPECT_EQ(FOPEN(slot, "\\NO\\SUCH\\DIR\\OUT.TXT", kAccessWrite), -1);
    EXPECT_EQ(t.listing, std::vector<std::string>{"<264>" + std::string(std::strerror(ENOENT))});
    EXPECT_TRUE(t.platform.out.str().empty());
    EXPECT_FALSE(FLMTAB.slot[1].alloc);
}

TEST(FileSlots, MissingFileReportsMessages249And250Then265) {
    TestServices t;
    std::int32_t slot = 0;
    EXPECT_EQ(FOPEN(slot, std::string("MISSING.DAT\0  ", 14), kAccessRead), -1);
    EXPECT_NE(t.platform.out.str().find("<249>"), std::string::npos);
    // The name with the system's reason, which tells a missing file from one that may not be read.
    EXPECT_EQ(t.longs, (std::vector<std::string>{"0:<250>MISSING.DAT (No such file or directory)",
                                                 "6:<250>MISSING.DAT (No such file or directory)"}));
    EXPECT_EQ(t.listing.back(), "<265>");
    EXPECT_FALSE(FLMTAB.slot[1].alloc);
}

TEST(FileSlots, BlockReadsSeekAndRewind) {
    TestServices t;
    std::int32_t slot = open_with(t, "0123456789\r\nsecond\r\n");
    char block[4];
    EXPECT_EQ(FREAD(slot, block, 4), 4);
    FSEEK(slot, 8, 0);
    EXPECT_EQ(FREAD(slot, block, 2), 2);
    EXPECT_EQ(std::string(block, 2), "89");
    FSEEK(slot, -3, 2);
    EXPECT_EQ(FREAD(slot, block, 4), 3);
    FSEEK(slot, 0, 7);  // another origin does nothing
    EXPECT_EQ(FREAD(slot, block, 4), 0);
    FREWIND(slot);
    EXPECT_EQ(read_all(slot, 80).front(), "T:0123456789\n");
    FDETACH(slot);
    FDELETE(std::string("IN.TXT\0", 7));
    EXPECT_FALSE(t.platform.files.exists("IN.TXT"));
}

TEST(FileSlots, NumbersOutsideTheTableNeverReachPastIt) {
    TestServices t;
    char block[8];
    EXPECT_EQ(FREAD(0, block, 8), -1);
    EXPECT_EQ(FREAD(14, block, 8), -1);
    FSEEK(-5, 0, 0);
    EXPECT_EQ(stop_code_of([&] { FWRITE(99, "x", 1); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "0***E* FLM112 --- FWRITE<251> 99");
}

TEST(FileWrites, FailedWriteIsReportedAndStops) {
    TestServices t;
    std::int32_t slot = 0;
    ASSERT_EQ(FOPEN(slot, "OUT.TXT", kAccessWrite), 1);
    FWRITE(slot, "kept\r\n", 6);
    t.platform.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    EXPECT_EQ(stop_code_of([&] { FWRITE(slot, "lost\r\n", 6); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "0***E* FLM112 --- FWRITE<251> 1");
    // The file and the system's reason, in the listing and on the console; no bare code.
    const std::string reason = "<262>OUT.TXT (" + std::string(std::strerror(ENOSPC)) + ")";
    EXPECT_EQ(t.longs, (std::vector<std::string>{"0:" + reason, "6:" + reason}));
    EXPECT_EQ(t.platform.out.str().find("FWRITE: "), std::string::npos);
    EXPECT_NE(t.platform.out.str().find("<45>"), std::string::npos);
}

TEST(FileWrites, GatheredRecordsReachTheFileBeforeAFatalStop) {
    TestServices t;
    std::int32_t slot = 0;
    ASSERT_EQ(FOPEN(slot, "OUT.TXT", kAccessWrite), 1);
    std::string expected;
    for (int k = 0; k < 100; ++k) {
        const std::string record = "record " + std::to_string(k) + "\r\n";
        FWRITEB(slot, record.data(), std::int32_t(record.size()));
        expected += record;
    }
    ASSERT_LT(t.platform.files.contents("OUT.TXT").size(), expected.size());
    EXPECT_EQ(stop_code_of([] { ABEND(); }), kExitFatal);
    EXPECT_EQ(t.platform.files.contents("OUT.TXT"), expected);
}

TEST(FileWrites, GatheredBytesKeepTheirOrderAndReachTheFile) {
    TestServices t;
    std::int32_t slot = 0;
    ASSERT_EQ(FOPEN(slot, "OUT.TXT", kAccessWrite), 1);
    FWRITEB(slot, "one\r\n", 5);
    FWRITEB(slot, "two\r\n", 5);
    EXPECT_EQ(t.platform.files.contents("OUT.TXT"), "") << "gathered, not yet written";
    FWRITE(slot, "three\r\n", 7);  // a direct write comes after what was gathered
    EXPECT_EQ(t.platform.files.contents("OUT.TXT"), "one\r\ntwo\r\nthree\r\n");
    // Records filling more than a block: every byte once, in order; a record of a block or
    // more goes straight out after the gathered ones.
    std::string expected = "one\r\ntwo\r\nthree\r\n";
    const std::string record(1000, 'r');
    for (int k = 0; k < 200; ++k) {
        FWRITEB(slot, record.data(), std::int32_t(record.size()));
        expected += record;
    }
    const std::string large(kWriteBlock + 3, 'L');
    FWRITEB(slot, large.data(), std::int32_t(large.size()));
    expected += large;
    FWRITEB(slot, "end", 3);
    expected += "end";
    FDETACH(slot);
    EXPECT_EQ(t.platform.files.contents("OUT.TXT"), expected);
    // FLMFLUSH writes what an open slot gathered.
    ASSERT_EQ(FOPEN(slot, "LEFT.TXT", kAccessWrite), 1);
    FWRITEB(slot, "left open", 9);
    FLMFLUSH();
    EXPECT_EQ(t.platform.files.contents("LEFT.TXT"), "left open");
    FDETACH(slot);
    EXPECT_EQ(t.platform.files.contents("LEFT.TXT"), "left open");
}

TEST(FileWrites, GatheredBlockThatFailsIsReportedAndStops) {
    TestServices t;
    std::int32_t slot = 0;
    ASSERT_EQ(FOPEN(slot, "OUT.TXT", kAccessWrite), 1);
    FWRITEB(slot, "lost\r\n", 6);
    t.platform.files.faults.fail_nth(FaultCall::Write, 1, ENOSPC);
    EXPECT_EQ(stop_code_of([&] { FDETACH(slot); }), kExitFatal);
    EXPECT_EQ(t.listing.back(), "0***E* FLM112 --- FWRITE<251> 1");
}

}  // namespace
}  // namespace korva
