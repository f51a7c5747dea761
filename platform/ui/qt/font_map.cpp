// Face and size mapping of logical fonts.
#include "platform/ui/qt/font_map.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korva::ui {
namespace {

constexpr int kDefaultPixelHeight = 13;  // a font of height 0

struct FaceAlias {
    const char* face;
    const char* family;
};

constexpr FaceAlias kAliases[] = {
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},       {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

}  // namespace

QString mapped_face(const char* face, std::uint8_t pitch_and_family) {
    for (const auto& alias : kAliases)
        if (strcasecmp(face, alias.face) == 0) return alias.family;
    if (*face) return QString::fromLatin1(face);
    switch (pitch_and_family & 0xF0) {
        case kFfRoman: return "Liberation Serif";
        case kFfModern: return "Liberation Mono";
        default: return "Liberation Sans";
    }
}

QFont qt_font(const LogFont& font) {
    char face[sizeof font.lfFaceName + 1] = {};
    std::memcpy(face, font.lfFaceName, sizeof font.lfFaceName);
    QFont q(mapped_face(face, font.lfPitchAndFamily));
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setKerning(false);
    if (font.lfWeight > 0) q.setWeight(QFont::Weight(std::clamp<int>(font.lfWeight, 100, 900)));
    q.setItalic(font.lfItalic != 0);
    q.setUnderline(font.lfUnderline != 0);
    q.setStrikeOut(font.lfStrikeOut != 0);
    if (font.lfHeight < 0) {
        q.setPixelSize(-font.lfHeight);
    } else {
        // A positive height is the cell height: scale the character height to it.
        const int cell = font.lfHeight == 0 ? kDefaultPixelHeight : font.lfHeight;
        q.setPixelSize(cell);
        const int measured = QFontMetrics(q).height();
        if (measured > 0 && measured != cell)
            q.setPixelSize(std::max(1, cell * cell / measured));
    }
    return q;
}

}  // namespace korva::ui
