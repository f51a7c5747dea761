// CDictionary: one dictionary file in memory, with a current variable record through which values
// are read and written as text. The model is in dictionary.cpp, the file format in
// dictionary_file.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "libs/korvac/records.h"

namespace korvac {

class CDictionary {
public:
    // Value indexes of GetValue and SetValue.
    enum Value { kNumber, kName, kLoc, kWidth, kDec, kType, kMd1, kMd2, kRefe, kStId, kValueCount };

    virtual ~CDictionary() = default;

    // Clears, reads path and selects record 0: 1, or 0 (the dictionary then empty) when path is not
    // a readable dictionary. readOnly makes SetValue refuse.
    int Open(const std::string& path, bool readOnly);
    // Adds the records of the dictionary file at path (the descriptor is replaced): 1 read, 0 not a
    // dictionary or not readable.
    int Read(const std::string& path);
    // Writes back pending changes and writes the dictionary to path through a new file renamed
    // into place: 1 written, 0 not (with a message; the old file is kept).
    int Store(const std::string& path);
    // Writes back pending changes and gives the bytes Store writes to path, for a caller that
    // writes the file itself (beside others that belong with it); path only names the file in a
    // message, and no file is touched. Nothing, with the message Store gives, for every
    // dictionary Store refuses: a descriptor the reader would not take as it stands (its type,
    // numbers its columns cut, too many records a case) or a card that would not read back as
    // its record.
    std::optional<std::string> StoreText(const std::string& path);
    // Makes record i current (i == Count(): a new blank record): 1, or 0 for i outside 0..Count().
    int Seek(int i);
    // Value i of the current record as text; "" for i outside 0..9 or with no record current.
    std::string GetValue(int i) const;
    // The card field that holds value i; null for i outside 0..9.
    static const CardField* ValueField(int i);
    // Sets value i of the current record: 1, or 0 when read-only, i is outside 0..9 or no record
    // is current (said: the change would belong to none).
    int SetValue(int i, std::string_view text);

    int Count() const { return records_.Count(); }
    CDRecord& GetDRecord() { return descriptor_; }
    const std::string& FileName() const { return fileName_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    int Current() const { return current_; }

    // Record list. Records handed in belong to the dictionary; one already held, or null, is
    // refused (0, not taken). Pending changes are written back first, and no record is current
    // afterwards.
    CTRecord* GetAt(int i) const { return records_.At(i); }
    int SetAt(int i, CTRecord* record);
    int InsertBefore(int i, CTRecord* record);
    int InsertAfter(int i, CTRecord* record);
    int InsertNewBefore(int i);
    int InsertNewAfter(int i);
    int RemoveAt(int i);           // the new count, 0 when i names no record
    int Append(CTRecord* record);  // the new count, 0 when refused

    // Labels of the current record; every change marks it modified. With no record current
    // there are none, and a change is refused (0, said; a label handed in is not taken).
    int GetLabelCount() const { return current_ < 0 ? 0 : currentRecord_.labels.Count(); }
    CCRecord* GetLabelAt(int i) const { return current_ < 0 ? nullptr : currentRecord_.labels.At(i); }
    int AppendLabel(CCRecord* label);
    int InsertNewLabelBefore(int i);
    int InsertNewLabelAfter(int i);
    int InsertLabelBefore(int i, CCRecord* label);
    int InsertLabelAfter(int i, CCRecord* label);
    int SetLabelAt(int i, CCRecord* label);
    int RemoveLabelAt(int i);

private:
    void Clear();
    // Copies pending changes into record current (appending a new record); with no record current
    // they are reported and dropped. Clears modified.
    void CopyBack();
    // Before a list change: pending changes written back, then no record current.
    void BeginListChange();
    int MarkModified(bool changed);
    // Whether a record is current; says so when none is.
    bool RecordCurrent() const;

    CDRecord descriptor_;
    OwnedList<CTRecord> records_;
    std::string fileName_;
    int current_ = -1;  // 0..Count()-1 a record, Count() a new record, -1 none
    bool readOnly_ = false;
    CTRecord currentRecord_;  // copy of record current, or the new record
    bool modified_ = false;   // currentRecord_ has changes not yet copied back
};

}  // namespace korvac
