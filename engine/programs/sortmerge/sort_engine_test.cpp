// The sort engine with small limits: loads and runs at their boundaries, the order of short
// lines, tabs and line ends, run files that go when merged or on failure, and the merge of
// runs five at a time.
#include "engine/programs/sortmerge/sort_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/core/job_state.h"
#include "engine/core/message_numbers.h"
#include "engine/core/testing/service_fixture.h"
#include "engine/files/file_manager.h"
#include "engine/programs/sortmerge/sort_keys.h"
#include "engine/programs/sortmerge/sort_lines.h"
#include "platform/memory_file_system.h"
#include "platform/platform.h"
#include "platform/process_id.h"
#include "platform/testing/line_end_cases.h"

namespace korva {
namespace {

// The figures the load phase is written around: 512000 bytes, at most 10001 records a load.
constexpr SortLimits kSmall{512000, 10001, 4096, 998};

class SortEngine : public testing::ServiceFixture {
protected:
    SortEngine() {
        files().make_directory("/mem/tmp");
        SETCOM.temp_path.ref().assign(std::string_view("/mem/tmp"));
        set_keys({{1, 5, 1}});
    }
    ~SortEngine() override { SETCOM.temp_path.ref().fill(' '); }

    struct Key {
        int32_t pos, len, ord;
    };
    static void set_keys(const std::vector<Key>& keys) {
        SRTCOM.nkeys = int32_t(keys.size());
        for (size_t k = 0; k < keys.size(); ++k) {
            SRTCOM.kpos[k] = keys[k].pos;
            SRTCOM.klen[k] = keys[k].len;
            SRTCOM.kord[k] = keys[k].ord;
        }
    }
    int32_t sort(const SortLimits& limits = kSmall) {
        return sort_file("/mem/in.dat", "/mem/out.dat", limits, &runs);
    }
    std::vector<std::string> output_lines() const {
        std::vector<std::string> lines;
        const std::string all = contents("/mem/out.dat");
        size_t from = 0;
        while (from < all.size()) {
            const size_t end = all.find("\r\n", from);
            if (end == std::string::npos) {
                ADD_FAILURE() << "a line without CR LF at " << from;
                break;
            }
            lines.push_back(all.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }
    static MemoryFileSystem& files() { return static_cast<MemoryFileSystem&>(*PLATFORM.files); }
    static std::vector<std::string> temp_files() { return files().list("/mem/tmp"); }
    static bool temp_empty() { return temp_files().empty(); }
    bool listed(int32_t message) const {
        for (const std::string& r : printed_messages())
            if (as_printed(r) == formatted(message)) return true;
        return false;
    }

    int32_t runs = -1;
};

// Records "nnnnnn" of the numbers count-1 down to 0, each padded to width.
std::vector<std::string> descending_numbers(int count, int width) {
    std::vector<std::string> lines;
    for (int i = count - 1; i >= 0; --i) {
        std::string s = std::to_string(i);
        s.insert(0, 6 - s.size(), '0');
        s.resize(size_t(width), 'x');
        lines.push_back(s);
    }
    return lines;
}

TEST_F(SortEngine, LoadsAndRunsAtTheirBoundaries) {
    struct Case {
        const char* what;
        int records;
        int width;
        int runs;
    };
    // 10001 records fill one load; one more makes two runs; 40-byte records take 56 bytes with
    // their index entry, so 9142 fill the 512000 bytes first; twelve loads give twelve runs and
    // two made by merging (1-5 into 13, 6-10 into 14, then 11-14 into the output).
    const Case cases[] = {
        {"empty input", 0, 8, 0},
        {"one record", 1, 8, 0},
        {"a full load", 10001, 8, 0},
        {"one record more", 10002, 8, 2},
        {"the area full first", 9142 * 2 + 1, 40, 3},
        {"twelve loads", 10001 * 11 + 5, 8, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_keys({{1, 6, 1}});
        put_crlf("/mem/in.dat", descending_numbers(c.records, c.width));
        ASSERT_EQ(sort(), 0);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(SRTCOM.nrec, c.records);
        std::vector<std::string> expected = descending_numbers(c.records, c.width);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(output_lines(), expected);
        EXPECT_TRUE(temp_empty());
    }
}

TEST_F(SortEngine, ShortLinesTabsAndLastLineWithoutEnd) {
    // A line ending inside the key sorts before one with blanks there; a tab is expanded to
    // column 9 and the expanded text written; the last line has no line end.
    put_bytes("/mem/in.dat", "AB  x\r\nAB\r\nA\tZ\r\n\r\nAB Q\nR\r\nAA");
    set_keys({{1, 4, 1}});
    ASSERT_EQ(sort(), 0);
    // An LF alone ends a line, as in every text file the system reads.
    EXPECT_EQ(SRTCOM.nrec, 7);
    const std::vector<std::string> expected = {"",   "A       Z", "AA", "AB",
                                               "AB  x", "AB Q",    "R"};
    EXPECT_EQ(output_lines(), expected);
}

// The sort's own block reader ends lines as every text reader does, wherever a block ends.
TEST_F(SortEngine, LinesEndAsEveryTextReaderOfTheSystemEnds) {
    constexpr int32_t kBlock = 16;
    for (const testing::LineEndCase& c : testing::line_end_cases()) {
        for (size_t shift = 0; shift <= testing::kBlockShifts; ++shift) {
            // Shift 0 reads the case alone, the others across a block boundary.
            const testing::LineEndCase read =
                shift == 0 ? c : testing::after_first_line(c, kBlock + 1 - shift);
            put_bytes("/mem/in.dat", read.bytes);
            int32_t slot = 0;
            ASSERT_GT(FOPEN(slot, "/mem/in.dat", kAccessRead), 0);
            std::vector<std::string> lines;
            {
                SortLineReader in(slot, kBlock);
                std::vector<char> line(kMaxSortLine);
                for (int32_t n; (n = in.next(line.data())) >= 0;)
                    lines.emplace_back(line.data(), size_t(n));
            }
            FDETACH(slot);
            EXPECT_EQ(lines, read.lines) << c.label << ", shift " << shift;
        }
    }
}

// Character 26 ends the file for the sort as for every text reader, at a line's end too.
TEST_F(SortEngine, ACharacter26EndsTheFileInsideALine) {
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"b\r\na\x1a\r\nc\r\n", {"b", "a"}},
        {"b\r\n\x1a\r\nc\r\n", {"b"}},
        {"b\r\nab\x1a" "cd\r\n", {"b", "ab"}},
    };
    for (const auto& c : cases) {
        put_bytes("/mem/in.dat", c.bytes);
        int32_t slot = 0;
        ASSERT_GT(FOPEN(slot, "/mem/in.dat", kAccessRead), 0);
        std::vector<std::string> lines;
        {
            SortLineReader in(slot, 4);
            std::vector<char> line(kMaxSortLine);
            for (int32_t n; (n = in.next(line.data())) >= 0;) lines.emplace_back(line.data(), size_t(n));
        }
        FDETACH(slot);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

TEST_F(SortEngine, DescendingKeysAndSeveralKeys) {
    put_crlf("/mem/in.dat", {"1b", "2a", "1a", "2b", "3"});
    set_keys({{1, 1, -1}, {2, 1, 1}});
    ASSERT_EQ(sort(), 0);
    const std::vector<std::string> expected = {"3", "2a", "2b", "1a", "1b"};
    EXPECT_EQ(output_lines(), expected);
}

TEST_F(SortEngine, RunFileThatCannotBeCreatedFailsAndLeavesNoRun) {
    put_crlf("/mem/in.dat", descending_numbers(30005, 8));
    // Opens: the input, run 1, run 2, then run 3 fails.
    files().faults.fail_nth(FaultCall::Open, 4, ENOSPC);
    EXPECT_EQ(sort(), 1);
    EXPECT_TRUE(temp_empty());
    EXPECT_FALSE(files().exists("/mem/out.dat"));
    EXPECT_TRUE(listed(msg::kSrtFileNotOpened));
}

TEST_F(SortEngine, InputThatDoesNotOpenFails) {
    EXPECT_EQ(sort(), 1);
    EXPECT_TRUE(listed(msg::kSrtInputNotOpened));
    EXPECT_FALSE(files().exists("/mem/out.dat"));
}

TEST_F(SortEngine, TakenRunNameIsPassedOverAndKept) {
    // A file left under a run file's name by another job: the sort takes the next name.
    const std::string taken = "KSRT" + std::to_string(process_number()) + "_1.TMP";
    files().put("/mem/tmp/" + taken, "not a run");
    put_crlf("/mem/in.dat", descending_numbers(10002, 8));
    ASSERT_EQ(sort(), 0);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(temp_files(), std::vector<std::string>{taken});
    EXPECT_EQ(contents("/mem/tmp/" + taken), "not a run");
    EXPECT_EQ(output_lines().size(), 10002u);
}

}  // namespace
}  // namespace korva
