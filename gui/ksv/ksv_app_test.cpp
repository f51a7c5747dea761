// The program's start and File commands: the start-up file, the settings files, File Open of
// the fixture, recent files, a failing second open, File New without a pending data set.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

#include "gui/ksv/command_ids.h"
#include "gui/ksv/ksv_strings.h"
#include "gui/ksv/testing/ksv_session.h"
#include "gui/ksv/views/series_plot_view.h"
#include "gui/ksv/views/table_contents.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "gui/shared/testing/short_first_line.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/qt/testing/menu_probe.h"
#include "platform/ui/qt/testing/modal_watch.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::ksv {
namespace {

std::vector<std::string> ChildCaptions(CMainFrame& frame) {
    std::vector<std::string> out;
    if (auto* mdi = frame.findChild<QMdiArea*>())
        for (QMdiSubWindow* w : mdi->subWindowList()) out.push_back(w->windowTitle().toStdString());
    return out;
}

TEST(KsvStart, TheStartupDirectoriesReachTheGlobalsAndTheOpenDialog) {
    gui::testing::TempDir dir;
    const std::string start = dir.write("start.txt", "1\n2\n3\n/pictures\n/data\n");
    testing::KsvSession s({"\"" + start + "\""});
    ASSERT_TRUE(s.started);
    EXPECT_EQ(s.app->Globals().bitmapDir, "/pictures/");
    EXPECT_EQ(s.app->Globals().dataDir, "/data/");
    EXPECT_EQ(gui::DataDirectory(), "/data/");
    EXPECT_EQ(s.app->Frame().windowTitle().toStdString(), "Seriview - Time Series Analysis");
    EXPECT_TRUE(s.responder.box_log().empty());
}

TEST(KsvStart, AMissingStartupFileShowsItsBoxAndTheProgramRuns) {
    testing::KsvSession s({"\"/no/such/start.txt\""});
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_EQ(s.responder.box_log()[0], "Seriview - Time Series Analysis: Impossible to open file\n/no/such/start.txt");
    EXPECT_NE(s.OpenFixture(), nullptr);
}

TEST(KsvStart, TheTableFontOfTheDisplaySettingsIsReadAndNotApplied) {
    testing::KsvSession plain;
    EXPECT_EQ(plain.app->TableFontFace(), "Times New Roman");
    gui::testing::TempDir dir;
    dir.write("ksvdsp.ini", "[BASIC PARAMETRES]\r\nTABLE FONT=Arial\r\n");
    ui::UiSession session;
    CKsvApp app(session, dir.path());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.TableFontFace(), "Arial");
    EXPECT_FALSE(app.Globals().tableFont.has_value());
}

TEST(KsvOpen, TheFixtureOpensAsThreeSeriesInTheSeriesWindow) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
    ASSERT_EQ(doc->m_pSeries->GetSize(), 3);
    const gui::CSeries& first = *doc->m_pSeries->GetAt(0);
    EXPECT_EQ(first.length, 120);
    EXPECT_FLOAT_EQ(first.values[1], 101.92f);
    EXPECT_EQ(first.values[9], -1e36f);
    EXPECT_EQ(doc->m_pSeries->GetAt(2)->name, "UNEMPLOYMENT");
    // Labels point into the document's own copy of the case identifiers.
    ASSERT_TRUE(doc->m_dataSet.labels);
    EXPECT_EQ(first.labelText, doc->m_dataSet.labels->c_str());
    EXPECT_EQ(doc->m_dataSet.GetVarCount(), 3);
    EXPECT_EQ(doc->m_dataSet.GetCaseCount(), 120);
    EXPECT_EQ(ChildCaptions(s.app->Frame()), std::vector<std::string>{"Graphics of series"});
    EXPECT_EQ(s.app->RecentFiles().names().front(), testing::FixturePath("series3.dat"));  // as it is on disk
    EXPECT_FALSE(s.app->Globals().loadedDataSet);
    EXPECT_TRUE(s.responder.all_used());
}

