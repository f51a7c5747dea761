// The printed field of each statistic in PEARSON's listings, one constant for each, so that a
// statistic's width or decimals change in one place: the pair lines, the variable lines and the
// row by column panels (which repeat a field across the panel's columns).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace korva::pearson::layout {

// A line of a pair: its two variables' means and standard deviations, t and r.
inline constexpr std::string_view kPairWeight = "F14.0";
inline constexpr std::string_view kPairMean = "F14.3";
inline constexpr std::string_view kPairSd = "F14.3";
inline constexpr std::string_view kPairT = "F10.3";
inline constexpr std::string_view kPairCorrelation = "F16.4";

// A line of a row variable.
inline constexpr std::string_view kVariableSum = "1PE24.7";
inline constexpr std::string_view kVariableSumSquares = "1PE20.7";
inline constexpr std::string_view kVariableMean = "0PF18.3";
inline constexpr std::string_view kVariableSd = "0PF12.3";

// A cell of a row by column panel; a row with a value past the fixed form's range takes kRectWide.
inline constexpr std::string_view kRectCount = "9X,I4";
inline constexpr std::string_view kRectMean = "F13.3";
inline constexpr std::string_view kRectSd = "F13.3";
inline constexpr std::string_view kRectCorrelation = "F13.3";
inline constexpr std::string_view kRectCovariance = "F13.3";
inline constexpr std::string_view kRectWide = "1P,E13.4";

// The fields joined by commas, as one piece of a format.
inline std::string fields(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) {
        if (!out.empty()) out += ',';
        out += p;
    }
    return out;
}

}  // namespace korva::pearson::layout
