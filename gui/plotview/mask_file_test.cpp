// Mask files by themselves: the name beside the data file, the bytes written, a failed write,
// and the files that are not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/plotview/mask_file.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/file_replace.h"

namespace korva::gui {
namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A trailing dot counts as an extension of no characters, so "survey." still gains "msk", and with
// several dots the last one decides.
TEST(MaskFile, TheNameReplacesTheExtensionOfTheFileNamePartOnly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/survey.dat", "/data/survey.msk"},
        {"survey.dat", "survey.msk"},
        {"/data/v1.2/survey", ""},
        {"/data/v1.2/survey.x.dat", "/data/v1.2/survey.x.msk"},
        {"/data/survey.", "/data/survey.msk"},
        {"survey", ""},
    };
    for (const auto& [data, mask] : cases) EXPECT_EQ(MaskFileName(data), mask) << data;
}

TEST(MaskFile, WritesTheCountsAndBothFlagSetsAndReadsThemBack) {
    testing::TempDir dir;
    const std::string path = dir.file("a.msk");
    ASSERT_TRUE(WriteMaskFile(path, {1, 0, 1}, {1, 0}));
    // The length is passed because the literal holds zero bytes, at which a plain C string would
    // end: 4 + 4 for the counts, 3 + 2 for the flags, 13 in all.
    EXPECT_EQ(FileBytes(path), std::string("\x03\0\0\0\x02\0\0\0\x01\0\x01\x01\0", 13));
    MaskFileContents read;
    ASSERT_EQ(ReadMaskFile(path, 3, read), MaskRead::kRead);
    EXPECT_EQ(read.fileCases, (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(read.shown, (std::vector<uint8_t>{1, 0}));
}

TEST(MaskFile, AFailedWriteKeepsTheEarlierFile) {
    testing::TempDir dir;
    const std::string path = dir.file("a.msk");
    ASSERT_TRUE(WriteMaskFile(path, {1}, {1}));
    const std::string before = FileBytes(path);
    {
        // The write needs 8 + 500 + 500 = 1008 bytes against the 100 given here. The inner block
        // ends the limit's life before the file is read back.
        korva::ui::FileSizeLimit full(100);
        EXPECT_FALSE(WriteMaskFile(path, std::vector<uint8_t>(500, 1), std::vector<uint8_t>(500, 1)));
    }
    EXPECT_EQ(FileBytes(path), before);
    // The test never makes this folder, so the write has no place to put its file.
    EXPECT_FALSE(WriteMaskFile(dir.file("no folder/a.msk"), {1}, {1}));
}

TEST(MaskFile, FilesOfAnotherDataFileShortOrWithNegativeCountsAreNotRead) {
    testing::TempDir dir;
    // Builds the eight header bytes without the writer's helper, so the reader is held to the
    // format itself. The cast to unsigned lets -2 through as FE FF FF FF.
    const auto head = [](int a, int b) {
        std::string s(8, '\0');
        for (int i = 0; i < 4; ++i) {
            s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(a) >> (8 * i)) & 0xFF);
            s[static_cast<size_t>(4 + i)] = static_cast<char>((static_cast<uint32_t>(b) >> (8 * i)) & 0xFF);
        }
        return s;
    };
    struct Case {
        std::string bytes;
        int expected;
        MaskRead result;
    };
    // Counts 3 and 2 need 8 + 3 + 2 = 13 bytes: the second entry has 12 and is refused, the last
    // has 14 and is read.
    const std::vector<Case> cases = {
        {head(3, 2) + std::string(5, '\1'), 4, MaskRead::kIgnored},          // another file's
        {head(3, 2) + std::string(4, '\1'), 3, MaskRead::kIgnored},          // one byte short
        {head(3, -2) + std::string(5, '\1'), 3, MaskRead::kIgnored},         // negative count
        {head(3, 2000000000) + std::string(5, '\1'), 3, MaskRead::kIgnored}, // counts beyond the file
        {std::string("\3\0\0", 3), 3, MaskRead::kIgnored},                   // no header
        {head(3, 2) + std::string(6, '\1'), 3, MaskRead::kRead},             // a byte more is fine
    };
    // A file name and a fresh result per entry keep the entries apart; the printed index tells
    // which one failed.
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = dir.write("m" + std::to_string(i) + ".msk", cases[i].bytes);
        MaskFileContents read;
        EXPECT_EQ(ReadMaskFile(path, cases[i].expected, read), cases[i].result) << i;
    }
    MaskFileContents read;
    EXPECT_EQ(ReadMaskFile(dir.file("absent.msk"), 3, read), MaskRead::kMissing);
}

}  // namespace
}  // namespace korva::gui