TEST(KsvOpen, AFailingSecondFileLeavesTheFirstWindowAndAGoodOneReplacesIt) {
    testing::KsvSession s;
    CKsvDoc* first = s.OpenFixture();
    ASSERT_NE(first, nullptr);
    const std::string bad = s.dir.write("bad.dat", "1\r\n");
    s.dir.write("bad.dic", "garbage\r\n");
    s.responder.answer_file(bad);
    s.app->OnFileOpen();
    ASSERT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_EQ(s.Document(), first);
    EXPECT_EQ(first->m_pSeries->GetSize(), 3);
    EXPECT_FALSE(s.responder.box_log().empty());
    // The survey replaces the fixture: one document, the new file's series.
    s.AnswerOpen(std::string(KORVA_EXAMPLES_DIR) + "/survey.dat");
    s.app->OnFileOpen();
    ASSERT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_NE(s.Document()->m_pSeries->GetSize(), 3);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).size(), 1u);
}

// File Open shows the read of the cases on a bar: Cancel part way keeps the fixture's window and
// series as they were; the same file not cancelled replaces them.
TEST(KsvOpen, CancelOfTheReadOfALargeFileKeepsTheFirstWindowAndItsSeries) {
    testing::KsvSession s;
    CKsvDoc* first = s.OpenFixture();
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> captions = ChildCaptions(s.app->Frame());
    const std::string large = gui::testing::WriteIntegerCasesFile(s.dir.path(), 20000, 4);
    const size_t bars = s.responder.progress_log().size();
    s.AnswerOpen(large);
    s.responder.answer_progress(0.4);
    s.app->OnFileOpen();
    EXPECT_TRUE(s.responder.all_used());
    ASSERT_EQ(s.responder.progress_log().size(), bars + 1);
    EXPECT_EQ(s.responder.progress_log().back(), "Open");
    EXPECT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());
    ASSERT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_EQ(s.Document(), first);
    EXPECT_EQ(first->m_pSeries->GetSize(), 3);
    EXPECT_EQ(ChildCaptions(s.app->Frame()), captions);
    s.AnswerOpen(large);
    s.app->OnFileOpen();
    EXPECT_TRUE(s.responder.all_used());
    ASSERT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_EQ(s.Document()->m_pSeries->GetSize(), 4);
    EXPECT_EQ(s.Document()->m_pSeries->GetAt(0)->length, 20000);
}

// A field with its decimal point reads as written whatever the dictionary's decimals (LEVEL has
// none), one without takes the implied ones (TENTHS has one): in the series, the data table and
// so in every plot and analysis.
TEST(KsvOpen, NumbersWithADecimalPointAreReadAsWritten) {
    testing::KsvSession s;
    s.AnswerOpen(std::string(KORVA_GUI_TESTDATA) + "/written_points.dat");
    s.app->OnFileOpen();
    CKsvDoc* doc = s.Document();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
    ASSERT_EQ(doc->m_pSeries->GetSize(), 2);
    const std::vector<float> level = {1.4f, 1.6f, 2.5f, -0.7f, 3.0f}, tenths = {1.2f, 0.5f, 1.5f, -0.3f, 2.0f};
    EXPECT_EQ(doc->m_pSeries->GetAt(0)->values, level);
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->values, tenths);
    const TableContents table(kDataSetContent, &doc->m_dataSet, nullptr);
    const char* const shown[] = {"1.4", "1.6", "2.5", "-0.7", "3"};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(table.cell(r, 0), shown[r]) << r;
}

