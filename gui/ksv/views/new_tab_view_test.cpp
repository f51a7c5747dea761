// The data table on the series fixture: cells, row headers, sorting, Save As, new columns, and
// the paging keys and the wheel that scroll it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/dialogs/dif_ma_roc_dialog.h"
#include "gui/ksv/dialogs/sort_dialog.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/new_tab_view.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/qt/scroll_bar.h"
#include "platform/ui/qt/testing/progress_bar_user.h"

namespace korva::ksv {
namespace {

using testing::Click;
using testing::Select;

// Drives the data table through the frame's commands and compares its cells, scroll position and
// saved files with expected values. The fixture opens a document and its table anew for each test.
// Answers to dialogs are queued with the responder before the command that asks for them; the test
// on the screen takes the responder away and works the real dialogs instead. ReadFile reads in
// binary mode, so comparisons of saved files cover the line ends too.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DataTable : public ::testing::Test {
protected:
    void SetUp() override {
        doc = s.OpenFixture();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use doc and
        // table without checking them.
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kDataTable));
        table = doc->GetDataTableView();
        ASSERT_NE(table, nullptr);
    }
    testing::KsvSession s;
    CKsvDoc* doc = nullptr;
    CNewTabView* table = nullptr;
};

TEST_F(DataTable, ShowsTheSeriesAsColumnsWithNumberedRowsAndSevenDigitValues) {
    TableContents& t = table->Contents();
    EXPECT_EQ(t.row_count(), 120);
    EXPECT_EQ(t.col_count(), 3);
    EXPECT_EQ(t.col_header(0), "GDP GROWTH");
    EXPECT_EQ(t.col_header(2), "UNEMPLOYMENT");
    // The number is right-aligned in five characters before the case's label; switching row
    // numbers off below leaves the label alone.
    EXPECT_EQ(t.row_header(0), "    1 Case1");
    EXPECT_EQ(t.cell(1, 0), "101.92");
    // Missing values show as empty cells, not as their code.
    EXPECT_EQ(t.cell(9, 0), "");
    EXPECT_EQ(t.cell(9, 1), "49.76");
    EXPECT_EQ(t.cell(49, 2), "");
    // A real zero must show as "0", to be told apart from the empty cell of a missing value.
    EXPECT_EQ(t.cell(29, 1), "0");
    EXPECT_TRUE(ui::send_command(s.app->Frame(), cmd::kRowNumbers));
    EXPECT_EQ(t.row_header(0), "Case1");
    // The command is disabled while the table is open, and a second ask brings it forward.
    EXPECT_FALSE(s.app->Frame().command_state(cmd::kDataTable).enabled);
    // Called directly, since the command itself is disabled while the table is open.
    doc->OnDataTable();
    EXPECT_EQ(doc->GetDataTableView(), table);
}

