// Bitmap codec: explicit little-endian fields, sizes checked before any read.
#include "platform/ui/core/dib.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/ui/core/file_replace.h"

namespace korva::ui {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::size_t kFileHeaderSize = 14;
constexpr long long kMaxPixels = 1LL << 28;  // larger bitmaps are refused when read

// Appends the low byte first, so 0x1234 becomes 34 12; bits above the low 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
std::uint32_t get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// Built from two get16 halves, so the result is the same whatever the host's byte order or the
// alignment of p. Neither reader checks bounds: the caller must have made sure the bytes exist.
std::uint32_t get32(const std::uint8_t* p) {
    return get16(p) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}

// A used count of 0 stands for the full table of the depth, so 4 bits give 1 << 4 = 16 entries.
// Above 8 bits the pixels hold colours themselves, and the result is 0 whatever used says.
std::size_t palette_entries(int bit_count, std::uint32_t used) {
    if (bit_count > 8) return 0;
    return used != 0 ? used : (1u << bit_count);
}

}  // namespace

ColorRef Dib::pixel(int x, int y) const {
    // The answer for a point outside has its top byte set, which rgb() never produces, so it
    // cannot be mistaken for a pixel's colour.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    // y counts from the top while rows are stored from the bottom: in a bitmap 2 rows high, y = 0
    // reads stored row 1.
    const std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * row_bytes();
    switch (bit_count) {
        case 24:
        case 32: {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bit_count / 8);
            return rgb(p[2], p[1], p[0]);
        }
        default: {
            const int per_byte = 8 / bit_count;
            // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 3 falls in
            // byte 1 with shift 8 - 4 * (1 + 1) = 0, the low half.
            const int shift = 8 - bit_count * (x % per_byte + 1);
            const unsigned index = (row[x / per_byte] >> shift) & ((1u << bit_count) - 1);
            // The table may be shorter than the depth allows, so an index past its end reads as
            // black instead of running off the vector.
            return index < palette.size() ? palette[index] : 0;
        }
    }
}

bool dib_has_pixels(const Dib& dib) {
    const int bc = dib.bit_count;
    if (dib.width <= 0 || dib.height <= 0 || (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32))
        return false;
    // Surplus bytes are accepted; only too few fail. The size test above must come first, because
    // a negative height would turn into a huge number in this cast.
    return dib.bits.size() >= static_cast<std::size_t>(dib.row_bytes()) * static_cast<std::size_t>(dib.height);
}

Dib dib_from_pixels(int width, int height, const ColorRef* pixels) {
    Dib dib;
    dib.width = width;
    dib.height = height;
    dib.bit_count = 24;
    // Filling with zeros also sets the padding at the end of each row, which the loop below never
    // writes, so equal pixels give equal file bytes.
    dib.bits.assign(static_cast<std::size_t>(dib.row_bytes()) * height, 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dib.bits.data() + static_cast<std::size_t>(height - 1 - y) * dib.row_bytes();
        for (int x = 0; x < width; ++x) {
            const ColorRef c = pixels[static_cast<std::size_t>(y) * width + x];
            // Channels are stored blue, green, red, the reverse of their order in a ColorRef,
            // whose top byte is lost here.
            row[3 * x] = static_cast<std::uint8_t>(blue_of(c));
            row[3 * x + 1] = static_cast<std::uint8_t>(green_of(c));
            row[3 * x + 2] = static_cast<std::uint8_t>(red_of(c));
        }
    }
    return dib;
}

