// The library's sort (vsrtr, vsrtr_int, SortMyint: Singleton's quicksort, ACM Algorithm 347, with a
// companion array moved alongside), the interval search (fsearch, _Fsearch) and MedQuart.
#include "anacore/sorting.h"

#include <cstring>
#include <utility>

namespace {

// The companion of a sort: 4-byte cells that follow every move of the keys, or nothing.
class Companion {
public:
    explicit Companion(void* cells) : cells_(static_cast<unsigned char*>(cells)) {}
    void swap(int32_t a, int32_t b) {
        if (cells_ == nullptr) return;
        unsigned char t[4];
        std::memcpy(t, at(a), 4);
        std::memcpy(at(a), at(b), 4);
        std::memcpy(at(b), t, 4);
    }
    void save(int32_t a) {
        if (cells_ != nullptr) std::memcpy(saved_, at(a), 4);
    }
    void copy(int32_t to, int32_t from) {
        if (cells_ != nullptr) std::memcpy(at(to), at(from), 4);
    }
    void restore(int32_t a) {
        if (cells_ != nullptr) std::memcpy(at(a), saved_, 4);
    }

private:
    unsigned char* at(int32_t i) { return cells_ + static_cast<size_t>(i) * 4; }
    unsigned char* cells_;
    unsigned char saved_[4] = {};
};

// Room for the pending segments: the smaller part is always sorted first, so the stack holds at
// most about log2(n) + 1 segments (32 for any 32-bit count).
constexpr int kStackSize = 64;

// Positions below run from 1 as in the published algorithm; x(i) is key[i - 1].
template <class K>
void singleton_sort(K* key, int32_t n, void* comp_cells) {
    if (n <= 0) return;
    K* x = key - 1;
    Companion comp(comp_cells);
    const auto exchange = [&](int32_t a, int32_t b) {
        std::swap(x[a], x[b]);
        comp.swap(a - 1, b - 1);
    };
    int32_t lo_stack[kStackSize];
    int32_t hi_stack[kStackSize];
    int depth = 0;
    int32_t i = 1;
    int32_t j = n;
    double r = 0.375;
    bool move_ratio = true;
    for (;;) {
        if (move_ratio) {
            move_ratio = false;
            if (i == j) goto pop;
            r = r > 0.5898437 ? r - 0.21875 : r + 0.0390625;
        }
        {
            // Partition (i, j) around t so that x(i) <= t <= x(j).
            const int32_t p = i + static_cast<int32_t>(r * (j - i));
            K t = x[p];
            if (x[i] > t) {
                exchange(i, p);
                t = x[p];
            }
            if (x[j] < t) {
                exchange(j, p);
                t = x[p];
                if (x[i] > t) {
                    exchange(i, p);
                    t = x[p];
                }
            }
            int32_t l = j;
            int32_t k = i;
            for (;;) {
                do --l;
                while (x[l] > t);
                do ++k;
                while (x[k] < t);
                if (k > l) break;
                if (x[l] != x[k]) exchange(l, k);
            }
            // Push the larger part, go on with the smaller.
            if (l - i > j - k) {
                lo_stack[depth] = i;
                hi_stack[depth] = l;
                i = k;
            } else {
                lo_stack[depth] = k;
                hi_stack[depth] = j;
                j = l;
            }
            ++depth;
        }
    segment:
        if (j - i >= 11) continue;
        if (i == 1) {
            // No sentinel below the first position: partition again.
            move_ratio = true;
            continue;
        }
        // Straight insertion; x(i - 1) is no larger than any value of the segment and stops it.
        // The lower bound on q only matters for keys that do not compare (NaN).
        for (int32_t m = i + 1; m <= j; ++m) {
            if (!(x[m - 1] > x[m])) continue;
            const K v = x[m];
            comp.save(m - 1);
            int32_t q = m - 1;
            while (q >= 1 && x[q] > v) {
                x[q + 1] = x[q];
                comp.copy(q, q - 1);
                --q;
            }
            x[q + 1] = v;
            comp.restore(q);
        }
    pop:
        if (depth == 0) return;
        --depth;
        i = lo_stack[depth];
        j = hi_stack[depth];
        goto segment;
    }
}

void bracket(int32_t n, float v, const float* t, int32_t* upper, int32_t* lower) {
    if (n <= 0) {
        *lower = -1;
        *upper = -1;
        return;
    }
    if (v > t[n - 1]) {
        *lower = n - 1;
        *upper = -1;
        return;
    }
    if (v == t[n - 1]) {
        *lower = *upper = n - 1;
        return;
    }
    if (v < t[0]) {
        *lower = -1;
        *upper = 0;
        return;
    }
    if (v == t[0]) {
        *lower = *upper = 0;
        return;
    }
    int32_t b = 0;
    int32_t s = n;
    *lower = 0;
    *upper = n - 1;
    while (s > 2) {
        const int32_t h = s / 2;
        for (const int32_t at : {b + h, b + h + 1, b + h - 1}) {
            if (v == t[at]) {
                *lower = *upper = at;
                return;
            }
        }
        if (v > t[b + h]) {
            *lower = b + h;
            b += h;
            s -= h;
        } else {
            *upper = b + h;
            s = h + 1;
        }
    }
}

}  // namespace

