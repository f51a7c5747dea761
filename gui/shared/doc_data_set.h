// The document's data set (the data table plus generated variables, settings records and jitter
// tables) and the small result containers handed from the analyses to the views.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/data_table.h"
#include "gui/shared/settings_record.h"

namespace korva::gui {

class ReaderUi;

inline constexpr int kJitterEntries = 513;

// A generated variable such as principal components.
struct CDerivedVar {
    std::string name;
    int attrC = 0, attrA = 0, attrB = 0;
    int varCount = 0;
    std::vector<uint8_t> varFlags;  // one byte per table variable
    CWordArray varList;
    int index = -1;
    int caseCount = 0;
};

class CDocDataSet : public CDataTable {
public:
    CDocDataSet() = default;
    ~CDocDataSet();

    // Releases everything the data set owns (series' own value arrays stay with the series).
    void Clear();
    // 1 when ready: the row buffer, both jitter tables and the per-case ints.
    int PrepareJitter(ReaderUi* ui = nullptr);
    // The name of the col-th (selected) variable of the loaded file, else "Count" and col + 1.
    std::string GetColumnTitle(int col);
    void InitComponentVar(CDerivedVar& var) const;
    static int IsValid(double x) { return IsTableValid(x) ? 1 : 0; }

    std::unique_ptr<CDerivedVar> currentVar;
    std::string titleScratch;
    std::vector<char> extraBuffer;
    std::list<std::unique_ptr<CDerivedVar>> derivedA, derivedB;
    std::list<std::unique_ptr<CSettingsRecord>> settings;
};

// The two jitter tables of 513 entries: entry 0 is 2 and 0, entries 1..512 values 0..19 of the
// generator seeded with 53 (second table first at each step).
void MakeJitterTables(std::vector<int16_t>& first, std::vector<int16_t>& second);

// Auto- and cross-correlations of a set of series.
struct CCrossCorrResult {
    CCrossCorrResult(int a, int b, int perSeries_) : perSeries(perSeries_), intA(a), intB(b) {}
    void FreeArrays();

    int lagCount = 0;
    int seriesLength = 0;
    int perSeries = 1;
    int seriesCount = 0;
    std::vector<int> seriesIndex;
    std::vector<std::vector<float>> correlations;
    std::vector<std::vector<float>> counts;
    int16_t mode = 0;
    int intA = 0, intB = 0;
};

}  // namespace korva::gui
