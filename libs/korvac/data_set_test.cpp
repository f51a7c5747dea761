// The data set: finding the dictionary, the case length, moving between cases, values and the
// case operations, and saving (with the case being edited written back first).
#include "libs/korvac/data_set.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "libs/korvac/file_io.h"
#include "libs/korvac/test_files.h"
#include "libs/korvac/test_ui_log.h"

namespace korvac {
namespace {

using testing::Card;
using testing::Lines;
using testing::Log;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Variables at loc 1 width 5 (characters) and loc 10 width 3 (a number).
const std::string kDictionary =
    Lines({Card({{4, "3"}, {8, "1"}, {12, "2"}, {16, "1"}, {20, "1"}}),
           Card({{1, "T"}, {5, "1"}, {7, "A"}, {35, "1"}, {39, "5"}, {41, "1"}}),
           Card({{1, "T"}, {5, "2"}, {7, "B"}, {34, "10"}, {39, "3"}})});

// Each test starts with its own folder holding s.dic and an empty tmp folder, and with a set that
// knows its application settings but is not open yet.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetUiLog();
        std::filesystem::create_directories(dir / "tmp");
        // Scratch files go to tmp, a folder of its own, so a test can check that nothing is left
        // behind by asking whether it is empty. The data folder is named but not created.
        appl.tempDirectory = dir / "tmp";
        appl.dataDirectory = dir / "data";
        set.SetApplication(&appl);
        // Open looks for the dictionary under the data file's name with .dic in place of its
        // extension, so s.dic serves each test that opens s.dat. A test that needs another layout
        // overwrites it or writes its own pair.
        WriteFile(dir / "s.dic", kDictionary);
    }
    // Opens s.dat holding lines (LF ends).
    void OpenWith(std::initializer_list<std::string> lines) {
        WriteFile(dir / "s.dat", Lines(lines));
        // A failed ASSERT leaves this helper but not the test that called it: the failure is
        // recorded and the test runs on with a set that is not open.
        ASSERT_EQ(set.Open(dir / "s.dat"), 1);
    }
    // The index counts fields from 0, not variable numbers: value(1) is variable 2, in columns
    // 10-12.
    std::string value(int i) {
        std::string text;
        EXPECT_EQ(set.GetValue(i, text), 1);
        return text;
    }
    // Saving writes a pending edit back first, so this call also commits the current case. It goes
    // to another file name, leaving s.dat as the test wrote it.
    std::string all() {
        set.Save(dir / "all.dat");
        return ReadFile(dir / "all.dat");
    }
    // Members are destroyed in reverse order, so set goes first, while the settings whose address
    // it was given and the folder of its scratch files still exist.
    TempDir dir;
    CAppl appl;
    CDataSet set;
};

TEST(DataSetNames, ExtensionIsCutInTheFileNameOnly) {
    EXPECT_EQ(WithExtension("/d/survey.dat", ".dic"), "/d/survey.dic");
    // The dot belongs to the folder. A cut at the last dot of the whole path would give
    // "/d/data.dic".
    EXPECT_EQ(WithExtension("/d/data.old/survey", ".dic"), "/d/data.old/survey.dic");
    EXPECT_EQ(WithExtension("survey", ".dic"), "survey.dic");
    EXPECT_EQ(WithExtension("/d/a.b.dat", ".dic"), "/d/a.b.dic");
}

TEST_F(DataSetTest, CaseLengthFromDictionaryAndLongestLine) {
    OpenWith({"abcde    xyz"});
    // The last field starts in column 10 and is 3 wide, so it ends in 10 + 3 - 1 = 12, which is
    // also the length of the line.
    EXPECT_EQ(set.CaseLength(), 12);
    EXPECT_EQ(set.FieldCount(), 2);
    EXPECT_EQ(set.DictFileName(), dir / "s.dic");
    CDataSet longer;
    longer.SetApplication(&appl);
    // Here the line decides: 20 characters against the 12 columns the dictionary needs. The
    // dictionary is copied to l.dic so that it is found by the data file's name.
    WriteFile(dir / "l.dat", std::string(20, 'x') + "\n");
    std::filesystem::copy_file(dir / "s.dic", dir / "l.dic");
    ASSERT_EQ(longer.Open(dir / "l.dat"), 1);
    EXPECT_EQ(longer.CaseLength(), 20);
}

