#include <QApplication>
#include <QTimer>
#include <QMdiSubWindow>

#include "gui/plotview/testing/plotview_fixture.h"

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
