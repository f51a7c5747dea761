// The two hierarchies over packed dissimilarities: CLAGNE joins the two nearest clusters by
// group-average linkage, keeping the order of the objects such that each cluster is a block;
// CLDIAN splits the blocks by splinter groups, the widest first in the order of positions.
// Arithmetic in single precision.
#include <algorithm>

#include "engine/programs/common/matrix_printer.h"
#include "engine/programs/dazivivu/dazivivu_methods.h"
#include "engine/programs/dazivivu/dazivivu_stats.h"

namespace korva::dazivivu {

namespace {

float& entry(std::vector<float>& dys, int32_t i, int32_t j) { return dys[size_t(TRIIDX(i, j) - 1)]; }

// Position (from 1) of object in order.
int32_t position_of(const std::vector<int32_t>& order, int32_t object) {
    return int32_t(std::find(order.begin() + 1, order.end(), object) - order.begin());
}

// The object at from goes to to, those between move by one. The levels belong to the
// positions between blocks and stay.
void move_entry(Hierarchy& h, int32_t from, int32_t to) {
    std::vector<int32_t>& v = h.order;
    if (from > to)
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    else
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
}

float diameter(std::span<const float> dys, const std::vector<int32_t>& order, int32_t first,
               int32_t last) {
    float d = 0;
    for (int32_t j = first; j < last; ++j)
        for (int32_t l = j + 1; l <= last; ++l)
            d = std::max(d, dissimilarity(dys, order[size_t(j)], order[size_t(l)]));
    return d;
}

float sum_to(std::span<const float> dys, const std::vector<int32_t>& order, int32_t object,
             int32_t first, int32_t last) {
    float sum = 0;
    for (int32_t p = first; p <= last; ++p) sum += dissimilarity(dys, object, order[size_t(p)]);
    return sum;
}

// Splits the block of size s at ka; gives the size of its first part.
int32_t split_block(Hierarchy& h, std::span<const float> dys, int32_t ka, int32_t s) {
    const int32_t kb = ka + s - 1;
    std::vector<int32_t>& order = h.order;
    if (s == 2) return 1;
    int32_t start = ka;
    float most = -1;
    for (int32_t p = ka; p <= kb; ++p) {
        const float sum = sum_to(dys, order, order[size_t(p)], ka, kb);
        if (sum > most) {
            most = sum;
            start = p;
        }
    }
    move_entry(h, start, kb);
    int32_t r = kb - 1;  // the remaining group is ka..r, the splinter group r + 1..kb
    while (r > ka) {
        float best = -1;
        int32_t chosen = 0;
        for (int32_t p = ka; p <= r; ++p) {
            const int32_t l = order[size_t(p)];
            const float a = sum_to(dys, order, l, ka, r) / float(r - ka);
            const float b = sum_to(dys, order, l, r + 1, kb) / float(kb - r);
            if (a - b > best) {
                best = a - b;
                chosen = p;
            }
        }
        if (best <= 0) break;
        move_entry(h, chosen, r);
        // Past the splinter objects of smaller number, so the group stays in ascending order.
        int32_t at = r;
        while (at < kb && order[size_t(at + 1)] < order[size_t(at)]) {
            move_entry(h, at + 1, at);
            ++at;
        }
        --r;
    }
    const int32_t first = r - ka + 1;
    if (order[size_t(r + 1)] < order[size_t(ka)]) {
        std::rotate(order.begin() + ka, order.begin() + r + 1, order.begin() + kb + 1);
        return s - first;
    }
    return first;
}

}  // namespace

Hierarchy CLAGNE(int32_t n, std::vector<float> dys) {
    Hierarchy h;
    h.order.resize(size_t(n) + 1);
    h.level.assign(size_t(n) + 1, 0.0f);
    std::vector<int32_t> size(size_t(n) + 1, 1);
    for (int32_t i = 1; i <= n; ++i) h.order[size_t(i)] = i;
    for (int32_t merge = 1; merge < n; ++merge) {
        int32_t j = 2;
        while (size[size_t(j)] == 0) ++j;
        float minimum = entry(dys, 1, j) * 1.1f + 1.0f;
        int32_t la = 0, lb = 0;
        for (int32_t k = 1; k < n; ++k) {
            if (size[size_t(k)] == 0) continue;
            for (int32_t l = k + 1; l <= n; ++l) {
                if (size[size_t(l)] == 0) continue;
                if (entry(dys, k, l) <= minimum) {
                    minimum = entry(dys, k, l);
                    la = k;
                    lb = l;
                }
            }
        }
        const int32_t pa = position_of(h.order, la), pb = position_of(h.order, lb);
        h.level[size_t(pb)] = minimum;
        const int32_t after = pa + size[size_t(la)];
        // lb's block moves to follow la's; what stood between goes behind it.
        if (pb != after) {
            const int32_t end = pb + size[size_t(lb)];
            std::rotate(h.order.begin() + after, h.order.begin() + pb, h.order.begin() + end);
            std::rotate(h.level.begin() + after, h.level.begin() + pb, h.level.begin() + end);
        }
        const float ta = float(size[size_t(la)]), tb = float(size[size_t(lb)]);
        for (int32_t q = 1; q <= n; ++q) {
            if (q == la || q == lb || size[size_t(q)] == 0) continue;
            entry(dys, la, q) = ta / (ta + tb) * entry(dys, la, q) + tb / (ta + tb) * entry(dys, lb, q);
        }
        size[size_t(la)] += size[size_t(lb)];
        size[size_t(lb)] = 0;
    }
    return h;
}

Hierarchy CLDIAN(int32_t n, std::span<const float> dys) {
    Hierarchy h;
    h.order.resize(size_t(n) + 1);
    h.level.assign(size_t(n) + 1, 0.0f);
    std::vector<int32_t> size(size_t(n) + 2, 0);
    for (int32_t i = 1; i <= n; ++i) h.order[size_t(i)] = i;
    size[1] = n;
    int32_t ka = 1;
    for (int32_t clusters = 1; clusters < n; ++clusters) {
        const int32_t s = size[size_t(ka)];
        const int32_t kb = ka + s - 1;
        const float widest = clusters == 1 ? largest(dys) : diameter(dys, h.order, ka, kb);
        const int32_t first = split_block(h, dys, ka, s);
        size[size_t(ka)] = first;
        size[size_t(ka + first)] = s - first;
        h.level[size_t(ka + first)] = s == 2 ? dissimilarity(dys, h.order[size_t(ka)], h.order[size_t(kb)]) : widest;
        if (clusters == 1) {
            h.first_split[0] = first;
            h.first_split[1] = s - first;
        }
        if (clusters + 1 == n) break;
        // The next block of two or more objects, from the one after ka's first part on,
        // starting again at position 1 after the last.
        int32_t p = ka + first;
        while (true) {
            if (p > n) p = 1;
            if (size[size_t(p)] > 1) break;
            p += std::max(size[size_t(p)], 1);
        }
        ka = p;
    }
    return h;
}

}  // namespace korva::dazivivu
