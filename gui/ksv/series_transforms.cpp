// The computations of the Transformations commands over anacore32's series routines.
#include "gui/ksv/series_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "anacore/series.h"
#include "gui/shared/data_table.h"
#include "gui/shared/window_transforms.h"

namespace korva::ksv {
namespace {

// Computes the results of the transformation commands as plain value vectors and builds their
// names, with no window involved. Averages go through ValueAt, which turns a time outside a series
// into its missing code, while paired arithmetic and the single-series transforms copy the source
// into out and let the library work there in place. Missing results are marked with kNoResult, and
// callers read the returned counts, where a value below 1 means that nothing usable came out.
constexpr int kNameWordLimit = 41;
constexpr float kNoResult = static_cast<float>(gui::kNoValue);

// Patterns with fewer than three fields ignore the surplus arguments. The longest prefix, three
// full-width integers in the ROC pattern, stays far below 96 characters.
std::string Format(const char* pattern, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b, c);
    return buf;
}

}  // namespace

bool HasValidValue(const gui::CSeries& series) {
    // The stated length may exceed the stored values, so the shorter of the two bounds the scan.
    const int n = std::min(series.length, static_cast<int>(series.values.size()));
    return gui::CDataTable::HasValidValues(n, series.values.data(), 0) != 0;
}

double ValueAt(const gui::CSeries& series, int t) {
    if (t < series.first || t > series.last || t < 0 || t >= static_cast<int>(series.values.size()))
        return series.missingCode;
    return series.values[static_cast<size_t>(t)];
}

bool SeriesSpan(const gui::CSeriesArray& series, const std::vector<int>& chosen, int& first, int& last) {
    if (chosen.empty()) return false;
    const gui::CSeries* seed = series.GetAt(chosen.front());
    // The first listed series seeds the span even when its length is 0; the others count only with
    // a positive length. Spans 2..9 and 0..7 give 0..9.
    first = seed->first;
    last = seed->last;
    for (int i : chosen) {
        const gui::CSeries* s = series.GetAt(i);
        if (s->length <= 0) continue;
        first = std::min(first, s->first);
        last = std::max(last, s->last);
    }
    return true;
}

std::vector<float> AverageValues(const gui::CSeriesArray& series, const std::vector<int>& chosen, int first, int last) {
    std::vector<float> out;
    if (last < first) return out;
    out.reserve(static_cast<size_t>(last - first + 1));
    for (int t = first; t <= last; ++t) {
        double sum = 0;
        int count = 0;
        for (int i : chosen) {
            const double v = ValueAt(*series.GetAt(i), t);
            // A series' missing code must be one that IsValidValue rejects, or times outside its
            // range would enter the mean. Values 2, missing and 4 average to 3, as the divisor is
            // the count of valid ones.
            if (!gui::IsValidValue(v)) continue;
            sum += v;
            ++count;
        }
        out.push_back(count > 0 ? static_cast<float>(sum / count) : kNoResult);
    }
    return out;
}

int PairedValues(const gui::CSeries& x, const std::vector<float>* operand, int operation, double constant, int f,
                 std::vector<float>& out) {
    if (f < 1) return 0;
    // A first operand shorter than the second has nothing past its end: those values are
    // missing rather than read beyond its array.
    out.assign(static_cast<size_t>(f), kNoResult);
    // With f = 10 and six values in x, positions 6 to 9 keep the missing mark set above.
    const int own = std::min({f, x.length, static_cast<int>(x.values.size())});
    std::copy_n(x.values.begin(), std::max(own, 0), out.begin());
    std::vector<float> second;
    if (operand) {
        // The operand is padded to f values too, because PairOper is told to work on f of them.
        second.assign(static_cast<size_t>(f), kNoResult);
        std::copy_n(operand->begin(), std::min(f, static_cast<int>(operand->size())), second.begin());
    }
    return PairOper(f, operation, out.data(), operand ? second.data() : nullptr, 0, constant);
}

