// The engine's two small sorts; see small_sorts.h.
#include "engine/core/small_sorts.h"

#include <algorithm>
#include <array>

#include "engine/files/contract.h"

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

int accumulate_keys(const KeyTotals& t, std::span<const int32_t> values,
                    std::span<const int32_t> weights, std::span<const int32_t> mean_codes, int m,
                    int nv, int mode) {
    const bool means = !t.mean_sums.empty();
    const size_t room = std::min({t.keys.size(), t.counts.size(), t.sums.size(),
                                  means ? t.mean_sums.size() : t.keys.size()});
    if (nv > static_cast<int>(std::min(values.size(), weights.size())) || m < 0 ||
        static_cast<size_t>(m) > room || (means && nv > static_cast<int>(mean_codes.size()))) {
        contract_fault("key table arrays");
    }
    // Where each recent key was found, by a hash of the key: keys are distinct, so an entry
    // whose key matches is the key's place (entries left stale by an insert simply miss).
    constexpr int kCacheBits = 8;
    std::array<int, 1 << kCacheBits> recent{};
    for (int j = 0; j < nv; ++j) {
        const int32_t w = weights[j];
        if (w == 0) continue;
        const int32_t v = values[j];
        const std::size_t slot = (static_cast<uint32_t>(v) * 2654435761u) >> (32 - kCacheBits);
        // Binary search with exclusive bounds 0 and m + 1 over keys(1..m).
        int lo = 0;
        int hi = m + 1;
        int found = 0;
        const int guess = recent[slot];
        if (guess >= 1 && guess <= m && t.keys[guess - 1] == v) {
            found = guess;
            hi = lo;
        }
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            const int c = compare_keys(v, t.keys[mid - 1], mode);
            if (c == 0) {
                found = mid;
                break;
            }
            (c < 0 ? hi : lo) = mid;
        }
        const int64_t mean_part = means ? int64_t(mean_codes[j]) * w : 0;
        if (found > 0) {
            recent[slot] = found;
            ++t.counts[found - 1];
            t.sums[found - 1] += w;
            if (means) t.mean_sums[found - 1] += mean_part;
            continue;
        }
        // A key that has no room is never stored: the caller ends the table.
        if (static_cast<size_t>(m) >= room) return m + 1;
        // Insert at hi: entries hi..m move up by one.
        for (int k = m; k >= hi; --k) {
            t.keys[k] = t.keys[k - 1];
            t.counts[k] = t.counts[k - 1];
            t.sums[k] = t.sums[k - 1];
            if (means) t.mean_sums[k] = t.mean_sums[k - 1];
        }
        recent[slot] = hi;
        t.keys[hi - 1] = v;
        t.counts[hi - 1] = 1;
        t.sums[hi - 1] = w;
        if (means) t.mean_sums[hi - 1] = mean_part;
        ++m;
    }
    return m;
}

int SRTINS(std::span<int32_t> keys, std::span<int32_t> counts, std::span<int64_t> sums,
           std::span<const int32_t> values, std::span<const int32_t> weights, int m, int nv,
           int mode) {
    return accumulate_keys(KeyTotals{keys, counts, sums, {}}, values, weights, {}, m, nv, mode);
}

}  // namespace korva
