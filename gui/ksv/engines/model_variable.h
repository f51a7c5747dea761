// The variables of a linear predicting model: their descriptions as the model command hands
// them over, and the model's own record of each, with its lags and its buffer of computed
// values by time index.
#pragma once

#include <string>
#include <vector>

#include "gui/ksv/engines/engine_host.h"
#include "gui/shared/series_array.h"

namespace korva::ksv {

struct CModelVarSpec {
    int which = -1;  // index of the series in the model's collection
    int code = 0;
    double par1 = 0.0, par2 = 0.0, par3 = 0.0;
    int minLag = 0;  // lags minLag..maxLag; none when maxLag <= 0
    int maxLag = 0;
    int extra1 = 0;  // matched with the series' reserved-point counts when merging
    int extra2 = 0;
    int isOutput = 0;  // 0: input (autoregressive terms), else output (moving-average terms)
    int isPred = 0;    // the predicted output
    std::string name;
};

// Marks a buffer position whose value is not computed yet.
inline constexpr double kNotComputed = -1e-42;

class CModelVariable {
public:
    CModelVariable(const CModelVarSpec& spec, const korva::gui::CSeriesArray& series, EngineHost& host);

    int IsInput = 1;
    const korva::gui::CSeriesArray* series = nullptr;
    int which = -1;
    int code = 0;
    double par1 = 0.0, par2 = 0.0, par3 = 0.0;
    int reserved0 = 0, reserved1 = 0, reserved2 = 0;
    int isPred = 0;
    int mL = 0;
    std::vector<int> lags;  // ascending, no repeats
    std::vector<std::vector<double>> coefRows;
    std::vector<double> buffer;
    int length = 0;
    int horizon = 0;
    double mean = 0.0;
    double sd = 0.0;
    int statsKnown = 0;

    int NLAGS() const { return static_cast<int>(lags.size()); }
    void AddLags(int minLag, int maxLag);

    // The series value inside the data, the mean before it, the computed value after it. Read
    // at every lag of every step of the fit: inline, from the series' own values.
    double Value(int t) const {
        if (t >= 0 && t < length) return t < stored_ ? static_cast<double>(values_[t]) : korva::gui::kNoValue;
        return ValueOutside(t);
    }
    // The buffer value; without a buffer (or outside it) the diagnostic and -2e36.
    double Computed(int t) const {
        if (t >= 0 && static_cast<size_t>(t) < buffer.size()) return buffer[static_cast<size_t>(t)];
        return MissingComputed();
    }
    // false when a buffer of that size cannot be held (then the old buffer stays).
    bool ResetBuffer(int start, int fromStart);
    void SetComputed(int t, double x) {
        if (t >= 0 && static_cast<size_t>(t) < buffer.size()) buffer[static_cast<size_t>(t)] = x;
    }
    // Sum over the first lagCount lags of coefficient row `row` times Value(t - lag); a count
    // past NLAGS (or a row that does not exist): the diagnostic and -2e36.
    double LaggedSum(int row, int t, int lagCount) const;

private:
    // Buffer length for the current horizon, or -1 when it does not fit.
    long long BufferLength() const;
    void Diagnose() const;
    double ValueOutside(int t) const;  // before the data or after it
    double MissingComputed() const;
    EngineHost* host_;
    const korva::gui::CSeries* own_;  // series `which` of the collection
    const float* values_ = nullptr;   // its values, stored_ of them held
    int stored_ = 0;
};

}  // namespace korva::ksv
