#include "gui/shared/dialogs/resource_sets.h"

#include "gui/shared/plot_settings.h"

namespace korva::gui {

namespace {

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
    r.series = {"Selection of series", "Accessible series", "Selected series", "&Cancel", 1206, 1207, "Lags"};
    r.variables = {1202, 1203, 1204, 1205, "Time series variables...", false,
                   "You have not choosen/n the ID variable", "You have not choosen variables for analysis"};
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
    r.series = {"Selection of active variables", "Source list", "Selected items", "Cancel", 1204, 1206, "Number of lags"};
    r.variables = {1200, 1201, 1202, 1209, " Variables...", true, r.strings.load(string_ids::kNoIdChosen),
                   r.strings.load(string_ids::kNoVariablesChosen)};
    r.readerIds = {string_ids::kSystemIdGraphics, string_ids::kDataIdGraphics, string_ids::kNoNumericGraphics};
    return r;
}

}  // namespace

const ResourceSet& Resources(Program program) {
    static const ResourceSet ksv = MakeKsv();
    static const ResourceSet plotview = MakePlotview();
    return program == Program::Ksv ? ksv : plotview;
}

void InstallResources(korva::ui::UiSession& session, Program program) { session.strings = Resources(program).strings; }

}  // namespace korva::gui
