/*
 * Holds a series of single-precision values and carries it through a model and back. The forward
 * steps transform the values, difference them and difference them by season, each recording in the
 * series what its inverse needs; the inverses run in the opposite order and use up that record.
 * Missing values are marked by kNoValue, and length has to stay in step with the vector of values.
 * The Ljung-Box statistic of two series is taken over the stretch that CommonValidSpan finds for
 * both.
 */
#include "gui/shared/series.h"

#include <anacore/correlation.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/large_pages.h"

namespace korva::gui {

CSeries::CSeries(int kind_, int length_) : kind(static_cast<int16_t>(kind_)) {
    if (length_ > 0) {
        // Reserved before assign, which would allocate for itself if the capacity were too small.
        reserve_on_large_pages(values, static_cast<size_t>(length_));
        values.assign(static_cast<size_t>(length_), 0.0f);
        length = length_;
        last = length_ - 1;
        visibleLength = length_;
    }
}

// Sets a length but allocates no values, so GetValue answers kNoValue until SetLength or Setup
// creates them.
CSeries::CSeries(int length_, std::string name_) : length(length_), last(length_ - 1), visibleLength(length_), name(std::move(name_)) {}

// For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an
// empty text.
std::string CSeries::ShownName() const { return name.substr(0, name.find_last_not_of(' ') + 1); }

double CSeries::GetValue(int i) const {
    if (values.empty() || i < 0 || i >= length || static_cast<size_t>(i) >= values.size()) return kNoValue;
    return values[static_cast<size_t>(i)];
}

double CSeries::GetMax() const {
    double best = kNoValue;
    for (int i = 0; i < length; ++i) {
        const double x = GetValue(i);
        if (IsValidValue(x) && (best == kNoValue || x > best)) best = x;
    }
    return best;
}

// Starts from -kNoValue as the mark for "nothing found yet". A series without valid values
// therefore returns -kNoValue here, but kNoValue from GetMax.
double CSeries::GetMin() const {
    double best = -kNoValue;
    for (int i = 0; i < length; ++i) {
        const double x = GetValue(i);
        if (IsValidValue(x) && (best == -kNoValue || x < best)) best = x;
    }
    return best;
}

// Added places are filled with kNoValue; a negative length counts as 0.
void CSeries::SetLength(int newLength) {
    length = newLength < 0 ? 0 : newLength;
    values.resize(static_cast<size_t>(length), static_cast<float>(kNoValue));
}

// Applies the function to t = a x v + b and returns 1 on success. With kLog, a = 2 and b = 1, the
// value 3 gives t = 7 and is stored as about 1.946. Missing values stay as they are. Type kNone
// returns at once and keeps any transform recorded earlier.
int CSeries::Transform(int type, const double params[3]) {
    if (type == kNone) return 1;
    const long double a = params[0], b = params[1], p = params[2];
    // Worked on a copy, committed only when every value transformed: a failure leaves the series.
    std::vector<float> out(values);
    for (float& v : out) {
        if (!IsValidValue(v)) continue;
        const long double t = a * v + b;
        long double y = 0;
        switch (type) {
        case kLog:
            if (t <= 0) return -1;
            y = std::log(t);
            break;
        case kExp:
            // e^87 is about 6e37 and still fits a float, whose largest value is about 3.4e38; a
            // little above 88 it would overflow.
            if (t > 87) return 2;
            y = t < -87 ? 0 : std::exp(t);
            break;
        case kPower:
            if (t < 0 && p != std::floor(p)) return -2;
            y = std::pow(t, p);
            // Catches what the sign test lets through, such as 0 raised to a negative power.
            if (!std::isfinite(static_cast<double>(y))) return -2;
            break;
        case kSqrt:
            if (t < 0) return -2;
            y = std::sqrt(t);
            break;
        default: return 1;
        }
        v = static_cast<float>(y);
    }
    values = std::move(out);
    transform = type;
    scale = params[0];
    shift = params[1];
    power = params[2];
    return 1;
}

// Inverts the function, then the scaling: 1.946 under kLog gives 7 again, and (7 - 1) / 2 = 3. A
// return of -1 leaves the values and the recorded transform untouched.
int CSeries::Untransform() {
    if (transform == kNone) return 1;
    std::vector<float> out(values);
    for (float& v : out) {
        if (!IsValidValue(v)) continue;
        const double y = v;
        double r = 0;
        switch (transform) {
        case kLog: r = y > 87 ? kNoValue : (y < -87 ? 0 : std::exp(y)); break;
        case kExp:
            if (y <= 0) return -1;
            r = std::log(y);
            break;
        case kPower:
            // Power 0 turned the values into 1, so nothing can be recovered from them.
            if (power == 0 || (y < 0 && 1.0 / power != std::floor(1.0 / power))) return -1;
            r = std::pow(y, 1.0 / power);
            break;
        case kSqrt: r = y * y; break;
        default: r = y;
        }
        // A scale of 0 made t the same for all values, so the original is unknown and becomes
        // missing.
        if (r == kNoValue || !std::isfinite(r) || scale == 0) v = static_cast<float>(kNoValue);
        else v = static_cast<float>((r - shift) / scale);
    }
    values = std::move(out);
    transform = kNone;
    return 1;
}

// Replaces values by the steps between neighbours, keeping the first value of each pass in
// diffFirst. For 3, 5, 9, 15 and two passes it stores 3 and leaves 2, 4, 6, then stores 2 and
// leaves 2, 2.
void CSeries::Difference(int count) {
    if (count <= 0) return;
    // Only the passes a value is left for are made and recorded, so the length never goes negative.
    diffFirst.clear();
    int done = 0;
    for (; done < count && length > 0; ++done) {
        diffFirst.push_back(values[0]);
        for (int j = 0; j + 1 < length; ++j) values[static_cast<size_t>(j)] = values[static_cast<size_t>(j) + 1] - values[static_cast<size_t>(j)];
        SetLength(length - 1);
    }
    diffOrder = done;
    kind = 0;
    lengthChange -= done;
}

// Undoes the passes last to first, each adding one value: 2, 2 with start 2 gives 2, 4, 6, and
// with start 3 gives 3, 5, 9, 15. With a source, the order and starts come from it, while the
// values summed are this series' own and its own record stays.
void CSeries::Integrate(const CSeries* source) {
    const CSeries& from = source ? *source : *this;
    const int count = from.diffOrder;
    if (count <= 0) return;
    const std::vector<double> starts = from.diffFirst;
    for (int pass = count; pass >= 1; --pass) {
        const double a = static_cast<size_t>(pass - 1) < starts.size() ? starts[static_cast<size_t>(pass) - 1] : 0.0;
        const int old = length;
        SetLength(old + 1);
        double sum = a;
        for (int k = 0; k <= old; ++k) {
            // The old value must be read before the next line overwrites its slot; at k == old
            // there is none left to add.
            const double next = k < old ? sum + values[static_cast<size_t>(k)] : 0.0;
            values[static_cast<size_t>(k)] = static_cast<float>(sum);
            sum = next;
        }
    }
    if (!source) {
        diffOrder = 0;
        diffFirst.clear();
    }
    kind = 0;
    lengthChange += count;
}

// Subtracts the value one period earlier. With period 2, the series 1, 2, 4, 6, 9 stores 1, 2 and
// becomes 3, 4, 5. A pass needs length > period, so at least one value remains; seasonOrder
// records only the passes made.
void CSeries::SeasonalDifference(int period, int order) {
    if (period <= 0 || order <= 0) return;
    seasonFirst.assign(static_cast<size_t>(period) * static_cast<size_t>(order), 0.0);
    int done = 0;
    for (int pass = 0; pass < order && length > period; ++pass, ++done) {
        for (int i = 0; i < period; ++i) seasonFirst[static_cast<size_t>(pass * period + i)] = values[static_cast<size_t>(i)];
        for (int j = 0; j + period < length; ++j)
            values[static_cast<size_t>(j)] = values[static_cast<size_t>(j + period)] - values[static_cast<size_t>(j)];
        SetLength(length - period);
        lengthChange -= period;
    }
    seasonFirst.resize(static_cast<size_t>(period) * static_cast<size_t>(done));
    seasonPeriod = done > 0 ? period : 0;
    seasonOrder = done;
    kind = 0;
}

// Reverses the passes from the last: 3, 4, 5 moves up by 2, the stored 1, 2 fill the front, and
// the sums restore 1, 2, 4, 6, 9.
void CSeries::SeasonalIntegrate(const CSeries* source) {
    const CSeries& from = source ? *source : *this;
    const int period = from.seasonPeriod, order = from.seasonOrder;
    if (period <= 0 || order <= 0) return;
    const std::vector<double> starts = from.seasonFirst;
    for (int pass = order - 1; pass >= 0; --pass) {
        const int old = length;
        SetLength(old + period);
        // Walk backwards so that each old value is read before its slot is overwritten.
        for (int k = old - 1; k >= 0; --k) values[static_cast<size_t>(k + period)] = values[static_cast<size_t>(k)];
        for (int i = 0; i < period; ++i) {
            const size_t at = static_cast<size_t>(pass * period + i);
            values[static_cast<size_t>(i)] = static_cast<float>(at < starts.size() ? starts[at] : 0.0);
        }
        // Must run upwards, because each sum needs the already restored value one period before
        // it.
        for (int k = period; k < length; ++k)
            values[static_cast<size_t>(k)] = values[static_cast<size_t>(k)] + values[static_cast<size_t>(k - period)];
        lengthChange += period;
    }
    if (!source) {
        seasonOrder = seasonPeriod = 0;
        seasonFirst.clear();
    }
    kind = 0;
}

// The transform comes first as the only step that can fail; on -1 the series is unchanged.
int CSeries::PrepareModel(int type, const double params[3], int diffCount, int order, int period) {
    if (Transform(type, params) != 1) return -1;
    if (diffCount > 0) Difference(diffCount);
    if (order > 0 && period > 0) SeasonalDifference(period, order);
    return 1;
}

// Runs the inverses in the reverse order of PrepareModel. The result is that of Untransform alone,
// so after -1 the differences are already undone but the transform still stands.
int CSeries::ResetModel() {
    SeasonalIntegrate(nullptr);
    Integrate(nullptr);
    return Untransform();
}

// Copies the record of the model but no values, so ResetModel can then undo the other series'
// model on this one.
void CSeries::CopyModel(const CSeries& other) {
    diffOrder = other.diffOrder;
    diffFirst = other.diffFirst;
    seasonOrder = other.seasonOrder;
    seasonPeriod = other.seasonPeriod;
    seasonFirst = other.seasonFirst;
    transform = other.transform;
    scale = other.scale;
    shift = other.shift;
    power = other.power;
}

// Both ends are included: 3 to 7 gives 5 values. last_ = first_ - 1 is accepted as an empty
// series, anything lower returns 0 before a field changes. Values already held keep their places,
// and added ones are 0.
int CSeries::Setup(int first_, int last_, int option_, const std::string* name_) {
    if (last_ + 1 - first_ < 0) return 0;
    last = last_;
    first = first_;
    length = last_ + 1 - first_;
    try {
        if (values.empty()) values.assign(static_cast<size_t>(length), 0.0f);
        else values.resize(static_cast<size_t>(length), 0.0f);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    count2 = length;
    missingCode = static_cast<float>(kNoValue);
    option = option_;
    labelText = nullptr;
    if (name_) {
        name = *name_;
        nameWidth = static_cast<int>(name.size());
    }
    colour = 0x00FF0000;  // pure blue (0x00BBGGRR)
    return 1;
}

// Works in place and upwards, so sums build on sums: lag 2 turns 1, 2, 3, 4, 5 into 1, 2, 4, 6, 9.
// Unlike SeasonalIntegrate it adds no values.
void CSeries::IntegrateLag(int lag) {
    if (lag <= 0) return;
    for (int j = lag; j < length && static_cast<size_t>(j) < values.size(); ++j)
        values[static_cast<size_t>(j)] += values[static_cast<size_t>(j - lag)];
    kind = 0;
}

void CSeries::SetLabel(int i, std::string text) {
    if (i < 0) return;
    if (static_cast<size_t>(i) >= labels.size()) labels.resize(static_cast<size_t>(i) + 1);
    labels[static_cast<size_t>(i)] = std::move(text);
}

std::string CSeries::GetLabel(int i) const {
    return i >= 0 && static_cast<size_t>(i) < labels.size() ? labels[static_cast<size_t>(i)] : std::string();
}

// Computes n(n + 2) times the sum of r[k]² / (n - k): n = 100, one lag and r[1] = 0.2 give about
// 4.12. The sum reads r[1] to r[lags], so r needs room for lags + 1 floats.
double CSeries::LjungBox(int lags, float* r, const CSeries* other) const {
    int start = 0, n = length;
    if (other) {
        const SeriesSpan span = CommonValidSpan(*this, *other);
        start = span.start, n = span.count;
    }
    // n > lags keeps the divisor n - k at 1 or more, and also turns away an empty common span.
    if (lags < 1 || n <= lags || values.empty()) return kNoValue;
    std::vector<float> x(values.begin() + start, values.begin() + start + n);
    // Only a cross statistic needs a second copy.
    std::vector<float> y = other ? std::vector<float>(other->values.begin() + start, other->values.begin() + start + n) : std::vector<float>();
    std::vector<float> pacf(static_cast<size_t>(lags));
    if (MyCrossCorr(x.data(), other ? y.data() : x.data(), n, lags, r, other ? nullptr : pacf.data(), 0, 0, 0) != 0) return kNoValue;
    double sum = 0;
    for (int k = 1; k <= lags; ++k) sum += static_cast<double>(r[k]) * r[k] / (n - k);
    return static_cast<double>(n) * (n + 2) * sum;
}

namespace {

// From first to last valid value among the first n.
std::pair<int, int> ValidStretch(const CSeries& s, int n) {
    // The pair stays -1, -1 without a valid value; missing values may lie inside the stretch.
    int first = -1, last = -1;
    for (int t = 0; t < n; ++t)
        if (IsValidValue(s.GetValue(t))) {
            if (first < 0) first = t;
            last = t;
        }
    return {first, last};
}

}  // namespace

// Matches the series by index: valid stretches 2 to 9 and 4 to 7 give start 4 and count 4.
// Stretches that do not meet give a count of 0.
SeriesSpan CommonValidSpan(const CSeries& x, const CSeries& y) {
    const int common = std::max(std::min(x.length, y.length), 0);
    const auto [fx, lx] = ValidStretch(x, common);
    const auto [fy, ly] = ValidStretch(y, common);
    SeriesSpan span;
    if (fx < 0 || fy < 0) return span;
    span.start = std::max(fx, fy);
    span.count = std::max(std::min(lx, ly) - span.start + 1, 0);
    return span;
}

// Moves value i to i + count and puts missing values before it.
void CSeries::PadFront(int count) {
    if (count <= 0) return;
    values.insert(values.begin(), static_cast<size_t>(count), static_cast<float>(kNoValue));
    length += count;
    first = 0;
    last = length - 1;
}

}  // namespace korva::gui
