/*
 * Holds float values by case and variable, either in one row-major matrix or in separate columns,
 * and reads them back one case at a time. GetCase is the centre of the reading: it fills the
 * shared rowBuffer and leaves currentCase at the next case, and the First/Next methods add
 * filtering, reordering and compaction on top. The pointers they return lead into rowBuffer, so a
 * later read overwrites the earlier row. InitRowBuffer derives ntotal and the name list from
 * nvars, ngenerated and names, so it has to run after those are set. SwapOut writes its records
 * through GetCase as well.
 */
#include "gui/shared/data_table.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/shared/series.h"

namespace korva::gui {

namespace {
// Indexed by type codes 0 to 4; GetVarDescription tests that range first and otherwise prints CNT,
// the name of type 1, which GetVarType reports when no type is stored.
const char* const kTypeNames[] = {"ID", "CNT", "TEXT", "NOM", "TNT"};

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}
}  // namespace

// A series takes precedence over own, so writing through the result changes the series' own array.
// One of the two must be set.
std::vector<float>& TableColumn::Values() { return series ? series->values : *own; }
const std::vector<float>& TableColumn::Values() const { return series ? series->values : *own; }

CDataTable::CDataTable() = default;

CDataTable::CDataTable(int nvars_, int ncases_, std::shared_ptr<std::vector<float>> matrix_)
    : ncases(ncases_), nvars(nvars_), matrix(std::move(matrix_)) {
    ownNames = ownLabels = ownExtra = 0;
}

CDataTable::~CDataTable() = default;

void CDataTable::Box(const std::string& text) const {
    if (box) box(text);
}

int CDataTable::InitRowBuffer() {
    ntotal = nvars + ngenerated;
    rowBuffer.assign(static_cast<size_t>(std::max(ntotal, 0)), kTableNoValue);
    // The packed names share one width, so 24 characters for 3 variables give 8 each. strlen stops
    // at the first NUL, so names must be padded with some other character.
    const int width = names && nvars > 0 ? static_cast<int>(std::strlen(names->c_str())) / nvars : 0;
    nameList_ = std::make_unique<CNameList>(width > 0 ? nvars : 0, names ? names->c_str() : nullptr, width);
    return 1;
}

// Needed after nvars, ngenerated or names change: GetVarName builds the name list only when there
// is none and would otherwise keep using the old one.
int CDataTable::RebuildRowBuffer() {
    rowBuffer.clear();
    nameList_.reset();
    return InitRowBuffer();
}

void CDataTable::UpdateCaseCount() {
    for (int len : columnLength) ncases = std::max(ncases, len);
}

// Shared pointers are copied, not their contents, so a later change to a stored value or scale
// shows in both tables. The row buffer, name list and cursor stay behind.
void CDataTable::CopyHeaderTo(CDataTable& other) const {
    other.reserved0 = reserved0;
    other.reserved1 = reserved1;
    other.varBuf1 = varBuf1;
    other.varBuf2 = varBuf2;
    other.ncases = ncases;
    other.nvars = nvars;
    other.ntotal = ntotal;
    other.ngenerated = ngenerated;
    other.title = title;
    other.varSelect = varSelect;
    other.nameSelect = nameSelect;
    other.names = names;
    other.labels = labels;
    other.codeLabels = codeLabels;
    other.spareArray = spareArray;
    other.varTypes = varTypes;
    other.scales = scales;
    other.matrix = matrix;
    other.columns = columns;
    other.columnLength = columnLength;
    other.swapped = swapped;
    other.tempUsed = tempUsed;
    other.swapName = swapName;
    other.tempName = tempName;
    other.reserved3 = reserved3;
    other.reserved4 = reserved4;
    other.attrA = attrA;
}

const char* CDataTable::GetVarName(int i) {
    if (i < 0 || i >= nvars) return nullptr;
    if (!nameList_) InitRowBuffer();
    return nameList_->GetName(i);
}

std::string CDataTable::GetCodeLabel(int var, int k) const {
    if (!codeLabels || var < 0 || static_cast<size_t>(var) >= codeLabels->size()) return "";
    const CLabelArray& labels_ = (*codeLabels)[static_cast<size_t>(var)];
    if (k < 0 || k >= labels_.GetSize()) return "";
    return labels_.GetAt(k);
}

