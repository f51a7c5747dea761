// Build and swap, the partition by nearest medoids with its cluster statistics, and the
// silhouette widths; every sum kept in single precision after each addition, as printed.
#include "engine/programs/dazivivu/dazivivu_stats.h"

#include <algorithm>

#include "engine/programs/common/matrix_printer.h"

namespace korva::dazivivu {

namespace {

// Stands for "no medoid yet" and starts every search for a smallest dissimilarity.
float large_value(float s) { return s * 1.1f + 1.0f; }

// Nearest and second-nearest medoid dissimilarities of every object.
void nearest_two(MedoidSearch& m, int32_t nn, std::span<const float> dys, float large) {
    // Everything is recomputed from the medoid flags, because a swap can change both values of an
    // object. A medoid finds itself at its diagonal entry.
    for (int32_t j = 1; j <= nn; ++j) {
        float near = large, second = large;
        for (int32_t i = 1; i <= nn; ++i) {
            if (m.medoid[size_t(i - 1)] != 1) continue;
            const float d = dissimilarity(dys, i, j);
            // When a closer medoid turns up, the old nearest moves to second place. Two medoids at
            // the same dissimilarity 2 give 2 in both places; with a single medoid the second
            // stays at the large value.
            if (d < near) {
                second = near;
                near = d;
            } else if (d < second) {
                second = d;
            }
        }
        m.nearest[size_t(j - 1)] = near;
        m.second[size_t(j - 1)] = second;
    }
}

// Adds one medoid per step, the object that lowers the sum of nearest dissimilarities most. In the
// first step all nearest values are equally large, so the object with the smallest total
// dissimilarity wins.
void build(MedoidSearch& m, int32_t k, int32_t nn, std::span<const float> dys) {
    for (int32_t step = 1; step <= std::max(k, 1); ++step) {
        float best = 0.0f;
        int32_t chosen = 0;
        for (int32_t j = 1; j <= nn; ++j) {
            if (m.medoid[size_t(j - 1)] == 1) continue;
            float gain = 0.0f;
            for (int32_t i = 1; i <= nn; ++i) {
                const float d = m.nearest[size_t(i - 1)] - dissimilarity(dys, j, i);
                if (d > 0) gain += d;
            }
            // Among equal gains the last object wins. A gain of 0 is accepted too, so duplicate
            // objects do not end the build before k medoids are found.
            if (gain >= best) {
                best = gain;
                chosen = j;
            }
        }
        // Nothing can be chosen once every object is a medoid, which happens when k exceeds the
        // number of objects.
        if (chosen == 0) return;
        m.medoid[size_t(chosen - 1)] = 1;
        for (int32_t j = 1; j <= nn; ++j)
            m.nearest[size_t(j - 1)] =
                std::min(m.nearest[size_t(j - 1)], dissimilarity(dys, chosen, j));
    }
}

// The change of the objective when medoid i gives way to h.
float swap_change(const MedoidSearch& m, int32_t nn, std::span<const float> dys, int32_t i,
                  int32_t h) {
    // Sums over all objects what each one gains or loses; a negative result means that the swap
    // improves the partition.
    float change = 0.0f;
    for (int32_t j = 1; j <= nn; ++j) {
        const float near = m.nearest[size_t(j - 1)];
        const float dh = dissimilarity(dys, h, j);
        // The exact comparison works because near was copied from the same dys entries. An object
        // losing its medoid goes to its second medoid or to h: near 2, second 5 and dh 4 add 2,
        // while dh 1 adds -1. If another medoid is equally near, second equals near and the loss
        // costs nothing.
        if (dissimilarity(dys, i, j) == near)
            change += std::min(m.second[size_t(j - 1)], dh) - near;
        else if (dh < near)
            change += dh - near;
    }
    return change;
}

}  // namespace

// Callers pass the two indices in either order and also read the diagonal. TRIIDX counts from 1,
// hence the subtraction.
float dissimilarity(std::span<const float> dys, int32_t i, int32_t j) {
    return dys[size_t(TRIIDX(i, j) - 1)];
}

float largest(std::span<const float> dys) {
    float s = 0.0f;
    for (const float d : dys) s = std::max(s, d);
    return s;
}

// Builds a first set of medoids, then repeats the single best swap until none helps. The bound s
// must be no smaller than the largest dissimilarity, or the start value would not lie above all
// entries.
MedoidSearch CLBSWP(int32_t k, int32_t nn, std::span<const float> dys, float s) {
    const float large = large_value(s);
    MedoidSearch m;
    m.medoid.assign(size_t(nn), 0);
    m.nearest.assign(size_t(nn), large);
    m.second.assign(size_t(nn), large);
    build(m, k, nn, dys);
    for (const float d : m.nearest) m.build_objective += d;
    m.objective = m.build_objective;
    // The build step already picks the best single medoid, so no swap could improve it.
    if (k <= 1) return m;
    for (;;) {
        // Must run before each round of trial swaps, since swap_change relies on both values. The
        // last round makes no swap, so the returned values fit the final medoids.
        nearest_two(m, nn, dys, large);
        // Starting at 1 lets small positive changes be recorded, but the test after the loops
        // accepts only negative ones.
        float best = 1.0f;
        int32_t in = 0, out = 0;
        for (int32_t h = 1; h <= nn; ++h) {
            if (m.medoid[size_t(h - 1)] == 1) continue;
            for (int32_t i = 1; i <= nn; ++i) {
                if (m.medoid[size_t(i - 1)] != 1) continue;
                const float change = swap_change(m, nn, dys, i, h);
                if (change < best) {
                    best = change;
                    in = h;
                    out = i;
                }
            }
        }
        // A swap with change 0 is refused; otherwise two equally good sets could replace each
        // other without end.
        if (!(best < 0.0f)) break;
        m.objective += best;
        m.medoid[size_t(in - 1)] = 1;
        m.medoid[size_t(out - 1)] = 0;
    }
    return m;
}

// Takes medoid as flags of 0 and 1 per object. Objects go to their nearest medoid first; cluster
// numbers, member lists and statistics are then derived from that.
Partition partition(int32_t k, int32_t n, std::span<const int32_t> medoid,
                    std::span<const float> dys, float dmax) {
    const float large = large_value(dmax);
    Partition p;
    p.nearest_medoid.assign(size_t(n), 0);
    for (int32_t j = 1; j <= n; ++j) {
        // A medoid always belongs to itself, even when another medoid lies at dissimilarity 0, so
        // no cluster loses its medoid.
        if (medoid[size_t(j - 1)] == 1) {
            p.nearest_medoid[size_t(j - 1)] = j;
            continue;
        }
        float bound = large;
        for (int32_t m = 1; m <= n; ++m) {
            if (medoid[size_t(m - 1)] != 1) continue;
            const float d = dissimilarity(dys, m, j);
            // The strict comparison gives ties to the medoid with the lowest number.
            if (d < bound) {
                bound = d;
                p.nearest_medoid[size_t(j - 1)] = m;
            }
        }
    }
    // Clusters are numbered in the order of their first objects.
    p.cluster.assign(size_t(n), 0);
    int32_t numbers = 0;
    // With nearest medoids 4, 2, 2, 4 the first object opens cluster 1 around medoid 4 and the
    // second opens cluster 2 around medoid 2. Numbering stops at k, and objects beyond that keep
    // cluster 0 and enter no member list.
    for (int32_t j = 1; j <= n && numbers < k; ++j) {
        if (p.cluster[size_t(j - 1)] != 0) continue;
        const int32_t m = p.nearest_medoid[size_t(j - 1)];
        ++numbers;
        p.medoid_of.push_back(m);
        for (int32_t i = j; i <= n; ++i)
            if (p.nearest_medoid[size_t(i - 1)] == m) p.cluster[size_t(i - 1)] = numbers;
    }
    const int32_t clusters = numbers;
    p.members.assign(size_t(clusters), {});
    for (int32_t j = 1; j <= n; ++j)
        if (p.cluster[size_t(j - 1)] > 0) p.members[size_t(p.cluster[size_t(j - 1)] - 1)].push_back(j);

    for (int32_t l = 1; l <= clusters; ++l) {
        const std::vector<int32_t>& members = p.members[size_t(l - 1)];
        const int32_t medoid_l = p.medoid_of[size_t(l - 1)];
        float sum = 0.0f, most = -1.0f;
        for (const int32_t i : members) {
            const float d = dissimilarity(dys, i, medoid_l);
            sum += d;
            most = std::max(most, d);
        }
        // The medoid's own 0 counts in the average: members at 0, 2 and 4 give average 2 and
        // largest 4.
        p.average_to_medoid.push_back(sum / float(members.size()));
        p.largest_to_medoid.push_back(most);
    }
    // Without a second cluster there is nothing to be separated from, so separation and isolation
    // stay empty and must not be indexed.
    if (k == 1 || clusters == 1) {
        p.diameter.assign(size_t(clusters), dmax);
        return p;
    }
    for (int32_t l = 1; l <= clusters; ++l) {
        const std::vector<int32_t>& members = p.members[size_t(l - 1)];
        // One element more than n, so that object numbers from 1 index it directly.
        std::vector<bool> inside(size_t(n) + 1, false);
        for (const int32_t i : members) inside[size_t(i)] = true;
        float diameter = members.size() == 1 ? 0.0f : -1.0f;
        float separation = large;
        bool isolated = true;
        for (const int32_t i : members) {
            float far_inside = -1.0f, near_outside = large;
            for (int32_t j = 1; j <= n; ++j) {
                if (members.size() == 1 && j == i) continue;
                const float d = dissimilarity(dys, i, j);
                if (inside[size_t(j)])
                    far_inside = std::max(far_inside, d);
                else
                    near_outside = std::min(near_outside, d);
            }
            if (members.size() > 1) diameter = std::max(diameter, far_inside);
            separation = std::min(separation, near_outside);
            // One member whose farthest fellow is not closer than its nearest outsider is enough
            // to deny isolation.
            if (!(far_inside < near_outside)) isolated = false;
        }
        // A pointer to a constant mark rather than a string assigned in branches: GCC 12 at -O2
        // takes the short string's inline buffer for uninitialised there.
        const char* mark = "";
        if (members.size() == 1) {
            if (separation > 0) mark = "L ";
        } else if (isolated) {
            // The stronger mark compares the whole cluster. With diameter 5 and separation 4 a
            // cluster can still be isolated member by member and gets the plain mark; separation 6
            // gives the starred one.
            mark = diameter < separation ? "L*" : "L ";
        }
        if (*mark != '\0') ++p.isolated;
        p.diameter.push_back(diameter);
        p.separation.push_back(separation);
        p.isolation.emplace_back(mark);
    }
    return p;
}

// Each entry of cluster must lie in 1 to k, since it is used as an index. Widths and neighbours
// are stored by position, averages and orders by cluster.
Silhouettes silhouettes(int32_t k, int32_t nn, std::span<const float> dys, float s,
                        std::span<const int32_t> cluster) {
    Silhouettes out;
    out.width.assign(size_t(nn), 0.0f);
    out.neighbour.assign(size_t(nn), -1);
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(k));
    for (int32_t j = 1; j <= nn; ++j) members[size_t(cluster[size_t(j - 1)] - 1)].push_back(j);
    const float b0 = large_value(s);
    float overall = 0.0f;
    for (int32_t c = 1; c <= k; ++c) {
        const std::vector<int32_t>& own = members[size_t(c - 1)];
        for (const int32_t j : own) {
            float b = b0;
            for (int32_t other = 1; other <= k; ++other) {
                const std::vector<int32_t>& them = members[size_t(other - 1)];
                if (other == c || them.empty()) continue;
                float sum = 0.0f;
                for (const int32_t l : them) sum += dissimilarity(dys, j, l);
                const float mean = sum / float(them.size());
                // Of equally near clusters the lowest number becomes the neighbour. The neighbour
                // stays -1 when no other cluster has members.
                if (mean < b) {
                    b = mean;
                    out.neighbour[size_t(j - 1)] = other;
                }
            }
            float width = 0.0f;
            // A single object has no own mean to compare: its width is 0.
            if (own.size() > 1) {
                float sum = 0.0f;
                for (const int32_t l : own) sum += dissimilarity(dys, j, l);
                // The sum includes the object's own 0, so the divisor leaves it out. Three members
                // with sum 4 give a = 2; then b = 5 gives width 0.6 and b = 1 gives -0.5. Equal a
                // and b leave the width at 0.
                const float a = sum / float(own.size() - 1);
                if (a <= 0)
                    width = b > 0 ? 1.0f : 0.0f;
                else if (b <= 0)
                    width = -1.0f;
                else if (b > a)
                    width = 1.0f - a / b;
                else if (b < a)
                    width = b / a - 1.0f;
                width = std::clamp(width, -1.0f, 1.0f);
            }
            out.width[size_t(j - 1)] = width;
        }
        // Decreasing width; the earliest member wins ties.
        std::vector<int32_t> order(own);
        // All widths of this cluster are set by now, which the comparison depends on.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return out.width[size_t(a - 1)] > out.width[size_t(b - 1)];
        });
        float sum = 0.0f;
        for (const int32_t j : order) {
            sum += out.width[size_t(j - 1)];
            overall += out.width[size_t(j - 1)];
        }
        // An empty cluster still adds an average and an order, so both lists keep one entry per
        // cluster number.
        out.average.push_back(own.empty() ? 0.0f : sum / float(own.size()));
        out.order.push_back(std::move(order));
    }
    // Averages over objects, not clusters: three objects averaging 0.8 and a single one at 0 give
    // 0.6.
    out.overall = overall / float(nn);
    return out;
}

}  // namespace korva::dazivivu
