#include "gui/shared/data_file_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "gui/shared/testing/expected_cases.h"
#include "gui/shared/testing/recording_reader_ui.h"
#include "gui/shared/testing/short_first_line.h"
#include "gui/shared/testing/temp_dir.h"

namespace korva::gui {
namespace {

using namespace testing;  // the expected cases
using testing::RecordingReaderUi;
using testing::SelectAll;
using testing::TempDir;

const std::string kExamples = KORVA_EXAMPLES_DIR;

// A T record: name from column 7, location text in 32-35, width 36-39, type in 41, MD1 45-51.
std::string TRecord(int number, const std::string& name, const std::string& location, int width, char type = ' ',
                    const std::string& md1 = "") {
    std::string r(80, ' ');
    auto put = [&r](int column, const std::string& text) { r.replace(static_cast<size_t>(column - 1), text.size(), text); };
    auto right = [](const std::string& text, size_t w) { return std::string(w > text.size() ? w - text.size() : 0, ' ') + text; };
    put(1, "T");
    put(2, right(std::to_string(number), 4));
    put(7, name);
    put(32, right(location, 4));
    put(36, right(std::to_string(width), 4));
    r[40] = type;
    if (!md1.empty()) put(45, right(md1, 7));
    return r + "\n";
}
const std::string kData = KORVA_GUI_TESTDATA;
// The warning of fields past their line, for one field and (after the count) for several.
constexpr const char* kOnePast = "1 field lies past the end of its line and is read as missing (a number) or blank (a text), in case ";
constexpr const char* kManyPast =
    " fields lie past the end of their line and are read as missing (numbers) or blank (texts), the first in case ";

struct Scenario {
    const char* label;
    std::string path;
    int treatment;
    const ExpectedCases* expected;
    int badFields = 0;  // told in one warning: how many, and the case of the first
    int firstBadCase = 0;
    int pastFields = 0;  // numeric fields past the end of their line, told in another
    int firstPastCase = 0;
};

class ReaderScenario : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override { ResetLoadedFileForTest(); }
};

TEST_P(ReaderScenario, MatrixFlagsIdentifiersNamesAndMissingCountsAreThoseOfTheScript) {
    const Scenario& s = GetParam();
    RecordingReaderUi ui;
    ui.select = SelectAll(s.treatment);
    LoadedFile file;
    std::string path = s.path;
    int firstOpenDone = 0;
    OpenedDataSet opened;
    ASSERT_EQ(OpenDataSet(ui, file, path, firstOpenDone, opened), kOpenOk) << ::testing::PrintToString(ui.boxes);
    const ExpectedCases& e = *s.expected;
    EXPECT_EQ(opened.names, e.names);
    EXPECT_EQ(opened.caseIds, e.ids);
    EXPECT_EQ(std::vector<int>(opened.selection.begin(), opened.selection.end()), e.selection);
    EXPECT_EQ(opened.caseCount, static_cast<int>(e.flags.size()));
    EXPECT_EQ(firstOpenDone, 1);

    int cases = opened.caseCount;
    std::vector<uint8_t> flags;
    int status = 1;
    const std::vector<float> matrix = ReadDataCases(ui, file, cases, opened.selection, flags, status);
    ASSERT_EQ(status, 0) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(std::vector<int>(flags.begin(), flags.end()), e.flags);
    ASSERT_EQ(matrix.size(), e.matrix.size());
    for (size_t i = 0; i < matrix.size(); ++i) EXPECT_NEAR(matrix[i], e.matrix[i], std::fabs(e.matrix[i]) * 1e-6) << i;
    EXPECT_EQ(cases, static_cast<int>(matrix.size()) / e.width);
    EXPECT_EQ(file.params[params::kActiveCases], cases);
    EXPECT_EQ(file.params[params::kSelectedCount], e.width);
    EXPECT_EQ(file.missingCounts, e.missing);
    EXPECT_EQ(file.badFields, s.badFields + s.pastFields);
    std::vector<std::string> boxes;
    if (s.badFields == 1)
        boxes.push_back("The data file " + path + ":\n1 field that is not a number is read as missing, in case " +
                        std::to_string(s.firstBadCase));
    else if (s.badFields > 0)
        boxes.push_back("The data file " + path + ":\n" + std::to_string(s.badFields) +
                        " fields that are not numbers are read as missing, the first in case " + std::to_string(s.firstBadCase));
    if (s.pastFields > 0)
        boxes.push_back("The data file " + path + ":\n" + std::to_string(s.pastFields) +
                        " fields lie past the end of their line and are read as missing (numbers) or blank (texts), the "
                        "first in case " +
                        std::to_string(s.firstPastCase));
    EXPECT_EQ(ui.boxes, boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderScenario,
    ::testing::Values(Scenario{"SurveyCasewise", kExamples + "/survey.dat", 1, &kSurveyCasewise},
                      Scenario{"SurveyPairwise", kExamples + "/survey.dat", 2, &kSurveyPairwise},
                      Scenario{"PeopleCasewise", kData + "/people.dat", 1, &kPeopleCasewise, 1, 3, 2, 4},
                      Scenario{"PeoplePairwise", kData + "/people.dat", 2, &kPeoplePairwise, 1, 3, 2, 4},
                      Scenario{"PeopleLfCasewise", kData + "/people_lf.dat", 1, &kPeopleCasewise, 1, 3, 2, 4},
                      Scenario{"PeopleLfPairwise", kData + "/people_lf.dat", 2, &kPeoplePairwise, 1, 3, 2, 4},
                      Scenario{"RecordAndColumnForm", kData + "/columns.dat", 2, &kColumnsPairwise}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.label); });

TEST(ConvertField, ImpliedDecimalsMissingCodesAndBadFields) {
    struct Case {
        const char* text;
        int decimals;
        float md1, md2;
        FieldState state;
        double value;
    };
    const Case cases[] = {
        {"  12", 2, kNoMd1, kNoMd2, FieldState::Value, 0.12},
        // A number with its decimal point is taken at face value, whatever the decimals.
        {"1.234", 2, kNoMd1, kNoMd2, FieldState::Value, 1.234},
        {"-1.235", 2, kNoMd1, kNoMd2, FieldState::Value, -1.235},
        {" 1.4", 0, kNoMd1, kNoMd2, FieldState::Value, 1.4},
        {" 2.5", 0, kNoMd1, kNoMd2, FieldState::Value, 2.5},
        {"-0.7", 0, kNoMd1, kNoMd2, FieldState::Value, -0.7},
        {"  5.", 1, kNoMd1, kNoMd2, FieldState::Value, 5},
        {"1.5E2", 3, kNoMd1, kNoMd2, FieldState::Value, 150},
        {"   0", 0, 0.0f, kNoMd2, FieldState::Missing, 0},        // a value equal to MD1 0 is missing
        {"0.5", 1, 0.0f, kNoMd2, FieldState::Value, 0.5},
        {"1500000000", 0, kNoMd1, kNoMd2, FieldState::Missing, 0},
        {"1490000000", 0, kNoMd1, kNoMd2, FieldState::Value, 1.49e9},
        {"1600000000", 0, kNoMd1, kNoMd2, FieldState::Missing, 0},
        {"-1", 0, kNoMd1, -1.0f, FieldState::Missing, 0},
        {"-0.5", 1, kNoMd1, -1.0f, FieldState::Value, -0.5},
        {"99", 0, 99.0f, kNoMd2, FieldState::Missing, 0},
        {"1.5E2", 0, kNoMd1, kNoMd2, FieldState::Value, 150},
        {"     ", 0, kNoMd1, kNoMd2, FieldState::Blank, 0},
        {"    *", 0, kNoMd1, kNoMd2, FieldState::Bad, 0},
        {"abc", 0, kNoMd1, kNoMd2, FieldState::Bad, 0},
        {" +12 ", 1, kNoMd1, kNoMd2, FieldState::Value, 12},  // blanks after it: written in full
        {" -7  ", 0, kNoMd1, kNoMd2, FieldState::Value, -7},
        {"12 3", 0, kNoMd1, kNoMd2, FieldState::Bad, 0},
        {"0000000001234567890", 9, kNoMd1, kNoMd2, FieldState::Value, 1.23456789},
        // More than 2147000000 units of the last decimal is bad data.
        {"1234567890123456789", 9, kNoMd1, kNoMd2, FieldState::Bad, 0},
        {"       9e9", 0, kNoMd1, kNoMd2, FieldState::Bad, 0},
    };
    for (const Case& c : cases) {
        const FieldValue v = ConvertField(c.text, c.decimals, c.md1, c.md2);
        EXPECT_EQ(v.state, c.state) << c.text;
        if (c.state == FieldState::Value) EXPECT_NEAR(v.value, c.value, std::fabs(c.value) * 1e-12 + 1e-12) << c.text;
        else EXPECT_EQ(v.value, -2e36) << c.text;
    }
}

// A missing-data code counts units of the variable's last decimal, written with its point or
// not (a point rounds it to a whole number of units, halves away from zero).
TEST(ParseDictionary, AMissingDataCodeCountsUnitsOfTheLastDecimal) {
    const struct {
        const char* text;
        char decimals;
        float code;
    } cases[] = {
        {"", ' ', kNoMd1}, {"9", ' ', 9.0f}, {"999", '2', 9.99f}, {"1.5", ' ', 2.0f}, {"-0.75", '1', -0.1f},
        {"9.9", '1', 1.0f},
    };
    for (const auto& c : cases) {
        std::string card = TRecord(1, "A", "1", 4, ' ', c.text);
        card[39] = c.decimals;
        Dictionary dict;
        std::vector<std::string> warnings;
        DictionaryError error;
        ASSERT_TRUE(ParseDictionary("   3   1   1   1   1\n" + card, dict, warnings, error)) << c.text;
        EXPECT_FLOAT_EQ(dict.vars.at(0).md1, c.code) << c.text;
    }
    // A value written as its code is missing.
    EXPECT_EQ(ConvertField("  15", 1, 1.5f, kNoMd2).state, FieldState::Missing);
    EXPECT_EQ(ConvertField("  14", 1, 1.5f, kNoMd2).state, FieldState::Value);
}

TEST(FieldOf, LocationZeroAndShortLinesAreBlank) {
    EXPECT_EQ(FieldOf("12345", 0, 3), "");
    EXPECT_EQ(FieldOf("12345", 4, 5), "45");
    EXPECT_EQ(FieldOf("12", 4, 2), "");
}

// A numeric field over a line that ends before it does is bad data, told once for the file:
// cut when the line holds some of its characters, past its line when it holds none of them.
TEST(ReaderLines, AFieldTheLineDoesNotReachIsToldCutOrPastItsLine) {
    const struct {
        const char* line;
        int location, width;
        float value;
        int told;  // 0 nothing, else the string id of the warning (of one field)
    } cases[] = {
        {"2 1500", 3, 2, 15, 0},
        {"2 1500", 4, 1, 5, 0},
        {"2 1", 3, 2, -2e36f, string_ids::kCutFieldCase},  // the digit of the tens only, not 1
        {"2 041", 3, 4, -2e36f, string_ids::kCutFieldCase},  // not 41
        {"2  5", 3, 4, -2e36f, string_ids::kCutFieldCase},
        {"2  ", 3, 2, -2e36f, string_ids::kPastLineCase},  // the blank it holds, then missing columns
        {"2", 3, 2, -2e36f, string_ids::kPastLineCase},
        {"2 x", 3, 1, -2e36f, string_ids::kBadFieldCase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.location));
        ResetLoadedFileForTest();
        TempDir dir;
        // A second line as long as the fields reach, so that only the first falls short.
        dir.write("f.dic", "   3   1   1   1   1\n" + TRecord(1, "F", std::to_string(c.location), c.width));
        std::string path = dir.write("f.dat", std::string(c.line) + "\n" + std::string(6, '9') + "\n");
        RecordingReaderUi ui;
        ui.select = SelectAll(2);
        int first = 0;
        LoadedDataSet loaded;
        ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
        EXPECT_EQ(loaded.matrix.at(0), c.value);
        const std::vector<std::string> told =
            c.told == 0 ? std::vector<std::string>{}
                        : std::vector<std::string>{"The data file " + path + ":\n" + ui.Strings().format(c.told, "1", "1")};
        EXPECT_EQ(ui.boxes, told);
    }
}

