// Whole-file writes: complete or not at all, never over anything but a regular file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/ui/core/file_replace.h"

namespace {

namespace fs = std::filesystem;
using korva::ui::replace_file;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Clears what an earlier run left behind, since the tests count the directory's entries.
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
        // The block ends the limit before the checks that follow. With at most 8 bytes per file,
        // the 100-byte write fails part way, after the temporary has been created.
        korva::ui::FileSizeLimit full(8);
        EXPECT_FALSE(replace_file(file.string(), std::string(100, 'x')));
    }
    EXPECT_EQ(contents(file), "second, longer");
    // Temporaries are made beside the file, so a single entry shows that none was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

// A dictionary and its data: when the second cannot be written whole, the first keeps its old
// bytes too, and no temporary is left.
TEST(ReplaceFile, FilesThatBelongTogetherAreReplacedAllOrNone) {
    const fs::path dir = fresh_dir("replace_files");
    const fs::path dic = dir / "s.dic", dat = dir / "s.dat";
    ASSERT_TRUE(korva::ui::replace_files({{dic.string(), {"old dic"}}, {dat.string(), {"old dat"}}}));
    {
        korva::ui::FileSizeLimit full(8);
        const std::string data(100, 'x');
        // "new dic" is 7 bytes and fits under the limit, so the first temporary is complete when
        // the second fails; it must be removed, not renamed.
        EXPECT_FALSE(korva::ui::replace_files({{dic.string(), {"new dic"}}, {dat.string(), {data}}}));
    }
    EXPECT_EQ(contents(dic), "old dic");
    EXPECT_EQ(contents(dat), "old dat");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    // The two pieces of the first file are joined in order.
    ASSERT_TRUE(korva::ui::replace_files({{dic.string(), {"new ", "dic"}}, {dat.string(), {"new dat"}}}));
    EXPECT_EQ(contents(dic), "new dic");
    EXPECT_EQ(contents(dat), "new dat");
    fs::remove_all(dir);
}

TEST(ReplaceFile, NeverReplacesADirectoryOrDevice) {
    const fs::path dir = fresh_dir("replace_file_targets");
    // A directory is refused by its type, before any temporary is made.
    EXPECT_FALSE(replace_file(dir.string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(replace_file("/dev/null", "x"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Here nothing exists to be replaced, so the path counts as a new file, and creating the
    // temporary fails for want of its directory.
    EXPECT_FALSE(replace_file((dir / "missing" / "a.txt").string(), "x"));
    fs::remove_all(dir);
}

unsigned mode_of(const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions() & fs::perms::mask); }

TEST(ReplaceFile, ANewFileGetsThePlainCreateModeAndAReplacedOneKeepsItsOwn) {
    const fs::path dir = fresh_dir("replace_file_modes");
    struct Case {
        unsigned umask;
        std::optional<unsigned> existing;  // the old file's mode, none for a new file
        unsigned expected;
    };
    // New files get 0666 less the umask: 022 gives 0644. For replaced files the umask must not
    // matter: under 077 the temporary starts as 0600 and is then set to the old 0744, and under
    // 022 a file of 0666 stays 0666.
    const Case cases[] = {
        {022, std::nullopt, 0644}, {077, std::nullopt, 0600}, {002, std::nullopt, 0664},
        {022, 0600, 0600},         {077, 0744, 0744},         {022, 0666, 0666},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "saved.bmp";
        // Without this, the file from the case before would turn a new-file case into a
        // replacement.
        fs::remove(file);
        if (c.existing) {
            ASSERT_TRUE(replace_file(file.string(), "old"));
            // Set outright, so the mode the first write happened to get has no influence.
            fs::permissions(file, static_cast<fs::perms>(*c.existing));
        }
        {
            // Covers only the write under test; the old umask is back before the checks.
            korva::ui::FileCreationMask mask(c.umask);
            ASSERT_TRUE(replace_file(file.string(), "new"));
        }
        EXPECT_EQ(mode_of(file), c.expected) << std::oct << "umask " << c.umask;
        EXPECT_EQ(contents(file), "new");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
    fs::remove_all(dir);
}

}  // namespace