// A file whose first line is the shortest (MARK, columns 3-4, lies past its end): no later line
// is cut to it; the first case's mark is missing in the series, the others are read.
TEST(KsvOpen, AFileWhoseFirstLineIsShortOpensEveryLineAsWritten) {
    testing::KsvSession s;
    s.AnswerOpen(gui::testing::WriteDataFile(s.dir, "marks", gui::testing::MarkDictionary(), gui::testing::kMarkLines, "\n"));
    s.app->OnFileOpen();
    CKsvDoc* doc = s.Document();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(s.responder.box_log());
    // The first case's mark lies past its line: bad data, told once.
    ASSERT_EQ(s.responder.box_log().size(), 1u) << ::testing::PrintToString(s.responder.box_log());
    EXPECT_NE(s.responder.box_log()[0].find(
                  "1 field lies past the end of its line and is read as missing (a number) or blank (a text), in case 1"),
              std::string::npos)
        << s.responder.box_log()[0];
    ASSERT_EQ(doc->m_pSeries->GetSize(), 2);
    EXPECT_EQ(doc->m_pSeries->GetAt(0)->values, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(doc->m_pSeries->GetAt(1)->values, (std::vector<float>{-1e36f, 15, 27}));
}

// What a document made and no file keeps (series from the commands, result windows) goes with
// File Open or Exit only after a Yes; a No keeps every window, and nothing else is asked.
TEST(KsvOpen, MadeSeriesAndResultWindowsAreDiscardedOnlyAfterAYesToOpenOrExit) {
    testing::KsvSession s;
    CKsvDoc* first = s.OpenFixture();
    ASSERT_NE(first, nullptr);
    // Nothing made yet: the next Open asks nothing.
    EXPECT_EQ(first->discard_question(), "");
    s.responder.answer_dialog({gui::kSeriesTemplate, {testing::Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    first->OnAverage();
    ASSERT_EQ(first->m_pSeries->GetSize(), 4);
    ASSERT_TRUE(s.app->Frame().send_command(cmd::kStatistics));
    ASSERT_TRUE(s.responder.all_used());
    const std::string question =
        "Seriview - Time Series Analysis: Closing the data file discards the 1 series made from it and its result "
        "window. Close it anyway?";
    const std::size_t fileDialogs = s.responder.file_starts().size();

    s.responder.answer_box(ui::kIdNo);
    s.app->OnFileOpen();
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_EQ(s.responder.box_log()[0], question);
    EXPECT_EQ(s.responder.box_flags().back(), ui::kMbYesNo | ui::kMbIconQuestion | ui::kMbDefaultSecond);  // Return: No
    EXPECT_EQ(s.responder.file_starts().size(), fileDialogs);  // no file dialog after the No
    EXPECT_EQ(s.Document(), first);
    EXPECT_EQ(first->m_pSeries->GetSize(), 4);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).size(), 2u);

    // Exit: the No keeps the program and its windows, the Yes ends it.
    ui::MainFrame& frame = s.app->Frame();
    frame.show();
    s.responder.answer_box(ui::kIdNo);
    ASSERT_TRUE(frame.send_command(ui::kIdAppExit));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(s.responder.box_log().size(), 2u);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).size(), 2u);

    // The Yes opens the new file in place of the old one and its windows.
    s.responder.answer_box(ui::kIdYes);
    s.AnswerOpen(testing::FixturePath("series3.dat"));
    s.app->OnFileOpen();
    ASSERT_TRUE(s.responder.all_used());
    ASSERT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_EQ(s.Document()->m_pSeries->GetSize(), 3);
    EXPECT_EQ(ChildCaptions(s.app->Frame()), std::vector<std::string>{"Graphics of series"});
    EXPECT_EQ(s.Document()->discard_question(), "");

    s.responder.answer_dialog({gui::kSeriesTemplate, {testing::Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    s.Document()->OnAverage();
    s.responder.answer_box(ui::kIdYes);
    ASSERT_TRUE(frame.send_command(ui::kIdAppExit));
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(s.responder.all_used());
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Save Data Set writes the series, those made too, as a dictionary and a data file that File
// Open reads back: the same values at the same cases, missing where they were missing (the
// names as a loaded series keeps them, their first 12 characters). The open file's own data
// and dictionary are not written over.
TEST(KsvOpen, ASavedDataSetOpensAgainWithTheSameSeries) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    ui::MainFrame& frame = s.app->Frame();
    EXPECT_TRUE(frame.command_state(cmd::kSaveDataSet).enabled);
    s.responder.answer_dialog({gui::kSeriesTemplate, {testing::Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    doc->OnAverage();
    ASSERT_EQ(doc->m_pSeries->GetSize(), 4);
    std::vector<std::vector<float>> values;
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        const gui::CSeries& x = *doc->m_pSeries->GetAt(i);
        values.emplace_back(x.values.begin(), x.values.begin() + x.length);
        names.push_back(x.name.substr(0, 12));
    }
    const std::string saved = s.dir.file("saved.dat");
    s.responder.answer_file(saved);
    ASSERT_TRUE(frame.send_command(cmd::kSaveDataSet));
    EXPECT_TRUE(s.responder.box_log().empty()) << ::testing::PrintToString(s.responder.box_log());
    ASSERT_TRUE(std::filesystem::exists(s.dir.file("saved.dic")));
    for (const char* open : {"series3.dat", "series3.dic"}) {
        const std::string before = ReadText(testing::FixturePath(open));
        s.responder.answer_file(testing::FixturePath(open));
        ASSERT_TRUE(frame.send_command(cmd::kSaveDataSet));
        ASSERT_FALSE(s.responder.box_log().empty());
        EXPECT_NE(s.responder.box_log().back().find("is a file of the open data set"), std::string::npos);
        EXPECT_EQ(ReadText(testing::FixturePath(open)), before);
    }
    s.responder.answer_box(ui::kIdYes);  // the average made is discarded by the Open
    s.AnswerOpen(saved);
    s.app->OnFileOpen();
    CKsvDoc* again = s.Document();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->m_pSeries->GetSize(), 4) << ::testing::PrintToString(s.responder.box_log());
    for (int i = 0; i < 4; ++i) {
        const gui::CSeries& x = *again->m_pSeries->GetAt(i);
        EXPECT_EQ(x.name.substr(0, x.name.find_last_not_of(' ') + 1), names[static_cast<size_t>(i)].substr(0, names[static_cast<size_t>(i)].find_last_not_of(' ') + 1));
        ASSERT_EQ(x.length, static_cast<int>(values[static_cast<size_t>(i)].size())) << i;
        for (int t = 0; t < x.length; ++t) {
            const float want = values[static_cast<size_t>(i)][static_cast<size_t>(t)];
            if (gui::IsValidValue(want)) EXPECT_EQ(x.values[static_cast<size_t>(t)], want) << i << " " << t;
            else EXPECT_FALSE(gui::IsValidValue(x.values[static_cast<size_t>(t)])) << i << " " << t;
        }
    }
}

// On the screen: File > Save Data Set, chosen from the menu with the mouse, shows its file
// dialog over the frame, under its caption and with its filter; a name typed there without an extension saves
// the dictionary and the data file beside each other.
TEST(KsvOpen, OnTheScreenSaveDataSetChosenFromTheMenuShowsItsDialogAndSaves) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ui::MainFrame& frame = s.app->Frame();
    frame.setGeometry(20, 20, 1000, 700);
    ASSERT_TRUE(ui::wait_until_shown(frame, 10000));
    const std::string saved = s.dir.file("saved");
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    std::string title;
    QStringList filters;
    const QWidget* owner = nullptr;
    s.session.responder = nullptr;
    {
        ui::ModalWatch watch(user, 10000, [&](QWidget& modal) {
            auto* chooser = qobject_cast<QFileDialog*>(&modal);
            if (!chooser || !title.empty() || QApplication::activeWindow() != chooser) return;
            title = chooser->windowTitle().toStdString();
            filters = chooser->nameFilters();
            owner = chooser->parentWidget() ? chooser->parentWidget()->window() : nullptr;
            ui::expect_shown_as_drawn(*chooser, "save-data-set-dialog");
            auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(saved));
            name->setFocus();
            watch.type(ui::kVkReturn);
        });
        ASSERT_TRUE(ui::choose_by_hand(frame, cmd::kSaveDataSet));
        EXPECT_TRUE(ui::settle_until([&] { return std::filesystem::exists(saved + ".dat"); }, 10000));
    }
    s.session.responder = &s.responder;
    EXPECT_EQ(title, "Save Data Set");
    EXPECT_EQ(filters, QStringList{"KORVA Data Files (*.dat)"});
    EXPECT_EQ(owner, &frame);
    EXPECT_TRUE(std::filesystem::exists(saved + ".dic"));
    EXPECT_EQ(ReadText(saved + ".dic").substr(0, 82), "   3   1   3   1   1" + std::string(60, ' ') + "\r\n");
}

// On the screen: a series name that no dictionary card holds (a tab in it) is refused, after
// the file dialog, by a box over the frame whose text is whole and which Return closes; neither
// file is written.
TEST(KsvOpen, OnTheScreenASeriesNameNoCardHoldsIsRefusedInABoxOverTheFrame) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    doc->m_pSeries->GetAt(0)->name = "GDP\tGROWTH";
    ui::MainFrame& frame = s.app->Frame();
    frame.setGeometry(20, 20, 1000, 700);
    ASSERT_TRUE(ui::wait_until_shown(frame, 10000));
    const std::string saved = s.dir.file("refused");
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    std::string text;
    const QWidget* owner = nullptr;
    QPointer<QMessageBox> box;
    bool chosen = false;
    s.session.responder = nullptr;
    {
        ui::ModalWatch watch(user, 10000, [&](QWidget& modal) {
            if (QApplication::activeWindow() != &modal) return;
            if (auto* chooser = qobject_cast<QFileDialog*>(&modal); chooser && !chosen) {
                chosen = true;
                auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(QString::fromStdString(saved));
                name->setFocus();
                watch.type(ui::kVkReturn);
            } else if (auto* shown = qobject_cast<QMessageBox*>(&modal); shown && !box) {
                box = shown;
                text = shown->text().toStdString();
                owner = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
                ui::expect_shown_as_drawn(*shown, "save-data-set-refused");
                watch.type(ui::kVkReturn);
            }
        });
        ASSERT_TRUE(ui::choose_by_hand(frame, cmd::kSaveDataSet));
        EXPECT_TRUE(ui::settle_until([&] { return box.isNull() && chosen && !text.empty(); }, 10000));
    }
    s.session.responder = &s.responder;
    EXPECT_NE(text.find(saved + ".dic is not written: a series name holds a tab"), std::string::npos) << text;
    EXPECT_EQ(owner, &frame);
    EXPECT_FALSE(std::filesystem::exists(saved + ".dic"));
    EXPECT_FALSE(std::filesystem::exists(saved + ".dat"));
}

// Closing the file's last window releases the record of the file (dictionary, names, case
// identifiers); a file opened in place of another keeps its own, and the file opens again.
TEST(KsvOpen, ClosingTheLastWindowReleasesTheFilesRecord) {
    testing::KsvSession s;
    const auto held = [] {
        const gui::LoadedFile& f = gui::CurrentLoadedFile();
        return f.dict.vars.size() + f.numericNames24.size() + f.numericNames12.size() + f.caseIds12.size() + f.dataPath.size();
    };
    ASSERT_NE(s.OpenFixture(), nullptr);
    const size_t opened = held();
    EXPECT_GT(opened, 0u);
    ASSERT_NE(s.OpenFixture(), nullptr);
    EXPECT_EQ(held(), opened) << "the new file's record stays";
    ASSERT_TRUE(s.app->Frame().close_document(*s.Document()));
    EXPECT_TRUE(s.app->Frame().documents().empty());
    EXPECT_EQ(held(), 0u);
    CKsvDoc* again = s.OpenFixture();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_pSeries->GetSize(), 3);
}