// A location that is no number, a star included, rejects the dictionary with the record.
TEST(ParseDictionary, ALocationThatIsNoNumberRejectsTheDictionary) {
    Dictionary dict;
    std::vector<std::string> warnings;
    DictionaryError error;
    const std::string head = "   3   1   1   1   1\n";
    ASSERT_TRUE(ParseDictionary(head + TRecord(1, "A", "1", 4), dict, warnings, error));
    for (const char* location : {"*", "x"}) {
        EXPECT_FALSE(ParseDictionary(head + TRecord(1, "A", location, 4), dict, warnings, error)) << location;
        EXPECT_EQ(error.reason, string_ids::kDictUnreadable) << location;
        EXPECT_EQ(error.record, 2) << location;
    }
}

TEST(ParseDictionary, TheLaterOfTwoIdentifierMarkersWins) {
    Dictionary dict;
    std::vector<std::string> warnings;
    DictionaryError error;
    const std::string second = TRecord(2, "B @OBJECT ID@", "5", 4, '1');
    ASSERT_TRUE(ParseDictionary("   3   1   2   1   1\n" + TRecord(1, "A @OBJECT ID@", "1", 4, '1') + second, dict, warnings,
                                error));
    EXPECT_EQ(dict.idVar, 1);
    EXPECT_EQ(dict.alphabetic, std::vector<int>{0});
    // A card whose first letter is in lower case is none of the dictionary's.
    std::string lower = second;
    lower[0] = 't';
    ASSERT_TRUE(ParseDictionary("   3   1   2   1   1\n" + TRecord(1, "A @OBJECT ID@", "1", 4, '1') + lower, dict, warnings,
                                error));
    EXPECT_EQ(dict.vars.size(), 1u);
    EXPECT_EQ(dict.idVar, 0);
}

