// Position scaling, cell pixels, brushing and the nearest case.
#include "gui/shared/drawing/positions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "gui/shared/case_ranges.h"
#include "gui/shared/series.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korva::gui {
namespace {

using korva::ui::mul_div;

int Offset(int position, int minimum, int size, int margin, int range) {
    return range > 0 ? mul_div(position - minimum, size - 2 * margin, range) : 0;
}

// Valid positions are 16-bit and not negative.
constexpr int kPositionCount = 32768;

// The offsets of the positions on one scale of a cell: each computed when asked for, or, for
// more cases than there are positions, all of them once.
class OffsetTable {
public:
    OffsetTable(int minimum, int size, int margin, int range, int cases)
        : minimum_(minimum), size_(size), margin_(margin), range_(range) {
        if (cases <= kPositionCount) return;
        table_.resize(kPositionCount);
        const int b = size - 2 * margin;
        if (range <= 0 || b < 0 || minimum < 0 || minimum >= kPositionCount) {
            for (int p = 0; p < kPositionCount; ++p) table_[static_cast<std::size_t>(p)] = Offset(p, minimum, size, margin, range);
            return;
        }
        // mul_div(p - minimum, b, range) rounds |p - minimum| b / range half up and takes the sign
        // of p - minimum: the quotients of k b + range / 2 for k = 0, 1, ... in turn, each from
        // the one before by its remainder, are the offsets of minimum + k and, negated, of
        // minimum - k, without a division per position.
        const int step = b / range, rest = b % range;
        int quotient = 0, remainder = range / 2;
        for (int k = 0; k <= std::max(minimum, kPositionCount - 1 - minimum); ++k) {
            if (minimum + k < kPositionCount) table_[static_cast<std::size_t>(minimum + k)] = quotient;
            if (k <= minimum) table_[static_cast<std::size_t>(minimum - k)] = -quotient;
            quotient += step;
            remainder += rest;
            if (remainder >= range) remainder -= range, ++quotient;
        }
    }
    // position >= 0.
    int operator()(int position) const {
        return table_.empty() ? Offset(position, minimum_, size_, margin_, range_) : table_[static_cast<std::size_t>(position)];
    }
    // The offsets of every position, or null when each is computed when asked for.
    const int* Table() const { return table_.empty() ? nullptr : table_.data(); }

private:
    int minimum_, size_, margin_, range_;
    std::vector<int> table_;
};

struct CellPoint {
    bool shown = false;
    Point pixel;
};

// The pixels of the cases in cell (i, j), as every cell function computes them, for a pass over
// the given number of cases.
class CellPixels {
public:
    CellPixels(const MatrixCells& m, int i, int j, int cases)
        : m_(m), columnVar_(m.columnVars[m.columnBase + i]), rowVar_(m.rowVars[m.rowBase + j]),
          left_(m.columnEdges[i] + m.marginX), bottom_(m.rowEdges[j + 1] - m.marginY),
          x_(m.scales[m.columnBase + i].minimum, static_cast<std::int16_t>(m.columnEdges[i + 1] - m.columnEdges[i]),
             m.marginX, m.scales[m.columnBase + i].range, cases),
          y_(m.scales[m.scaleOffset + m.rowBase + j].minimum, static_cast<std::int16_t>(m.rowEdges[j + 1] - m.rowEdges[j]),
             m.marginY, m.scales[m.scaleOffset + m.rowBase + j].range, cases) {}
    int ColumnVar() const { return columnVar_; }
    int RowVar() const { return rowVar_; }
    int Left() const { return left_; }
    int Bottom() const { return bottom_; }
    const OffsetTable& Across() const { return x_; }
    const OffsetTable& Down() const { return y_; }
    CellPoint Of(int c) const {
        if (c < 0 || (m_.active && !m_.active[c])) return {};
        const int px = m_.positions[columnVar_][c], py = m_.positions[rowVar_][c];
        if (px < 0 || py < 0) return {};
        return {true, {left_ + x_(px), bottom_ - y_(py)}};
    }

private:
    const MatrixCells& m_;
    int columnVar_, rowVar_, left_, bottom_;
    OffsetTable x_, y_;
};

// A variable's range, count and the position of a missing value in a scaling.
struct ScaledColumn {
    double lo = 1e36, hi = -1e36, sum = 0;
    long long count = 0;
    std::int16_t missing = kMissingPosition;
};

// The position of value o on the variable's range (mid-scale for a constant).
std::int16_t ScaledPosition(const ScaledColumn& c, double o, int scale) {
    const double range = c.hi - c.lo;
    const double t = range > 0 ? (o - c.lo) / range : 0.5;
    return static_cast<std::int16_t>(std::min(std::max(scale * t + 0.5, 0.0), 32767.0));
}

#if defined(__SSE2__)
// A scaled variable as its values are taken four cases at a time, lane by lane in the double
// arithmetic of ScaledPosition.
struct ScaledLanes {
    __m128d lo, range;
    __m128i missing, constant;  // the positions of a missing value and of any value of a constant
    bool isConstant;
};

ScaledLanes LanesOf(const ScaledColumn& c, int scale) {
    const double range = c.hi - c.lo;
    return {_mm_set1_pd(c.lo), _mm_set1_pd(range), _mm_set1_epi16(c.missing),
            _mm_set1_epi16(ScaledPosition(c, c.lo, scale)), !(range > 0)};
}

// The positions of four values, in the low four 16-bit lanes.
__m128i ScaleFour(const ScaledLanes& c, __m128 x, __m128d scale) {
    const __m128i valid32 = _mm_castps_si128(_mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), x), _mm_set1_ps(static_cast<float>(kMissingLimit))));
    const __m128i valid = _mm_packs_epi32(valid32, valid32);
    __m128i at = c.constant;
    if (!c.isConstant) {
        auto two = [&](__m128d o) {
            const __m128d t = _mm_div_pd(_mm_sub_pd(o, c.lo), c.range);
            const __m128d p = _mm_add_pd(_mm_mul_pd(scale, t), _mm_set1_pd(0.5));
            return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(p, _mm_setzero_pd()), _mm_set1_pd(32767.0)));
        };
        const __m128i at32 = _mm_unpacklo_epi64(two(_mm_cvtps_pd(x)), two(_mm_cvtps_pd(_mm_movehl_ps(x, x))));
        at = _mm_packs_epi32(at32, at32);
    }
    return _mm_or_si128(_mm_and_si128(valid, at), _mm_andnot_si128(valid, c.missing));
}

