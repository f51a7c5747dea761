/*
 * Checks the start-up file reader on files written to a temporary folder, and the removal of
 * quotes on plain strings. Each StartupCase pairs a file's text with the two directories it should
 * give.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "gui/plotview/startup_file.h"
#include "gui/shared/testing/temp_dir.h"

namespace {

using korva::gui::ReadStartupFile;
using korva::gui::StartupFilePath;

struct StartupCase {
    const char* label;
    const char* text;
    const char* bitmapDir;
    const char* dataDir;
};

class StartupFile : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupFile, LinesFourAndFiveBecomeTheTwoFolders) {
    korva::gui::testing::TempDir dir;
    const std::string path = dir.path() + "/start.txt";
    // Binary mode keeps the carriage returns as given on every platform. The unnamed stream closes
    // at the end of this statement, so the text is on disk before it is read.
    std::ofstream(path, std::ios::binary) << GetParam().text;
    const auto dirs = ReadStartupFile(path);
    ASSERT_TRUE(dirs.has_value());
    EXPECT_EQ(dirs->bitmapDir, GetParam().bitmapDir);
    EXPECT_EQ(dirs->dataDir, GetParam().dataDir);
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. The empty file still opens, so it gives two empty directories, not an absent
// result.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFile,
    testing::Values(StartupCase{"EveryLineEnded", "a\nb\nc\n/tmp/pictures\n/tmp/data\n", "/tmp/pictures/", "/tmp/data/"},
                    StartupCase{"LastLineWithoutLineFeed", "a\nb\nc\n/tmp/pictures\n/tmp/data", "/tmp/pictures/", "/tmp/data"},
                    StartupCase{"CarriageReturnsGoWithTheLineFeed", "a\r\nb\r\nc\r\n/p\r\n/d\r\n", "/p/", "/d/"},
                    StartupCase{"FourLinesOnly", "a\nb\nc\n/p\n", "/p/", ""},
                    StartupCase{"Empty", "", "", ""}),
    [](const testing::TestParamInfo<StartupCase>& i) { return std::string(i.param.label); });

TEST(StartupFile, AMissingFileGivesNothing) {
    EXPECT_FALSE(ReadStartupFile("/nonexistent/start.txt").has_value());
}

TEST(StartupFile, QuotesAreTakenOffOnlyWhenTheArgumentHasThem) {
    EXPECT_EQ(StartupFilePath("\"/tmp/a b.txt\""), "/tmp/a b.txt");
    EXPECT_EQ(StartupFilePath("/tmp/a b.txt"), "/tmp/a b.txt");
    EXPECT_EQ(StartupFilePath("\""), "\"");
    EXPECT_EQ(StartupFilePath("\"\""), "");
}

}  // namespace