std::string PairedName(int index, int operation, int secondOperand, double constant) {
    static const char* const kTokens[] = {"+)", "-)", "x)", "/)"};
    // Clamping keeps an operation outside 0..3 from indexing past the token table.
    std::string name = "V" + std::to_string(index) + "(" + kTokens[std::clamp(operation, 0, 3)];
    // The second operand counts from 1 so that 0 can mean the constant: 6 is written as V5.
    if (secondOperand >= 1) return name + "V" + std::to_string(secondOperand - 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", constant);
    return name + buf;
}

namespace {

// Positions first .. last - 1 of out become missing.
void MarkMissing(std::vector<float>& out, long long first, long long last) {
    // The range is cut to the vector, since a reach may be negative, longer than the series or too
    // large for an int.
    for (long long t = std::max(first, 0LL); t < std::min<long long>(last, static_cast<long long>(out.size())); ++t)
        out[static_cast<size_t>(t)] = kNoResult;
}

// The valid values of out, or the library's failure code as it stands.
int ValidCount(int code, const std::vector<float>& out) {
    if (code < 1) return code;
    // Counted afresh, because the front was marked missing after the library had returned its
    // code.
    return static_cast<int>(std::count_if(out.begin(), out.end(), [](float v) { return gui::IsValidValue(v); }));
}

}  // namespace

int TransformValues(const gui::CSeries& source, int kind, const TransformRecord& record, std::vector<float>& out) {
    const int n = std::min(source.length, static_cast<int>(source.values.size()));
    if (n < 1) return 0;
    out.assign(source.values.begin(), source.values.begin() + n);
    switch (kind) {
        case kDifferences: {
            // Order 2 with step 3 reaches back 6 values, so positions 0 to 5 become missing. A
            // failure code skips the marking and is returned unchanged.
            const int code = SimpleDif(record.first, record.second, n, out.data());
            // The front that no difference reaches is missing, as R's diff leaves it.
            if (code >= 1) MarkMissing(out, 0, TransformReach(kind, record));
            return ValidCount(code, out);
        }
        case kMovingAverage: return gui::TrailingMovingAverage(out.data(), n, record.first);
        default: return gui::RateOfChange(out.data(), n, record.first, record.second, record.third);
    }
}

long long TransformReach(int kind, const TransformRecord& record) {
    switch (kind) {
        // Widened before multiplying: order and step of 50000 each give 2500000000, which a 32-bit
        // int cannot hold.
        case kDifferences: return record.first > 0 ? static_cast<long long>(record.first) * record.second : 0;
        case kMovingAverage: return 0;
        default:
            return static_cast<long long>(record.first) + (record.third == kRocWithMean ? record.second : 0);
    }
}

int RocMeanLengthLimit(int length, int step) {
    // From 2L - 1 <= length follows L <= (length + 1) / 2. Length 20 gives 10 by the window; step
    // 3 allows 16 by the reach, so 10 wins, while step 12 allows 7.
    const long long byWindow = (static_cast<long long>(length) + 1) / 2;
    const long long byReach = static_cast<long long>(length) - step - 1;
    return static_cast<int>(std::max(std::min(byWindow, byReach), 1LL));
}

std::string TransformName(int kind, const TransformRecord& record, const std::string& sourceName) {
    std::string prefix;
    switch (kind) {
        case kDifferences: prefix = Format("Dif(%d,%d)_", record.first, record.second); break;
        case kMovingAverage: prefix = Format("MA(%d)_", record.first); break;
        // The type is printed first although it is the record's third field: lag 1, length 5 and
        // type 0 give ROC(0, 1, 5)_.
        default: prefix = Format("ROC(%d, %d, %d)_", record.third, record.first, record.second); break;
    }
    return prefix + FirstWord(sourceName);
}

std::string FirstWord(const std::string& name) {
    // The cut comes before the split, so a longer first word is shortened to 41 characters; when
    // those 41 are all blank, the whole name is returned.
    std::istringstream words(name.substr(0, kNameWordLimit));
    std::string word;
    return words >> word ? word : name;
}

}  // namespace korva::ksv
