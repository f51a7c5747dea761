// The Survey Plots picture.
#include "gui/demo/survey_plots.h"

#include <algorithm>

#include "gui/shared/drawing/cell_layout.h"
#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scatter_setup.h"
#include "gui/shared/drawing/series_plot.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::demo {

using namespace korva::gui;

// Expects the loaded matrix to hold the selected variables only, case after case. The result keeps
// them column by column, so names, values and positions share one index v.
SurveyData MakeSurveyData(const LoadedDataSet& loaded) {
    SurveyData d;
    for (std::size_t v = 0; v < loaded.opened.selection.size(); ++v)
        if (loaded.opened.selection[v]) {
            // The full names of the loaded file when it has them.
            const std::string& full = CurrentLoadedFile().numericNames24;
            // Names sit in fixed-width fields indexed by the variable's place in the file, not
            // among the chosen ones. The full name is used only when its whole field is present;
            // otherwise the short one is taken.
            std::string name = full.size() >= (v + 1) * kFullNameWidth
                                   ? full.substr(v * kFullNameWidth, kFullNameWidth)
                                   : loaded.opened.names.substr(v * kShortNameWidth, kShortNameWidth);
            // Strips the blank padding. For an all-blank field the search gives npos, npos + 1
            // wraps to 0 and the name becomes empty.
            name.erase(name.find_last_not_of(' ') + 1);
            d.names.push_back(name);
        }
    const int k = static_cast<int>(d.names.size());
    // With nothing selected the count is 0, which avoids a division by zero; 54 values of 3
    // variables make 18 cases.
    d.cases = k > 0 ? static_cast<int>(loaded.matrix.size()) / k : 0;
    d.values.assign(static_cast<std::size_t>(k), std::vector<float>(static_cast<std::size_t>(d.cases)));
    // Turns rows into columns: with 3 variables, case 2 of variable 1 comes from element 2 * 3 + 1
    // = 7.
    for (int i = 0; i < d.cases; ++i)
        for (int v = 0; v < k; ++v)
            d.values[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)] = loaded.matrix[static_cast<std::size_t>(i) * k + v];
    d.positions.assign(static_cast<std::size_t>(k), std::vector<std::int16_t>(static_cast<std::size_t>(d.cases)));
    std::vector<std::int16_t*> out;
    // These pointers lead into d.positions, which must already have its full size and must not be
    // resized until the scaling has filled it.
    for (auto& p : d.positions) out.push_back(p.data());
    ScaleColumnsToPositions(k, kPositionScale, d.cases, nullptr, loaded.matrix.data(), out.data(), d.minimums, d.maximums, 0);
    // Codes run from 1 to 6 and start over, so cases 0 and 6 share colour 1.
    for (int i = 0; i < d.cases; ++i) d.colourCodes.push_back(static_cast<std::int16_t>(1 + i % 6));
    d.symbolKinds.assign(static_cast<std::size_t>(d.cases), kSurveySymbol);
    return d;
}

namespace {

// Lays out a k by k grid with the variable names as headers on both sides, then hands the
// resulting cell edges to the scatter matrix. Nothing is drawn without variables or when the
// layout fails.
void DrawMatrix(korva::ui::Dc& dc, const SurveyData& d, const Rect& area, const SurveyPicture& picture) {
    const int k = static_cast<int>(d.names.size());
    if (k == 0) return;
    std::string packed;
    // The name list takes one string of equal-width fields, so longer names are cut and shorter
    // ones padded with blanks.
    for (const std::string& n : d.names) packed += n.substr(0, kFullNameWidth) + std::string(kFullNameWidth - std::min<std::size_t>(n.size(), kFullNameWidth), ' ');
    CNameList names(k, packed.data(), kFullNameWidth);
    HeaderStyle left, top;
    left.size = kSurveyLeftHeader;
    top.size = kSurveyTopHeader;
    for (HeaderStyle* h : {&left, &top}) {
        h->backColor = korva::ui::rgb(230, 230, 240);
        h->brush = {false, h->backColor};
        h->pen = {korva::ui::PenStyle::Solid, 1, korva::ui::rgb(128, 128, 128)};
        h->font = CreatePlotFont(nullptr, 13);
    }
    GridCounts grid;
    grid.columnCount = grid.rowCount = k;
    if (!LayoutGridCells(&left, &top, 0, 0, true, true, area, dc, grid, &names, &names, true)) return;

    std::vector<const std::int16_t*> positions;
    for (const auto& p : d.positions) positions.push_back(p.data());
    ScatterMatrixData tables(positions, d.cases);
    tables.colourCodes = d.colourCodes;
    tables.symbolKinds = d.symbolKinds;
    tables.dataMinima = d.minimums;
    tables.dataMaxima = d.maximums;
    // The edges were filled in by LayoutGridCells, so the request can only be made after it.
    // Histograms, density and statistics are always on, while picture.lines switches ellipses and
    // regression lines together.
    ScatterRequest r = tables.Request(grid.columnEdges, grid.rowEdges, kSurveyMargin);
    r.options.histogram = r.options.normalDensity = r.options.statistics = true;
    r.options.bins = 6;
    r.options.ellipse = picture.lines;
    r.options.regression = picture.lines;
    r.colours.histogramFill = korva::ui::rgb(190, 210, 240);
    r.colours.histogramPen = GetStdColor(1);
    DrawScatterMatrix(dc, r);
}

// Plots the last chosen variable, whatever it is, against the case number. Scale and state are
// local, so nothing is carried from one painting to the next.
void DrawIncome(korva::ui::Dc& dc, const SurveyData& d, const Rect& area, const SeriesPlotColours& colours) {
    if (d.values.empty()) return;
    PlotFrame f;
    f.outer = area;
    f.insetLeft = 70;
    f.insetTop = 8;
    f.insetRight = 16;
    f.insetBottom = 44;
    f.marginX = f.marginY = 5;
    f.outerColour = colours.margins;
    f.frameColour = colours.background;
    f.axisColour = colours.scales;
    f.textColour = colours.labels;
    f.axisMode = 3;
    f.title = d.names.back() + " by case";
    const PlotCurve curve = InitPlotCurve(nullptr, nullptr, d.values.back().data(), d.cases, nullptr, -9999999, 1,
                                          GetStdColor(4), 0, 1, 0, 6);
    ScaleDesc scale;
    SeriesPlotState state;
    DrawSeriesPlot(dc, f, {&curve, 1}, nullptr, scale, {0, d.cases - 1, 0, d.cases}, state);
}

}  // namespace

void DrawSurveyPlots(korva::ui::Dc& dc, const SurveyData& data, int width, int height, SurveyPicture picture) {
    const korva::ui::Brush previous = dc.select_brush({false, 0xFFFFFF});
    const korva::ui::Pen pen = dc.select_pen({korva::ui::PenStyle::Null, 1, 0});
    // With a null pen a GDI-style rectangle covers one pixel less in each direction, hence the + 1
    // to fill the whole area white.
    dc.rectangle(0, 0, width + 1, height + 1);
    dc.select_pen(pen);
    dc.select_brush(previous);
    // Multiplying before dividing keeps the rounding small: a height of 600 gives the matrix rows
    // 0 to 400 and the series plot the rest.
    const int split = height * 2 / 3;
    DrawMatrix(dc, data, {0, 0, width, split}, picture);
    DrawIncome(dc, data, {0, split, width, height}, picture.series);
}

}  // namespace korva::demo