class ReaderFailures : public ::testing::Test {
protected:
    void SetUp() override { ResetLoadedFileForTest(); }
    int Open(const std::string& dataPath, int firstOpenDone = 0) {
        LoadedFile file;
        std::string path = dataPath;
        OpenedDataSet opened;
        return OpenDataSet(ui, file, path, firstOpenDone, opened);
    }
    RecordingReaderUi ui;
    TempDir dir;
};

TEST_F(ReaderFailures, AnExtensionOutsideTheListIsRefused) {
    EXPECT_EQ(Open(dir.write("x.txt", "")), kOpenCancelled);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Extension  txt cannot be used. Only files with extensions .DAT are accepted !"});
}

TEST_F(ReaderFailures, AFileThatCannotBeOpenedIsReported) {
    EXPECT_EQ(Open(dir.file("absent.dat")), kOpenFileError);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Cannot open the data file " + dir.file("absent.dat")});
}

TEST_F(ReaderFailures, AMissingDictionaryIsAskedForWithItsPathAndCancelEnds) {
    EXPECT_EQ(Open(dir.write("a.dat", "1\n")), kOpenFileError);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Dictionary " + dir.file("a.dic") +
                                                 " not found.\nPlease choose a dictionary in the next dialog"});
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].defaultExtension, "dic");
}

TEST_F(ReaderFailures, NamesTheReaderDerivesKeepTheUsersLetterCaseAndAreLookedUpAsOnDisk) {
    struct Case {
        std::string chosen, dataOnDisk, dictOnDisk;
        std::string shownData, shownDict;  // the names the data path and the message give
    };
    const std::vector<Case> cases = {
        {"a.dat", "a.dat", "a.dic", "a.dat", "a.dic"},
        {"b.dat", "b.dat", "b.DIC", "b.dat", "b.DIC"},
        {"C.DAT", "c.dat", "c.dic", "c.dat", "c.dic"},
        {"D.DAT", "D.DAT", "D.DIC", "D.DAT", "D.DIC"},
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        dir.write(c.dataOnDisk, "12\n");
        // A dictionary that cannot be used: its message names it.
        dir.write(c.dictOnDisk, "   3   1   1   1   1\n" + TRecord(1, "A", "x", 4));
        LoadedFile file;
        std::string path = dir.file(c.chosen);
        int first = 0;
        OpenedDataSet opened;
        EXPECT_EQ(OpenDataSet(ui, file, path, first, opened), kOpenFileError) << c.chosen;
        EXPECT_EQ(path, dir.file(c.shownData)) << c.chosen;
        EXPECT_EQ(ui.boxes, std::vector<std::string>{"The dictionary " + dir.file(c.shownDict) +
                                                     " cannot be used:\nrecord 2: a number of the record cannot be read"})
            << c.chosen;
    }
}

TEST_F(ReaderFailures, ADictionaryOfAnotherKindIsUndefined) {
    dir.write("a.dic", "   2   1   1   1   1\n");
    EXPECT_EQ(Open(dir.write("a.dat", "1\n")), kOpenFileError);
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{"Undefined data type"}));
}

TEST_F(ReaderFailures, ABadDictionarySaysWhyAndIsNotTakenForAMissingOne) {
    dir.write("a.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "x", 4));
    EXPECT_EQ(Open(dir.write("a.dat", "1\n")), kOpenFileError);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The dictionary " + dir.file("a.dic") +
                                                 " cannot be used:\nrecord 2: a number of the record cannot be read"});
    EXPECT_TRUE(ui.choices.empty());
}

