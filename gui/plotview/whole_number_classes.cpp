// Whole numbers found without sorting; see whole_number_classes.h.
#include "gui/plotview/whole_number_classes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "gui/shared/data_table.h"

namespace korva::gui {

namespace {

constexpr long long kWidestSpan = 1 << 22, kMostValues = 1 << 28;

// Whether x is a whole number of at most 2^24 in size (every whole float up to it is exact),
// from its bits: a conversion to an integer and back would make each value wait on the last.
bool IsExactWhole(float x) {
    const auto bits = std::bit_cast<std::uint32_t>(x);
    const int exponent = static_cast<int>((bits >> 23) & 0xffu) - 127;
    const std::uint32_t fraction = bits & 0x7fffffu;
    if (exponent < 0) return (bits & 0x7fffffffu) == 0;  // below 1 only zero is whole
    if (exponent >= 24) return exponent == 24 && fraction == 0;
    return (fraction & ((std::uint32_t{1} << (23 - exponent)) - 1)) == 0;  // no bit below the units
}

// Marks of the whole numbers a column holds, over a window of numbers that grows as numbers
// beyond it come; given up for a number that is not whole or a span wider than the marks kept.
class WholeNumberMarks {
public:
    bool Alive() const { return alive_; }
    void Take(float x) {
        if (!IsExactWhole(x) || ++valid_ > kMostValues) {
            alive_ = false;
            return;
        }
        const long long v = static_cast<int>(x);
        const long long at = v - low_;
        if (at < 0 || at >= static_cast<long long>(present_.size())) {
            Widen(v);
            if (!alive_) return;
        }
        present_[static_cast<size_t>(v - low_)] = 1;
    }
    // These marks joined by those of the cases after theirs: given up where one pass over
    // both would have given up.
    void Join(const WholeNumberMarks& later) {
        if (!alive_) return;
        valid_ += later.valid_;
        if (!later.alive_ || valid_ > kMostValues) {
            alive_ = false;
            return;
        }
        const long long from = later.Lowest(), to = later.Highest();
        if (from > to) return;  // nothing marked there
        // Both ends are marked there; each marked here at once, as Take does, so that a window
        // widened again holds a mark to trim to.
        for (const long long v : {from, to}) {
            if (v < low_ || v >= low_ + static_cast<long long>(present_.size())) {
                Widen(v);
                if (!alive_) return;
            }
            present_[static_cast<size_t>(v - low_)] = 1;
        }
        for (long long v = from; v <= to; ++v)
            if (later.present_[static_cast<size_t>(v - later.low_)]) present_[static_cast<size_t>(v - low_)] = 1;
    }
    // The numbers marked, from the lowest.
    std::vector<float> Numbers() const {
        std::vector<float> numbers;
        for (size_t p = 0; p < present_.size(); ++p)
            if (present_[p]) numbers.push_back(static_cast<float>(low_ + static_cast<long long>(p)));
        return numbers;
    }

private:
    // The lowest and highest number marked; lowest above highest when none is.
    long long Lowest() const {
        size_t p = 0;
        while (p < present_.size() && !present_[p]) ++p;
        return low_ + static_cast<long long>(p);
    }
    long long Highest() const {
        size_t p = present_.size();
        while (p > 0 && !present_[p - 1]) --p;
        return low_ + static_cast<long long>(p) - 1;
    }
    // A window holding the marked numbers and v, with room to spare on both sides.
    void Widen(long long v) {
        if (present_.empty()) {
            present_.assign(256, 0);
            low_ = v - 128;
            return;
        }
        const long long low = std::min(low_, v), high = std::max(low_ + static_cast<long long>(present_.size()) - 1, v);
        // The marks' reach, trimmed to the numbers marked when it would be wider than kept.
        long long from = low_, to = low_ + static_cast<long long>(present_.size()) - 1;
        if (high - low + 1 > kWidestSpan) {
            while (!present_[static_cast<size_t>(from - low_)]) ++from;
            while (!present_[static_cast<size_t>(to - low_)]) --to;
        }
        const long long lowest = std::min(from, v), highest = std::max(to, v), span = highest - lowest + 1;
        if (span > kWidestSpan) {
            alive_ = false;
            return;
        }
        const long long size = std::min(kWidestSpan, std::max(span, 2 * static_cast<long long>(present_.size())));
        const long long start = lowest - (size - span) / 2;
        std::vector<uint8_t> widened;
        try {
            widened.assign(static_cast<size_t>(size), 0);
        } catch (const std::bad_alloc&) {
            alive_ = false;  // the column's values are sorted instead
            return;
        }
        std::copy_n(present_.begin() + (from - low_), to - from + 1, widened.begin() + (from - start));
        present_ = std::move(widened);
        low_ = start;
    }

    bool alive_ = true;
    long long valid_ = 0, low_ = 0;
    std::vector<uint8_t> present_;
};

// The cases [begin, end) of the listed columns marked; a column given up is passed by.
void MarkCases(const std::vector<float>& matrix, size_t width, const std::vector<size_t>& columns, size_t begin,
               size_t end, std::vector<WholeNumberMarks>& marks) {
    std::vector<size_t> alive(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) alive[k] = k;
    for (size_t c = begin; c < end && !alive.empty(); ++c) {
        const float* row = matrix.data() + c * width;
        bool lost = false;
        for (const size_t k : alive) {
            if (const float x = row[columns[k]]; IsTableValid(x)) marks[k].Take(x);
            lost |= !marks[k].Alive();
        }
        if (lost) std::erase_if(alive, [&](size_t k) { return !marks[k].Alive(); });
    }
}

}  // namespace

std::vector<std::optional<std::vector<float>>> WholeNumberClasses(const std::vector<float>& matrix, size_t width,
                                                                  const std::vector<size_t>& columns, int threads,
                                                                  size_t casesPerThread) {
    const size_t cases = width == 0 ? 0 : matrix.size() / width;
    const std::vector<size_t> begins = SplitCases(cases, threads, casesPerThread);
    std::vector<std::vector<WholeNumberMarks>> shares(begins.size() - 1, std::vector<WholeNumberMarks>(columns.size()));
    RunRanges(begins, [&](size_t r, size_t begin, size_t end) { MarkCases(matrix, width, columns, begin, end, shares[r]); });
    std::vector<WholeNumberMarks>& marks = shares.front();
    for (size_t r = 1; r < shares.size(); ++r)
        for (size_t k = 0; k < columns.size(); ++k) marks[k].Join(shares[r][k]);
    std::vector<std::optional<std::vector<float>>> classes(columns.size());
    for (size_t k = 0; k < columns.size(); ++k)
        if (marks[k].Alive())
            if (std::vector<float> numbers = marks[k].Numbers(); !numbers.empty()) classes[k] = std::move(numbers);
    return classes;
}

}  // namespace korva::gui
