// Sorting on threads; see threaded_sort.h.
#include "engine/core/threaded_sort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/thread_team.h"
#include "platform/large_pages.h"

namespace korva {

namespace {

// Fewer values than this are sorted by std::sort on the calling thread: the counting would
// cost more.
constexpr std::size_t kLeastRadix = std::size_t(1) << 16;
// Each pass sorts on a digit of this many bits of the key: four passes of 256 buckets move the
// values faster than three of 2048, whose writes scatter over more lines than the caches keep.
constexpr int kDigitBits = 8;
constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
using Counts = std::array<std::size_t, kBuckets>;
// A share's counts of every pass's digits, taken in one reading of the values.
using PassCounts = std::array<Counts, kPasses>;

// The real's bits as a key in the reals' order: a positive real's sign bit set, every bit of a
// negative one turned over.
std::uint32_t key_of(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return bits ^ (std::uint32_t(-std::int32_t(bits >> 31)) | 0x80000000u);
}

std::size_t digit(std::uint32_t key, int pass) {
    return (key >> (pass * kDigitBits)) & (kBuckets - 1);
}

// Whether two values that compare equal can differ in their bits: a NaN (which orders
// nothing) or a negative zero (beside a zero).
bool ties_may_differ(float v) {
    return std::isnan(v) || std::bit_cast<std::uint32_t>(v) == 0x80000000u;
}

// Moves share [from, end) of a pass on digit pass to its places in to, next[b] being the place
// of its next value of bucket b. With ahead, also counts the moved values' digits of pass
// ahead by the share of the place they go to: the counting of the next pass that moves values,
// taken as this one writes them. share_begin(s) is where share s begins.
template <bool kCountAhead, class ShareBegin>
void move_share(const float* from, const float* end, float* to, int pass, Counts& next,
                int ahead, std::vector<Counts>* ahead_counts, ShareBegin share_begin) {
    if constexpr (!kCountAhead) {
        for (const float* v = from; v < end; ++v) to[next[digit(key_of(*v), pass)]++] = *v;
    } else {
        // Per bucket, the share its next place lies in and where that share ends.
        std::array<std::size_t, kBuckets> share{}, share_end{};
        for (std::size_t b = 0; b < kBuckets; ++b) {
            std::size_t s = 0;
            while (share_begin(int(s) + 1) <= next[b] && s + 1 < ahead_counts->size()) ++s;
            share[b] = s;
            share_end[b] = share_begin(int(s) + 1);
        }
        std::vector<Counts>& counts = *ahead_counts;
        for (const float* v = from; v < end; ++v) {
            const std::uint32_t key = key_of(*v);
            const std::size_t b = digit(key, pass);
            const std::size_t at = next[b]++;
            while (at >= share_end[b]) share_end[b] = share_begin(int(++share[b]) + 1);
            to[at] = *v;
            ++counts[share[b]][digit(key, ahead)];
        }
    }
}

// Stable least-digit-first radix sort of values; spare holds as many. Share t of the values
// (in their order at the start of a pass) is counted and moved by thread t; the moved values of
// a bucket go in share order, so each pass is stable whatever the number of shares. False,
// with the values as they were, when two equal values could differ in their bits.
bool radix_sort(std::span<float> values, std::span<float> spare, int shares) {
    const std::size_t n = values.size();
    const auto share_count = std::size_t(shares);
    std::vector<PassCounts> counts(share_count);
    const auto share_begin = [n, share_count](int t) {
        return n * std::size_t(t) / share_count;
    };
    // Made once for the whole sort: a pass of few values costs less than new threads.
    ThreadTeam team(shares);
    // One reading counts every pass's digits and looks for ties that differ.
    std::atomic<bool> differing_ties = false;
    team.run([&](int t) {
        PassCounts& c = counts[std::size_t(t)];
        for (Counts& pass : c) pass.fill(0);
        bool differ = false;
        const float* const end = values.data() + share_begin(t + 1);
        for (const float* v = values.data() + share_begin(t); v < end; ++v) {
            const std::uint32_t key = key_of(*v);
            for (int pass = 0; pass < kPasses; ++pass) ++c[std::size_t(pass)][digit(key, pass)];
            differ |= ties_may_differ(*v);
        }
        if (differ) differing_ties = true;
    });
    if (differing_ties) return false;
    // A digit that all the values share moves none of them: the passes that move values.
    std::vector<int> moving;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool one_bucket = false;
        for (std::size_t b = 0; b < kBuckets && !one_bucket; ++b) {
            std::size_t total = 0;
            for (const PassCounts& c : counts) total += c[std::size_t(pass)][b];
            one_bucket = total == n;
        }
        if (!one_bucket) moving.push_back(pass);
    }
    // Once a pass has moved the values, each share holds others than it counted: each thread
    // counts the next moving pass's digits by the share they are moved to.
    std::vector<std::vector<Counts>> ahead(shares > 1 ? share_count : 0,
                                           std::vector<Counts>(share_count));
    float* from = values.data();
    float* to = spare.data();
    for (std::size_t m = 0; m < moving.size(); ++m) {
        const int pass = moving[m];
        const auto p = std::size_t(pass);
        const bool count_ahead = !ahead.empty() && m + 1 < moving.size();
        const int next_pass = count_ahead ? moving[m + 1] : pass;
        // Where each share's values of each bucket go.
        std::size_t at = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            for (PassCounts& c : counts) {
                const std::size_t count = c[p][b];
                c[p][b] = at;
                at += count;
            }
        }
        team.run([&](int t) {
            const auto share = std::size_t(t);
            const float* const begin = from + share_begin(t);
            const float* const end = from + share_begin(t + 1);
            if (count_ahead) {
                for (Counts& c : ahead[share]) c.fill(0);
                move_share<true>(begin, end, to, pass, counts[share][p], next_pass,
                                 &ahead[share], share_begin);
            } else {
                move_share<false>(begin, end, to, pass, counts[share][p], next_pass, nullptr,
                                  share_begin);
            }
        });
        if (count_ahead) {
            for (std::size_t s = 0; s < share_count; ++s) {
                Counts& next = counts[s][std::size_t(next_pass)];
                next.fill(0);
                for (const std::vector<Counts>& by_mover : ahead)
                    for (std::size_t b = 0; b < kBuckets; ++b) next[b] += by_mover[s][b];
            }
        }
        std::swap(from, to);
    }
    if (from != values.data()) std::copy(from, from + n, values.data());
    return true;
}

}  // namespace

void sort_on_threads(std::span<float> values, int threads) {
    const std::size_t n = values.size();
    if (n >= kLeastRadix) {
        // Left as it comes: every value of it is written before it is read.
        const std::unique_ptr<float[]> spare(new float[n]);
        advise_large_pages(spare.get(), n * sizeof(float));
        // Every value sorts on its key alone, so the order is the one order of the values.
        if (radix_sort(values, std::span(spare.get(), n), std::max(threads, 1))) return;
    }
    std::sort(values.begin(), values.end());
}

}  // namespace korva