TEST_F(DataTable, DescendingSortsEqualPythonsSortedWithRowsWithoutAValueLast) {
    std::ifstream in(testing::FixturePath("table_sorted.txt"));
    std::string line;
    TableContents& t = table->Contents();
    // Line c of the fixture file lists the stored row numbers in the descending order of column c.
    for (int c = 0; c < 3 && std::getline(in, line); ++c) {
        std::istringstream words(line);
        std::vector<int> expected;
        for (int k; words >> k;) expected.push_back(k);
        // The dialog's list has the index as entry 0, so data column c is entry c + 1.
        s.responder.answer_dialog({CSortDlg::kTemplate, {Select(CSortDlg::kColumns, {c + 1}), Click(CSortDlg::kDescending)}, ui::kIdOk});
        ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kSortTable));
        ASSERT_EQ(t.Order().size(), expected.size());
        // Values are compared, not row numbers, so rows with equal values may come in either
        // order.
        for (size_t r = 0; r < expected.size(); ++r)
            EXPECT_EQ(t.Value(t.StoredRow(static_cast<int>(r)), c), t.Value(expected[r], c)) << "column " << c << " row " << r;
    }
    // Ascending too, the rows without a value follow the valid ones.
    s.responder.answer_dialog({CSortDlg::kTemplate, {Select(CSortDlg::kColumns, {1}), Click(CSortDlg::kAscending)}, ui::kIdOk});
    ASSERT_TRUE(ui::send_command(s.app->Frame(), cmd::kSortTable));
    EXPECT_EQ(t.StoredRow(0), 0);
    // Rows 9 and 49 have no value in the first column, so they take the last two of the 120
    // places, in stored order.
    EXPECT_EQ(t.StoredRow(118), 9);
    EXPECT_EQ(t.StoredRow(119), 49);
    EXPECT_EQ(t.cell(119, 0), "");
    // By the index, descending reverses the stored order and ascending restores it.
    s.responder.answer_dialog({CSortDlg::kTemplate, {Click(CSortDlg::kDescending)}, ui::kIdOk});
    ui::send_command(s.app->Frame(), cmd::kSortTable);
    EXPECT_EQ(t.StoredRow(0), 119);
    // The number counts the displayed position while the label stays with the stored row, so the
    // first line now reads 1 and Case120.
    EXPECT_EQ(t.row_header(0), "    1 Case120");
    s.responder.answer_dialog({CSortDlg::kTemplate, {Click(CSortDlg::kAscending)}, ui::kIdOk});
    ui::send_command(s.app->Frame(), cmd::kSortTable);
    EXPECT_EQ(t.StoredRow(0), 0);
}

TEST_F(DataTable, SaveAsWritesThePythonScriptsBytesAndAFailedSaveKeepsTheOldFile) {
    const std::string path = s.dir.file("table.txt");
    s.responder.answer_file(path);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    EXPECT_EQ(ReadFile(path), ReadFile(testing::FixturePath("table_saved.txt")));
    // No such directory: "Invalid filename."; a directory in the way: "Failed to save document."
    s.responder.answer_file(s.dir.file("missing/table.txt"));
    ui::send_command(s.app->Frame(), ui::kIdFileSaveAs);
    std::filesystem::create_directory(s.dir.file("occupied.txt"));
    s.responder.answer_file(s.dir.file("occupied.txt"));
    ui::send_command(s.app->Frame(), ui::kIdFileSaveAs);
    ASSERT_EQ(s.responder.box_log().size(), 2u);
    EXPECT_NE(s.responder.box_log()[0].find("Invalid filename."), std::string::npos);
    // Both paths fail in CanCreateFile, before anything is written, which is why the two messages
    // are the same.
    EXPECT_NE(s.responder.box_log()[1].find("Invalid filename."), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(s.dir.file("occupied.txt")));
    // A full disk: "Failed to save document." and the saved table as it was.
    {
        // The limit holds until the end of this block. The table's text is longer than 100 bytes,
        // so the write fails after the path has passed its check.
        ui::FileSizeLimit full(100);
        s.responder.answer_file(path);
        ui::send_command(s.app->Frame(), ui::kIdFileSaveAs);
    }
    ASSERT_EQ(s.responder.box_log().size(), 3u);
    EXPECT_NE(s.responder.box_log()[2].find("Failed to save document."), std::string::npos);
    EXPECT_EQ(ReadFile(path), ReadFile(testing::FixturePath("table_saved.txt")));
}

