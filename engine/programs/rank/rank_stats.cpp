// RANK's formulas: the preference relation and its indices, the non-dominated layers, the
// exchange search of the position ranking and the outranking classes.
#include "engine/programs/rank/rank_stats.h"

#include <algorithm>
#include <cmath>

namespace korva::rank {

namespace {

// A rank difference counts as a preference from this far.
constexpr float kPreferenceStep = 0.00001f;
// Shares closer than this are equal.
constexpr float kShareTolerance = 0.00001f;
// Non-dominance degrees this close form one layer.
constexpr float kLayerTolerance = 0.001f;
// Starting values of the searches: below or above any value they meet.
constexpr float kNoDomination = -100000.0f;
constexpr float kNoDegree = -10.0f;
constexpr float kNoSlotValue = 1000.0f;
constexpr float kNoCandidate = -1.0f;
constexpr float kNoMaximum = -10.0f;

// Calls add(w, d, i, j) for every case of weight w and every pair i, j (j from i + 1 when
// upper is true, else from 0) with d = rank(i) - rank(j); returns the cases' total weight.
template <typename Add>
float for_each_pair(const RankedCases& cases, bool upper, Add add) {
    float total = 0;
    cases.for_each_case([&](float w, std::span<const float> r) {
        total += w;
        for (int32_t i = 0; i < cases.n; ++i)
            for (int32_t j = upper ? i + 1 : 0; j < cases.n; ++j)
                add(w, r[size_t(i)] - r[size_t(j)], i, j);
    });
    return total;
}

// add(w, d, i, j) as for_each_pair calls it, with w the weight of all the cases of one rank
// difference d of the pair, from their weight by pair and difference (exact: every sum of the
// cases is a whole number single precision holds, whatever the order of its terms).
template <typename Add>
float for_each_difference(const RankedCases& cases, bool upper, Add add) {
    const PairWeights& pairs = cases.pairs;
    const int32_t n = cases.n;
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = upper ? i + 1 : 0; j < n; ++j) {
            if (i == j) {
                add(float(pairs.total()), 0.0f, i, j);
                continue;
            }
            for (int32_t d = 1 - n; d < n; ++d)
                if (const double w = pairs.weight(i, j, d); w != 0) add(float(w), float(d), i, j);
        }
    }
    return float(pairs.total());
}

}  // namespace

Square preference_relation(const RankedCases& cases, bool weak, float tolerance_weight) {
    const float tolerance = 0.1f / tolerance_weight;
    Square m(cases.n);
    const auto add = [&](float w, float d, int32_t i, int32_t j) {
        if ((weak && std::fabs(d) < tolerance) || d <= -kPreferenceStep) m.at(i, j) += w;
    };
    const float total = cases.pairs.exact() && cases.count() > 0
                            ? for_each_difference(cases, false, add)
                            : for_each_pair(cases, false, add);
    for (float& x : m.v) x /= total;
    return m;
}

RelationProperties relation_properties(const Square& p) {
    RelationProperties r;
    for (int32_t i = 0; i < p.n; ++i) {
        for (int32_t j = 0; j < p.n; ++j) {
            const float v = p.at(i, j);
            const float u = p.at(j, i);
            if (v > 0.000001f && v < 0.999999f) r.fuzzy = true;
            if (std::fabs(v - u) > kShareTolerance) r.symmetric = false;
            if (i != j && std::fabs(v * u) > 1e-10f) r.antisymmetric = false;
            if (i != j && std::fabs(v + u - 1) > kShareTolerance) r.complete = false;
            if (v < 0 || v > 1) r.out_of_range = true;
            r.sum += v;
            if (i == j) r.trace += std::fabs(v);
        }
    }
    r.reflexive = std::fabs(r.trace - float(p.n)) < kShareTolerance;
    r.irreflexive = std::fabs(r.trace) < kShareTolerance;
    return r;
}

RelationIndices relation_indices(const Square& p, bool signed_differences) {
    float a = 0;
    float b = 0;
    for (int32_t i = 0; i < p.n; ++i) {
        for (int32_t j = i + 1; j < p.n; ++j) {
            const float d = p.at(i, j) - p.at(j, i);
            a += signed_differences ? d : std::fabs(d);
            b += p.at(i, j) + p.at(j, i);
        }
    }
    RelationIndices r;
    if (b <= 0) return r;
    const float g = float(p.n * (p.n - 1) / 2);
    r.has_pairs = true;
    r.h = a / b;
    r.l = b / g;
    return r;
}

Square reordered(const Square& p, const std::vector<int32_t>& order) {
    Square q(p.n);
    for (int32_t a = 0; a < p.n; ++a)
        for (int32_t b = 0; b < p.n; ++b) q.at(a, b) = p.at(order[size_t(a)], order[size_t(b)]);
    return q;
}