int CDataTable::GetVarType(int i) const {
    if (i < 0 || i >= nvars || !varTypes || static_cast<size_t>(i) >= varTypes->size()) return 1;
    return (*varTypes)[static_cast<size_t>(i)];
}

int CDataTable::GetScale(int i) const {
    if (i >= 0 && i < nvars) return scales && static_cast<size_t>(i) < scales->size() ? (*scales)[static_cast<size_t>(i)] : 1;
    if (i >= nvars && i < ntotal) return 1;
    Box("Internal error:Index for scale is out of range");
    return 0;
}

std::string CDataTable::GetVarDescription(int i) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "[V%-d]", i + 1);
    std::string text(tag);
    text.resize(7, ' ');
    text += '\t';
    if (i < nvars) {
        if (varTypes && codeLabels) {
            const int type = GetVarType(i);
            text += std::string("[") + (type >= 0 && type <= 4 ? kTypeNames[type] : "CNT") + "]\t";
            text += "[" + std::to_string(GetScale(i)) + "] \t";
        } else {
            text += "[CNT]\t";
        }
    } else {
        text += "[ID] ";
    }
    const char* name = GetVarName(i);
    if (name) text += name;
    descScratch_ = text;
    return text;
}

float* CDataTable::GetCase(int i) {
    if (i < 0 || i >= ncases) return nullptr;
    // ntotal is 0 until InitRowBuffer has run, so the larger of the two counts keeps room for the
    // nvars values written below.
    const size_t width = static_cast<size_t>(std::max(ntotal, nvars));
    if (rowBuffer.size() < width) rowBuffer.resize(width);
    // Clearing the whole buffer keeps the previous case from showing through where the matrix or a
    // column ends early, and leaves the generated positions from nvars on without a value.
    std::fill(rowBuffer.begin(), rowBuffer.end(), kTableNoValue);
    if (matrix) {
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(nvars);
        for (int j = 0; j < nvars && at + static_cast<size_t>(j) < matrix->size(); ++j) rowBuffer[static_cast<size_t>(j)] = (*matrix)[at + static_cast<size_t>(j)];
    } else if (columns) {
        for (int j = 0; j < nvars; ++j) rowBuffer[static_cast<size_t>(j)] = static_cast<float>(GetValue(i, j));
    }
    // The cursor holds the index of the next case, so NextRow continues after whichever case was
    // read last, even one fetched directly by index.
    currentCase = i + 1;
    return rowBuffer.data();
}

double CDataTable::GetValue(int c, int var) {
    if (var >= nvars) {
        // Positions from nvars on exist only in the row buffer, so this path moves currentCase and
        // overwrites the current row. GetCase asks GetValue just for positions below nvars, so the
        // two do not recurse endlessly.
        const float* row = GetCase(c);
        return row && static_cast<size_t>(var) < rowBuffer.size() ? row[var] : kTableNoValue;
    }
    if (c < 0 || var < 0) return kTableNoValue;
    if (matrix) {
        const size_t at = static_cast<size_t>(c) * static_cast<size_t>(nvars) + static_cast<size_t>(var);
        return at < matrix->size() ? (*matrix)[at] : kTableNoValue;
    }
    if (columns && static_cast<size_t>(var) < columns->size()) {
        // columnLength, not the vector's size, ends a column: room added by ReallocColumn lies
        // beyond it and reads as kTableNoValue.
        const int len = static_cast<size_t>(var) < columnLength.size() ? columnLength[static_cast<size_t>(var)] : 0;
        const std::vector<float>& v = (*columns)[static_cast<size_t>(var)].Values();
        if (c < len && static_cast<size_t>(c) < v.size()) return v[static_cast<size_t>(c)];
    }
    return kTableNoValue;
}

float* CDataTable::FirstRow() { return GetCase(0); }
float* CDataTable::NextRow() { return GetCase(currentCase); }

