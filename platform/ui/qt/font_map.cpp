// Face and size mapping of logical fonts.
#include "platform/ui/qt/font_map.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/qt/font_files.h"

namespace korva::ui {
namespace {

constexpr int kDefaultPixelHeight = 13;  // a font of height 0

struct FaceAlias {
    const char* face;
    FontRole role;
};

// The faces the programs name, and the layer's and the installed families' own names.
constexpr FaceAlias kAliases[] = {
    {"Times New Roman", FontRole::kSerif}, {"Times", FontRole::kSerif},
    {"Liberation Serif", FontRole::kSerif}, {"Korva Serif", FontRole::kSerif},
    {"Arial", FontRole::kSans},             {"MS Sans Serif", FontRole::kSans},
    {"Helvetica", FontRole::kSans},         {"Liberation Sans", FontRole::kSans},
    {"Korva Sans", FontRole::kSans},        {"Courier New", FontRole::kMono},
    {"Courier", FontRole::kMono},           {"Liberation Mono", FontRole::kMono},
    {"Korva Mono", FontRole::kMono},
};

}  // namespace

QString mapped_face(const char* face, std::uint8_t pitch_and_family) {
    for (const auto& alias : kAliases)
        if (strcasecmp(face, alias.face) == 0) return layer_fonts().family(alias.role);
    // Any other face, or none: the layer's family of the font's kind.
    switch (pitch_and_family & 0xF0) {
        case kFfRoman: return layer_fonts().family(FontRole::kSerif);
        case kFfModern: return layer_fonts().family(FontRole::kMono);
        default: return layer_fonts().family(FontRole::kSans);
    }
}

QFont qt_font(const LogFont& font) {
    char face[sizeof font.lfFaceName + 1] = {};
    std::memcpy(face, font.lfFaceName, sizeof font.lfFaceName);
    QFont q(mapped_face(face, font.lfPitchAndFamily));
    // Only the layer's families: no other installed font stands in for a missing glyph either.
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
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
