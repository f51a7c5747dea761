// Case vectors, distances, costs and profile updates of REVOV's classification.
#include "engine/programs/revov/revov_columns.h"

#include <cmath>

#include "engine/programs/revov/revov_state.h"

namespace korva::revov {

// Expands raw case values into profile columns, measures distances between such vectors, turns a
// distance into a transfer cost and keeps the group profiles up to date. A distance is the d of
// the cost functions, and nearest_group picks a group from their results. Chi-square distances
// need set_chi_constants first, and the profile functions need a table sized by resize. Groups
// count from 1, columns from 0.
int32_t ColumnSpace::category_column(int32_t k, float v) const {
    // Codes below 1 (a negative missing code among them) belong to no column of the variable.
    if (!(v >= 1) || v > float(ncat[size_t(k)])) return -1;
    // With nqn 2 and offset 3, code 2 gives 2 + 5 - 1 = 6. A fraction is cut off, so 2.1 lands
    // there too.
    return nqn + int32_t(float(catoff[size_t(k)]) + v) - 1;
}

// Needs means, scales, weights and column counts in place. Mean 2, weight 1 and scale 4 add 0.5 to
// t and give factor 2; columns with a vanishing mean or weight keep factor 0 and drop out.
void ColumnSpace::set_chi_constants() {
    t = 0;
    chifac.assign(size_t(ntot), 0.0f);
    for (int32_t j = 0; j < nact; ++j) {
        if (cscale[size_t(j)] > kEps) t += cmean[size_t(j)] * wgt[size_t(j)] / cscale[size_t(j)];
        if (wgt[size_t(j)] > kEps && std::fabs(cmean[size_t(j)]) > kEps)
            chifac[size_t(j)] = cscale[size_t(j)] / (cmean[size_t(j)] * wgt[size_t(j)]);
    }
}

void case_vector(const ColumnSpace& c, std::span<const float> raw, std::span<float> x) {
    std::fill(x.begin(), x.begin() + c.ntot, 0.0f);
    for (int32_t j = 0; j < c.nqn; ++j)
        x[size_t(j)] = c.standardise ? raw[size_t(j)] / c.cscale[size_t(j)] : raw[size_t(j)];
    for (int32_t k = 0; k < c.nql; ++k) {
        const int32_t col = c.category_column(k, raw[size_t(c.nqn + k)]);
        if (col < 0) continue;
        // Standardised, a chosen category holds 1 / scale, so 2 for scale 0.5; with a vanishing
        // scale it stays 0.
        if (!c.standardise)
            x[size_t(col)] = 1.0f;
        else if (c.cscale[size_t(col)] > kEps)
            x[size_t(col)] = 1.0f / c.cscale[size_t(col)];
    }
}

float distance(const ColumnSpace& c, const float* a, const float* b) {
    float d = 0;
    const float* w = c.wgt.data();
    switch (c.dtyp) {
        case kCity:
            for (int32_t j = 0; j < c.nact; ++j) d += std::fabs(a[j] - b[j]) * w[j];
            break;
        case kEucl:
            for (int32_t j = 0; j < c.nact; ++j) d += (a[j] - b[j]) * (a[j] - b[j]) * w[j];
            break;
        default: {
            float sa = 0, sb = 0;
            for (int32_t j = 0; j < c.nact; ++j) {
                sa += a[j] * w[j];
                sb += b[j] * w[j];
            }
            // A vector whose weighted sum is 0 would otherwise divide by zero.
            if (sa == 0) sa = 1;
            if (sb == 0) sb = 1;
            for (int32_t j = 0; j < c.nact; ++j) {
                const float e = a[j] * w[j] / sa - b[j] * w[j] / sb;
                d += c.t * c.chifac[size_t(j)] * e * e;
            }
        }
    }
    return d;
}

// Discards earlier contents: means, sums, weights, counts and labels start at 0.
void GroupTable::resize(int32_t columns, int32_t groups) {
    nc = columns;
    ng = groups;
    gmean.assign(size_t(nc) * size_t(ng), 0.0f);
    gsum.assign(size_t(nc) * size_t(ng), 0.0);
    gssq.assign(size_t(nc) * size_t(ng), 0.0);
    gwt.assign(size_t(ng), 0.0f);
    gcnt.assign(size_t(ng), 0);
    glab.assign(size_t(ng), 0);
}

void add_squares(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w) {
    double* sum = t.sum(g);
    double* s = t.ssq(g);
    for (int32_t j = 0; j < ntot; ++j) {
        sum[j] += double(w) * x[j];
        s[j] += double(w) * x[j] * x[j];
    }
}

// The mean moves by the old weight: weight 2 and mean 3 with x = 6, w = 1 give (6 + 6) / 3 = 4.
void add_case(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w) {
    const float old = t.weight(g);
    t.count(g) += 1;
    t.weight(g) = old + w;
    add_squares(t, ntot, g, x, w);
    const float now = t.weight(g);
    if (now > kEps) {
        float* m = t.mean(g);
        for (int32_t j = 0; j < ntot; ++j) m[j] = (old * m[j] + w * x[j]) / now;
    }
}

// Leaves count and sums alone. A group emptied to no weight keeps its last mean.
void remove_case(GroupTable& t, int32_t ntot, int32_t g, const float* x, float w) {
    const float old = t.weight(g);
    t.weight(g) = old - w;
    const float now = t.weight(g);
    if (now > kEps) {
        float* m = t.mean(g);
        for (int32_t j = 0; j < ntot; ++j) m[j] = (old * m[j] - w * x[j]) / now;
    }
}

// Group h itself stays unchanged. Weights 1 and 3 with means 2 and 6 give 20 / 4 = 5.
void merge_groups(GroupTable& t, int32_t ntot, int32_t g, int32_t h) {
    for (int32_t j = 0; j < ntot; ++j) {
        t.sum(g)[j] += t.sum(h)[j];
        t.ssq(g)[j] += t.ssq(h)[j];
    }
    const float wg = t.weight(g), wh = t.weight(h);
    if (wg + wh > kEps) {
        float* mg = t.mean(g);
        const float* mh = t.mean(h);
        for (int32_t j = 0; j < ntot; ++j) mg[j] = (wg * mg[j] + wh * mh[j]) / (wg + wh);
    }
    t.weight(g) = wg + wh;
    t.count(g) += t.count(h);
}

// Overwrites everything but the label.
void restart_group(GroupTable& t, int32_t ntot, int32_t h, const float* x, float w) {
    t.weight(h) = w;
    t.count(h) = 1;
    float* m = t.mean(h);
    for (int32_t j = 0; j < ntot; ++j) {
        m[j] = x[j];
        t.sum(h)[j] = double(w) * x[j];
        t.ssq(h)[j] = double(w) * x[j] * x[j];
    }
}

// With d = 6, gw = 2, w = 1 and wtot = 2 the cost is 2.
float incremental_cost(float d, float gw, float w, float wtot) {
    if (gw + w > kEps) return d * gw * w / (gw + w) / wtot;
    return d;
}

// Using 1 for an empty group's weight in the product keeps its cost from becoming 0.
float reallocation_cost(float d, float gw, float w, float wtot) {
    const float g1 = gw == 0 ? 1.0f : gw;
    const float g2 = gw == 0 ? 0.0f : gw;
    return d * g1 * w / (g2 + w) / wtot;
}

float merge_cost(float d, float gw, float hw, float wtot) {
    if (gw + hw > kEps) return d * gw * hw / (gw + hw) / wtot;
    return d;
}

// Costs 2, 1, 1 give group 3; an empty span gives 1.
int32_t nearest_group(std::span<const float> costs) {
    int32_t best = 1;
    for (size_t g = 0; g < costs.size(); ++g)
        if (costs[g] <= costs[size_t(best - 1)]) best = int32_t(g) + 1;
    return best;
}

}  // namespace korva::revov
