// The tables a scatter matrix request points to, kept together: the variables in view (same
// scale for rows and columns), their scale entries and the per-case tables, every case shown,
// unbrushed, in palette colour 0 with filled squares until the caller says otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/shared/drawing/scatter_matrix.h"

namespace korva::gui {

struct ScatterMatrixData {
    // One position array per variable, each of cases entries.
    ScatterMatrixData(std::vector<const std::int16_t*> variablePositions, int cases);

    std::vector<const std::int16_t*> positions;
    std::vector<int> vars;  // 0 .. variables - 1, for both rows and columns
    std::vector<ScaleEntry> scales;
    std::vector<std::uint8_t> active, states, groupCodes, filledKinds;
    std::vector<std::int16_t> colourCodes, symbolKinds;
    std::vector<float> histogramResults;
    std::vector<double> dataMinima, dataMaxima;

    // The scale entries again from the shown cases' positions.
    void RescaleToShownCases();
    // A request over the laid-out cells (all of them visible), pointing into these tables.
    ScatterRequest Request(std::span<const int> columnEdges, std::span<const int> rowEdges, int margin);
};

}  // namespace korva::gui