// A short line anywhere, the first one too, is read as written: the case is as long as the
// longest line, a character field past a line's end reads the blanks the line lacks, a numeric
// one is bad data (an empty text, said once for the file), and each line is saved as read.
TEST_F(DataSetTest, EveryLineIsReadAsWritten) {
    for (const std::string eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : "CR LF");
        // The messages are compared whole at the end of each pass, so those of the LF pass must be
        // gone before the CR LF pass.
        testing::ResetUiLog();
        // A set that is open refuses another Open, so each pass needs a new one.
        CDataSet data;
        data.SetApplication(&appl);
        WriteFile(dir / "s.dat", Lines({"ab", "abcde    xyz", "12345    678 \tnote", "9"}, eol));
        ASSERT_EQ(data.Open(dir / "s.dat"), 1);
        // The tab stands in column 14 and is filled up to column 16, a multiple of 8, so "note"
        // takes columns 17-20.
        EXPECT_EQ(data.CaseLength(), 20) << "the third line, its tab expanded";
        EXPECT_EQ(data.CaseCount(), 4);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"ab   ", ""}, {"abcde", "xyz"}, {"12345", "678"}, {"9    ", ""}};
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(data.Seek(i), 1);
            std::string a, b;
            data.GetValue(0, a);
            data.GetValue(1, b);
            EXPECT_EQ(std::make_pair(a, b), expected[static_cast<std::size_t>(i)]) << "case " << i;
        }
        // The set is saved over the very file it was read from. Both passes give CR LF ends, the
        // tab comes out as blanks, and the short lines are not padded to 20.
        ASSERT_EQ(data.Save(dir / "s.dat"), 1);
        EXPECT_EQ(ReadFile(dir / "s.dat"),
                  Lines({"ab", "abcde    xyz", "12345    678    note", "9"}, "\r\n"));
        EXPECT_EQ(dir.Entries(), 3) << "the dictionary, the data file and the scratch folder";
        // Cases 0 and 3 each lack field 1, which makes the 2 fields of the message. One message
        // covers them both, although the loop above read each case.
        EXPECT_EQ(Log().messages,
                  std::vector<std::string>{"KORVAC_DLL|Data file " + (dir / "s.dat") +
                                           ": 2 numeric fields take columns past the end of their "
                                           "line and are bad data, given as \"\" (the first: case "
                                           "0, field 1)"});
    }
}

TEST_F(DataSetTest, SeveralRecordsPerCaseKeepWholeRecords) {
    WriteFile(dir / "t.dic", Lines({Card({{4, "3"}, {16, "2"}, {20, "1"}}),
                                    Card({{1, "T"}, {5, "1"}, {35, "1"}, {39, "3"}}),
                                    Card({{1, "T"}, {5, "2"}, {34, "81"}, {39, "3"}})}));
    WriteFile(dir / "t.dat", "001 first\r\n002 second\r\n");
    ASSERT_EQ(set.Open(dir / "t.dat"), 1);
    // Two records of 80 columns make 160, although the last field ends in column 83 and the lines
    // hold only 9 and 10 characters.
    EXPECT_EQ(set.CaseLength(), 160);
    // Location 81 is column 1 of the second record, so the field reads the start of the second
    // line.
    EXPECT_EQ(value(1), "002");
    ASSERT_EQ(set.Save(dir / "o.dat"), 1);
    EXPECT_EQ(ReadFile(dir / "o.dat"), "001 first\r\n002 second\r\n") << "each record as read";
}

