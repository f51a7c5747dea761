// Preparation, statistics and standardisation of the series an analysis runs on.
#include "gui/ksv/analysis/prepared_series.h"

#include <algorithm>
#include <cmath>

namespace korva::ksv {

// Reduces a series to numbers an analysis can use, and supplies the measures the commands test
// before they compute. Preparation copies the stretch between the outermost valid values and fills
// its gaps with the mean of the valid ones, leaving the source untouched and reporting the
// stretch's position so that results can be set back at their cases. The variation test and the
// standardisation share one mean and deviation, which take every value as a number and therefore
// belong after preparation. The other helpers pass over missing values themselves.
PreparedSeries PrepareSeriesForAnalysis(const gui::CSeries& source) {
    PreparedSeries out;
    const int n = std::min(source.length, static_cast<int>(source.values.size()));
    int j = -1, k = -1, missing = 0;
    for (int i = 0; i < n; ++i) {
        if (!gui::IsValidValue(source.values[static_cast<size_t>(i)])) {
            ++missing;
            continue;
        }
        if (j < 0) j = i;
        k = i;
    }
    if (j < 0) return out;
    // Only a gap inside the stretch is filled: the cases before and after it (the file's cases
    // that the series does not reach) leave a stretch as complete as a series of its length.
    const int inside = (k - j + 1) - static_cast<int>(std::count_if(source.values.begin() + j, source.values.begin() + k + 1,
                                                                     [](float v) { return gui::IsValidValue(v); }));
    // Filling needs a stretch of at least five cases. Valid values at cases 2 and 5 with a gap
    // between give k - j = 3 and are refused, while three values in a row without a gap pass.
    if (inside > 0 && k - j < 4) return out;
    auto series = std::make_unique<gui::CSeries>(0, k - j + 1);
    double sum = 0.0;
    int valid = 0;
    for (int i = j; i <= k; ++i) {
        const float v = source.values[static_cast<size_t>(i)];
        series->values[static_cast<size_t>(i - j)] = v;
        if (gui::IsValidValue(v)) sum += v, ++valid;
    }
    // At least the value at j is valid, so the divisor is never 0.
    const float mean = static_cast<float>(sum / valid);
    for (float& v : series->values)
        if (!gui::IsValidValue(v)) v = mean;
    // The count behind this prefix covers the whole source, so missing cases before or after the
    // stretch bring it on as well as filled gaps.
    series->name = missing > 0 ? "Demissed " + source.name : source.name;
    series->missingCode = source.missingCode;
    series->sourceLength = source.length;
    out.series = std::move(series);
    out.first = j;
    out.last = k;
    return out;
}

// Gaps inside the stretch count towards its length: missing, 1, missing, 3, missing gives 3.
int ValidStretchLength(const gui::CSeries& series, int n) {
    n = std::min({n, series.length, static_cast<int>(series.values.size())});
    int first = -1, last = -1;
    for (int i = 0; i < n; ++i)
        if (gui::IsValidValue(series.values[static_cast<size_t>(i)])) {
            if (first < 0) first = i;
            last = i;
        }
    return first < 0 ? 0 : last - first + 1;
}

BasicStats ComputeBasicStats(const float* values, int n) {
    BasicStats s;
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (!gui::IsValidValue(v)) continue;
        ++s.count;
        sum += v;
        squares += v * v;
        s.minimum = std::min(s.minimum, v);
        s.maximum = std::max(s.maximum, v);
    }
    if (s.count == 0) return s;
    s.mean = sum / s.count;
    if (s.count >= 2) {
        // Mean of the squares less the square of the mean: 1, 2, 3, 4 give 7.5 - 6.25 = 1.25.
        // Rounding can push this slightly below 0 for nearly equal values, hence the guard before
        // the root.
        const double var = squares / s.count - s.mean * s.mean;
        s.deviation = var > 0 ? std::sqrt(var) : 0.0;
    }
    return s;
}

// Missing values are dropped and not replaced, so a position in the result need not be the case
// number in the series.
std::vector<float> ValidValues(const gui::CSeries& series) {
    std::vector<float> out;
    const int n = std::min(series.length, static_cast<int>(series.values.size()));
    for (int i = 0; i < n; ++i)
        if (gui::IsValidValue(series.values[static_cast<size_t>(i)])) out.push_back(series.values[static_cast<size_t>(i)]);
    return out;
}

std::vector<std::string> SeriesNames(const gui::CSeriesArray& series) {
    std::vector<std::string> names;
    for (int i = 0; i < series.GetSize(); ++i) names.push_back(series.GetAt(i)->name);
    return names;
}

std::vector<int> SeriesLengths(const gui::CSeriesArray& series) {
    std::vector<int> lengths;
    for (int i = 0; i < series.GetSize(); ++i) lengths.push_back(series.GetAt(i)->length);
    return lengths;
}

namespace {

struct Spread {
    double mean = 0.0, deviation = 0.0;
};

// Missing codes are not skipped here, so the series must already have its gaps filled. The
// deviations are taken from the mean in a second pass, which loses less precision than subtracting
// large sums of squares.
Spread MeanAndDeviation(const gui::CSeries& series) {
    const int n = std::min(series.length, static_cast<int>(series.values.size()));
    Spread s;
    if (n < 1) return s;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += series.values[static_cast<size_t>(i)];
    s.mean = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = series.values[static_cast<size_t>(i)] - s.mean;
        squares += d * d;
    }
    s.deviation = std::sqrt(squares / n);
    return s;
}

// A deviation within rounding of the mean's size is none.
bool Varies(const Spread& s) { return s.deviation > 1e-12 * std::max(1.0, std::fabs(s.mean)); }

}  // namespace

bool HasVariation(const gui::CSeries& series) { return Varies(MeanAndDeviation(series)); }

// The values are overwritten in place, so callers pass a copy they own. Values 1 and 3 have mean 2
// and deviation 1 and become -1 and 1.
bool StandardiseSeries(gui::CSeries& series) {
    const Spread s = MeanAndDeviation(series);
    // A constant series has no scale to divide by.
    if (!Varies(s)) return false;
    const int n = std::min(series.length, static_cast<int>(series.values.size()));
    for (int i = 0; i < n; ++i)
        series.values[static_cast<size_t>(i)] = static_cast<float>((series.values[static_cast<size_t>(i)] - s.mean) / s.deviation);
    return true;
}

}  // namespace korva::ksv
