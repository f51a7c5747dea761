// The colour and font settings file: the first start's file against the python3 script's text,
// the reading rules as a table of literal files, the questions, and the faults of damaged files,
// failed writes and short colour tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gui/shared/drawing/symbols_colours.h"
#include "gui/shared/plot_settings.h"
#include "gui/shared/testing/recording_reader_ui.h"
#include "gui/shared/testing/temp_dir.h"
#include "platform/ui/core/file_replace.h"

namespace korva::gui {
namespace {

constexpr int kYes = 6, kNo = 7;

// Opened in binary so that the \r\n line ends are compared as they stand. A file that cannot be
// opened reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Sets the size string of both programs, so the same object serves whichever one a test resets to.
testing::RecordingReaderUi Ui(const std::string& viewColorCount = "24") {
    testing::RecordingReaderUi ui;
    ui.SetString(kKsvViewColorCountString, viewColorCount);
    ui.SetString(kPlotviewViewColorCountString, viewColorCount);
    return ui;
}

// Colours before fonts: the loaders append the sections they complete, so this order shapes a
// newly made file.
void LoadAll(const testing::RecordingReaderUi& ui) {
    LoadColorSettings(ui);
    LoadFontSettings();
}

TEST(PlotSettings, FirstStartsWriteTheScriptsFile) {
    const std::string expected = Contents(std::string(KORVA_GUI_TESTDATA) + "/first_start.ini");
    // Without this check a testdata file that could not be opened would give an empty expected
    // text.
    ASSERT_FALSE(expected.empty());
    // Both programs must produce the same text; only the file's name differs.
    for (Program program : {Program::Ksv, Program::Plotview}) {
        testing::TempDir dir;
        ResetPlotSettings(program, dir.path());
        LoadAll(Ui());
        const std::string name = program == Program::Ksv ? "ksv.ini" : "datavista.ini";
        EXPECT_EQ(GetIniPath(), dir.file(name));
        // Starting from an empty directory, each section found here was written by the loaders
        // from the defaults.
        EXPECT_EQ(Contents(dir.file(name)), expected) << name;
        // A second start reads it and leaves it as it was.
        ResetPlotSettings(program, dir.path());
        LoadAll(Ui());
        EXPECT_EQ(Contents(dir.file(name)), expected) << name;
        // Exactly one entry in the directory shows that saving leaves no temporary file beside the
        // settings.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

// Each case gives the whole file and the whole expected array, so the keys after the stopping
// point are seen to keep their defaults. In the first case DIAGONALS=1 and BARS=2 are present but
// ignored because MARGINS is missing before them.
TEST(PlotSettings, ColourSectionsAreReadUpToTheFirstMissingOrEmptyKey) {
    const struct {
        const char* name;
        const char* ini;
        ColorSet set;
        std::vector<ColorRef> expected;
    } cases[] = {
        {"missing MARGINS ends the section", "[CROSSCORR_BASIC_COLORS]\r\nBACKGROUND=255\r\nDIAGONALS=1\r\nBARS=2\r\n",
         ColorSet::CrossCorrBasic, {255, 0xC0C0C0, 0x00FFFF, 0xC0C0C0, 0x0000FF, 0}},
        {"an empty key ends it too", "[KSVWINCOLORS]\r\nBKGR=1\r\nMARGINS=\r\nGRID=3\r\n", ColorSet::KsvWin,
         {1, 0xC0C0C0, 0xC0C0C0, 0, 0}},
        {"text that is not a number is black", "[BOXPLOT_COLORS]\r\nBODY=red\r\nBACKGROUND=12abc\r\n",
         ColorSet::BoxPlot, {0, 12, 0x0000FF, 0xFF0000, 0x00FF00, 0xC0C0C0}},
        {"huge numbers are held to 32 bits", "[3DHISTCOLORS]\r\nPOSITIVE=99999999999999999999999\r\nWALLS=-1\r\n",
         ColorSet::Hist3d, {0x7FFFFFFF, 0xFFFFFFFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0}},
        {"names without regard to case", "[cumulwincolors]\r\nbkgr= 7 \r\nMargins=8\r\n", ColorSet::CumulWin,
         {7, 8, 0xC0C0C0, 0, 0}},
        {"only read sections are read", "[2DGRAPH_COLORS]\r\nBKGR=5\r\nMARGINS=6\r\nGRID=7\r\nSCALES=8\r\nLABELS=9\r\n"
         "BIN=10\r\nNORMDENS=11\r\nDOTPLOT=12\r\nNONPAR=13\r\n", ColorSet::Graph2d, {5, 6, 7, 8, 9, 10, 11, 12, 13}},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        dir.write("ksv.ini", c.ini);
        // The reset restores the defaults in the shared record; otherwise colours read by the
        // previous case would remain.
        ResetPlotSettings(Program::Ksv, dir.path());
        LoadColorSettings(Ui());
        int count = 0;
        const ColorRef* values = ColorSetValues(CurrentPlotSettings(), c.set, count);
        EXPECT_EQ(std::vector<ColorRef>(values, values + count), c.expected) << c.name;
    }
}

// The cases omit most keys on purpose. Where lfHeight is present an absent face name reads as
// empty, and where it is absent the default face "Times New Roman" remains. The default heights
// are negative, -12 for label fonts and -8 for scale fonts.
TEST(PlotSettings, FontSectionsReadAsTheProgramsDo) {
    const struct {
        const char* name;
        const char* section;
        std::string body;
        int slot;
        std::int32_t height;
        std::uint8_t charSet, italic;
        const char* face;
    } cases[] = {
        {"every key", "MATPLOT_FONTS_LABELS",
         "lfHeight=-20\r\nlfWeight=700\r\nlfItalic=1\r\nlfCharSet=238\r\nlfFaceName=Arial\r\n", kMatplotFontsLabels,
         -20, 238, 1, "Arial"},
        {"character set 204 becomes 0", "LINES_FONTS_SCALE", "lfHeight=-9\r\nlfCharSet=204\r\n", kLinesFontsScale,
         -9, 0, 0, ""},
        {"a face name is cut to 22", "3DHIST_FONTS_SCALE",
         "lfHeight=-10\r\nlfFaceName=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n", kHist3dFontsScale, -10, 0, 0,
         "ABCDEFGHIJKLMNOPQRSTUV"},
        {"a height beyond 500 keeps the default", "BOX_PLOT_FONTS_VAR", "lfHeight=-100000\r\nlfItalic=1\r\n",
         kBoxPlotFontsVar, -12, 0, 1, ""},
        {"no lfHeight keeps the default font", "CUMWIN_FONTS_SCALE", "lfWeight=700\r\nlfFaceName=Arial\r\n",
         kCumWinFontsScale, -8, 0, 0, "Times New Roman"},
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        // The body is placed under the case's own section; the other font slots find nothing and
        // get their defaults written.
        dir.write("datavista.ini", std::string("[") + c.section + "]\r\n" + c.body);
        ResetPlotSettings(Program::Plotview, dir.path());
        LoadFontSettings();
        const LogFont& f = CurrentPlotSettings().fonts[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(f.lfHeight, c.height) << c.name;
        EXPECT_EQ(f.lfCharSet, c.charSet) << c.name;
        EXPECT_EQ(f.lfItalic, c.italic) << c.name;
        EXPECT_STREQ(f.lfFaceName, c.face) << c.name;
    }
    // The section without lfHeight now holds the default, written after its own keys.
    testing::TempDir dir;
    dir.write("datavista.ini", "[CUMWIN_FONTS_SCALE]\r\nlfWeight=700\r\n");
    ResetPlotSettings(Program::Plotview, dir.path());
    LoadFontSettings();
    const std::string text = Contents(dir.file("datavista.ini"));
    // Searching backwards from position 0 matches only at the very start, so this is a prefix
    // check. lfWeight keeps its place with the new value 400, and the keys that were missing
    // follow it in the order WriteFontSection lists them.
    EXPECT_EQ(text.rfind("[CUMWIN_FONTS_SCALE]\r\nlfWeight=400\r\nlfHeight=-8\r\nlfWidth=0\r\n", 0), 0u) << text;
}

// First three refusals, which must leave the file byte for byte as it was, then one acceptance,
// which may change a single section, and last the savers called without a question.
TEST(PlotSettings, SaversAskAndOnlyYesWrites) {
    testing::TempDir dir;
    ResetPlotSettings(Program::Plotview, dir.path());
    auto ui = Ui();
    LoadAll(ui);
    const std::string before = Contents(dir.file("datavista.ini"));
    PlotSettings& s = CurrentPlotSettings();
    // The record is changed before the savers run, so a write despite the answer No would show in
    // the file.
    s.ksvWin = {0x123456, 1, 2, 3, 4};
    s.hist3d[0] = 99;
    ui.answers = {kNo, kNo, kNo};
    EXPECT_EQ(SaveKsvWinColors(true, ui), 0);
    EXPECT_EQ(Save3DHistColors(ui), 0);
    EXPECT_EQ(SaveFontSection("LINES_FONTS_LABELS", s.fonts[0], true, ui), 0);
    EXPECT_EQ(Contents(dir.file("datavista.ini")), before);
    // The font saver has its own question text; the two colour savers share one.
    EXPECT_EQ(ui.boxes, (std::vector<std::string>{kSaveColorsQuestion, kSaveColorsQuestion, kSaveFontQuestion}));
    EXPECT_EQ(ui.boxFlags[0], kBoxYesNo);
    ui.answers = {kYes};
    EXPECT_EQ(SaveKsvWinColors(true, ui), 1);
    std::string expected = before;
    // The default section in decimal, as the file holds it: 0xFFFFFF is 16777215 and 0xC0C0C0 is
    // 12632256. Below, 0x123456 appears as 1193046.
    const std::string oldSection = "[KSVWINCOLORS]\r\nBKGR=16777215\r\nMARGINS=12632256\r\nGRID=12632256\r\nSCALES=0\r\nLABELS=0\r\n";
    ASSERT_NE(expected.find(oldSection), std::string::npos);
    expected.replace(expected.find(oldSection), oldSection.size(),
                     "[KSVWINCOLORS]\r\nBKGR=1193046\r\nMARGINS=1\r\nGRID=2\r\nSCALES=3\r\nLABELS=4\r\n");
    EXPECT_EQ(Contents(dir.file("datavista.ini")), expected);
    // No question without the flag.
    const std::size_t asked = ui.boxes.size();
    s.boxPlot[0] = 5;
    EXPECT_EQ(SaveBoxPlotColors(false, ui), 1);
    EXPECT_EQ(SaveCrossCorrColors(false, ui), 1);
    EXPECT_EQ(ui.boxes.size(), asked);
    EXPECT_NE(Contents(dir.file("datavista.ini")).find("[BOXPLOT_COLORS]\r\nBODY=5\r\n"), std::string::npos);
}

// The old section must survive whole, not partly replaced, when the new text does not fit.
TEST(PlotSettings, AFailedWriteGivesZeroAndKeepsTheWholeOldSection) {
    testing::TempDir dir;
    const std::string text = "[KSVWINCOLORS]\r\nBKGR=1\r\nMARGINS=1\r\nGRID=1\r\nSCALES=1\r\nLABELS=1234567890\r\n";
    dir.write("ksv.ini", text);
    ResetPlotSettings(Program::Ksv, dir.path());
    PlotSettings& s = CurrentPlotSettings();
    // BKGR grows the file past the disk's room.
    s.ksvWin = {16777215, 1, 1, 1, 1234567890};
    auto ui = Ui();
    {
        korva::ui::FileSizeLimit full(static_cast<long long>(text.size()) + 3);
        EXPECT_EQ(SaveKsvWinColors(false, ui), 0);
        // Adding a new font section needs even more room, so it has to fail under the same limit.
        EXPECT_EQ(WriteFontSection("LINES_FONTS_SCALE", s.fonts[0], GetIniPath()), 0);
    }
    EXPECT_EQ(Contents(dir.file("ksv.ini")), text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // The limit ended with its block, so the same save now succeeds. This shows the earlier 0 came
    // from the limit and not from the settings.
    EXPECT_EQ(SaveKsvWinColors(false, ui), 1);
}

// The settings directory does not exist, so reads find nothing and writes fail. Loading must still
// leave the defaults in place, and the savers must report 0.
TEST(PlotSettings, AnUnwritableDirectoryKeepsTheDefaults) {
    testing::TempDir dir;
    ResetPlotSettings(Program::Ksv, dir.file("missing"));
    auto ui = Ui();
    LoadAll(ui);
    EXPECT_EQ(CurrentPlotSettings().crossCorrBasic[2], 0x00FFFFu);
    EXPECT_EQ(CurrentPlotSettings().fonts[kMatplotFontsScale].lfHeight, -8);
    ui.answers = {kYes};
    EXPECT_EQ(SaveCrossCorrColors(true, ui), 0);
    EXPECT_EQ(SaveFontSection("MATPLOT_FONTS_SCALE", CurrentPlotSettings().fonts[1], false, ui), 0);
    // Neither loading nor saving may create the directory.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// The size strings cover a normal count, one below the minimum, an empty text, a word, a negative
// number and one beyond 32 bits. "many" reads as 0 and is raised to 17, like "3" and "-5".
TEST(PlotSettings, ViewsColourTableHasAtLeastTheEntriesTheLoaderSets) {
    for (const auto& [text, size] : std::vector<std::pair<std::string, std::size_t>>{
             {"24", 24}, {"3", 17}, {"", 17}, {"many", 17}, {"-5", 17}, {"99999999999", 1024}}) {
        testing::TempDir dir;
        dir.write("ksv.ini", "[MATPLOT_BASIC_COLORS]\r\nBACKGROUND=1\r\nMARGINS=2\r\nDIAGONALS=3\r\n");
        ResetPlotSettings(Program::Ksv, dir.path());
        LoadColorSettings(Ui(text));
        const auto& v = CurrentPlotSettings().viewColors;
        // A fatal check, because the lines below index the table up to entry 16.
        ASSERT_EQ(v.size(), size) << text;
        EXPECT_EQ(v[0], 1u);
        // MARGINS goes to entry 13 and DIAGONALS to entry 6, so the file's second and third
        // colours do not land in ascending places.
        EXPECT_EQ(v[13], 2u);
        EXPECT_EQ(v[6], 3u);
        EXPECT_EQ(v[1], GetStdColor(0));
        EXPECT_EQ(v[4], GetStdColor(16));
        EXPECT_EQ(v[9], 0u);
        EXPECT_EQ(v[16], GetStdColor(17));
        // Entry 17 exists only when the string asks for more than the loader sets, and it is then
        // left at 0.
        if (size > 17) {
            EXPECT_EQ(v[17], 0u);
        }
    }
}

}  // namespace
}  // namespace korva::gui