// Save As shows its progress; Cancel part way writes nothing, the file saved before stays as it
// was, and the table keeps its rows.
TEST_F(DataTable, SaveAsShowsItsProgressAndCancelKeepsTheOldFile) {
    const size_t bars = s.responder.progress_log().size();  // the open's before
    const std::string path = s.dir.file("table.txt");
    s.responder.answer_file(path);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    const std::string before = ReadFile(path);
    // Counts the entries of the test directory, so that a temporary file left by the cancelled
    // save would show up as one more.
    const auto files = [this] {
        return std::distance(std::filesystem::directory_iterator(s.dir.path()), std::filesystem::directory_iterator());
    };
    const auto filesBefore = files();
    gui::CSeries& x = *doc->m_pSeries->GetAt(0);
    // The values, both lengths and last have to agree. SyncDataSet then carries the series into
    // the data set, and the refresh into the table, before the row count is checked.
    x.values.assign(10000, 1.5f);
    x.length = x.visibleLength = 10000;
    x.last = 9999;
    doc->SyncDataSet();
    doc->RefreshDataTableView();
    ASSERT_EQ(table->Contents().row_count(), 10000);
    s.responder.answer_file(path);
    // Makes the next progress bar cancel part way. all_used below confirms that the bar did ask,
    // so the unchanged file is due to the cancel.
    s.responder.answer_progress(0.4);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    // Entries logged before this test's saves are skipped. The two that remain are the full save
    // and the cancelled one.
    EXPECT_EQ(std::vector<std::string>(s.responder.progress_log().begin() + static_cast<std::ptrdiff_t>(bars),
                                       s.responder.progress_log().end()),
              (std::vector<std::string>{"Save As", "Save As"}));
    EXPECT_TRUE(s.responder.all_used());
    EXPECT_TRUE(s.responder.box_log().empty());
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(files(), filesBefore) << "no temporary file left";
    EXPECT_EQ(table->Contents().row_count(), 10000);
    // Not cancelled: the whole table.
    s.responder.answer_file(path);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    const std::string whole = ReadFile(path);
    // One line of column titles and 10000 rows.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 10001);
}

// On the screen: a long Save As shows its bar over the frame, painted further as the work
// goes on, with its Cancel button; Cancel clicked with the mouse writes no file, and the table
// keeps its rows.
TEST_F(DataTable, OnTheScreenALongSaveAsShowsItsBarAndItsCancelWritesNothing) {
    s.app->Frame().setGeometry(20, 20, 1000, 700);
    // A million rows make the save last long enough for the bar to be seen, painted again and
    // clicked.
    constexpr int kRows = 1000000;
    for (int i = 0; i < doc->m_pSeries->GetSize(); ++i) {
        gui::CSeries& x = *doc->m_pSeries->GetAt(i);
        x.values.assign(kRows, 1.5f + static_cast<float>(i));
        x.length = x.visibleLength = kRows;
        x.last = kRows - 1;
    }
    doc->SyncDataSet();
    doc->RefreshDataTableView();
    ASSERT_EQ(table->Contents().row_count(), kRows);
    const auto files = [this] {
        return std::distance(std::filesystem::directory_iterator(s.dir.path()), std::filesystem::directory_iterator());
    };
    const auto filesBefore = files();
    const std::string path = s.dir.file("long.txt");
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    ui::ProgressBarUser bar("save-as-bar");
    // Without the responder the file chooser and the progress bar really open, and the watch below
    // works them. It is put back once the watch has gone out of scope.
    s.session.responder = nullptr;
    {
        ui::ModalWatch watch(user, 3000, [&](QWidget& modal) {
            if (bar.step(modal, watch)) return;
            // The keys go to the active window, so the chooser must be active before Return is
            // typed. Comparing the field with the path keeps later calls from typing it again.
            if (auto* chooser = qobject_cast<QFileDialog*>(&modal); chooser && QApplication::activeWindow() == chooser) {
                if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit"); name && name->text().toStdString() != path) {
                    name->setText(QString::fromStdString(path));
                    name->setFocus();
                    watch.type(ui::kVkReturn);
                }
            }
        });
        ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    }
    s.session.responder = &s.responder;
    EXPECT_TRUE(bar.seen());
    EXPECT_EQ(bar.owner(), &s.app->Frame());
    EXPECT_TRUE(bar.over_owner());
    EXPECT_TRUE(bar.painted_further());
    EXPECT_TRUE(bar.cancel_clicked());
    EXPECT_EQ(bar.caption(), "Save As");
    EXPECT_EQ(bar.cancel_text(), "Cancel");
    // The file did not exist before, so the cancelled save must not leave even an empty one
    // behind.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(files(), filesBefore) << "no temporary file left";
    EXPECT_EQ(table->Contents().row_count(), kRows);
    EXPECT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());
}

