// Colour and font settings: the section tables, number reading, the loaders and the savers.
#include "gui/shared/plot_settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "gui/shared/drawing/symbols_colours.h"
#include "platform/ui/core/profile_file.h"

namespace korva::gui {
namespace {

// The buffers the programs read values into: longer values are cut to size - 1 characters.
constexpr int kColorBuffer = 256;
// Every value of a font section passes through this buffer, so a face name keeps at most 22
// characters.
constexpr int kFontBuffer = 23;
// A font taller than this would make every plot draw for minutes; the height is not taken.
constexpr int kMaxFontHeight = 500;
// Views' colour tables longer than this are not made, whatever the string says.
constexpr int kMaxViewColors = 1024;

// Keys and defaults run in parallel with the set's array in PlotSettings. All three need the same
// length, because the copying and writing loops take their bounds from one and index another.
struct ColorSetTable {
    ColorSet set;
    const char* name;
    std::vector<std::string> keys;
    std::vector<ColorRef> defaults;
};

// Rows must stand in the order of the ColorSet enumerators, since TableOf uses the enumerator's
// value as the row number. The same order decides which section the loader reads first.
const std::vector<ColorSetTable>& ColorSets() {
    static const std::vector<ColorSetTable> sets = {
        {ColorSet::MatplotBasic, "MATPLOT_BASIC_COLORS", {"BACKGROUND", "MARGINS", "DIAGONALS"},
         {0xFFFFFF, 0xC0C0C0, 0xC0C0C0}},
        {ColorSet::CrossCorrBasic, "CROSSCORR_BASIC_COLORS",
         {"BACKGROUND", "MARGINS", "DIAGONALS", "CELL_MARGINS", "BARS", "LIMITS"},
         {0xFFFFFF, 0xC0C0C0, 0x00FFFF, 0xC0C0C0, 0x0000FF, 0x000000}},
        {ColorSet::Hist3d, "3DHISTCOLORS", {"POSITIVE", "WALLS", "FLOOR", "VTEST_POS", "VTEST_NEG", "MARGINALS"},
         {0x0000FF, 0xC0C0C0, 0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x000000}},
        {ColorSet::KsvWin, "KSVWINCOLORS", {"BKGR", "MARGINS", "GRID", "SCALES", "LABELS"},
         {0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000000}},
        {ColorSet::CumulWin, "CUMULWINCOLORS", {"BKGR", "MARGINS", "GRID", "SCALES", "LABELS"},
         {0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000000}},
        {ColorSet::BoxPlot, "BOXPLOT_COLORS", {"BODY", "BACKGROUND", "WISKERS", "MEDIAN", "MEAN", "MARGINS"},
         {0xC0C0C0, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0xC0C0C0}},
        {ColorSet::Graph2d, "2DGRAPH_COLORS",
         {"BKGR", "MARGINS", "GRID", "SCALES", "LABELS", "BIN", "NORMDENS", "DOTPLOT", "NONPAR"},
         {0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x000000, 0x000000, 0x0000FF, 0x000000, 0x000000, 0x000000}},
    };
    return sets;
}

const ColorSetTable& TableOf(ColorSet set) { return ColorSets()[static_cast<std::size_t>(set)]; }

// The sections the loader writes back, in this order.
constexpr ColorSet kWrittenBack[] = {ColorSet::MatplotBasic, ColorSet::CrossCorrBasic, ColorSet::BoxPlot,
                                     ColorSet::Hist3d, ColorSet::KsvWin};

// Indexed by FontSlot, so a new slot needs its section name at the same place here.
constexpr const char* kFontSections[kFontSlotCount] = {
    "MATPLOT_FONTS_LABELS", "MATPLOT_FONTS_SCALE", "CROSSCORR_FONTS_LABELS", "CROSSCORR_FONTS_SCALE",
    "2DGRAPH_FONTS_LABELS", "2DGRAPH_FONTS_SCALE", "CUMWIN_FONTS_LABELS", "CUMWIN_FONTS_SCALE",
    "LINES_FONTS_LABELS", "LINES_FONTS_SCALE", "3DHIST_FONTS_LABELS", "3DHIST_FONTS_SCALE",
    "BOX_PLOT_FONTS_LABELS", "BOX_PLOT_FONTS_SCALE", "BOX_PLOT_FONTS_VAR"};

// The views' colour table the loader fills: a palette index, or a colour where marked.
struct ViewColorEntry {
    // When set, indexOrValue is the colour itself; otherwise it is an index for GetStdColor.
    bool isValue;
    ColorRef indexOrValue;
};
// Entries 0, 6 and 13 are only starting values: LoadColorSettings replaces them with the three
// MATPLOT_BASIC_COLORS colours once that section has been read.
constexpr ViewColorEntry kViewColorEntries[kViewColorsSet] = {
    {false, 19}, {false, 0}, {false, 0}, {false, 8}, {false, 16}, {false, 17}, {true, 0xC0C0C0},
    {false, 0}, {false, 19}, {true, 0}, {false, 16}, {false, 4}, {false, 0}, {true, 0xC0C0C0},
    {false, 0}, {false, 19}, {false, 17}};

// The C library's reading of a decimal number (leading blanks, a sign, the digits up to the first
// other character; 0 when there are none), held to the 32-bit range instead of overflowing.
std::int32_t ReadNumber(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = value * 10 + (*text - '0');
        // Capping after each digit keeps the next multiplication by ten far inside 64 bits,
        // however long the text. The cap is one above INT_MAX so that -2147483648 can still be
        // reached; without a minus sign the final clamp brings it down to 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string Decimal(long long value) { return std::to_string(value); }

// Every key of the set from the record, in one write of the file. 1 when it succeeded.
int WriteColorSet(PlotSettings& s, ColorSet set, const std::string& path) {
    // The count comes from the record's array and the key names from the table, paired by
    // position.
    const ColorSetTable& t = TableOf(set);
    int count = 0;
    const ColorRef* values = ColorSetValues(s, set, count);
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < count; ++i) keys.emplace_back(t.keys[static_cast<std::size_t>(i)], Decimal(values[i]));
    return korva::ui::write_private_profile_keys(t.name, keys, path) ? 1 : 0;
}

// Keys in order until the first absent or empty one.
void ReadColorSet(PlotSettings& s, ColorSet set, const std::string& path) {
    const ColorSetTable& t = TableOf(set);
    int count = 0;
    ColorRef* values = ColorSetValues(s, set, count);
    char buf[kColorBuffer];
    for (int i = 0; i < count; ++i) {
        // The default is an empty string, so a length of 0 covers both an absent and an empty key.
        // The colours from that key on keep what the record already held, which after a reset is
        // their defaults.
        if (korva::ui::get_private_profile_string(t.name, t.keys[static_cast<std::size_t>(i)], "", buf, sizeof buf,
                                                  path) == 0)
            return;
        // A negative number wraps into the unsigned colour: -1 is stored as 0xFFFFFFFF.
        values[i] = static_cast<ColorRef>(ReadNumber(buf));
    }
}

bool AskYes(ReaderUi& ui, const char* question) { return ui.ShowBox(question, kBoxYesNo) == kBoxYes; }

// Saves from the process-wide record, so a caller must have put its colours there first. A result
// of 0 stands both for a refusal and for a failed write.
int SaveColorSet(ColorSet set, bool ask, ReaderUi& ui) {
    if (ask && !AskYes(ui, kSaveColorsQuestion)) return 0;
    return WriteColorSet(CurrentPlotSettings(), set, GetIniPath());
}

}  // namespace

// Built on the first call and kept for the whole run. A reset assigns into this same object, so
// references to the record itself stay valid, while pointers into its vector or strings may not.
PlotSettings& CurrentPlotSettings() {
    static PlotSettings settings;
    return settings;
}

// The new record is completed before it replaces the current one. The views' colour table and the
// settings path start empty; the first is filled by LoadColorSettings, the second by GetIniPath.
void ResetPlotSettings(Program program, std::string directory) {
    PlotSettings fresh;
    fresh.program = program;
    fresh.directory = std::move(directory);
    for (const ColorSetTable& t : ColorSets()) {
        int count = 0;
        ColorRef* values = ColorSetValues(fresh, t.set, count);
        // The copy runs for as many defaults as the table row has, without looking at count, so a
        // row must not be longer than its array.
        std::copy(t.defaults.begin(), t.defaults.end(), values);
    }
    for (int slot = 0; slot < kFontSlotCount; ++slot) fresh.fonts[static_cast<std::size_t>(slot)] = DefaultFont(slot);
    CurrentPlotSettings() = std::move(fresh);
}

const char* ColorSetName(ColorSet set) { return TableOf(set).name; }
std::vector<std::string> ColorSetKeys(ColorSet set) { return TableOf(set).keys; }

// Returns a pointer into the given record and sets count to the length of that array. The generic
// lambda is needed because the arrays differ in size and therefore in type.
ColorRef* ColorSetValues(PlotSettings& s, ColorSet set, int& count) {
    auto of = [&count](auto& array) {
        count = static_cast<int>(array.size());
        return array.data();
    };
    switch (set) {
        case ColorSet::MatplotBasic: return of(s.matplotBasic);
        case ColorSet::CrossCorrBasic: return of(s.crossCorrBasic);
        case ColorSet::Hist3d: return of(s.hist3d);
        case ColorSet::KsvWin: return of(s.ksvWin);
        case ColorSet::CumulWin: return of(s.cumulWin);
        case ColorSet::BoxPlot: return of(s.boxPlot);
        case ColorSet::Graph2d: return of(s.graph2d);
    }
    count = 0;
    return nullptr;
}

const char* FontSectionName(int slot) { return slot >= 0 && slot < kFontSlotCount ? kFontSections[slot] : ""; }

LogFont DefaultFont(int slot) {
    // Scale fonts are 8 pixels high, label fonts 12.
    const bool scale = slot == kMatplotFontsScale || slot == kCrossCorrFontsScale || slot == kGraph2dFontsScale ||
                       slot == kCumWinFontsScale || slot == kLinesFontsScale || slot == kHist3dFontsScale ||
                       slot == kBoxPlotFontsScale;
    // kBoxPlotFontsVar is neither a label nor a scale slot by name, but it falls to 12 with the
    // labels.
    return CreatePlotFont(nullptr, scale ? 8 : 12);
}

// The path is worked out anew on each call, so a changed program or directory takes effect at
// once. The reference is to the record's own string, which the next call rewrites; the loaders
// therefore keep a copy.
const std::string& GetIniPath() {
    PlotSettings& s = CurrentPlotSettings();
    std::string dir = s.directory.empty() ? korva::ui::module_directory() : s.directory;
    if (dir.empty() || dir.back() != '/') dir += '/';
    s.iniPath = dir + (s.program == Program::Ksv ? "ksv.ini" : "datavista.ini");
    return s.iniPath;
}

void LoadColorSettings(const ReaderUi& ui) {
    PlotSettings& s = CurrentPlotSettings();
    const int stringId = s.program == Program::Ksv ? kKsvViewColorCountString : kPlotviewViewColorCountString;
    const int wanted = ReadNumber(ui.Strings().load(stringId).c_str());
    // The size is held between 17 and 1024: "3" gives 17 entries and "99999999999" gives 1024. The
    // lower bound is what lets the loop below, and the fixed indexes 6 and 13, go without a check.
    // Entries past the first 17 stay 0.
    s.viewColors.assign(static_cast<std::size_t>(std::clamp(wanted, kViewColorsSet, kMaxViewColors)), 0);
    for (int i = 0; i < kViewColorsSet; ++i) {
        const ViewColorEntry& e = kViewColorEntries[i];
        s.viewColors[static_cast<std::size_t>(i)] =
            e.isValue ? e.indexOrValue : GetStdColor(static_cast<std::int32_t>(e.indexOrValue));
    }
    const std::string path = GetIniPath();
    for (const ColorSetTable& t : ColorSets()) {
        ReadColorSet(s, t.set, path);
        // This has to follow both the filling of the table and the reading of the section, or the
        // views would show the palette colours instead of the user's.
        if (t.set == ColorSet::MatplotBasic) {
            s.viewColors[0] = s.matplotBasic[0];
            s.viewColors[13] = s.matplotBasic[1];
            s.viewColors[6] = s.matplotBasic[2];
        }
    }
    // CumulWin and Graph2d are read but not written back. The write results are ignored, so a
    // directory that cannot be written still leaves a usable record.
    for (ColorSet set : kWrittenBack) WriteColorSet(s, set, path);
}

void LoadFontSettings() {
    PlotSettings& s = CurrentPlotSettings();
    // Defaults go in first because ReadFontSection leaves the font alone when lfHeight is missing,
    // and that untouched default is then what gets written to the file.
    for (int slot = 0; slot < kFontSlotCount; ++slot) s.fonts[static_cast<std::size_t>(slot)] = DefaultFont(slot);
    const std::string path = GetIniPath();
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        LogFont& font = s.fonts[static_cast<std::size_t>(slot)];
        if (ReadFontSection(kFontSections[slot], font, path) == 0) WriteFontSection(kFontSections[slot], font, path);
    }
}

