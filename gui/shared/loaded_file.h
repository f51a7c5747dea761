// The loaded data file of a windowed program: one record, process-wide, read by the File Open
// commands, documents and views. An open fills a new record and replaces the current one only
// when it succeeded, so a failed open leaves the documents of the old file as they were.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/dictionary.h"
#include "gui/shared/fault_tally.h"
#include "gui/shared/host_files.h"
#include "gui/shared/matrix_file_reader.h"

namespace korva::gui {

inline constexpr int kFullNameWidth = 24;
inline constexpr int kCaseIdWidth = 12;
inline constexpr int kShortNameWidth = 12;

// Elements of the data-set parameter record (1-based, as the callers number them).
namespace params {
inline constexpr int kNumericCount = 1;
inline constexpr int kVarCount2 = 2;
inline constexpr int kVarCount3 = 3;
inline constexpr int kActiveCases = 52;
inline constexpr int kSelectedCount = 53;
}  // namespace params

struct LoadedFile {
    LoadedFile() { params.fill(-1); }

    std::array<int, 106> params;  // elements 1..105; -1 after a reset
    std::string dataPath;
    std::vector<float> missingCounts;  // one per numeric variable
    int16_t treatment = 0;             // 1 casewise, otherwise pairwise
    int systemIds = -1;                // identifiers made by the system
    int noObjectNumbers = -1;
    int idVar = -1, objectVar = -1, markerVar = -1;
    std::vector<int> objectNumbers;  // per case, when the variable exists
    std::vector<int> markers;
    std::string numericNames24;      // all numeric variables, 24 characters each
    std::string numericNames12;
    std::string caseIds12;
    std::string matrixRowNames, matrixColNames;  // 7 characters each
    int16_t seriesNameWidth = 32;
    int16_t shortA = 2, shortB = 2;

    // Reader state of the open.
    int fileType = 0;  // 1 dictionary and data, 2 or 3 matrix file of that type, 0 none
    Dictionary dict;
    std::vector<int> numericVars;  // T-record indexes of the numeric variables
    FileLines dataLines;
    bool dataOpen = false;
    int badFields = 0;
    FaultTally textPast;  // the identifiers' text fields past their line, told with the values'
    MatrixFile matrices;
};

// The record of the running program.
LoadedFile& CurrentLoadedFile();
// Replaces the current record (after a successful open).
void ReplaceLoadedFile(LoadedFile&& fresh);

// Start-up: a fresh record. Before a new file and at exit: the loaded arrays are released.
void InitDataGlobals();
void FreeDataGlobals();
void FreeReaderGlobals();
void FreeNameGlobals();
void FreeCodeLabels(LoadedFile& file);
void FreeDictTable(LoadedFile& file);
// Tests start every case from a fresh record.
void ResetLoadedFileForTest();

// The directory the data-file dialog proposes when it is not empty (kept by the application).
std::string& DataDirectory();

}  // namespace korva::gui
