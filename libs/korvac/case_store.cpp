// CData's list of case handles, the scratch copies and the read cache.
#include "libs/korvac/case_store.h"

#include <algorithm>

#include "libs/korvac/messages.h"

namespace korvac {

// Turns each text into a fixed-size record in the scratch file and keeps a handle to it in case
// order. Inserting, replacing and removing change the handle list and leave old copies unread in
// the file. GetCase looks for the handle's serial in the cache and reads the scratch file on a
// miss. A failed read or write sets damaged_, which makes Store refuse to save.
CData::CData(int recordSize, const std::string& temporaryDirectory)
    : recordSize_(std::clamp(recordSize, 1, kMaxCaseLength + 1)),
      cache_(std::make_unique<std::array<CacheSlot, kCacheSlots>>()),
      scratch_(temporaryDirectory) {}

void CData::NoteScratchFailure() {
    // Only the first failure is reported; the flag is never cleared.
    if (!damaged_) Report(Msg::ScratchIo, {scratch_.Path(), scratch_.Cause()});
    damaged_ = true;
}

CData::CaseHandle CData::WriteCopy(std::string_view text, LineEnds ends) {
    // The record: the text cut or padded with blanks to the case length, then a NUL.
    std::string record(text.substr(0, static_cast<std::size_t>(CaseLength())));
    record.resize(static_cast<std::size_t>(CaseLength()), ' ');
    record.push_back('\0');
    CaseHandle h{scratch_.Allocate(recordSize_), nextSerial_++, std::move(ends)};
    if (!scratch_.WriteAt(record.data(), record.size(), h.offset)) NoteScratchFailure();
    return h;
}

void CData::Insert(int at, std::string_view text, LineEnds ends) {
    handles_.insert(handles_.begin() + at, WriteCopy(text, std::move(ends)));
}

void CData::Append(std::string_view text, LineEnds ends) { Insert(GetCount(), text, std::move(ends)); }

int CData::InsertAfter(int i, std::string_view text, LineEnds ends) {
    // With 3 cases, i = 1 inserts at 2, while -1 or 3 inserts at 3. The caller gets i back, not
    // the new position.
    Insert(i >= 0 && i < GetCount() ? i + 1 : GetCount(), text, std::move(ends));
    return i;
}

int CData::InsertBefore(int i, std::string_view text, LineEnds ends) {
    Insert(i >= 0 && i < GetCount() ? i : 0, text, std::move(ends));
    return i;
}

void CData::Replace(int i, std::string_view text, LineEnds ends) {
    if (i < 0 || i >= GetCount()) return;
    handles_[static_cast<std::size_t>(i)] = WriteCopy(text, std::move(ends));
}

void CData::RemoveAt(int i) {
    if (i < 0 || i >= GetCount()) return;
    handles_.erase(handles_.begin() + i);
}

bool CData::ReadCopy(const CaseHandle& h, char* buffer) {
    if (scratch_.ReadAt(buffer, static_cast<std::size_t>(recordSize_), h.offset)) return true;
    NoteScratchFailure();
    return false;
}

const char* CData::GetCase(int i) {
    const CaseHandle& h = handles_.at(static_cast<std::size_t>(i));
    auto& slots = *cache_;
    for (CacheSlot& s : slots) {
        if (s.tag == h.serial) return s.buffer.data();
    }
    auto free_slot =
        std::find_if(slots.begin(), slots.end(), [](const CacheSlot& s) { return s.tag == -1; });
    // Once all slots are taken, case 17 goes to slot 1 (17 % 16), and a pointer handed out earlier
    // for that slot then shows case 17.
    CacheSlot& slot =
        free_slot != slots.end() ? *free_slot : slots[static_cast<std::size_t>(i % kCacheSlots)];
    slot.buffer.fill('\0');
    // Cleared before the read, so that a failed read leaves the slot free and its bytes are never
    // found as a cached case.
    slot.tag = -1;
    if (ReadCopy(h, slot.buffer.data())) slot.tag = h.serial;
    return slot.buffer.data();
}

}  // namespace korvac
