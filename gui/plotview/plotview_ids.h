// Command and string numbers of plotview.
#pragma once

namespace korva::gui::plotview_ids {

// Commands of the matrix windows.
inline constexpr int kConfiguration = 32772;
inline constexpr int kBrush = 32773;
inline constexpr int kZoom = 32774;
inline constexpr int kSmoothing = 32775;
inline constexpr int kHistograms = 32776;
inline constexpr int kScales = 32777;
inline constexpr int kInfo = 32781;
inline constexpr int kScatter3D = 32782;
inline constexpr int kPreparePlotData = 32785;
inline constexpr int kDataTable = 32786;
inline constexpr int kDirected = 32791;
inline constexpr int kGrouping = 32793;
inline constexpr int kBoxWhisker = 32795;
inline constexpr int kEllipse = 32796;
inline constexpr int kCellInfo = 32804;
inline constexpr int kBrushAppearance = 32806;
inline constexpr int kHighlight = 32808;
inline constexpr int kMasking = 32810;
inline constexpr int kUnmasking = 32812;
inline constexpr int kJitterRestore = 32814;
inline constexpr int kJitterMore = 32816;
inline constexpr int kJitterLess = 32818;
inline constexpr int kFontLabelsAlt = 32819;
inline constexpr int kCancelGrouping = 32820;
inline constexpr int kColorsAlt = 32844;
inline constexpr int kSaveFonts = 32845;
inline constexpr int kSaveColors = 32846;
inline constexpr int kSaveMasked = 32847;
inline constexpr int kApplyMasking = 32848;
inline constexpr int kGroupedPlot = 32849;
inline constexpr int kFontScales = 32875;
inline constexpr int kFontLabels = 32876;
inline constexpr int kBasicColors = 32877;
inline constexpr int kManual = 32990;

// Status panes and the framework's bars.
inline constexpr int kPaneHor = 32778;
inline constexpr int kPaneVer = 32779;
inline constexpr int kPaneSpare = 32780;

// Strings.
inline constexpr int kMainCaption = 2;
inline constexpr int kNothingToZoom = 10001;
inline constexpr int kDataInfo = 10049;
inline constexpr int kMaskFileMissing = 10422;
inline constexpr int kDiscardMasking = 10423;
inline constexpr int kByValuesTooMany = 10439;  // field, the variable's distinct values
inline constexpr int kSmoothingCap = 10440;     // the cap, the cell's cases
inline constexpr int kSmoothingFailed = 10441;
inline constexpr int kRotationAxisEmpty = 10442;  // the variable's name
inline constexpr int kMaskFileNotCreated = 10444;
inline constexpr int kNoColumns = 10445;
inline constexpr int kColumnsPastVariables = 10446;
inline constexpr int kFrameNotCreated = 10447;
inline constexpr int kZoomDepthReached = 10448;
inline constexpr int kBrushReplaced = 10047;
inline constexpr int kBrushClosed = 10048;
inline constexpr int kLineKindCount = 10168;
inline constexpr int kLineKindFirst = 10269;
inline constexpr int kColorElemCount = 10281;
inline constexpr int kMatrixColorCount = 10282;
inline constexpr int kColorElemFirst = 10327;
inline constexpr int kCommandFailed = 61705;

// What the rotation window hears from the matrix: the brushed cases changed, or the shown
// cases or their coordinates did.
inline constexpr long kHintBrushChanged = 65544;
inline constexpr long kHintCasesChanged = 65545;

// Which plot the next window shows.
inline constexpr int kViewMatrix = 1;
inline constexpr int kViewBoxPlots = 2;
inline constexpr int kViewRotation = 5;
inline constexpr int kViewCompanion = 6;

}  // namespace korva::gui::plotview_ids
