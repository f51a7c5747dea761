// Sharing a length among tiled windows.
#include "platform/ui/core/tile_lengths.h"

#include <cstddef>

namespace korva::ui {

std::vector<int> tile_lengths(int total, const std::vector<int>& needs) {
    const std::size_t n = needs.size();
    std::vector<bool> fixed(n, false);
    // Windows needing more than an equal share of what the others leave keep their need; this
    // is repeated, since each one fixed leaves less to share.
    int rest = total;
    std::size_t sharing = n;
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (fixed[i] || static_cast<long long>(needs[i]) * static_cast<long long>(sharing) <= rest) continue;
            fixed[i] = true;
            rest -= needs[i];
            --sharing;
            changed = true;
        }
    }
    std::vector<int> lengths(n, 0);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (fixed[i]) {
            lengths[i] = needs[i];
            continue;
        }
        // Cumulative shares, so that the rest is given out whole.
        const long long from = static_cast<long long>(rest) * static_cast<long long>(k) / static_cast<long long>(sharing);
        const long long to = static_cast<long long>(rest) * static_cast<long long>(k + 1) / static_cast<long long>(sharing);
        lengths[i] = static_cast<int>(to - from);
        ++k;
    }
    return lengths;
}

}  // namespace korva::ui