TEST_F(ReaderFailures, AMissingDictionaryIsReplacedByTheChosenOne) {
    ui.files.push_back(dir.write("good.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 2)));
    ui.select = SelectAll(2);
    EXPECT_EQ(Open(dir.write("a.dat", "12\n34\n")), kOpenOk);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(ReaderFailures, OverlappingFieldsEachReadTheirOwnColumnsAndNoneReadsPastAShortLine) {
    // B shares columns 2-3 with A; the second case's short line cuts B in its last column and
    // ends before C.
    dir.write("a.dic", "   3   1   3   1   1\n" + TRecord(1, "A", "1", 3) + TRecord(2, "B", "2", 3) + TRecord(3, "C", "5", 2));
    ui.select = SelectAll(2);
    LoadedDataSet loaded;
    std::string path = dir.write("a.dat", "123456\n789\n");
    int first = 0;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(loaded.matrix, (std::vector<float>{123, 234, 56, 789, -2e36f, -2e36f}));
    EXPECT_EQ(CurrentLoadedFile().missingCounts, (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{
                            "The dictionary " + dir.file("a.dic") +
                                ":\nfields share columns (each reads its own): variable 2 with variable 1",
                            "The data file " + path +
                                ":\n1 number cut by the end of its line is read as missing, in case 2",
                            "The data file " + path + ":\n" + kOnePast + "2"}));
}

// Lines of different lengths, the first the shortest (as an editor that trims trailing blanks
// writes them): every line is read as written, in LF and CR LF alike. The small file's MARK
// (columns 3-4) lies past the first line's end; the survey's first line lacks the last column of
// its interviewer's name.
struct ShortFirstLine {
    const char* label;
    std::string dictionary;
    std::vector<std::string> lines;
    int treatment;
    int idIndex;
    std::vector<float> matrix;
    std::vector<int> flags;
    std::vector<float> missing;
    std::string firstIds;  // the identifiers of the first two cases
    bool markPast;         // the first case's MARK lies past its line: bad data, told
};

std::vector<ShortFirstLine> ShortFirstLineFiles() {
    const std::string small = MarkDictionary(), survey = SurveyDictionary();
    // INTERVIEWER, the alphabetic candidate after the seven numeric ones, names the cases.
    const std::string interviewers = "MARTI       MARTIN      ";
    const std::string numbered = std::string(kSurveyPairwise.ids).substr(0, 24);  // "Case1", "Case2"
    return {
        {"Small", small, kMarkLines, 2, 0, {1, -2e36f, 2, 15, 3, 27}, {1, 1, 1}, {0, 1}, numbered, true},
        {"SmallCasewise", small, kMarkLines, 1, 0, {2, 15, 3, 27}, {0, 1, 1}, {0, 1}, numbered, true},
        {"Survey", survey, SurveyLinesWithTheFirstCut(), 2, 8, kSurveyPairwise.matrix, kSurveyPairwise.flags,
         kSurveyPairwise.missing, interviewers, false},
        {"SurveyCasewise", survey, SurveyLinesWithTheFirstCut(), 1, 8, kSurveyCasewise.matrix, kSurveyCasewise.flags,
         kSurveyCasewise.missing, interviewers, false},
    };
}

TEST(ReaderLines, AShortFirstLineCutsNoLaterLineInLfOrCrLf) {
    for (const ShortFirstLine& f : ShortFirstLineFiles()) {
        for (const char* end : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(f.label) + (end[0] == '\r' ? " CR LF" : " LF"));
            ResetLoadedFileForTest();
            TempDir dir;
            std::string path = WriteDataFile(dir, "s", f.dictionary, f.lines, end);
            RecordingReaderUi ui;
            ui.select = SelectAll(f.treatment, f.idIndex);
            int first = 0;
            LoadedDataSet loaded;
            ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
            const std::vector<std::string> told =
                f.markPast ? std::vector<std::string>{"The data file " + path + ":\n" + kOnePast + "1"}
                           : std::vector<std::string>{};
            EXPECT_EQ(ui.boxes, told);
            EXPECT_EQ(loaded.opened.caseCount, static_cast<int>(f.lines.size()));
            EXPECT_EQ(loaded.opened.caseIds.substr(0, 24), f.firstIds);
            EXPECT_EQ(std::vector<int>(loaded.caseFlags.begin(), loaded.caseFlags.end()), f.flags);
            ASSERT_EQ(loaded.matrix.size(), f.matrix.size());
            for (size_t i = 0; i < f.matrix.size(); ++i)
                EXPECT_NEAR(loaded.matrix[i], f.matrix[i], std::fabs(f.matrix[i]) * 1e-6) << i;
            EXPECT_EQ(CurrentLoadedFile().missingCounts, f.missing);
        }
    }
}

// A line longer than the first, or a dictionary field past every line, is no fault of the file:
// only a line past the reader's 10001 columns is. A number past its line is bad data, told.
TEST(ReaderLines, ACaseReachesAsFarAsItsLongestLineOrTheDictionarysFields) {
    ResetLoadedFileForTest();
    TempDir dir;
    dir.write("w.dic", "   3   1   3   1   1\n" + TRecord(1, "A", "1", 2) + TRecord(2, "FAR", "9000", 3) +
                           TRecord(3, "NAME", "9990", 12, '1'));
    std::string path = dir.write("w.dat", "12\n" + std::string(8999, '3') + "456\n");
    RecordingReaderUi ui;
    ui.select = SelectAll(2, 3);  // NAME, the alphabetic candidate after A and FAR
    int first = 0;
    LoadedDataSet loaded;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(loaded.matrix, (std::vector<float>{12, -2e36f, 33, 456}));
    EXPECT_EQ(loaded.opened.caseIds, std::string(24, ' '));
    // FAR past the first line, and the text NAME past both.
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The data file " + path + ":\n3" + kManyPast + "1"});
}

// A text field that identifies the cases and lies past the end of a trimmed line reads as blanks
// and is told with the numeric fields past theirs, in one warning; a text its line cuts is not.
TEST(ReaderLines, ATextFieldPastItsLineIsToldWithTheNumbersPastTheirs) {
    const struct {
        const char* data;
        std::string ids;
        std::string told;  // "" for no warning
    } files[] = {
        {"1122ABCD\n3344WXYZ\n", "ABCD        WXYZ        ", ""},
        {"1122ABCD\n3344\n", "ABCD                    ", std::string(kOnePast) + "2"},
        {"1122AB\n33\n", "AB                      ", "2" + std::string(kManyPast) + "2"},
        {"11\n3344WXYZ\n", "            WXYZ        ", "2" + std::string(kManyPast) + "1"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.data);
        ResetLoadedFileForTest();
        TempDir dir;
        dir.write("t.dic", "   3   1   3   1   1\n" + TRecord(1, "A", "1", 2) + TRecord(2, "B", "3", 2) +
                               TRecord(3, "NAME", "5", 4, '1'));
        std::string path = dir.write("t.dat", f.data);
        RecordingReaderUi ui;
        ui.select = SelectAll(2, 3);  // NAME identifies the cases
        int first = 0;
        LoadedDataSet loaded;
        ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
        EXPECT_EQ(loaded.opened.caseIds, f.ids);
        EXPECT_EQ(ui.boxes, f.told.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{"The data file " + path + ":\n" + f.told});
    }
}

// In a case of two records each line is its record's 80 columns as far as it goes: a number its
// record's short line cuts is read as missing, in the first record as in the last.
TEST(ReaderLines, ANumberTheLineOfItsRecordCutsIsMissingInACaseOfSeveralRecords) {
    ResetLoadedFileForTest();
    TempDir dir;
    dir.write("r.dic", "   3   1   3   2   1\n" + TRecord(1, "A", "1", 2) + TRecord(2, "B", "79", 2) + TRecord(3, "C", "81", 3));
    const std::string gap(76, ' ');
    std::string path = dir.write("r.dat", "12" + gap + "34\n567\n98" + gap + "3\n8\n");
    RecordingReaderUi ui;
    ui.select = SelectAll(2);
    int first = 0;
    LoadedDataSet loaded;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(loaded.matrix, (std::vector<float>{12, 34, 567, 98, -2e36f, -2e36f}));
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The data file " + path +
                                                 ":\n2 numbers cut by the end of their line are read as missing, the "
                                                 "first in case 2"});
}