extern "C" {

ANACORE_API void ANACORE_CALL vsrtr(float* x, int32_t n, void* comp) { singleton_sort(x, n, comp); }

ANACORE_API void ANACORE_CALL vsrtr_int(float* x, int32_t n, void* comp) {
    singleton_sort(x, n, comp);
}

ANACORE_API int32_t ANACORE_CALL SortMyint(int16_t* x, int32_t n, int32_t* comp) {
    singleton_sort(x, n, comp);
    return 0;
}

ANACORE_API void ANACORE_CALL fsearch(int32_t n, float v, const float* t, int32_t* upper,
                                      int32_t* lower) {
    bracket(n, v, t, upper, lower);
}

ANACORE_API int32_t ANACORE_CALL _Fsearch(int32_t n, float v, const float* t, int32_t* upper,
                                          int32_t* lower) {
    bracket(n, v, t, upper, lower);
    return 0;
}

ANACORE_API void ANACORE_CALL MedQuart(int32_t n, const float* x, float* med, float* q1,
                                       float* q3) {
    if (n <= 0) {
        *med = *q1 = *q3 = 0.0f;
        return;
    }
    if (n <= 3) {
        const float m =
            n == 2 ? static_cast<float>((static_cast<double>(x[0]) + x[1]) / 2) : x[(n - 1) / 2];
        *med = *q1 = *q3 = m;
        return;
    }
    if (n == 4) {
        *med = static_cast<float>((static_cast<double>(x[1]) + x[2]) / 2);
        *q1 = x[1];
        *q3 = x[2];
        return;
    }
    const double m =
        n % 2 == 1 ? x[(n - 1) / 2] : (static_cast<double>(x[n / 2 - 1]) + x[n / 2]) / 2;
    const int32_t k = n / 4 + 1;
    const double w = (n % 4) / 4.0;
    double lo = x[k - 1] + w * (static_cast<double>(x[k]) - x[k - 1]);
    double hi = x[n - k] - w * (static_cast<double>(x[n - k]) - x[n - k - 1]);
    if (hi < lo) std::swap(lo, hi);
    *q1 = static_cast<float>(lo);
    *q3 = static_cast<float>(hi);
    // A median equal to a quartile is replaced by the midpoint of the quartiles.
    *med = *q1 < static_cast<float>(m) && static_cast<float>(m) < *q3
               ? static_cast<float>(m)
               : static_cast<float>((static_cast<double>(*q1) + *q3) / 2);
}

}  // extern "C"
