#include "gui/plotview/open_data_set.h"

#include <algorithm>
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

// The classes of columns of whole numbers as the coding of their sorted lists makes them: each
// distinct number is a class of its own (neighbours lie 1 apart, above the tolerance) whose mean
// is the number, exactly (the sums stay whole numbers below 2^53). Two passes over the cases
// serve every column: one for the range, one for marks of the numbers present. Nothing for a
// column of other numbers, without a valid value, or of a span wider than the marks kept.
std::vector<std::optional<std::vector<float>>> WholeNumberClasses(const std::vector<float>& matrix, size_t width,
                                                                  const std::vector<size_t>& columns) {
    constexpr float kLargestWhole = 16777216.0f;  // 2^24: every whole float up to it is exact
    constexpr long long kWidestSpan = 1 << 22, kMostValues = 1 << 28;
    struct Range {
        long long valid = 0;
        float lowest = 1e36f, highest = -1e36f;
        bool whole = true;
    };
    std::vector<Range> ranges(columns.size());
    const size_t cases = width == 0 ? 0 : matrix.size() / width;
    for (size_t c = 0; c < cases; ++c) {
        const float* row = matrix.data() + c * width;
        for (size_t k = 0; k < columns.size(); ++k) {
            const float x = row[columns[k]];
            if (!IsTableValid(x)) continue;
            Range& r = ranges[k];
            const float bounded = std::clamp(x, -kLargestWhole, kLargestWhole);
            r.whole &= bounded == x && static_cast<float>(static_cast<int>(bounded)) == x;
            r.lowest = std::min(r.lowest, x);
            r.highest = std::max(r.highest, x);
            ++r.valid;
        }
    }
    // The columns that are marked, with the mark of each number present.
    struct Marks {
        size_t k, column;
        long long low;
        std::vector<uint8_t> present;
    };
    std::vector<Marks> marked;
    for (size_t k = 0; k < columns.size(); ++k) {
        const Range& r = ranges[k];
        if (r.valid == 0 || r.valid > kMostValues || !r.whole) continue;
        const auto low = static_cast<long long>(r.lowest), high = static_cast<long long>(r.highest);
        if (high - low >= kWidestSpan) continue;
        marked.push_back({k, columns[k], low, std::vector<uint8_t>(static_cast<size_t>(high - low + 1), 0)});
    }
    for (size_t c = 0; c < cases && !marked.empty(); ++c) {
        const float* row = matrix.data() + c * width;
        for (Marks& m : marked)
            if (const float x = row[m.column]; IsTableValid(x)) m.present[static_cast<size_t>(static_cast<long long>(x) - m.low)] = 1;
    }
    std::vector<std::optional<std::vector<float>>> classes(columns.size());
    for (const Marks& m : marked) {
        std::vector<float>& found = classes[m.k].emplace();
        for (size_t p = 0; p < m.present.size(); ++p)
            if (m.present[p]) found.push_back(static_cast<float>(m.low + static_cast<long long>(p)));
    }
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
