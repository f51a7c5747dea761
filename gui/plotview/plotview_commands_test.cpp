// The program's commands around the matrix window: start-up files, File New with nothing read,
// Window New of kinds without a window, and the picture commands (Save As, Copy, Print, Preview).
#include <QAction>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gui/plotview/testing/plotview_fixture.h"
#include "gui/shared/dialogs/about_dialog.h"
#include "gui/shared/window_bitmaps.h"
#include "platform/ui/core/file_replace.h"
#include "platform/ui/core/profile_file.h"
#include "platform/ui/core/recent_file_menu.h"
#include "platform/ui/core/recording_dc.h"
#include "platform/ui/qt/clipboard_dib.h"
#include "platform/ui/qt/print_preview.h"
#include "platform/ui/qt/url_catcher.h"

namespace korva::gui::testing {
namespace {

namespace ui = korva::ui;
namespace fs = std::filesystem;

TEST_F(PlotviewRun, TheFrameHasItsToolbarInOrderAndItsReadOutPanes) {
    Start();
    CMainFrame& f = app.Frame();
    // The lists are compared element by element, so a button that changes place fails the test as
    // much as one that is missing or added.
    EXPECT_EQ(f.toolbar_buttons(144),
              (std::vector<int>{57601, 57604, 0, 57634, 57607, 0, 32877, 32876, 32875, 0, 32773, 32774, 32793, 32776,
                                32775, 32782, 32791, 32795, 0, 32814, 32818, 32816, 0, 32810, 32812, 0, 57664}));
    EXPECT_EQ(f.status_pane_id(1), plotview_ids::kPaneHor);
    // Three times their strings of spaces at least, and wide enough for the longest read-outs.
    EXPECT_GE(f.status_pane_width(1), 3 * f.status_text_width(std::string(9, ' ')));
    EXPECT_GE(f.status_pane_width(2), 3 * f.status_text_width(std::string(8, ' ')));
    // The first letter picks the pane: "HOR=-4.267e+04" is measured against pane 1, the three VER
    // texts against pane 2. The pane must be strictly wider than the text.
    for (const char* text : {"HOR=-4.267e+04", "VER=-4.267e+04", "VER=-0.0001234", "VER=9.95e+04"})
        EXPECT_GT(f.status_pane_width(text[0] == 'H' ? 1 : 2), f.status_text_width(text)) << text;
    EXPECT_EQ(f.status_pane_width(3), 0);
    EXPECT_NE(f.action(plotview_ids::kJitterLess), nullptr);
}

TEST_F(PlotviewRun, AQuotedStartUpFileGivesThePictureAndDataFolders) {
    // The fourth line is the picture folder and the fifth the data folder. The last line has no
    // newline here and the data folder is expected without a closing slash; in the next test the
    // line ends in a newline and the folder is expected with one. The picture folder gets its
    // slash in both.
    const std::string path = dir.write("start up.txt", "one\ntwo\nthree\n/tmp/pictures\n/tmp/data");
    // The name holds a space, so the path goes on the command line in quotes, which must be taken
    // off before the file is opened.
    Start("\"" + path + "\"");
    EXPECT_EQ(app.Record().g_strBitmapDir, "/tmp/pictures/");
    EXPECT_EQ(app.Record().g_strDataDir, "/tmp/data");
    EXPECT_EQ(DataDirectory(), "/tmp/data");
    EXPECT_TRUE(responder.box_log().empty());
}

TEST_F(PlotviewRun, AnUnquotedStartUpFileIsTakenAsItStands) {
    const std::string path = dir.write("start.txt", "1\n2\n3\n/p\n/d\n");
    Start(path);
    EXPECT_EQ(app.Record().g_strBitmapDir, "/p/");
    EXPECT_EQ(app.Record().g_strDataDir, "/d/");
}

TEST_F(PlotviewRun, AMissingStartUpFileIsSaidAndTheProgramRunsOn) {
    // The answer is queued before Start, because the box comes up while the program is starting.
    responder.answer_box(ui::kIdOk);
    Start(dir.file("absent.txt"));
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Impossible to open file\n" + dir.file("absent.txt")), std::string::npos)
        << responder.box_log()[0];
    EXPECT_TRUE(app.Frame().isVisible());
    EXPECT_TRUE(app.Record().g_strBitmapDir.empty());
    // Opening the survey afterwards shows that the failed start-up file left the program usable,
    // not merely visible.
    Open();
    EXPECT_NE(Matrix(), nullptr);
}

TEST_F(PlotviewRun, FileNewWithNothingReadOpensAnEmptyMatrixAndLeavesTheOpenDocument) {
    Start();
    Open();
    // The pointer is kept because Doc() gives the new document once File New has run; the later
    // checks need the old one to show that it was neither replaced nor emptied.
    CVplotsDoc* survey = Doc();
    ASSERT_NE(survey, nullptr);
    ui::send_command(app.Frame(), ui::kIdFileNew);
    ui::process_events();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc(), survey);
    EXPECT_FALSE(Doc()->HasData());
    EXPECT_EQ(app.Frame().caption(*View()), "MATRIX PLOT");
    EXPECT_EQ(app.Frame().documents().size(), 2u);
    EXPECT_EQ(survey->m_nCases, 18);
    EXPECT_EQ(survey->m_ppCodedValues.size(), 7u);
    ui::grab_view(*View());  // the empty window draws nothing and does not fail
}

TEST_F(PlotviewRun, OpenReadsTheNewFileThenClosesTheActiveDocument) {
    Start();
    Open();
    Open();
    // The second Open takes the place of the first, so one document is left. Both opens read the
    // same file, and a file opened twice takes one place in the recent list.
    EXPECT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_EQ(app.FrameworkRecentFiles().names().size(), 1u);
    // A cancelled open changes nothing.
    responder.answer_file("");
    ui::send_command(app.Frame(), ui::kIdFileOpen);
    ui::process_events();
    EXPECT_EQ(app.Frame().documents().size(), 1u);
    EXPECT_NE(Matrix(), nullptr);
}

TEST_F(PlotviewRun, ADamagedFileOpensNoWindowAndKeepsTheOpenOne) {
    Start();
    Open();
    CVplotsDoc* survey = Doc();
    const std::string bad = dir.write("bad.dat", "12\n");
    // The dictionary has the data file's name with another extension and lies beside it; the file
    // dialog is answered with the data file alone.
    dir.write("bad.dic", "   1\n");
    responder.answer_file(bad);
    // Three answers are queued so that a read that complains more than once does not run out of
    // them. The number of boxes is not fixed by this test, just that there is at least one.
    for (int i = 0; i < 3; ++i) responder.answer_box(ui::kIdOk);
    ui::send_command(app.Frame(), ui::kIdFileOpen);
    ui::process_events();
    EXPECT_FALSE(responder.box_log().empty());
    ASSERT_EQ(app.Frame().documents().size(), 1u);
    // The same pointer as before: the active document may be closed only after the new file has
    // been read, so a failed read must leave it in place.
    EXPECT_EQ(Doc(), survey);
    EXPECT_EQ(app.Frame().caption(*View()), "MATRIX PLOT");
}

TEST_F(PlotviewRun, WindowNewOfAKindWithoutAWindowChangesNothing) {
    Start();
    Open();
    for (int kind : {3, 4}) {
        // The kind is set straight in the record, where Window New looks it up. After each kind
        // the document must still have its single view, so a window wrongly made for kind 3 is
        // caught before kind 4 is tried.
        app.Record().g_viewKind = kind;
        ui::send_command(app.Frame(), ui::kIdWindowNew);
        ui::process_events();
        EXPECT_EQ(Doc()->views().size(), 1u);
        EXPECT_EQ(app.Frame().caption(*View()), "MATRIX PLOT");
    }
}

TEST_F(PlotviewRun, HelpDoesNothingAndTheManualIsThatOfTheProgramFolder) {
    Start();
    // The command must report itself handled even though it opens nothing and shows no box.
    EXPECT_TRUE(ui::send_command(app.Frame(), ui::kIdHelp));
    EXPECT_TRUE(app.LastManualRequest().empty());
    EXPECT_TRUE(responder.box_log().empty());
    // Not installed there: one box says so and names where it was looked for.
    responder.answer_box(ui::kIdOk);
    ui::send_command(app.Frame(), plotview_ids::kManual);
    // The request is recorded even when the manual is absent, so the path can be checked without a
    // help viewer.
    EXPECT_EQ(app.LastManualRequest(), dir.path() + "/Korva.chm");
    EXPECT_EQ(responder.box_log(), std::vector<std::string>{"Datavista - Interactive Graphical Exploration of Data: The "
                                                            "manual is not installed.\nIt is looked for as " +
                                                            dir.path() + "/Korva.chm"});
}

TEST_F(PlotviewRun, AboutShowsDatavistaAndItsAddressOpensThroughTheDesktop) {
    // The catcher has to be in place before the address is clicked; it collects the address that
    // would otherwise go to the desktop.
    ui::UrlCatcher catcher;
    Start();
    // The scripted user clicks the address while the dialog is open and then closes it with OK.
    responder.answer_dialog({kAboutTemplate, {{about_ids::kAddress, ui::ControlAction::Kind::Click, "", {}}}, ui::kIdOk});
    ASSERT_TRUE(ui::send_command(app.Frame(), ui::kIdAppAbout));
    // If the dialog never came up, its scripted answer would be left over and this would fail.
    EXPECT_TRUE(responder.all_used());
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://korva.example.org/"});
}

// File > Recent File lists each file as it is opened, the latest first, without a restart.
TEST_F(PlotviewRun, TheRecentFileListShowsEachFileAsItIsOpened) {
    Start();
    ui::MainFrame& frame = app.Frame();
    // The menu's texts and enabled states are brought up to date by update_commands, so it is
    // called again before each reading below.
    frame.update_commands();
    EXPECT_FALSE(frame.action(ui::kIdFileMruFirst)->isEnabled());
    Open();
    const std::string matrixFile = std::string(PLOTVIEW_TESTDATA) + "/survey_pearson.mat";
    // Copied before the second open, so that it still names the first file when that one has moved
    // down to the second place.
    const std::string survey = app.Record().g_szDataPath;
    frame.update_commands();
    EXPECT_EQ(frame.action(ui::kIdFileMruFirst)->text().toStdString(), ui::recent_file_menu_text(0, survey, 30));
    EXPECT_TRUE(frame.action(ui::kIdFileMruFirst)->isEnabled());
    responder.answer_file(matrixFile);
    ui::send_command(frame, ui::kIdFileOpen);
    ui::process_events();
    frame.update_commands();
    EXPECT_EQ(frame.action(ui::kIdFileMruFirst)->text().toStdString(), ui::recent_file_menu_text(0, matrixFile, 30));
    EXPECT_EQ(frame.action(ui::kIdFileMruFirst + 1)->text().toStdString(), ui::recent_file_menu_text(1, survey, 30));
}

TEST_F(PlotviewRun, BothRecentListsAreKeptInTheSettingsFileBesideTheProgram) {
    Start();
    Open();
    // The lists are written to the settings file on exit, so ExitInstance is called by hand before
    // the file is read back.
    app.ExitInstance();
    char buf[300] = {};
    ui::get_private_profile_string("Recent File List", "File1", "", buf, sizeof buf, dir.file("datavista.ini"));
    EXPECT_EQ(std::string(buf), app.Record().g_szDataPath);
    // Without this, an empty entry and an empty data path would compare equal above and the test
    // would pass with nothing saved.
    EXPECT_FALSE(std::string(buf).empty());
}

// The frame's Window New when the zoom window's frame cannot be made.
TEST_F(PlotviewRun, AZoomWindowThatCannotBeMadePutsTheZoomDepthBack) {
    // The test builds its own frame so that it can choose the templates. The record is declared
    // before the frame because the frame and the document factories refer to it.
    PlotviewRecord record;
    record.g_viewKind = plotview_ids::kViewMatrix;
    CMainFrame frame(session, record);
    // This template makes a document but its view factory gives null, which stands for the window
    // that cannot be made. The other template gives a real view, so the first window opens
    // normally.
    frame.add_template({[&] { return std::make_unique<CVplotsDoc>(record, session); },
                        [](ui::Document&) -> ui::View* { return nullptr; }});
    frame.add_template({[&] { return std::make_unique<CVplotsDoc>(record, session); },
                        [&](ui::Document& d) -> ui::View* { return new CViewGeneral(d, session, 0, {}, {}); }});
    frame.show();
    ASSERT_NE(frame.open_new(kPlotWindowTemplate), nullptr);
    auto* doc = dynamic_cast<CVplotsDoc*>(&frame.active_view()->document());
    responder.answer_box(ui::kIdOk);
    ui::send_command(frame, ui::kIdWindowNew);
    // Window New raises the depth on its way to the zoom window; when the frame fails, the depth
    // must be back at 0 or the document would count a zoom level that has no window.
    EXPECT_EQ(doc->m_nZoomDepth, 0);
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Warning: failed to create new frame"), std::string::npos);
}

// Opens the survey and grabs its window before any picture command runs. The tests compare what
// was saved, copied or previewed with that grab, so the window must not change in between.
class MatrixPicture : public PlotviewRun {
protected:
    void SetUp() override {
        Start();
        Open();
        ASSERT_NE(View(), nullptr);
        picture = ui::grab_view(*View());
    }
    std::optional<ui::Dib> Saved(const std::string& path) { return ui::read_dib_file(path); }
    // Queues the file name and then sends the command. A test that expects a message box must
    // queue its answer before calling this, since the box comes up inside the call.
    void SaveAs(const std::string& path) {
        responder.answer_file(path);
        ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    }
    ui::Dib picture;
};

TEST_F(MatrixPicture, SaveAsWritesTheWindowsPictureAndTakesCapitalBmp) {
    SaveAs(dir.file("matrix.BMP"));
    const auto saved = Saved(dir.file("matrix.BMP"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->width, picture.width);
    EXPECT_EQ(saved->height, picture.height);
    // A sample of every seventh row and fifth column keeps the comparison short. ASSERT stops at
    // the first pixel that differs instead of reporting thousands.
    for (int y = 0; y < picture.height; y += 7)
        for (int x = 0; x < picture.width; x += 5) ASSERT_EQ(saved->pixel(x, y), picture.pixel(x, y)) << x << ", " << y;
    EXPECT_TRUE(responder.box_log().empty());
}

// Without a picture folder from the start-up file, Save As opens where the last file was chosen:
// the data file's folder first, then the folder of the last picture saved.
TEST_F(MatrixPicture, SaveAsStartsWhereTheLastFileWasChosen) {
    fs::create_directory(dir.file("pictures"));
    SaveAs(dir.file("pictures/first.bmp"));
    SaveAs(dir.file("second.bmp"));
    // The first start belongs to the Open in SetUp, so the two saves are entries 1 and 2.
    ASSERT_EQ(responder.file_starts().size(), 3u);
    EXPECT_EQ(responder.file_starts()[1], fs::path(kSurveyPath).parent_path().string());
    EXPECT_EQ(responder.file_starts()[2], dir.file("pictures"));
    EXPECT_TRUE(fs::exists(dir.file("second.bmp")));
}

TEST_F(PlotviewRun, ThePictureFolderOfTheStartUpFileIsWhereSaveAsStarts) {
    const std::string path = dir.write("start.txt", "1\n2\n3\n" + dir.path() + "\n");
    Start(path);
    Open();
    responder.answer_file(dir.file("one.bmp"));
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    responder.answer_file(dir.file("pictures.bmp"));
    ui::send_command(app.Frame(), ui::kIdFileSaveAs);
    ASSERT_EQ(responder.file_starts().size(), 3u);
    EXPECT_EQ(responder.file_starts()[1], dir.path() + "/");
    // The first picture was saved in this same folder, so the closing slash is what tells the
    // start-up file's setting from the folder of the last file chosen, which the test above
    // expects without one.
    EXPECT_EQ(responder.file_starts()[2], dir.path() + "/");
}

TEST_F(MatrixPicture, AnotherExtensionIsRefused) {
    responder.answer_box(ui::kIdOk);
    SaveAs(dir.file("matrix.png"));
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Unsupported file format"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("matrix.png")));
}

TEST_F(MatrixPicture, ANameThatCannotBeMadeIsAnInvalidFilename) {
    responder.answer_box(ui::kIdOk);
    // The folder in this path does not exist, so the file cannot be created although its extension
    // is accepted.
    SaveAs(dir.file("no folder/matrix.bmp"));
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Invalid filename."), std::string::npos);
}

TEST_F(MatrixPicture, AFullDiskFailsTheSaveAndLeavesNoPartOfTheFile) {
    responder.answer_box(ui::kIdOk);
    {
        // The limit holds for this block, so it is lifted again before the checks run. It is far
        // smaller than the picture, so the write fails part of the way through.
        ui::FileSizeLimit full(1000);
        SaveAs(dir.file("matrix.bmp"));
    }
    ASSERT_EQ(responder.box_log().size(), 1u);
    EXPECT_NE(responder.box_log()[0].find("Failed to save document."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("matrix.bmp")));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().extension(), ".ini") << e.path();  // no temporary file left behind
}

TEST_F(MatrixPicture, SaveAsAsksBeforeReplacingAFile) {
    const std::string path = dir.write("old.bmp", "keep me");
    responder.answer_box(ui::kIdNo);
    SaveAs(path);
    // After the answer No the old contents must still be there; after Yes, further down, the same
    // path must read back as a picture.
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
    responder.answer_box(ui::kIdYes);
    SaveAs(path);
    EXPECT_TRUE(Saved(path).has_value());
    EXPECT_EQ(responder.box_log().size(), 2u);
}

TEST_F(MatrixPicture, APictureIsSavedWithTheModeOfANewFileAndAReplacedOneKeepsItsOwn) {
    // The file type bits are masked off so that permissions alone are compared.
    const auto mode = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; };
    const std::string path = dir.file("matrix.bmp");
    {
        // The mask is fixed here because the result would otherwise depend on the user's own: 0666
        // without the bits of 022 gives 0644.
        ui::FileCreationMask mask(022);
        SaveAs(path);
    }
    EXPECT_EQ(mode(path), static_cast<fs::perms>(0644));
    // 0600 differs from the mode a new file was just given, so finding it after the second save
    // shows that the mode was carried over from the replaced file.
    fs::permissions(path, static_cast<fs::perms>(0600));
    responder.answer_box(ui::kIdYes);  // replace it
    SaveAs(path);
    EXPECT_EQ(mode(path), static_cast<fs::perms>(0600));
    EXPECT_TRUE(Saved(path).has_value());
    for (const auto& e : fs::directory_iterator(dir.path()))  // no temporary file left behind
        EXPECT_TRUE(e.path() == path || e.path().extension() == ".ini") << e.path();
}

