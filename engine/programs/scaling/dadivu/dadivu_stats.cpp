// Kruskal's stress and its descent: Minkowski distances, the weighted monotone regression by
// up-and-down blocks, the gradient and the step size. Storage is single precision, as the
// listing and the configuration file show it; sums are taken in double.
#include "engine/programs/scaling/dadivu/dadivu_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::dadivu {

namespace {

// The case is chosen once from r, so the two common exponents avoid pow in the loops over all
// pairs.
constexpr int32_t kCityBlock = 1;
constexpr int32_t kEuclidean = 2;
constexpr int32_t kGeneral = 3;

// The blocks of the regression: a block of n entries starting at s keeps n in blocks(s) and
// blocks(s+n-1), its weighted sum of distances in dhat(s) and, when n > 1, its weight in
// dhat(s+n-1); a single entry's weight is its own.
class Blocks {
public:
    // Keeps a reference and the number of entries, so dhat and blocks must already have their full
    // size and must not be resized while this is in use.
    explicit Blocks(SelectedData& d) : d_(d), m_(d.size()) {}

    // Checks that a block starts in range and ends in range; MDMONO asks this before it uses a
    // block's size as an index.
    bool valid(int32_t s) const {
        const int32_t n = s >= 0 && s < m_ ? d_.blocks[size_t(s)] : 0;
        return n >= 1 && s + n <= m_;
    }
    int32_t size(int32_t s) const { return d_.blocks[size_t(s)]; }
    int32_t end(int32_t s) const { return s + size(s) - 1; }
    // In a block of one the first and last entries coincide and dhat already holds the sum there,
    // so the weight comes from the data.
    double weight(int32_t s) const {
        return size(s) == 1 ? d_.weights[size_t(s)] : d_.dhat[size_t(end(s))];
    }
    double mean(int32_t s) const { return d_.dhat[size_t(s)] / weight(s); }

    // A block of 3 at entry 4 puts 3 in blocks 4 and 6, the sum in dhat 4 and the weight in dhat
    // 6. The size at the far end lets MDMONO step back to the block before.
    void set(int32_t s, int32_t n, double sum, double weight) {
        d_.blocks[size_t(s)] = d_.blocks[size_t(s + n - 1)] = n;
        d_.dhat[size_t(s)] = float(sum);
        if (n > 1) d_.dhat[size_t(s + n - 1)] = float(weight);
    }
    // Merges the block at s with the one after it.
    void merge_next(int32_t s) {
        // Sums and weights are read before set writes, since the old inner ends are no longer kept
        // up afterwards.
        const int32_t next = end(s) + 1;
        const double sum = double(d_.dhat[size_t(s)]) + d_.dhat[size_t(next)];
        const double w = weight(s) + weight(next);
        set(s, size(s) + size(next), sum, w);
    }

private:
    SelectedData& d_;
    int32_t m_;
};

}  // namespace

Minkowski::Minkowski(float r)
    : r_(r), r_less_one_(r - 1.0f), inverse_(1.0f / r),
      case_(r == 1.0f ? kCityBlock : r == 2.0f ? kEuclidean : kGeneral) {}

float Minkowski::power(float x) const {
    if (case_ == kCityBlock) return std::fabs(x);
    if (case_ == kEuclidean) return x * x;
    return std::pow(std::fabs(x), r_);
}

// The derivative of power without its constant factor r: the sign of x times |x| to the r - 1.
// With r = 3, x = -2 gives -4. The factor would cancel against the one from root, so
// stress_gradient needs only this.
float Minkowski::derivative(float x) const {
    if (case_ == kCityBlock) return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f;
    if (case_ == kEuclidean) return x;
    return std::copysign(std::pow(std::fabs(x), r_less_one_), x);
}

float Minkowski::root(float s) const {
    if (case_ == kCityBlock) return s;
    if (case_ == kEuclidean) return std::sqrt(s);
    return std::pow(s, inverse_);
}

// Every entry of a run of exactly equal values carries the length of the run: 5, 5, 7 is marked 2,
// 2, 1. Since the marks within a run are alike, MDMONO can reorder it without spoiling them.
void mark_tie_blocks(SelectedData& d) {
    const int32_t m = d.size();
    for (int32_t s = 0; s < m;) {
        int32_t e = s;
        while (e + 1 < m && d.values[size_t(e + 1)] == d.values[size_t(s)]) ++e;
        for (int32_t k = s; k <= e; ++k) d.pairs[size_t(k)].tie = e - s + 1;
        s = e + 1;
    }
}

