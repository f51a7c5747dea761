// The engine's two small sorts; see small_sorts.h.
#include "engine/core/small_sorts.h"

#include <algorithm>

#include "engine/core/contract.h"

namespace korva {

void SHLSRT(std::span<int16_t> array, int n) {
    n = std::min<int>(n, static_cast<int>(array.size()));
    int gap = n;
    while (gap > 1) {
        gap /= 2;
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (int j = 0; j + gap < n; ++j) {
                if (array[j] > array[j + gap]) {
                    std::swap(array[j], array[j + gap]);
                    exchanged = true;
                }
            }
        }
    }
}

namespace {

// -1, 0 or 1 as a sorts before, with or after b.
int compare_keys(int32_t a, int32_t b, int mode) {
    if (mode == 0) return (a > b) - (a < b);
    const auto half = [](int32_t v, int shift) {
        return static_cast<int16_t>((static_cast<uint32_t>(v) >> shift) & 0xffffu);
    };
    for (int shift : {0, 16}) {
        const int16_t x = half(a, shift);
        const int16_t y = half(b, shift);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

int SRTINS(std::span<int32_t> keys, std::span<int16_t> counts, std::span<int32_t> sums,
           std::span<const int32_t> values, std::span<const int32_t> weights, int m, int nv,
           int mode) {
    if (nv > static_cast<int>(std::min(values.size(), weights.size())) || m < 0 ||
        static_cast<size_t>(m) > std::min({keys.size(), counts.size(), sums.size()})) {
        contract_fault("SRTINS arrays");
    }
    for (int j = 0; j < nv; ++j) {
        const int32_t w = weights[j];
        if (w == 0) continue;
        const int32_t v = values[j];
        // Binary search with exclusive bounds 0 and m + 1 over keys(1..m).
        int lo = 0;
        int hi = m + 1;
        int found = 0;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            const int c = compare_keys(v, keys[mid - 1], mode);
            if (c == 0) {
                found = mid;
                break;
            }
            (c < 0 ? hi : lo) = mid;
        }
        if (found > 0) {
            counts[found - 1] = static_cast<int16_t>(counts[found - 1] + 1);
            // Sums wrap at 32 bits like every integer accumulation of the engine.
            sums[found - 1] = static_cast<int32_t>(static_cast<uint32_t>(sums[found - 1]) +
                                                   static_cast<uint32_t>(w));
            continue;
        }
        if (static_cast<size_t>(m) >= std::min({keys.size(), counts.size(), sums.size()})) {
            contract_fault("SRTINS table full");
        }
        // Insert at hi: entries hi..m move up by one.
        for (int k = m; k >= hi; --k) {
            keys[k] = keys[k - 1];
            counts[k] = counts[k - 1];
            sums[k] = sums[k - 1];
        }
        keys[hi - 1] = v;
        counts[hi - 1] = 1;
        sums[hi - 1] = w;
        ++m;
    }
    return m;
}

}  // namespace korva
