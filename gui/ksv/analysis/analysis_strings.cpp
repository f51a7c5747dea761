// The Analysis commands' strings.
#include "gui/ksv/analysis/analysis_strings.h"

#include <utility>
#include <vector>

namespace korva::ksv {
namespace {

// Pairs each text of the Analysis commands with a numeric id and hands the pairs to a session,
// where a text is then found by its id. Rows 10068 to 10598 spell the id as a plain number, so
// changing such an id in the header means changing it here too; the later rows use the header's
// constants. Some rows depend on their neighbours: "6" at 10327 is the number of texts at 10328 to
// 10333. The vector is filled during static initialization, so InstallAnalysisStrings must not be
// called from another file's static initializer, where the table could still be empty.
const std::vector<std::pair<int, const char*>> kAnalysisStrings = {
    {10068, "Frequency"},
    {10069, "Period"},
    {10070, "Power of cross-spectrum"},
    {10071, "Phase"},
    {10072, "Coherency function"},
    {10172, "Too many lags and(or) differences.\nThe number should not exceed the series length."},
    {10173, "Not enough valid values for the analysis"},
    {10175, "Nonpositive values were detected in the series\n\r. Transformation impossible."},
    {10210, "Fonction"},
    {10211, "Difference order"},
    {10297, "Error: minimal lag more than maximal:%1"},
    {10311, "Statistics"},
    {10312, "Mean"},
    {10313, "Stand. dev."},
    {10314, "Min"},
    {10315, "Max"},
    {10316, "Test value"},
    {10317, "P-value"},
    {10318, "Tests for trend/randomness"},
    {10319, "Turning points"},
    {10320, "Daniel test"},
    {10327, "6"},
    {10328, "Background"},
    {10329, "Margins"},
    {10330, "Diagonal cells"},
    {10331, "Margins in cells"},
    {10332, "Bars"},
    {10333, "Confidence lines"},
    {10335, "You should have at the least two series for this analysis"},
    {10410, "Number of observations"},
    {10411, "Number of parameters"},
    {10412, "Variance of Y"},
    {10413, "Variance of errors"},
    {10414, "Determination coeff. R**2"},
    {10415, "Adjusted  R**2"},
    {10416, "Unbiased  R**2"},
    {10417, "P-value of F-stat."},
    {10420, "Table of values"},
    {10421, "Deviation"},
    {10441, "Forecasting"},
    {10451, "Deviation from cumulative curve of white noise"},
    {10452, "Spectrum Fourier - "},
    {10453, "Spectrum MENT - "},
    {10454, "Graphics"},
    {10455, "Frequency"},
    {10456, "Period"},
    {10457, "Density"},
    {10470, "Overall mean series value"},
    {10471, "Interpolation"},
    {10472, "Local mean value"},
    {10476, "3"},
    {10487, "Variable:"},
    {10490, "Series forecasting with the help of autoregression-model"},
    {10492, "Autoregression model"},
    {10493, "Coefficients"},
    {10598, "Residuals"},
    {ids::kFilterNameMissing, "Filter name is not defined!"},
    {ids::kTrendNameMissing, "Trend name is not defined"},
    {ids::kFinalNotAfterStart, "Final should be more  than start"},
    {ids::kFinalBeyondLength, "Final should be less the series length"},
    {ids::kEnterPositiveInteger, "Enter positive integer"},
    {ids::kDftNameMissing, "No name specified for DFT- spectrum"},
    {ids::kMentNameMissing, "No name specified for Maximum Entropy - spectrum"},
    {ids::kWrongMentBase, " Wrong value for MENT spectrum base "},
    {ids::kMentBaseNegative, " MENT spectrum base must have positive value"},
    {ids::kMentBaseTooSmall, " MENT spectrum base must be at the least 2"},
    {ids::kMentBaseTooLarge, " MENT spectrum base must be less than 1/2 of series length"},
    {ids::kWrongMentPoints, " Wrong value for MENT spectrum points "},
    {ids::kMentPointsNegative, " MENT spectrum points must be positive "},
    {ids::kMentPointsTooMany, " MENT spectrum points must be at most the series length, %1"},
    {ids::kFieldReport, "Field=%1  k=%2"},
    {ids::kTooManyMissing, "Too many missing values in series"},
    {ids::kSeriesConstant, "The series values are constant"},
    {ids::kTrendImpossible, "Impossible to estimate the specified trend"},
    {ids::kWidthOutOfRange, "The window width must be above 0 and at most 0.5"},
    {ids::kFrequencyOutOfRange, "The frequency must lie between 0 and 0.5"},
    {ids::kLowPassAtZero, "The frequency of a low-frequency filter must be above 0 and at most 0.5"},
};

}  // namespace

// Must run before a text is looked up by one of these ids through the session. Placeholders go in
// unfilled: the text at 10297 is stored ending in "maximal:%1", and the value has to be put in
// when the message is shown. The pointers passed on are string literals, which live as long as the
// program.
void InstallAnalysisStrings(korva::ui::UiSession& session) {
    // The binding is a reference, so no pair is copied. Rows go in from top to bottom; if an id
    // were listed twice, the lower row's call would come last.
    for (const auto& [id, text] : kAnalysisStrings) session.strings.set(id, text);
}

}  // namespace korva::ksv
