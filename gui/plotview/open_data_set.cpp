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

// The classes of a column of whole numbers as the coding of its sorted list makes them: each
// distinct number is a class of its own (neighbours lie 1 apart, above the tolerance) whose mean
// is the number, exactly (the sums stay whole numbers below 2^53). Nothing for other columns,
// or a span of numbers wider than the marks kept.
std::optional<std::vector<float>> WholeNumberClasses(const std::vector<float>& values) {
    constexpr float kLargestWhole = 16777216.0f;  // 2^24: every whole float up to it is exact
    constexpr long long kWidestSpan = 1 << 22, kMostValues = 1 << 28;
    if (values.empty() || static_cast<long long>(values.size()) > kMostValues) return std::nullopt;
    float lowest = values.front(), highest = values.front();
    bool whole = true;
    for (float x : values) {
        const float bounded = std::clamp(x, -kLargestWhole, kLargestWhole);
        whole &= bounded == x && static_cast<float>(static_cast<int>(bounded)) == x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    if (!whole || static_cast<long long>(highest) - static_cast<long long>(lowest) >= kWidestSpan) return std::nullopt;
    const auto low = static_cast<long long>(lowest);
    std::vector<uint8_t> present(static_cast<size_t>(static_cast<long long>(highest) - low + 1), 0);
    for (float x : values) present[static_cast<size_t>(static_cast<long long>(x) - low)] = 1;
    std::vector<float> classes;
    for (size_t k = 0; k < present.size(); ++k)
        if (present[k]) classes.push_back(static_cast<float>(low + static_cast<long long>(k)));
    return classes;
}

// The distinct values of a variable's valid values, as labels; nothing when it has none.
// values: room for the column, kept from one variable to the next.
void LabelDistinctValues(CDocDataSet& set, int var, std::vector<float>& values, CLabelArray& labels, int& codeCount) {
    values.resize(static_cast<size_t>(set.ncases));
    float skipped = 0;
    const int n = set.GetColumnValues(var, nullptr, 0, 1, values.data(), &skipped, -1, nullptr);
    if (n <= 0) return;
    values.resize(static_cast<size_t>(n));
    std::vector<float> distinct;
    if (std::optional<std::vector<float>> whole = WholeNumberClasses(values)) {
        distinct = std::move(*whole);
    } else {
        SortFloats(values);
        distinct.resize(static_cast<size_t>(cat_numb(n, values.data(), kDistinctTolerance)));
        coding1(n, values.data(), static_cast<int>(distinct.size()), kDistinctTolerance, distinct.data());
    }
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
    std::vector<float> column;
    for (int k = 0; k < nvars; ++k)
        if ((*set->varTypes)[static_cast<size_t>(k)] == kKindCoded)
            LabelDistinctValues(*set, k, column, (*set->codeLabels)[static_cast<size_t>(k)],
                                (*set->scales)[static_cast<size_t>(k)]);
    return set;
}

}  // namespace korva::gui
