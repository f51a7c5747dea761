/*
 * Values are appended to a writer's byte string and taken back in the same order through a reader
 * whose position moves only forward. The array and string routines build on these primitives, so
 * each Read function must mirror its Write partner in element width and count convention. Nothing
 * in the bytes marks types or names; a caller that reads in another order gets wrong values or
 * false. Array readers fill a local container first and hand it over once every element has been
 * read.
 */
#include "gui/shared/binary_store.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace korva::gui {

void BinaryWriter::Int(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    // Low byte first whatever the machine's own order: 258 gives 02 01 00 00, and -2 gives FE FF
    // FF FF.
    for (int b = 0; b < 4; ++b) bytes_.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
}

void BinaryWriter::Short(int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<char>(u & 0xFF));
    bytes_.push_back(static_cast<char>(u >> 8));
}

void BinaryWriter::Float(float v) {
    uint32_t u = 0;
    // The float's bits are copied, not its value converted: 1.0f becomes 0x3F800000 and is stored
    // as 00 00 80 3F.
    std::memcpy(&u, &v, 4);
    Int(static_cast<int32_t>(u));
}

bool BinaryWriter::WriteFile(const std::string& path) const {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    if (!bytes_.empty() && std::fwrite(bytes_.data(), 1, bytes_.size(), f.get()) != bytes_.size()) return false;
    if (std::fflush(f.get()) != 0) return false;
    // Buffered data may fail to reach the disk as late as the close, so its result counts too.
    // release() gives up ownership first, otherwise the deleter would close the file a second
    // time.
    return std::fclose(f.release()) == 0;
}

bool BinaryReader::Int(int32_t& v) {
    // Tested before anything is touched: on false both v and the position stay as they were.
    if (Left() < 4) return false;
    uint32_t u = 0;
    // The cast to unsigned char keeps a byte such as 0xFF from being sign-extended and setting all
    // the higher bits.
    for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[at_ + static_cast<size_t>(b)])) << (8 * b);
    at_ += 4;
    v = static_cast<int32_t>(u);
    return true;
}

bool BinaryReader::Short(int16_t& v) {
    if (Left() < 2) return false;
    const uint16_t u = static_cast<uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                             (static_cast<unsigned char>(bytes_[at_ + 1]) << 8));
    at_ += 2;
    v = static_cast<int16_t>(u);
    return true;
}

bool BinaryReader::Byte(uint8_t& v) {
    if (Left() < 1) return false;
    v = static_cast<uint8_t>(bytes_[at_++]);
    return true;
}

bool BinaryReader::Bytes(std::string& out, size_t n) {
    // Keeps the position from passing the end, which Left() relies on: its unsigned subtraction
    // would wrap to a huge number.
    if (Left() < n) return false;
    out.assign(bytes_, at_, n);
    at_ += n;
    return true;
}

bool BinaryReader::Float(float& v) {
    int32_t i = 0;
    if (!Int(i)) return false;
    std::memcpy(&v, &i, 4);
    return true;
}

namespace {
template <typename T, typename Put>
void WriteCounted(int count, const T* data, BinaryWriter& out, Put put) {
    // The reader takes this -1 as nothing stored and leaves its present flag alone.
    if (!data || count == 0) {
        out.Int(-1);
        return;
    }
    out.Int(count);
    for (int i = 0; i < count; ++i) put(data[i]);
}

template <typename T, typename Get>
bool ReadCounted(int& count, std::vector<T>& data, bool& present, BinaryReader& in, Get get) {
    int32_t n = 0;
    if (!in.Int(n)) return false;
    if (n <= 0) return true;
    // Comes before the vector is sized: a count of 1000 with 12 bytes left needs 4000 and is
    // refused without allocating.
    if (!in.Fits(n, 4)) return false;
    std::vector<T> values(static_cast<size_t>(n));
    for (T& v : values)
        if (!get(v)) return false;
    data = std::move(values);
    count = n;
    present = true;
    return true;
}
}  // namespace

void WriteIntArray(int count, const int32_t* data, BinaryWriter& out) {
    WriteCounted(count, data, out, [&out](int32_t v) { out.Int(v); });
}

void WriteFloatArray(int count, const float* data, BinaryWriter& out) {
    WriteCounted(count, data, out, [&out](float v) { out.Float(v); });
}

bool ReadIntArray(int& count, std::vector<int32_t>& data, bool& present, BinaryReader& in) {
    return ReadCounted(count, data, present, in, [&in](int32_t& v) { return in.Int(v); });
}

bool ReadFloatArray(int& count, std::vector<float>& data, bool& present, BinaryReader& in) {
    return ReadCounted(count, data, present, in, [&in](float& v) { return in.Float(v); });
}

void WriteWordArray(const CWordArray* array, BinaryWriter& out) {
    // Null and empty both store 0, so an empty array comes back as null.
    const int n = array ? static_cast<int>(array->size()) : 0;
    out.Int(n);
    for (int i = 0; i < n; ++i) out.Short(static_cast<int16_t>((*array)[static_cast<size_t>(i)]));
}