// A T record from its columns as written: location 32-35, width 36-39 (blank when empty),
// decimals 40, MD1 45-51, each right-justified.
std::string TRecordColumns(int number, const std::string& name, const std::string& location, const std::string& width,
                           char decimals = ' ', const std::string& md1 = "") {
    std::string r = TRecord(number, name, location, 1, ' ', md1);
    r.replace(35, 4, std::string(4 - width.size(), ' ') + width);
    r[39] = decimals;
    return r;
}

// Files the engine reads without a fault, read by the windows as the engine reads them: a width
// left blank is one column; a tab widens to the next of columns 9, 17, ...; a missing-data code
// counts units of the last decimal, written with its point or not; a numeric field its line does
// not reach is bad data, told once for the file; the records of a case are 80 columns at least;
// an incomplete last case is left out, and told.
TEST(ReaderLines, FilesReadAsTheEngineReadsThem) {
    const std::string head = "   3   1   2   1   1\n";
    const std::string twoRecords = "   3   1   2   2   1\n" + TRecord(1, "A", "1", 2) + TRecord(2, "B", "81", 2);
    const struct {
        const char* label;
        std::string dictionary, data;
        std::vector<float> matrix;
        std::string told;  // the warning about the data file, "" for none
        std::string dictionaryTold = {};  // the warning about the dictionary, "" for none
    } files[] = {
        {"a width left blank", head + TRecord(1, "PUPIL", "1", 2) + TRecordColumns(2, "MARK", "3", ""), "0180\n0265\n",
         {1, 8, 2, 6}, "", "record 3: the width of variable 2 (MARK) is blank or 0: its field is read as one column"},
        {"a width of 0", head + TRecord(1, "PUPIL", "1", 2) + TRecordColumns(2, "MARK", "3", "0"), "0180\n0265\n",
         {1, 8, 2, 6}, "", "record 3: the width of variable 2 (MARK) is blank or 0: its field is read as one column"},
        {"a field past every line", head + TRecord(1, "HOUSEHOLD", "1", 4) + TRecord(2, "MONTHLY INCOME", "500", 6),
         "1001 1 1 34 4  3250 4 M\n1002 2 1 58 2  1980 1 D\n", {1001, -2e36f, 1002, -2e36f},
         "2" + std::string(kManyPast) + "1"},
        {"a code written with its point counts units of the last decimal",
         head + TRecord(1, "A", "1", 2) + TRecordColumns(2, "B", "3", "2", '1', "9.9"), "0110\n0299\n",
         {1, -2e36f, 2, 9.9f}, ""},
        {"a code written without its point", head + TRecord(1, "A", "1", 2) + TRecordColumns(2, "B", "3", "2", '1', "99"),
         "0110\n0299\n", {1, 1, 2, -2e36f}, ""},
        {"a tab before a field", head + TRecord(1, "A", "1", 1) + TRecord(2, "B", "9", 2), "1\t42\n2       37\n",
         {1, 42, 2, 37}, ""},
        {"a tab in a numeric field", head + TRecord(1, "A", "1", 12) + TRecord(2, "B", "13", 1), " \t  127\n\t 3458\n",
         {12, 7, 345, 8}, ""},
        {"lines after an end-of-file mark", head + TRecord(1, "A", "1", 2) + TRecord(2, "B", "3", 2), "0110\n\x1a\n0299\n",
         {1, 10}, "1 lines after the end-of-file mark (character 26) are not read"},
        {"trimmed lines of two records a case", twoRecords, "11\n22\n33\n44\n", {11, 22, 33, 44}, ""},
        {"a last case that lacks a record", twoRecords, "11\n22\n33\n", {11, 22},
         "the last 1 lines make no whole case of 2 records and are not read"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.label);
        ResetLoadedFileForTest();
        TempDir dir;
        const std::string dictPath = dir.write("e.dic", f.dictionary);
        std::string path = dir.write("e.dat", f.data);
        RecordingReaderUi ui;
        ui.select = SelectAll(2);
        int first = 0;
        LoadedDataSet loaded;
        const int result = LoadDataSet(ui, path, first, loaded);
        EXPECT_EQ(result, kOpenOk) << ::testing::PrintToString(ui.boxes);
        if (result != kOpenOk) continue;
        EXPECT_EQ(loaded.matrix.size(), f.matrix.size());
        for (size_t i = 0; i < f.matrix.size() && i < loaded.matrix.size(); ++i)
            EXPECT_NEAR(loaded.matrix[i], f.matrix[i], std::fabs(f.matrix[i]) * 1e-6) << i;
        std::vector<std::string> told;
        if (!f.dictionaryTold.empty()) told.push_back("The dictionary " + dictPath + ":\n" + f.dictionaryTold);
        if (!f.told.empty()) told.push_back("The data file " + path + ":\n" + f.told);
        EXPECT_EQ(ui.boxes, told);
    }
}

// A variable numbered below 1 is a recoded variable's record: none of its columns is read,
// whatever its place, so a number is missing in every case and a text identifies the cases by
// blanks; the dictionary's box names each such variable once, and it shares no columns with the
// fields it lies over.
TEST(ReaderLines, AVariableNumberedBelowOneTakesNoValueFromTheData) {
    ResetLoadedFileForTest();
    TempDir dir;
    const std::string dictPath =
        dir.write("z.dic", "   3   0   2   1   1\n" + TRecord(0, "NAME", "1", 4, '1') + TRecord(0, "ZERO", "1", 2) +
                               TRecord(1, "A", "3", 2) + TRecord(2, "B", "1", 2));
    std::string path = dir.write("z.dat", "1234\n5678\n");
    RecordingReaderUi ui;
    ui.select = SelectAll(2, 1);  // NAME identifies the cases
    int first = 0;
    LoadedDataSet loaded;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(loaded.matrix, (std::vector<float>{-2e36f, 34, 12, -2e36f, 78, 56}));
    EXPECT_EQ(CurrentLoadedFile().missingCounts, (std::vector<float>{2, 0, 0}));
    EXPECT_EQ(loaded.opened.caseIds, std::string(2 * kCaseIdWidth, ' '));
    const std::string noValue = ": it takes no value from the data and is missing in every case";
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The dictionary " + dictPath + ":\nrecord 2: variable 0 (NAME) is numbered below 1" +
                                                 noValue + "\nrecord 3: variable 0 (ZERO) is numbered below 1" + noValue});
}

