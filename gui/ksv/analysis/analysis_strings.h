// The strings of the Analysis commands, their dialogs and windows.
#pragma once

#include "gui/plotbase/whole_number_field.h"
#include "platform/ui/qt/ui_session.h"

namespace korva::ksv {

namespace ids {
// Names the numbers under which the Analysis texts are installed and looked up, so that callers
// need not repeat them. Where several texts form a list, often just the first id has a name and
// the others follow it without gaps, so a new text cannot be squeezed into such a run without
// renumbering it. The ids from 10068 to 10598 also stand as plain numbers in the string table, and
// both places must agree.
inline constexpr int kCrossFrequency = 10068;  // the cross-spectrum table's five columns
inline constexpr int kCrossPower = 10070;
inline constexpr int kCrossPhase = 10071;
inline constexpr int kCrossCoherency = 10072;
inline constexpr int kTooManyLags = 10172;
inline constexpr int kNotEnoughValues = 10173;
inline constexpr int kNonPositiveValues = 10175;
inline constexpr int kFunctionLabel = 10210;
inline constexpr int kDifferenceOrderLabel = 10211;
inline constexpr int kMinAboveMax = 10297;
inline constexpr int kStatisticsTitle = 10311;
// First of four consecutive texts: mean, standard deviation, minimum and maximum, 10312 to 10315.
inline constexpr int kStatisticsRows = 10312;
inline constexpr int kTestColumns = 10316;
inline constexpr int kTestsTitle = 10318;
inline constexpr int kTestRows = 10319;
// The text here is a number, "6", and must match the count of names that start at the next id.
inline constexpr int kCorrColourCount = 10327;
inline constexpr int kCorrColourNames = 10328;
inline constexpr int kTwoSeriesNeeded = 10335;
// First of eight consecutive texts, 10410 to 10417, from the number of observations to the P-value
// of the F statistic.
inline constexpr int kAnovaRows = 10410;
inline constexpr int kTableOfValues = 10420;
inline constexpr int kDeviationTab = 10421;
inline constexpr int kForecastingTab = 10441;
inline constexpr int kDeviationName = 10451;
inline constexpr int kFourierTitle = 10452;
inline constexpr int kMentTitle = 10453;
inline constexpr int kGraphicsTab = 10454;
inline constexpr int kSpectrumColumns = 10455;
inline constexpr int kReplacementMethods = 10470;
// Holds "3" as text, the number of replacement methods at 10470 to 10472; adding a method means
// changing both.
inline constexpr int kReplacementCount = 10476;
inline constexpr int kVariableLabel = 10487;
inline constexpr int kAutoregressionReport = 10490;
inline constexpr int kAutoregressionTitle = 10492;
inline constexpr int kCoefficientsTab = 10493;
inline constexpr int kResidualsTab = 10598;
// Texts the analyses show as literals.
inline constexpr int kFilterNameMissing = 40020;
inline constexpr int kTrendNameMissing = 40021;
inline constexpr int kFinalNotAfterStart = 40022;
inline constexpr int kFinalBeyondLength = 40023;
inline constexpr int kEnterPositiveInteger = 40024;
inline constexpr int kDftNameMissing = 40025;
inline constexpr int kMentNameMissing = 40026;
inline constexpr int kWrongMentBase = 40027;
inline constexpr int kMentBaseNegative = 40028;
inline constexpr int kMentBaseTooSmall = 40029;
inline constexpr int kMentBaseTooLarge = 40030;
inline constexpr int kWrongMentPoints = 40031;
inline constexpr int kMentPointsNegative = 40032;
inline constexpr int kFieldReport = 40033;
inline constexpr int kTooManyMissing = 40034;
inline constexpr int kSeriesConstant = 40035;
inline constexpr int kTrendImpossible = 40036;
inline constexpr int kWidthOutOfRange = 40037;
inline constexpr int kFrequencyOutOfRange = 40038;
// Stricter than the general frequency message: here 0 itself is refused, while 0.5 is still
// allowed.
inline constexpr int kLowPassAtZero = 40039;
inline constexpr int kMentPointsTooMany = 40040;
inline constexpr int kTooFewForLags = 40061;
inline constexpr int kNoVariationForModel = 40062;
inline constexpr int kNoConvergence = 40063;
inline constexpr int kMentBaseAtMost = 40064;
// An alias of the plotbase constant, so the number is kept in one place and follows any change
// made there.
inline constexpr int kWholeNumberField = gui::kWholeNumberFieldText;  // field, lowest, highest (%3)
inline constexpr int kExactFit = 40066;
}  // namespace ids

void InstallAnalysisStrings(korva::ui::UiSession& session);

}  // namespace korva::ksv
