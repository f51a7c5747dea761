#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QMdiSubWindow>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/testing/expected_cases.h"
#include "gui/shared/testing/integer_cases_file.h"
#include "gui/shared/testing/short_first_line.h"
#include "gui/shared/dialogs/select_series_dialog.h"
#include "gui/shared/dialogs/select_variables_dialog.h"
#include "platform/ui/qt/modal_dialog.h"
#include "platform/ui/qt/testing/modal_watch.h"
#include "platform/ui/qt/testing/shown_grab.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;

TEST_F(PlotviewRun, TheFrameStartsAt50By50With580By350AndItsOwnCaption) {
    Start();
    EXPECT_EQ(app.Frame().x(), 50);
    EXPECT_EQ(app.Frame().y(), 50);
    EXPECT_EQ(app.Frame().width(), 580);
    EXPECT_EQ(app.Frame().height(), 350);
    EXPECT_EQ(app.Frame().windowTitle().toStdString(), "Datavista - Interactive Graphical Exploration of Data");
    EXPECT_EQ(View(), nullptr);
}

// The shared reader takes a number with its decimal point as written, whatever the dictionary's
// decimals (LEVEL has none); without a point the implied decimals hold (TENTHS has one).
TEST_F(PlotviewRun, NumbersWithADecimalPointAreReadAsWritten) {
    Start();
    Open(std::string(KORVA_GUI_TESTDATA) + "/written_points.dat");
    ASSERT_NE(Doc(), nullptr) << ::testing::PrintToString(responder.box_log());
    CDocDataSet& data = *Doc()->m_dataSet;
    ASSERT_EQ(data.GetCaseCount(), 5);
    const float level[] = {1.4f, 1.6f, 2.5f, -0.7f, 3.0f}, tenths[] = {1.2f, 0.5f, 1.5f, -0.3f, 2.0f};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(static_cast<float>(data.GetValue(c, 0)), level[c]) << c;
        EXPECT_EQ(static_cast<float>(data.GetValue(c, 1)), tenths[c]) << c;
    }
}

TEST_F(PlotviewRun, OpenOfTheSurveyShowsThreeByThreeCellsOfItsSevenVariables) {
    Start();
    Open();
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_EQ(app.Frame().caption(*View()), "MATRIX PLOT");
    CMatPlotObject& m = *Matrix();
    EXPECT_EQ(m.m_nCols, 7);
    EXPECT_EQ(m.m_nRows, 7);
    EXPECT_EQ(m.m_nVisCols, 3);
    EXPECT_EQ(m.m_nVisRows, 3);
    EXPECT_EQ(m.m_pColEdges.size(), 4u);
    EXPECT_EQ(m.m_pRowEdges.size(), 4u);
    EXPECT_EQ(Doc()->m_nCases, 18);
    EXPECT_TRUE(responder.all_used());
}

// The survey as an editor that trims trailing blanks may leave it, its first line one column
// short: every case opens with the values of the example itself, none cut to the first line.
TEST_F(PlotviewRun, TheSurveyWithAShortFirstLineOpensWithEveryCaseAsWritten) {
    Start();
    Open(WriteDataFile(dir, "trimmed", SurveyDictionary(), SurveyLinesWithTheFirstCut(), "\r\n"));
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
    CDocDataSet& data = *Doc()->m_dataSet;
    ASSERT_EQ(data.GetCaseCount(), 18);
    ASSERT_EQ(data.GetVarCount(), kSurveyPairwise.width);
    for (int c = 0; c < 18; ++c)
        for (int v = 0; v < kSurveyPairwise.width; ++v)
            EXPECT_EQ(static_cast<float>(data.GetValue(c, v)), kSurveyPairwise.matrix[static_cast<size_t>(c * 7 + v)])
                << c << " " << v;
}

TEST_F(PlotviewRun, OpenOfADamagedDictionaryShowsItsOneMessageAndTheSurveyOpensAfterIt) {
    Start();
    dir.write("bad.dic", "   3   1   1   1   1\nT   1 AGE                         0   2\n");
    responder.answer_file(dir.write("bad.dat", "12\n34\n"));
    responder.answer_box(ui::kIdOk);
    ui::send_command(app.Frame(), ui::kIdFileOpen);
    ui::process_events();
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_EQ(responder.box_log()[0], "plotview: The dictionary " + dir.file("bad.dic") +
                                          " cannot be used:\nrecord 2: the location of variable AGE is below 1");
    EXPECT_EQ(View(), nullptr);
    Open();
    ASSERT_NE(Matrix(), nullptr) << ::testing::PrintToString(responder.box_log());
    EXPECT_EQ(Doc()->m_nCases, 18);
}

// A picture, or a dictionary with no data file beside it, chosen in the Open dialog over the
// survey: a box says why, and the survey stays with its window.
TEST_F(PlotviewRun, OpenOfAPictureOrOfALoneDictionarySaysWhyAndKeepsTheSurvey) {
    Start();
    Open();
    ui::View* matrix = View();
    ASSERT_NE(matrix, nullptr);
    const std::string picture = dir.write("photo.png", std::string("\x89PNG\r\n\x1a\n", 8));
    const std::string dictionary = dir.write("lone.dic", "   3   1   1   1   1\nT   1 AGE                         1   2\n");
    const std::string expected[] = {"plotview: UNSUPPORTED TYPE OF FILE WITH EXTENTION\npng",
                                    "plotview: " + dictionary + " is a dictionary, not a data file, and no data file " +
                                        dir.file("lone.dat") + " stands beside it"};
    const std::string* text = expected;
    for (const std::string& file : {picture, dictionary}) {
        const size_t seen = responder.box_log().size();
        responder.answer_file(file);
        responder.answer_box(ui::kIdOk);
        Send(ui::kIdFileOpen);
        ASSERT_EQ(responder.box_log().size(), seen + 1) << file;
        EXPECT_EQ(responder.box_log().back(), *text++);
        ASSERT_EQ(app.Frame().documents().size(), 1u) << file;
        EXPECT_EQ(app.Frame().active_view(), matrix) << file;
        EXPECT_EQ(Doc()->m_nCases, 18) << file;
    }
}

