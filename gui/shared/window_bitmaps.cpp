// Bitmap blocks: every field read through one header layout that is checked against the block's
// length, so no damaged block or file leads to a read past its end.
#include "gui/shared/window_bitmaps.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/core/file_replace.h"

namespace korva::gui {
namespace {

using korva::ui::ColorRef;

constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kCoreHeader = 12;
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
constexpr std::size_t kMaxColors = 65536;                 // more entries than any palette can use
constexpr std::uintmax_t kMaxFileBytes = 1ull << 31;      // larger .bmp files are refused unread

// Bytes are joined low byte first, whatever the host's own order: 0x28, 0, 0, 0 reads as 40. The
// caller has to make sure that the bytes exist.
std::uint32_t get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t get32(const std::uint8_t* p) { return get16(p) | (get16(p + 2) << 16); }
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// What the header of a block says, and whether the block holds all of it.
struct Layout {
    // Stays false on each early return of LayoutOf. The other fields may already be filled by
    // then, so callers test ok before they use one.
    bool ok = false;
    std::uint32_t header = 0;
    long long width = 0, height = 0;  // height as stored (negative: top row first)
    int bits = 0;
    std::uint32_t compression = 0;
    // The entry size depends on the header: 3 bytes after a 12-byte header, 4 after the longer
    // ones.
    std::size_t colors = 0, entryBytes = 4;
    std::size_t imageBytes = 0;  // the stored size for run-length rows, else computed
    std::size_t paletteBytes() const { return colors * entryBytes; }
};

std::size_t ColorsFor(int bits) {
    switch (bits) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// Reads the header by its own stated length, then works out table and row sizes and compares their
// sum with the block. Each read comes after a size check that covers it, and bytes beyond the rows
// are allowed.
Layout LayoutOf(const DibBlock& b) {
    Layout l;
    if (b.size() < 4) return l;
    l.header = get32(b.data());
    if (l.header == kCoreHeader && b.size() >= kCoreHeader) {
        // Sizes behind a 12-byte header are unsigned 16-bit numbers, so such a block cannot be
        // stored top row first. Compression keeps its default of 0.
        l.width = get16(b.data() + 4);
        l.height = get16(b.data() + 6);
        l.bits = static_cast<int>(get16(b.data() + 10));
        l.colors = ColorsFor(l.bits);
        l.entryBytes = 3;
    } else if (l.header >= kInfoHeader && b.size() >= l.header) {
        // The sign has to survive here: a negative height means top row first, while a negative
        // width is refused below.
        l.width = static_cast<std::int32_t>(get32(b.data() + 4));
        l.height = static_cast<std::int32_t>(get32(b.data() + 8));
        l.bits = static_cast<int>(get16(b.data() + 14));
        l.compression = get32(b.data() + 16);
        const std::uint32_t used = get32(b.data() + 32);
        // A stored count overrides the one implied by the depth. An 8-bit block that says 2 has an
        // 8-byte table; one that says 0 has 256 entries, 1024 bytes.
        l.colors = used != 0 ? used : ColorsFor(l.bits);
    } else {
        return l;
    }
    // These limits come before the size arithmetic: with at most 32 bits per pixel and 32-bit
    // sizes, rowBytes * rows stays below 2^64, and the table stays within 262144 bytes.
    if (l.width <= 0 || l.height == 0 || l.bits <= 0 || l.bits > 32 || l.colors > kMaxColors) return l;
    // Taken as long long because the lowest 32-bit height, -2^31, has no positive counterpart in
    // an int.
    const unsigned long long rows = static_cast<unsigned long long>(std::llabs(l.height));
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
    // bytes.
    const unsigned long long rowBytes = ((static_cast<unsigned long long>(l.width) * l.bits + 31) / 32) * 4;
    const bool rle = l.compression == kRle8 || l.compression == kRle4;
    // The length of run-length rows cannot be computed from width and height, so the stored one
    // counts. Offset 20 is readable here, since compression is non-zero only behind a header of 40
    // bytes or more.
    const unsigned long long image = rle ? get32(b.data() + 20) : rowBytes * rows;
    // Compared before the sum below, so that a huge image size can neither be cut by the cast nor
    // wrap the addition.
    if (image > b.size()) return l;
    l.imageBytes = static_cast<std::size_t>(image);
    l.ok = l.header + l.paletteBytes() + l.imageBytes <= b.size();
    return l;
}

}  // namespace

DibBlock NewDibBlock(int width, int height) {
    constexpr long long kMaxPixels = 1LL << 28;  // the largest bitmap the codec reads back
    // The product is taken in long long, as two large int sizes would overflow. The limit also
    // keeps the image size within its 32-bit field: the worst case, one pixel per row, needs 4 *
    // 2^28 bytes.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels) return {};
    // Rounds up to whole 4-byte units: width 5 needs 15 bytes, (15 + 3) / 4 * 4 = 16.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t image = rowBytes * static_cast<std::size_t>(height);
    // The zero fill also sets the header fields not written below: compression 0 and colour count
    // 0 make LayoutOf expect plain rows without a table.
    DibBlock block(kInfoHeader + image, 0);
    put32(block.data(), kInfoHeader);
    put32(block.data() + 4, static_cast<std::uint32_t>(width));
    put32(block.data() + 8, static_cast<std::uint32_t>(height));
    block[12] = 1;   // planes
    block[14] = 24;  // bits per pixel
    put32(block.data() + 20, static_cast<std::uint32_t>(image));
    return block;
}

DibBlock DibToBlock(const korva::ui::Dib& dib) {
    return korva::ui::dib_has_pixels(dib) ? korva::ui::pack_dib(dib) : DibBlock{};
}

std::optional<korva::ui::Dib> BlockToDib(const DibBlock& block) {
    // A block that fails the length check does not reach unpack_dib.
    if (!LayoutOf(block).ok) return std::nullopt;
    return korva::ui::unpack_dib(block.data(), block.size());
}

int PaintDIB(korva::ui::Dc& dc, const korva::ui::Rect& dest, const DibBlock& dib,
             const korva::ui::Rect& source, const Palette*) {
    const auto bitmap = BlockToDib(dib);
    if (!bitmap) return 0;
    const auto memory = dc.memory_dc_from_dib(*bitmap);
    if (!memory) return 0;
    bool painted;
    if (dest.width() == source.width() && dest.height() == source.height())
        painted = dc.bit_blt(dest.left, dest.top, dest.width(), dest.height(), *memory, source.left, source.top,
                             korva::ui::kSrcCopy);
    else
        painted = dc.stretch_blt(dest.left, dest.top, dest.width(), dest.height(), *memory, source.left,
                                 source.top, source.width(), source.height(), korva::ui::kSrcCopy);
    if (!painted) return 0;
    // Counts source rows that lie inside the bitmap, not target rows: 2 rows stretched over 4 give
    // 2, and a source reaching to row 5 of a 2-row bitmap gives 2 as well. A source wholly outside
    // gives 0.
    return std::max(0, std::min(source.bottom, bitmap->height) - std::max(source.top, 0));
}

int WriteDIBFile(const DibBlock& dib, const std::string& path) {
    const Layout l = LayoutOf(dib);
    // Only 40-byte headers pass, because head below has room for exactly that length.
    if (!l.ok || l.header != kInfoHeader) return 0;
    // Bytes that follow the rows in the block are left out of the file.
    const std::size_t body = l.header + l.paletteBytes() + l.imageBytes;
    // The file header and the info header (its image size recomputed) are written from copies,
    // the rest straight from the block.
    std::uint8_t head[kFileHeader + kInfoHeader] = {'B', 'M'};
    // A 3 x 2 block of 24 bits gives a file size of 14 + 40 + 24 = 78 at offset 2 and a row offset
    // of 54 at offset 10. The bytes between stay 0.
    put32(head + 2, static_cast<std::uint32_t>(kFileHeader + body));
    put32(head + 10, static_cast<std::uint32_t>(kFileHeader + l.header + l.paletteBytes()));
    std::copy(dib.begin(), dib.begin() + kInfoHeader, head + kFileHeader);
    if (l.compression != kRle8 && l.compression != kRle4)
        put32(head + kFileHeader + 20, static_cast<std::uint32_t>(l.imageBytes));
    const auto* rest = reinterpret_cast<const char*>(dib.data()) + kInfoHeader;
    return korva::ui::replace_file(path, {std::string_view(reinterpret_cast<const char*>(head), sizeof head),
                                          std::string_view(rest, body - kInfoHeader)})
               ? 1
               : 0;
}

DibBlock ReadDIBFile(const std::string& path) {
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    // The error test comes first, since length means nothing after a failure. The lower bound
    // makes the reads at offsets 0 to 5 below valid.
    if (error || length < kFileHeader || length > kMaxFileBytes) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size comparison must stay first: a file that could not be opened yields no bytes, and
    // one that changed since it was measured yields a different number. A claimed size below the
    // real one is accepted.
    if (bytes.size() != length || bytes[0] != 'B' || bytes[1] != 'M' || get32(bytes.data() + 2) > length)
        return {};
    // The block starts right after the file header, so LayoutOf sees the info header at offset 0.
    DibBlock block(bytes.begin() + kFileHeader, bytes.end());
    return LayoutOf(block).ok ? block : DibBlock{};
}

DibBlock BitmapToDIB(const korva::ui::Dc& bitmap, int width, int height, const Palette*) {
    if (width <= 0 || height <= 0) return {};
    std::vector<ColorRef> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ColorRef c = bitmap.get_pixel(x, y);
            // 0xFFFFFFFF has its top byte set and so is no plain colour; it is stored as white.
            // Widening y before the product keeps the index from overflowing an int.
            pixels[static_cast<std::size_t>(y) * width + x] = c == 0xFFFFFFFF ? 0xFFFFFF : c;
        }
    return DibToBlock(korva::ui::dib_from_pixels(width, height, pixels.data()));
}

std::optional<Palette> CreateSystemPalette() { return std::nullopt; }

int CreateDIBPalette(const DibBlock& dib, Palette& palette) {
    const Layout l = LayoutOf(dib);
    // A refusal leaves the caller's palette as it was; it is cleared only once a table is known to
    // exist.
    if (!l.ok || l.colors == 0) return 0;
    palette.entries.clear();
    for (std::size_t i = 0; i < l.colors; ++i) {
        const std::uint8_t* e = dib.data() + l.header + i * l.entryBytes;
        // Table entries are stored blue, green, red, hence the reversed indexes. The fourth byte
        // of a 4-byte entry is ignored.
        palette.entries.push_back(korva::ui::rgb(e[2], e[1], e[0]));
    }
    return 1;
}

int DIBWidth(const DibBlock& dib) {
    const Layout l = LayoutOf(dib);
    return l.ok ? static_cast<int>(l.width) : 0;
}

int DIBHeight(const DibBlock& dib) {
    const Layout l = LayoutOf(dib);
    // The height comes out as stored, so it is negative for a block with its top row first.
    return l.ok ? static_cast<int>(l.height) : 0;
}

int DIBNumColors(const DibBlock& dib) {
    const Layout l = LayoutOf(dib);
    return l.ok ? static_cast<int>(l.colors) : 0;
}

int DIBPaletteSize(const DibBlock& dib) {
    const Layout l = LayoutOf(dib);
    return l.ok ? static_cast<int>(l.paletteBytes()) : 0;
}

std::size_t FindDIBBits(const DibBlock& dib) {
    const Layout l = LayoutOf(dib);
    // The header length as stored is used, so longer headers than 40 bytes shift the rows
    // accordingly.
    return l.ok ? l.header + l.paletteBytes() : 0;
}

DibBlock CopyGlobalBlock(const DibBlock& block) { return block; }

}  // namespace korva::gui
