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
// A bit per number: the marks of many columns stay in the cache together.
class WholeNumberMarks {
public:
    bool Alive() const { return alive_; }
    void Take(float x) {
        if (!IsExactWhole(x) || ++valid_ > kMostValues) {
            alive_ = false;
            return;
        }
        const long long v = static_cast<int>(x);
        if (v < low_ || v - low_ >= size_) {
            Widen(v);
            if (!alive_) return;
        }
        Set(v);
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
            if (v < low_ || v - low_ >= size_) {
                Widen(v);
                if (!alive_) return;
            }
            Set(v);
        }
        for (long long v = from; v <= to; ++v)
            if (later.Has(v)) Set(v);
    }
    // The numbers marked, from the lowest.
    std::vector<float> Numbers() const {
        std::vector<float> numbers;
        for (long long v = low_; v < low_ + size_; ++v)
            if (Has(v)) numbers.push_back(static_cast<float>(v));
        return numbers;
    }

private:
    bool Has(long long v) const {
        const auto at = static_cast<std::size_t>(v - low_);
        return (bits_[at / 64] >> (at % 64)) & 1u;
    }
    void Set(long long v) {
        const auto at = static_cast<std::size_t>(v - low_);
        bits_[at / 64] |= std::uint64_t{1} << (at % 64);
    }
    // The lowest and highest number marked; lowest above highest when none is.
    long long Lowest() const {
        long long v = low_;
        while (v < low_ + size_ && !Has(v)) ++v;
        return v;
    }
    long long Highest() const {
        long long v = low_ + size_ - 1;
        while (v >= low_ && !Has(v)) --v;
        return v;
    }
    // A window holding the marked numbers and v, with room to spare on both sides.
    void Widen(long long v) {
        if (size_ == 0) {
            size_ = 256;
            bits_.assign(static_cast<std::size_t>(size_ / 64), 0);
            low_ = v - 128;
            return;
        }
        const long long low = std::min(low_, v), high = std::max(low_ + size_ - 1, v);
        // The marks' reach, trimmed to the numbers marked when it would be wider than kept.
        long long from = low_, to = low_ + size_ - 1;
        if (high - low + 1 > kWidestSpan) {
            from = Lowest();
            to = Highest();
        }
        const long long lowest = std::min(from, v), highest = std::max(to, v), span = highest - lowest + 1;
        if (span > kWidestSpan) {
            alive_ = false;
            return;
        }
        const long long size = std::min(kWidestSpan, std::max(span, 2 * size_));
        const long long start = lowest - (size - span) / 2;
        WholeNumberMarks widened;
        try {
            widened.bits_.assign(static_cast<std::size_t>((size + 63) / 64), 0);
        } catch (const std::bad_alloc&) {
            alive_ = false;  // the column's values are sorted instead
            return;
        }
        widened.low_ = start;
        widened.size_ = size;
        for (long long w = from; w <= to; ++w)
            if (Has(w)) widened.Set(w);
        bits_ = std::move(widened.bits_);
        low_ = start;
        size_ = size;
    }

    bool alive_ = true;
    long long valid_ = 0, low_ = 0, size_ = 0;  // size_: the numbers of the window
    std::vector<std::uint64_t> bits_;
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

// The classes of the listed columns from their known ranges: a column's valid values are whole
// numbers of at most kWidestSpan from its lowest, or it has no classes. The marks of each span
// are kept from the start, and the cases marked a block at a time (the block stays in the
// cache while its columns are marked one after another).
std::vector<std::optional<std::vector<float>>> ClassesOfKnownSpans(const std::vector<float>& matrix, size_t width,
                                                                   const std::vector<size_t>& columns,
                                                                   const ColumnRanges& known,
                                                                   const std::vector<size_t>& begins) {
    std::vector<std::optional<std::vector<float>>> classes(columns.size());
    std::vector<ColumnWholeNumbers::Window> windows(width);
    bool any = false;
    for (const size_t j : columns) {
        const float lo = known.Lowest(j), hi = known.Highest(j);
        if (known.Count(j) == 0 || known.Count(j) > kMostValues || !IsExactWhole(lo) || !IsExactWhole(hi)) continue;
        const long long low = static_cast<int>(lo), size = static_cast<int>(hi) - low + 1;
        if (size > kWidestSpan) continue;
        windows[j] = {static_cast<int32_t>(low), static_cast<int32_t>(size)};
        any = true;
    }
    if (!any) return classes;
    constexpr size_t kBlock = 64;
    std::vector<ColumnWholeNumbers> shares(begins.size() - 1, ColumnWholeNumbers(windows));
    RunRanges(begins, [&](size_t r, size_t begin, size_t end) {
        for (size_t b = begin; b < end; b += kBlock) shares[r].Take(matrix.data() + b * width, std::min(kBlock, end - b));
    });
    for (size_t r = 1; r < shares.size(); ++r) shares.front().Join(shares[r]);
    for (size_t k = 0; k < columns.size(); ++k)
        if (std::optional<std::vector<float>> numbers = shares.front().Numbers(columns[k]); numbers && !numbers->empty())
            classes[k] = std::move(numbers);
    return classes;
}

// The classes of the listed columns from the matrix.
std::vector<std::optional<std::vector<float>>> ClassesOfMatrix(const std::vector<float>& matrix, size_t width,
                                                               const std::vector<size_t>& columns, int threads,
                                                               size_t casesPerThread, const ColumnRanges* known) {
    const size_t cases = width == 0 ? 0 : matrix.size() / width;
    const std::vector<size_t> begins = SplitCases(cases, threads, casesPerThread);
    if (known && known->Width() == width) return ClassesOfKnownSpans(matrix, width, columns, *known, begins);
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

}  // namespace

std::vector<std::optional<std::vector<float>>> WholeNumberClasses(const std::vector<float>& matrix, size_t width,
                                                                  const std::vector<size_t>& columns, int threads,
                                                                  size_t casesPerThread, const ColumnRanges* known,
                                                                  const ColumnWholeNumbers* marked) {
    std::vector<std::optional<std::vector<float>>> classes(columns.size());
    std::vector<size_t> rest, restAt;  // the columns left to the matrix, and their places in columns
    for (size_t k = 0; k < columns.size(); ++k) {
        const size_t j = columns[k];
        std::optional<std::vector<float>> numbers;
        if (marked && marked->Width() == width && marked->Count(j) <= kMostValues) numbers = marked->Numbers(j);
        if (!numbers) {
            rest.push_back(j);
            restAt.push_back(k);
        } else if (!numbers->empty()) {
            classes[k] = std::move(numbers);
        }
    }
    if (rest.empty()) return classes;
    std::vector<std::optional<std::vector<float>>> found = ClassesOfMatrix(matrix, width, rest, threads, casesPerThread, known);
    for (size_t i = 0; i < rest.size(); ++i) classes[restAt[i]] = std::move(found[i]);
    return classes;
}

}  // namespace korva::gui
