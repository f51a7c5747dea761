// The command numbers of KSV's menus, toolbar and views.
#pragma once

namespace korva::ksv::cmd {

// Gives each menu, toolbar and view command a distinct integer under one namespace, so that the
// code can refer to it by name. The numbers follow neither the order of declaration nor an
// unbroken run: 32838 stands after 32843, and 32990 to 32994 lie apart from the rest. Compare a
// new number with the whole list, since two equal values would make two commands
// indistinguishable.
inline constexpr int kAverage = 32837;
inline constexpr int kPairedArithmetic = 32841;
inline constexpr int kDataTable = 32843;
inline constexpr int kDifferencesMaRoc = 32838;
inline constexpr int kCorrelations = 32846;
inline constexpr int kStatistics = 32844;
inline constexpr int kFrequencyFilters = 32858;
inline constexpr int kTrend = 32852;
inline constexpr int kAutoregression = 32853;
inline constexpr int kSpectrum = 32849;
inline constexpr int kCrossSpectrum = 32991;
inline constexpr int kSaveDataSet = 32894;
inline constexpr int kManual = 32990;
inline constexpr int kOxScaleLower = 32815;
inline constexpr int kOxScaleUpper = 32816;
inline constexpr int kOwnScrollUpper = 32817;
inline constexpr int kScaleFont = 32818;
inline constexpr int kLabelFont = 32819;
inline constexpr int kBasicColours = 32878;
inline constexpr int kZoom = 32774;
inline constexpr int kSaveColours = 32892;
inline constexpr int kSaveFonts = 32893;
inline constexpr int kSortTable = 32797;
inline constexpr int kRowNumbers = 32823;
inline constexpr int kLargerFont = 32806;
inline constexpr int kSmallerFont = 32807;
inline constexpr int kNormalFont = 32808;
inline constexpr int kRenameSeries = 32993;
inline constexpr int kDeleteSeries = 32994;

}  // namespace korva::ksv::cmd
