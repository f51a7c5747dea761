// CData: the ordered cases of a data set, their texts kept in a scratch file with 16 cached copies
// for reading. Every write of a case takes new space and a new serial, so a cached copy is never
// stale. Load and Store (case_store_file.cpp) read and write data files.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/korvac/scratch_file.h"
#include "platform/fileformat/dictionary_cards.h"

namespace korvac {

// Longest case the store holds: its cache buffers are kMaxCaseLength + 1 bytes.
inline constexpr int kMaxCaseLength = 2047;
// Columns of one record of a multi-record case at least: the dictionaries' record-and-column
// form counts a record so. A file of longer lines has records as long as its longest.
inline constexpr int kRecordColumns = korva::fileformat::kRecordColumns;

class CData {
public:
    // Outcome of Load.
    // kLineTooLong: a line longer than the case (one record per case) or than a record; the
    // cases before it are in the store, but the file is not read whole.
    enum class LoadResult { kLoaded, kNotOpened, kReadError, kLineTooLong };

    // A store of records of recordSize bytes (case length + 1, at most kMaxCaseLength + 1) with a
    // new scratch file in temporaryDirectory.
    CData(int recordSize, const std::string& temporaryDirectory);

    // False when the scratch file could not be made.
    bool IsUsable() const { return scratch_.IsOpen(); }

    // Where a case's lines ended: per record, the characters its line held, the columns after
    // them up to the record's end being blanks it was padded with; empty when every line was
    // whole (a case the client gave, a blank case).
    using LineEnds = std::vector<std::int32_t>;

    void Append(std::string_view text, LineEnds ends = {});
    // After case i; i naming none appends.
    int InsertAfter(int i, std::string_view text, LineEnds ends = {});
    // Before case i; i naming none puts it first.
    int InsertBefore(int i, std::string_view text, LineEnds ends = {});
    void Replace(int i, std::string_view text, LineEnds ends = {});
    void RemoveAt(int i);
    // The text of case i (record size bytes); valid until a later GetCase reuses its slot.
    const char* GetCase(int i);
    // Where case i's lines ended.
    const LineEnds& GetLineEnds(int i) const { return handles_.at(static_cast<std::size_t>(i)).ends; }
    int GetCount() const { return static_cast<int>(handles_.size()); }
    int CaseLength() const { return recordSize_ - 1; }

    // Reads the data file at path, nrec records per case (below 1 read as 1) of recordColumns
    // columns each, inserting the k-th case after case startIndex + k. Every line is read whole:
    // one longer than the case (one record per case) or than a record stops the loading with a
    // message and kLineTooLong.
    LoadResult Load(const std::string& path, int nrec, int startIndex,
                    int recordColumns = kRecordColumns);
    // Writes every case to path through a new file renamed into place (nrec lines of
    // recordColumns columns per case when nrec is 2 or more), a line read short as short as it
    // was, and a byte-order mark first when the first line begins with the mark's bytes: true
    // when written.
    bool Store(const std::string& path, int nrec, int recordColumns = kRecordColumns);

private:
    struct CaseHandle {
        std::int64_t offset;  // of the copy in the scratch file
        std::int64_t serial;  // of that copy
        LineEnds ends;        // where the case's lines ended
    };
    struct CacheSlot {
        std::int64_t tag = -1;  // serial of the copy held, -1 free
        std::array<char, kMaxCaseLength + 1> buffer{};
    };
    static constexpr int kCacheSlots = 16;

    CaseHandle WriteCopy(std::string_view text, LineEnds ends);
    void Insert(int at, std::string_view text, LineEnds ends);
    // Reads case i's copy into buffer (record size bytes).
    bool ReadCopy(const CaseHandle& h, char* buffer);
    void NoteScratchFailure();

    int recordSize_;
    std::vector<CaseHandle> handles_;
    std::int64_t nextSerial_ = 0;
    std::unique_ptr<std::array<CacheSlot, kCacheSlots>> cache_;
    CScratchFile scratch_;
    // A scratch read or write failed: the store no longer holds every case, so it is not saved.
    bool damaged_ = false;
};

}  // namespace korvac