TEST_F(ReaderFailures, AByteOrderMarkOpeningTheDictionaryOrTheDataIsPassedOver) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string dictionary = "   3   1   2   1   1\n" + TRecord(1, "A", "1", 3) + TRecord(2, "B", "4", 2);
    const std::string data = "12345\n67890\n";
    const struct {
        const char* label;
        std::string dictionary;
        std::string data;
    } cases[] = {{"neither", dictionary, data},
                 {"the dictionary", mark + dictionary, data},
                 {"the data", dictionary, mark + data},
                 {"both", mark + dictionary, mark + data}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingReaderUi one;
        one.select = SelectAll(2);
        dir.write("m.dic", c.dictionary);
        std::string path = dir.write("m.dat", c.data);
        LoadedDataSet loaded;
        int first = 0;
        ASSERT_EQ(LoadDataSet(one, path, first, loaded), kOpenOk) << ::testing::PrintToString(one.boxes);
        EXPECT_EQ(loaded.matrix, (std::vector<float>{123, 45, 678, 90}));
        EXPECT_TRUE(one.boxes.empty()) << ::testing::PrintToString(one.boxes);
    }
}

// Character 26 ends a dictionary as it ends a data file: the cards after it are not read, and
// the warning says how many lines were passed over.
TEST_F(ReaderFailures, TheLinesAfterADictionarysEndMarkAreToldAndNotRead) {
    dir.write("a.dic", "   3   1   2   1   1\n" + TRecord(1, "A", "1", 2) + "\x1a\n" + TRecord(2, "B", "3", 2));
    ui.select = SelectAll(2);
    LoadedDataSet loaded;
    std::string path = dir.write("a.dat", "1234\n");
    int first = 0;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk) << ::testing::PrintToString(ui.boxes);
    EXPECT_EQ(loaded.matrix, std::vector<float>{12});
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The dictionary " + dir.file("a.dic") +
                                                 ":\n1 lines after the end-of-file mark (character 26) are not read"});
}

TEST_F(ReaderFailures, AnAlphabeticMarkerVariableIsToldOnceForTheFileWithItsFirstCaseAndCount) {
    dir.write("a.dic", "   3   1   2   1   1\n" + TRecord(1, "M @MARKER CODE@", "1", 1, '1') + TRecord(2, "X", "2", 2));
    ui.select = SelectAll(2);
    LoadedDataSet loaded;
    std::string path = dir.write("a.dat", "a12\nb34\nc56\n");
    int first = 0;
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The data file " + dir.file("a.dat") +
                                                 ":\nUnsupported  format of the case number or marker in 3 cases, the first is case 1"});
    EXPECT_EQ(loaded.matrix, (std::vector<float>{12, 34, 56}));
}

TEST_F(ReaderFailures, NoNumericVariablesAndACancelledSelectionHaveNothingToAnalyse) {
    dir.write("a.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 2, '1'));
    const std::string data = dir.write("a.dat", "ab\n");
    EXPECT_EQ(Open(data), kOpenNothing);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"No numerical variables for analysis"});
    dir.write("b.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 2));
    ui.boxes.clear();
    EXPECT_EQ(Open(dir.write("b.dat", "12\n")), kOpenNothing);  // no select function: cancelled
    EXPECT_TRUE(ui.boxes.empty());
}

// No active case, whether every case is dropped as missing or the file holds none: the
// program's message under the name of the file.
TEST_F(ReaderFailures, NoActiveCaseIsReportedUnderTheFilesName) {
    struct Case {
        const char* name;
        const char* data;
    } cases[] = {{"a", "99\n99\n"}, {"empty", ""}};
    for (const Case& c : cases) {
        ui.boxes.clear();
        dir.write(std::string(c.name) + ".dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 2, ' ', "99"));
        const std::string data = dir.write(std::string(c.name) + ".dat", c.data);
        LoadedFile file;
        std::string path = data;
        int first = 0;
        OpenedDataSet opened;
        ui.select = SelectAll(1);
        ASSERT_EQ(OpenDataSet(ui, file, path, first, opened), kOpenOk) << c.name;
        int cases = opened.caseCount, status = 0;
        std::vector<uint8_t> flags;
        EXPECT_TRUE(ReadDataCases(ui, file, cases, opened.selection, flags, status).empty()) << c.name;
        EXPECT_EQ(status, -1) << c.name;
        EXPECT_NE(file.dataPath.find(std::string(c.name) + ".dat"), std::string::npos) << file.dataPath;
        EXPECT_EQ(ui.boxes, std::vector<std::string>{"The data file " + file.dataPath + ":\nThe number of active cases is zero !"})
            << c.name;
    }
}

// A large data file is looked at in place, not copied: one that another program cuts short
// between the open and the read of the values is refused, never read as zeros or a crash.
TEST_F(ReaderFailures, AFileCutShortWhileReadIsRefused) {
    dir.write("big.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 4));
    std::string text;
    for (int c = 0; c < 4 << 20; ++c) text += "1234\n";  // 20 MB, past the size that is mapped
    const std::string data = dir.write("big.dat", text);
    LoadedFile file;
    std::string path = data;
    int first = 0;
    OpenedDataSet opened;
    ui.select = SelectAll(2);
    ASSERT_EQ(OpenDataSet(ui, file, path, first, opened), kOpenOk) << ::testing::PrintToString(ui.boxes);
    std::filesystem::resize_file(data, 1 << 20);
    int cases = opened.caseCount, status = 0;
    std::vector<uint8_t> flags;
    EXPECT_TRUE(ReadDataCases(ui, file, cases, opened.selection, flags, status).empty());
    EXPECT_EQ(status, -1);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"The data file " + file.dataPath +
                                                 " cannot be read:\nanother program cut it short while it was read; "
                                                 "open it again once it is written whole"});
}

