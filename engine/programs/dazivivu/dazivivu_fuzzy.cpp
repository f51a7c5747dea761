// Fuzzy clustering: CLFANN's sweeps over the objects, each object's memberships updated from
// the membership-weighted dissimilarities (kept up to date incrementally), and CLFOUT's
// listing of the memberships, the partition coefficients and the closest hard clustering.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/message_lines.h"
#include "engine/core/message_numbers.h"
#include "engine/core/print_service.h"
#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_print.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

constexpr int32_t kMaxSweeps = 500;
constexpr float kTolerance = 1e-6f;
constexpr int32_t kHardMembersColumn = 21;

// The sums the sweeps keep: per cluster the memberships' total and the weighted pair sum, per
// object and cluster the weighted dissimilarities to the other objects.
struct FuzzySums {
    int32_t n, k;
    std::vector<float> u;      // squared memberships, n x k by columns
    std::vector<float> udsum;  // n x k
    std::vector<float> usum, uudsum;

    float& at(std::vector<float>& m, int32_t i, int32_t v) { return m[size_t(v - 1) * size_t(n) + size_t(i - 1)]; }

    float objective() const {
        float c = 0;
        for (int32_t v = 0; v < k; ++v) c += uudsum[size_t(v)] / (2.0f * usum[size_t(v)]);
        return c;
    }
};

// Every object starts with 0.9 in its own cluster of consecutive blocks of n / k objects (the
// last cluster takes the rest) and 0.1 / (k - 1) in the others.
void start_memberships(FuzzySums& z) {
    const int32_t n = z.n, k = z.k;
    z.u.assign(size_t(n) * size_t(k), 0.1f / float(k - 1));
    const int32_t b = n / k;
    int32_t c = 1, e = b;
    for (int32_t i = 1; i <= n; ++i) {
        z.at(z.u, i, c) = 0.9f;
        if (i >= e) {
            ++c;
            e += b;
            if (c == k) e = n;
        }
    }
    for (float& x : z.u) x = std::pow(x, 2.0f);
}

void start_sums(FuzzySums& z, std::span<const float> dys) {
    const int32_t n = z.n, k = z.k;
    z.udsum.assign(size_t(n) * size_t(k), 0.0f);
    z.usum.assign(size_t(k), 0.0f);
    z.uudsum.assign(size_t(k), 0.0f);
    for (int32_t v = 1; v <= k; ++v) {
        for (int32_t i = 1; i <= n; ++i) {
            z.usum[size_t(v - 1)] += z.at(z.u, i, v);
            float sum = 0;
            for (int32_t j = 1; j <= n; ++j)
                if (j != i) sum += z.at(z.u, j, v) * dissimilarity(dys, i, j);
            z.at(z.udsum, i, v) = sum;
            z.uudsum[size_t(v - 1)] += z.at(z.u, i, v) * sum;
        }
    }
}

// The new memberships of object m before squaring: the minimum of the objective in m alone.
// A zero denominator is the limit in which m belongs wholly to that cluster.
void new_memberships(FuzzySums& z, int32_t m, std::vector<float>& unew) {
    const int32_t k = z.k;
    for (int32_t v = 1; v <= k; ++v) {
        const float usum = z.usum[size_t(v - 1)];
        const float denominator = 2.0f * usum * z.at(z.udsum, m, v) - z.uudsum[size_t(v - 1)];
        if (denominator == 0.0f) {
            std::fill(unew.begin(), unew.end(), 0.0f);
            unew[size_t(v - 1)] = 1.0f;
            return;
        }
        unew[size_t(v - 1)] = 2.0f * usum * usum / denominator;
    }
    float total = 0;
    for (const float x : unew) total += x;
    for (float& x : unew) x /= total;
}

void update_object(FuzzySums& z, int32_t m, std::span<const float> dys, std::vector<float>& unew) {
    new_memberships(z, m, unew);
    float negative = 0;
    for (const float x : unew)
        if (x <= 0) negative += x;
    for (int32_t v = 1; v <= z.k; ++v) {
        float& w = unew[size_t(v - 1)];
        if (w <= 0) w = 0;
        const float x = std::pow(w / (1.0f - negative), 2.0f);
        const float old = z.at(z.u, m, v);
        z.usum[size_t(v - 1)] += x - old;
        for (int32_t j = 1; j <= z.n; ++j) {
            if (j == m) continue;
            const float g = (x - old) * dissimilarity(dys, m, j);
            z.at(z.udsum, j, v) += g;
            z.uudsum[size_t(v - 1)] += 2.0f * z.at(z.u, j, v) * g;
        }
        z.at(z.u, m, v) = x;
        w = x;
    }
}

// The closest hard clustering: per object the cluster of largest membership (the first on
// ties), numbered by first appearance; kept[h] is the iteration cluster of hard cluster h + 1,
// the clusters never chosen following in ascending order.
struct HardClustering {
    std::vector<int32_t> cluster;
    std::vector<int32_t> kept;
    int32_t count = 0;
};