// The series window's close button (and Ctrl+F4, which closes as it does), closing the file's
// last window, and File > Close drop the series made from it: they ask what File Open and Exit
// ask, and a No keeps all.
TEST(KsvOpen, TheSeriesWindowsCloseBoxAsksBeforeDroppingTheMadeSeries) {
    testing::KsvSession s;
    CKsvDoc* doc = s.OpenFixture();
    ASSERT_NE(doc, nullptr);
    s.responder.answer_dialog({gui::kSeriesTemplate, {testing::Click(gui::series_ids::kAddAll)}, ui::kIdOk});
    doc->OnAverage();
    ASSERT_EQ(doc->m_pSeries->GetSize(), 4);
    QMdiSubWindow* child = s.app->Frame().findChild<QMdiArea*>()->subWindowList().front();
    const std::string question =
        "Seriview - Time Series Analysis: Closing the data file discards the 1 series made from it. "
        "Close it anyway?";
    s.responder.answer_box(ui::kIdNo);
    child->close();
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_EQ(s.responder.box_log()[0], question);
    ASSERT_EQ(ChildCaptions(s.app->Frame()).size(), 1u);
    EXPECT_EQ(s.Document(), doc);
    EXPECT_EQ(doc->m_pSeries->GetSize(), 4);
    // File > Close asks the same.
    s.responder.answer_box(ui::kIdNo);
    ASSERT_TRUE(s.app->Frame().send_command(ui::kIdFileClose));
    ASSERT_EQ(s.responder.box_log().size(), 2u);
    EXPECT_EQ(s.responder.box_log()[1], question);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).size(), 1u);
    // A Yes closes it.
    s.responder.answer_box(ui::kIdYes);
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ChildCaptions(s.app->Frame()).empty());
    EXPECT_TRUE(s.app->Frame().documents().empty());
    EXPECT_TRUE(s.responder.all_used());
}

