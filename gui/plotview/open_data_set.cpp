/*
 * Turns the values read from a data file into the data set of a new document. MakeOpenedDataSet
 * moves the matrix out of the loaded data, keeps the names of the selected variables and marks the
 * integer variables as coded. Their classes come from WholeNumberClasses where it gives a result
 * and otherwise from sorting the column in DistinctValues; both ways end in LabelDistinctValues.
 * That last step runs on several threads, which works because each variable writes only its own
 * labels and count.
 */
#include "gui/plotview/open_data_set.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <optional>

#include "anacore32.h"
#include "gui/plotview/whole_number_classes.h"
#include "gui/shared/case_ranges.h"
#include "gui/shared/float_sort.h"

namespace korva::gui {

namespace {

// Values closer than this fall into one class: 2 and 2.0000005 share the label 2.
constexpr float kDistinctTolerance = 1e-6f;

// Keeps the fixed-width names whose flag is set.
std::string KeepFlagged(const std::string& packed, size_t count, const std::vector<uint8_t>& flags) {
    // The width is derived from the count, so no names must leave before the division. With 18
    // characters for 3 names each takes 6, and the flags 1, 0, 1 keep characters 0 to 5 and 12 to
    // 17.
    if (count == 0) return {};
    const size_t width = packed.size() / count;
    std::string kept;
    for (size_t i = 0; i < count && i < flags.size(); ++i)
        if (flags[i]) kept.append(packed, i * width, width);
    return kept;
}

// The distinct values of a variable's valid values, sorted and coded; nothing when it has none.
// values: room for the column, kept from one variable to the next.
std::vector<float> DistinctValues(CDocDataSet& set, int var, std::vector<float>& values) {
    // Back to full length each time, since the previous variable cut the room down to its valid
    // values.
    values.resize(static_cast<size_t>(set.ncases));
    float skipped = 0;
    const int n = set.GetColumnValues(var, nullptr, 0, 1, values.data(), &skipped, -1, nullptr);
    if (n <= 0) return {};
    values.resize(static_cast<size_t>(n));
    SortFloats(values);
    // cat_numb counts the classes first so that coding1 finds an array of the right size; both
    // must be given the same tolerance or the two would disagree.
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
    // to_chars writes no terminator, so the string is built from its end pointer. lround takes
    // halves away from zero: 0.5 gives 1 and -0.6 gives -1.
    return std::string(text, std::to_chars(text, text + sizeof text, std::lround(value)).ptr);
}

std::unique_ptr<CDocDataSet> MakeOpenedDataSet(LoadedDataSet& loaded, const LoadedFile& file,
                                               const std::string& path) {
    const OpenedDataSet& opened = loaded.opened;
    std::vector<int> selected;
    for (size_t i = 0; i < opened.selection.size(); ++i)
        if (opened.selection[i]) selected.push_back(static_cast<int>(i));
    const int nvars = static_cast<int>(selected.size());
    // Leaves before anything is moved, so a null result finds loaded unchanged.
    if (nvars == 0 || loaded.activeCases <= 0 || loaded.matrix.empty()) return nullptr;

    auto set = std::make_unique<CDocDataSet>();
    set->nvars = set->ntotal = nvars;
    set->ncases = loaded.activeCases;
    set->title = path;
    set->matrix = std::make_shared<std::vector<float>>(std::move(loaded.matrix));
    set->names = std::make_shared<std::string>(
        KeepFlagged(opened.names, static_cast<size_t>(opened.numericCount), opened.selection));
    set->labels = std::make_shared<std::string>(TakeActiveCaseIds(loaded));
    // Every variable starts as numeric with one code; the loop below raises the integer ones.
    set->scales = std::make_shared<std::vector<int>>(static_cast<size_t>(nvars), 1);
    set->varTypes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(nvars), kKindNumeric);
    set->codeLabels = std::make_shared<std::vector<CLabelArray>>(static_cast<size_t>(nvars));

    for (int k = 0; k < nvars; ++k) {
        const size_t kk = static_cast<size_t>(k);
        // Goes from the place among the chosen variables to the place among the numeric ones and
        // on to the dictionary. With the selection 1, 0, 1, the second chosen variable has k 1 and
        // selected 2, and varIndex[2] names its dictionary entry.
        const size_t dictIndex = static_cast<size_t>(opened.varIndex.at(static_cast<size_t>(selected[kk])));
        if (dictIndex < file.dict.vars.size() && GetVarKind(file, static_cast<int>(dictIndex)) == 1) {
            (*set->varTypes)[kk] = kKindCoded;
            (*set->scales)[kk] = std::max<int>(1, static_cast<int>(file.dict.vars[dictIndex].codes.size()));
        }
    }
    // The order matters further on: whole[i] belongs to variable coded[i], not to variable i.
    std::vector<size_t> coded;
    for (size_t k = 0; k < static_cast<size_t>(nvars); ++k)
        if ((*set->varTypes)[k] == kKindCoded) coded.push_back(k);
    std::vector<std::optional<std::vector<float>>> whole =
        WholeNumberClasses(*set->matrix, static_cast<size_t>(nvars), coded, CaseThreads(), kCasesPerThread, &loaded.ranges,
                           &loaded.wholes);
    // Each variable's labels and count are its own: ranges of the variables on threads.
    RunRanges(SplitCases(coded.size(), CaseThreads(), 1), [&](size_t, size_t begin, size_t end) {
        // One per range, so threads never share it and the variables of a range reuse its memory.
        std::vector<float> column;
        for (size_t i = begin; i < end; ++i) {
            const size_t k = coded[i];
            const std::vector<float> distinct =
                whole[i] ? std::move(*whole[i]) : DistinctValues(*set, static_cast<int>(k), column);
            if (distinct.empty()) continue;  // no valid value: the dictionary's codes stay
            LabelDistinctValues(distinct, (*set->codeLabels)[k], (*set->scales)[k]);
        }
    });
    return set;
}

}  // namespace korva::gui
