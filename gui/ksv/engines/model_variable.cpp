/*
 * Keeps one variable of a linear model ready for prediction: its sorted lags, its mean and spread,
 * and a buffer of values computed past the data. Construction collects the lags and statistics
 * from the series; ResetBuffer then sizes the buffer from the current horizon, so the horizon has
 * to be set first. LaggedSum weights past values with a coefficient row and reads them through
 * Value, which falls back to the mean before the data and to the buffer after it. Requests that
 * cannot be met are reported to the host and answered with kNoValue.
 */
#include "gui/ksv/engines/model_variable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

namespace korva::ksv {

using korva::gui::kNoValue;

// The collection, the host and the series' value array are borrowed, not copied: they must outlive
// this object, and the array must not be reallocated meanwhile.
CModelVariable::CModelVariable(const CModelVarSpec& spec, const korva::gui::CSeriesArray& s, EngineHost& host)
    : IsInput(spec.isOutput == 0 ? 1 : 0),
      series(&s),
      which(spec.which),
      code(spec.code),
      par1(spec.par1),
      par2(spec.par2),
      par3(spec.par3),
      isPred(spec.isPred),
      host_(&host),
      own_(s.GetAt(spec.which)) {
    const korva::gui::CSeries* own = own_;
    length = std::max(own->length, 0);
    values_ = own->values.data();
    // A series may hold fewer values than its length: with length 10 and 8 values held, Value
    // answers kNoValue at 8 and 9.
    stored_ = static_cast<int>(std::min(own->values.size(), static_cast<size_t>(length)));
    // The points a back-transformation adds: differencing and seasonal differencing.
    reserved0 = own->diffOrder;
    reserved1 = own->seasonPeriod;
    reserved2 = own->seasonOrder;
    if (spec.maxLag > 0) AddLags(spec.minLag, spec.maxLag);
    double sum = 0.0, squares = 0.0;
    for (int t = 0; t < length; ++t) sum += own->GetValue(t);
    mean = length > 0 ? sum / length : 0.0;
    for (int t = 0; t < length; ++t) squares += (own->GetValue(t) - mean) * (own->GetValue(t) - mean);
    // The divisor is the full count, not the count less one: values 1 and 3 give mean 2 and sd 1.
    // An empty series gets zero for both.
    sd = length > 0 ? std::sqrt(squares / length) : 0.0;
    statsKnown = 1;
}

// Each lag goes in at its sorted place unless already there, so repeated calls merge: {1, 3} with
// 2..4 becomes {1, 2, 3, 4}. Negative lags are cut off at 0.
void CModelVariable::AddLags(int minLag, int maxLag) {
    for (int l = std::max(minLag, 0); l <= maxLag; ++l)
        if (!std::binary_search(lags.begin(), lags.end(), l)) lags.insert(std::upper_bound(lags.begin(), lags.end(), l), l);
}

double CModelVariable::ValueOutside(int t) const {
    if (t < 0) return statsKnown ? mean : kNoValue;
    return Computed(t);
}

void CModelVariable::Diagnose() const {
    char text[128];
    std::snprintf(text, sizeof text, "which=%d IsInput=%d max=%d isPred=%d", which, IsInput, mL, isPred);
    host_->ShowDiagnostic(text);
}

double CModelVariable::MissingComputed() const {
    Diagnose();
    return kNoValue;
}

long long CModelVariable::BufferLength() const {
    // Widening before the product keeps it from overflowing int. Reserved counts 1, 12 and 1 with
    // horizon 5 and length 100 give 1 + 12 + 5 + 100 = 118.
    const long long total = static_cast<long long>(reserved0) + static_cast<long long>(reserved1) * reserved2 +
                            static_cast<long long>(horizon) + length;
    return total < 0 || total > INT_MAX ? -1 : total;
}

bool CModelVariable::ResetBuffer(int start, int fromStart) {
    const long long size = BufferLength();
    if (size < 0) return false;
    try {
        buffer.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Positions before start take the known values, the rest are marked as not computed; a nonzero
    // fromStart marks them all. Between length and start, Value reads this same buffer, so an
    // entry there keeps what it held, or zero if the resize added it.
    for (long long t = 0; t < size; ++t)
        buffer[static_cast<size_t>(t)] = (t >= start || fromStart) ? kNotComputed : Value(static_cast<int>(t));
    return true;
}


double CModelVariable::LaggedSum(int row, int t, int lagCount) const {
    if (row < 0 || static_cast<size_t>(row) >= coefRows.size() || lagCount > NLAGS() || lagCount < 0) {
        char text[160];
        std::snprintf(text, sizeof text, "NL=%d NLAGS =%d which=%d IsInput=%d mL=%d isPred=%d", lagCount, NLAGS(), which,
                      IsInput, mL, isPred);
        host_->ShowDiagnostic(text);
        return kNoValue;
    }
    double sum = 0.0;
    const std::vector<double>& c = coefRows[static_cast<size_t>(row)];
    // A coefficient row shorter than lagCount ends the sum early, its absent terms counting as
    // zero. With lags {1, 2} and coefficients {0.5, 0.2}, row time 10 gives 0.5 * Value(9) + 0.2 *
    // Value(8).
    for (int j = 0; j < lagCount && static_cast<size_t>(j) < c.size(); ++j) sum += c[static_cast<size_t>(j)] * Value(t - lags[static_cast<size_t>(j)]);
    return sum;
}

}  // namespace korva::ksv