Layers non_dominated_layers(const Square& p) {
    const int32_t n = p.n;
    // The strict part: what is left of each share over the opposite one.
    Square s(n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            if (i != j) s.at(i, j) = std::max(0.0f, p.at(i, j) - p.at(j, i));
    std::vector<bool> available(size_t(n), true);
    Layers out;
    int32_t left = n;
    while (left > 0) {
        Layer layer;
        layer.degrees.assign(size_t(n), 0.0f);
        for (int32_t j = 0; j < n; ++j) {
            float largest = kNoDomination;
            if (available[size_t(j)])
                for (int32_t i = 0; i < n; ++i)
                    if (available[size_t(i)]) largest = std::max(largest, s.at(i, j));
            layer.degrees[size_t(j)] = 1 - largest;
        }
        layer.m = kNoDegree;
        for (int32_t j = 0; j < n; ++j)
            if (available[size_t(j)]) layer.m = std::max(layer.m, layer.degrees[size_t(j)]);
        for (int32_t j = 0; j < n; ++j) {
            if (available[size_t(j)] &&
                std::fabs(layer.degrees[size_t(j)] - layer.m) <= kLayerTolerance) {
                available[size_t(j)] = false;
                layer.members.push_back(j);
                out.order.push_back(j);
                --left;
            }
        }
        out.layers.push_back(std::move(layer));
    }
    return out;
}

Square normalised(const Square& p) {
    Square q = p;
    for (int32_t i = 0; i < p.n; ++i) {
        for (int32_t j = i + 1; j < p.n; ++j) {
            const float sum = q.at(i, j) + q.at(j, i);
            if (sum == 0) continue;
            q.at(i, j) /= sum;
            q.at(j, i) /= sum;
        }
    }
    return q;
}

namespace {

// A slot of the exchange search: support for k above the other alternative (a) and for the
// other above k (b).
struct Slot {
    float a = 0;
    float b = 0;
};

// The value the search reaches with the slots before `below` valued by a (alternatives below
// k) and the others by b; slots keep their exchanges for the next position.
float exchange_search(std::vector<Slot>& slots, size_t below) {
    for (;;) {
        float x = kNoSlotValue;
        size_t weakest = 0;
        for (size_t c = 0; c < slots.size(); ++c) {
            const float value = c < below ? slots[c].a : slots[c].b;
            if (value < x) {
                x = value;
                weakest = c;
            }
        }
        if (slots.empty()) return x;
        const bool weakest_below = weakest < below;
        const float y = weakest_below ? slots[weakest].b : slots[weakest].a;
        if (y <= x) return x;
        // The other region's slot with the most support in the weakest slot's region.
        const size_t from = weakest_below ? below : 0;
        const size_t to = weakest_below ? slots.size() : below;
        float w = kNoCandidate;
        size_t partner = slots.size();
        for (size_t c = from; c < to; ++c) {
            const float value = weakest_below ? slots[c].a : slots[c].b;
            if (value > w) {
                w = value;
                partner = c;
            }
        }
        if (partner == slots.size() || w <= x) return x;
        std::swap(slots[weakest], slots[partner]);
    }
}

}  // namespace

PositionMatrix position_matrix(const Square& q) {
    const int32_t n = q.n;
    PositionMatrix out{Square(n), std::vector<float>(size_t(n), kNoMaximum),
                       std::vector<float>(size_t(n), kNoMaximum)};
    for (int32_t k = 0; k < n; ++k) {
        std::vector<Slot> slots;
        for (int32_t i = 0; i < n; ++i)
            if (i != k) slots.push_back(Slot{q.at(k, i), q.at(i, k)});
        for (int32_t p = 1; p <= n; ++p) {
            const float u = exchange_search(slots, size_t(p - 1));
            out.x.at(k, p - 1) = u;
            out.row_max[size_t(k)] = std::max(out.row_max[size_t(k)], u);
            out.column_max[size_t(p - 1)] = std::max(out.column_max[size_t(p - 1)], u);
        }
    }
    return out;
}

std::vector<std::vector<bool>> outranking(const RankedCases& cases, const OutrankingThresholds& t) {
    const int32_t n = cases.n;
    Square concordance(n);   // A(x,y): weight ranking x at least DCON places above y
    Square discordance(n);   // B(x,y): weight ranking y at least DDIS places above x
    const auto add = [&](float w, float d, int32_t i, int32_t j) {
        const float dcon = float(t.concordance_distance);
        const float ddis = float(t.discordance_distance);
        if (std::fabs(d) >= dcon) (d >= dcon ? concordance.at(j, i) : concordance.at(i, j)) += w;
        if (std::fabs(d) >= ddis) (d >= ddis ? discordance.at(i, j) : discordance.at(j, i)) += w;
    };
    const float total = cases.pairs.exact() && cases.count() > 0
                            ? for_each_difference(cases, true, add)
                            : for_each_pair(cases, true, add);
    // The levels are single-precision, so that 51 of 100 passes a level of 51 percent.
    const float pc = float(t.concordance_level) / 100.0f;
    const float pd = float(t.discordance_level) / 100.0f;
    std::vector<std::vector<bool>> out(size_t(n), std::vector<bool>(size_t(n), false));
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const double agree = double(concordance.at(x, y)) / double(total);
            const double oppose = double(discordance.at(x, y)) / double(total);
            out[size_t(x)][size_t(y)] = agree > double(pc) && oppose <= double(pd);
        }
    }
    return out;
}

Classes outranking_classes(const std::vector<std::vector<bool>>& c) {
    const size_t n = c.size();
    std::vector<bool> available(n, true);
    size_t left = n;
    Classes out;
    while (left > 0) {
        std::vector<int32_t> selected;
        for (size_t j = 0; j < n; ++j) {
            if (!available[j]) continue;
            bool outranked = false;
            for (size_t i = 0; i < n && !outranked; ++i) outranked = available[i] && c[i][j];
            if (!outranked) selected.push_back(int32_t(j));
        }
        if (selected.empty()) {
            out.end = out.classes.empty() ? ClassEnd::NoFirstClass : ClassEnd::Cycle;
            for (size_t j = 0; j < n; ++j)
                if (available[j]) out.left.push_back(int32_t(j));
            return out;
        }
        if (out.classes.empty() && selected.size() == n) {
            out.end = ClassEnd::OneClass;
            return out;
        }
        for (int32_t j : selected) available[size_t(j)] = false;
        left -= selected.size();
        out.classes.push_back(std::move(selected));
    }
    return out;
}

}  // namespace korva::rank
