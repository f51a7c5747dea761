// The engine's two small sorts; see small_sorts.h.
#include "engine/core/small_sorts.h"

#include <algorithm>
#include <array>
#include <bit>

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

// The key as a signed integer in the order of mode: itself for mode 0, else its low signed
// 16-bit half in the upper bits and its high half, made unsigned, in the lower ones.
int32_t key_order(int32_t v, int mode) {
    if (mode == 0) return v;
    const auto u = static_cast<uint32_t>(v);
    return static_cast<int32_t>((u << 16) | ((u >> 16) ^ 0x8000u));
}

// The first of keys(1..m) (sorted in the order of mode) that does not sort before the key of
// order `order`, counted from 0; m when there is none. Without branches on the keys: the
// values a table meets come in no predictable order.
int first_not_before(std::span<const int32_t> keys, int m, int32_t order, int mode) {
    if (m == 0) return 0;
    const int32_t* base = keys.data();
    for (int n = m; n > 1;) {
        const int half = n / 2;
        base = key_order(base[half], mode) < order ? base + half : base;
        n -= half;
    }
    return static_cast<int>(base - keys.data()) + (key_order(*base, mode) < order);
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
    // whose key matches is the key's place (entries left stale by an insert simply miss). The
    // keys already in a table of few keys are entered first: a table merged block after block
    // then finds its keys from the first value of each block on. The cache has about twice as
    // many places as the block has values (16 to 1,024), so that clearing and filling it costs
    // no more than the block itself.
    constexpr int kMostCacheBits = 10;
    const int value_bits = static_cast<int>(std::bit_width(static_cast<unsigned>(nv)));
    const int bits = std::clamp(value_bits + 1, 4, kMostCacheBits);
    const int places = 1 << bits;
    std::array<int, 1 << kMostCacheBits> recent;
    std::fill_n(recent.begin(), places, 0);
    const auto slot_of = [bits](int32_t v) {
        return (static_cast<uint32_t>(v) * 2654435761u) >> (32 - bits);
    };
    if (m <= places)
        for (int i = 1; i <= m; ++i) recent[slot_of(t.keys[std::size_t(i - 1)])] = i;
    for (int j = 0; j < nv; ++j) {
        const int32_t w = weights[j];
        if (w == 0) continue;
        const int32_t v = values[j];
        const std::size_t slot = slot_of(v);
        int found = 0;  // the key's place in keys(1..m), else 0 and hi where it goes
        int hi = 0;
        const int guess = recent[slot];
        if (guess >= 1 && guess <= m && t.keys[guess - 1] == v) {
            found = guess;
        } else {
            const int at = first_not_before(t.keys, m, key_order(v, mode), mode);
            if (at < m && t.keys[at] == v) found = at + 1;
            hi = at + 1;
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
