// The drawing records and constants the windowed programs and anacore32 draw with: colours,
// points, rectangles, the 60-byte logical font, pens and brushes, and the numbered flags of text
// formats, raster operations and device capabilities. Declared here from what the callers pass.
#pragma once

#include <cstdint>
#include <cstring>

namespace korva::ui {

// 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red_of(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are outside the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The logical font record, 60 bytes in this field order (stored in settings files field by field).
struct LogFont {
    std::int32_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;  // tenths of a degree, counter-clockwise
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;  // 0 default, 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};  // NUL-terminated, at most 31 characters

    void set_face(const char* face) {
        std::memset(lfFaceName, 0, sizeof lfFaceName);
        if (face) std::strncpy(lfFaceName, face, sizeof lfFaceName - 1);
    }
};
static_assert(sizeof(LogFont) == 60);

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, Null = 5 };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColorRef color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    bool hollow = false;
    ColorRef color = 0xFFFFFF;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A font object as callers keep it: the logical font it was made from.
struct Font {
    LogFont log;
};

// Background modes.
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

// Text alignment bits (0 = left, top).
constexpr unsigned kTaLeft = 0;
constexpr unsigned kTaTop = 0;
constexpr unsigned kTaRight = 2;
constexpr unsigned kTaCenter = 6;
constexpr unsigned kTaBottom = 8;
constexpr unsigned kTaBaseline = 24;

// Formats of draw_text.
constexpr unsigned kDtLeft = 0x0;
constexpr unsigned kDtCenter = 0x1;
constexpr unsigned kDtRight = 0x2;
constexpr unsigned kDtVCenter = 0x4;
constexpr unsigned kDtBottom = 0x8;
constexpr unsigned kDtSingleLine = 0x20;
constexpr unsigned kDtNoClip = 0x100;
constexpr unsigned kDtNoPrefix = 0x800;

// Options of ext_text_out.
constexpr unsigned kEtoOpaque = 0x2;
constexpr unsigned kEtoClipped = 0x4;

// Mix modes of pens (set_rop2).
constexpr int kR2CopyPen = 13;
constexpr int kR2XorPen = 7;
constexpr int kR2NotXorPen = 10;

// Raster operations of bit_blt and pat_blt.
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kSrcPaint = 0x00EE0086;
constexpr std::uint32_t kSrcAnd = 0x008800C6;
constexpr std::uint32_t kSrcInvert = 0x00660046;
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kDstInvert = 0x00550009;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;

// Device capability indexes.
constexpr int kHorzSize = 4;
constexpr int kVertSize = 6;
constexpr int kHorzRes = 8;
constexpr int kVertRes = 10;
constexpr int kBitsPixel = 12;
constexpr int kNumColors = 24;
constexpr int kAspectX = 40;
constexpr int kAspectY = 42;
constexpr int kLogPixelsX = 88;
constexpr int kLogPixelsY = 90;
constexpr int kSizePalette = 104;

// Pitch and family codes of the logical font (high nibble).
constexpr std::uint8_t kFfRoman = 0x10;
constexpr std::uint8_t kFfSwiss = 0x20;
constexpr std::uint8_t kFfModern = 0x30;
constexpr std::uint8_t kFfDecorative = 0x40;
constexpr std::uint8_t kFfScript = 0x50;
constexpr std::uint8_t kOutTtOnlyPrecis = 7;

// Integer a * b / c rounded to nearest, -1 for c = 0.
int mul_div(int a, int b, int c);

}  // namespace korva::ui