// Cases [begin, end) of the rows of vars values scaled into the positions of the scaled
// variables. Four rows are read at once and turned into four cases of four variables, so that
// each value is read by a whole-vector load and each variable's positions are stored four at a
// time; the last rows of the range one at a time.
void ScaleRows(const float* values, std::size_t vars, std::size_t begin, std::size_t end,
               const std::vector<ScaledLanes>& lanes, const std::vector<std::uint8_t>& scaled, int scale,
               std::int16_t* const* positions) {
    const __m128d times = _mm_set1_pd(scale);
    auto store = [&](std::size_t j, std::size_t i, __m128 x) {
        if (scaled[j]) _mm_storel_epi64(reinterpret_cast<__m128i*>(positions[j] + i), ScaleFour(lanes[j], x, times));
    };
    const std::size_t fours = vars / 4 * 4;
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
        const float* r0 = values + i * vars;
        const float *r1 = r0 + vars, *r2 = r1 + vars, *r3 = r2 + vars;
        std::size_t j = 0;
        for (; j < fours; j += 4) {
            __m128 a = _mm_loadu_ps(r0 + j), b = _mm_loadu_ps(r1 + j), c = _mm_loadu_ps(r2 + j), d = _mm_loadu_ps(r3 + j);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            store(j, i, a);
            store(j + 1, i, b);
            store(j + 2, i, c);
            store(j + 3, i, d);
        }
        for (; j < vars; ++j) store(j, i, _mm_setr_ps(r0[j], r1[j], r2[j], r3[j]));
    }
    for (; i < end; ++i)
        for (std::size_t j = 0; j < vars; ++j)
            if (scaled[j])
                positions[j][i] = static_cast<std::int16_t>(
                    _mm_cvtsi128_si32(ScaleFour(lanes[j], _mm_set1_ps(values[i * vars + j]), times)));
}
#endif

