// Reading lines: their ends are those of every text reader of the system. Replacing a file:
// what is written lands in the file the given name leads to.
#include "libs/korvac/file_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/korvac/test_files.h"
#include "platform/testing/line_end_cases.h"

namespace korvac {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The chain stops at the first step that fails, and out's destructor then removes an uncommitted
// new file. Open has to come before Write and Commit, which return false without an open file.
bool replace(const std::string& path, const std::string& text) {
    ReplacingFile out(path);
    return out.Open() && out.Write(text) && out.Commit();
}

TEST(LineReader, EndsLinesAsEveryTextReaderOfTheSystemDoes) {
    TempDir dir;
    for (const korva::testing::LineEndCase& c : korva::testing::line_end_cases()) {
        WriteFile(dir / "lines.txt", c.bytes);
        File file = OpenForReading(dir / "lines.txt");
        ASSERT_NE(file, nullptr);
        // The reader only borrows the FILE pointer, so file must outlive it.
        LineReader reader(file.get());
        std::vector<std::string> lines;
        for (std::string line; reader.Next(line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.label;
    }
}

// With 3 columns kept, the line end stands just past them. A reader that stopped after the kept
// columns would give an empty line between "abc" and "d".
TEST(LineReader, ALineEndRightAfterTheColumnsKeptBelongsToTheLine) {
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {{"CR LF", "abc\r\nd"}, {"LF", "abc\nd"}, {"CR", "abc\rd"}};
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "lines.txt", c.bytes);
        File file = OpenForReading(dir / "lines.txt");
        LineReader reader(file.get());
        std::vector<std::string> lines;
        for (std::string line; reader.Next(line, 3);) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"abc", "d"})) << c.label;
    }
}

// Each line is read whole by the file format's line rule: tabs widened, no more than the columns
// asked for kept (the rest told, never read as the next line), a byte no text holds told with
// its column, and character 26 ending the text with the lines after it counted.
TEST(LineReader, ReadsEachLineWholeByTheLineRule) {
    struct Line {
        std::string text;
        std::size_t columns;
        bool overflow;
        int foreignByte;  // -1 none
        std::size_t foreignColumn;
    };
    // Columns count from 1 with tabs widened. In "abc\td" the tab fills columns 4 to 8 and d
    // stands at 9: the 5 kept are abc and two blanks, and d beyond them sets overflow. The NUL
    // case gives its length, 6, since a string made from the bare literal would end at the NUL;
    // the NUL stands at column 10, after b at 9. One literal is split after \x1a because the hex
    // escape would take in the c and d that follow.
    const struct {
        const char* label;
        std::string bytes;
        std::size_t keep;
        std::vector<Line> lines;
        bool endMark;
        std::int64_t afterMark;
    } cases[] = {
        {"a longer line is one line",
         "abcdef\ngh\n",
         4,
         {{"abcd", 6, true, -1, 0}, {"gh", 2, false, -1, 0}},
         false,
         0},
        {"blanks past the columns kept", "ab    \n", 2, {{"ab", 6, false, -1, 0}}, false, 0},
        {"a tab widens to the next stop", "a\tb\n", 80, {{"a       b", 9, false, -1, 0}}, false, 0},
        {"a tab past the columns kept", "abc\td\n", 5, {{"abc  ", 9, true, -1, 0}}, false, 0},
        {"a NUL told with its column",
         std::string("a\tb\0c\n", 6),
         80,
         {{std::string("a       b\0c", 11), 11, false, 0, 10}},
         false,
         0},
        {"a form feed is text", "a\fb\n", 80, {{"a\fb", 3, false, -1, 0}}, false, 0},
        {"character 26 opening a line ends the text",
         "ab\n\x1a\ncd\nef\n",
         80,
         {{"ab", 2, false, -1, 0}},
         true,
         2},
        {"character 26 inside a line ends it and the text",
         "ab\x1a"
         "cd\nef\n",
         80,
         {{"ab", 2, false, -1, 0}},
         true,
         2},
        {"character 26 last", "ab\n\x1a", 80, {{"ab", 2, false, -1, 0}}, true, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "lines.txt", c.bytes);
        File file = OpenForReading(dir / "lines.txt");
        LineReader reader(file.get());
        std::size_t k = 0;
        for (std::string line; reader.Next(line, c.keep); ++k) {
            // Stops the test before c.lines[k] would read past the end when the reader gives too
            // many lines; the comparison of k after the loop catches too few.
            ASSERT_LT(k, c.lines.size()) << c.label;
            const Line& want = c.lines[k];
            EXPECT_EQ(line, want.text) << c.label;
            EXPECT_EQ(reader.LineNumber(), k + 1) << c.label;
            EXPECT_EQ(reader.Facts().columns, want.columns) << c.label;
            EXPECT_EQ(reader.Facts().overflow, want.overflow) << c.label;
            EXPECT_EQ(reader.Facts().foreign, want.foreignByte >= 0) << c.label;
            if (want.foreignByte >= 0) {
                EXPECT_EQ(reader.Facts().foreignByte, want.foreignByte) << c.label;
                EXPECT_EQ(reader.Facts().foreignColumn, want.foreignColumn) << c.label;
            }
        }
        EXPECT_EQ(k, c.lines.size()) << c.label;
        // Asked only once the loop is over, when the reader has come to the end of the text and
        // counted what follows the mark.
        EXPECT_EQ(reader.EndMark(), c.endMark) << c.label;
        EXPECT_EQ(reader.LinesAfterMark(), c.afterMark) << c.label;
    }
}

TEST(ReplacingFile, WritesThroughALinkToTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directories(dir / "shared");
    WriteFile(dir / "shared/s.dat", "old\r\n");
    std::filesystem::create_symlink(dir / "shared/s.dat", dir / "s.dat");
    // replace gets the link's name; Open resolves it before naming the new file, so the new file
    // is made in shared and the rename lands on s.dat there.
    ASSERT_TRUE(replace(dir / "s.dat", "new\r\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "s.dat")) << "the link is kept";
    EXPECT_EQ(ReadFile(dir / "shared/s.dat"), "new\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shared"),
                            std::filesystem::directory_iterator()),
              1)
        << "no new file left beside the target";
}

TEST(ReplacingFile, RelativeLinkIsFollowedFromItsOwnDirectory) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a");
    WriteFile(dir / "a/t.dic", "old");
    // The link holds the relative text a/t.dic, which counts from dir, where the link stands, and
    // not from the directory the test runs in. Taken from the latter, the new text would miss the
    // file.
    std::filesystem::create_symlink("a/t.dic", dir / "l.dic");
    ASSERT_TRUE(replace(dir / "l.dic", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "l.dic"));
    EXPECT_EQ(ReadFile(dir / "a/t.dic"), "new");
}

}  // namespace
}  // namespace korvac