bool ReadWordArray(std::unique_ptr<CWordArray>& array, BinaryReader& in) {
    int32_t n = 0;
    if (!in.Int(n)) return false;
    if (n <= 0) {
        array.reset();
        // Zero is a valid empty array, a negative count a failure; the old array is dropped in
        // both cases. Failures further down leave it in place.
        return n == 0;
    }
    if (!in.Fits(n, 2)) return false;
    auto words = std::make_unique<CWordArray>(static_cast<size_t>(n));
    for (uint16_t& w : *words) {
        int16_t s = 0;
        if (!in.Short(s)) return false;
        // Restores the upper half of the range: 40000 travels as -25536 and becomes 40000 again.
        w = static_cast<uint16_t>(s);
    }
    array = std::move(words);
    return true;
}

void WriteDWordArray(const std::vector<uint32_t>* array, BinaryWriter& out) {
    const int n = array ? static_cast<int>(array->size()) : 0;
    out.Int(n);
    for (int i = 0; i < n; ++i) out.Int(static_cast<int32_t>((*array)[static_cast<size_t>(i)]));
}

bool ReadDWordArray(std::unique_ptr<std::vector<uint32_t>>& array, BinaryReader& in) {
    int32_t n = 0;
    if (!in.Int(n)) return false;
    // Same convention as the word array, with 4 bytes per element.
    if (n <= 0) {
        array.reset();
        return n == 0;
    }
    if (!in.Fits(n, 4)) return false;
    auto words = std::make_unique<std::vector<uint32_t>>(static_cast<size_t>(n));
    for (uint32_t& w : *words) {
        int32_t s = 0;
        if (!in.Int(s)) return false;
        w = static_cast<uint32_t>(s);
    }
    array = std::move(words);
    return true;
}

void WriteStringArray(const std::vector<std::string>* array, BinaryWriter& out) {
    if (!array) {
        out.Int(-1);
        return;
    }
    // An empty array stores 0 where a null one stores -1, though ReadStringArray turns both into
    // null.
    out.Int(static_cast<int32_t>(array->size()));
    for (const std::string& s : *array) {
        out.Int(static_cast<int32_t>(s.size()));
        out.Bytes(s.data(), s.size());
    }
}

bool ReadStringArrayInto(std::vector<std::string>& array, BinaryReader& in) {
    int32_t n = 0;
    if (!in.Int(n)) return false;
    if (n < 1) return true;
    // Every string takes at least its 4-byte length, so this bounds the count before the
    // characters' sizes are known.
    if (!in.Fits(n, 4)) return false;
    std::vector<std::string> strings(static_cast<size_t>(n));
    for (std::string& s : strings) {
        int32_t len = 0;
        // Fits also refuses a negative length, so it must precede the cast to size_t.
        if (!in.Int(len) || !in.Fits(len, 1) || !in.Bytes(s, static_cast<size_t>(len))) return false;
    }
    // Appends to what the array already holds, and only after all strings were read.
    for (std::string& s : strings) array.push_back(std::move(s));
    return true;
}

bool ReadStringArray(std::unique_ptr<std::vector<std::string>>& array, BinaryReader& in) {
    auto strings = std::make_unique<std::vector<std::string>>();
    if (!ReadStringArrayInto(*strings, in)) return false;
    if (strings->empty()) array.reset();
    else array = std::move(strings);
    return true;
}

void WriteCString(std::string_view text, BinaryWriter& out) {
    out.Int(static_cast<int32_t>(text.size()));
    out.Bytes(text.data(), text.size());
}

bool ReadCString(std::string& text, BinaryReader& in) {
    int32_t len = 0;
    if (!in.Int(len) || len < 0 || !in.Fits(len, 1)) return false;
    if (len == 0) return true;
    return in.Bytes(text, static_cast<size_t>(len));
}

void WriteLabelArray(const CLabelArray& labels, BinaryWriter& out) { WriteStringArray(&labels.Labels(), out); }

void WriteStringPool(const CStringPool& pool, BinaryWriter& out) {
    // Same layout as a non-null string array, which lets ReadStringPool use that reader.
    out.Int(pool.GetSize());
    for (int i = 0; i < pool.GetSize(); ++i) WriteCString(pool.GetAt(i), out);
}

int ReadStringPool(CStringPool& pool, BinaryReader& in) {
    std::vector<std::string> strings;
    if (!ReadStringArrayInto(strings, in)) return -1;
    for (const std::string& s : strings) pool.Add(s);
    // Counts the strings read, not the pool's size afterwards; a stored count of 0 or less gives
    // 0.
    return static_cast<int>(strings.size());
}

bool ReadBinaryFile(const std::string& path, std::string& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    bytes.clear();
    char buffer[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, n);
    // fread gives 0 both at the end and on an error; only ferror tells them apart. After an error,
    // bytes keeps the part already read.
    return !std::ferror(f.get());
}

}  // namespace korva::gui
