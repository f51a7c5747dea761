// The font files the layer draws with. Each is registered by its path under a family name of the
// layer's own, so a face never resolves to another installed font of the same name (a newer
// "Liberation Sans", say) and drawing is the same on every machine that has these files. A file
// that is missing leaves its family on the toolkit's default face, said once on standard error.
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

namespace korva::ui {

enum class FontRole { kSans, kSerif, kMono, kInterface };

class FontSet {
public:
    // Registers the files below font_dir (the folder holding liberation/ and dejavu/); a
    // missing or unreadable file is written to warnings in one note for all of them.
    FontSet(const std::string& font_dir, std::ostream& warnings);

    // The family to ask the toolkit for: the layer's own, or the default face's when a file of
    // it was missing.
    QString family(FontRole role) const;
    const std::vector<std::string>& missing() const { return missing_; }
    // Why drawing may differ from the goldens ("" when every file was registered).
    std::string missing_note() const;

private:
    QString families_[4];
    std::vector<std::string> missing_;
};

// The process's font set, made on first use from KORVA_FONT_DIR or /usr/share/fonts/truetype,
// its note on standard error. Needs the application object.
const FontSet& layer_fonts();

// The font file's bytes with its family name replaced (full and PostScript names follow it,
// with style); empty when the data is not a TrueType font.
QByteArray renamed_font(const QByteArray& font, const QString& family, const QString& style);

}  // namespace korva::ui