TEST_F(MatrixPicture, CopyPutsThePictureOnTheClipboard) {
    ui::send_command(app.Frame(), ui::kIdEditCopy);
    const auto copied = ui::clipboard_dib();
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(copied->bits, picture.bits);
    // The picture captured for the copy must be let go once the clipboard has it.
    EXPECT_FALSE(View()->HasCapture());
}

TEST_F(MatrixPicture, PrintGivesOnePageOfThePictureAtThatMoment) {
    const std::string pdf = dir.file("matrix.pdf");
    responder.answer_file(pdf);
    ui::send_command(app.Frame(), ui::kIdFilePrint);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_FALSE(View()->HasCapture());  // freed when printing ended
}

TEST_F(MatrixPicture, PreviewShowsThePictureStretchedToThePageWidth) {
    ui::PrintPreview* preview = app.Frame().print_preview(*View());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->started());
    const ui::Dib page = preview->page_image();
    const int w = View()->client_width(), h = View()->client_height();
    const int horz = preview->page_dc()->device_caps(ui::kHorzRes);
    // The page image is the printer page scaled down; the picture covers its width less 2 units.
    const double scale = static_cast<double>(page.width) / horz;
    // The height keeps the window's proportions. With a printer width of 1002 units and a page
    // image 501 wide, the scale is 0.5; a window of 320 x 240 is then drawn 500 wide and 375 high.
    const double drawnW = (horz - 2) * scale, drawnH = (horz - 2) * static_cast<double>(h) / w * scale;
    int compared = 0, equal = 0;
    for (int y = 3; y < h - 3; y += 9)
        for (int x = 3; x < w - 3; x += 11) {
            ++compared;
            // The middle of each window pixel is mapped to the page, which keeps rounding from
            // landing on a neighbour: with 320 pixels drawn 500 wide, x = 3 gives 3.5 * 500 / 320
            // = 5.47, so column 5.
            const int px = static_cast<int>((x + 0.5) * drawnW / w), py = static_cast<int>((y + 0.5) * drawnH / h);
            equal += page.pixel(px, py) == picture.pixel(x, y);
        }
    // Scaling shifts or blends pixels at the edges of lines and marks, so a full match is not
    // asked for: of 100 compared, at least 81 must be equal.
    EXPECT_GT(equal, compared * 8 / 10) << page.width << " x " << page.height << ", printer width " << horz;
    // The capture is held for as long as the preview is open, so the preview is ended before the
    // check that it was freed.
    preview->end_preview();
    EXPECT_FALSE(View()->HasCapture());
}

TEST_F(MatrixPicture, AWindowWithNoWidthPrintsNothing) {
    // The printed height follows from the window's height over its width, a ratio that does not
    // exist at width 0. The print rectangle must then be empty and nothing may reach the printer.
    View()->resize(0, View()->height());
    ui::RecordingDc printer({true});
    View()->on_print(printer, 1);
    EXPECT_TRUE(printer.log().empty());
    EXPECT_EQ(View()->GetPrintRect(printer), ui::Rect{});
}

}  // namespace
}  // namespace korva::gui::testing
