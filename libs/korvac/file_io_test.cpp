// Replacing a file: what is written lands in the file the given name leads to.
#include "libs/korvac/file_io.h"

#include <gtest/gtest.h>

#include "libs/korvac/test_files.h"

namespace korvac {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

bool replace(const std::string& path, const std::string& text) {
    ReplacingFile out(path);
    return out.Open() && out.Write(text) && out.Commit();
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
