/*
 * Manages the working storage of a loaded data set: it builds the jitter tables on demand, names
 * columns, sets up a component variable and releases everything again. PrepareJitter does its work
 * once and later calls return at once, until Clear drops the tables. Column titles come from the
 * current loaded file, filtered by nameSelect when that is set. Temporary files go both in Clear
 * and in the destructor.
 */
#include "gui/shared/doc_data_set.h"

#include <cmath>

#include "gui/shared/jitter_random.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/reader_ui.h"

namespace korva::gui {

CDocDataSet::~CDocDataSet() { RemoveTemporaryFiles(); }

void MakeJitterTables(std::vector<int16_t>& first, std::vector<int16_t>& second) {
    first.assign(kJitterEntries, 0);
    second.assign(kJitterEntries, 0);
    // Entry 0 is fixed and uses no draw; the random entries begin at 1.
    first[0] = 2;
    second[0] = 0;
    // The constant seed gives the same tables on every call.
    JitterRandom random(53);
    // Scales a draw to a whole number: 32767 gives 19, and 16384 gives 9.5003, rounded to 10.
    auto next = [&random] { return static_cast<int16_t>(std::lround(random.Next() * 19.0 / 32767.0)); };
    for (int i = 1; i < kJitterEntries; ++i) {
        // The second table draws first. Swapping the two lines would change the values in both.
        second[static_cast<size_t>(i)] = next();
        first[static_cast<size_t>(i)] = next();
    }
}

void CDocDataSet::Clear() {
    codeLabels.reset();
    spareArray.reset();
    varTypes.reset();
    maxima.clear();
    minima.clear();
    extraBuffer.clear();
    settings.clear();
    derivedA.clear();
    derivedB.clear();
    varBuf1.reset();
    varBuf2.reset();
    jitterA.reset();
    jitterB.reset();
    caseInts.reset();
    nameSelect.reset();
    RemoveTemporaryFiles();
    columns.reset();
    matrix.reset();
    columnLength.clear();
    columnRoom.clear();
    scales.reset();
}

int CDocDataSet::PrepareJitter(ReaderUi* ui) {
    if (jitterA && jitterB && caseInts) return 1;
    try {
        if (!InitRowBuffer()) return 0;
        auto a = std::make_shared<std::vector<int16_t>>();
        auto b = std::make_shared<std::vector<int16_t>>();
        MakeJitterTables(*a, *b);
        // Allocated before the tables are handed over, so running out of memory here leaves the
        // jitter members unset and a later call tries again. A negative case count gives an empty
        // vector.
        caseInts = std::make_shared<std::vector<int>>(static_cast<size_t>(std::max(ncases, 0)), 0);
        jitterA = std::move(a);
        jitterB = std::move(b);
    } catch (const std::bad_alloc&) {
        if (ui) ReportMemoryError(*ui);
        return 0;
    }
    return 1;
}

std::string CDocDataSet::GetColumnTitle(int col) {
    const LoadedFile& file = CurrentLoadedFile();
    const std::string& names_ = file.numericNames12;
    const int count = static_cast<int>(names_.size() / kShortNameWidth);
    int entry = -1;
    if (nameSelect) {
        // With a selection, col counts only the selected names: for flags 1, 0, 1 column 1 is
        // entry 2.
        int seen = 0;
        for (int i = 0; i < count && static_cast<size_t>(i) < nameSelect->size(); ++i)
            if ((*nameSelect)[static_cast<size_t>(i)] && seen++ == col) {
                entry = i;
                break;
            }
    } else if (col >= 0 && col < count) {
        entry = col;
    }
    if (entry >= 0) {
        std::string name = names_.substr(static_cast<size_t>(entry) * kShortNameWidth, kShortNameWidth);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        titleScratch = name;
    } else {
        // Columns without a name are numbered from 1, so column 4 becomes Count5.
        titleScratch = "Count" + std::to_string(col + 1);
    }
    return titleScratch;
}

void CDocDataSet::InitComponentVar(CDerivedVar& var) const {
    var = CDerivedVar{};
    var.name = "Prin.Comp.";
    var.caseCount = ncases;
    var.varCount = nvars;
    var.attrA = attrA;
    var.attrB = attrB;
    var.attrC = attrC;
    // Without a selection all ntotal variables are flagged as taking part.
    if (varSelect) var.varFlags = *varSelect;
    else var.varFlags.assign(static_cast<size_t>(std::max(ntotal, 0)), 1);
    var.varList.reserve(5);
    var.index = -1;
}

void CCrossCorrResult::FreeArrays() {
    seriesIndex.clear();
    correlations.clear();
    counts.clear();
}

}  // namespace korva::gui
