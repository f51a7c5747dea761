// Series transformations: SimpleDif, ROC1, PairOper, MA_TRANSFORM. All work from the top index
// downward so that the result can overwrite the input, and fill the undefined front with the
// first computed value so that the series keeps its length.
#include <algorithm>
#include <cmath>
#include <memory>

#include "anacore/series.h"
#include "libs/anacore/src/data_rules.h"

namespace anacore {
namespace {

// A computed value that leaves the valid range (an overflow) is stored as "no result" and is
// not counted as computed.
float to_result(double v) { return is_valid(v) ? static_cast<float>(v) : kNoResult; }

// Means of the valid values of windows of x no longer than a span L, each from sums over
// its own values only: the series is cut into blocks of L, and a window is the tail of one
// block and the head of the next. Each mean costs two look-ups, not a pass over the window,
// and no value outside the window enters it (a running sum that adds and takes away would let
// a large value that left the window swamp the small ones in it).
class WindowMeans {
public:
    WindowMeans(const float* x, int n, int span)
        : n_(n), span_(span), head_(work_array<Part>(n)), tail_(work_array<Part>(n)) {
        if (!head_ || !tail_) return;
        for (int start = 0; start < n; start += span) {
            const int end = std::min(start + span, n) - 1;
            Part run;
            for (int i = start; i <= end; ++i) head_[i] = run = run.plus(x[i]);
            run = Part();
            for (int i = end; i >= start; --i) tail_[i] = run = run.plus(x[i]);
        }
    }
    bool ready() const { return head_ && tail_; }

    // The mean of x[lo .. hi], hi - lo < span, when the window is a block's tail followed by
    // the next one's head, or lies at a block's start or end (the only windows asked for);
    // "no result" when none of its values is valid.
    double mean(int lo, int hi) const {
        const int block = lo / span_;
        Part part;
        if (hi / span_ != block)
            part = tail_[lo].plus(head_[hi]);
        else if (hi == std::min((block + 1) * span_, n_) - 1)
            part = tail_[lo];
        else
            part = head_[hi];
        return part.count > 0 ? static_cast<double>(part.sum / part.count) : kNoResult;
    }

private:
    struct Part {
        long double sum = 0;
        int count = 0;
        Part plus(float v) const { return is_valid(v) ? Part{sum + v, count + 1} : *this; }
        Part plus(const Part& o) const { return Part{sum + o.sum, count + o.count}; }
    };
    int n_, span_;
    std::unique_ptr<Part[]> head_, tail_;
};

enum RocKind { kRelative = 0, kRelativeToMean = 1, kLogRatio = 2, kDeviationFromMean = 3 };

}  // namespace
}  // namespace anacore

using namespace anacore;

ANACORE_API int ANACORE_CALL SimpleDif(int order, int lag, int n, float* x) {
    order = low16(order);
    if (order <= 0) return n;
    // The differences read x[t - lag] down to t = order * lag; anything less overruns.
    if (lag < 1 || n < 1 || static_cast<long>(order) * lag >= n) return 0;
    auto work = work_array<double>(n);
    if (!work) return 0;
    for (int t = 0; t < n; ++t) work[t] = x[t];
    for (int pass = 0; pass < order; ++pass) {
        bool any = false, zeros = true;
        for (int t = n - 1; t >= (pass + 1) * lag; --t) {
            const double a = work[t], b = work[t - lag];
            work[t] = is_valid(a) && is_valid(b) ? a - b : kNoResult;
            any = any || is_valid(work[t]);
            zeros = zeros && (!is_valid(work[t]) || work[t] == 0.0);
        }
        // Every later pass reads only what this one left: once no value is valid (high orders
        // pass the valid range within some hundred passes) none comes back.
        if (!any) {
            for (int t = 0; t < n; ++t) x[t] = kNoResult;
            return n;
        }
        // Once every value left is 0 (a constant or polynomial series) the remaining passes keep
        // 0 where the value and the r before it at the lag are valid, and take order passes over
        // the series no longer: that is found in one pass.
        if (zeros && pass + 1 < order) {
            const int r = order - pass - 1;
            auto run = work_array<int>(n);
            if (!run) return 0;
            for (int t = 0; t < n; ++t)
                run[t] = !is_valid(work[t]) ? 0 : (t >= lag ? std::min(run[t - lag], r) : 0) + 1;
            for (int t = order * lag; t < n; ++t) work[t] = run[t] > r ? 0.0 : kNoResult;
            break;
        }
    }
    const int front = order * lag;
    for (int t = 0; t < front; ++t) work[t] = work[front];
    for (int t = 0; t < n; ++t) x[t] = to_result(work[t]);
    return n;
}