// Fields are appended in header order with no offsets, so adding, dropping or moving a put shifts
// everything after it, and unpack_dib reads by fixed offsets.
std::vector<std::uint8_t> pack_dib(const Dib& dib) {
    std::vector<std::uint8_t> out;
    put32(out, kInfoHeaderSize);
    put32(out, static_cast<std::uint32_t>(dib.width));
    put32(out, static_cast<std::uint32_t>(dib.height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(dib.bit_count));
    put32(out, 0);  // uncompressed
    put32(out, static_cast<std::uint32_t>(dib.row_bytes() * dib.height));
    put32(out, 0);
    put32(out, 0);
    put32(out, dib.bit_count <= 8 ? static_cast<std::uint32_t>(dib.palette.size()) : 0);
    put32(out, 0);
    for (ColorRef c : dib.palette) {
        out.push_back(static_cast<std::uint8_t>(blue_of(c)));
        out.push_back(static_cast<std::uint8_t>(green_of(c)));
        out.push_back(static_cast<std::uint8_t>(red_of(c)));
        out.push_back(0);
    }
    out.insert(out.end(), dib.bits.begin(), dib.bits.end());
    return out;
}

std::optional<Dib> unpack_dib(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return std::nullopt;
    const std::uint32_t header = get32(data);
    // Only the 12-byte header or one of at least 40 bytes passes. As the header must also fit in
    // size, the fixed-offset reads below need no checks of their own.
    if ((header != kCoreHeaderSize && header < kInfoHeaderSize) || header > size)
        return std::nullopt;
    Dib dib;
    std::uint32_t used = 0, compression = 0;
    std::size_t entry_size = 4;
    if (header == kCoreHeaderSize) {
        dib.width = static_cast<int>(get16(data + 4));
        // The short header has 16-bit sizes and no compression or colour count, so those two stay
        // 0: uncompressed, with a full table of 3-byte entries.
        dib.height = static_cast<int>(get16(data + 6));
        dib.bit_count = static_cast<int>(get16(data + 10));
        entry_size = 3;
    } else {
        dib.width = static_cast<int>(get32(data + 4));
        dib.height = static_cast<int>(get32(data + 8));
        dib.bit_count = static_cast<int>(get16(data + 14));
        compression = get32(data + 16);
        used = get32(data + 32);
    }
    // A negative height marks rows stored top first. The sign is noted before it is dropped, since
    // the rows are turned over only once they have been copied.
    const bool top_down = dib.height < 0;
    if (top_down) dib.height = -dib.height;
    const int bc = dib.bit_count;
    if (compression != 0 || (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32) ||
        dib.width <= 0 || dib.height <= 0 ||
        static_cast<long long>(dib.width) * dib.height > kMaxPixels)
        return std::nullopt;
    const std::size_t entries = palette_entries(bc, used);
    if (entries > 256) return std::nullopt;
    // Starting at the header's own length skips the extra fields of headers longer than 40 bytes.
    std::size_t at = header;
    // Checked for the whole table at once, so the loop can read entries freely; it leaves at on
    // the first byte of the pixels.
    if (size < at + entries * entry_size) return std::nullopt;
    for (std::size_t i = 0; i < entries; ++i, at += entry_size)
        dib.palette.push_back(rgb(data[at + 2], data[at + 1], data[at]));
    const std::size_t image = static_cast<std::size_t>(dib.row_bytes()) * dib.height;
    if (size < at + image) return std::nullopt;
    dib.bits.assign(data + at, data + at + image);
    if (top_down) {
        const std::size_t rb = static_cast<std::size_t>(dib.row_bytes());
        // Swaps rows from both ends towards the middle, giving the bottom-up order pixel()
        // expects. With 5 rows, 0 and 4 then 1 and 3 trade places, and row 2 stays.
        for (int y = 0; y < dib.height / 2; ++y)
            std::swap_ranges(dib.bits.begin() + y * rb, dib.bits.begin() + (y + 1) * rb,
                             dib.bits.begin() + (dib.height - 1 - y) * rb);
    }
    return dib;
}

std::vector<std::uint8_t> bmp_file_bytes(const Dib& dib) {
    const std::vector<std::uint8_t> packed = pack_dib(dib);
    std::vector<std::uint8_t> out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(kFileHeaderSize + packed.size()));
    put32(out, 0);
    // Offset of the pixels from the start of the file: everything but the bits. A 3 x 2 bitmap at
    // 24 bits gives 14 + 64 - 24 = 54.
    put32(out, static_cast<std::uint32_t>(kFileHeaderSize + packed.size() - dib.bits.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::optional<Dib> parse_bmp_file(const std::uint8_t* data, std::size_t size) {
    // The length is tested first, so an empty buffer is refused before data is touched.
    if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    return unpack_dib(data + kFileHeaderSize, size - kFileHeaderSize);
}

bool write_dib_file(const std::string& path, const Dib& dib) {
    const auto bytes = bmp_file_bytes(dib);
    // The view only borrows bytes, which lives until replace_file has returned.
    return replace_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Dib> read_dib_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return parse_bmp_file(bytes.data(), bytes.size());
}

}  // namespace korva::ui
