// Small containers of names and labels: a view of fixed-width packed names, strings kept in
// large blocks, the code labels of one variable and a few word-array operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korva::gui {

// A view of count packed names of one width (not owned), or of a string list, optionally
// reached through an index vector and an offset. A name is returned in the list's own buffer,
// valid until the next call; names of any width fit.
class CNameList {
public:
    CNameList() = default;
    CNameList(int count, const char* packed, int width);

    void SetFirst(int offset) { offset_ = offset; }
    void SetIndex(const int* index) { intIndex_ = index; shortIndex_ = nullptr; }
    void SetShortIndex(const int16_t* index) { shortIndex_ = index; intIndex_ = nullptr; }
    void SetStrings(const std::vector<std::string>* strings) { strings_ = strings; }
    void SetFlags(const uint8_t* flags) { flags_ = flags; }

    int GetCount() const { return count_; }
    int GetWidth() const { return width_; }
    // The name at position i; "" for a position that names no entry.
    const char* GetName(int i);
    // The name of the n-th entry (from 0, counting from the offset) whose flag has one of the
    // mask bits; null when fewer are flagged.
    const char* GetNthFlagged(int n, uint8_t mask);
    int TotalSize() const { return count_ * width_; }

private:
    int count_ = 0;
    const char* packed_ = nullptr;
    int width_ = 0;
    const std::vector<std::string>* strings_ = nullptr;
    const int* intIndex_ = nullptr;
    const int16_t* shortIndex_ = nullptr;
    int offset_ = 0;
    const uint8_t* flags_ = nullptr;
    std::string result_;
};

// Strings stored in blocks of a fixed size; a text larger than a block gets a block of its own.
class CStringPool {
public:
    explicit CStringPool(int blockSize = 0);
    // 1 when stored.
    int Add(std::string_view text);
    int SetAt(int i, std::string_view text);
    const char* GetAt(int i) const { return i >= 0 && i < GetSize() ? items_[static_cast<size_t>(i)] : nullptr; }
    int GetSize() const { return static_cast<int>(items_.size()); }
    int BlockCount() const { return static_cast<int>(blocks_.size()); }

private:
    const char* Store(std::string_view text);
    size_t blockSize_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<size_t> used_;
    std::vector<size_t> sizes_;
    std::vector<const char*> items_;
};

// The code labels of one variable.
class CLabelArray {
public:
    int GetSize() const { return static_cast<int>(labels_.size()); }
    void SetSize(int n) { labels_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    const std::string& GetAt(int i) const { return labels_.at(static_cast<size_t>(i)); }
    void SetAt(int i, std::string text) { labels_.at(static_cast<size_t>(i)) = std::move(text); }
    void Add(std::string text) { labels_.push_back(std::move(text)); }
    std::vector<std::string>& Labels() { return labels_; }
    const std::vector<std::string>& Labels() const { return labels_; }

private:
    std::vector<std::string> labels_;
};

// A packed name without the blanks that pad it (and any before it).
std::string_view Unpadded(std::string_view name);

using CWordArray = std::vector<uint16_t>;

int CopyWordArray(CWordArray& dst, const CWordArray& src);
int ContainsWord(uint16_t key, const CWordArray& array);
// Ascending, by passes over neighbour pairs until a pass swaps nothing.
void SortWords(CWordArray& array);

}  // namespace korva::gui