// A data file that another program writes or replaces while "Selection of variables" is shown
// is refused at the read, never read with the other file's values or one column off; a small
// file (read whole at the open) and a large one (looked at in place) alike.
TEST_F(ReaderFailures, AFileChangedBetweenTheOpenAndTheReadIsRefused) {
    struct Change {
        const char* label;
        std::function<void(const std::string& path, const std::string& text)> apply;
    };
    const auto writeInPlace = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;  // the same inode, as cp does
    };
    const Change changes[] = {
        {"the same size, other values",
         [&](const std::string& p, const std::string& t) { writeInPlace(p, std::string(t).replace(0, 4, "9876")); }},
        {"one byte more at the start", [&](const std::string& p, const std::string& t) { writeInPlace(p, " " + t); }},
        {"another file renamed over it",
         [](const std::string& p, const std::string& t) {
             const std::string other = p + ".new";
             std::ofstream(other, std::ios::binary) << std::string(t).replace(0, 4, "5555");
             std::filesystem::rename(other, p);
         }},
        {"the same bytes with the old write time",
         [&](const std::string& p, const std::string& t) {
             const auto written = std::filesystem::last_write_time(p);
             writeInPlace(p, t);
             std::filesystem::last_write_time(p, written);  // the change time still tells it
         }},
        {"removed", [](const std::string& p, const std::string&) { std::filesystem::remove(p); }},
    };
    const int sizes[] = {3, (16 << 20) / 5 + 1};  // cases of 5 bytes: read whole, and past the size mapped
    dir.write("c.dic", "   3   1   1   1   1\n" + TRecord(1, "A", "1", 4));
    for (const int cases : sizes) {
        std::string text;
        text.reserve(static_cast<size_t>(cases) * 5);
        for (int c = 0; c < cases; ++c) text += "1234\n";
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.label) + ", cases " + std::to_string(cases));
            const std::string data = dir.write("c.dat", text);
            RecordingReaderUi one;
            one.select = [&](VariableSelection& s) {
                SelectAll(2)(s);
                // File times move by the system clock's ticks: the change comes a few later.
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                change.apply(data, text);
                return true;
            };
            std::string path = data;
            int first = 0;
            LoadedDataSet loaded;
            EXPECT_EQ(LoadDataSet(one, path, first, loaded), kOpenFileError);
            EXPECT_TRUE(loaded.matrix.empty());
            EXPECT_EQ(one.boxes, std::vector<std::string>{"The data file " + data +
                                                          " cannot be read:\nanother program changed or replaced it after it "
                                                          "was opened; open it again to read it as it is now"});
        }
        // Left as it was, the file is read.
        const std::string data = dir.write("c.dat", text);
        RecordingReaderUi kept;
        kept.select = SelectAll(2);
        std::string path = data;
        int first = 0;
        LoadedDataSet loaded;
        ASSERT_EQ(LoadDataSet(kept, path, first, loaded), kOpenOk) << ::testing::PrintToString(kept.boxes);
        EXPECT_EQ(loaded.matrix.size(), static_cast<size_t>(cases));
        EXPECT_TRUE(kept.boxes.empty()) << ::testing::PrintToString(kept.boxes);
    }
}

TEST_F(ReaderFailures, TheFileDialogProposesTheDataDirectoryAndCancelGivesSeven) {
    DataDirectory() = "/data/here";
    std::string path = "old.dat";
    LoadedFile file;
    int first = 1;
    OpenedDataSet opened;
    EXPECT_EQ(OpenDataSet(ui, file, path, first, opened), kOpenCancelled);
    ASSERT_EQ(ui.choices.size(), 1u);
    EXPECT_EQ(ui.choices[0].initialDir, "/data/here");
    EXPECT_EQ(ui.choices[0].initialFile, "old.dat");
    EXPECT_EQ(ui.choices[0].filterIndex, 1);
    EXPECT_EQ(ui.choices[0].filter, "KORVA Data File (*.dat)|*.dat|All Files (*.*)|*.*||");
}

// Loads a fixture with every variable selected (pairwise) into a fresh loaded-file record.
int LoadFixture(RecordingReaderUi& ui, const std::string& name) {
    ui.select = SelectAll(2);
    std::string path = kData + "/" + name;
    int first = 0;
    LoadedDataSet loaded;
    return LoadDataSet(ui, path, first, loaded);
}

// The values of the cases through the open and the read, for the paths a case's fields take: a
// casewise case dropped only for a selected variable's code, signs and decimals in fields at
// either end of full lines and of 1 to 9 columns, a selected slot that no field fills, a short
// line and a bad field among full lines, several records per case.
struct CaseValuesRow {
    const char* label;
    std::string dictionary;  // the descriptor and T records
    std::string data;
    int treatment;
    std::vector<uint8_t> selection;  // given to the read as it stands; empty: the open's
    std::vector<float> matrix;
    std::vector<int> flags;
    std::vector<float> missing;
    std::vector<std::vector<int>> told;  // per warning: string id, fields, first case
};

