// An ordered list that owns its elements, with the index rules of the dictionary's record list
// and a record's label list: an insertion whose index names no element goes first or last.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace korvac {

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
    bool Holds(const T* item) const {
        return std::any_of(items_.begin(), items_.end(),
                           [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    }
    // Whether item may be taken: not null and not already held.
    bool CanTake(const T* item) const { return item != nullptr && !Holds(item); }

    // Element i becomes item (the old one deleted unless it is item); false, taking nothing, when
    // i names no element or item cannot be taken.
    bool SetAt(int i, T* item) {
        if (!Names(i) || item == nullptr) return false;
        if (items_[static_cast<std::size_t>(i)].get() == item) return true;
        if (Holds(item)) return false;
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
        items_.insert(items_.begin() + at, std::unique_ptr<T>(item));
        return true;
    }
    void CopyFrom(const OwnedList& other) {
        std::vector<std::unique_ptr<T>> copy;
        copy.reserve(other.items_.size());
        for (const auto& p : other.items_) copy.push_back(std::make_unique<T>(*p));
        items_ = std::move(copy);
    }

    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace korvac
