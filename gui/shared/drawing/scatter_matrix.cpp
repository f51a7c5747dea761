// The cells of a matrix of plots: set-up, scatter cells with their lines, diagonal cells and
// the settling of the brushing states.
#include "gui/shared/drawing/scatter_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "anacore32.h"
#include "gui/shared/case_ranges.h"
#include "gui/shared/drawing/anacore_dc.h"
#include "gui/shared/drawing/histogram_cell.h"
#include "gui/shared/drawing/scatter_cells.h"
#include "gui/shared/drawing/scatter_scratch.h"
#include "platform/large_pages.h"

namespace korva::gui {
namespace {

using korva::ui::mul_div;
using scatter::Cell;
using scatter::CellLines;

constexpr int kMaxOccupancy = 65329;
// Larger cells have a grid for the passes of cases drawn alike on white up to this many pixels.
constexpr long long kMaxAlikeOccupancy = 4096LL * 4096;
// The most row pixels (one int per case and visible row) kept from draw to draw.
constexpr long long kMaxKeptRowPixels = 1LL << 25;

// The valid positions of an active case of a variable, in ascending order.
using SortedColumn = std::vector<float>;

// Positions are small integers: their counts give the ascending list at once (out's room kept).
void SortColumn(const std::int16_t* positions, std::span<const std::uint8_t> active, SortedColumn& out) {
    // A case left out counts in the slot past the positions, so the loop has no jump to mispredict.
    constexpr std::size_t kLeftOut = 32768;
    // Ranges of cases counted on threads, their counts added.
    const std::vector<std::size_t> begins = SplitCases(active.size());
    std::vector<std::vector<std::size_t>> shares(begins.size() - 1);
    RunRanges(begins, [&](std::size_t r, std::size_t begin, std::size_t end) {
        std::vector<std::size_t>& counts = shares[r];
        counts.assign(kLeftOut + 1, 0);
        for (std::size_t c = begin; c < end; ++c) {
            const bool counted = (active[c] != 0) & (positions[c] >= 0);
            ++counts[counted ? static_cast<std::size_t>(positions[c]) : kLeftOut];
        }
    });
    std::vector<std::size_t>& counts = shares.front();
    for (std::size_t r = 1; r < shares.size(); ++r)
        for (std::size_t p = 0; p <= kLeftOut; ++p) counts[p] += shares[r][p];
    out.clear();
    reserve_on_large_pages(out, active.size() - counts[kLeftOut]);
    for (std::size_t p = 0; p < kLeftOut; ++p) out.insert(out.end(), counts[p], static_cast<float>(p));
}

// The smoothers and the regression line of a scatter cell; false when smoothing fails.
bool EstimateLines(const ScatterRequest& r, const Cell& cell, double bandwidth, CellLines& out) {
    const int n = static_cast<int>(r.active.size());
    // The first smoothLineCount methods whose flag is set: a count of lines, not of places, so
    // a local mean chosen alone is drawn.
    int chosen[3] = {};
    for (int l = 0, left = r.smoothLineCount; l < 3 && left > 0; ++l)
        if (r.smoothLineFlags[l] == 1) chosen[l] = 1, --left;
    const SmootherSelection sel{chosen[0], chosen[1], chosen[2]};
    const int curves = sel.localLinear + sel.localMean + sel.localMedian;
    std::vector<std::int16_t> sortedX(static_cast<std::size_t>(n)), smooth(static_cast<std::size_t>(n) * std::max(curves, 1));
    RegressionLine line{};
    float goodness[3] = {};
    int count = 0;
    const double result = LineEstimation(n, &count, r.positions[cell.columnVar], r.positions[cell.rowVar], r.active.data(),
                                         r.options.smoothing, static_cast<float>(bandwidth), sortedX.data(), smooth.data(),
                                         curves, r.options.regression ? 1 : 0, &sel, goodness, &line, 3, 0.0);
    if (result <= -1) return false;
    const int width = cell.rect.width(), height = cell.rect.height();
    const int innerW = width - 2 * r.marginX, innerH = height - 2 * r.marginY;
    out.columns.clear();
    for (int i = 0; i < count; ++i) out.columns.push_back(cell.rect.left + r.marginX + mul_div(innerW, sortedX[i], kPositionScale));
    out.rows.assign(4, {});
    int block = 0;
    const int flags[3] = {sel.localLinear, sel.localMean, sel.localMedian};
    for (int l = 0; l < 3; ++l) {
        if (!flags[l]) continue;
        for (int i = 0; i < count; ++i) {
            const int row = cell.rect.bottom - r.marginY - mul_div(innerH, smooth[static_cast<std::size_t>(block) * static_cast<std::size_t>(count) + i], kPositionScale);
            out.rows[static_cast<std::size_t>(l)].push_back(
                std::clamp(row, cell.rect.top + r.marginY, cell.rect.bottom - r.marginY));
        }
        ++block;
    }
    out.regression = r.options.regression;
    scatter::ScaleLineToPixels(line.slope, line.intercept, width, height, r.marginX, r.marginY, out.slope, out.intercept);
    return true;
}

constexpr std::uint64_t kHashStart = 1469598103934665603ull, kHashPrime = 1099511628211ull;

// A hash of bytes (FNV-1a over 8-byte words): the same bytes give the same hash. Many words are
// hashed in ranges on threads, the ranges' hashes then taken in order.
std::uint64_t ByteHash(std::span<const std::uint8_t> bytes, std::uint64_t h = kHashStart) {
    h ^= bytes.size();
    const std::size_t words = bytes.size() / 8;
    const std::vector<std::size_t> begins = SplitCases(words, CaseThreads(), kCasesPerLightThread);
    std::vector<std::uint64_t> parts(begins.size() - 1);
    const std::uint8_t* first = bytes.data();
    RunRanges(begins, [&parts, first](std::size_t r, std::size_t begin, std::size_t end) {
        std::uint64_t part = kHashStart;
        for (std::size_t w = begin; w < end; ++w) {
            std::uint64_t word = 0;
            std::memcpy(&word, first + w * 8, 8);
            part = (part ^ word) * kHashPrime;
        }
        parts[r] = part;
    });
    for (const std::uint64_t part : parts) h = (h ^ part) * kHashPrime;
    for (std::size_t i = words * 8; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kHashPrime;
    return h;
}

// What a variable's kept bin counts were counted from: the active cases and the positions they
// sort to (a new range or zoom moves the positions, and with them the cases next to an edge).
std::uint64_t CountedHash(std::span<const std::uint8_t> active, const SortedColumn& sorted) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(sorted.data());
    return ByteHash({first, sorted.size() * sizeof(float)}, ByteHash(active));
}

// The bin counts of the data's values of a variable over the active cases with a position. A
// position stands for its value within a 32600th of the range (lo at 0, hi at 32600): only the
// cases whose position lies next to an edge, or at the extremes, have their value read; the
// others count by their position (sorted: the same cases' positions in ascending order).
std::vector<int> DataBinCounts(const ScatterRequest& r, int variable, const std::int16_t* positions,
                               const SortedColumn& sorted, int k) {
    const std::size_t v = static_cast<std::size_t>(variable);
    auto value = [&](std::size_t c) { return static_cast<double>(r.histogramValues[c * r.histogramStride + v]); };
    auto shown = [&](std::size_t c) { return r.active[c] && positions[c] >= 0; };
    const bool ranged = !sorted.empty() && v < r.dataMinima.size() && v < r.dataMaxima.size() &&
                        r.dataMaxima[v] > r.dataMinima[v];
    if (!ranged) {
        std::vector<float> values;
        for (std::size_t c = 0; c < r.active.size(); ++c)
            if (shown(c)) values.push_back(static_cast<float>(value(c)));
        return EqualBinCounts(values, k);
    }
    const double lo = r.dataMinima[v], step = (r.dataMaxima[v] - lo) / kPositionScale;
    const int lowest = static_cast<int>(sorted.front()), highest = static_cast<int>(sorted.back());
    // The edges as the extreme positions put them lie within a step of the values' edges: the
    // positions a few steps around them, and the extremes, are the ones whose values are read.
    constexpr int kSlack = 3;
    std::vector<std::uint8_t> near(static_cast<std::size_t>(highest) + 1, 0);
    auto mark = [&](int from, int to) {
        for (int p = std::max(from, lowest); p <= std::min(to, highest); ++p) near[static_cast<std::size_t>(p)] = 1;
    };
    mark(lowest, lowest + kSlack);
    mark(highest - kSlack, highest);
    const int bins = std::max(k, 1);
    for (int i = 1; i < bins; ++i) {
        const double edge = lowest + static_cast<double>(i) * (highest - lowest) / bins;
        mark(static_cast<int>(std::floor(edge)) - kSlack, static_cast<int>(std::ceil(edge)) + kSlack);
    }
    // The cases looked at in ranges on threads, the values read joined in case order.
    const std::vector<std::size_t> begins = SplitCases(r.active.size());
    std::vector<std::vector<std::pair<int, double>>> shares(begins.size() - 1);
    RunRanges(begins, [&](std::size_t s, std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c)
            if (shown(c) && near[static_cast<std::size_t>(positions[c])]) shares[s].emplace_back(positions[c], value(c));
    });
    std::vector<std::pair<int, double>> read;
    for (const auto& share : shares) read.insert(read.end(), share.begin(), share.end());
    double smallest = HUGE_VAL, largest = -HUGE_VAL;
    for (const auto& [p, x] : read)
        if (p <= lowest + kSlack || p >= highest - kSlack) smallest = std::min(smallest, x), largest = std::max(largest, x);
    const EqualBins equal(smallest, largest, bins);
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (const auto& [p, x] : read) ++counts[static_cast<std::size_t>(equal.Of(x))];
    int bin = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        const float p = sorted[i];
        std::size_t end = i;
        while (end < sorted.size() && sorted[end] == p) ++end;
        if (!near[static_cast<std::size_t>(p)]) {
            bin = equal.OfFrom(lo + p * step, bin);
            counts[static_cast<std::size_t>(bin)] += static_cast<int>(end - i);
        }
        i = end;
    }
    return counts;
}