// Fits dhat to the distances by weighted least squares, never falling along the sorted data. While
// it works, dhat holds block sums and weights; the fitted values replace them at the end. False
// means that tie marks or block sizes do not fit the array.
bool MDMONO(SelectedData& d, bool secondary_ties) {
    const int32_t m = d.size();
    d.dhat.resize(size_t(m));
    d.blocks.assign(size_t(m), 0);
    Blocks blocks(d);
    int32_t s = 0;
    while (s < m) {
        const int32_t size = d.pairs[size_t(s)].tie;
        const int32_t last = s + size - 1;
        if (size < 1 || last >= m) return false;
        // Starting tied values as one block gives them one common fitted value, as later steps
        // only join blocks.
        if (secondary_ties) {
            double sum = 0, weight = 0;
            for (int32_t k = s; k <= last; ++k) {
                sum += double(d.dist[size_t(k)]) * d.weights[size_t(k)];
                weight += d.weights[size_t(k)];
            }
            blocks.set(s, size, sum, weight);
        } else {
            // Sorting ties by distance keeps them from breaking the required order among
            // themselves. Pairs, values and weights move along, so an index still means one pair.
            if (size > 1) {
                const auto part = [&](auto& v) { return std::span(v).subspan(size_t(s), size_t(size)); };
                MDSORT(part(d.dist), 1.0f, part(d.pairs), part(d.values), part(d.weights));
            }
            for (int32_t k = s; k <= last; ++k)
                blocks.set(k, 1, double(d.dist[size_t(k)]) * d.weights[size_t(k)], 0);
        }
        s += size;
    }

    s = 0;
    while (m > 0) {
        bool up = true;
        int32_t failures = 0;
        // Looks in turn at the next and the previous block until both refuse to merge. Distances
        // 3, 1, 2 with weights 1 merge to a mean of 2 and then, as equality also merges, with the
        // last 2: all three are fitted as 2.
        while (failures < 2) {
            if (!blocks.valid(s)) return false;
            const int32_t e = blocks.end(s);
            if (up) {
                if (e < m - 1 && blocks.valid(e + 1) && blocks.mean(e + 1) <= blocks.mean(s)) {
                    blocks.merge_next(s);
                    failures = 0;
                } else {
                    ++failures;
                }
            } else {
                // The entry just before s is the far end of the previous block and holds its size:
                // with s = 5 and size 2 there, that block starts at 3.
                const int32_t previous = s > 0 ? s - d.blocks[size_t(s - 1)] : -1;
                if (s > 0 && !blocks.valid(previous)) return false;
                if (s > 0 && blocks.mean(s) <= blocks.mean(previous)) {
                    blocks.merge_next(previous);
                    s = previous;
                    failures = 0;
                } else {
                    ++failures;
                }
            }
            up = !up;
        }
        const int32_t e = blocks.end(s);
        if (e == m - 1) break;
        s = e + 1;
    }

    for (s = 0; s < m;) {
        if (!blocks.valid(s)) return false;
        const int32_t n = blocks.size(s);
        // A single entry takes its distance directly, which avoids rounding from multiplying and
        // dividing by its weight.
        if (n == 1) {
            d.dhat[size_t(s)] = d.dist[size_t(s)];
        } else {
            // The mean is taken before the fill, which overwrites the sum and weight it is
            // computed from.
            const float fitted = float(blocks.mean(s));
            std::fill_n(d.dhat.begin() + s, n, fitted);
        }
        s += n;
    }
    return true;
}

// Moves the centroid to the origin and scales the sum of squares to the number of points. Points
// at 1 and 5 on one axis become -2 and 2, sum of squares 8, f = 0.5, and end at -1 and 1. Returns
// f, or 0 when there is no usable spread, in which case the points are centred but not scaled.
double centre_and_normalise(Configuration& conf, int32_t points, int32_t ndim) {
    double sumsq = 0;
    for (int32_t k = 0; k < ndim; ++k) {
        double mean = 0;
        for (int32_t p = 0; p < points; ++p) mean += conf.at(p, k);
        mean /= points;
        for (int32_t p = 0; p < points; ++p) {
            conf.at(p, k) = float(conf.at(p, k) - mean);
            sumsq += double(conf.at(p, k)) * conf.at(p, k);
        }
    }
    // The negated test also catches a NaN sum.
    if (!(sumsq > 0)) return 0;
    const double f = std::sqrt(points / sumsq);
    if (!std::isfinite(f)) return 0;
    for (int32_t p = 0; p < points; ++p)
        for (int32_t k = 0; k < ndim; ++k) conf.at(p, k) = float(f * conf.at(p, k));
    return f;
}

