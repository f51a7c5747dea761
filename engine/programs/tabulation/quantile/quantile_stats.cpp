// QUANTILE's formulas. Values, points and shares are 4-byte reals as the program stores them;
// sums and interpolations run in double. Every position is kept inside 1..n.
#include "engine/programs/tabulation/quantile/quantile_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/thread_team.h"

namespace korva::quantile {

namespace {

// Value at 1-based position k.
float at(std::span<const float> x, int k) { return x[std::size_t(k - 1)]; }
int32_t weight_at(std::span<const int32_t> w, int k) { return w[std::size_t(k - 1)]; }

// Cases (or their weights) in the run of values equal to a below q, and above q.
struct Run {
    double below = 0;
    double above = 0;
};

Run tie_run(std::span<const float> x, std::span<const int32_t> w, int q, float a) {
    const int n = int(x.size());
    Run run;
    for (int k = q - 1; k >= 1 && at(x, k) == a; --k) run.below += w.empty() ? 1 : weight_at(w, k);
    for (int k = q + 1; k <= n && at(x, k) == a; ++k) run.above += w.empty() ? 1 : weight_at(w, k);
    return run;
}

// A run of equal values among the counted cases: its value, its total weight, the weight of
// the cases below it, and whether it holds more than one case (counted or not).
struct WeightRun {
    float value = 0;
    double weight = 0;
    double before = 0;
    bool tied = false;
};

// The runs of the sorted values that hold some weight, in order. The order of the cases inside
// a run has no part in them.
std::vector<WeightRun> weight_runs(std::span<const float> x, std::span<const int32_t> w) {
    std::vector<WeightRun> runs;
    double before = 0;
    for (std::size_t k = 0; k < x.size();) {
        WeightRun run{x[k], 0, before, false};
        std::size_t end = k;
        for (; end < x.size() && x[end] == x[k]; ++end) run.weight += w[end];
        run.tied = end - k > 1;
        before += run.weight;
        if (run.weight > 0) runs.push_back(run);
        k = end;
    }
    return runs;
}

float limited(double v, float low, float high) {
    return float(std::min<double>(std::max<double>(v, low), high));
}

// Share at position q; position 0 (or below) holds share 0.
double share(std::span<const float> l, int q) { return q < 1 ? 0.0 : double(at(l, q)); }

// The zero rule of a Lorenz point whose shares at q and q + 1 are both 0.
double zero_corrected(std::span<const float> l, std::span<const int32_t> w, int q, double f,
                      double point, const Lorenz& t) {
    const int n = int(l.size());
    if (q < 1 || q >= n || at(l, q) != 0 || at(l, q + 1) != 0) return point;
    const Run run = tie_run(l, w, q, 0.0f);
    const double wq = w.empty() ? 1 : weight_at(w, q);
    const double total = run.below + wq + run.above;
    const double moved = point + ((run.below + 1 + f) / total - 1 / (2 * total) - 0.5) / 100;
    return limited(moved, t.smallest, t.largest);
}

// Share at the running weight total t: on the straight line from the share after the counted
// case before the one that holds t to the share after that one. Within the first counted case
// (position first) the line starts from share 0 at weight 0: the search, which needs a counted
// case before the one holding t, would read a position before 1 there. With zero_rule the
// correction of zero shares applies. None when no position is found.
std::optional<double> weighted_share(std::span<const float> l, std::span<const int32_t> w, double t,
                                     int first, const Lorenz* zero_rule) {
    const double first_weight = weight_at(w, first);
    if (t < first_weight) return t / first_weight * at(l, first);
    const auto step = weight_search(w, t);
    if (!step) return std::nullopt;
    const double r = step->p + (t - step->before) / weight_at(w, step->i);
    const int q = int(std::floor(r));
    const double f = r - q;
    const double point = share(l, q) + f * (share(l, step->i) - share(l, q));
    return zero_rule ? zero_corrected(l, w, q, f, point, *zero_rule) : point;
}

// The smallest positive step sorted[k] - sorted[k - 1] for k in [from, end), at most 1.
double smallest_step(std::span<const float> sorted, std::size_t from, std::size_t end) {
    // The smallest of the gaps in any order is the same: several lanes, each taking every
    // fourth gap, leave the processor no chain of comparisons to wait on.
    constexpr std::size_t kLanes = 4;
    std::array<double, kLanes> smallest;
    smallest.fill(1);
    const auto take = [&](std::size_t lane, std::size_t k) {
        const double d = double(sorted[k]) - double(sorted[k - 1]);
        smallest[lane] = d > 0 && d < smallest[lane] ? d : smallest[lane];
    };
    std::size_t k = std::max<std::size_t>(from, 1);
    for (; k + kLanes <= end; k += kLanes)
        for (std::size_t lane = 0; lane < kLanes; ++lane) take(lane, k + lane);
    for (; k < end; ++k) take(0, k);
    return *std::min_element(smallest.begin(), smallest.end());
}

}  // namespace

double half_gap(std::span<const float> sorted, int threads) {
    // Below this many values a share costs less than the threads.
    constexpr std::size_t kLeastSplit = std::size_t(1) << 18;
    const std::size_t n = sorted.size();
    if (threads <= 1 || n < kLeastSplit) return smallest_step(sorted, 1, n) / 2;
    const auto shares = std::size_t(threads);
    std::vector<double> smallest(shares, 1);
    ThreadTeam team(threads);
    team.run([&](int t) {
        const auto share = std::size_t(t);
        smallest[share] = smallest_step(sorted, n * share / shares, n * (share + 1) / shares);
    });
    return *std::min_element(smallest.begin(), smallest.end()) / 2;
}

Ntiles ntiles_unweighted(std::span<const float> x, int parts, int threads) {
    const int n = int(x.size());
    // The half gap reads every value: taken only for a point among tied values.
    std::optional<double> h;
    Ntiles out;
    out.minimum = at(x, 1);
    out.maximum = at(x, n);
    for (int j = 1; j < parts; ++j) {
        // With n at least parts, r lies inside 1..n-1.
        const double r = double(j * (n + 1)) / parts;
        const int q = std::clamp(int(r), 1, n - 1 < 1 ? 1 : n - 1);
        const double f = r - q;
        const float a = at(x, q);
        const float b = at(x, std::min(q + 1, n));
        double point = a + f * (double(b) - a);
        if (a == b || (q > 1 && a == at(x, q - 1))) {
            if (!h) h = half_gap(x, threads);
            const Run run = tie_run(x, {}, q, a);
            const double total = run.below + run.above + 1;
            const double low = a - *h + *h * (2 * run.below + 1) / total;
            const double high = b != a ? double(b) : low + 2 * *h / total;
            point = limited(low + f * (high - low), out.minimum, out.maximum);
        }
        out.q[std::size_t(j - 1)] = float(point);
    }
    return out;
}

std::optional<WeightStep> weight_search(std::span<const int32_t> w, double t) {
    double sum = 0;
    int last = 0;
    for (int i = 1; i <= int(w.size()); ++i) {
        sum += weight_at(w, i);
        if (sum > t && last > 0) return WeightStep{i, last, sum - weight_at(w, i)};
        if (weight_at(w, i) != 0) last = i;
    }
    return std::nullopt;
}

std::optional<Ntiles> ntiles_weighted(std::span<const float> x, std::span<const int32_t> w,
                                      int parts, int threads) {
    const std::vector<WeightRun> runs = weight_runs(x, w);
    if (runs.empty()) return std::nullopt;
    // Taken only for a point in a run of tied values, as the unweighted points take it.
    std::optional<double> h;
    Ntiles out;
    out.minimum = runs.front().value;
    out.maximum = runs.back().value;
    const double total = runs.back().before + runs.back().weight;
    const double step = (total + 1) / parts;
    // The search finds no position when the weights are too small for the parts (or only one
    // case counts): the points are not defined. A search that finds the last point finds every
    // lower one.
    if (parts > 1 && !weight_search(w, (parts - 1) * step)) return std::nullopt;
    // The run that holds t: the last one whose first unit of weight starts at or below t. The
    // points rise, so the search goes on from the last point's run.
    std::size_t k = 0;
    for (int j = 1; j < parts; ++j) {
        const double t = j * step;
        while (k + 1 < runs.size() && runs[k + 1].before + 1 <= t) ++k;
        const WeightRun& run = runs[k];
        // The unit of the run's weight that t falls in (a first weight above t reads its
        // first unit), and the fraction beyond it.
        const double u = std::max(t - run.before, 1.0);
        const double unit = std::min(std::floor(u), run.weight);
        const double f = std::min(u - unit, 1.0);
        const bool last_unit = unit >= run.weight;
        // A run of tied values is spread over a - h to a by its total weight, each unit at the
        // middle of its share; a value without ties stands as it is. The last unit leads on to
        // the next value.
        if (run.tied && !h) h = half_gap(x, threads);
        const double low = run.tied ? run.value - *h + *h * (2 * unit - 1) / (2 * run.weight)
                                    : double(run.value);
        double high = low;
        if (last_unit) {
            high = k + 1 < runs.size() ? double(runs[k + 1].value) : double(run.value);
        } else if (run.tied) {
            high = low + *h / run.weight;
        }
        out.q[std::size_t(j - 1)] = limited(low + f * (high - low), out.minimum, out.maximum);
    }
    return out;
}

Lorenz lorenz(std::span<float> x, std::span<const int32_t> w, int parts) {
    const int n = int(x.size());
    const bool weighted = !w.empty();
    Lorenz t;
    double running = 0;
    for (int k = 1; k <= n; ++k) {
        running += (weighted ? double(weight_at(w, k)) : 1.0) * at(x, k);
        x[std::size_t(k - 1)] = float(running);
    }
    const double total = running;
    t.finite = total != 0 && std::isfinite(total);
    if (!t.finite) return t;
    for (float& v : x) v = float(v / total);
    std::span<const float> l = x;

    int first = 1;
    int last = n;
    double weight_total = 0;
    if (weighted) {
        first = 0;
        for (int k = 1; k <= n; ++k) {
            if (weight_at(w, k) == 0) continue;
            if (first == 0) first = k;
            last = k;
            weight_total += weight_at(w, k);
        }
        if (first == 0) {
            t.finite = false;
            return t;
        }
    }
    t.smallest = at(l, first);
    t.largest = at(l, last);

    double sum = 0;
    for (int j = 1; j < parts; ++j) {
        double point = 0;
        if (!weighted) {
            const double r = j * (double(n + 1) / parts);
            const int q = std::clamp(int(r), 0, n - 1);
            const double f = r - q;
            point = share(l, q) + f * (share(l, q + 1) - share(l, q));
            point = zero_corrected(l, w, q, f, point, t);
        } else {
            point = weighted_share(l, w, j * (weight_total / parts), first, &t).value_or(0);
        }
        t.p[std::size_t(j - 1)] = float(point);
        sum += float(point);
    }
    t.g = float(std::max(0.0, 1 - 1.0 / parts - (2.0 / parts) * sum));

    for (int j = 1; j <= kCurvePoints; ++j) {
        double v = 0;
        if (!weighted) {
            const double r = j * (double(n) / 10);
            const int q = std::clamp(int(r), 0, n - 1);
            const double f = r - q;
            v = share(l, q) + f * (share(l, q + 1) - share(l, q));
        } else {
            v = weighted_share(l, w, j * (weight_total / 10), first, nullptr).value_or(-1);
        }
        v *= kCurveRows;
        const double whole = std::floor(v);
        t.heights[std::size_t(j - 1)] = int(whole) + (v - whole >= 0.5 ? 1 : 0);
    }
    return t;
}

Smirnov smirnov(std::span<const float> x, std::span<const float> y) {
    const std::size_t nx = x.size();
    const std::size_t ny = y.size();
    Smirnov s;
    std::size_t i = 0;
    std::size_t j = 0;
    bool first = true;
    while (i < nx || j < ny) {
        // The next distinct value of either sample, and both step functions just after it.
        const float v = j >= ny || (i < nx && x[i] <= y[j]) ? x[i] : y[j];
        while (i < nx && x[i] == v) ++i;
        while (j < ny && y[j] == v) ++j;
        const double fx = double(i) / double(nx);
        const double fy = double(j) / double(ny);
        const double gap = std::fabs(fx - fy);
        // A gap larger by rounding only is the same gap: the first place keeps it.
        if (first || gap > s.d + 1e-12) {
            s.d = gap;
            s.value = v;
            s.fx = fx;
            s.fy = fy;
            first = false;
        }
        s.dplus = std::max(s.dplus, fy - fx);
    }
    return s;
}

}  // namespace korva::quantile
