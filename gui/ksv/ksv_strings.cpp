// KSV's own strings, after the data side's set.
#include "gui/ksv/ksv_strings.h"

#include <string>
#include <utility>
#include <vector>

#include "gui/ksv/analysis/analysis_strings.h"
#include "gui/shared/dialogs/resource_sets.h"

namespace korva::ksv {
namespace {

// Holds the program's message and label texts by numeric id and builds the question asked before
// made series and result windows are discarded. InstallKsvStrings copies the table into a
// session's string table, and DiscardWorkQuestion later reads its sentence parts back from such a
// table, so installation has to come first. %1 and %2 mark the places for values given when a text
// is formatted; a changed wording must keep the marks its callers fill. Counts such as the number
// of colours are stored as text too.
const std::vector<std::pair<int, const char*>> kKsvStrings = {
    {ids::kAppTitle, "Seriview - Time Series Analysis"},
    {ids::kDifOrder, "Order of difference"},
    {ids::kDifStep, "Step of difference"},
    {ids::kMaLength, "Length of MA"},
    {ids::kRocStep, "Step of  ROC"},
    {ids::kRocMaLength, "Length of MA"},
    {ids::kCorrelationsTitle, "Auto-, cross-correlations"},
    {ids::kSeriesWindowTitle, "Graphics of series"},
    {ids::kDataTableTitle, "Table of series values"},
    {ids::kColourCount, "2"},
    {ids::kColourBackground, "Background"},
    {ids::kColourMargins, "Margins"},
    {ids::kPaneFirst, "         "},
    {ids::kPaneSecond, "        "},
    {ids::kPaneSpare, "        "},
    {ids::kInvalidFilename, "Invalid filename."},
    {ids::kFailedToSave, "Failed to save document."},
    {ids::kCommandFailed, "Command failed."},
    {ids::kMemoryError, "Insufficient memory to perform operation."},
    {ids::kCannotOpenStartup, "Impossible to open file\n%1"},
    {ids::kDivideByZero, "Cannot divide by zero!"},
    {ids::kZeroValuesRoc, "Zero value(s) in the series! ROC cannot be computed!"},
    {ids::kDeleteSeriesQuestion, "Do you want delete series - %1"},
    {ids::kNoValidValues, " The series has not valid values"},
    {ids::kSelectColour, "Please Select a Color"},
    {ids::kThirdPaneFailed, "Failed to create third pane\n"},
    {ids::kUnsupportedFormat, "Unsupported file format"},
    {ids::kAverageName, "Average"},
    {ids::kDifferenceBeyondLength, "Order x step of difference (%1) must be less than the series length (%2)"},
    {ids::kRocBeyondLength, "Step of ROC (%1) must be less than the series length (%2)"},
    {ids::kRocMaBeyondLength, "Step of ROC + length of MA (%1) must be less than the series length (%2)"},
    {ids::kDiscardWorkQuestion, "Closing the data file discards %1. Close it anyway?"},
    {ids::kDiscardMadeSeries, "the %1 series made from it"},
    {ids::kDiscardResultWindow, "its result window"},
    {ids::kDiscardResultWindows, "its %1 result windows"},
    {ids::kDiscardBoth, "%1 and %2"},
    {ids::kEmptySeriesName, "A series needs a name: the name cannot be empty."},
    {ids::kDuplicateSeriesName, "A series is named %1 already: each series needs a name of its own."},
    {ids::kConstantOutOfRange, "The constant must be a number below 1e36 in magnitude (larger values are missing values)."},
    {ids::kViewColourCount, "24"},
    {ids::kNoTransformValue,
     "No value of %1 can be computed: each has a missing operand or passes 1e36 in magnitude, the most a series holds (%2)."},
    {ids::kRocWindowBeyondLength,
     "The MA of ROC takes 2 x Length of MA - 1 = %1 values, more than the series has: Length of MA takes a whole number "
     "from 1 to %2 for this series."},
    {ids::kTooManySeriesToSave, "A data set holds at most %1 series, one field of 16 columns each: %2 are open."},
    {ids::kSaveOverOpenFile, "%1 is a file of the open data set, which is read where it lies: save the data set under another name."},
    {ids::kSeriesNameOffCard,
     "%1 is not written: a series name holds a tab, a line end or a byte that no dictionary card can hold: rename "
     "the series first."},
};

}  // namespace

// Fills the session's table in three steps: the shared resources, this table, then the analysis
// texts. The table is a namespace-scope vector built during static initialisation, so a call from
// another source file's static initialiser could find it still empty.
void InstallKsvStrings(korva::ui::UiSession& session) {
    gui::InstallResources(session, gui::Program::Ksv);
    for (const auto& [id, text] : kKsvStrings) session.strings.set(id, text);
    InstallAnalysisStrings(session);
}

// Builds the sentence from the inside out: a phrase for each kind of loss, the two joined if both
// exist, and the result put into the outer question. With series 3 and windows 1 it gives "Closing
// the data file discards the 3 series made from it and its result window. Close it anyway?"
std::string DiscardWorkQuestion(const korva::ui::StringTable& strings, int series, int windows) {
    const std::string made = series > 0 ? strings.format(ids::kDiscardMadeSeries, std::to_string(series)) : "";
    // The singular text has no %1, so it is loaded as it stands; two or more windows put their
    // number into the plural. Zero or a negative count leaves the phrase empty.
    const std::string shown = windows == 1  ? strings.load(ids::kDiscardResultWindow)
                              : windows > 1 ? strings.format(ids::kDiscardResultWindows, std::to_string(windows))
                                            : "";
    // Must come before the joining below: with both phrases empty the question would name nothing
    // between "discards" and the full stop.
    if (made.empty() && shown.empty()) return {};
    // At least one phrase is filled here, so a lone one is used unchanged and "%1 and %2" serves
    // only when both are. Series 0 and windows 2 give just "its 2 result windows".
    const std::string lost = made.empty() ? shown : shown.empty() ? made : strings.format(ids::kDiscardBoth, made, shown);
    return strings.format(ids::kDiscardWorkQuestion, lost);
}

}  // namespace korva::ksv