TEST_F(DataSetTest, SeekAndValues) {
    OpenWith({"abcde    xyz", "12345    678"});
    EXPECT_EQ(set.CaseCount(), 2);
    EXPECT_EQ(set.Current(), 0);
    EXPECT_EQ(value(1), "xyz");
    std::string text;
    // The dictionary has two fields, so 2 is the first index out of range.
    EXPECT_EQ(set.GetValue(2, text), 0);
    // With two cases the valid positions are 0 to 2, where 2 is the new case; 3 is one too far.
    EXPECT_EQ(set.Seek(3), 0);
    ASSERT_EQ(set.Seek(2), 1);  // the new blank case
    EXPECT_EQ(value(0), "     ");
    EXPECT_EQ(set.SetValue(1, "12"), 1);
    EXPECT_EQ(value(1), " 12");
    EXPECT_EQ(set.SetValue(0, "7"), 1);
    EXPECT_EQ(value(0), "7    ");
    // Moving away is what commits the edit: until then the new case is not in the count,
    // afterwards it is case 2.
    ASSERT_EQ(set.Seek(0), 1);
    EXPECT_EQ(set.CaseCount(), 3) << "the new case was appended when left";
    // The new case is written to its full 12 columns: "7" and four blanks, columns 6-9 blank, then
    // " 12" in columns 10-12.
    EXPECT_EQ(all(), "abcde    xyz\r\n12345    678\r\n7         12\r\n");
}

// A value the field cannot hold is refused with a message and leaves the case as it was; numbers
// end in the field's last column, characters start in its first.
TEST_F(DataSetTest, ValuesTheFieldCannotHoldAreRefused) {
    struct Case {
        int field;
        const char* text;
        int result;
        const char* stored;   // the field afterwards
        const char* message;  // "" none
    };
    // Blanks around a number are dropped before it is measured, so " -5 " fits 3 columns. In a
    // character field a leading blank counts and trailing ones do not, so "abcde   " fits 5. "9e9"
    // would fit its columns but stands for 9000000000, above the limit of 2147000000. Blank and
    // empty texts blank a numeric field without a message.
    const Case cases[] = {
        {1, "7", 1, "  7", ""},
        {1, " -5 ", 1, " -5", ""},
        {1, "1.5", 1, "1.5", ""},
        {1, "2E3", 1, "2E3", ""},
        {1, "   ", 1, "   ", ""},
        {1, "", 1, "   ", ""},
        {1, "ab", 0, "xyz", "Field 1 is numeric: \"ab\" is not a number; the value is not set"},
        {1, "1 2", 0, "xyz", "Field 1 is numeric: \"1 2\" is not a number; the value is not set"},
        {1, "-", 0, "xyz", "Field 1 is numeric: \"-\" is not a number; the value is not set"},
        {1, "1.2.3", 0, "xyz",
         "Field 1 is numeric: \"1.2.3\" is not a number; the value is not set"},
        {1, "1234", 0, "xyz", "Field 1 has 3 columns: \"1234\" does not fit; the value is not set"},
        {1, "9e9", 0, "xyz",
         "Field 1 is numeric: \"9e9\" is more than 2147000000 units of its last decimal; the "
         "value is not set"},
        {0, "ab", 1, "ab   ", ""},
        {0, " ab", 1, " ab  ", ""},
        {0, "abcde   ", 1, "abcde", ""},
        {0, "abcdef", 0, "abcde",
         "Field 0 has 5 columns: \"abcdef\" does not fit; the value is not set"},
    };
    // Each row opens a new set on a freshly written line, so a refused value must show the "xyz"
    // or "abcde" of that line and not what the row before stored.
    for (const Case& c : cases) {
        testing::ResetUiLog();
        CDataSet fresh;
        fresh.SetApplication(&appl);
        WriteFile(dir / "s.dat", "abcde    xyz\n");
        ASSERT_EQ(fresh.Open(dir / "s.dat"), 1);
        EXPECT_EQ(fresh.SetValue(c.field, c.text), c.result) << c.text;
        std::string text;
        fresh.GetValue(c.field, text);
        EXPECT_EQ(text, c.stored) << c.text;
        if (*c.message == '\0') {
            // The log was cleared before the open, so this also requires opening and reading to
            // say nothing.
            EXPECT_TRUE(Log().messages.empty()) << c.text;
        } else {
            EXPECT_EQ(Log().messages, std::vector<std::string>{std::string("KORVAC_DLL|") +
                                                               c.message})
                << c.text;
        }
    }
}

