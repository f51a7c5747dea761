// The histogram of one variable in a cell: equal-width bins, an optional fitted normal density,
// an optional dot plot (one stroke per pixel column), the share of the fullest bin and an
// optional legend of skewness, kurtosis and standard deviation.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/shared/drawing/drawing_names.h"

namespace korva::gui {

struct HistogramOptions {
    int bins = 10;  // below 1 counts as 1
    ColorRef fillColor = 0xC0C0C0, penColor = 0, textColor = 0;
    int fontHeight = 12;
    bool histogram = true;
    bool normalDensity = false;  // draws the bars too
    bool statistics = false;
    bool dotPlot = false;
    // The bars, dots and curve kept below the legend's lines, so that none is written over them;
    // the fullest bar's share then shows with the legend too.
    bool legendAboveBars = false;
    // The values are whole plot positions (0..32600) that stand for data values: an edge counts
    // at the position it rounds to, as a datum on it was rounded, so that a datum on an edge
    // falls in the bin below, as in data units.
    bool wholePositions = false;
    // When set, the bars' k counts made elsewhere (of the data's own values, whose positions the
    // values given stand for), in place of the counts of those values.
    const int* binCounts = nullptr;
};

// The vertical scale the bars were drawn to: 0 at the cell's bottom, share (of the values used)
// at the row top. A scale beside the cell reads it.
struct HistogramScale {
    int top = 0;
    float share = 0;
};

// The data's bin counts of a variable and what they were counted for.
struct HistogramBinCache {
    std::uint64_t activeHash = 0;  // the active cases and their sorted positions counted
    int bins = 0;
    std::vector<int> counts;  // empty: nothing counted yet
};

// Draws the n ascending values whose case (caseNumbers[i]) is active (active null: all) inside
// [left, right] x [top, bottom]. Values of magnitude 1e36 or more are left out. Returns the
// fullest bar (or dot column) as a share of the values used; 0, drawing nothing, without a
// value. scale, when given, receives the bars' scale of what was drawn.
float DrawHistogramCell(Dc& dc, int n, const float* values, const std::uint8_t* active, const int* caseNumbers,
                        const HistogramOptions& options, int left, int top, int right, int bottom,
                        HistogramScale* scale = nullptr);

double NormalDensity(double z);

// The data range (a at position 0, b at position 32600) that turns the legend's deviation of
// positions into data units. Until it is set the deviation is shown as given.
void SetStdRange(double a, double b);
void ClearStdRange();

// The counts of k equal bins from the smallest to the largest of the values (in any order), each
// (e[i], e[i+1]], the first also holding the smallest, as R's hist(x, breaks = seq(min(x),
// max(x), length.out = k + 1)); a value within its float's precision above an edge counts below
// it, as R's breaks have their fuzz. A constant fills the first bin.
std::vector<int> EqualBinCounts(std::span<const float> values, int k);

// Those k bins over [smallest, largest]: the bin a value falls in, by the rule above.
class EqualBins {
public:
    EqualBins(double smallest, double largest, int k);
    int Of(double v) const;
    // The same for a value known to lie in bin `from` or above (ascending values walk the bins).
    int OfFrom(double v, int from) const;
    int Count() const { return k_; }

private:
    int k_;
    std::vector<double> edges_;
    double width_, fuzz_;
};

// Share of the fullest of k equal bins between the first and the last of n ascending values.
float FullestBinShare(int n, const float* values, int k);

}  // namespace korva::gui
