// Tables of a scatter matrix request.
#include "gui/shared/drawing/scatter_setup.h"

#include <algorithm>

#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {

// Fills the per-case, per-variable and per-symbol-kind tables with defaults, then derives the
// scales from the positions and active; Request later hands out the same tables. A negative case
// count leaves the per-case tables empty. After a change to active the scales stay stale until
// RescaleToShownCases runs, so call it before Request.
ScatterMatrixData::ScatterMatrixData(std::vector<const std::int16_t*> variablePositions, int cases)
    : positions(std::move(variablePositions)) {
    const std::size_t n = static_cast<std::size_t>(std::max(cases, 0)), k = positions.size();
    for (std::size_t v = 0; v < k; ++v) vars.push_back(static_cast<int>(v));
    active.assign(n, 1);
    states.assign(n, kNotBrushed);
    groupCodes.assign(n, 13);
    colourCodes.assign(n, 0);
    symbolKinds.assign(n, 3);
    filledKinds.assign(kSymbolKindCount, 1);
    histogramResults.assign(k, 0);
    dataMinima.assign(k, 0);
    dataMaxima.assign(k, kPositionScale);
    RescaleToShownCases();
}

void ScatterMatrixData::RescaleToShownCases() {
    scales.clear();
    // The size of active is the case count here, so resizing it changes how many positions count.
    for (const std::int16_t* p : positions) scales.push_back(PositionRange(static_cast<int>(active.size()), p, active.data()));
}

ScatterRequest ScatterMatrixData::Request(std::span<const int> columnEdges, std::span<const int> rowEdges, int margin) {
    ScatterRequest r;
    // Bare pointers into this object's vectors: it must outlive the request.
    r.columnVars = r.rowVars = vars.data();
    r.positions = positions.data();
    r.columnEdges = columnEdges;
    r.rowEdges = rowEdges;
    r.marginX = r.marginY = margin;
    r.scales = scales;
    // n edges bound n - 1 cells, so the last index is n - 2: four edges give {0, 2}.
    r.visibleColumns = {0, static_cast<int>(columnEdges.size()) - 2};
    r.visibleRows = {0, static_cast<int>(rowEdges.size()) - 2};
    r.active = active;
    r.colourCodes = colourCodes;
    r.symbolKinds = symbolKinds;
    r.states = states;
    r.groupCodes = groupCodes;
    r.filledKinds = filledKinds;
    r.histogramResults = histogramResults;
    r.dataMinima = dataMinima;
    r.dataMaxima = dataMaxima;
    return r;
}

}  // namespace korva::gui