// The question names only what there is, a single result window in the singular.
TEST(KsvOpen, TheDiscardQuestionNamesTheMadeSeriesAndTheResultWindowsThereAre) {
    testing::KsvSession s;
    const struct {
        int series, windows;
        const char* question;
    } cases[] = {
        {0, 0, ""},
        {1, 0, "Closing the data file discards the 1 series made from it. Close it anyway?"},
        {0, 1, "Closing the data file discards its result window. Close it anyway?"},
        {0, 3, "Closing the data file discards its 3 result windows. Close it anyway?"},
        {2, 1,
         "Closing the data file discards the 2 series made from it and its result window. "
         "Close it anyway?"},
        {4, 2,
         "Closing the data file discards the 4 series made from it and its 2 result windows. "
         "Close it anyway?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscardWorkQuestion(s.session.strings, c.series, c.windows), c.question)
            << c.series << " series, " << c.windows << " windows";
}

TEST(KsvOpen, ARecentEntryReopensWithoutTheFileDialogEachTime) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    for (int round = 0; round < 2; ++round) {
        s.AnswerOpen("", false);
        ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileMruFirst)) << round;
        ASSERT_NE(s.Document(), nullptr);
        EXPECT_EQ(s.Document()->m_pSeries->GetSize(), 3);
        EXPECT_TRUE(s.responder.all_used()) << ::testing::PrintToString(s.responder.unanswered());
        EXPECT_TRUE(s.responder.unanswered().empty()) << ::testing::PrintToString(s.responder.unanswered());
    }
    // The list is kept in ksv.ini for the next run.
    char entry[512] = {};
    ui::get_private_profile_string("Recent File List", "File1", "", entry, sizeof entry, s.app->IniPath());
    EXPECT_EQ(std::string(entry), testing::FixturePath("series3.dat"));
}