namespace {

// The fourteen keys in file order: the five integers, the eight bytes, then the face name.
constexpr const char* kIntKeys[] = {"lfHeight", "lfWidth", "lfEscapement", "lfOrientation", "lfWeight"};
// The position of a key here must match the position of its field in ByteField, as kIntKeys must
// match IntField; reading and writing pair them by number alone.
constexpr const char* kByteKeys[] = {"lfItalic",       "lfUnderline",     "lfStrikeOut", "lfCharSet",
                                     "lfOutPrecision", "lfClipPrecision", "lfQuality",   "lfPitchAndFamily"};
constexpr std::uint8_t kCyrillicCharSet = 204;

// Takes a number from 0 to 4 and does not check it.
std::int32_t* IntField(LogFont& f, int i) {
    std::int32_t* fields[] = {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight};
    return fields[i];
}
std::uint8_t* ByteField(LogFont& f, int i) {
    std::uint8_t* fields[] = {&f.lfItalic,       &f.lfUnderline,     &f.lfStrikeOut, &f.lfCharSet,
                              &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality,   &f.lfPitchAndFamily};
    return fields[i];
}

}  // namespace

int ReadFontSection(const std::string& section, LogFont& font, const std::string& path) {
    char buf[kFontBuffer];
    auto read = [&](const char* key) {
        korva::ui::get_private_profile_string(section, key, "", buf, sizeof buf, path);
        return ReadNumber(buf);
    };
    // This key decides whether the section counts as present. It is tested before any field is
    // changed, so a return of 0 leaves the font untouched.
    if (korva::ui::get_private_profile_string(section, kIntKeys[0], "", buf, sizeof buf, path) == 0) return 0;
    const std::int32_t height = ReadNumber(buf);
    // A height out of range is skipped but the rest of the section is still read: lfHeight=-100000
    // with lfItalic=1 gives an italic font of the old height.
    if (height >= -kMaxFontHeight && height <= kMaxFontHeight) font.lfHeight = height;
    // Starts at 1 because the height is already handled. An absent key leaves an empty buffer and
    // reads as 0, so once lfHeight exists the other fields lose their defaults.
    for (int i = 1; i < 5; ++i) *IntField(font, i) = read(kIntKeys[i]);
    // The cast keeps the low eight bits, so 260 would be stored as 4.
    for (int i = 0; i < 8; ++i) *ByteField(font, i) = static_cast<std::uint8_t>(read(kByteKeys[i]));
    korva::ui::get_private_profile_string(section, "lfFaceName", "", buf, sizeof buf, path);
    font.set_face(buf);
    // Only the font in memory changes here; the file keeps 204 until the section is next saved.
    if (font.lfCharSet == kCyrillicCharSet) font.lfCharSet = 0;
    return 1;
}