// GetCase advances currentCase, so the loop needs no step of its own. Once the cases run out the
// cursor is past ncases, and further calls return null until a First method resets it.
float* CDataTable::NextMatching(const uint8_t* caseKeys, uint8_t caseKey) {
    while (currentCase < ncases) {
        const int c = currentCase;
        float* row = GetCase(c);
        if (!caseKeys || caseKeys[c] == caseKey) return row;
    }
    currentCase = ncases + 1;
    return nullptr;
}

float* CDataTable::FirstSelected(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey) {
    currentCase = 0;
    return NextSelected(varKeys, caseKeys, caseKey, varKey);
}

float* CDataTable::NextSelected(const uint8_t* varKeys, const uint8_t* caseKeys, uint8_t caseKey, uint8_t varKey) {
    float* row = NextMatching(caseKeys, caseKey);
    if (row && varKeys) CompressRow(row, varKeys, varKey);
    return row;
}

float* CDataTable::GetFirstCase(int count, const int* order, const uint8_t* caseKeys, uint8_t caseKey) {
    currentCase = 0;
    return GetNextCase(count, order, caseKeys, caseKey);
}

float* CDataTable::GetNextCase(int count, const int* order, const uint8_t* caseKeys, uint8_t caseKey) {
    float* row = NextMatching(caseKeys, caseKey);
    if (row && order && count > 0) {
        // The copy is needed because a slot may be overwritten before it is read as a source:
        // order {2, 0} turns {5, 6, 7} into {7, 5, 7}. Slots from count on keep their values.
        const std::vector<float> copy = rowBuffer;
        for (int k = 0; k < count && static_cast<size_t>(k) < rowBuffer.size(); ++k) {
            const int from = order[k];
            rowBuffer[static_cast<size_t>(k)] = from >= 0 && static_cast<size_t>(from) < copy.size() ? copy[static_cast<size_t>(from)] : kTableNoValue;
        }
    }
    return row;
}

// Writes the chosen values to out without gaps and returns their number, so out needs room for up
// to ncases floats. A groupKey of -1 turns group filtering off. With missingMode 1 missing values
// are dropped and counted; otherwise they are copied like the rest.
int CDataTable::GetColumnValues(int var, const uint8_t* caseMask, uint8_t maskBits, int missingMode, float* out,
                                float* outMissing, int groupKey, const int* groupKeys) {
    if (outMissing) *outMissing = 0;
    int n = 0;
    for (int c = 0; c < ncases; ++c) {
        if (caseMask && !(caseMask[c] & maskBits)) continue;
        if (groupKey != -1 && groupKeys && groupKeys[c] != groupKey) continue;
        const double x = GetValue(c, var);
        if (missingMode == 1 && !IsTableValid(x)) {
            if (outMissing) *outMissing += 1;
            continue;
        }
        out[n++] = static_cast<float>(x);
    }
    return n;
}

double CDataTable::GetColumnMax(int var) {
    double best = -1e36;
    for (int c = 0; c < ncases; ++c) {
        const double x = GetValue(c, var);
        if (IsTableValid(x) && x > best) best = x;
    }
    return best;
}

double CDataTable::GetColumnMin(int var) {
    double best = 1e36;
    for (int c = 0; c < ncases; ++c) {
        const double x = GetValue(c, var);
        if (IsTableValid(x) && x < best) best = x;
    }
    return best;
}

// Works in place, since kept never runs ahead of j. With keys {1, 0, 1} and key 1, {5, 6, 7}
// becomes {5, 7, 7}; the caller must know the kept count (see CountKeys), as the tail is stale.
int CDataTable::CompressRow(float* row, const uint8_t* varKeys, uint8_t varKey) const {
    if (!varKeys) return nvars > 0 ? 1 : 0;
    int kept = 0;
    for (int j = 0; j < nvars; ++j)
        if (varKeys[j] == varKey) row[kept++] = row[j];
    return kept > 0 ? 1 : 0;
}

int CDataTable::CountKeys(int n, const uint8_t* keys, uint8_t key) {
    if (!keys) return n;
    int count = 0;
    for (int i = 0; i < n; ++i) count += keys[i] == key;
    return count;
}

