// Histogram cells: bins, moments, scaling and drawing.
#include "gui/shared/drawing/histogram_cell.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "gui/shared/drawing/positions.h"
#include "gui/shared/drawing/scales_axes.h"
#include "gui/shared/drawing/symbols_colours.h"

namespace korva::gui {
namespace {

// Turns ascending values into a histogram cell and offers the same equal-width binning without
// drawing. DrawHistogramCell drops values that do not count, bins the rest, works out moments,
// curve peak and dot columns, and reduces them to one vertical maximum B before any pixel row is
// computed. Bars, label, dots, curve and legend are then drawn in that order. BinCounts compares
// with the edges exactly and needs ascending input; EqualBins allows a small tolerance and takes
// any order. The range in g_stdRange outlives a call and affects just the legend's deviation.
struct StdRange {
    bool set = false;
    double a = 0, b = 0;
};
StdRange g_stdRange;

// Edges 0..k of k equal bins over the ascending values. A zero width is widened a little and
// the bins share the widened width, so that a constant fills the first bin, a bar as wide as
// any other, not a line at the cell's edge.
std::vector<double> BinEdges(double first, double last, int k) {
    std::vector<double> e(static_cast<std::size_t>(k) + 1);
    // The added 1 keeps the width above zero for a constant 0; a constant 5 gets the range 5 to
    // 5.000006.
    if (last == first) last = first + (std::fabs(first) + 1) * 0.000001;
    const double r = last - first;
    for (int i = 0; i < k; ++i) e[static_cast<std::size_t>(i)] = first + i * r / k;
    // Stored as given, since first + k * r / k could round to slightly beside the largest value.
    e[static_cast<std::size_t>(k)] = last;
    return e;
}

// Bin i holds (edge i, edge i + 1], the first bin also its lower edge.
std::vector<int> BinCounts(std::span<const float> x, const std::vector<double>& edges) {
    const int k = static_cast<int>(edges.size()) - 1;
    std::vector<int> counts(static_cast<std::size_t>(k), 0);
    // The bin moves forward only, so one pass serves all values, but they must ascend. The walk
    // stops at k - 1, so a value past the last edge still lands in the last bin.
    int bin = 0;
    for (float v : x) {
        while (bin < k - 1 && edges[static_cast<std::size_t>(bin) + 1] < v) ++bin;
        ++counts[static_cast<std::size_t>(bin)];
    }
    return counts;
}

// The edges read at the whole positions they round to, as a datum on one was rounded.
std::vector<double> WholeEdges(std::vector<double> edges) {
    for (double& e : edges) e = std::floor(e + 0.5);
    return edges;
}

std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

constexpr int kLegendGap = 2;  // between a legend kept above the bars and the tallest of them

}  // namespace

double NormalDensity(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * M_PI); }

// Stays in force for all later cells until ClearStdRange.
void SetStdRange(double a, double b) { g_stdRange = {true, a, b}; }
void ClearStdRange() { g_stdRange = {}; }

EqualBins::EqualBins(double smallest, double largest, int k)
    : k_(std::max(k, 1)), edges_(BinEdges(smallest, largest, std::max(k, 1))) {
    width_ = (edges_.back() - edges_.front()) / k_;
    // The tolerance is the larger of a sliver of the bin width and a few float roundings at the
    // range's larger end. For 1.6 to 5.1 in 7 bins that is about 0.0000024, enough for a float 4.6
    // to count as on the edge 4.6.
    fuzz_ = std::max(1e-7 * width_, 4 * static_cast<double>(std::numeric_limits<float>::epsilon()) *
                                        std::max(std::fabs(edges_.front()), std::fabs(edges_.back())));
}

int EqualBins::Of(double v) const {
    // The division gives a first guess that the two walks correct against the real edges. With 7
    // bins from 1.6 to 5.1, 4.6 gives ceil(6) - 1 = 5, the bin below its edge; the smallest value
    // gives -1 and is clamped to 0.
    int bin = std::clamp(static_cast<int>(std::ceil((v - edges_.front()) / width_)) - 1, 0, k_ - 1);
    while (bin > 0 && v <= edges_[static_cast<std::size_t>(bin)] + fuzz_) --bin;
    while (bin < k_ - 1 && v > edges_[static_cast<std::size_t>(bin) + 1] + fuzz_) ++bin;
    return bin;
}

int EqualBins::OfFrom(double v, int from) const {
    // The walk goes upwards only: a value that lies below bin `from` is still reported in `from`.
    int bin = std::clamp(from, 0, k_ - 1);
    while (bin < k_ - 1 && v > edges_[static_cast<std::size_t>(bin) + 1] + fuzz_) ++bin;
    return bin;
}