// A variable numbered 0 is a recoded variable's record: its columns are never read, so it gives
// "" and takes no value, and reading the dictionary says so once.
TEST_F(DataSetTest, AVariableNumberedZeroTakesNoValue) {
    WriteFile(dir / "s.dic", Lines({Card({{4, "3"}, {8, "0"}, {12, "1"}, {16, "1"}, {20, "1"}}),
                                    Card({{1, "T"}, {5, "0"}, {7, "ZERO"}, {35, "1"}, {39, "2"}}),
                                    Card({{1, "T"}, {5, "1"}, {7, "A"}, {35, "3"}, {39, "2"}})}));
    OpenWith({"1234"});
    const std::vector<std::string> said = Log().messages;
    // Counting the matches, instead of comparing the whole log, checks that the message comes once
    // whatever else the open reports.
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& m) { return m.find("variable 0 (ZERO) is numbered below 1") != std::string::npos; }),
              1);
    // Columns 1-2 do hold "12", yet the field gives nothing; its neighbour in columns 3-4 is read
    // as usual.
    EXPECT_EQ(value(0), "");
    EXPECT_EQ(value(1), "34");
    testing::ResetUiLog();
    EXPECT_EQ(set.SetValue(0, "56"), 0);
    EXPECT_EQ(Log().messages,
              std::vector<std::string>{"KORVAC_DLL|Field 0 is variable 0, numbered below 1: it takes no value "
                                       "from the data, so none is set"});
    // The refused "56" must not have reached the line.
    EXPECT_EQ(all(), "1234\r\n");
}