// The ranges of the n cases x vars values, each range of cases taken apart and the ranges
// joined in case order.
ColumnRanges RangesOfRows(const std::vector<std::size_t>& begins, std::size_t vars, const float* values) {
    std::vector<ColumnRanges> shares(begins.size() - 1, ColumnRanges(vars));
    RunRanges(begins, [&](std::size_t r, std::size_t begin, std::size_t end) {
        for (std::size_t c = begin; c < end; ++c) shares[r].Take(values + c * vars);
    });
    ColumnRanges all(vars);
    for (const ColumnRanges& share : shares) all.Join(share);
    return all;
}

}  // namespace

int ScaleColumnsToPositions(int v, int scale, int n, const int* variableFlags, const float* values,
                            std::int16_t* const* positions, std::vector<double>& minimums,
                            std::vector<double>& maximums, int missingTreatment, const ColumnRanges* known) {
    using Column = ScaledColumn;
    const std::size_t vars = static_cast<std::size_t>(std::max(v, 0));
    const std::vector<std::size_t> begins = SplitCases(static_cast<std::size_t>(std::max(n, 0)));
    std::vector<Column> columns;
    std::vector<std::size_t> scaled;
    try {
        minimums.assign(vars, 0.0);
        maximums.assign(vars, 0.0);
        columns.resize(vars);
        for (std::size_t j = 0; j < vars; ++j)
            if (!variableFlags || variableFlags[j] == 1) scaled.push_back(j);
        const bool rangesKnown = known && known->Width() == vars;
        const ColumnRanges found = rangesKnown ? ColumnRanges() : RangesOfRows(begins, vars, values);
        const ColumnRanges& ranges = rangesKnown ? *known : found;
        for (const std::size_t j : scaled)
            if (ranges.Count(j) > 0)
                columns[j].lo = ranges.Lowest(j), columns[j].hi = ranges.Highest(j), columns[j].count = ranges.Count(j);
    } catch (const std::bad_alloc&) {
        minimums.clear();
        maximums.clear();
        return 0;
    }
    // The mean that stands in for a missing value is summed case after case, so that its
    // position is the same on a machine of any number of processors.
    if (missingTreatment == 3)
        for (int i = 0; i < n; ++i) {
            const float* row = values + static_cast<std::size_t>(i) * vars;
            for (const std::size_t j : scaled)
                if (IsValidValue(row[j])) columns[j].sum += row[j];
        }
    for (const std::size_t j : scaled) {
        Column& c = columns[j];
        if (c.count == 0) c.lo = c.hi = 0;
        minimums[j] = c.lo;
        maximums[j] = c.hi;
        // A missing value is never scaled as a number: only the mean stands in for it.
        if (missingTreatment == 3 && c.count > 0) c.missing = ScaledPosition(c, c.sum / static_cast<double>(c.count), scale);
    }
#if defined(__SSE2__)
    std::vector<ScaledLanes> lanes(vars);
    std::vector<std::uint8_t> isScaled(vars, 0);
    for (const std::size_t j : scaled) lanes[j] = LanesOf(columns[j], scale), isScaled[j] = 1;
    RunRanges(begins, [&](std::size_t, std::size_t begin, std::size_t end) {
        ScaleRows(values, vars, begin, end, lanes, isScaled, scale, positions);
    });
#else
    RunRanges(begins, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            for (const std::size_t j : scaled) {
                const float x = values[i * vars + j];
                positions[j][i] = IsValidValue(x) ? ScaledPosition(columns[j], x, scale) : columns[j].missing;
            }
    });
#endif
    return 1;
}

ScaleEntry PositionRange(int n, const std::int16_t* positions, const std::uint8_t* caseFlags) {
    // Without branches, so that the loop runs on whole vectors of cases: a case left out stands
    // for the starting values, which change neither end. The flags make a mask of the position's
    // bits, all set or none, so that half the cases left out cost no mispredicted jumps either.
    constexpr std::int16_t kLowStart = 32666, kHighStart = 0;
    std::int16_t lo = kLowStart, hi = kHighStart;
    auto take = [&](std::int16_t p, bool counted) {
        const auto in = static_cast<std::int16_t>(-static_cast<int>(counted));
        lo = std::min(lo, static_cast<std::int16_t>((p & in) | (kLowStart & ~in)));
        hi = std::max(hi, static_cast<std::int16_t>(p & in));
    };
    if (caseFlags)
        for (int i = 0; i < n; ++i) take(positions[i], (caseFlags[i] != 0) & (positions[i] >= 0));
    else
        for (int i = 0; i < n; ++i) take(positions[i], positions[i] >= 0);
    return {hi - lo, lo};
}