HardClustering closest_hard(int32_t n, int32_t k, std::span<const float> u) {
    HardClustering h;
    std::vector<int32_t> hard_of(size_t(k), 0);
    for (int32_t i = 1; i <= n; ++i) {
        int32_t best = 1;
        for (int32_t v = 2; v <= k; ++v)
            if (u[size_t(v - 1) * size_t(n) + size_t(i - 1)] > u[size_t(best - 1) * size_t(n) + size_t(i - 1)]) best = v;
        if (hard_of[size_t(best - 1)] == 0) {
            hard_of[size_t(best - 1)] = ++h.count;
            h.kept.push_back(best);
        }
        h.cluster.push_back(hard_of[size_t(best - 1)]);
    }
    for (int32_t v = 1; v <= k; ++v)
        if (hard_of[size_t(v - 1)] == 0) h.kept.push_back(v);
    return h;
}

void print_memberships(const ClusterRun& run, int32_t k, std::span<const float> u,
                       const HardClustering& h) {
    const int32_t n = run.s.n;
    std::vector<float> ordered(size_t(n) * size_t(k));
    for (int32_t c = 1; c <= k; ++c)
        std::copy_n(u.begin() + std::ptrdiff_t(size_t(h.kept[size_t(c - 1)] - 1) * size_t(n)), n,
                    ordered.begin() + std::ptrdiff_t(size_t(c - 1) * size_t(n)));
    MatrixPrintRequest r;
    r.reals = ordered;
    r.rows = n;
    r.columns = k;
    r.leading = n;
    r.places = 7;
    r.decimals = 4;
    r.options = "00000000120010000000000";
    const std::string title = message_text(msg::kDazMembershipsTitle);
    r.title = title;
    r.row_names = TextView(run.o.labels);
    r.row_step = 1;
    MATPRT(r);
}

// CLFOUT: the listing of one fuzzy clustering; gives the number of hard clusters.
int32_t CLFOUT(const ClusterRun& run, int32_t k, const FuzzyClustering& z, HardClustering& h) {
    const int32_t n = run.s.n;
    h = closest_hard(n, k, z.membership);
    print_memberships(run, k, z.membership, h);
    print_squeezed(msg::kDazPartitionCoefficient, {z.f});
    print_squeezed(msg::kDazNormalisedCoefficient, {z.fn});
    if (h.count < k) print_squeezed(msg::kDazHardClusterCount, {h.count});
    print_heading_text(msg::kDazHardClusteringHeading, 10);
    print_skipping(message_text(msg::kDazHardClustersHeading));
    for (int32_t c = 1; c <= h.count; ++c) {
        std::vector<int32_t> members;
        for (int32_t i = 1; i <= n; ++i)
            if (h.cluster[size_t(i - 1)] == c) members.push_back(i);
        print_member_lines(run, fixed_field("('0',I5,I9)", {c, int32_t(members.size())}),
                           kHardMembersColumn, members);
    }
    print_skipping(message_text(msg::kDazHardClusterNumbers));
    print_cluster_numbers(h.cluster);
    return h.count;
}

}  // namespace

FuzzyClustering CLFANN(int32_t n, int32_t k, std::span<const float> dys) {
    FuzzySums z{n, k, {}, {}, {}, {}};
    start_memberships(z);
    start_sums(z, dys);
    FuzzyClustering result;
    std::vector<float> unew(size_t(k), 0.0f);
    float previous = z.objective();
    for (int32_t sweep = 1;; ++sweep) {
        for (int32_t m = 1; m <= n; ++m) update_object(z, m, dys, unew);
        float f = 0;
        for (const float x : z.usum) f += x / float(n);
        result.f = f;
        const float c = z.objective();
        result.objective.push_back(c);
        // An objective of 0 cannot fall further.
        if (c == 0.0f || previous / c - 1.0f <= kTolerance) break;
        if (sweep == kMaxSweeps) {
            result.converged = false;
            break;
        }
        previous = c;
    }
    result.fn = (float(k) * result.f - 1.0f) / float(k - 1);
    for (float& x : z.u) x = std::sqrt(x);
    result.membership = std::move(z.u);
    return result;
}

void run_fanny(const ClusterRun& run, float dmax) {
    const int32_t n = run.s.n;
    for (int32_t k = run.s.kmin; k <= run.s.kmax; ++k) {
        open_section(msg::kDazFannySection);
        print_skipping(format_message(msg::kDazFannyClusters, {k}));
        const FuzzyClustering z = CLFANN(n, k, run.o.dys);
        print_skipping(message_text(msg::kDazFannyIterations));
        for (size_t t = 0; t < z.objective.size(); ++t)
            print_skipping(fixed_field("(I6,11X,F11.4)", {int32_t(t + 1), z.objective[t]}));
        if (!z.converged) print_skipping(message_text(msg::kDazFannyNoConvergence));
        HardClustering h;
        const int32_t hard = CLFOUT(run, k, z, h);
        if (run.s.print_graphics && hard > 1 && hard < n) CLSILH(run, hard, h.cluster, dmax);
    }
}

}  // namespace korva::dazivivu