void DrawDiagonalCell(Dc& dc, const ScatterRequest& r, const Rect& rect, int variable, const SortedColumn& sorted) {
    {
        const korva::ui::Brush previous = dc.select_brush({false, r.colours.diagonalBackground});
        dc.rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        dc.select_brush(previous);
    }
    const ScatterOptions& o = r.options;
    const int n = static_cast<int>(sorted.size());
    if (r.sameScale && (o.histogram || o.normalDensity || o.statistics || o.dotPlot)) {
        HistogramOptions h;
        h.bins = o.bins;
        h.fillColor = r.colours.histogramFill;
        h.penColor = r.colours.histogramPen;
        h.textColor = r.colours.text;
        h.fontHeight = o.histogramFontHeight;
        h.histogram = o.histogram;
        h.normalDensity = o.normalDensity;
        h.statistics = o.statistics;
        h.dotPlot = o.dotPlot;
        h.legendAboveBars = true;  // the statistics on a clear band, never under the bars
        h.wholePositions = true;
        const std::size_t v = static_cast<std::size_t>(variable);
        std::vector<int> dataCounts;
        if (r.histogramValues && !sorted.empty()) {
            const std::int16_t* positions = (r.histogramPositions ? r.histogramPositions : r.positions)[variable];
            HistogramBinCache* kept = v < r.histogramBinCache.size() ? &r.histogramBinCache[v] : nullptr;
            const std::uint64_t activeHash = CountedHash(r.active, sorted);
            if (kept && !kept->counts.empty() && kept->bins == o.bins && kept->activeHash == activeHash) {
                dataCounts = kept->counts;
            } else {
                dataCounts = DataBinCounts(r, variable, positions, sorted, o.bins);
                if (kept) *kept = {activeHash, o.bins, dataCounts};
            }
            h.binCounts = dataCounts.data();
        }
        const float share = DrawHistogramCell(dc, n, sorted.data(), nullptr, nullptr, h, rect.left + r.marginX,
                                              rect.top, rect.right - r.marginX, rect.bottom,
                                              v < r.histogramScales.size() ? &r.histogramScales[v] : nullptr);
        if (v < r.histogramResults.size()) r.histogramResults[v] = share;
    }
    if (o.knnDensity == 1 && n > 0)
        densKnn0(AsAnacoreDc(dc), n, sorted.data(), o.knnNeighbours, 1, r.colours.density, rect.left + r.marginX,
                 rect.top + r.marginY, rect.right - r.marginX, rect.bottom);
}

