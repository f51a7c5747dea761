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
#include <system_error>
#include <thread>
#include <vector>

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

// Runs work(t) for t = 0 .. shares - 1, on threads of their own but the first; a thread that
// cannot be had leaves its share to the calling thread.
template <class Work>
void on_threads(int shares, Work work) {
    std::vector<std::thread> running;
    std::vector<int> left;
    for (int t = 1; t < shares; ++t) {
        try {
            running.emplace_back(work, t);
        } catch (const std::system_error&) {
            left.push_back(t);
        }
    }
    work(0);
    for (int t : left) work(t);
    for (std::thread& thread : running) thread.join();
}

// Counts share [from, end)'s digits of pass.
void count_share(const float* from, const float* end, int pass, Counts& counts) {
    counts.fill(0);
    for (const float* v = from; v < end; ++v) ++counts[digit(key_of(*v), pass)];
}

// Stable least-digit-first radix sort of values; spare holds as many. Share t of the values
// (in their order at the start of a pass) is counted and moved by thread t; the moved values of
// a bucket go in share order, so each pass is stable whatever the number of shares. False,
// with the values as they were, when two equal values could differ in their bits.
bool radix_sort(std::span<float> values, std::span<float> spare, int shares) {
    const std::size_t n = values.size();
    std::vector<PassCounts> counts(static_cast<std::size_t>(shares));
    const auto share_begin = [&](int t) { return n * std::size_t(t) / std::size_t(shares); };
    // One reading counts every pass's digits and looks for ties that differ.
    std::atomic<bool> differing_ties = false;
    on_threads(shares, [&](int t) {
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
    float* from = values.data();
    float* to = spare.data();
    bool moved = false;
    for (int pass = 0; pass < kPasses; ++pass) {
        const auto p = std::size_t(pass);
        // A digit that all the values share moves none of them.
        bool one_bucket = false;
        for (std::size_t b = 0; b < kBuckets && !one_bucket; ++b) {
            std::size_t total = 0;
            for (const PassCounts& c : counts) total += c[p][b];
            one_bucket = total == n;
        }
        if (one_bucket) continue;
        // Once a pass has moved the values, each share holds others than it counted.
        if (shares > 1 && moved) {
            on_threads(shares, [&](int t) {
                count_share(from + share_begin(t), from + share_begin(t + 1), pass,
                            counts[std::size_t(t)][p]);
            });
        }
        // Where each share's values of each bucket go.
        std::size_t at = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            for (PassCounts& c : counts) {
                const std::size_t count = c[p][b];
                c[p][b] = at;
                at += count;
            }
        }
        on_threads(shares, [&](int t) {
            Counts& next = counts[std::size_t(t)][p];
            const float* const end = from + share_begin(t + 1);
            for (const float* v = from + share_begin(t); v < end; ++v)
                to[next[digit(key_of(*v), pass)]++] = *v;
        });
        std::swap(from, to);
        moved = true;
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
        // Every value sorts on its key alone, so the order is the one order of the values.
        if (radix_sort(values, std::span(spare.get(), n), std::max(threads, 1))) return;
    }
    std::sort(values.begin(), values.end());
}

}  // namespace korva
