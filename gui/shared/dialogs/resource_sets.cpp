/*
 * Builds the strings, control ids and texts that the shared dialogs look up, one set per program,
 * and draws the program's icon. Because the dialogs take ids and captions from the set Resources
 * returns, one dialog class serves both programs even where their numbering differs. Message texts
 * take a second path: InstallResources assigns the set's string table to the session, and the
 * dialogs load from there.
 */
#include "gui/shared/dialogs/resource_sets.h"

#include "gui/shared/plot_settings.h"

namespace korva::gui {

namespace {

constexpr const char* kSuiteCredits = "Korva statistical package";
constexpr const char* kSuiteAddress = "https://korva.example.org/";

// The texts the series chooser shows in either program.
void AddSeriesDialogStrings(korva::ui::StringTable& strings) {
    // CSelectSeriesDlg::on_ok fills %1 with lagGroupText and %2 with the limit in force: "Lags
    // takes a whole number from 1 to 30."
    strings.set(string_ids::kLagsOutOfRange, "%1 takes a whole number from 1 to %2.");
}

ResourceSet MakeKsv() {
    ResourceSet r;
    r.program = Program::Ksv;
    r.strings = korva::ui::StringTable({
        {string_ids::kDataFilter, "KORVA Data File (*.dat)|*.dat|All Files (*.*)|*.*||"},
        {string_ids::kCannotOpen, "Cannot open the data file %1"},
        {string_ids::kNoActiveCases, "The number of active cases is zero !"},
        {string_ids::kDataInputError, "Error during the data input"},
        {string_ids::kBadExtension, "Extension  %1 cannot be used. Only files with extensions .DAT are accepted !"},
        {string_ids::kSystemId, "System defined ID"},
        {string_ids::kDataId, "Data defined ID"},
        {string_ids::kNoNumeric, "No numerical variables for analysis"},
        {string_ids::kNoSeriesSelected, "Warning:There are no selected series for analysis!"},
        {string_ids::kMemoryError, "Insufficient memory to perform operation."},
        {kKsvViewColorCountString, "24"},
    });
    // These additions come after the assignment above, which replaces the whole table and would
    // drop them.
    AddReaderStrings(r.strings);
    AddSeriesDialogStrings(r.strings);
    // The two numbers are the ids of the lag label and the lag edit. They differ by program: 1206
    // is the label here but the edit in Plotview, so no code may fix them.
    r.series = {"Selection of series", "Accessible series", "Selected series", "&Cancel", 1206, 1207, "Lags"};
    // The false is choicesEnabled: on_init_dialog then greys the ID combo, the treatment group and
    // both radios.
    r.variables = {1202, 1203, 1204, 1205, "Time series variables...", false,
                   "You have not choosen/n the ID variable", "You have not choosen variables for analysis"};
    r.about = {"About Seriview", "Seriview: interactive analysis of time series", kSuiteCredits, kSuiteAddress};
    return r;
}

ResourceSet MakePlotview() {
    ResourceSet r;
    r.program = Program::Plotview;
    r.strings = korva::ui::StringTable({
        {string_ids::kDataFilter, "KORVA Data File (*.dat)|*.dat|KORVA Matrix File (*.mat)|*.mat|All Files (*.*)|*.*||"},
        {string_ids::kCannotOpen, "Impossible to open the file\n%1"},
        {string_ids::kNoActiveCases, "The number of active cases is zero!\nIt may be due to missdata handling or filtering"},
        {string_ids::kDataInputError, "Error occured during the data input"},
        {string_ids::kBadExtension, "UNSUPPORTED TYPE OF FILE WITH EXTENTION\n%1"},
        {string_ids::kSystemIdGraphics, "System defined ID"},
        {string_ids::kDataIdGraphics, "Data defined ID"},
        {string_ids::kNoNumericGraphics, "The data set have no numerical variables for analysis  "},
        {string_ids::kNoSeriesSelected, "Warning: There are no selected variables for matrix of plots!"},
        {string_ids::kNoVariablesChosen, "You have not chosen variables for analysis"},
        {string_ids::kNoIdChosen, "You have not chosen the ID variable"},
        {string_ids::kMemoryError, "Insufficient memory to perform operation."},
        {kPlotviewViewColorCountString, "24"},
    });
    AddReaderStrings(r.strings);
    AddSeriesDialogStrings(r.strings);
    r.series = {"Selection of active variables", "Source list", "Selected items", "Cancel", 1204, 1206, "Number of lags"};
    // Both messages are read back from r.strings, so the table has to be filled first.
    r.variables = {1200, 1201, 1202, 1209, " Variables...", true, r.strings.load(string_ids::kNoIdChosen),
                   r.strings.load(string_ids::kNoVariablesChosen)};
    // This table files the three reader texts under the Graphics ids, so the reader must be
    // pointed at them; the Ksv set keeps the defaults of ReaderStringIds.
    r.readerIds = {string_ids::kSystemIdGraphics, string_ids::kDataIdGraphics, string_ids::kNoNumericGraphics, true};
    r.about = {"About Datavista", "Datavista: interactive graphical exploration of data", kSuiteCredits, kSuiteAddress};
    return r;
}

}  // namespace

const ResourceSet& Resources(Program program) {
    // The first call builds both sets, whichever program asks; the reference returned stays valid
    // until static objects are destroyed at exit.
    static const ResourceSet ksv = MakeKsv();
    static const ResourceSet plotview = MakePlotview();
    return program == Program::Ksv ? ksv : plotview;
}

void DrawProgramIcon(korva::ui::Dc& dc, Program program) {
    using korva::ui::Brush;
    using korva::ui::Pen;
    using korva::ui::PenStyle;
    // A framed white card: Seriview shows a series curve, Datavista a scatter of points.
    const Brush oldBrush = dc.select_brush(Brush{false, 0xFFFFFF});
    // The select calls return what was selected before; both values are put back at the end so the
    // caller's context keeps its own pen and brush.
    const Pen oldPen = dc.select_pen(Pen{PenStyle::Solid, 1, 0x800000});
    dc.rectangle(0, 0, kIconSize, kIconSize);
    if (program == Program::Ksv) {
        const korva::ui::Pen curve{PenStyle::Solid, 2, 0x0000C0};
        dc.select_pen(curve);
        const int ys[] = {22, 14, 18, 8, 12, 5};
        dc.move_to(4, 26);
        // Steps of 4 from x = 8: i = 0 gives (8, 22) and i = 5 gives (28, 5), inside the 32-unit
        // frame.
        for (int i = 0; i < 6; ++i) dc.line_to(8 + 4 * i, ys[i]);
    } else {
        dc.select_pen(Pen{PenStyle::Solid, 1, 0x008000});
        dc.select_brush(Brush{false, 0x008000});
        const int points[][2] = {{7, 24}, {11, 19}, {15, 21}, {18, 13}, {22, 15}, {25, 8}};
        // The box reaches from 2 below the centre to 3 above it: {25, 8} spans 23 to 28 across and
        // 6 to 11 down.
        for (const auto& p : points) dc.ellipse(p[0] - 2, p[1] - 2, p[0] + 3, p[1] + 3);
    }
    dc.select_pen(oldPen);
    dc.select_brush(oldBrush);
}

void InstallResources(korva::ui::UiSession& session, Program program) { session.strings = Resources(program).strings; }

}  // namespace korva::gui