int WriteFontSection(const std::string& section, const LogFont& font, const std::string& path) {
    // A copy is needed because the field helpers hand out writable pointers and the face name's
    // last byte is forced to zero below, so that it can be read as a string.
    LogFont f = font;
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < 5; ++i) keys.emplace_back(kIntKeys[i], Decimal(*IntField(f, i)));
    for (int i = 0; i < 8; ++i) keys.emplace_back(kByteKeys[i], Decimal(*ByteField(f, i)));
    f.lfFaceName[sizeof f.lfFaceName - 1] = '\0';
    keys.emplace_back("lfFaceName", f.lfFaceName);
    // One write of the whole section: every key or none.
    return korva::ui::write_private_profile_keys(section, keys, path) ? 1 : 0;
}

int SaveFontSection(const std::string& section, const LogFont& font, bool ask, ReaderUi& ui) {
    if (ask && !AskYes(ui, kSaveFontQuestion)) return 0;
    return WriteFontSection(section, font, GetIniPath());
}

// Unlike the other colour savers this one has no ask flag, so the question is always put.
int Save3DHistColors(ReaderUi& ui) { return SaveColorSet(ColorSet::Hist3d, true, ui); }
int SaveBoxPlotColors(bool ask, ReaderUi& ui) { return SaveColorSet(ColorSet::BoxPlot, ask, ui); }
int SaveMatplotColors(bool ask, ReaderUi& ui) { return SaveColorSet(ColorSet::MatplotBasic, ask, ui); }
int SaveCrossCorrColors(bool ask, ReaderUi& ui) { return SaveColorSet(ColorSet::CrossCorrBasic, ask, ui); }
int SaveKsvWinColors(bool ask, ReaderUi& ui) { return SaveColorSet(ColorSet::KsvWin, ask, ui); }

}  // namespace korva::gui