void pair_distances(SelectedData& d, const Configuration& conf, int32_t ndim, const Minkowski& m) {
    d.dist.resize(d.pairs.size());
    for (size_t q = 0; q < d.pairs.size(); ++q) {
        const int32_t i = d.pairs[q].i - 1, j = d.pairs[q].j - 1;
        float sum = 0;
        for (int32_t k = 0; k < ndim; ++k) sum += m.power(conf.at(i, k) - conf.at(j, k));
        d.dist[q] = m.root(sum);
    }
}

// Under deviations the spread is taken about the weighted mean distance. Distances 3, 1, 2, all
// fitted as 2 with weights 1, have mean 2, numerator 2 and denominator 2, so the stress is 1.
StressTerms stress_terms(const SelectedData& d, bool deviations) {
    StressTerms t;
    if (deviations) {
        double sumwd = 0;
        for (size_t q = 0; q < d.dist.size(); ++q) sumwd += double(d.dist[q]) * d.weights[q];
        t.mean = sumwd / d.weight_sum;
    }
    for (size_t q = 0; q < d.dist.size(); ++q) {
        const double w = d.weights[q];
        const double off = double(d.dist[q]) - d.dhat[q];
        const double spread = double(d.dist[q]) - t.mean;
        t.numerator += w * off * off;
        t.denominator += w * spread * spread;
    }
    // Equal distances under SQDE leave nothing to normalise by: that fit is perfect.
    t.stress = t.denominator > 0 ? float(std::sqrt(t.numerator) / std::sqrt(t.denominator)) : 0.0f;
    return t;
}

// Adds the negative gradient of the stress to grad, which the caller must have zeroed. Both terms
// must be above zero, as their roots are divisors here.
void stress_gradient(const SelectedData& d, const StressTerms& t, const Configuration& conf,
                     int32_t ndim, const Minkowski& m, Configuration& grad) {
    const double root_num = std::sqrt(t.numerator), root_den = std::sqrt(t.denominator);
    const double a = 1.0 / (root_den * root_num);
    const double b = root_num / (root_den * t.denominator);
    for (size_t q = 0; q < d.pairs.size(); ++q) {
        const int32_t i = d.pairs[q].i - 1, j = d.pairs[q].j - 1;
        const double dist = d.dist[q];
        const double slope = m.derivative(d.dist[q]);
        // Coincident points have no direction to move apart in.
        if (i == j || slope == 0) continue;
        // A distance above its fitted value draws the points together through a, while b pushes
        // apart pairs beyond the mean, which enlarges the denominator. Dividing by slope carries
        // the derivative through the root.
        const double f = ((dist - t.mean) * b - (dist - d.dhat[q]) * a) / slope;
        for (int32_t k = 0; k < ndim; ++k) {
            const float v = float(m.derivative(conf.at(i, k) - conf.at(j, k)) * f * d.weights[q]);
            // Equal and opposite shares keep the gradient's sum on each axis at zero, so a move
            // leaves the centroid in place.
            grad.at(i, k) += v;
            grad.at(j, k) -= v;
        }
    }
}

void MDSTEP(StepState& st, int32_t n, float gmag, float stress, float gcos, float cosa, float acsa,
            float strrat) {
    // COSA and ACSA are the shares of the newest value: 0.66 leaves 0.34 for the earlier average.
    // The averages are updated on the first pass too, ready for the second.
    st.gcsavg = gcos * cosa + (1 - cosa) * st.gcsavg;
    st.gacavg = std::fabs(gcos) * acsa + (1 - acsa) * st.gacavg;
    // A geometric average, one third the new ratio and two thirds the old average.
    st.strrav = std::pow(strrat, 0.33334f) * std::pow(st.strrav, 0.66666f);
    if (n <= 0) {
        // The first pass has no earlier step to adjust, so it sets one from the stress and the
        // gradient.
        st.step = 50 * stress * gmag;
        return;
    }
    const float rav = std::min(1.0f, st.strrav);
    // Steady directions lengthen the step and reversals shorten it. With both cosine averages 0
    // and ratios of 1 the factor is 1.4 / 2 = 0.7; with both averages 1 it is 4 * 1.4 / 2 = 2.8.
    // Capping the ratios at 1 keeps a rising stress from lengthening the step through the last
    // root.
    st.step = st.step * std::pow(4.0f, st.gcsavg) * 1.4f /
              ((1 + std::pow(rav, 5.0f)) * (1 + st.gacavg - std::fabs(st.gcsavg))) *
              std::sqrt(std::min(1.0f, strrat));
}

}  // namespace korva::dadivu
