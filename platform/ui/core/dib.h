// Device-independent bitmaps: the header (40-byte info header; 12-byte core headers read too),
// the colour table, bottom-up rows padded to 4 bytes; the packed form the clipboard carries and
// the .bmp file (a 14-byte "BM" header in front). Reading checks every size against the data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/gdi_types.h"

namespace korva::ui {

struct Dib {
    int width = 0;
    int height = 0;       // rows, stored bottom-up
    int bit_count = 24;   // 1, 4, 8, 24 or 32
    std::vector<ColorRef> palette;  // bit counts up to 8
    std::vector<std::uint8_t> bits;  // rows of row_bytes(), the bottom row first

    int row_bytes() const { return ((width * bit_count + 31) / 32) * 4; }
    ColorRef pixel(int x, int y) const;  // y from the top
};

// True when the bitmap has pixels and rows for all of them (an empty Dib is not).
bool dib_has_pixels(const Dib& dib);

// A 24-bit bitmap of width x height pixels given top row first.
Dib dib_from_pixels(int width, int height, const ColorRef* pixels);

// Header, colour table and bits (the clipboard's DIB form).
std::vector<std::uint8_t> pack_dib(const Dib& dib);
std::optional<Dib> unpack_dib(const std::uint8_t* data, std::size_t size);

// The .bmp file form; the image size is recomputed.
std::vector<std::uint8_t> bmp_file_bytes(const Dib& dib);
std::optional<Dib> parse_bmp_file(const std::uint8_t* data, std::size_t size);

// False when the file cannot be written completely.
bool write_dib_file(const std::string& path, const Dib& dib);
std::optional<Dib> read_dib_file(const std::string& path);

}  // namespace korva::ui
