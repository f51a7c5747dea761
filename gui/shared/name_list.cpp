/*
 * Serves names out of three kinds of storage and offers a few operations on word arrays. The name
 * list owns none of its sources: a position is shifted by the offset, mapped through whichever
 * index vector is set, then checked against the count before text is copied into the list's single
 * result buffer. The pool owns its text instead, copying each string into a block and keeping
 * pointers in an item table, so replacing an item leaves the old text in its block.
 */
#include "gui/shared/name_list.h"

#include <algorithm>
#include <cstring>

namespace korva::gui {

CNameList::CNameList(int count, const char* packed, int width)
    : count_(count < 0 ? 0 : count), packed_(packed), width_(width < 0 ? 0 : width) {}

const char* CNameList::GetName(int i) {
    // The offset is added before the index vector is consulted, so it shifts positions, not
    // entries. With offset 2 and index {5, 6, 7}, GetName(0) reads entry 7.
    const long long position = static_cast<long long>(offset_) + i;
    long long entry = position;
    if (position >= 0) {
        if (intIndex_) entry = intIndex_[position];
        else if (shortIndex_) entry = shortIndex_[position];
    }
    result_.clear();
    if (entry < 0 || entry >= count_) return result_.c_str();
    if (strings_) {
        if (static_cast<size_t>(entry) < strings_->size()) result_ = (*strings_)[static_cast<size_t>(entry)];
    } else if (packed_ && width_ > 0) {
        result_.assign(packed_ + entry * width_, static_cast<size_t>(width_));
    }
    return result_.c_str();
}

const char* CNameList::GetNthFlagged(int n, uint8_t mask) {
    if (!flags_) return GetName(n);
    int seen = 0;
    for (int pos = 0; pos < count_; ++pos) {
        if (!(flags_[pos] & mask)) continue;
        // Here the offset counts flagged entries: with offset 1, n = 0 picks the second flagged
        // one.
        if (seen == n + offset_) {
            const int saved = offset_;
            // GetName would add the offset again to a position that is already final, so it is
            // cleared for the call.
            offset_ = 0;
            const char* name = GetName(pos);
            offset_ = saved;
            return name;
        }
        ++seen;
    }
    return nullptr;
}

std::string_view Unpadded(std::string_view name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

CStringPool::CStringPool(int blockSize) : blockSize_(blockSize > 0 ? static_cast<size_t>(blockSize) : 8192) {
    blocks_.push_back(std::make_unique<char[]>(blockSize_));
    used_.push_back(0);
    sizes_.push_back(blockSize_);
}

const char* CStringPool::Store(std::string_view text) {
    const size_t need = text.size() + 1;
    // Blocks never grow or move, so pointers handed out earlier stay valid when a new block is
    // opened.
    if (used_.back() + need > sizes_.back()) {
        const size_t size = std::max(blockSize_, need);
        blocks_.push_back(std::make_unique<char[]>(size));
        used_.push_back(0);
        sizes_.push_back(size);
    }
    char* at = blocks_.back().get() + used_.back();
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    used_.back() += need;
    return at;
}

int CStringPool::Add(std::string_view text) {
    items_.push_back(Store(text));
    return 1;
}

int CStringPool::SetAt(int i, std::string_view text) {
    if (i < 0) return 0;
    if (static_cast<size_t>(i) >= items_.size()) items_.resize(static_cast<size_t>(i) + 1, "");
    items_[static_cast<size_t>(i)] = Store(text);
    return 1;
}

int CopyWordArray(CWordArray& dst, const CWordArray& src) {
    dst = src;
    return static_cast<int>(dst.size());
}

int ContainsWord(uint16_t key, const CWordArray& array) {
    return std::find(array.begin(), array.end(), key) != array.end() ? 1 : 0;
}

void SortWords(CWordArray& array) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < array.size(); ++i)
            if (array[i + 1] < array[i]) {
                std::swap(array[i], array[i + 1]);
                swapped = true;
            }
    }
}

}  // namespace korva::gui
