// Lines found ahead on threads give what the line reader gives alone: every line's text and
// facts, the line count, the end of the file and the messages, over files whose blocks end
// inside lines and between a CR and its LF, and lines the byte rules must read; and a fault
// planned for one file's n-th read fails that read alone while workers read another file; a
// work that throws on a worker throws on the reader's thread when its line's turn comes; a
// result's bytes the work leaves are zeros however often the blocks' memory is taken again.
#include "engine/files/lines_ahead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/files/file_manager.h"
#include "engine/files/testing/test_services.h"

namespace korva {
namespace {

// Room for a line past the longest plain one, which the byte rules read.
constexpr std::int32_t kMaxLine = 8192;
constexpr std::int32_t kLongestPlain = 4097;

// Every line read_line gives until the end, with its facts and the line count, then the
// listing; threads: the threads finding the lines ahead (1: the reader's own, block by block),
// 0 for none.
std::string read_all(const std::string& bytes, int threads) {
    TestServices t;
    t.platform.files.put("IN.TXT", bytes);
    std::int32_t slot = 0;
    EXPECT_GT(FOPEN(slot, "IN.TXT", kAccessRead), 0);
    if (threads > 0) read_lines_ahead(slot, {threads, kLongestPlain, 0, {}});
    std::string all;
    std::vector<char> line(kMaxLine);
    int code = 0;  // the exit code of a stop, 0 for none
    try {
        for (int guard = 0; guard < 100000; ++guard) {
            const LineRead got = read_line(slot, {line.data(), kMaxLine, line, kMaxLine});
            const std::string text(line.data(), line.size());
            all += (got.read ? "T" : "F") + std::to_string(got.lf) + (got.tab ? "t" : "") + ":" +
                   std::to_string(got.foreign_column) + ":" + std::to_string(lines_read(slot)) +
                   ":" + text.substr(0, text.find('\0')) + "\n";
            if (!got.read) break;
        }
    } catch (const ProcessStopped& stop) {
        code = stop.exit_code;
    }
    return std::to_string(code) + "\n" + all + t.listing_text();
}

// n lines of varied lengths (none longer than 60), each ended by end; change may alter line k.
template <class Change>
std::string lines(int n, const std::string& end, Change change) {
    std::string bytes;
    for (int k = 1; k <= n; ++k) {
        std::string line;
        for (int c = 0; c < (k * 7) % 61; ++c) line += static_cast<char>('A' + (k + c) % 26);
        change(k, line);
        bytes += line + end;
    }
    return bytes;
}
std::string lines(int n, const std::string& end) {
    return lines(n, end, [](int, std::string&) {});
}

TEST(LinesAhead, GiveWhatTheLineReaderGivesAlone) {
    const std::string seventeen(17, 'x');
    std::string cr_then_block;  // the first block of 512 bytes ends at the CR of line 27
    for (int k = 0; k < 300; ++k) cr_then_block += seventeen + "\r\n";
    struct Row {
        const char* label;
        std::string bytes;
    };
    // A tab opens the file, so the byte rules read its first 64 KiB block, which ends at the
    // CR of line 65 when the lines found ahead would start again: its LF opens the next block.
    std::string cr_closing_rules_block(60, 'T');
    cr_closing_rules_block += "\tAB\r\n";
    for (int k = 2; k <= 200; ++k) cr_closing_rules_block += std::string(1021, 'a' + k % 26) + "\r\n";
    const Row rows[] = {
        {"an empty file", ""},
        {"a tab near the top, many lines after",
         lines(5000, "\r\n", [](int k, std::string& l) { if (k == 3) l += "\tX"; })},
        {"tabs here and there",
         lines(5000, "\r\n", [](int k, std::string& l) { if (k % 37 == 0) l += "\tX"; })},
        {"a tab, then an end mark with lines after it",
         lines(3000, "\r\n", [](int k, std::string& l) {
             if (k == 10) l += "\tX";
             if (k == 2000) l += "\x1a";
         })},
        {"a tab, then a last line without a line end",
         lines(3000, "\r\n", [](int k, std::string& l) { if (k == 10) l += "\tX"; }) + "TAIL"},
        {"a tab, then lone CR line ends", lines(10, "\t\r") + lines(3000, "\r")},
        {"the rules' block closed by a CR when the lines ahead start again",
         cr_closing_rules_block},
        {"CR LF lines across blocks", lines(2000, "\r\n")},
        {"LF lines", lines(900, "\n")},
        {"lone CR lines", lines(900, "\r")},
        {"mixed line ends", lines(900, "\r\n") + lines(50, "\r") + lines(50, "\n")},
        {"a block ending between a CR and its LF", cr_then_block},
        {"a byte-order mark", "\xEF\xBB\xBF" + lines(300, "\r\n")},
        {"a byte-order mark alone", "\xEF\xBB\xBF"},
        {"a part of a mark", "\xEF\xBB"},
        {"empty lines", std::string(700, '\n')},
        {"a tab", lines(600, "\r\n", [](int k, std::string& l) { if (k == 400) l += "\tX"; })},
        {"a NUL", lines(600, "\r\n", [](int k, std::string& l) { if (k == 401) l += '\0'; })},
        {"a form feed", lines(600, "\n", [](int k, std::string& l) { if (k == 99) l = "\f"; })},
        {"an end mark opening a line, lines after it",
         lines(600, "\r\n", [](int k, std::string& l) { if (k == 300) l = "\x1a"; })},
        {"an end mark inside a line",
         lines(600, "\r\n", [](int k, std::string& l) { if (k == 300) l += "\x1a"; })},
        {"a last line without a line end", lines(600, "\r\n") + "TAIL"},
        {"a line longer than a plain one",
         lines(300, "\r\n", [](int k, std::string& l) { if (k == 200) l.assign(5000, 'L'); })},
        {"a line as long as a plain one",
         lines(300, "\r\n", [&](int k, std::string& l) {
             if (k == 100) l.assign(static_cast<size_t>(kLongestPlain), 'P');
         })},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string alone = read_all(row.bytes, 0);
        EXPECT_EQ(read_all(row.bytes, 1), alone);
        EXPECT_EQ(read_all(row.bytes, 4), alone);
    }
}

// The work of the test: a line of even length into its length and its first byte.
constexpr std::int32_t kMadeBytes = 5;
bool even_line(std::string_view line, char* result) {
    if (line.size() % 2 != 0) return false;
    const auto n = static_cast<std::uint32_t>(line.size());
    std::memcpy(result, &n, 4);
    result[4] = line.empty() ? '-' : line[0];
    return true;
}

TEST(LinesAhead, GiveTheLinesMadeManyAtOnceInFileOrder) {
    // Runs of lines the work makes between lines it leaves, over blocks of the largest size.
    const std::string bytes = lines(12000, "\r\n", [](int k, std::string& l) {
        if (k % 97 < 60 && l.size() % 2 != 0) l += 'E';
        if (k % 97 >= 60 && l.size() % 2 == 0) l += 'O';
    });
    std::vector<std::string> expected;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        expected.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    // On the reader's thread alone, and with workers.
    for (const int threads : {1, 4}) {
        for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, at most " + std::to_string(most));
            TestServices t;
            t.platform.files.put("IN.TXT", bytes);
            std::int32_t slot = 0;
            ASSERT_GT(FOPEN(slot, "IN.TXT", kAccessRead), 0);
            read_lines_ahead(slot, {threads, kLongestPlain, kMadeBytes, even_line});
            std::vector<char> line(kMaxLine);
            std::size_t k = 0;
            while (k < expected.size()) {
                const MadeLines made = take_made_lines(slot, most);
                if (made.count > 0) {
                    ASSERT_LE(made.count, most);
                    ASSERT_LE(k + made.count, expected.size());
                    for (std::size_t i = 0; i < made.count; ++i) {
                        char want[kMadeBytes];
                        ASSERT_TRUE(even_line(expected[k + i], want)) << "line " << k + i + 1;
                        EXPECT_EQ(std::memcmp(made.results + i * made.stride, want, kMadeBytes), 0);
                    }
                    EXPECT_EQ(made.last, expected[k + made.count - 1]);
                    k += made.count;
                } else {
                    // A line the work left: read_line gives it, with no result.
                    const LineRead got = read_line(slot, {line.data(), kMaxLine, line, kMaxLine});
                    ASSERT_TRUE(got.read);
                    EXPECT_EQ(std::string(line.data(), expected[k].size()), expected[k]);
                    EXPECT_EQ(expected[k].size() % 2, 1u) << "line " << k + 1;
                    EXPECT_EQ(ahead_result(slot), nullptr);
                    ++k;
                }
                ASSERT_EQ(lines_read(slot), static_cast<std::int32_t>(k));
            }
            EXPECT_EQ(take_made_lines(slot, most).count, 0u);
            EXPECT_FALSE(read_line(slot, {line.data(), kMaxLine, line, kMaxLine}).read);
        }
    }
}

TEST(LinesAhead, AResultsBytesItsWorkLeavesAreZerosInEveryBlockAsTheBlocksMemoryComesBack) {
    // Many blocks of the largest size, whose memory the next blocks take again: a line of
    // odd length has its first result byte written alone, after lines whose results filled
    // every byte.
    const std::string bytes = lines(200000, "\n");
    constexpr std::int32_t kBytes = 6;
    auto part = [](std::string_view line, char* result) {
        result[0] = static_cast<char>('a' + line.size() % 26);
        if (line.size() % 2 == 0) std::memset(result + 1, 'x', kBytes - 1);
        return true;
    };
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        TestServices t;
        t.platform.files.put("IN.TXT", bytes);
        std::int32_t slot = 0;
        ASSERT_GT(FOPEN(slot, "IN.TXT", kAccessRead), 0);
        read_lines_ahead(slot, {threads, kLongestPlain, kBytes, part});
        std::size_t at = 0, k = 0;
        while (true) {
            const MadeLines made = take_made_lines(slot, std::size_t{1} << 20);
            if (made.count == 0) break;
            for (std::size_t i = 0; i < made.count; ++i, ++k) {
                const std::size_t size = bytes.find('\n', at) - at;
                at += size + 1;
                char want[kBytes];
                want[0] = static_cast<char>('a' + size % 26);
                std::memset(want + 1, size % 2 == 0 ? 'x' : '\0', kBytes - 1);
                ASSERT_EQ(std::memcmp(made.results + i * made.stride, want, kBytes), 0)
                    << "line " << k + 1;
            }
        }
        EXPECT_EQ(k, 200000u);
    }
}

