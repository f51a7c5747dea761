// An ordered list that owns its elements, with the index rules of the dictionary's record list
// and a record's label list: an insertion whose index names no element goes first or last.
// Every element knows the list that holds it, so that no object is owned by two lists: one that
// another list holds is refused with a message, one this list holds already without a word.
#pragma once

#include <memory>
#include <vector>

#include "libs/korvac/messages.h"

namespace korvac {

template <class T>
class OwnedList;

// The base of what a list may own: the list holding the object, none when new. A copy is a new
// object, held by no list; assigning to an object keeps the list that holds it.
class Ownable {
public:
    Ownable() = default;
    Ownable(const Ownable&) {}
    Ownable& operator=(const Ownable&) { return *this; }

private:
    template <class T>
    friend class OwnedList;
    const void* owner_ = nullptr;
};

// T derives from Ownable and names itself for the refusal's message: T::kKind (as "code
// label") and T::kCopyExport, the export that makes a copy a client may hand over instead.
template <class T>
class OwnedList {
public:
    OwnedList() = default;
    OwnedList(const OwnedList& other) { CopyFrom(other); }
    OwnedList& operator=(const OwnedList& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    int Count() const { return static_cast<int>(items_.size()); }
    bool Names(int i) const { return i >= 0 && i < Count(); }
    // Element i, or null when i names none.
    T* At(int i) const { return Names(i) ? items_[static_cast<std::size_t>(i)].get() : nullptr; }
    // True when item is one of the elements (taking it again would own it twice).
    bool Holds(const T* item) const { return item != nullptr && item->owner_ == this; }
    // Whether item may be taken: not null and held by no list. One that another list holds is
    // said (deleting both owners would delete it twice).
    bool CanTake(const T* item) const {
        if (item == nullptr || item->owner_ == this) return false;
        if (item->owner_ == nullptr) return true;
        Report(Msg::HeldByAnotherOwner, {T::kKind, T::kCopyExport});
        return false;
    }

    // Element i becomes item (the old one deleted unless it is item); false, taking nothing, when
    // i names no element or item cannot be taken.
    bool SetAt(int i, T* item) {
        if (!Names(i) || item == nullptr) return false;
        if (items_[static_cast<std::size_t>(i)].get() == item) return true;
        if (!CanTake(item)) return false;
        item->owner_ = this;
        items_[static_cast<std::size_t>(i)].reset(item);
        return true;
    }
    bool InsertBefore(int i, T* item) { return Place(Names(i) ? i : 0, item); }
    bool InsertAfter(int i, T* item) { return Place(Names(i) ? i + 1 : Count(), item); }
    bool Append(T* item) { return Place(Count(), item); }
    bool RemoveAt(int i) {
        if (!Names(i)) return false;
        items_.erase(items_.begin() + i);
        return true;
    }
    void Clear() { items_.clear(); }

private:
    bool Place(int at, T* item) {
        if (!CanTake(item)) return false;
        item->owner_ = this;
        items_.insert(items_.begin() + at, std::unique_ptr<T>(item));
        return true;
    }
    void CopyFrom(const OwnedList& other) {
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.items_.size());
        for (const auto& p : other.items_) {
            copy.push_back(std::make_unique<T>(*p));
            copy.back()->owner_ = this;
        }
        items_ = std::move(copy);
    }

    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace korvac
