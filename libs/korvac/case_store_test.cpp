// The case store: scratch copies and the read cache, loading data files of one or several records
// per case, and writing them back.
#include "libs/korvac/case_store.h"

#include <gtest/gtest.h>

#include "libs/korvac/library_state.h"
#include "libs/korvac/test_files.h"
#include "libs/korvac/test_ui_log.h"

namespace korvac {
namespace {

using testing::Log;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Runs the store against real files in a temporary directory and checks what comes back through
// GetCase, through the file Store writes and through the logged messages. Record sizes are kept
// small so that padding and limits can be counted by hand; each is the case length plus one for
// the NUL. The last test leaves the store aside and makes scratch files directly, at chosen
// counter values.
class CaseStore : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetUiLog(); }
    TempDir dir;
};

// Takes the full case length instead of stopping at a NUL, so the padding blanks are compared too.
std::string text_of(CData& s, int i) {
    return std::string(s.GetCase(i), static_cast<std::size_t>(s.CaseLength()));
}

TEST_F(CaseStore, ScratchFileLivesWithTheStore) {
    {
        // Record size 11 gives 10 columns, hence three letters and seven blanks below.
        CData s(11, dir.str());
        ASSERT_TRUE(s.IsUsable());
        EXPECT_EQ(dir.Entries(), 1);
        s.Append("abc");
        EXPECT_EQ(text_of(s, 0), "abc       ");
    }
    // Counted after the inner block, when the store has been destroyed and its scratch file must
    // be gone.
    EXPECT_EQ(dir.Entries(), 0);
}

TEST_F(CaseStore, ScratchFileThatCannotBeMadeIsReported) {
    CData s(11, dir / "missing");
    EXPECT_FALSE(s.IsUsable());
    ASSERT_EQ(Log().messages.size(), 1u);
    // Only the start and the end of the message are compared, which leaves the rest of the
    // generated file name open.
    EXPECT_EQ(
        Log().messages[0].rfind("ScratchFile|Error opening Scratch file " + dir / "missing/s", 0),
        0u);
    EXPECT_NE(Log().messages[0].find(".tmp Code: 2"), std::string::npos);
}

TEST_F(CaseStore, CacheSlotsFillThenCycleByIndex) {
    CData s(5, dir.str());
    for (int i = 0; i < 20; ++i) s.Append(std::to_string(i));
    std::vector<const char*> slot;
    for (int i = 0; i < 16; ++i) slot.push_back(s.GetCase(i));
    // Cases 0 to 15 have filled the slots in order, so 16 and 17 fall back to i % 16, which is 0
    // and 1.
    EXPECT_EQ(s.GetCase(16), slot[0]);
    EXPECT_EQ(s.GetCase(17), slot[1]);
    EXPECT_EQ(text_of(s, 17), "17  ");
    EXPECT_EQ(s.GetCase(5), slot[5]) << "a cached copy is found again";
    // The cases hold serials 0 to 19 and the new copy gets 20. Slot 5 is still tagged 5, so the
    // lookup misses and the slot is read again.
    s.Replace(5, "new");
    EXPECT_EQ(text_of(s, 5), "new ") << "a replaced case is never read from its old copy";
}

TEST_F(CaseStore, InsertionIndexes) {
    CData s(3, dir.str());
    s.Append("b");
    // Neither 7 nor -1 names a case: "a" goes first and "d" last, giving a, b, d. "c" then goes
    // after index 1, and removing case 9 does nothing.
    EXPECT_EQ(s.InsertBefore(7, "a"), 7);
    EXPECT_EQ(s.InsertAfter(-1, "d"), -1);
    EXPECT_EQ(s.InsertAfter(1, "c"), 1);
    s.RemoveAt(9);
    std::string all;
    for (int i = 0; i < s.GetCount(); ++i) all += text_of(s, i);
    EXPECT_EQ(all, "a b c d ");
}

TEST_F(CaseStore, LoadsOneRecordPerCase) {
    for (const char* eol : {"\n", "\r\n"}) {
        WriteFile(dir / "d.dat", std::string(79, 'x') + eol + "ab\tc" + eol + eol);
        CData s(81, dir.str());
        // Start index -1 on an empty store keeps file order: the first case goes after -1, which
        // appends, the next after 0, then after 1.
        ASSERT_EQ(s.Load(dir / "d.dat", 1, -1), CData::LoadResult::kLoaded);
        ASSERT_EQ(s.GetCount(), 3);
        EXPECT_EQ(text_of(s, 0), std::string(79, 'x') + " ");
        // The tab after two characters runs to column 8, so the line holds 9 columns and 71 blanks
        // fill the case.
        EXPECT_EQ(text_of(s, 1), "ab      c" + std::string(71, ' '));
        EXPECT_EQ(text_of(s, 2), std::string(80, ' '));
        EXPECT_TRUE(Log().messages.empty());
        // Each line is written back as long as it was read (its tab widened): the blanks a
        // short line was padded with are no part of it.
        ASSERT_TRUE(s.Store(dir / "o.dat", 1));
        // The lines end at 79, 9 and 0 characters. The output has CR LF even when the input had LF
        // alone.
        EXPECT_EQ(ReadFile(dir / "o.dat"), std::string(79, 'x') + "\r\nab      c\r\n\r\n");
    }
}

