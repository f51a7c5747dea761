// The variables-by-cases table behind every view of a loaded data set: counts, packed names and
// labels, per-variable types and scales, the values as one row-major matrix or as one column
// per variable (a column may be a series' own value array), and a one-case row buffer through
// which cases are read, optionally filtered by key bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/model_records.h"
#include "gui/shared/name_list.h"
#include "gui/shared/series.h"

namespace korva::ui {
class StringTable;
}

namespace korva::gui {

class CSeries;

inline constexpr float kTableNoValue = -2e36f;
// A value of the table is missing at the series' single-precision limit, so that the code -1e36
// of loaded series and the -2e36 written for no value both are.
inline bool IsTableValid(double x) { return IsValidValue(x); }

// Shows a box; the table's few messages go through it.
using TableBox = std::function<void(const std::string& text)>;

// One column of column storage: the table's own values or a series' value array.
struct TableColumn {
    std::shared_ptr<std::vector<float>> own;
    CSeries* series = nullptr;
    std::vector<float>& Values();
    const std::vector<float>& Values() const;
};

class CDataTable {
public:
    CDataTable();
    CDataTable(int nvars, int ncases, std::shared_ptr<std::vector<float>> matrix);
    ~CDataTable();
    CDataTable(const CDataTable&) = delete;
    CDataTable& operator=(const CDataTable&) = delete;

    // Shape.
    int InitRowBuffer();
    int RebuildRowBuffer();
    void UpdateCaseCount();
    void SetOwnNames(int flag) { ownNames = flag; }
    void SetOwnLabels(int flag) { ownLabels = flag; }
    void SetOwnExtra(int flag) { ownExtra = flag; }
    int GetVarCount() const { return ntotal; }
    int GetCaseCount() const { return ncases; }
    void CopyHeaderTo(CDataTable& other) const;

    // Names and descriptions.
    const char* GetVarName(int i);
    std::string GetCodeLabel(int var, int k) const;
    int GetVarType(int i) const;
    int GetScale(int i) const;
    std::string GetVarDescription(int i);

    // Values.
    float* GetCase(int i);
    double GetValue(int c, int var);
    float* FirstRow();
    float* NextRow();
    float* FirstSelected(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey);
    float* NextSelected(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey);
    float* GetFirstCase(int count, const int* order, const uint8_t* caseKeys, uint8_t caseKey);
    float* GetNextCase(int count, const int* order, const uint8_t* caseKeys, uint8_t caseKey);
    int GetColumnValues(int var, const uint8_t* caseMask, uint8_t maskBits, int missingMode, float* out,
                        float* outMissing, int groupKey, const int* groupKeys);
    double GetColumnMax(int var);
    double GetColumnMin(int var);

    // Keys and checks.
    int CompressRow(float* row, const uint8_t* varKeys, uint8_t varKey) const;
    static int CountKeys(int n, const uint8_t* keys, uint8_t key);
    static int HasValidValues(int n, const float* values, int mode);
    int MarkVars(std::vector<uint8_t>& flags, int count, const int* indexes, uint8_t value) const;
    int MarkVarList(std::vector<uint8_t>& flags, const CWordArray& list, uint8_t value) const;

    // Swap file: one record of nvars floats per case; 1 written, 0 skipped or failed.
    int SwapOut(int skip);
    void RemoveTemporaryFiles();

    // Column storage.
    void SetColumns(std::vector<TableColumn> cols);
    TableColumn* Column(int var);

    // Structure file (binary, little-endian): 1, or 0 after the boxes.
    int SaveStructure(const std::string& path) const;
    int LoadStructure(const std::string& path);