// File Open shows the read of the cases on a bar: Cancel part way keeps the survey open as it
// was, with its one window and its cases; the same file not cancelled opens.
TEST_F(PlotviewRun, CancelOfTheReadOfALargeFileKeepsTheSurveyOpen) {
    Start();
    Open();
    ui::View* matrix = View();
    ASSERT_NE(matrix, nullptr);
    const std::string large = WriteIntegerCasesFile(dir.path(), 20000, 3);
    const size_t bars = responder.progress_log().size();
    AnswerOpen(large);
    responder.answer_progress(0.4);
    Send(ui::kIdFileOpen);
    EXPECT_TRUE(responder.all_used());
    ASSERT_EQ(responder.progress_log().size(), bars + 1);
    EXPECT_EQ(responder.progress_log().back(), "Open");
    EXPECT_TRUE(responder.box_log().empty()) << ::testing::PrintToString(responder.box_log());
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_EQ(app.Frame().active_view(), matrix);
    EXPECT_EQ(Doc()->m_nCases, 18);
    AnswerOpen(large);
    Send(ui::kIdFileOpen);
    EXPECT_TRUE(responder.all_used());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->m_nCases, 20000);
}

// On the screen: a data file that another program writes again (the same size, other values)
// while "Selection of variables" is open is refused by a box over the frame with the reader's
// text and one OK button, which holds the keyboard (Return closes it); the survey's window stays
// open as it was.
TEST_F(PlotviewRun, OnTheScreenAFileChangedWhileItsVariablesAreChosenIsRefusedInABoxOverTheFrame) {
    Start();
    app.Frame().setGeometry(20, 20, 900, 600);
    Open();
    ui::View* matrix = View();
    ASSERT_NE(matrix, nullptr);
    const int cases = Doc()->m_nCases;
    const std::string data = WriteGeneratedData("changed", 200);
    const VariablesDialogTexts& t = Resources(Program::Plotview).variables;
    ui::KeyboardUser user;
    ASSERT_TRUE(user.usable()) << "no X test extension (libXtst.so.6) to type with";
    bool chosen = false, picked = false, seriesChosen = false, changed = false, focusOnOk = false;
    std::string text;
    QMessageBox::StandardButtons buttons;
    const QWidget* owner = nullptr;
    QPointer<QMessageBox> box;
    QElapsedTimer sinceReturn;
    session.responder = nullptr;
    {
        ui::ModalWatch watch(user, 10000, [&](QWidget& modal) {
            if (QApplication::activeWindow() != &modal) return;
            if (auto* chooser = qobject_cast<QFileDialog*>(&modal); chooser && !chosen) {
                auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                chosen = true;
                name->setText(QString::fromStdString(data));
                name->setFocus();
                watch.type(ui::kVkReturn);
            } else if (auto* series = dynamic_cast<CSelectSeriesDlg*>(&modal)) {
                series->click(series_ids::kAddAll);
                series->click(ui::kIdOk);
                seriesChosen = true;
            } else if (auto* dialog = dynamic_cast<CSelectVariablesDlg*>(&modal); dialog && !picked) {
                // Its button opens the chooser of the variables, a dialog of its own.
                picked = true;
                QMetaObject::invokeMethod(qApp, [dialog, &t] { dialog->click(t.button); }, Qt::QueuedConnection);
            } else if (dialog && seriesChosen && !changed) {
                changed = true;
                // File times move by the system clock's ticks: the change comes a few later.
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                std::ifstream in(data, std::ios::binary);
                std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
                in.close();
                std::ofstream(data, std::ios::binary | std::ios::trunc) << bytes.replace(0, 5, "  999");
                dialog->click(ui::kIdOk);
            } else if (auto* shown = qobject_cast<QMessageBox*>(&modal); shown && !box) {
                box = shown;
                text = shown->text().toStdString();
                buttons = shown->standardButtons();
                owner = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
                ui::expect_shown_as_drawn(*shown, "changed-file-box");
                focusOnOk = QApplication::focusWidget() == shown->button(QMessageBox::Ok);
                sinceReturn.start();
                watch.type(ui::kVkReturn);
            }
        });
        Send(ui::kIdFileOpen);
    }
    session.responder = &responder;
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(changed);
    EXPECT_EQ(text, "The data file " + data +
                        " cannot be read:\nanother program changed or replaced it after it was opened; open it again to read it as "
                        "it is now");
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(owner, &app.Frame());
    EXPECT_TRUE(focusOnOk);
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(sinceReturn.isValid() && sinceReturn.elapsed() < 5000) << "the box was not closed by Return";
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_EQ(app.Frame().active_view(), matrix);
    EXPECT_EQ(Doc()->m_nCases, cases);
}

TEST_F(PlotviewRun, ExitClosesTheFrameAndEndsTheEventLoopWithZero) {
    Start();
    Open();
    QTimer::singleShot(0, [this] { ui::send_command(app.Frame(), ui::kIdAppExit); });
    QTimer::singleShot(10000, [] { QApplication::exit(3); });  // never reached when Exit works
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(app.Frame().isVisible());
}

}  // namespace
}  // namespace korva::gui::testing
