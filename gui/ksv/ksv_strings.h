// The string resources of KSV: the numbers its code names, and the table installed after the
// shared set of the data side.
#pragma once

#include <string>

#include "platform/ui/qt/ui_session.h"

namespace korva::ksv {

namespace ids {
inline constexpr int kAppTitle = 2;             // "Seriview - Time Series Analysis"
inline constexpr int kDifOrder = 10161;         // labels of the Differences, MA, ROC dialog
inline constexpr int kDifStep = 10162;
inline constexpr int kMaLength = 10163;
inline constexpr int kRocStep = 10164;
inline constexpr int kRocMaLength = 10165;
inline constexpr int kCorrelationsTitle = 10169;
inline constexpr int kSeriesWindowTitle = 10171;
inline constexpr int kDataTableTitle = 10177;
inline constexpr int kColourCount = 10321;      // colour elements of the series plots
inline constexpr int kColourBackground = 10322;
inline constexpr int kColourMargins = 10323;
inline constexpr int kViewColourCount = 10334;  // entries of the views' colour table
inline constexpr int kPaneFirst = 32778;       // the status panes' blank texts, which size them
inline constexpr int kPaneSecond = 32779;
inline constexpr int kPaneSpare = 32780;
inline constexpr int kInvalidFilename = 61696;
inline constexpr int kFailedToSave = 61698;
inline constexpr int kCommandFailed = 61705;
inline constexpr int kMemoryError = 61706;
// Texts the program shows as literals; numbered here so that they have one source.
inline constexpr int kCannotOpenStartup = 40001;
inline constexpr int kDivideByZero = 40002;
inline constexpr int kZeroValuesRoc = 40003;
inline constexpr int kDeleteSeriesQuestion = 40004;
inline constexpr int kNoValidValues = 40005;
inline constexpr int kSelectColour = 40006;
inline constexpr int kThirdPaneFailed = 40007;
inline constexpr int kUnsupportedFormat = 40008;
inline constexpr int kAverageName = 40009;
inline constexpr int kDifferenceBeyondLength = 40010;
inline constexpr int kRocBeyondLength = 40011;
inline constexpr int kRocMaBeyondLength = 40012;
inline constexpr int kDiscardWorkQuestion = 40013;
inline constexpr int kEmptySeriesName = 40014;
inline constexpr int kConstantOutOfRange = 40015;
inline constexpr int kDiscardMadeSeries = 40016;      // the parts of kDiscardWorkQuestion's %1
inline constexpr int kDiscardResultWindow = 40017;
inline constexpr int kDiscardResultWindows = 40018;
inline constexpr int kDiscardBoth = 40019;
inline constexpr int kDuplicateSeriesName = 40070;  // the name
inline constexpr int kNoTransformValue = 40071;     // the new series' name, the fields that shape it
inline constexpr int kRocWindowBeyondLength = 40072;  // the window, the largest Length of MA
inline constexpr int kTooManySeriesToSave = 40073;    // the most, the series open
inline constexpr int kSaveOverOpenFile = 40074;       // the file's path
inline constexpr int kSeriesNameOffCard = 40075;      // the dictionary's path
}  // namespace ids

// The shared data side's KSV strings, then these.
void InstallKsvStrings(korva::ui::UiSession& session);

// The question asked before what the commands made is discarded: the made series and the result
// windows, each named only when there is one, a single window in the singular. Empty when both
// counts are 0.
std::string DiscardWorkQuestion(const korva::ui::StringTable& strings, int series, int windows);

}  // namespace korva::ksv