    // Statistics over the selected cases and variables (results owned by the caller).
    std::vector<float> MeanVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey,
                                  const float* weights);
    int MaxVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey);
    int MinVector(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey);
    std::vector<float> CovarianceMatrix(const uint8_t* varKeys, const uint8_t* caseKeys, const float* means,
                                        uint8_t caseKey, uint8_t varKey, const float* weights);
    std::vector<float> ScaleFactors(int p, int type, const float* given, const float* covariance) const;
    static void NormalizeByScales(int p, const float* scales, float* matrix);
    std::vector<float> ComponentScores(int m, const float* coefficients, const uint8_t* varKeys, const uint8_t* caseKeys,
                                       const float* means, const float* scales, uint8_t varKey, uint8_t caseKey);
    std::vector<float> DataMatrix(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey);
    int CasewiseRows(const uint8_t* caseMask, uint8_t maskBits, int missingMode, int count, std::vector<float>& outColumns,
                     std::vector<int>& outCaseIndex, float* outSkipped, int groupKey, const int* groupKeys);
    // True when a valid value of the variable has a fraction (written with decimals, whatever the
    // dictionary says).
    bool HasFractions(int var);
    int CountDistinct(int var);

    // Predicting-model rows.
    void SetModel(std::unique_ptr<CModelSpec> model);
    int ComputeModelSize();
    int AllocModelBuffers();
    int GetMaxLag() const { return maxLag; }
    int SetForecastMode(int flag, int room);
    float* FirstDesignRow();
    float* NextDesignRow();
    float* DesignRowAt(int n);
    std::vector<float> AllDesignRows(int& count);
    float* Predict(int n, const ModelFit& fit);
    static int TransformValues(int count, int transform, float* values);
    int ApplyTermTransform(int count, const ModelTerm& term, float* values) const;
    double InvertTermTransform(double x, const ModelTerm& term, int var, int at) ;
    void SetRoomList(int count, const int* rooms);
    void SetRoomAll(int count, int room);
    int ReallocColumn(int var, int length, int room);
    void SetLengthsAndRoom(int count, const int* lengths, const int* rooms);
    void SetLengthsAll(int count, int length, const int* room);
    int AppendValue(int var, float value);
    int AppendCase(const float* values);

    // Members (in the order the data model lists them).
    int reserved0 = 0;
    int reserved1 = -1;
    std::string title;
    int reserved2 = -1;
    std::shared_ptr<std::vector<int>> varBuf1;  // ntotal ints, stored in the structure file
    std::shared_ptr<std::vector<int>> varBuf2;
    int ncases = 0;
    int nvars = 0;
    int ntotal = 0;
    int ngenerated = 0;
    std::shared_ptr<std::vector<uint8_t>> varSelect;
    std::shared_ptr<std::vector<uint8_t>> nameSelect;
    std::shared_ptr<std::string> names;   // packed, width = length / nvars
    std::shared_ptr<std::string> labels;  // case identifiers
    std::shared_ptr<std::vector<CLabelArray>> codeLabels;
    std::shared_ptr<std::vector<CLabelArray>> spareArray;
    std::shared_ptr<std::vector<uint8_t>> varTypes;
    int swapped = 0;
    int tempUsed = 0;
    std::shared_ptr<std::vector<int>> scales;
    int16_t markShort = 1;
    std::shared_ptr<std::vector<int16_t>> jitterA, jitterB;
    std::shared_ptr<std::vector<int>> caseInts;
    std::shared_ptr<std::vector<float>> matrix;  // ncases x nvars, row-major
    std::vector<float> predicted;
    std::shared_ptr<std::vector<TableColumn>> columns;
    int modelRows = 0, maxLag = 0;
    std::vector<int> columnLength;
    std::vector<int> columnRoom;
    int forecastMode = 0;
    std::vector<double> maxima, minima;
    std::string swapName, tempName;
    int reserved3 = 0, reserved4 = 0;
    int attrA = 0, attrB = 0, attrC = 0;
    int currentCase = 0;
    int ownNames = 0, ownLabels = 0, ownExtra = 0;
    std::vector<float> rowBuffer;
    TableBox box;

    // Model members.
    int modelActive = 0;
    std::vector<std::unique_ptr<CModelSpec>> models;
    CModelSpec* currentModel = nullptr;
    int modelMaxCases = 0, modelAttr = 0;
    std::vector<float> lagMatrix, designRow, workColumn;
    int rowCount = 0, rowsNeeded = 0;
    int dependentVar = -1;
    int targetCount = 0, explanatoryCount = 0;
    int rowCounter = 0;
    int modelInt = 2;
    int16_t smallArg = 0;

protected:
    void Box(const std::string& text) const;

private:
    float* NextMatching(const uint8_t* caseKeys, uint8_t caseKey);
    float* BuildDesignRow(int lastCase, bool forecastOffsets);
    std::unique_ptr<CNameList> nameList_;
    std::string descScratch_;
};

}  // namespace korva::gui