TEST(LinesAhead, AFaultOfOneFilesReadFailsItAloneWhileWorkersReadAnother) {
    const std::string ahead = lines(20000, "\r\n");
    TestServices t;
    t.platform.files.put("AHEAD.TXT", ahead);
    t.platform.files.put("OTHER.TXT", std::string(64, 'o'));
    std::int32_t read_ahead = 0, other = 0;
    ASSERT_GT(FOPEN(read_ahead, "AHEAD.TXT", kAccessRead), 0);
    ASSERT_GT(FOPEN(other, "OTHER.TXT", kAccessRead), 0);
    read_lines_ahead(read_ahead, {4, kLongestPlain, 0, {}});
    std::vector<char> line(kMaxLine);
    ASSERT_TRUE(read_line(read_ahead, {line.data(), kMaxLine, line, kMaxLine}).read);
    constexpr int kFailing = 5;
    t.platform.files.faults.fail_nth_of("/mem/OTHER.TXT", FaultCall::Read, kFailing, EIO);
    int lines_taken = 1;
    for (int read = 1; read <= 2 * kFailing; ++read) {
        SCOPED_TRACE(read);
        char byte = 0;
        EXPECT_EQ(FREAD(other, &byte, 1), read == kFailing ? -1 : 1);
        for (int k = 0; k < 1000; ++k, ++lines_taken)
            ASSERT_TRUE(read_line(read_ahead, {line.data(), kMaxLine, line, kMaxLine}).read);
    }
    while (read_line(read_ahead, {line.data(), kMaxLine, line, kMaxLine}).read) ++lines_taken;
    EXPECT_EQ(lines_taken, 20000);
    EXPECT_EQ(t.listing_text(), "");
}

TEST(LinesAhead, AWorkThatThrowsOnAWorkerThrowsOnTheReadersThreadInItsTurn) {
    const std::string bytes = lines(20000, "\r\n");
    TestServices t;
    t.platform.files.put("IN.TXT", bytes);
    std::int32_t slot = 0;
    ASSERT_GT(FOPEN(slot, "IN.TXT", kAccessRead), 0);
    const std::string failing = bytes.substr(0, bytes.find("\r\n"));
    // Line 1 (and every line like it) cannot have its result made.
    read_lines_ahead(slot, {4, kLongestPlain, kMadeBytes, [&](std::string_view line, char*) {
                                if (line == failing) throw std::bad_alloc();
                                return false;
                            }});
    std::vector<char> line(kMaxLine);
    EXPECT_THROW(read_line(slot, {line.data(), kMaxLine, line, kMaxLine}), std::bad_alloc);
    FDETACH(slot);
}

}  // namespace
}  // namespace korva
