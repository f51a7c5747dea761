// The colours and fonts of the graphs, kept in a settings file next to the program ("ksv.ini" or
// "datavista.ini"): one process-wide record of seven colour sets, the views' colour table and
// fifteen fonts; the loaders that fill it at start (and complete the file), and the savers the
// plot objects call after copying their colours or font into the record, each asking first.
// Only the window layer's settings-file calls touch the file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/shared/program.h"
#include "gui/shared/reader_ui.h"
#include "platform/ui/core/gdi_types.h"

namespace korva::gui {

using korva::ui::ColorRef;
using korva::ui::LogFont;

// The colour sections, in the order the loader reads them.
enum class ColorSet { MatplotBasic, CrossCorrBasic, Hist3d, KsvWin, CumulWin, BoxPlot, Graph2d };
inline constexpr int kColorSetCount = 7;

// The font sections, in the order the loader reads them.
enum FontSlot {
    kMatplotFontsLabels, kMatplotFontsScale, kCrossCorrFontsLabels, kCrossCorrFontsScale,
    kGraph2dFontsLabels, kGraph2dFontsScale, kCumWinFontsLabels, kCumWinFontsScale,
    kLinesFontsLabels, kLinesFontsScale, kHist3dFontsLabels, kHist3dFontsScale,
    kBoxPlotFontsLabels, kBoxPlotFontsScale, kBoxPlotFontsVar, kFontSlotCount
};

// The strings that give the size of the views' colour table in each program.
inline constexpr int kKsvViewColorCountString = 10334;
inline constexpr int kPlotviewViewColorCountString = 10282;
// Entries of the views' colour table that the loader sets; the table never has fewer.
inline constexpr int kViewColorsSet = 17;

struct PlotSettings {
    Program program = Program::Ksv;
    std::string directory;  // of the settings file; empty: the program's own directory
    std::string iniPath;    // set by GetIniPath

    std::array<ColorRef, 3> matplotBasic{};    // BACKGROUND, MARGINS, DIAGONALS
    std::array<ColorRef, 6> crossCorrBasic{};  // BACKGROUND, MARGINS, DIAGONALS, CELL_MARGINS, BARS, LIMITS
    std::array<ColorRef, 6> hist3d{};          // POSITIVE, WALLS, FLOOR, VTEST_POS, VTEST_NEG, MARGINALS
    std::array<ColorRef, 6> boxPlot{};         // BODY, BACKGROUND, WISKERS, MEDIAN, MEAN, MARGINS
    std::array<ColorRef, 5> ksvWin{};          // BKGR, MARGINS, GRID, SCALES, LABELS
    std::array<ColorRef, 5> cumulWin{};        // as ksvWin
    std::array<ColorRef, 9> graph2d{};         // as ksvWin, then BIN, NORMDENS, DOTPLOT, NONPAR
    std::vector<ColorRef> viewColors;          // not in the file; made by LoadColorSettings
    std::array<LogFont, kFontSlotCount> fonts{};
};

// The record of the running program.
PlotSettings& CurrentPlotSettings();
// Every colour and font back to its default, for the given program and settings directory (at
// start, and before each test).
void ResetPlotSettings(Program program, std::string directory = {});

// Section name, key names and defaults of a colour set, and its colours in the record.
const char* ColorSetName(ColorSet set);
std::vector<std::string> ColorSetKeys(ColorSet set);
ColorRef* ColorSetValues(PlotSettings& settings, ColorSet set, int& count);
const char* FontSectionName(int slot);
LogFont DefaultFont(int slot);

// Sets and returns the settings path: the settings directory and the program's file name.
const std::string& GetIniPath();

// Makes the views' colour table (its size from the program's string), reads the seven colour
// sections (a key absent or empty ends its section; a value that is not a number reads 0), then
// writes five of them back complete.
void LoadColorSettings(const ReaderUi& ui);
// Every font to its default, then each section read, or written with the default when it has no
// lfHeight.
void LoadFontSettings();

// 1 read; 0 when the section has no lfHeight (the font left as it was). A height beyond +-500
// keeps the font's current height.
int ReadFontSection(const std::string& section, LogFont& font, const std::string& path);
// 1 when every key was written, else 0.
int WriteFontSection(const std::string& section, const LogFont& font, const std::string& path);

// The savers: 0 when the user answers No to the question or any write failed, else 1.
int SaveFontSection(const std::string& section, const LogFont& font, bool ask, ReaderUi& ui);
int Save3DHistColors(ReaderUi& ui);
int SaveBoxPlotColors(bool ask, ReaderUi& ui);
int SaveMatplotColors(bool ask, ReaderUi& ui);
int SaveCrossCorrColors(bool ask, ReaderUi& ui);
int SaveKsvWinColors(bool ask, ReaderUi& ui);

// The questions, as the programs ask them.
inline constexpr const char* kSaveColorsQuestion = " Enregistrer ces couleurs ?";
inline constexpr const char* kSaveFontQuestion = " Enregistrer ce police  ?";

}  // namespace korva::gui
