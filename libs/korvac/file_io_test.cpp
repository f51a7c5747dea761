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
        LineReader reader(file.get());
        std::vector<std::string> lines;
        for (std::string line; reader.Next(line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.label;
    }
}

TEST(LineReader, ALineEndRightAfterTheLimitBelongsToTheLine) {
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

TEST(ReplacingFile, WritesThroughALinkToTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directories(dir / "shared");
    WriteFile(dir / "shared/s.dat", "old\r\n");
    std::filesystem::create_symlink(dir / "shared/s.dat", dir / "s.dat");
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
    std::filesystem::create_symlink("a/t.dic", dir / "l.dic");
    ASSERT_TRUE(replace(dir / "l.dic", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "l.dic"));
    EXPECT_EQ(ReadFile(dir / "a/t.dic"), "new");
}

}  // namespace
}  // namespace korvac
