// The picture of the Survey Plots window: the scatter matrix of the chosen variables of a data
// set (labelled rows and columns, histograms with normal density on the diagonal, ellipse and
// regression line off it) above a series plot of the last variable by case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/data_file_reader.h"
#include "platform/ui/core/device_context.h"

namespace korva::demo {

struct SurveyData {
    int cases = 0;
    std::vector<std::string> names;                  // of the chosen variables
    std::vector<std::vector<float>> values;          // per variable, per active case
    std::vector<std::vector<std::int16_t>> positions;
    std::vector<double> minimums, maximums;
    std::vector<std::int16_t> colourCodes, symbolKinds;
};

// The chosen variables of a loaded data set, scaled to plot positions; each case gets the
// palette colour 1 + case % 6 and a filled square.
SurveyData MakeSurveyData(const gui::LoadedDataSet& loaded);

// The colours of the series plot, in the order of the KSVWINCOLORS section.
struct SeriesPlotColours {
    korva::ui::ColorRef background = 0xFFFFFF;  // inside the frame
    korva::ui::ColorRef margins = 0xF5F5F5;     // around it
    korva::ui::ColorRef grid = 0xC0C0C0;        // not drawn by this plot, kept with the others
    korva::ui::ColorRef scales = 0x000000;
    korva::ui::ColorRef labels = 0x000000;
};

struct SurveyPicture {
    bool lines = true;  // the ellipses and regression lines
    SeriesPlotColours series;
};

inline constexpr int kSurveyLeftHeader = 96;
inline constexpr int kSurveyTopHeader = 30;
inline constexpr int kSurveyMargin = 6;
inline constexpr int kSurveySymbol = 3;

// Draws into width x height: the matrix over the top two thirds, the series plot below.
void DrawSurveyPlots(korva::ui::Dc& dc, const SurveyData& data, int width, int height, SurveyPicture picture = {});

}  // namespace korva::demo
