// A time series of the windowed programs: float values by time index, a name, display
// attributes and the history of the transformations applied to it, so that results computed on
// the transformed values can be transformed back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korva::gui {

// A stored value of this magnitude or more is missing; kNoValue is written for "no value". The
// limit is the single-precision 1e36, so that the float code -1e36 of loaded series is missing.
inline constexpr double kMissingLimit = static_cast<double>(1e36f);
inline constexpr double kNoValue = -2e36;
inline bool IsValidValue(double x) { return x < kMissingLimit && x > -kMissingLimit; }

class CSeries {
public:
    // Value transformations y = f(scale x + shift).
    enum TransformCode { kNone = 0, kLog = 1, kExp = 2, kPower = 3, kSqrt = 4 };

    // kind 0 series over time, 1-3 spectral estimates, 4-5 correlation functions, 7 own x values.
    CSeries(int kind, int length);
    // A series of the given length and name without values.
    CSeries(int length, std::string name);

    int16_t kind = 0;
    int length = -1;
    int first = 0;
    int last = -1;
    int sourceLength = 0;           // remembered source length
    std::vector<float> values;      // by time index
    std::vector<float> xValues;     // kind 7
    float missingCode = static_cast<float>(kNoValue);
    const char* labelText = nullptr;  // packed case labels, not owned
    int displayFlag = 0;
    int nameWidth = 12;
    int visibleLength = 0;
    std::string name;
    uint32_t colour = 0;
    int16_t lineWidth = 1;
    int16_t lineStyle = -1;
    int16_t symbolKind = 0;
    int zoomLevel = 0;
    int zoomFirst = 0;
    int zoomLast = 0;
    int zoomLength = 0;
    int computedFrom = 0;  // number of values a result was computed from
    int option = 1;
    int count2 = 0;        // values reserved
    std::vector<std::string> labels;

    // Recorded transformations.
    int transform = kNone;
    double scale = 1.0;
    double shift = 0.0;
    double power = 1.0;
    std::vector<double> diffFirst;    // first value removed by each differencing pass
    std::vector<double> seasonFirst;  // first period x order values of seasonal differencing
    int diffOrder = 0;
    int seasonOrder = 0;
    int seasonPeriod = 0;
    int lengthChange = 0;

    bool HasValues() const { return !values.empty(); }
    // The name as titles and captions show it: without the blanks that pad it to its width.
    std::string ShownName() const;
    // Value i, or -2e36 when the series has no values or i is out of range.
    double GetValue(int i) const;
    // Largest / smallest valid value; -2e36 / 2e36 when none.
    double GetMax() const;
    double GetMin() const;

    // 1; -1 ln of a non-positive argument, -2 square root of a negative one, 2 exp above 87.
    int Transform(int type, const double params[3]);
    // 1, or -1 when the inverse of exp meets a non-positive value.
    int Untransform();
    void Difference(int count);
    // Undoes the differencing recorded in source (or in this series when source is null).
    void Integrate(const CSeries* source);
    void SeasonalDifference(int period, int order);
    void SeasonalIntegrate(const CSeries* source);
    // Transform, then differences of the given order, then seasonal differences; 1 or -1.
    int PrepareModel(int type, const double params[3], int diffCount, int order, int period);
    // Undoes the recorded transformations; the result of the inverse value transformation.
    int ResetModel();
    // Takes over the recorded transformations of other.
    void CopyModel(const CSeries& other);
    // last, length, first, values (zeroed when absent), the name and pure blue; 0 without memory.
    int Setup(int first, int last, int option, const std::string* name);
    // x[j] += x[j - lag] for j from lag on, in order.
    void IntegrateLag(int lag);
    void SetLabel(int i, std::string text);
    std::string GetLabel(int i) const;
    // Q = N (N + 2) sum r[k]^2 / (N - k) over k = 1..lags after r[0..lags] received the auto-
    // (or cross-) correlations; -2e36 when they cannot be formed. With other, the cross-
    // correlations and N are those of the two series' common valid span.
    double LjungBox(int lags, float* r, const CSeries* other = nullptr) const;
    // count values -2e36 in front; first and last move with them.
    void PadFront(int count);

private:
    void SetLength(int newLength);
};

// The cases both series measure: from the later of their first valid values to the earlier of
// their last ones, among the cases the two share; count 0 when they meet nowhere. Their
// correlations are taken there, as R's ccf takes the times both series cover.
struct SeriesSpan {
    int start = 0;
    int count = 0;
};
SeriesSpan CommonValidSpan(const CSeries& x, const CSeries& y);

}  // namespace korva::gui
