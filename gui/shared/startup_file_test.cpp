/*
 * Checks the start-up file reader on real files and the unquoting of its path on plain strings.
 * Each table row is written to a fresh temporary directory, read back, and its two directories
 * compared with the expected ones.
 */
#include "gui/shared/startup_file.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/shared/testing/temp_dir.h"

namespace {

using korva::gui::ReadStartupFile;
using korva::gui::StartupFilePath;

// 5001 characters.
const std::string kLongDir = "/" + std::string(5000, 'd');

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct StartupCase {
    const char* label;
    std::string text;
    std::string bitmapDir;
    std::string dataDir;
};

class StartupFile : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupFile, LinesFourAndFiveBecomeTheTwoFolders) {
    korva::gui::testing::TempDir dir;
    const auto dirs = ReadStartupFile(dir.write("start.txt", GetParam().text));
    // An assertion, since the lines below dereference the result.
    ASSERT_TRUE(dirs.has_value());
    EXPECT_EQ(dirs->bitmapDir, GetParam().bitmapDir);
    EXPECT_EQ(dirs->dataDir, GetParam().dataDir);
}

// The first two rows differ only in the final line feed, and with it in the slash after /tmp/data.
// A file too short for a line gives an empty string for it, not a failure.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFile,
    ::testing::Values(StartupCase{"EveryLineEnded", "a\nb\nc\n/tmp/pictures\n/tmp/data\n", "/tmp/pictures/", "/tmp/data/"},
                    StartupCase{"LastLineWithoutLineFeed", "a\nb\nc\n/tmp/pictures\n/tmp/data", "/tmp/pictures/", "/tmp/data"},
                    StartupCase{"CarriageReturnsGoWithTheLineFeed", "a\r\nb\r\nc\r\n/p\r\n/d\r\n", "/p/", "/d/"},
                    StartupCase{"ASlashAlreadyThereIsKept", "a\nb\nc\n/pictures/\n/data/\n", "/pictures/", "/data/"},
                    StartupCase{"LongDirectoryLines", "a\nb\nc\n" + kLongDir + "\n" + kLongDir + "x\n", kLongDir + "/",
                                kLongDir + "x/"},
                    StartupCase{"ALongLineBeforeThemCountsOnce", std::string(1000, 'a') + "\nb\nc\n/p\n/d\n", "/p/", "/d/"},
                    StartupCase{"FourLinesOnly", "a\nb\nc\n/p\n", "/p/", ""},
                    StartupCase{"Empty", "", "", ""}),
    [](const ::testing::TestParamInfo<StartupCase>& i) { return std::string(i.param.label); });

// Unlike the empty file above, which opens and gives two empty directories.
TEST(StartupFile, AMissingFileGivesNothing) {
    EXPECT_FALSE(ReadStartupFile("/nonexistent/start.txt").has_value());
}

TEST(StartupFile, QuotesAreTakenOffOnlyWhenTheArgumentHasThem) {
    EXPECT_EQ(StartupFilePath("\"/tmp/a b.txt\""), "/tmp/a b.txt");
    EXPECT_EQ(StartupFilePath("/tmp/a b.txt"), "/tmp/a b.txt");
    // One quote alone is not a pair and stays; two quotes hold an empty path.
    EXPECT_EQ(StartupFilePath("\""), "\"");
    EXPECT_EQ(StartupFilePath("\"\""), "");
}

}  // namespace
