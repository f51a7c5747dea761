/*
 * Runs the data-opening path and its two dialogs with scripted answers, mostly for both programs.
 * The open tests queue answers in a session, call OpenDataFile and compare the result, the loaded
 * data and the log of message boxes. The dialog tests fill a dialog's setup, call on_init_dialog
 * and then drive its controls directly. The loaded file is state shared by the whole process, so
 * the open tests reset it first. Answers must be queued before the call that brings up the box or
 * dialog they are for.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/shared/dialogs/qt_reader_ui.h"
#include "gui/shared/dialogs/run_series_selection.h"
#include "gui/shared/dialogs/scripted_session.h"
#include "gui/shared/dialogs/select_series_dialog.h"
#include "gui/shared/dialogs/select_variables_dialog.h"
#include "gui/shared/testing/expected_cases.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/command_ids.h"

namespace korva::gui {
namespace {

using korva::ui::ControlAction;
using korva::ui::DialogAnswer;

using testing::Click;
using testing::Select;
using DialogSession = testing::ScriptedSession;

const Program kBothPrograms[] = {Program::Ksv, Program::Plotview};

// "ABC", "DEF", ... packed 3 wide.
std::string Names(int n) {
    // Variable i is one letter three times, so Names(2) is AAABBB: two names of width 3 with
    // nothing between them. The tests pass 3 as the name width to match.
    std::string names;
    for (int i = 0; i < n; ++i) names += std::string(3, static_cast<char>('A' + i));
    return names;
}

// The matrix tolerance is relative, a millionth of the expected value, so an expected 0 has to be
// met exactly. The sizes are asserted before the loop because it indexes both matrices. A failed
// assertion leaves only this helper, and the calling test goes on.
void ExpectReadAsTheScript(const LoadedDataSet& loaded, const testing::ExpectedCases& e) {
    EXPECT_EQ(loaded.opened.names, e.names);
    EXPECT_EQ(loaded.opened.caseIds, e.ids);
    EXPECT_EQ(std::vector<int>(loaded.caseFlags.begin(), loaded.caseFlags.end()), e.flags);
    ASSERT_EQ(loaded.matrix.size(), e.matrix.size());
    for (size_t i = 0; i < e.matrix.size(); ++i) EXPECT_NEAR(loaded.matrix[i], e.matrix[i], std::fabs(e.matrix[i]) * 1e-6);
    EXPECT_EQ(CurrentLoadedFile().missingCounts, e.missing);
}

// Treatment 2 is pairwise and 1 is casewise. Pairwise is the default, so its script has no
// treatment click; that also covers KSV, where the choice is disabled.
TEST(FileOpen, TheSurveyIsReadPairwiseInBothProgramsAndCasewiseWhereTheTreatmentCanBeChosen) {
    for (Program program : kBothPrograms) {
        for (int treatment : {2, 1}) {
            if (program == Program::Ksv && treatment == 1) continue;  // KSV's treatment buttons are disabled
            // Without the reset the file of the round before would still be the current one, and
            // its missing counts could pass for this round's.
            ResetLoadedFileForTest();
            DialogSession s(program);
            const VariablesDialogTexts& t = Resources(program).variables;
            s.responder.answer_file(std::string(KORVA_EXAMPLES_DIR) + "/survey.dat");
            std::vector<ControlAction> actions;
            if (treatment == 1) actions.push_back(Click(t.casewise));
            actions.push_back(Click(t.button));
            // The series dialog opens from the button inside the variables dialog, so the outer
            // answer is queued first and the inner one second.
            s.responder.answer_dialog(DialogAnswer{kVariablesTemplate, actions, korva::ui::kIdOk});
            s.responder.answer_dialog(DialogAnswer{kSeriesTemplate, {Click(series_ids::kAddAll)}, korva::ui::kIdOk});
            std::string path;
            int firstOpenDone = 1;
            LoadedDataSet loaded;
            // The path is empty and firstOpenDone is 1, so the file comes from the Open dialog
            // answered above. On failure the box log is printed, since the refusal's reason is
            // there.
            ASSERT_EQ(OpenDataFile(s.session, program, path, firstOpenDone, loaded), kOpenOk)
                << ::testing::PrintToString(s.responder.box_log());
            ExpectReadAsTheScript(loaded, treatment == 1 ? testing::kSurveyCasewise : testing::kSurveyPairwise);
            EXPECT_EQ(CurrentLoadedFile().treatment, treatment);
            EXPECT_TRUE(s.responder.unanswered().empty()) << ::testing::PrintToString(s.responder.unanswered());
            // The counterpart of the check above: no question went without an answer, and no
            // queued answer was left over because a dialog failed to appear.
            EXPECT_TRUE(s.responder.all_used());
        }
    }
}

// One file that cannot be opened, with the result and the exact messages expected. The log also
// fixes how many boxes are answered, one OK for each line. Paths inside it are written with DIR
// for the temporary directory.
struct BadOpen {
    const char* label;
    Program program;
    std::vector<std::pair<std::string, std::string>> files;  // written into a fresh directory
    std::string open;
    int result;
    std::vector<std::string> log;
    std::string folder = {};      // made as a folder where a file is looked for
    std::string unreadable = {};  // one of the files, made unreadable
    bool asksForDictionary = false;  // the dictionary dialog comes, and is cancelled
    bool chosen = false;             // the file is chosen in the Open dialog, not given as a path
};

class FileOpenFailures : public ::testing::TestWithParam<BadOpen> {};

// Lays out the files of the case, opens one of them and compares result and log. Everything is
// made in a directory of its own, so a file that the case does not name is truly absent.
TEST_P(FileOpenFailures, ShowTheirMessagesInTheScriptedLog) {
    ResetLoadedFileForTest();
    const BadOpen& b = GetParam();
    testing::TempDir dir;
    for (const auto& [name, text] : b.files) dir.write(name, text);
    if (!b.folder.empty()) std::filesystem::create_directory(dir.file(b.folder));
    if (!b.unreadable.empty()) {
        // Taking the permissions away does not stop a privileged user from reading, so the file is
        // tried first and the case skipped if it still opens.
        std::filesystem::permissions(dir.file(b.unreadable), std::filesystem::perms::none);
        if (std::ifstream(dir.file(b.unreadable)).good()) GTEST_SKIP() << "run by a user who reads every file";
    }
    DialogSession s(b.program);
    // A box beyond the expected ones finds no answer and shows up in unanswered() at the end,
    // besides making the logs differ.
    for (size_t i = 0; i < b.log.size(); ++i) s.responder.answer_box(korva::ui::kIdOk);
    // An empty file name stands for Cancel in the file dialog.
    if (b.asksForDictionary) s.responder.answer_file("");
    // A bare name is looked for in the temporary directory; a name with a slash is used as it
    // stands.
    std::string path = b.open.find('/') == std::string::npos ? dir.file(b.open) : b.open;
    int firstOpenDone = 0;
    // The file dialog is used when the path is empty and firstOpenDone is 1. The other cases hand
    // the path over directly with 0.
    if (b.chosen) {
        s.responder.answer_file(path);
        path.clear();
        firstOpenDone = 1;
    }
    LoadedDataSet loaded;
    EXPECT_EQ(OpenDataFile(s.session, b.program, path, firstOpenDone, loaded), b.result);
    std::vector<std::string> log = s.responder.box_log();
    // The directory differs from run to run, so each occurrence in a message becomes DIR: with the
    // directory /tmp/x, the path /tmp/x/a.dat reads DIR/a.dat. The search resumes at the place
    // just replaced, so several paths in one line are all handled.
    for (std::string& line : log)
        for (size_t at = line.find(dir.path()); at != std::string::npos; at = line.find(dir.path(), at))
            line.replace(at, dir.path().size(), "DIR");
    EXPECT_EQ(log, b.log);
    EXPECT_TRUE(s.responder.unanswered().empty()) << ::testing::PrintToString(s.responder.unanswered());
}

const std::string kHead = "   3   1   1   1   1\n";
// The same record as TOfA("1", "2") but with a 1 in the column after the decimals. The cases that
// use it expect a data set with no numeric variable.
const std::string kAlpha = "T   1 A                           1   2 1\n";

// A T record of variable A: location in columns 32-35, width 36-39, decimals 40.
std::string TOfA(const std::string& location, const std::string& width, char decimals = ' ') {
    // Each number is right-aligned in its four columns, and text such as x or -3 goes in as given,
    // which is how the cases make bad fields. A string of more than four characters would push the
    // later fields out of their columns.
    char line[81];
    std::snprintf(line, sizeof line, "T   1 A                        %4s%4s%c", location.c_str(), width.c_str(), decimals);
    return std::string(line) + "\n";
}
// Two cases of 80 columns.
const std::string kRecords = std::string(80, '1') + "\n" + std::string(80, '2') + "\n";
// A dictionary of one variable (the T record) over the 80-column cases.
std::vector<std::pair<std::string, std::string>> WithDictionary(const std::string& tRecord,
                                                               const std::string& data = kRecords) {
    // The two files share the name a because the dictionary is looked for beside the data file
    // under the same name.
    return {{"a.dic", kHead + tRecord}, {"a.dat", data}};
}
// The beginnings shared by many messages; a case adds the reason. They contain DIR, so they match
// only after the test has replaced the directory.
const std::string kDictRefused = "KSV: The dictionary DIR/a.dic cannot be used:\n";
const std::string kDataRefused = "KSV: The data file DIR/a.dat cannot be read:\n";
const std::string kMatrixRefused = "plotview: The matrix file DIR/m.mat cannot be read:\n";
// Two cards: the descriptor and a Fortran format of two fields, each 8 columns wide with 2
// decimals. The values therefore start on card 3, and in "    1.00   x2.00" the fault lies in
// columns 9 to 16, reported as card 3, field 2.
const std::string kMatrixHead = "   3   1   2   1   3\n#F (2F8.2)\n";
// The length is given because the bytes include NULs, and a string built from the bare literal
// would end at the first one. The other binary contents below do the same where they hold a NUL.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// The record limit is approached from both sides: location 9999 with width 4 ends at 9999 + 4 - 1
// = 10002, and location 4 with width 9999 ends at 10002 too, both past column 10001. Messages are
// compared whole, so their spelling, capitals and trailing blanks are part of what is tested.
INSTANTIATE_TEST_SUITE_P(
    Files, FileOpenFailures,
    ::testing::Values(
        BadOpen{"Extension", Program::Plotview, {}, "notes.txt", kOpenCancelled,
                {"plotview: UNSUPPORTED TYPE OF FILE WITH EXTENTION\ntxt"}},
        BadOpen{"ExtensionKsv", Program::Ksv, {}, "notes.txt", kOpenCancelled,
                {"KSV: Extension  txt cannot be used. Only files with extensions .DAT are accepted !"}},
        // Chosen in the Open dialog: a file of another kind, and a dictionary in place of its data.
        BadOpen{"PictureChosen", Program::Plotview, {{"p.png", kPng}}, "p.png", kOpenCancelled,
                {"plotview: UNSUPPORTED TYPE OF FILE WITH EXTENTION\npng"}, "", "", false, true},
        BadOpen{"PictureChosenKsv", Program::Ksv, {{"p.png", kPng}}, "p.png", kOpenCancelled,
                {"KSV: Extension  png cannot be used. Only files with extensions .DAT are accepted !"}, "", "", false, true},
        BadOpen{"LoneDictionaryChosen", Program::Plotview, {{"a.dic", kHead + TOfA("1", "2")}}, "a.dic", kOpenCancelled,
                {"plotview: DIR/a.dic is a dictionary, not a data file, and no data file DIR/a.dat stands beside it"}, "",
                "", false, true},
        BadOpen{"DictionaryChosenKsv", Program::Ksv, WithDictionary(TOfA("1", "2")), "a.dic", kOpenCancelled,
                {"KSV: DIR/a.dic is a dictionary, not a data file: open its data file DIR/a.dat"}, "", "", false, true},
        BadOpen{"UpperCaseDictionaryChosen", Program::Plotview, {{"A.DIC", kHead + TOfA("1", "2")}}, "A.DIC",
                kOpenCancelled,
                {"plotview: DIR/A.DIC is a dictionary, not a data file, and no data file DIR/A.DAT stands beside it"}, "",
                "", false, true},
        BadOpen{"NoFile", Program::Ksv, {}, "none.dat", kOpenFileError, {"KSV: Cannot open the data file DIR/none.dat"}},
        BadOpen{"NoDictionary", Program::Ksv, {{"a.dat", "12\n"}}, "a.dat", kOpenFileError,
                {"KSV: Dictionary DIR/a.dic not found.\nPlease choose a dictionary in the next dialog"}, "", "", true},
        BadOpen{"OtherDictionary", Program::Plotview, {{"a.dat", "12\n"}, {"a.dic", "   1\n"}}, "a.dat", kOpenFileError,
                {"plotview: Undefined data type"}},
        BadOpen{"DictionaryIsAFolder", Program::Ksv, {{"a.dat", "12\n"}}, "a.dat", kOpenFileError,
                {"KSV: Cannot open DIR/a.DIC:\nIs a directory"}, "a.DIC"},
        BadOpen{"DictionaryUnreadable", Program::Ksv, WithDictionary(TOfA("1", "2")), "a.dat", kOpenFileError,
                {"KSV: Cannot open DIR/a.dic:\nPermission denied"}, "", "a.dic"},
        BadOpen{"DataFileIsAFolder", Program::Plotview, {}, "x.dat", kOpenFileError,
                {"plotview: Cannot open DIR/x.dat:\nIs a directory"}, "x.dat"},
        BadOpen{"LocationZero", Program::Ksv, WithDictionary(TOfA("0", "2")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the location of variable A is below 1"}},
        BadOpen{"LocationNegative", Program::Ksv, WithDictionary(TOfA("-3", "2")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the location of variable A is below 1"}},
        // A case reaches as far as the dictionary's fields, up to the 10001 columns a line can have.
        BadOpen{"LocationPastTheRecord", Program::Ksv, WithDictionary(TOfA("9999", "4")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the field of variable A passes the end of the record"}},
        BadOpen{"WidthNegative", Program::Ksv, WithDictionary(TOfA("1", "-2")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the width of variable A is below 1"}},
        BadOpen{"WidthPastTheRecord", Program::Ksv, WithDictionary(TOfA("4", "9999")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the field of variable A passes the end of the record"}},
        BadOpen{"DecimalsPastTheWidth", Program::Ksv, WithDictionary(TOfA("1", "2", '3')), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: the decimals of variable A pass its width"}},
        BadOpen{"UnreadableLocation", Program::Ksv, WithDictionary(TOfA("x", "2")), "a.dat", kOpenFileError,
                {kDictRefused + "record 2: a number of the record cannot be read"}},
        BadOpen{"DictionaryWithCrOnly", Program::Ksv, {{"a.dic", "   3   1   1   1   1\r" + TOfA("1", "2")}, {"a.dat", kRecords}},
                "a.dat", kOpenFileError,
                {kDictRefused + "line 1 ends in a carriage return alone (lines must end in CR LF or LF)"}},
        BadOpen{"BinaryDictionary", Program::Ksv, {{"a.dic", kHead + "T\x01\x02\x03\n"}, {"a.dat", kRecords}}, "a.dat",
                kOpenFileError, {kDictRefused + "line 2 holds bytes that no text file holds"}},
        BadOpen{"BinaryData", Program::Ksv, WithDictionary(TOfA("1", "2"), "12\n\x7f\x01 garbage\n"), "a.dat",
                kOpenFileError, {kDataRefused + "line 2 holds bytes that no text file holds"}},
        // A picture named .dat (a JPEG, whose header holds NUL bytes before any end mark): the
        // file that is no text is refused before its lines are read. (A header whose end mark
        // comes first ends the text there, for every reader: the readers' agreement table.)
        BadOpen{"PictureNamedDat", Program::Ksv,
                WithDictionary(TOfA("1", "8"), std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01", 16)), "a.dat",
                kOpenFileError, {kDataRefused + "line 1 holds bytes that no text file holds"}},
        BadOpen{"DataWithCrOnly", Program::Ksv, WithDictionary(TOfA("1", "2"), "12\r34\r56\r"), "a.dat", kOpenFileError,
                {kDataRefused + "line 1 ends in a carriage return alone (lines must end in CR LF or LF)"}},
        // A line of any length up to the 10001 columns below, whatever the records per case.
        BadOpen{"DataOfOneHugeLine", Program::Ksv, WithDictionary(TOfA("1", "2"), std::string(200000, ' ')), "a.dat",
                kOpenFileError, {kDataRefused + "line 1 is longer than the record of 10001 columns"}},
        BadOpen{"MatrixTypedInKsv", Program::Ksv, {{"m.mat", kMatrixHead + "    1.00    2.00\n"}}, "m.mat", kOpenFileError,
                {"KSV: DIR/m.mat is a matrix file, not a data file"}},
        BadOpen{"MatrixGarbled", Program::Plotview, {{"m.mat", kMatrixHead + "    1.00   x2.00\n"}}, "m.mat", kOpenFileError,
                {kMatrixRefused + "card 3, field 2: not a number"}},
        BadOpen{"MatrixNan", Program::Plotview, {{"m.mat", kMatrixHead + "     nan    2.00\n"}}, "m.mat", kOpenFileError,
                {kMatrixRefused + "card 3, field 1: not a number"}},
        BadOpen{"MatrixInf", Program::Plotview, {{"m.mat", kMatrixHead + "    1.00    -inf\n"}}, "m.mat", kOpenFileError,
                {kMatrixRefused + "card 3, field 2: not a number"}},
        BadOpen{"MatrixShortLastCard", Program::Plotview, {{"m.mat", kMatrixHead + "    1.00\n"}}, "m.mat", kOpenFileError,
                {kMatrixRefused + "card 3, field 2: the values end before the matrix is complete"}},
        BadOpen{"BinaryMatrix", Program::Plotview, {{"m.mat", std::string("   3   1   2   1   3\n\x00\x01\xff\n", 25)}}, "m.mat",
                kOpenFileError, {kMatrixRefused + "line 2 holds bytes that no text file holds"}},
        BadOpen{"NoNumeric", Program::Plotview, {{"a.dat", "ab\n"}, {"a.dic", kHead + kAlpha}}, "a.dat", kOpenNothing,
                {"plotview: The data set have no numerical variables for analysis  "}},
        BadOpen{"NoNumericKsv", Program::Ksv, {{"a.dat", "ab\n"}, {"a.dic", kHead + kAlpha}}, "a.dat", kOpenNothing,
                {"KSV: No numerical variables for analysis"}},
        BadOpen{"BadMatrix", Program::Plotview, {{"m.mat", "   3   1   2   1\n#F (2F0.2)\n    1.00    2.00\n"}}, "m.mat",
                kOpenFileError, {"plotview: DATA ERROR in Format card"}},
        BadOpen{"MatrixOfUnknownType", Program::Plotview, {{"m.mat", "   7   1\n"}}, "m.mat", kOpenFileError,
                {"plotview: Unknown  data type"}}),
    [](const ::testing::TestParamInfo<BadOpen>& i) { return std::string(i.param.label); });

// A matrix file needs no dialog, so nothing is queued: the path is given and the call must succeed
// by itself. Both column names come back padded to 7 characters, and a reader of matrixColNames
// has to step by that width.
TEST(FileOpen, AMatrixFileGivesItsDescriptorsAndNames) {
    ResetLoadedFileForTest();
    DialogSession s(Program::Plotview);
    std::string path = std::string(KORVA_GUI_TESTDATA) + "/two.mat";
    int firstOpenDone = 0;
    LoadedDataSet loaded;
    ASSERT_EQ(OpenDataFile(s.session, Program::Plotview, path, firstOpenDone, loaded), kOpenOk);
    EXPECT_EQ(loaded.opened.fileKind, 1);
    EXPECT_EQ(CurrentLoadedFile().matrices.descs.size(), 2u);
    EXPECT_EQ(CurrentLoadedFile().matrixColNames, "Col1   Col2   ");
    EXPECT_EQ(CurrentLoadedFile().fileType, 3);
}

// A dialog with five unselected variables, AAA to EEE, initialised but not run. The session is
// declared before the dialog because members are built in that order and the dialog's constructor
// uses it. The setup must be filled before on_init_dialog, which builds the lists from it.
class SeriesDialog : public ::testing::TestWithParam<Program> {
protected:
    SeriesDialog() : s(GetParam()), dialog(s.session, GetParam()) {
        dialog.setup.nameWidth = 3;
        dialog.setup.names = Names(5);
        dialog.setup.availableItems = {0, 1, 2, 3, 4};
        dialog.setup.availableSorted = 1;
        dialog.on_init_dialog();
    }
    bool Enabled(int id) { return dialog.control(id)->isEnabled(); }
    DialogSession s;
    CSelectSeriesDlg dialog;
};

// Rows and items must be kept apart here: select() takes positions in the list as it stands now,
// while the vectors hold variable numbers. The selected list keeps the order of adding; the
// available list stays sorted, as availableSorted asks.
TEST_P(SeriesDialog, AddAppendsInRowOrderAndRemovePutsItemsBackInNumberOrder) {
    // The rows are given as 3, 1 but the items arrive as 1, 3: one move follows the list, not the
    // order of selecting.
    dialog.select(series_ids::kAvailableList, {3, 1});
    dialog.click(series_ids::kAdd);
    EXPECT_EQ(dialog.Selected().items, (std::vector<int>{1, 3}));
    EXPECT_EQ(dialog.Available().items, (std::vector<int>{0, 2, 4}));
    // The available list is now 0, 2, 4, so row 2 is item 4. After it has gone, row 0 is item 0,
    // and the selected list becomes 1, 3, 4, 0.
    dialog.select(series_ids::kAvailableList, {2});
    dialog.click(series_ids::kAdd);
    dialog.select(series_ids::kAvailableList, {0});
    dialog.click(series_ids::kAdd);
    EXPECT_EQ(dialog.Selected().items, (std::vector<int>{1, 3, 4, 0}));
    EXPECT_EQ(dialog.text(series_ids::kSelectedCount), "4");
    EXPECT_EQ(dialog.text(series_ids::kAvailableCount), "1");
    // Rows 0 and 2 of 1, 3, 4, 0 are items 1 and 4. Removing them together must not let the first
    // removal shift the second row; they join the remaining 2 as 1, 2, 4.
    dialog.select(series_ids::kSelectedList, {0, 2});
    dialog.click(series_ids::kRemove);
    EXPECT_EQ(dialog.Available().items, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(dialog.Selected().items, (std::vector<int>{3, 0}));
    EXPECT_EQ(dialog.text(series_ids::kAvailableList), "");
}

// The row clicked decides the move, with no selection made beforehand. Row 0 of the selected list
// 3, 0 is item 3, and it returns to its sorted place between 2 and 4.
TEST_P(SeriesDialog, ADoubleClickMovesTheRowToTheOtherList) {
    dialog.controls().double_click(series_ids::kAvailableList, 3);
    EXPECT_EQ(dialog.Selected().items, std::vector<int>{3});
    EXPECT_EQ(dialog.Available().items, (std::vector<int>{0, 1, 2, 4}));
    dialog.controls().double_click(series_ids::kAvailableList, 0);
    EXPECT_EQ(dialog.Selected().items, (std::vector<int>{3, 0}));
    dialog.controls().double_click(series_ids::kSelectedList, 0);
    EXPECT_EQ(dialog.Available().items, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(dialog.Selected().items, std::vector<int>{0});
    EXPECT_EQ(dialog.text(series_ids::kSelectedCount), "1");
}

// A button is enabled only while it has something to move: the two adding buttons need available
// rows, Remove all needs selected ones, and Remove needs a row selected in its list.
TEST_P(SeriesDialog, MoveAllLeavesOnlyTheButtonsThatCanAct) {
    dialog.click(series_ids::kAddAll);
    EXPECT_EQ(dialog.Selected().items, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(Enabled(series_ids::kAdd));
    EXPECT_FALSE(Enabled(series_ids::kAddAll));
    EXPECT_TRUE(Enabled(series_ids::kRemoveAll));
    EXPECT_TRUE(dialog.FocusedControl() == series_ids::kAdd || Enabled(dialog.FocusedControl()) ||
                (!Enabled(series_ids::kAdd) && !Enabled(series_ids::kRemove)));
    dialog.click(series_ids::kAddAll);  // disabled: nothing happens
    EXPECT_EQ(dialog.Selected().items.size(), 5u);
    dialog.select(series_ids::kSelectedList, {1});
    EXPECT_TRUE(Enabled(series_ids::kRemove));
    EXPECT_EQ(dialog.FocusedControl(), series_ids::kRemove);  // ">" is disabled, "<" takes the focus
    dialog.click(series_ids::kRemoveAll);
    EXPECT_EQ(dialog.Available().items, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(Enabled(series_ids::kRemoveAll));
}

// on_ok refuses an empty selection with one box and the dialog stays usable. After item 4 has been
// added the same call succeeds, and setup then holds both lists for the caller.
TEST_P(SeriesDialog, OkWithNothingSelectedIsRefusedWithTheProgramsWarning) {
    s.responder.answer_box(korva::ui::kIdOk);
    EXPECT_FALSE(dialog.on_ok());
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    const std::string expected = GetParam() == Program::Ksv ? "Warning:There are no selected series for analysis!"
                                                            : "Warning: There are no selected variables for matrix of plots!";
    // Searches within the line instead of comparing it whole, because a log line begins with the
    // program's name.
    EXPECT_NE(s.responder.box_log()[0].find(expected), std::string::npos);
    dialog.select(series_ids::kAvailableList, {4});
    dialog.click(series_ids::kAdd);
    EXPECT_TRUE(dialog.on_ok());
    EXPECT_EQ(dialog.setup.selectedItems, std::vector<int>{4});
    EXPECT_EQ(dialog.setup.availableItems, (std::vector<int>{0, 1, 2, 3}));
}

// The lag is held in two places, the spin and the typed text. The spin stops at its ends without a
// message, while typed text is judged only when OK is pressed.
TEST_P(SeriesDialog, TheLagSpinAndOkKeepTheLagBetweenOneAndTheMaximum) {
    dialog.lagOption = 1;
    dialog.maxLags = 3;
    dialog.lags = 2;
    // The fixture has already initialised the dialog without a lag, so it is initialised again now
    // that the lag fields are set; only then is the edit field shown.
    dialog.on_init_dialog();
    const int lagEdit = Resources(GetParam()).series.lagEdit;
    EXPECT_TRUE(dialog.control(lagEdit)->isVisibleTo(&dialog));
    // From 2, three steps down would reach -1 but stop at 1; four steps up would then reach 5 but
    // stop at 3, the maximum.
    for (int i = 0; i < 3; ++i) dialog.LagLineDown();
    EXPECT_EQ(dialog.lags, 1);
    for (int i = 0; i < 4; ++i) dialog.LagLineUp();
    EXPECT_EQ(dialog.lags, 3);
    EXPECT_EQ(dialog.text(lagEdit), "3");
    // A variable must be selected first. Otherwise OK would be refused for the empty list and the
    // lag checks below would see the wrong message.
    dialog.select(series_ids::kAvailableList, {0});
    dialog.click(series_ids::kAdd);
    // What the spin cannot reach, or what is no whole number, is refused naming the field and its range.
    const std::string refusal = GetParam() == Program::Ksv ? "Lags takes a whole number from 1 to 3."
                                                           : "Number of lags takes a whole number from 1 to 3.";
    // 40 and 4 lie above the range, 0 and -3 below it. The rest are no whole numbers: 2.5, 1e5 and
    // 2x begin with a digit that would be in range or near it, so a reader that stops at the first
    // odd character would let them through.
    for (const char* typed : {"40", "4", "0", "-3", "abc", "", "2.5", "1e5", "2x"}) {
        dialog.set_text(lagEdit, typed);
        // The count is taken in each round, so every typed value has to bring exactly one box of
        // its own.
        const size_t boxes = s.responder.box_log().size();
        EXPECT_FALSE(dialog.on_ok()) << typed;
        ASSERT_EQ(s.responder.box_log().size(), boxes + 1) << typed;
        EXPECT_NE(s.responder.box_log().back().find(refusal), std::string::npos) << s.responder.box_log().back();
    }
    // A leading blank is accepted, and the number behind it becomes the lag.
    dialog.set_text(lagEdit, " 3");
    EXPECT_TRUE(dialog.on_ok());
    EXPECT_EQ(dialog.lags, 3);
}

// Two names of 90 characters, one all a and one all b, so a cut name or a wrong offset into the
// packed string would show. Row 1 moves over, and the text is read from the list widget itself.
TEST_P(SeriesDialog, NamesOfAnyWidthAreShownWhole) {
    CSelectSeriesDlg wide(s.session, GetParam());
    wide.setup.nameWidth = 90;
    wide.setup.names = std::string(90, 'a') + std::string(90, 'b');
    wide.setup.availableItems = {0, 1};
    wide.on_init_dialog();
    wide.select(series_ids::kAvailableList, {1});
    wide.click(series_ids::kAdd);
    wide.select(series_ids::kSelectedList, {0});
    EXPECT_EQ(wide.text(series_ids::kSelectedList), "");
    auto* list = qobject_cast<QListWidget*>(wide.control(series_ids::kSelectedList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->text().toStdString(), std::string(90, 'b'));
}

TEST_P(SeriesDialog, ReturnPressesOk) {
    EXPECT_EQ(dialog.default_button(), korva::ui::kIdOk);
    // The dialog's own record of its default button is checked above; this asks the Qt button,
    // which is what Return acts on.
    auto* ok = qobject_cast<QPushButton*>(dialog.control(korva::ui::kIdOk));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
}

// Help is passed on through send_to_main as a command id, so a callback in place of the main
// window is enough to catch it.
TEST_P(SeriesDialog, HelpGoesToTheMainWindow) {
    int sent = 0;
    dialog.send_to_main = [&sent](int id) { sent = id; };
    dialog.click(series_ids::kHelp);
    EXPECT_EQ(sent, 57670);
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, SeriesDialog, ::testing::ValuesIn(kBothPrograms),
                         [](const ::testing::TestParamInfo<Program>& i) { return i.param == Program::Ksv ? "Ksv" : "Plotview"; });

class SeriesSelectionRun : public ::testing::TestWithParam<Program> {};

// The three calls share items and count, so each starts from what the one before left: OK first,
// then Cancel, then a mode that shows no dialog. The last argument is the mode, here 0, 1 and 5.
TEST_P(SeriesSelectionRun, OkTakesTheChosenOrderCancelKeepsTheCallersAndOtherModesShowNothing) {
    DialogSession s(GetParam());
    std::vector<int> items = {3, 0, 0, 0};
    int count = 1;
    // The flags start at 7, a value the call does not write, so a flag left untouched would be
    // noticed.
    std::vector<int16_t> flags(4, 7);
    // Item 3 is selected already, so the available list is 0, 1, 2 and rows 0 and 2 are items 0
    // and 2. They go behind item 3, giving 3, 0, 2, and the flags by variable number become 1, 0,
    // 1, 1.
    s.responder.answer_dialog(DialogAnswer{kSeriesTemplate, {Select(series_ids::kAvailableList, {2, 0}), Click(series_ids::kAdd)}, korva::ui::kIdOk});
    EXPECT_EQ(RunSeriesSelection(s.session, GetParam(), 4, count, flags.data(), items, Names(4), 3, nullptr, 0), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + 3), (std::vector<int>{3, 0, 2}));
    EXPECT_EQ(flags, (std::vector<int16_t>{1, 0, 1, 1}));

    // Everything is moved over before Cancel, so a dialog that worked on the caller's vectors
    // directly would be caught. The flags pointer may be null, as here.
    s.responder.answer_dialog(DialogAnswer{kSeriesTemplate, {Click(series_ids::kAddAll)}, korva::ui::kIdCancel});
    EXPECT_EQ(RunSeriesSelection(s.session, GetParam(), 4, count, nullptr, items, Names(4), 3, nullptr, 1), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + 3), (std::vector<int>{3, 0, 2}));

    // No answer is queued, so a dialog would show up in unanswered(). The flags are still rebuilt
    // from the caller's selection: with count 1 only items[0], which is 3, is flagged.
    count = 1;
    EXPECT_EQ(RunSeriesSelection(s.session, GetParam(), 4, count, flags.data(), items, Names(4), 3, nullptr, 5), 1);
    EXPECT_EQ(flags, (std::vector<int16_t>{0, 0, 0, 1}));
    EXPECT_TRUE(s.responder.unanswered().empty());
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, SeriesSelectionRun, ::testing::ValuesIn(kBothPrograms),
                         [](const ::testing::TestParamInfo<Program>& i) { return i.param == Program::Ksv ? "Ksv" : "Plotview"; });

// Three identifier names of width 4 and two variables of width 3, with -1 as the identifier chosen
// so far. Both setters must come before on_init_dialog, which fills the controls from them.
class VariablesDialog : public ::testing::TestWithParam<Program> {
protected:
    VariablesDialog() : s(GetParam()), dialog(s.session, GetParam()) {
        dialog.SetIdVariables(3, 4, "SYS ONE TWO ", -1);
        dialog.SetVariables(2, Names(2));
        dialog.on_init_dialog();
    }
    const VariablesDialogTexts& t() const { return Resources(GetParam()).variables; }
    DialogSession s;
    CSelectVariablesDlg dialog;
};

// The names are cut at width 4, so the combo box shows SYS with its trailing blank. The index
// itself becomes 0, so a caller never gets the -1 back.
TEST_P(VariablesDialog, AnIdIndexOfMinusOneShowsTheFirstName) {
    EXPECT_EQ(dialog.idIndex, 0);
    EXPECT_EQ(dialog.text(series_ids::kIdCombo), "SYS ");
    EXPECT_EQ(dialog.control(series_ids::kIdCombo)->isEnabled(), GetParam() == Program::Plotview);
}

// The variables count as chosen only after the series dialog has been answered; until then OK
// brings one box and returns false.
TEST_P(VariablesDialog, OkBeforeChoosingVariablesIsRefused) {
    s.responder.answer_box(korva::ui::kIdOk);
    EXPECT_FALSE(dialog.on_ok());
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find(t().noVariablesText), std::string::npos);
}

// In plotview the clicked button decides the treatment, 1 for casewise. In KSV both clicks fall on
// disabled buttons, so 2 stands and the pairwise button stays checked.
TEST_P(VariablesDialog, TheTreatmentIsTheButtonClickedWhereItCanBeClicked) {
    dialog.click(t().pairwise);  // already checked: stays pairwise
    EXPECT_TRUE(dialog.checked(t().pairwise));
    EXPECT_FALSE(dialog.checked(t().casewise));
    dialog.click(t().casewise);
    int treatment = 0, id = 0;
    std::vector<uint8_t> flags;
    dialog.GetResult(treatment, id, flags);
    if (GetParam() == Program::Ksv) {
        EXPECT_EQ(treatment, 2);  // disabled: the default stands
        EXPECT_TRUE(dialog.checked(t().pairwise));
    } else {
        EXPECT_EQ(treatment, 1);
        EXPECT_TRUE(dialog.checked(t().casewise));
        // A second click on the checked button must not clear it, as it would a check box: one of
        // the two treatments stays chosen.
        dialog.click(t().casewise);
        dialog.GetResult(treatment, id, flags);
        EXPECT_EQ(treatment, 1);
    }
}

// Run as for a user: it opens on its first control that takes the focus (the ID combo box of
// plotview; KSV's is disabled, so its variables button), and Return presses OK, whose refusal
// shows, never the variables button.
TEST_P(VariablesDialog, ItOpensOnItsFirstStopAndReturnPressesOk) {
    // A dialog of its own, because the fixture's has been initialised by hand and this one has to
    // go through the full start of do_modal.
    CSelectVariablesDlg run(s.session, GetParam());
    run.SetIdVariables(3, 4, "SYS ONE TWO ", -1);
    run.SetVariables(2, Names(2));
    // With no responder the dialog is not answered by the script but waits in its event loop as it
    // would for a user.
    s.session.responder = nullptr;
    QWidget* focused = nullptr;
    // Queued before do_modal and run once its event loop turns, when the dialog has opened and the
    // first focus is set. The final reject() is essential: OK is refused, so nothing else would
    // end the loop and the test would hang.
    QTimer::singleShot(0, &run, [&] {
        focused = run.focusWidget();
        s.session.responder = &s.responder;  // for the box OK shows
        s.responder.answer_box(korva::ui::kIdOk);
        // The key goes to the focused control, as a real one would, or to the dialog itself if
        // none has the focus, so that a missing focus fails in the check below and does not crash
        // here.
        QTest::keyClick(focused ? focused : static_cast<QWidget*>(&run), Qt::Key_Return);
        run.reject();
    });
    run.do_modal();
    s.session.responder = &s.responder;
    EXPECT_EQ(focused, run.control(GetParam() == Program::Plotview ? series_ids::kIdCombo : t().button));
    EXPECT_EQ(run.default_button(), korva::ui::kIdOk);
    // Exactly one box, the refusal for missing variables, proves that Return reached OK. Had it
    // pressed the variables button, the series dialog would have opened instead.
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_NE(s.responder.box_log()[0].find(t().noVariablesText), std::string::npos);
    EXPECT_TRUE(s.responder.unanswered().empty()) << ::testing::PrintToString(s.responder.unanswered());
}

// The identifier is chosen as row 2, which counts only in plotview; KSV's combo box is disabled,
// so 0 comes back there. The series answer is queued before the click that opens that dialog. Its
// row 1 is the second variable, hence the flags 0, 1.
TEST_P(VariablesDialog, TheChosenIdentifierAndVariablesComeBack) {
    dialog.select(series_ids::kIdCombo, {2});
    s.responder.answer_dialog(DialogAnswer{kSeriesTemplate, {Select(series_ids::kAvailableList, {1}), Click(series_ids::kAdd)}, korva::ui::kIdOk});
    dialog.click(t().button);
    EXPECT_TRUE(dialog.on_ok());
    int treatment = 0, id = 0;
    std::vector<uint8_t> flags;
    EXPECT_EQ(dialog.GetResult(treatment, id, flags), 2);
    EXPECT_EQ(id, GetParam() == Program::Plotview ? 2 : 0);
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, VariablesDialog, ::testing::ValuesIn(kBothPrograms),
                         [](const ::testing::TestParamInfo<Program>& i) { return i.param == Program::Ksv ? "Ksv" : "Plotview"; });

}  // namespace
}  // namespace korva::gui