TEST_F(DataTable, TheTableIsSavedWithTheModeOfANewFileAndAReplacedOneKeepsItsOwn) {
    namespace fs = std::filesystem;
    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; };
    const std::string path = s.dir.file("table.txt");
    {
        ui::FileCreationMask mask(022);
        s.responder.answer_file(path);
        ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    }
    // A new file asks for 0666, and the mask 022 takes away the write bits of group and others,
    // which leaves 0644.
    EXPECT_EQ(mode(path), static_cast<fs::perms>(0644));
    // A mode that differs from the one a new file got under the mask above, so the second save
    // shows whether the replaced file's mode is carried over.
    fs::permissions(path, static_cast<fs::perms>(0600));
    s.responder.answer_file(path);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileSaveAs));
    EXPECT_EQ(mode(path), static_cast<fs::perms>(0600));
    EXPECT_EQ(ReadFile(path), ReadFile(testing::FixturePath("table_saved.txt")));
    EXPECT_TRUE(s.responder.box_log().empty());
}

TEST_F(DataTable, TheFontCommandsStopAt300And40PerCentAndNormalGoesBackTo100) {
    ui::MainFrame& frame = s.app->Frame();
    while (frame.command_state(cmd::kLargerFont).enabled) ASSERT_TRUE(ui::send_command(frame, cmd::kLargerFont));
    EXPECT_GE(table->Zoom(), 300);
    // The last step starts below 300 and adds at most a tenth, so the result stays under 330.
    EXPECT_LT(table->Zoom(), 330);
    ui::send_command(frame, cmd::kNormalFont);
    EXPECT_EQ(table->Zoom(), 100);
    while (frame.command_state(cmd::kSmallerFont).enabled) ui::send_command(frame, cmd::kSmallerFont);
    EXPECT_LE(table->Zoom(), 40);
    // The last step starts at 41 or more, and 41 * 10 / 11 is 37 in integers, so 35 is out of
    // reach.
    EXPECT_GT(table->Zoom(), 35);
}

