// Whole-file writes: complete or not at all, never over anything but a regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/core/file_replace.h"

namespace {

namespace fs = std::filesystem;
using korva::ui::replace_file;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

fs::path fresh_dir(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(ReplaceFile, WritesWholeOrKeepsTheOldFile) {
    const fs::path dir = fresh_dir("replace_file");
    const fs::path file = dir / "a.txt";
    ASSERT_TRUE(replace_file(file.string(), "first"));
    EXPECT_EQ(contents(file), "first");
    ASSERT_TRUE(replace_file(file.string(), "second, longer"));
    EXPECT_EQ(contents(file), "second, longer");
    {
        korva::ui::FileSizeLimit full(8);
        EXPECT_FALSE(replace_file(file.string(), std::string(100, 'x')));
    }
    EXPECT_EQ(contents(file), "second, longer");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(ReplaceFile, NeverReplacesADirectoryOrDevice) {
    const fs::path dir = fresh_dir("replace_file_targets");
    EXPECT_FALSE(replace_file(dir.string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(replace_file("/dev/null", "x"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(replace_file((dir / "missing" / "a.txt").string(), "x"));
    fs::remove_all(dir);
}

}  // namespace