TEST(KsvOpen, FileNewWithoutADocumentFailsAndWithOneOpensAnotherSeriesWindowOfItsSeries) {
    testing::KsvSession s;
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileNew));
    ASSERT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_EQ(s.responder.box_log()[0], "Seriview - Time Series Analysis: Command failed.");
    ASSERT_NE(s.OpenFixture(), nullptr);
    // Once more after an open, and after the data table borrowed the document's own data set:
    // a second series window of the same document, which keeps its data set.
    ui::send_command(s.app->Frame(), 32843);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdFileNew));
    EXPECT_EQ(s.responder.box_log().size(), 1u);
    EXPECT_EQ(ChildCaptions(s.app->Frame()),
              (std::vector<std::string>{"Graphics of series", "Table of series values", "Graphics of series"}));
    EXPECT_EQ(s.app->Frame().documents().size(), 1u);
    EXPECT_EQ(s.Document()->m_dataSet.GetVarCount(), 3);
    EXPECT_EQ(s.Document()->views().size(), 7u);  // two windows of three panes and the table
    // The new window's list shows the same three series.
    EXPECT_NE(dynamic_cast<COneSerVw*>(s.app->Frame().active_view()), nullptr);
}

TEST(KsvOpen, NewWindowOpensAnotherSeriesWindowAndADataTableByTheViewKind) {
    testing::KsvSession s;
    ASSERT_NE(s.OpenFixture(), nullptr);
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdWindowNew));
    EXPECT_EQ(ChildCaptions(s.app->Frame()), (std::vector<std::string>{"Graphics of series", "Graphics of series"}));
    s.app->Globals().viewKind = view_kind::kDataTable;
    ui::send_command(s.app->Frame(), ui::kIdWindowNew);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).back(), "Table of series values");
    // A kind this window cannot open (a result table) opens nothing.
    s.app->Globals().viewKind = view_kind::kResultTable;
    ui::send_command(s.app->Frame(), ui::kIdWindowNew);
    EXPECT_EQ(ChildCaptions(s.app->Frame()).size(), 3u);
    EXPECT_EQ(s.app->Frame().documents().size(), 1u);
}

TEST(KsvHelp, TheManualAndTheHelpButtonsOpenTheManualBesideTheProgram) {
    testing::KsvSession s;
    ASSERT_TRUE(ui::send_command(s.app->Frame(), 32990));
    EXPECT_EQ(s.app->LastManualPath(), s.dir.path() + "/Korva.chm");
    s.app->Globals().programDir = "/elsewhere";
    ASSERT_TRUE(ui::send_command(s.app->Frame(), ui::kIdHelp));
    EXPECT_EQ(s.app->LastManualPath(), "/elsewhere/Korva.chm");
    // Neither is installed: each request says so once, naming where the manual is looked for.
    EXPECT_EQ(s.responder.box_log(),
              (std::vector<std::string>{
                  "Seriview - Time Series Analysis: The manual is not installed.\nIt is looked for as " + s.dir.path() + "/Korva.chm",
                  "Seriview - Time Series Analysis: The manual is not installed.\nIt is looked for as /elsewhere/Korva.chm"}));
}

}  // namespace
}  // namespace korva::ksv