TEST_F(CaseStore, LineLongerThanTheCaseStopsLoading) {
    WriteFile(dir / "d.dat", "1234\n12345\n1234\n");
    // The case has 4 columns, so the second line is one too long. The message shows 5 twice
    // because it gives the line's length beside the record size, which counts the NUL.
    CData s(5, dir.str());
    EXPECT_EQ(s.Load(dir / "d.dat", 1, -1), CData::LoadResult::kLineTooLong);
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_EQ(Log().messages,
              (std::vector<std::string>{
                  "KORVAC_DLL|Inconsistency betweenDictionary & Data RecLen=5 m_rSize=5"}));
}

TEST_F(CaseStore, SeveralRecordsPerCase) {
    struct Case {
        const char* label;
        int lines;
        int cases;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"six lines", 6, 3, {}},
        // The incomplete last case is left out, and said.
        {"five lines", 5, 2, {"KORVAC_DLL|CData::Load*** Premature End of Data File"}},
    };
    for (const Case& c : cases) {
        // The log outlives one round of the loop, and each row compares the whole list of
        // messages.
        testing::ResetUiLog();
        std::string bytes;
        for (int k = 0; k < c.lines; ++k)
            bytes += std::string(1, static_cast<char>('a' + k)) + "\r\n";
        WriteFile(dir / "d.dat", bytes);
        // Two records of 80 columns and the NUL make 161.
        CData s(161, dir.str());
        EXPECT_EQ(s.Load(dir / "d.dat", 2, -1), CData::LoadResult::kLoaded) << c.label;
        ASSERT_EQ(s.GetCount(), c.cases) << c.label;
        // The last whole case is checked: lines e and f when there are six, c and d when there are
        // five, the fifth line having no partner.
        EXPECT_EQ(text_of(s, c.cases - 1),
                  std::string(1, static_cast<char>('a' + 2 * c.cases - 2)) + std::string(79, ' ') +
                      std::string(1, static_cast<char>('a' + 2 * c.cases - 1)) + std::string(79, ' '))
            << c.label;
        EXPECT_EQ(Log().messages, c.messages) << c.label;
    }
    // Tabs move to the next stop; a line is a whole record of the given length (never cut, its
    // rest never read as the next record); saving writes two records a case, each as read.
    WriteFile(dir / "t.dat", "ab\tc\n\t" + std::string(72, 'r') + "XYZ\n");
    // Two records of 83 columns and the NUL make 167. The second line fills its record exactly: 8
    // blanks from the tab, 72 letters and XYZ.
    CData s(167, dir.str());
    ASSERT_EQ(s.Load(dir / "t.dat", 2, -1, 83), CData::LoadResult::kLoaded);
    ASSERT_EQ(s.GetCount(), 1);
    const std::string second = std::string(8, ' ') + std::string(72, 'r') + "XYZ";
    EXPECT_EQ(text_of(s, 0), "ab      c" + std::string(74, ' ') + second);
    ASSERT_TRUE(s.Store(dir / "o.dat", 2, 83));
    EXPECT_EQ(ReadFile(dir / "o.dat"), "ab      c\r\n" + second + "\r\n");
    // A line longer than the records stops the loading, which fails.
    testing::ResetUiLog();
    WriteFile(dir / "l.dat", "a\nb\nc\n" + std::string(81, 'd') + "\n");
    CData cut(161, dir.str());
    ASSERT_EQ(cut.Load(dir / "l.dat", 2, -1), CData::LoadResult::kLineTooLong);
    // Only the case made of a and b is kept; c is dropped together with the long line that was to
    // complete its case.
    EXPECT_EQ(cut.GetCount(), 1);
    EXPECT_EQ(Log().messages, (std::vector<std::string>{
                                  "KORVAC_DLL|Inconsistency betweenDictionary & Data RecLen=81 "
                                  "m_rSize=161"}));
}

