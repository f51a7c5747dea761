#include "gui/plotview/open_data_set.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <optional>

#include "anacore32.h"
#include "gui/shared/float_sort.h"

namespace korva::gui {

namespace {

constexpr float kDistinctTolerance = 1e-6f;

// Keeps the fixed-width names whose flag is set.
std::string KeepFlagged(const std::string& packed, size_t count, const std::vector<uint8_t>& flags) {
    if (count == 0) return {};
    const size_t width = packed.size() / count;
    std::string kept;
    for (size_t i = 0; i < count && i < flags.size(); ++i)
        if (flags[i]) kept.append(packed, i * width, width);
    return kept;
}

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
    // The numbers marked, from the lowest.
    std::vector<float> Numbers() const {
        std::vector<float> numbers;
        for (size_t p = 0; p < present_.size(); ++p)
            if (present_[p]) numbers.push_back(static_cast<float>(low_ + static_cast<long long>(p)));
        return numbers;
    }

private:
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
        std::vector<uint8_t> widened(static_cast<size_t>(size), 0);
        std::copy_n(present_.begin() + (from - low_), to - from + 1, widened.begin() + (from - start));
        present_ = std::move(widened);
        low_ = start;
    }

    bool alive_ = true;
    long long valid_ = 0, low_ = 0;
    std::vector<uint8_t> present_;
};

// The classes of columns of whole numbers as the coding of their sorted lists makes them: each
// distinct number is a class of its own (neighbours lie 1 apart, above the tolerance) whose mean
// is the number, exactly (the sums stay whole numbers below 2^53). One pass over the cases
// serves every column. Nothing for a column of other numbers, without a valid value, or of a
// span wider than the marks kept.
std::vector<std::optional<std::vector<float>>> WholeNumberClasses(const std::vector<float>& matrix, size_t width,
                                                                  const std::vector<size_t>& columns) {
    std::vector<WholeNumberMarks> marks(columns.size());
    std::vector<size_t> alive(columns.size());
    for (size_t k = 0; k < columns.size(); ++k) alive[k] = k;
    const size_t cases = width == 0 ? 0 : matrix.size() / width;
    for (size_t c = 0; c < cases && !alive.empty(); ++c) {
        const float* row = matrix.data() + c * width;
        bool lost = false;
        for (const size_t k : alive) {
            if (const float x = row[columns[k]]; IsTableValid(x)) marks[k].Take(x);
            lost |= !marks[k].Alive();
        }
        if (lost) std::erase_if(alive, [&](size_t k) { return !marks[k].Alive(); });
    }
    std::vector<std::optional<std::vector<float>>> classes(columns.size());
    for (const size_t k : alive)
        if (std::vector<float> numbers = marks[k].Numbers(); !numbers.empty()) classes[k] = std::move(numbers);
    return classes;
}

// The distinct values of a variable's valid values, sorted and coded; nothing when it has none.
// values: room for the column, kept from one variable to the next.
std::vector<float> DistinctValues(CDocDataSet& set, int var, std::vector<float>& values) {
    values.resize(static_cast<size_t>(set.ncases));
    float skipped = 0;
    const int n = set.GetColumnValues(var, nullptr, 0, 1, values.data(), &skipped, -1, nullptr);
    if (n <= 0) return {};
    values.resize(static_cast<size_t>(n));
    SortFloats(values);
    std::vector<float> distinct(static_cast<size_t>(cat_numb(n, values.data(), kDistinctTolerance)));
    coding1(n, values.data(), static_cast<int>(distinct.size()), kDistinctTolerance, distinct.data());
    return distinct;
}

// The distinct values as the variable's labels, and their count as its number of codes.
void LabelDistinctValues(const std::vector<float>& distinct, CLabelArray& labels, int& codeCount) {
    codeCount = static_cast<int>(distinct.size());
    labels.SetSize(0);
    for (float v : distinct) labels.Add(CodeValueLabel(v));
}

}  // namespace

std::string CodeValueLabel(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", std::lround(value));
    return text;
}

std::unique_ptr<CDocDataSet> MakeOpenedDataSet(LoadedDataSet& loaded, const LoadedFile& file,
                                               const std::string& path) {
    const OpenedDataSet& opened = loaded.opened;
    std::vector<int> selected;
    for (size_t i = 0; i < opened.selection.size(); ++i)
        if (opened.selection[i]) selected.push_back(static_cast<int>(i));
    const int nvars = static_cast<int>(selected.size());
    if (nvars == 0 || loaded.activeCases <= 0 || loaded.matrix.empty()) return nullptr;

    auto set = std::make_unique<CDocDataSet>();
    set->nvars = set->ntotal = nvars;
    set->ncases = loaded.activeCases;
    set->title = path;
    set->matrix = std::make_shared<std::vector<float>>(std::move(loaded.matrix));
    set->names = std::make_shared<std::string>(
        KeepFlagged(opened.names, static_cast<size_t>(opened.numericCount), opened.selection));
    set->labels = std::make_shared<std::string>(TakeActiveCaseIds(loaded));
    set->scales = std::make_shared<std::vector<int>>(static_cast<size_t>(nvars), 1);
    set->varTypes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(nvars), kKindNumeric);
    set->codeLabels = std::make_shared<std::vector<CLabelArray>>(static_cast<size_t>(nvars));

    for (int k = 0; k < nvars; ++k) {
        const size_t kk = static_cast<size_t>(k);
        const size_t dictIndex = static_cast<size_t>(opened.varIndex.at(static_cast<size_t>(selected[kk])));
        if (dictIndex < file.dict.vars.size() && GetVarKind(file, static_cast<int>(dictIndex)) == 1) {
            (*set->varTypes)[kk] = kKindCoded;
            (*set->scales)[kk] = std::max<int>(1, static_cast<int>(file.dict.vars[dictIndex].codes.size()));
        }
    }
    std::vector<size_t> coded;
    for (size_t k = 0; k < static_cast<size_t>(nvars); ++k)
        if ((*set->varTypes)[k] == kKindCoded) coded.push_back(k);
    std::vector<std::optional<std::vector<float>>> whole =
        WholeNumberClasses(*set->matrix, static_cast<size_t>(nvars), coded);
    std::vector<float> column;
    for (size_t i = 0; i < coded.size(); ++i) {
        const size_t k = coded[i];
        const std::vector<float> distinct = whole[i] ? std::move(*whole[i]) : DistinctValues(*set, static_cast<int>(k), column);
        if (distinct.empty()) continue;  // no valid value: the dictionary's codes stay
        LabelDistinctValues(distinct, (*set->codeLabels)[k], (*set->scales)[k]);
    }
    return set;
}

}  // namespace korva::gui