ANACORE_API int ANACORE_CALL ROC1(int lag, int n, float* x, int kind, int w) {
    kind = low16(kind);
    if (kind < kRelative || kind > kDeviationFromMean || lag < 0 || lag >= n) return 0;
    const bool with_mean = kind == kRelativeToMean || kind == kDeviationFromMean;
    // Summed in 64 bits: a window near the integer limit must not wrap into one that fits.
    if (with_mean && (w < 1 || static_cast<long long>(lag) + w >= n)) return 0;
    const int lowest = with_mean ? w : 0;
    // The centred window reaches above the target t + lag, where results already stand: the
    // means are summed from the series' own values before any result is written.
    std::unique_ptr<WindowMeans> means;
    if (with_mean) {
        means = std::make_unique<WindowMeans>(
            x, n, static_cast<int>(std::min<long long>(2LL * w - 1, n)));
        if (!means->ready()) return 0;
    }
    int count = 0;
    for (int t = n - lag - 1; t >= lowest; --t) {
        // The centred window reaches t + w - 1, which can lie past the end when w > lag + 1;
        // positions beyond the series hold no values.
        const double base = with_mean ? means->mean(t - w + 1, std::min(t + w - 1, n - 1)) : x[t];
        const double target = x[t + lag];
        if (!is_valid(base) || !is_valid(target)) {
            x[t + lag] = kNoResult;
            continue;
        }
        double r = 0;
        switch (kind) {
            case kRelative:
            case kRelativeToMean:
                if (base == 0) return -1;
                r = (target - base) / base;
                break;
            case kLogRatio:
                if (base <= 0 || target <= 0) return -1;
                r = std::log(target) - std::log(base);
                break;
            default:
                r = target - base;
                break;
        }
        x[t + lag] = to_result(r);
        if (is_valid(r)) ++count;
    }
    const int first = lag + lowest;
    for (int t = 0; t < first; ++t) x[t] = x[first];
    return count;
}

ANACORE_API int ANACORE_CALL PairOper(int end, int op, float* x, const float* y, int start,
                                      double c) {
    op = low16(op);
    // The front takes x[start], so start must name a position of the series.
    if (op < 0 || op > 3 || start < 0 || start >= end) return 0;
    int count = 0;
    for (int i = end - 1; i >= start; --i) {
        const double a = x[i];
        const double b = y ? y[i - start] : c;
        if (!is_valid(a) || !is_valid(b)) {
            x[i] = kNoResult;
            continue;
        }
        double r = 0;
        switch (op) {
            case 0:
                r = a + b;
                break;
            case 1:
                r = a - b;
                break;
            case 2:
                r = a * b;
                break;
            default:
                if (b == 0) return -1;
                r = a / b;
                break;
        }
        x[i] = to_result(r);
        if (is_valid(r)) ++count;
    }
    for (int i = 0; i < start; ++i) x[i] = x[start];
    return count;
}

ANACORE_API int ANACORE_CALL MA_TRANSFORM(int n, const float* x, float* out, int w, int centred) {
    if (n < 1 || w < 1) return 0;
    if (!centred) {
        // The means are summed before any is written, so out may be x.
        const WindowMeans means(x, n, std::min(w, n));
        if (!means.ready()) return 0;
        for (int i = n - 1; i >= 0; --i) {
            const int m = std::min(w, i + 1);
            out[i] = static_cast<float>(means.mean(i - m + 1, i));
        }
        return n;
    }
    // The centred window reads ahead of i, so it cannot overwrite its input.
    if (out == x || n < 2LL * w - 1) return 0;
    const WindowMeans means(x, n, 2 * w - 1);
    if (!means.ready()) return 0;
    // Every position whose 2w - 1 values all lie in the series gets its own mean, from w - 1
    // to n - w; only the w - 1 positions at either end, whose window would leave the series,
    // repeat the nearest mean.
    const int first = w - 1, last = n - w;
    for (int i = last; i >= first; --i)
        out[i] = static_cast<float>(means.mean(i - w + 1, i + w - 1));
    for (int i = 0; i < first; ++i) out[i] = out[first];
    for (int i = last + 1; i < n; ++i) out[i] = out[last];
    return n;
}