TEST_F(CaseStore, RecordsBeyondTheBuffersAreReportedNotKept) {
    std::string bytes;
    for (int k = 0; k < 27; ++k) bytes += std::string(80, static_cast<char>('A' + k % 26)) + "\n";
    WriteFile(dir / "d.dat", bytes);
    CData s(kMaxCaseLength + 1, dir.str());
    ASSERT_EQ(s.Load(dir / "d.dat", 27, -1), CData::LoadResult::kLoaded);
    ASSERT_EQ(s.GetCount(), 1);
    EXPECT_EQ(Log().messages.size(), 2u);
    EXPECT_EQ(Log().messages[0],
              "KORVAC_DLL|CData::Load*** Length of case exceeds buffer capacity");
    // The 25th line is all Y and starts at column 24 * 80 = 1920. The 47 columns left after 2000
    // are too few for a record and stay blank.
    EXPECT_EQ(text_of(s, 0).substr(1920, 80), std::string(80, 'Y'));
    EXPECT_EQ(text_of(s, 0).substr(2000), std::string(47, ' '));
}

TEST_F(CaseStore, RecordsPerCaseBelowOneReadAsOne) {
    WriteFile(dir / "d.dat", "a\nb\n");
    CData s(3, dir.str());
    // A count of 0 takes the one-line-per-case path, so two lines make two cases.
    ASSERT_EQ(s.Load(dir / "d.dat", 0, -1), CData::LoadResult::kLoaded);
    EXPECT_EQ(s.GetCount(), 2);
}

TEST_F(CaseStore, UnreadableFiles) {
    CData s(3, dir.str());
    EXPECT_EQ(s.Load(dir / "none.dat", 1, -1), CData::LoadResult::kNotOpened);
    // A directory gets past the opening and fails on reading, which separates kReadError from
    // kNotOpened.
    std::filesystem::create_directories(dir / "adir");
    EXPECT_EQ(s.Load(dir / "adir", 1, -1), CData::LoadResult::kReadError);
    EXPECT_EQ(s.GetCount(), 0);
    ASSERT_EQ(Log().messages.size(), 2u);
    EXPECT_EQ(Log().messages[0],
              "KORVAC_DLL|CData::Load*** Error opening data file for reading. Code: 2");
    EXPECT_EQ(Log().messages[1],
              "KORVAC_DLL|CData::Load*** Error reading data file " + dir / "adir" + " Code: 5");
}

TEST_F(CaseStore, FailedStoreKeepsTheOldFile) {
    CData s(3, dir.str());
    s.Append("ab");
    EXPECT_FALSE(s.Store(dir / "none/o.dat", 1));
    EXPECT_EQ(Log().messages,
              (std::vector<std::string>{"CData::Store|Error opening file for writing. Code: 2"}));
    // A directory that is not empty cannot be replaced by a rename, so this store fails at the
    // commit and not at the opening.
    std::filesystem::create_directories(dir / "o.dat");
    WriteFile(dir / "o.dat/keep", "old");
    EXPECT_FALSE(s.Store(dir / "o.dat", 1));
    EXPECT_EQ(Log().messages.back(), "KORVAC_DLL|Error writing data file");
    EXPECT_EQ(ReadFile(dir / "o.dat/keep"), "old");
    // The new file that was to be renamed must be gone as well, or there would be three entries.
    EXPECT_EQ(dir.Entries(), 2) << "only the scratch file and the directory";
}

}  // namespace
}  // namespace korvac

namespace korvac {
namespace {

TEST(ScratchFile, NameStaysInTheDirectoryWhateverTheCounter) {
    TempDir dir;
    // Counter values at which 'a' + counter, wrapping in 8 bits, would be NUL or '/'.
    for (unsigned char counter :
         {static_cast<unsigned char>(159), static_cast<unsigned char>(206)}) {
        // Set before the file is made, as the name depends on it. In 8 bits 97 + 159 wraps to 0, a
        // NUL, and 97 + 206 to 47, the slash.
        KORVAC.scratch_counter = counter;
        CScratchFile f(dir.str());
        ASSERT_TRUE(f.IsOpen()) << int{counter};
        // A slash inside the name would show up here as another parent directory.
        EXPECT_EQ(std::filesystem::path(f.Path()).parent_path(), std::filesystem::path(dir.str()));
        const std::string name = std::filesystem::path(f.Path()).filename().string();
        // Eight characters and ".tmp"; a NUL within the name would cut it short.
        EXPECT_EQ(name.size(), 12u);
        EXPECT_EQ(name.substr(8), ".tmp");
        EXPECT_TRUE(std::filesystem::exists(f.Path()));
    }
    // Each scratch file went out of scope at the end of its round, so none may remain.
    EXPECT_EQ(dir.Entries(), 0);
}

}  // namespace
}  // namespace korvac