int PositionToPixel(int caseIndex, const std::int16_t* positions, int cellSize, int margin, int range) {
    return margin + Offset(positions[caseIndex], 0, cellSize, margin, range);
}

void PositionsToPixels(int n, int* out, const std::int16_t* positions, int cellSize, int margin, int range,
                       int minimum) {
    const OffsetTable offset(minimum, cellSize, margin, range, n);
    if (const int* table = offset.Table()) {
        // Without jumps and with nothing read again from memory the stores might have changed:
        // a missing position reads the first entry and takes the mark instead.
        // Many cases are shared out in ranges among threads.
        RunRanges(SplitCases(static_cast<std::size_t>(n), CaseThreads(), kCasesPerLightThread), [=](std::size_t, std::size_t begin, std::size_t end) {
            int* __restrict pixels = out;
            for (std::size_t i = begin; i < end; ++i) {
                const int p = positions[i];
                const int at = margin + table[p < 0 ? 0 : p];
                pixels[i] = p < 0 ? kMissingPosition : at;
            }
        });
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = positions[i] < 0 ? kMissingPosition : margin + offset(positions[i]);
}

void PositionsToPixels(std::span<const int> cases, int* out, const std::int16_t* positions, int cellSize, int margin,
                       int range, int minimum) {
    const OffsetTable offset(minimum, cellSize, margin, range, static_cast<int>(cases.size()));
    // Each listed case writes its own entry: many are shared out in ranges among threads.
    RunRanges(SplitCases(cases.size(), CaseThreads(), kCasesPerLightThread), [&](std::size_t, std::size_t begin, std::size_t end) {
        for (const int i : cases.subspan(begin, end - begin)) out[i] = positions[i] < 0 ? kMissingPosition : margin + offset(positions[i]);
    });
}

int CasePixelInCell(const MatrixCells& m, int caseIndex, int cellColumn, int cellRow, Point& out) {
    if (caseIndex < 0 || (m.active && !m.active[caseIndex])) return 0;
    const CellPoint p = CellPixels(m, cellColumn, cellRow, 1).Of(caseIndex);
    if (p.shown) out = p.pixel;
    return p.shown ? 1 : 0;
}

namespace {

// The positions a scale puts inside [from, to) of the screen, pixel = base + sign * offset, when
// they make one run (empty: first > last); nothing when they do not.
struct PositionRun {
    int first = 0, last = -1;
};
std::optional<PositionRun> PositionsInside(const OffsetTable& offsets, int base, int sign, int from, int to) {
    PositionRun run;
    bool found = false;
    for (int p = 0; p < kPositionCount; ++p) {
        const int pixel = base + sign * offsets(p);
        if (pixel < from || pixel >= to) continue;
        if (!found) run.first = p;
        else if (run.last != p - 1) return std::nullopt;
        run.last = p;
        found = true;
    }
    return run;
}

// Below this many cases each case's pixels are worked out one by one.
constexpr int kRunsFromCases = 4096;

// The brush's test of the cases [begin, end) whose positions lie in the runs (x0..x1, y0..y1):
// their states and group codes changed, the count of those inside returned. A block of cases at
// a time, first whether each is inside, then its state: loops of one width each, told apart
// from the arrays they write and without jumps (most cases keep their state), that the compiler
// runs on whole vectors of cases. active null: every case shown.
int BrushRange(const std::int16_t* __restrict xs, const std::int16_t* __restrict ys, const std::uint8_t* __restrict active,
               std::uint8_t* __restrict states, std::uint8_t* __restrict groupCodes, std::size_t begin, std::size_t end,
               std::int16_t x0, std::int16_t x1, std::int16_t y0, std::int16_t y1, std::uint8_t group) {
    constexpr std::size_t kBlock = 256;
    std::uint8_t inside[kBlock];
    int counted = 0;
    for (std::size_t b = begin; b < end; b += kBlock) {
        const std::size_t m = std::min(kBlock, end - b);
        const std::int16_t* x = xs + b;
        const std::int16_t* y = ys + b;
        for (std::size_t k = 0; k < m; ++k)
            inside[k] = static_cast<std::uint8_t>((x[k] >= x0) & (x[k] <= x1) & (y[k] >= y0) & (y[k] <= y1));
        if (active)
            for (std::size_t k = 0; k < m; ++k) inside[k] &= static_cast<std::uint8_t>(active[b + k] != 0);
        std::uint8_t* s = states + b;
        std::uint8_t* g = groupCodes + b;
        unsigned blockCount = 0;
        for (std::size_t k = 0; k < m; ++k) {
            // All set or none: the masks of the flags.
            const auto in = static_cast<std::uint8_t>(0 - inside[k]);
            const std::uint8_t was = s[k], code = g[k];
            const auto enters = static_cast<std::uint8_t>(
                in & (0 - static_cast<std::uint8_t>(((was == kGroupBrushed) & (code != group)) | (was == kNotBrushed))));
            const auto leaves = static_cast<std::uint8_t>(~in & (0 - static_cast<std::uint8_t>(was == kBrushed)));
            s[k] = static_cast<std::uint8_t>((was & ~(enters | leaves)) | (kEnteredBrush & enters) | (kLeftBrush & leaves));
            g[k] = static_cast<std::uint8_t>((code & ~enters) | (group & enters));
            blockCount += inside[k];
        }
        counted += static_cast<int>(blockCount);
    }
    return counted;
}

}  // namespace

int BrushCellPoints(const MatrixCells& m, int n, int cellColumn, int cellRow, const Rect& brush,
                    std::uint8_t* states, std::uint8_t* groupCodes, int currentGroup) {
    int inside = 0;
    const auto group = static_cast<std::uint8_t>(currentGroup);
    if (n <= 0) return 0;
    const CellPixels pixels(m, cellColumn, cellRow, n);
    // The pixels rise with the positions: the brush holds the cases whose positions lie in a run
    // on each scale, compared without working out their pixels.
    std::optional<PositionRun> across, down;
    if (n >= kRunsFromCases) {
        across = PositionsInside(pixels.Across(), pixels.Left(), 1, brush.left, brush.right);
        down = PositionsInside(pixels.Down(), pixels.Bottom(), -1, brush.top, brush.bottom);
    }
    if (across && down) {
        const std::int16_t* xs = m.positions[pixels.ColumnVar()];
        const std::int16_t* ys = m.positions[pixels.RowVar()];
        const int x0 = across->first, x1 = across->last, y0 = down->first, y1 = down->last;
        const std::uint8_t* active = m.active;
        // Each case's step reads and writes only its own entries: ranges of cases on threads,
        // their counts added.
        const std::vector<std::size_t> begins = SplitCases(static_cast<std::size_t>(n), CaseThreads(), kCasesPerLightThread);
        std::vector<int> insideOf(begins.size() - 1, 0);
        RunRanges(begins, [&insideOf, xs, ys, x0, x1, y0, y1, states, groupCodes, group, active](
                              std::size_t r, std::size_t begin, std::size_t end) {
            // The runs lie within the positions 0..32767.
            const auto at = [](int p) { return static_cast<std::int16_t>(p); };
            insideOf[r] = BrushRange(xs, ys, active, states, groupCodes, begin, end, at(x0), at(x1), at(y0), at(y1), group);
        });
        for (const int counted : insideOf) inside += counted;
        return inside;
    }
    for (int c = 0; c < n; ++c) {
        const CellPoint p = pixels.Of(c);
        const bool in = p.shown && p.pixel.x >= brush.left && p.pixel.x < brush.right && p.pixel.y >= brush.top &&
                        p.pixel.y < brush.bottom;
        if (in) {
            ++inside;
            if ((states[c] == kGroupBrushed && groupCodes[c] != group) || states[c] == kNotBrushed) {
                states[c] = kEnteredBrush;
                groupCodes[c] = group;
            }
        } else if (states[c] == kBrushed) {
            states[c] = kLeftBrush;
        }
    }
    return inside;
}

int FindNearestCase(const MatrixCells& m, int n, int mouseX, int mouseY, int cellColumn, int cellRow, bool useY,
                    const std::pair<int, int>* xBand, std::vector<std::int32_t>* cases, int& added) {
    added = 0;
    int best = 10000000, nearest = -1;
    Point nearestPixel;
    if (n <= 0) return nearest;
    const CellPixels pixels(m, cellColumn, cellRow, n);
    auto pixel = [&](int c, Point& at) {
        const CellPoint p = pixels.Of(c);
        if (!p.shown) return false;
        at = {p.pixel.x, useY ? p.pixel.y : mouseY};
        return true;
    };
    for (int c = 0; c < n; ++c) {
        Point at;
        if (!pixel(c, at)) continue;
        const int d = CityBlockDistance(at.x, at.y, mouseX, mouseY);
        if (d <= best) {
            best = d;
            nearest = c;
            nearestPixel = at;
        }
    }
    if (!cases || nearest < 0) return nearest;
    for (int c = 0; c < n; ++c) {
        Point at;
        if (!pixel(c, at)) continue;
        const bool take = xBand ? at.x > xBand->first && at.x <= xBand->second
                                : CityBlockDistance(at.x, at.y, nearestPixel.x, nearestPixel.y) <= best;
        if (take) {
            cases->push_back(c);
            ++added;
        }
    }
    return nearest;
}

long long SquaredDistance(int x1, int y1, int x2, int y2) {
    const long long dx = x1 - x2, dy = y1 - y2;
    return dx * dx + dy * dy;
}

int CityBlockDistance(int x1, int y1, int x2, int y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

Point NearestEdgeOffset(const Rect& r, Point p) {
    const int x = std::clamp(p.x, r.left, r.right), y = std::clamp(p.y, r.top, r.bottom);
    Point edge{x, y};
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) {
        // Inside: the nearest of the four sides.
        const int dl = x - r.left, dr = r.right - x, dt = y - r.top, db = r.bottom - y;
        const int d = std::min({dl, dr, dt, db});
        if (d == dl) edge.x = r.left;
        else if (d == dr) edge.x = r.right;
        else if (d == dt) edge.y = r.top;
        else edge.y = r.bottom;
    }
    return {p.x - edge.x, p.y - edge.y};
}

Rect SnapRectToPoint(const Rect& r, const Rect& frame, Point p) {
    const Point d = NearestEdgeOffset(r, p);
    Rect out{r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y};
    const int dx = std::max(frame.left - out.left, 0) - std::max(out.right - frame.right, 0);
    const int dy = std::max(frame.top - out.top, 0) - std::max(out.bottom - frame.bottom, 0);
    return {out.left + dx, out.top + dy, out.right + dx, out.bottom + dy};
}

Rect SnapRectEdges(const Rect& r, Point p) {
    Rect out = r;
    const bool withinY = p.y >= r.top - 1 && p.y <= r.bottom + 1;
    const bool withinX = p.x >= r.left - 1 && p.x <= r.right + 1;
    if (withinY && std::abs(p.x - r.left) <= 1) out.left = p.x;
    if (withinY && std::abs(p.x - r.right) <= 1) out.right = p.x;
    if (withinX && std::abs(p.y - r.top) <= 1) out.top = p.y;
    if (withinX && std::abs(p.y - r.bottom) <= 1) out.bottom = p.y;
    return out;
}

bool EqualIntervalOf(int n, double low, double high, double value, double& start, double& end) {
    if (n < 1 || !(high > low) || value < low || value > high) return false;
    const double width = (high - low) / n;
    const int part = std::min(static_cast<int>((value - low) / width), n - 1);
    start = low + part * width;
    end = part == n - 1 ? high + 1 : low + (part + 1) * width;
    return true;
}

std::pair<double, int> IntervalValue(double lowValue, double highValue, int lowPixel, int highPixel, int a, int d) {
    if (d <= 0 || a >= d) return {highValue, highPixel};
    const double t = static_cast<double>(a) / d;
    return {lowValue + (highValue - lowValue) * t, lowPixel + static_cast<int>((highPixel - lowPixel) * t)};
}

}  // namespace korva::gui
