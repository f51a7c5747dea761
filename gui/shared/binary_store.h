// The storage routines of the windowed programs' small binary files: arrays and strings as a
// count followed by the elements, 4-byte little-endian ints. A writer collects the bytes and
// writes the file at once; a reader checks every count against the bytes left, so a short or
// inconsistent file gives false instead of a wild allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/shared/name_list.h"

namespace korva::gui {

class BinaryWriter {
public:
    void Int(int32_t v);
    void Short(int16_t v);
    void Byte(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void Bytes(const void* data, size_t n) { bytes_.append(static_cast<const char*>(data), n); }
    void Float(float v);
    const std::string& bytes() const { return bytes_; }
    // The whole file, created or emptied first; false on any error.
    bool WriteFile(const std::string& path) const;

private:
    std::string bytes_;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string bytes) : bytes_(std::move(bytes)) {}
    bool Int(int32_t& v);
    bool Short(int16_t& v);
    bool Byte(uint8_t& v);
    bool Bytes(std::string& out, size_t n);
    bool Float(float& v);
    size_t Left() const { return bytes_.size() - at_; }
    // A count of n elements of size bytes each fits in what is left.
    bool Fits(int64_t n, size_t size) const { return n >= 0 && static_cast<uint64_t>(n) * size <= Left(); }

private:
    std::string bytes_;
    size_t at_ = 0;
};

// -1 for no data or count 0; else count and the elements.
void WriteIntArray(int count, const int32_t* data, BinaryWriter& out);
void WriteFloatArray(int count, const float* data, BinaryWriter& out);
// count <= 0 leaves count and data as they are and gives true.
bool ReadIntArray(int& count, std::vector<int32_t>& data, bool& present, BinaryReader& in);
bool ReadFloatArray(int& count, std::vector<float>& data, bool& present, BinaryReader& in);
void WriteWordArray(const CWordArray* array, BinaryWriter& out);
bool ReadWordArray(std::unique_ptr<CWordArray>& array, BinaryReader& in);
void WriteDWordArray(const std::vector<uint32_t>* array, BinaryWriter& out);
bool ReadDWordArray(std::unique_ptr<std::vector<uint32_t>>& array, BinaryReader& in);
// -1 for a null array.
void WriteStringArray(const std::vector<std::string>* array, BinaryWriter& out);
bool ReadStringArray(std::unique_ptr<std::vector<std::string>>& array, BinaryReader& in);
bool ReadStringArrayInto(std::vector<std::string>& array, BinaryReader& in);
void WriteCString(std::string_view text, BinaryWriter& out);
// Length 0 leaves the text as it is.
bool ReadCString(std::string& text, BinaryReader& in);
void WriteLabelArray(const CLabelArray& labels, BinaryWriter& out);
// The pool's strings: count, then length and characters of each.
void WriteStringPool(const CStringPool& pool, BinaryWriter& out);
// The count read, or -1 when the bytes do not hold it.
int ReadStringPool(CStringPool& pool, BinaryReader& in);

// The whole file, or nothing when it cannot be opened.
bool ReadBinaryFile(const std::string& path, std::string& bytes);

}  // namespace korva::gui
