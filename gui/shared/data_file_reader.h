// File Open of the windowed programs: the data file is chosen, its dictionary found and read,
// "Selection of variables" asks for the identifier, the missing-data treatment and the
// variables, case identifiers are built and the values of all cases read into one float matrix
// (active cases x selected variables).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/column_ranges.h"
#include "gui/shared/column_whole_numbers.h"
#include "gui/shared/loaded_file.h"
#include "gui/shared/reader_ui.h"

namespace korva::gui {

// Results of OpenDataSet.
inline constexpr int kOpenOk = 0;
inline constexpr int kOpenNothing = 3;    // cancelled or nothing to analyse
inline constexpr int kOpenFileError = 6;  // file or input error
inline constexpr int kOpenCancelled = 7;  // dialog cancelled, unknown extension, no memory

struct OpenedDataSet {
    int numericCount = 0;          // numeric variables (the one list below runs over them)
    int caseCount = 0;             // cases in the data file
    std::string names;             // 12-character names of the numeric variables, T-record order
    std::string caseIds;           // 12-character identifiers, one per case
    std::vector<uint8_t> selection;  // one byte per numeric variable
    std::vector<int> varIndex;     // T-record index of each numeric variable
    int fileKind = 0;              // 0 "dat", 1 "mat"
};

// The string ids of the texts that differ between the two builds.
struct ReaderStringIds {
    int systemId = string_ids::kSystemId;
    int dataId = string_ids::kDataId;
    int noNumeric = string_ids::kNoNumeric;
    bool matrixFiles = false;  // plotview opens matrix files; KSV says they are not data files
};

// path: the current or proposed data-file path; receives the chosen one as it is on disk (with
// the extension in the letter case the user gave; a matrix file's descriptors are then in
// file.matrices). The dictionary beside it is looked for in the same way.
int OpenDataSet(ReaderUi& ui, LoadedFile& file, std::string& path, int& firstOpenDone, OpenedDataSet& out,
                const ReaderStringIds& ids = {});

// ReadDataCases' status when the user cancelled the read on its bar.
inline constexpr int kReadCancelled = -3;

// The matrix of active cases x selected variables, or empty with status -1 (-2 without memory,
// kReadCancelled after Cancel).
// caseCount: in the cases of the file, out the active cases; caseFlags one byte per case;
// ranges and wholes, where given, the ranges of the matrix's columns and the whole numbers of
// the columns of integer fields of a few columns.
std::vector<float> ReadDataCases(ReaderUi& ui, LoadedFile& file, int& caseCount, const std::vector<uint8_t>& selection,
                                 std::vector<uint8_t>& caseFlags, int& status, ColumnRanges* ranges = nullptr,
                                 ColumnWholeNumbers* wholes = nullptr);

// Open and read into a new loaded-file record, which replaces the current one on success.
struct LoadedDataSet {
    OpenedDataSet opened;
    std::vector<float> matrix;
    ColumnRanges ranges;  // of the matrix's columns
    ColumnWholeNumbers wholes;  // of the matrix's columns
    std::vector<uint8_t> caseFlags;
    int activeCases = 0;
};
int LoadDataSet(ReaderUi& ui, std::string& path, int& firstOpenDone, LoadedDataSet& out, const ReaderStringIds& ids = {});
// The identifiers of the active cases (those whose flag is set), moved out of loaded and kept
// in place: a file whose cases are all active gives its identifiers without a copy.
std::string TakeActiveCaseIds(LoadedDataSet& loaded);

// 0 alphabetic, 1 numeric without decimals, 2 numeric with decimals.
int GetVarKind(const LoadedFile& file, int i);
// Index of text in the list (exact comparison), -1 when absent.
int FindExtension(const std::string& text, const std::vector<std::string>& list);

}  // namespace korva::gui