// A dictionary that cannot be read, or none at all, opens nothing; so does a data set without
// its application settings, or one already open.
TEST_F(DataSetTest, RefusedDictionaryOpensNothing) {
    WriteFile(dir / "bad.dic", Lines({Card({{4, "3"}, {8, "1"}, {12, "1"}, {16, "1"}, {20, "1"}}),
                                      Card({{1, "T"}, {5, "1"}, {35, "0"}, {39, "3"}})}));
    WriteFile(dir / "bad.dat", "abc\n");
    // The / binds tighter than +, so the path is joined first and then added to the message text.
    const std::string refused = "KORVAC_DLL|Dictionary " + dir / "bad.dic" +
                                ", line 2: the location is below 1; the dictionary is not opened";
    const std::string unusable =
        "KORVAC_DLL|Dictionary " + dir / "bad.dic" + " cannot be used: the data set is not opened";
    EXPECT_EQ(set.Create(dir / "bad.dic"), 0);
    // The exact reason comes first and its consequence second, and the same pair is expected
    // whether the dictionary is reached through Create or through Open.
    EXPECT_EQ(Log().messages, (std::vector<std::string>{refused, unusable}));
    testing::ResetUiLog();
    EXPECT_EQ(set.Open(dir / "bad.dat"), 0);
    EXPECT_EQ(Log().messages, (std::vector<std::string>{refused, unusable}));
    // Without an open set even position 0 is refused, unlike in an empty set, where 0 is the new
    // case.
    EXPECT_EQ(set.Seek(0), 0);
    EXPECT_EQ(set.FieldCount(), 0);
    testing::ResetUiLog();
    EXPECT_EQ(set.Create(dir / "none.dic"), 0);
    // Code 2 is the system's number for a file that does not exist.
    EXPECT_EQ(Log().messages,
              (std::vector<std::string>{
                  "KORVAC_DLL|Dictionary " + dir / "none.dic" +
                      " cannot be opened for reading. Code: 2",
                  "KORVAC_DLL|Dictionary " + dir / "none.dic" +
                      " cannot be used: the data set is not opened"}));
    // Neither refused creates nor the refused open may leave a scratch file.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

TEST_F(DataSetTest, SaveWritesBackTheCaseBeingEdited) {
    OpenWith({"abcde    xyz"});
    // No Seek follows, so the change is still pending when Save runs.
    set.SetValue(0, "CHG");
    ASSERT_EQ(set.Save(dir / "o.dat"), 1);
    EXPECT_EQ(ReadFile(dir / "o.dat"), "CHG      xyz\r\n");
    ASSERT_EQ(set.Seek(1), 1);
    set.SetValue(1, "321");
    // Saving on the new case appends it: nine blanks, then "321" in columns 10-12, and the count
    // goes from 1 to 2.
    ASSERT_EQ(set.Save(dir / "o.dat"), 1);
    EXPECT_EQ(ReadFile(dir / "o.dat"), "CHG      xyz\r\n         321\r\n");
    EXPECT_EQ(set.CaseCount(), 2);
}

TEST_F(DataSetTest, CaseOperations) {
    OpenWith({"a", "b", "c"});
    ASSERT_EQ(set.Seek(2), 1);
    // Deleting c leaves a and b, so position 2, still current, is now the one past the last case.
    EXPECT_EQ(set.DeleteCase(), 1);
    EXPECT_EQ(set.CaseCount(), 2);
    EXPECT_EQ(set.Current(), 2) << "the new blank case after deleting the last";
    // A position past the end means the end: z becomes case 2 and the result is the new count, 3.
    EXPECT_EQ(set.InsertAt("z", 10), 3);
    EXPECT_EQ(set.Current(), 2);
    EXPECT_EQ(set.InsertAt("y", 0), 4);
    EXPECT_EQ(set.Current(), 0);
    // The order is now y, a, x, b, z.
    EXPECT_EQ(set.InsertAt("x", 2), 5);
    EXPECT_EQ(set.Current(), 2);
    // y, x and z are padded to the 12 columns of the case, while a and b keep the one character
    // they had in the file.
    EXPECT_EQ(all(), "y           \r\na\r\nx           \r\nb\r\nz           \r\n")
        << "the cases given whole, those read as read";
    ASSERT_EQ(set.Seek(1), 1);
    // These two give the position of the inserted case, not the count: with five cases before, the
    // count becomes 6 and then 7. Both blank cases end up between a and x.
    EXPECT_EQ(set.InsertAfter(), 2);
    EXPECT_EQ(set.InsertBefore(), 2);
    set.SetValue(0, "q");
    EXPECT_EQ(set.Clear(), 1);
    EXPECT_EQ(value(0), "     ");
    set.SetAt("w", 0);
    EXPECT_EQ(set.Current(), 0);
    // There is no case 99, so nothing is stored and case 0 stays current, as the edit that follows
    // shows.
    set.SetAt("never", 99);
    set.SetValue(0, "v");
    // Append turns the pending "v" into a case of its own at the end. The result is the count, 5 +
    // 2 + 1 = 8, so the new case is number 7.
    EXPECT_EQ(set.Append(), 8);
    EXPECT_EQ(set.Current(), 0);
    EXPECT_EQ(value(0), "w    ") << "the current case shows its stored text after an append";
    ASSERT_EQ(set.Seek(7), 1);
    EXPECT_EQ(value(0), "v    ");
    ASSERT_EQ(set.Seek(0), 1);
    EXPECT_EQ(value(0), "w    ") << "an appended edit does not change the case it came from";
}

// A case text given whole is taken only when DataSave keeps all of it: characters past the
// columns it writes (the case length, or with several records per case the records) would be
// lost, so such a text is refused; blanks there lose nothing.
TEST_F(DataSetTest, CaseTextsThatSavingWouldCutAreRefused) {
    WriteFile(dir / "t.dic", Lines({Card({{4, "3"}, {16, "2"}, {20, "1"}}),
                                    Card({{1, "T"}, {5, "1"}, {35, "1"}, {39, "3"}})}));
    WriteFile(dir / "t.dat", "001\r\n002\r\n");
    ASSERT_EQ(set.Open(dir / "t.dat"), 1);
    ASSERT_EQ(set.CaseLength(), 160);
    const std::string past = "KORVAC_DLL|The case text reaches column 161, past the 160 columns of a "
                             "case that DataSave writes; the case is not taken";
    // This text fills the 160 columns exactly; one more character stands in column 161.
    const std::string whole = "003" + std::string(157, ' ');
    EXPECT_EQ(set.InsertAt(whole + "9", 5), 0);
    // Two lines make one case here, and the refused text added none.
    EXPECT_EQ(set.CaseCount(), 1);
    // The outcome of SetAt shows in the log and the data: a second copy of the same message, and
    // case 0 left alone.
    set.SetAt(whole + "9", 0);
    EXPECT_EQ(Log().messages, std::vector<std::string>(2, past));
    EXPECT_EQ(set.InsertAt(whole + "   ", 5), 2) << "blanks past the records lose nothing";
    set.SetAt("004", 0);
    EXPECT_EQ(Log().messages.size(), 2u);
    // "004" replaces the whole case and not just its first record, so the "002" of the second line
    // is gone. Each record is written as 80 columns, 3 + 77 for those with a number.
    EXPECT_EQ(all(), "004" + std::string(77, ' ') + "\r\n" + std::string(80, ' ') + "\r\n003" +
                         std::string(77, ' ') + "\r\n" + std::string(80, ' ') + "\r\n");
}

TEST_F(DataSetTest, InsertingAtTheNewCase) {
    OpenWith({"a"});
    // Position 1 is the new case of a set with one case.
    ASSERT_EQ(set.Seek(1), 1);
    // The blank new case becomes case 1, which makes the count 2, and the set moves on to the next
    // new case at position 2.
    EXPECT_EQ(set.InsertAfter(), 2);
    EXPECT_EQ(set.CaseCount(), 2);
    EXPECT_EQ(set.Current(), 2);
    // This time a case is put in at position 2, so the result repeats while the count rises to 3.
    EXPECT_EQ(set.InsertBefore(), 2);
    EXPECT_EQ(set.CaseCount(), 3);
}

TEST_F(DataSetTest, MissingDictionaryAsksForOne) {
    WriteFile(dir / "other.dat", "abcde\n");
    // No choice has been given to the dialog yet, so the set stays closed and the same object can
    // try again below.
    EXPECT_EQ(set.Open(dir / "other.dat"), 0);
    EXPECT_EQ(
        Log().messages,
        (std::vector<std::string>{"KORVAC_DLL|Dictionary " + dir / "other.dic" +
                                  " not found, please choose a dictionary in the next dialog"}));
    // The dialog starts in the data folder of the settings, not in the folder of the data file.
    EXPECT_EQ(Log().choiceDirs, (std::vector<std::string>{dir / "data"}));
    Log().choice = dir / "s.dic";
    const auto cwd = std::filesystem::current_path();
    ASSERT_EQ(set.Open(dir / "other.dat"), 1);
    // Choosing a file must leave the process's working directory alone, or relative paths used
    // later would lead elsewhere.
    EXPECT_EQ(std::filesystem::current_path(), cwd);
    // A chosen dictionary keeps its own name and need not match other.dat.
    EXPECT_EQ(set.DictFileName(), dir / "s.dic");
    EXPECT_EQ(value(0), "abcde");
}

TEST_F(DataSetTest, UnreadableDataFileFailsTheOpen) {
    // The fixture wrote s.dic but no s.dat, so the dictionary is found and loading the data fails.
    EXPECT_EQ(set.Open(dir / "s.dat"), 0);
    EXPECT_EQ(Log().messages,
              (std::vector<std::string>{
                  "KORVAC_DLL|CData::Load -- Error opening file for reading. Code: 2"}));
    EXPECT_EQ(set.Seek(0), 0);
    // A folder under the data file's name takes another path: the error is reported for reading,
    // with the file's name, and not for opening.
    std::filesystem::create_directories(dir / "d.dat");
    std::filesystem::copy_file(dir / "s.dic", dir / "d.dic");
    EXPECT_EQ(set.Open(dir / "d.dat"), 0);
    EXPECT_EQ(Log().messages.back(),
              "KORVAC_DLL|CDataSet::Error reading file " + dir / "d.dat" + " Code: 5");
    EXPECT_EQ(std::filesystem::is_empty(dir / "tmp"), true);
}

TEST_F(DataSetTest, CasesBeyondTheBuffersAreRefused) {
    // The field ends in column 2000 + 49 - 1 = 2048, one more than the 2047 columns a case may
    // have.
    WriteFile(dir / "big.dic", Lines({Card({{4, "3"}, {16, "1"}, {20, "1"}}),
                                      Card({{1, "T"}, {5, "1"}, {32, "2000"}, {38, "49"}})}));
    EXPECT_EQ(set.Create(dir / "big.dic"), 0);
    // The same limit reached from the other side: the dictionary is small, but one line has 2048
    // characters. It gives the same message, so two copies are expected.
    WriteFile(dir / "s.dat", std::string(2048, 'x') + "\n");
    EXPECT_EQ(set.Open(dir / "s.dat"), 0);
    EXPECT_EQ(Log().messages,
              (std::vector<std::string>(
                  2, "KORVAC_DLL|CData::Load*** Length of case exceeds buffer capacity")));
    // Past the first line too: a file the store cannot hold whole is not opened at all, so that
    // no save can write it back without its longer lines.
    WriteFile(dir / "s.dat", Lines({"x", std::string(2048, 'x'), "y"}));
    EXPECT_EQ(set.Open(dir / "s.dat"), 0);
    EXPECT_EQ(Log().messages.size(), 3u);
    EXPECT_EQ(Log().messages.back(),
              "KORVAC_DLL|CData::Load*** Length of case exceeds buffer capacity");
    // 2047 is the longest line taken, and the short line beside it still counts as a case.
    WriteFile(dir / "s.dat", Lines({"x", std::string(2047, 'x')}));
    EXPECT_EQ(set.Open(dir / "s.dat"), 1);
    EXPECT_EQ(set.CaseLength(), 2047);
    EXPECT_EQ(set.CaseCount(), 2);
}

TEST_F(DataSetTest, FilesOnlyReadMayBeReadOnly) {
    WriteFile(dir / "s.dat", "abcde    xyz\n");
    const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;
    std::filesystem::permissions(dir / "s.dat", read_only);
    std::filesystem::permissions(dir / "s.dic", read_only);
    // Some users, such as root, may write whatever the permission bits say, and then the test
    // proves nothing. Opening to append tries this without emptying the file.
    if (std::ofstream(dir / "s.dat", std::ios::app).is_open()) {
        GTEST_SKIP() << "this user may write read-only files";
    }
    ASSERT_EQ(set.Open(dir / "s.dat"), 1);
    EXPECT_EQ(value(1), "xyz");
    CDictionary d;
    // Passing false asks for a dictionary whose values can be changed; the file itself is still
    // just read, so its permissions do not matter.
    EXPECT_EQ(d.Open(dir / "s.dic", false), 1);
}

TEST_F(DataSetTest, CreateGivesAnEmptySet) {
    ASSERT_EQ(set.Create(dir / "s.dic"), 1);
    // The name is derived the other way round here, from the dictionary to the data file.
    EXPECT_EQ(set.DataFileName(), dir / "s.dat");
    EXPECT_EQ(set.CaseCount(), 0);
    // In an empty set position 0 is already the new case.
    EXPECT_EQ(set.Current(), 0);
    testing::ResetUiLog();
    EXPECT_EQ(set.Create(dir / "s.dic"), 0) << "a second open or create is refused";
    EXPECT_EQ(set.Open(dir / "s.dat"), 0);
    // This set is not given its settings, which is reported ahead of anything about the files.
    CDataSet orphan;
    EXPECT_EQ(orphan.Create(dir / "s.dic"), 0) << "no application set";
    EXPECT_EQ(orphan.Open(dir / "s.dat"), 0);
    const std::string open = "KORVAC_DLL|The data set is already open: use a new data set for "
                             "another file";
    const std::string no_appl =
        "KORVAC_DLL|DataSetApplication must be called before DataOpen or DataCreate";
    EXPECT_EQ(Log().messages, (std::vector<std::string>{open, open, no_appl, no_appl}));
}

TEST_F(DataSetTest, TheCaseReachesTheLastColumnOfEveryField) {
    // loc 5 width 10 ends in column 14, past the end of the variable with the greatest location
    // (loc 6 width 1): the case reaches column 14, so the field takes a value whole.
    WriteFile(dir / "w.dic", Lines({Card({{4, "3"}, {16, "1"}, {20, "1"}}),
                                    Card({{1, "T"}, {5, "1"}, {35, "5"}, {38, "10"}, {41, "1"}}),
                                    Card({{1, "T"}, {5, "2"}, {35, "6"}, {39, "1"}})}));
    ASSERT_EQ(set.Create(dir / "w.dic"), 1);
    // The first field ends in 5 + 10 - 1 = 14, the second in column 6, so taking the field with
    // the greatest location would cut the case short.
    EXPECT_EQ(set.CaseLength(), 14);
    EXPECT_EQ(set.SetValue(0, "0123456789"), 1);
    EXPECT_EQ(value(0), "0123456789");
}

// A number cut by its line's end is bad data until a value is set there: then the columns are
// text of the case, kept when it is written back, appended or saved.
TEST_F(DataSetTest, AValueSetOverALineEndIsTextOfTheCase) {
    // The first line ends in column 10 and the second in column 11, so both cut the number in
    // columns 10-12.
    OpenWith({"ab       1", "cd       12"});
    EXPECT_EQ(value(1), "") << "columns 10-12 of a line of 10";
    ASSERT_EQ(set.Seek(1), 1);
    EXPECT_EQ(value(1), "") << "columns 10-12 of a line of 11";
    ASSERT_EQ(set.Seek(0), 1);
    ASSERT_EQ(set.SetValue(1, "7"), 1);
    EXPECT_EQ(value(1), "  7");
    EXPECT_EQ(set.Append(), 3);
    // Going to another case and back reloads case 0 from the store, which shows that the "7" did
    // not stay with it.
    ASSERT_EQ(set.Seek(1), 1);
    ASSERT_EQ(set.Seek(0), 1);
    EXPECT_EQ(value(1), "") << "the pending change went only into the appended case";
    ASSERT_EQ(set.SetValue(1, "8"), 1);
    // This move writes the "8" back, and case 0 now reaches column 12.
    ASSERT_EQ(set.Seek(2), 1);
    EXPECT_EQ(value(1), "  7");
    ASSERT_EQ(set.Seek(0), 1);
    EXPECT_EQ(value(1), "  8") << "written back with where its line now ends";
    // Case 1 was read but not changed, so it is still saved with its 11 columns.
    EXPECT_EQ(all(), Lines({"ab         8", "cd       12", "ab         7"}, "\r\n"));
}

TEST_F(DataSetTest, ScratchFilesAreRemoved) {
    {
        CDataSet a;
        a.SetApplication(&appl);
        OpenWith({"a"});
        ASSERT_EQ(a.Create(dir / "s.dic"), 1);
        // Two sets are open at this point and tmp holds two entries; the end of the block destroys
        // a.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "tmp"),
                                std::filesystem::directory_iterator()),
                  2);
    }
    // The set is destroyed by hand to see its scratch file go while the folder still exists. A new
    // one is built in its place because the fixture will run the destructor again.
    set.~CDataSet();
    new (&set) CDataSet();
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

}  // namespace
}  // namespace korvac
