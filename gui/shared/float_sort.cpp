#include "gui/shared/float_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace korva::gui {

namespace {

constexpr int kDigitBits = 11;
constexpr uint32_t kDigits = 1u << kDigitBits;
constexpr int kPasses = (32 + kDigitBits - 1) / kDigitBits;
// Below this a comparison sort is as quick and needs no second buffer.
constexpr size_t kSmall = 4096;

// Unsigned keys in the order of the floats: negatives reversed below the positives.
uint32_t KeyOf(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
float FloatOf(uint32_t key) { return std::bit_cast<float>(key & 0x80000000u ? key & 0x7fffffffu : ~key); }

// Whole numbers within this span of each other (the codes of integer variables) are counted.
constexpr double kCountedSpan = 1 << 16;

// Counts the values and writes them back in order when they are all whole numbers of a small
// span; false, leaving them as they are, when any is not (or is -0, which must sort before +0).
bool SortSmallWholeNumbers(std::vector<float>& values) {
    float lo = values.front(), hi = lo;
    for (const float x : values) {
        if (!(std::fabs(x) < 1 << 24) || x != std::trunc(x) || (x == 0 && std::signbit(x))) return false;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const double span = static_cast<double>(hi) - lo;
    if (span >= kCountedSpan) return false;
    std::vector<uint32_t> counts(static_cast<size_t>(span) + 1, 0);
    for (const float x : values) ++counts[static_cast<size_t>(x - lo)];
    auto at = values.begin();
    for (size_t k = 0; k < counts.size(); ++k) at = std::fill_n(at, counts[k], lo + static_cast<float>(k));
    return true;
}

}  // namespace

void SortFloats(std::vector<float>& values) {
    if (values.size() < kSmall) {
        std::sort(values.begin(), values.end(), [](float a, float b) { return KeyOf(a) < KeyOf(b); });
        return;
    }
    if (SortSmallWholeNumbers(values)) return;
    std::vector<uint32_t> keys(values.size()), spare(values.size());
    std::array<std::array<uint32_t, kDigits>, kPasses> counts{};
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t k = KeyOf(values[i]);
        keys[i] = k;
        for (int p = 0; p < kPasses; ++p) ++counts[p][(k >> (p * kDigitBits)) & (kDigits - 1)];
    }
    for (int p = 0; p < kPasses; ++p) {
        auto& count = counts[p];
        // A digit all keys share moves nothing.
        if (std::find(count.begin(), count.end(), static_cast<uint32_t>(keys.size())) != count.end()) continue;
        uint32_t at = 0;
        for (uint32_t& c : count) at += std::exchange(c, at);
        const int shift = p * kDigitBits;
        for (const uint32_t k : keys) spare[count[(k >> shift) & (kDigits - 1)]++] = k;
        keys.swap(spare);
    }
    for (size_t i = 0; i < values.size(); ++i) values[i] = FloatOf(keys[i]);
}

}  // namespace korva::gui