TEST_F(DataTable, ANewSeriesAddsAColumnAndClosingTheTableEnablesTheCommandAgain) {
    s.responder.answer_dialog({gui::kSeriesTemplate, {Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    doc->OnAverage();
    // The new series reaches the open table without a refresh from the test: the three fixture
    // columns become four.
    EXPECT_EQ(table->Contents().col_count(), 4);
    EXPECT_EQ(table->Contents().col_header(3), "Average");
    // The view's destructor clears the document's pointer, which the next line checks. table must
    // not be used after this.
    s.app->Frame().close_view(*table);
    EXPECT_EQ(doc->GetDataTableView(), nullptr);
    EXPECT_TRUE(s.app->Frame().command_state(cmd::kDataTable).enabled);
}

// The three ROC types of one series head three columns of their own whole names, and a
// longer name typed in the series list is shown whole too.
TEST_F(DataTable, ResultNamesLongerThanTwelveCharactersAreShownWhole) {
    using namespace dif_ids;
    // Index 1 is the series PRICES, whose name ends up in the three result names.
    doc->m_nCurrentSeries = 1;
    // Each round adds one series, so the three columns of the fixture become six.
    for (int type : {0, 1, 2}) {
        s.responder.answer_dialog({kTemplate, {Select(kKindList, {2}), Select(kRocCombo, {type})}, ui::kIdOk});
        doc->OnDifferencesMaRoc();
    }
    TableContents& t = table->Contents();
    ASSERT_EQ(t.col_count(), 6) << ::testing::PrintToString(s.responder.box_log());
    EXPECT_EQ(t.col_header(3), "ROC(0, 1, 5)_PRICES");
    EXPECT_EQ(t.col_header(4), "ROC(1, 1, 5)_PRICES");
    EXPECT_EQ(t.col_header(5), "ROC(2, 1, 5)_PRICES");
    EXPECT_EQ(t.col_header(0), "GDP GROWTH");
    std::string names;
    ASSERT_EQ(doc->PackSeriesNames(names), 6);
    // The names are packed at a fixed width, so the sixth starts at five widths. The comparison
    // runs to the end of the string, so it also shows that nothing follows the last name.
    EXPECT_EQ(names.substr(5 * static_cast<size_t>(doc->NameWidth())), "ROC(2, 1, 5)_PRICES");
    doc->m_pSeries->GetAt(0)->name = "GROSS DOMESTIC PRODUCT GROWTH";
    // The name is kept in the series and in the data set, so a rename has to store it in both
    // before the table is refreshed.
    doc->StoreVarName(doc->m_pSeries->GetAt(0)->name, 0);
    doc->RefreshDataTableView();
    EXPECT_EQ(table->Contents().col_header(0), "GROSS DOMESTIC PRODUCT GROWTH");
    EXPECT_EQ(table->Contents().col_header(5), "ROC(2, 1, 5)_PRICES");
}

TEST_F(DataTable, ThePagingAndArrowKeysAndTheWheelScrollTheTable) {
    ui::MainFrame& frame = s.app->Frame();
    frame.show();
    frame.activate(*table);
    ASSERT_TRUE(ui::wait_until_shown(*table, 10000));
    // The keys go where the keyboard sends them: to the widget with the focus in the frame.
    ASSERT_EQ(frame.focusWidget(), table);
    // A page keeps its last row in view as the next page's first.
    const int page = table->visible_rows(table->client_height()) - 1;
    ASSERT_GT(page, 1);
    // End shows the last page full: the 120th row at the bottom of the rows the body holds whole.
    const int lastPage = 120 - (table->client_height() - 18) / 18;
    // Keeps two pages down clear of the end of the table, where the scrolling would stop short of
    // the expected row.
    ASSERT_LT(3 * page, 119);
    // top and left are the absolute position expected after the step, not the distance moved.
    struct Step {
        const char* name;
        std::function<void()> act;
        int top, left;
    };
    ui::ScrollBar& bar = *table->scroll_bar(ui::kSbVert);
    // The steps build on one another, so their order matters: from the top the down arrow leads to
    // row 1, the first wheel notch to 4 and the notch over the bar to 7.
    const Step steps[] = {
        {"Page Down", [&] { ui::press_key(*frame.focusWidget(), ui::kVkNext); }, page, 0},
        {"Page Down again", [&] { ui::press_key(*frame.focusWidget(), ui::kVkNext); }, 2 * page, 0},
        {"Page Up", [&] { ui::press_key(*frame.focusWidget(), ui::kVkPrior); }, page, 0},
        {"End", [&] { ui::press_key(*frame.focusWidget(), ui::kVkEnd); }, lastPage, 0},
        {"Home", [&] { ui::press_key(*frame.focusWidget(), ui::kVkHome); }, 0, 0},
        {"the down arrow", [&] { ui::press_key(*frame.focusWidget(), ui::kVkDown); }, 1, 0},
        {"the right arrow", [&] { ui::press_key(*frame.focusWidget(), ui::kVkRight); }, 1, 1},
        {"the left arrow", [&] { ui::press_key(*frame.focusWidget(), ui::kVkLeft); }, 1, 0},
        {"a wheel notch: three rows", [&] { ui::wheel_at(*table, 100, 100, -1); }, 4, 0},
        {"a notch over the vertical bar", [&] { ui::wheel_at(bar, bar.width() / 2, bar.height() / 2, -1); }, 7, 0},
        {"Shift and the wheel: a column", [&] { ui::wheel_at(*table, 100, 100, -1, ui::kMkShift); }, 7, 1},
    };
    for (const Step& step : steps) {
        step.act();
        // Lets queued events run before the positions are read.
        ui::process_events();
        EXPECT_EQ(table->top_row(), step.top) << step.name;
        EXPECT_EQ(table->left_col(), step.left) << step.name;
        EXPECT_EQ(table->scroll_pos(ui::kSbVert), step.top) << step.name;
        // The bar shows where the table is, not where it was a key before.
        EXPECT_EQ(bar.value(), step.top) << step.name;
        // A Qt scroll bar keeps the position of its slider apart from its value, so both are
        // compared.
        EXPECT_EQ(bar.sliderPosition(), step.top) << step.name;
    }
}

}  // namespace
}  // namespace korva::ksv