void SettleStates(const ScatterRequest& r) {
    // Without jumps: most states stay, the few that change cost no mispredictions.
    const std::uint8_t settledLeft = r.brushMode == 2 ? kGroupBrushed : kNotBrushed;
    const std::span<std::uint8_t> states = r.states;
    RunRanges(SplitCases(states.size(), CaseThreads(), kCasesPerLightThread), [states, settledLeft](std::size_t, std::size_t begin, std::size_t end) {
        for (std::uint8_t& s : states.subspan(begin, end - begin)) {
            const std::uint8_t left = s == kLeftBrush, entered = s == kEnteredBrush;
            s = static_cast<std::uint8_t>(s + left * (settledLeft - s) + entered * (kBrushed - s));
        }
    });
}

int DrawCells(Dc& dc, const ScatterRequest& r) {
    const int n = static_cast<int>(r.active.size());
    const auto [firstColumn, lastColumn] = r.visibleColumns;
    const auto [firstRow, lastRow] = r.visibleRows;
    const int columnCells = static_cast<int>(r.columnEdges.size()) - 1, rowCells = static_cast<int>(r.rowEdges.size()) - 1;
    // Visible ranges are clamped to the laid-out cells.
    const int c0 = std::max(firstColumn, 0), c1 = std::min(lastColumn, columnCells - 1);
    const int r0 = std::max(firstRow, 0), r1 = std::min(lastRow, rowCells - 1);
    if (c0 > c1 || r0 > r1 || n <= 0) return 0;

    const double bandwidth = (n > 25 ? 1.41 : 1.0) / std::sqrt(static_cast<double>(n));
    bool smoothing = r.smoothLineCount > 0 || r.options.regression;
    ScatterScratch own;
    ScatterScratch& room = r.scratch ? *r.scratch : own;
    scatter::Occupancy& grid = room.grid;
    grid.stride = grid.rows = 0;
    grid.cells.clear();
    grid.everywhere = true;
    const long long gridSize = (static_cast<long long>(r.columnEdges[c0 + 1] - r.columnEdges[c0]) + 3) *
                               (static_cast<long long>(r.rowEdges[r0 + 1] - r.rowEdges[r0]) + 3);
    if (gridSize > 0 && gridSize <= kMaxAlikeOccupancy) {
        grid.stride = r.columnEdges[c0 + 1] - r.columnEdges[c0] + 3;
        grid.rows = r.rowEdges[r0 + 1] - r.rowEdges[r0] + 3;
        grid.cells.assign(static_cast<std::size_t>(gridSize), 0);
        grid.everywhere = gridSize <= kMaxOccupancy;
    }
    // The per-case room is first written in the first draw of a window: on large pages, the
    // system supplies it in few steps.
    std::vector<int>& x = room.columnPixels;
    reserve_on_large_pages(x, static_cast<std::size_t>(n));
    x.resize(static_cast<std::size_t>(n));
    // A row's pixels serve every column of it: kept for each row when more than one column shows
    // and the rows' pixels fit the budget (the scratch outlives the draw); otherwise worked out
    // per cell.
    const bool keepRows = c1 > c0 && static_cast<long long>(r1 - r0 + 1) * n <= kMaxKeptRowPixels;
    const std::size_t rowsKept = keepRows ? static_cast<std::size_t>(r1 - r0 + 1) : 1;
    std::vector<std::vector<int>>& rowPixels = room.rowPixels;
    rowPixels.resize(rowsKept);
    std::vector<std::uint8_t> rowDone(rowsKept, 0), columnSorted(static_cast<std::size_t>(c1 + 1), 0);
    std::vector<SortedColumn>& sorted = room.sortedColumns;
    if (sorted.size() < columnSorted.size()) sorted.resize(columnSorted.size());
    scatter::GatherCases(r, room.lists, grid);
    const scatter::CaseLists& lists = room.lists;
    // A partial repaint reads the offsets of the cases whose state changed only, unless the
    // joining line runs through every case.
    const bool changedOnly = r.kind == kRepaintChanged && !r.joiningLine;
    std::vector<int> changed;
    if (changedOnly)
        std::set_union(lists.left.begin(), lists.left.end(), lists.entered.begin(), lists.entered.end(),
                       std::back_inserter(changed));
    auto toPixels = [&](std::vector<int>& out, const std::int16_t* positions, int size, int margin, const ScaleEntry& s) {
        if (changedOnly) PositionsToPixels(changed, out.data(), positions, size, margin, s.range, s.minimum);
        else PositionsToPixels(n, out.data(), positions, size, margin, s.range, s.minimum);
    };
    for (int i = c0; i <= c1; ++i) {
        const int c = r.columnVars[r.columnBase + i];
        const ScaleEntry sx = r.scales[static_cast<std::size_t>(r.columnBase + i)];
        toPixels(x, r.positions[c], r.columnEdges[i + 1] - r.columnEdges[i], r.marginX, sx);
        for (int j = r0; j <= r1; ++j) {
            const int v = r.rowVars[r.rowBase + j];
            const Rect rect{r.columnEdges[i], r.rowEdges[j], r.columnEdges[i + 1], r.rowEdges[j + 1]};
            const bool diagonal = r.sameScale ? r.columnBase + i == r.rowBase + j : c == v;
            if (diagonal) {
                if (r.kind == kRepaintChanged) continue;
                auto& column = sorted[static_cast<std::size_t>(i)];
                if (!columnSorted[static_cast<std::size_t>(i)]) {
                    SortColumn((r.histogramPositions ? r.histogramPositions : r.positions)[c], r.active, column);
                    columnSorted[static_cast<std::size_t>(i)] = 1;
                }
                if (static_cast<std::size_t>(c) < r.dataMinima.size() && static_cast<std::size_t>(c) < r.dataMaxima.size())
                    SetStdRange(r.dataMinima[static_cast<std::size_t>(c)], r.dataMaxima[static_cast<std::size_t>(c)]);
                DrawDiagonalCell(dc, r, rect, c, column);
                continue;
            }
            const ScaleEntry sy = r.scales[static_cast<std::size_t>(r.sameScale ? r.rowBase + j : r.columnScaleOffset + r.rowBase + j)];
            const std::size_t kept = keepRows ? static_cast<std::size_t>(j - r0) : 0;
            std::vector<int>& y = rowPixels[kept];
            if (!rowDone[kept] || !keepRows) {
                reserve_on_large_pages(y, static_cast<std::size_t>(n));
                y.resize(static_cast<std::size_t>(n));
                toPixels(y, r.positions[v], rect.height(), r.marginY, sy);
                rowDone[kept] = 1;
            }
            const Cell cell{rect, c, v, x, y, &lists};
            CellLines lines;
            if (smoothing && !EstimateLines(r, cell, bandwidth, lines)) smoothing = false;
            if (!scatter::DrawScatterPoints(dc, r, cell, grid)) return 1;
            const bool lined = (smoothing && !lines.columns.empty()) || r.joiningLine;
            if (r.options.ellipse || r.joiningLine) {
                korva::ui::ClippedTo clip(dc, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
                if (r.options.ellipse) scatter::DrawConfidenceEllipse(dc, r, cell);
                if (lined) scatter::DrawSmoothLines(dc, r, cell, lines);
            } else if (lined) {
                scatter::DrawSmoothLines(dc, r, cell, lines);
            }
        }
    }
    return 0;
}

}  // namespace

int DrawScatterMatrix(Dc& dc, const ScatterRequest& r) {
    int result = 0;
    try {
        result = DrawCells(dc, r);
    } catch (const std::bad_alloc&) {
        result = 1;
    }
    SettleStates(r);
    return result;
}

}  // namespace korva::gui