int CDataTable::HasValidValues(int n, const float* values, int mode) {
    if (n <= 0) return 0;
    bool anyValid = false, anyMissing = false;
    for (int i = 0; i < n; ++i) (IsTableValid(values[i]) ? anyValid : anyMissing) = true;
    return mode == 1 ? !anyMissing : anyValid;
}

// An empty flags vector is first sized to ntotal. Null indexes mark the whole vector; otherwise
// out-of-range indexes are skipped and a repeated one counts twice in the result.
int CDataTable::MarkVars(std::vector<uint8_t>& flags, int count, const int* indexes, uint8_t value) const {
    if (flags.empty()) flags.assign(static_cast<size_t>(std::max(ntotal, 0)), 0);
    int set = 0;
    if (!indexes) {
        std::fill(flags.begin(), flags.end(), value);
        return static_cast<int>(flags.size());
    }
    for (int k = 0; k < count; ++k) {
        const int i = indexes[k];
        if (i < 0 || static_cast<size_t>(i) >= flags.size()) continue;
        flags[static_cast<size_t>(i)] = value;
        ++set;
    }
    return set;
}

int CDataTable::MarkVarList(std::vector<uint8_t>& flags, const CWordArray& list, uint8_t value) const {
    std::vector<int> indexes(list.begin(), list.end());
    return MarkVars(flags, static_cast<int>(indexes.size()), indexes.data(), value);
}

int CDataTable::SwapOut(int skip) {
    if (skip) return 0;
    std::string name = swapName.empty() ? TemporaryDirectory() + "/ksdtXXXXXX" : swapName;
    int fd = -1;
    if (swapName.empty()) {
        // mkstemp replaces the trailing XXXXXX in place, so name holds the real path afterwards
        // and is stored in swapName for reuse and removal.
        fd = mkstemp(name.data());
    } else {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    }
    if (fd < 0) return 0;
    swapName = name;
    std::vector<unsigned char> record(static_cast<size_t>(std::max(nvars, 0)) * 4);
    bool ok = true;
    for (int c = 0; c < ncases && ok; ++c) {
        const float* row = GetCase(c);
        for (int j = 0; j < nvars; ++j) {
            uint32_t bits = 0;
            std::memcpy(&bits, &row[j], 4);
            // Storing the low byte first fixes the file's byte order whatever the machine: 1.0f,
            // with bits 0x3F800000, becomes 00 00 80 3F.
            for (int b = 0; b < 4; ++b) record[static_cast<size_t>(j) * 4 + static_cast<size_t>(b)] = static_cast<unsigned char>(bits >> (8 * b));
        }
        size_t done = 0;
        while (ok && done < record.size()) {
            // write may accept fewer bytes than asked, so the loop resumes at done until the
            // record is complete.
            const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
            if (n <= 0) ok = false;
            else done += static_cast<size_t>(n);
        }
    }
    if (::close(fd) != 0) ok = false;
    // Set even after a failed write, so that RemoveTemporaryFiles deletes a partial file too.
    swapped = 1;
    return ok ? 1 : 0;
}

void CDataTable::RemoveTemporaryFiles() {
    if (swapped && !swapName.empty()) std::remove(swapName.c_str());
    if (tempUsed && !tempName.empty()) std::remove(tempName.c_str());
    swapped = tempUsed = 0;
}

void CDataTable::SetColumns(std::vector<TableColumn> cols) {
    columnLength.assign(cols.size(), 0);
    for (size_t j = 0; j < cols.size(); ++j)
        columnLength[j] = cols[j].series ? std::max(0, cols[j].series->length) : static_cast<int>(cols[j].own ? cols[j].own->size() : 0);
    columns = std::make_shared<std::vector<TableColumn>>(std::move(cols));
    // GetCase and GetValue look at the matrix first, so it has to go or it would hide the new
    // columns.
    matrix.reset();
}

TableColumn* CDataTable::Column(int var) {
    if (!columns || var < 0 || static_cast<size_t>(var) >= columns->size()) return nullptr;
    return &(*columns)[static_cast<size_t>(var)];
}

}  // namespace korva::gui
