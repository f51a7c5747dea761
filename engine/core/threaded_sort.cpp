// Sorting on threads; see threaded_sort.h.
#include "engine/core/threaded_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace korva {

namespace {

// Fewer values than this are sorted by std::sort on the calling thread: the counting would
// cost more.
constexpr std::size_t kLeastRadix = std::size_t(1) << 16;
// Each pass sorts on a digit of this many bits of the key, the last on what is left.
constexpr int kDigitBits = 11;
constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
using Counts = std::array<std::size_t, kBuckets>;

// Whether every two values that compare equal are the same bits.
bool ties_are_identical(std::span<const float> values) {
    return std::none_of(values.begin(), values.end(),
                        [](float v) { return std::isnan(v) || (v == 0 && std::signbit(v)); });
}

// The real's bits as a key in the reals' order: a positive real's sign bit set, every bit of a
// negative one turned over.
std::uint32_t key_of(float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return bits ^ (std::uint32_t(-std::int32_t(bits >> 31)) | 0x80000000u);
}

std::size_t digit(float v, int pass) {
    return (key_of(v) >> (pass * kDigitBits)) & (kBuckets - 1);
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

// Stable least-digit-first radix sort of values; spare holds as many. Share t of the values
// (in their order at the start of a pass) is counted and moved by thread t; the moved values of
// a bucket go in share order, so each pass is stable whatever the number of shares.
void radix_sort(std::span<float> values, std::span<float> spare, int shares) {
    const std::size_t n = values.size();
    std::vector<Counts> counts(static_cast<std::size_t>(shares));
    const auto share_begin = [&](int t) { return n * std::size_t(t) / std::size_t(shares); };
    float* from = values.data();
    float* to = spare.data();
    for (int pass = 0; pass < kPasses; ++pass) {
        on_threads(shares, [&](int t) {
            Counts& c = counts[std::size_t(t)];
            c.fill(0);
            const float* const end = from + share_begin(t + 1);
            for (const float* v = from + share_begin(t); v < end; ++v) ++c[digit(*v, pass)];
        });
        // A digit that all the values share moves none of them.
        bool one_bucket = false;
        for (std::size_t b = 0; b < kBuckets && !one_bucket; ++b) {
            std::size_t total = 0;
            for (const Counts& c : counts) total += c[b];
            one_bucket = total == n;
        }
        if (one_bucket) continue;
        // Where each share's values of each bucket go.
        std::size_t at = 0;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            for (Counts& c : counts) {
                const std::size_t count = c[b];
                c[b] = at;
                at += count;
            }
        }
        on_threads(shares, [&](int t) {
            Counts& next = counts[std::size_t(t)];
            float* const out = to;
            const float* const end = from + share_begin(t + 1);
            for (const float* v = from + share_begin(t); v < end; ++v) out[next[digit(*v, pass)]++] = *v;
        });
        std::swap(from, to);
    }
    if (from != values.data()) std::copy(from, from + n, values.data());
}

}  // namespace

void sort_on_threads(std::span<float> values, int threads) {
    const std::size_t n = values.size();
    if (n < kLeastRadix || !ties_are_identical(values)) {
        std::sort(values.begin(), values.end());
        return;
    }
    // Every value sorts on its key alone, so the order is the one order of the values.
    std::vector<float> spare(n);
    radix_sort(values, spare, std::max(threads, 1));
}

}  // namespace korva