std::vector<int> EqualBinCounts(std::span<const float> values, int k) {
    std::vector<int> counts(static_cast<std::size_t>(std::max(k, 1)), 0);
    // Must come before the minimum and maximum are read, as an empty span has neither.
    if (values.empty()) return counts;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const EqualBins bins(*low, *high, k);
    for (const float value : values) ++counts[static_cast<std::size_t>(bins.Of(value))];
    return counts;
}

float FullestBinShare(int n, const float* values, int k) {
    if (n < 2 || !values) return 0;
    const std::span<const float> x(values, static_cast<std::size_t>(n));
    // The ends are taken as smallest and largest, so unsorted values give wrong bins. For 1, 2, 2,
    // 3, 10 in 3 bins the edges are 1, 4, 7, 10, the counts 4, 0, 1 and the share 0.8.
    const std::vector<int> counts = BinCounts(x, BinEdges(x.front(), x.back(), std::max(k, 1)));
    return static_cast<float>(*std::max_element(counts.begin(), counts.end())) / static_cast<float>(n);
}

float DrawHistogramCell(Dc& dc, int n, const float* values, const std::uint8_t* active, const int* caseNumbers,
                        const HistogramOptions& o, int left, int top, int right, int bottom, HistogramScale* scale) {
    if (scale) *scale = HistogramScale{};  // nothing drawn, no scale
    // The flags are indexed by case number, not by i, and apply only when both arrays are given. A
    // NaN fails the comparison and is left out too.
    auto counted = [&](int i) { return !(active && caseNumbers && !active[caseNumbers[i]]) && std::fabs(values[i]) < 1e36f; };
    // The values are taken as they are when all count; else the ones that count are copied.
    std::span<const float> x(values, static_cast<std::size_t>(std::max(n, 0)));
    std::vector<float> kept;
    // Becomes the index of the first value that does not count, or n when all do.
    int leftOut = 0;
    // Values that count by themselves are passed over a block at a time, without a jump per value.
    if (!(active && caseNumbers)) {
        constexpr int kBlock = 256;
        for (; leftOut + kBlock <= n; leftOut += kBlock) {
            bool all = true;
            for (int i = leftOut; i < leftOut + kBlock; ++i) all &= std::fabs(values[i]) < 1e36f;
            // The failing value is somewhere in this block; the loop below finds it, and also
            // checks the tail shorter than a block.
            if (!all) break;
        }
    }
    while (leftOut < n && counted(leftOut)) ++leftOut;
    // The values before leftOut are known to count and are copied whole; the one at leftOut is
    // skipped. x then views kept, which has to live as long as x.
    if (leftOut < n) {
        kept.reserve(static_cast<std::size_t>(n));
        kept.assign(values, values + leftOut);
        for (int i = leftOut + 1; i < n; ++i)
            if (counted(i)) kept.push_back(values[i]);
        x = kept;
    }
    const int m = static_cast<int>(x.size());
    if (m < 1) return 0;  // one value is a bar holding every case, as a constant is
    const int k = std::max(o.bins, 1);
    // r is 0 for a constant, while span below uses the widened edges and is not; divisions by r
    // therefore depend on densityPossible.
    const double a = x.front(), last = x.back(), r = last - a;
    const std::vector<double> edges = BinEdges(a, last, k);
    // Supplied counts must number k, after the clamp to at least 1. They replace the bars' counts
    // alone: moments, dots and m still come from x.
    const std::vector<int> counts = o.binCounts ? std::vector<int>(o.binCounts, o.binCounts + k)
                                                : BinCounts(x, o.wholePositions ? WholeEdges(edges) : edges);
    const double span = edges.back() - edges.front();
    const int W = right - left;
    const bool bars = o.histogram || o.normalDensity;

    // Moments.
    double mean = 0, deviation = 0, skew = 0, kurt = 0, sampleDeviation = 0;
    bool densityPossible = false, legend = false;
    if (o.normalDensity || o.statistics) {
        double sum = 0, squares = 0;
        for (float v : x) {
            sum += v;
            squares += static_cast<double>(v) * v;
        }
        mean = sum / m;
        const double variance = squares / m - mean * mean;
        // Rounding can leave the variance of nearly equal values slightly negative, which would
        // make the root NaN.
        deviation = variance > 0 ? std::sqrt(variance) : 0;
        densityPossible = variance > 0 && r > 0 && W > 0;
        // The divisors m - 2 and m - 3 below need at least four values.
        if (o.statistics && variance > 0 && m >= 4) {
            double s2 = 0, s3 = 0, s4 = 0;
            for (float v : x) {
                const double d = v - mean;
                s2 += d * d;
                s3 += d * d * d;
                s4 += d * d * d * d;
            }
            const double sv = s2 / (m - 1);
            sampleDeviation = std::sqrt(sv);
            if (sv != 0) {
                skew = s3 / (m - 2) / (sv * sampleDeviation);
                kurt = s4 / (m - 3) / (sv * sv) - 3;
            }
            legend = sampleDeviation > 0;
            // The curve then uses the deviation shown in the legend, with divisor m - 1; without a
            // legend it keeps the one with divisor m.
            if (legend) deviation = sampleDeviation;
        }
    }
    const bool density = o.normalDensity && densityPossible;
    double step = 0, peak = 0;
    bool passedLast = false;
    if (density) {
        step = 0.02 * deviation;
        // Keeps curve points at least about two pixels apart. With W = 200 and a range of 4
        // deviations, 0.02 deviations is 1 pixel, so the step becomes r / 99.5.
        if (W * step / r < 2.01) step = r / (W / 2.01);
        double v = a;
        // Samples the same points as the curve loop further down, so B covers what is drawn. The
        // two loops must keep the same start, step and end.
        for (; v <= last; v += step) peak = std::max(peak, NormalDensity((v - mean) / deviation));
        passedLast = v - step < last;
        if (passedLast) peak = std::max(peak, NormalDensity((last - mean) / deviation));
    }

    // Dot columns inside 0..W only.
    std::vector<int> dots;
    int dotMax = 0;
    if (o.dotPlot && W >= 0) {
        dots.assign(static_cast<std::size_t>(W) + 1, 0);
        for (float v : x) {
            const double column = (v - edges.front()) / span * W + 0.5;
            // There are W + 1 columns, both cell edges included; the 0.5 rounds to the nearest
            // one.
            if (column >= 0 && column < W + 1.0) ++dots[static_cast<std::size_t>(column)];
        }
        dotMax = *std::max_element(dots.begin(), dots.end());
    }

    const auto fullestBin = std::max_element(counts.begin(), counts.end());
    const int rawMax = *fullestBin;
    // Possible only with supplied counts that are all zero. Nothing on dc has been changed yet, so
    // nothing needs restoring.
    if (rawMax == 0) return 0;
    const double binWidth = span / k;
    const double dotScale = density && deviation != 0 && r / m / deviation != 0 ? r / m / deviation : 1;
    // With a curve, counts become densities per standard deviation, the unit of NormalDensity. 20
    // of 200 values in a bin 9.9 wide with deviation 28.9 give 0.1 / 9.9 * 28.9, about 0.29,
    // against a curve peak near 0.40.
    auto converted = [&](int c) { return density ? (static_cast<double>(c) / m) / binWidth * deviation : c; };
    double B = converted(rawMax);
    const double dotTall = density ? static_cast<double>(dotMax) / m / dotScale : dotMax;
    // Without bars the dots set the scale even when they are lower than the fullest bin.
    if (o.dotPlot && (dotTall > B || !bars)) B = dotTall;
    if (density && peak > B) B = peak;
    if (!(B > 0)) B = 1;
    const int resultCount = o.dotPlot && (dotMax > rawMax || !bars) ? dotMax : rawMax;

    char label[64];
    std::snprintf(label, sizeof label, "%.4f", static_cast<double>(rawMax) / m);
    // Selected before any text is measured, since the extents below depend on the font.
    const korva::ui::LogFont previousFont = dc.select_font(CreatePlotFont(nullptr, o.fontHeight));
    std::vector<std::string> legendLines;
    if (legend) {
        legendLines = {Formatted("Skew=%.3f", skew), Formatted("Kurt=%.3f", kurt)};
        int c = std::clamp(k, 3, 12);
        // Drops the Std line for few values in many bins: 4 values in 8 bins give c = 2 and no
        // line, 5 values give c = 3 and keep it.
        if (m < c) c = m - 2;
        const double toData = g_stdRange.set ? (g_stdRange.b - g_stdRange.a) / kPositionScale : 1.0;
        if (c >= 3) legendLines.push_back(Formatted("Std=%.3g", sampleDeviation * toData));
    }
    const int lineHeight = dc.text_extent("Ag").cy;
    const int legendHeight = 1 + static_cast<int>(legendLines.size()) * lineHeight;
    int H = bottom - top, lineOffset = 1;
    bool writeLabel = false;
    if (legend && o.legendAboveBars) {
        // The legend has its own band, so the fullest bar's share is written below it as well.
        H -= legendHeight + kLegendGap;
        if (FitTextLines(dc, H, lineOffset)) {
            H -= lineOffset;
            writeLabel = true;
        }
    } else if (legend) {
        // Here the legend is written over the bars' rows, and the fullest bar's share is left out.
        H -= 2;
    } else if (FitTextLines(dc, bottom - top, lineOffset)) {
        H -= lineOffset;
        writeLabel = true;
    } else {
        H -= 2;
    }
    H = std::max(H, 0);  // a cell lower than its legend draws flat bars, never upside down
    if (scale) {
        // The top row stands for B: counts, or densities that are shares per bin width.
        scale->top = bottom - H;
        // Undoes the conversion in converted, so the share is a fraction of the m values in both
        // forms.
        scale->share = static_cast<float>(density ? B * binWidth / deviation : B / m);
    }
    std::vector<int> pixelEdges(static_cast<std::size_t>(k) + 1);
    for (int i = 0; i < k; ++i)
        pixelEdges[static_cast<std::size_t>(i)] = left + BoundedPixel((edges[static_cast<std::size_t>(i)] - edges[0]) / span * W);
    // The outer edges are pinned to the cell, so rounding leaves no gap there; neighbouring bars
    // share one pixel edge.
    pixelEdges[0] = left;
    pixelEdges[static_cast<std::size_t>(k)] = right;
    auto barTop = [&](int bin) { return bottom - BoundedPixel(H * converted(counts[static_cast<std::size_t>(bin)]) / B); };

    if (bars)
        for (int i = 0; i < k; ++i)
            if (counts[static_cast<std::size_t>(i)] > 0)
                DrawFilledRect(dc, 1, pixelEdges[static_cast<std::size_t>(i)], barTop(i), pixelEdges[static_cast<std::size_t>(i) + 1],
                               bottom, 1, o.penColor, o.fillColor);
    const ColorRef previousText = dc.set_text_color(o.textColor);
    const int previousMode = dc.set_bk_mode(korva::ui::kTransparent);
    std::vector<korva::ui::Point> curve;
    if (density) {
        auto row = [&](double v) { return bottom - BoundedPixel(NormalDensity((v - mean) / deviation) * H / B + 0.25); };
        for (double v = a; v <= last; v += step) curve.push_back({left + BoundedPixel((v - a) / r * W), row(v)});
        // The steps seldom land on the largest value, so this point takes the curve to the cell's
        // right edge.
        if (passedLast) curve.push_back({right, row(last)});
    }
    // The same conversion as in dotTall, so the tallest column fits within H.
    const double dotFactor = density ? 1.0 / m / dotScale : 1.0;
    auto dotTop = [&](int p) { return bottom - BoundedPixel(dots[static_cast<std::size_t>(p)] * dotFactor / B * H); };
    if (writeLabel) {
        // Among equally full bins this is the leftmost.
        const int fullest = static_cast<int>(fullestBin - counts.begin());
        // Over the fullest bar, moved in from the cell's right edge when it would run past it,
        // and above the curve and the dots where they rise higher under it.
        const int width = dc.text_extent(label).cx;
        // This x is the label's left pixel and hides the span of values for the rest of the block.
        const int x = LabelInside(pixelEdges[static_cast<std::size_t>(fullest)], width, left, right);
        int under = barTop(fullest);
        for (const korva::ui::Point& p : curve)
            if (p.x >= x && p.x <= x + width) under = std::min(under, p.y);
        if (o.dotPlot)
            for (int p = std::max(x - left, 0); p <= std::min(x + width - left, W); ++p)
                if (dots[static_cast<std::size_t>(p)] > 0) under = std::min(under, dotTop(p));
        // Kept from rising above the cell's top, even if it then touches what is under it.
        dc.text_out(x, std::max(under - lineOffset, top), label);
    }
    if (o.dotPlot) {
        for (int p = 0; p <= W; ++p) {
            if (dots[static_cast<std::size_t>(p)] == 0) continue;
            dc.move_to(left + p, bottom);
            dc.line_to(left + p, dotTop(p));
        }
    }
    if (!curve.empty()) {
        korva::ui::SelectedPen pen(dc, {korva::ui::PenStyle::Solid, 1, 0});
        dc.move_to(curve.front().x, curve.front().y);
        for (std::size_t i = 1; i < curve.size(); ++i) dc.line_to(curve[i].x, curve[i].y);
    }
    if (legend) {
        // Legend lines longer than the cell is wide, or more than fit its height, are cut at its
        // edges.
        korva::ui::ClippedTo clip(dc, {left, top, right, bottom});
        for (std::size_t i = 0; i < legendLines.size(); ++i)
            dc.text_out(left, top + 1 + static_cast<int>(i) * lineHeight, legendLines[i]);
    }
    // Hands dc back with the caller's mode, colour and font; a new return after the font is
    // selected must do the same.
    dc.set_bk_mode(previousMode);
    dc.set_text_color(previousText);
    dc.select_font(previousFont);
    return static_cast<float>(resultCount) / static_cast<float>(m);
}

}  // namespace korva::gui