TEST(ReadDataCases, EachPathOfACasesFieldsGivesItsValues) {
    const std::string twoVars = "   3   1   2   1   1\n";
    const std::string coded = twoVars + TRecord(1, "A", "1", 2, ' ', "99") + TRecord(2, "B", "3", 2, ' ', "98");
    constexpr float m = -2e36f;
    const std::vector<CaseValuesRow> rows = {
        {"CasewiseDropsOnlyForASelectedCode", coded, "1020\n9920\n1098\n", 1, {1, 0}, {10, 10}, {1, 0, 1}, {1, 1}, {}},
        {"PairwiseKeepsEveryCase", coded, "1020\n9920\n1098\n", 2, {}, {10, 20, m, 20, 10, m}, {1, 1, 1}, {1, 1}, {}},
        {"SignsAndDecimalsAtBothEndsOfFullLines",
         "   3   1   4   1   1\n" + TRecordColumns(1, "A", "1", "4", '2') + TRecord(2, "B", "5", 8) + TRecord(3, "C", "13", 9) +
             TRecord(4, "D", "22", 1),
         " -12   12345123456789" "7\n" "1234-1234567       -1" "0\n",
         2,
         {},
         {-0.12f, 12345, 123456789.0f, 7, 12.34f, -1234567, -1, 0},
         {1, 1},
         {0, 0, 0, 0},
         {}},
        {"ASelectedSlotNoFieldFillsIsMissing", twoVars + TRecord(1, "N @OBJECT NUMBERS@", "1", 2) + TRecord(2, "B", "3", 2),
         "1720\n2330\n", 1, {1, 1}, {m, 20, m, 30}, {1, 1}, {0, 0}, {}},
        {"AShortLineAndABadFieldAmongFullLines",
         twoVars + TRecord(1, "A", "1", 3) + TRecord(2, "B", "4", 3),
         "123456\n12\n1x3456\n",
         2,
         {},
         {123, 456, m, m, m, 456},
         {1, 1, 1},
         {2, 1},
         {{string_ids::kBadFieldCase, 1, 3}, {string_ids::kCutFieldCase, 1, 2}, {string_ids::kPastLineCase, 1, 2}}},
        {"FullLinesOfIntegersAmongALineWithABlank",
         "   3   1   4   1   1\n" + TRecord(1, "A", "1", 3) + TRecord(2, "B", "4", 3) + TRecord(3, "C", "7", 3) +
             TRecord(4, "D", "10", 4),
         "  1 -5 99 123\n 12  7  3   9\n  1     3  40\n  2  7-129999\n",
         1,
         {},
         {1, -5, 99, 123, 12, 7, 3, 9, 2, 7, -12, 9999},
         {1, 1, 0, 1},
         {0, 1, 0, 0},
         {}},
        {"SeveralRecordsPerCase", "   3   1   2   2   1\n" + TRecord(1, "A", "1", 2) + TRecord(2, "B", "81", 3),
         "12\n345\n 7\n  9\n", 1, {}, {12, 345, 7, 9}, {1, 1}, {0, 0}, {}},
    };
    for (const CaseValuesRow& r : rows) {
        SCOPED_TRACE(r.label);
        ResetLoadedFileForTest();
        TempDir dir;
        dir.write("v.dic", r.dictionary);
        std::string path = dir.write("v.dat", r.data);
        RecordingReaderUi ui;
        ui.select = SelectAll(r.treatment);
        LoadedFile file;
        int first = 0;
        OpenedDataSet opened;
        ASSERT_EQ(OpenDataSet(ui, file, path, first, opened), kOpenOk) << ::testing::PrintToString(ui.boxes);
        int cases = opened.caseCount;
        std::vector<uint8_t> flags;
        int status = 1;
        ColumnRanges ranges;
        ColumnWholeNumbers wholes;
        const std::vector<float> matrix = ReadDataCases(ui, file, cases, r.selection.empty() ? opened.selection : r.selection,
                                                        flags, status, &ranges, &wholes);
        ASSERT_EQ(status, 0) << ::testing::PrintToString(ui.boxes);
        EXPECT_EQ(matrix, r.matrix);
        EXPECT_EQ(std::vector<int>(flags.begin(), flags.end()), r.flags);
        EXPECT_EQ(file.missingCounts, r.missing);
        // The whole numbers marked while reading are the distinct valid values of each column
        // marked (integer fields of a few columns), whichever way each case was read.
        const size_t width = ranges.Width();
        ASSERT_EQ(wholes.Width(), width);
        for (size_t j = 0; j < width; ++j) {
            std::set<float> distinct;
            for (size_t at = j; at < matrix.size(); at += width)
                if (std::fabs(matrix[at]) < 1e36f) distinct.insert(matrix[at]);
            if (const std::optional<std::vector<float>> numbers = wholes.Numbers(j)) {
                EXPECT_EQ(*numbers, std::vector<float>(distinct.begin(), distinct.end())) << j;
                EXPECT_EQ(wholes.Count(j), ranges.Count(j)) << j;
            }
        }
        std::vector<std::string> told;
        for (const std::vector<int>& t : r.told)
            told.push_back("The data file " + path + ":\n" +
                           ui.Strings().format(t[0], std::to_string(t[1]), std::to_string(t[2])));
        EXPECT_EQ(ui.boxes, told);
    }
}

TEST(LoadDataSet, AFailedOpenLeavesTheLoadedFileAsItWas) {
    ResetLoadedFileForTest();
    RecordingReaderUi ui;
    ASSERT_EQ(LoadFixture(ui, "people.dat"), kOpenOk);
    EXPECT_EQ(CurrentLoadedFile().caseIds12.substr(0, 4), "ANNE");
    const int active = CurrentLoadedFile().params[params::kActiveCases];

    TempDir dir;
    std::string bad = dir.write("bad.dat", "1\n");
    int first = 0;
    LoadedDataSet loaded;
    EXPECT_EQ(LoadDataSet(ui, bad, first, loaded), kOpenFileError);
    EXPECT_EQ(CurrentLoadedFile().caseIds12.substr(0, 4), "ANNE");
    EXPECT_EQ(CurrentLoadedFile().params[params::kActiveCases], active);
}

TEST(LoadDataSet, AChosenIdentifierNamesTheCases) {
    ResetLoadedFileForTest();
    RecordingReaderUi ui;
    std::string path = kExamples + "/survey.dat";
    int first = 0;
    LoadedDataSet loaded;
    ui.select = SelectAll(2, 8);  // INTERVIEWER, the alphabetic candidate after the seven numeric ones
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk);
    EXPECT_EQ(ui.offered.idNames.size(), 9u);
    EXPECT_EQ(loaded.opened.caseIds.substr(0, 24), "MARTIN      MARTIN      ");
    EXPECT_EQ(CurrentLoadedFile().systemIds, 0);

    ui.select = SelectAll(2, 1);  // HOUSEHOLD numbers the cases and is no longer analysed
    first = 0;
    path = kExamples + "/survey.dat";
    ASSERT_EQ(LoadDataSet(ui, path, first, loaded), kOpenOk);
    EXPECT_EQ(loaded.opened.selection.front(), 0);
    EXPECT_NE(loaded.opened.caseIds.substr(0, 12).find("1001"), std::string::npos);
    EXPECT_EQ(CurrentLoadedFile().objectNumbers.front(), 1001);
    EXPECT_EQ(CurrentLoadedFile().noObjectNumbers, 0);
    EXPECT_EQ(loaded.matrix.size(), 18u * 6u);
    ResetLoadedFileForTest();
}

TEST(LoadDataSet, ObjectNumbersAndMarkersAreKeptPerCase) {
    ResetLoadedFileForTest();
    RecordingReaderUi ui;
    ASSERT_EQ(LoadFixture(ui, "people_lf.dat"), kOpenOk);
    EXPECT_EQ(CurrentLoadedFile().objectNumbers, (std::vector<int>{17, 23, 31, 47, 0}));
    EXPECT_EQ(CurrentLoadedFile().markers, (std::vector<int>{1, 2, 1, 3, 0}));
    EXPECT_EQ(CurrentLoadedFile().systemIds, 1);
    EXPECT_EQ(CurrentLoadedFile().noObjectNumbers, 0);
}

}  // namespace
}  // namespace korva::gui
