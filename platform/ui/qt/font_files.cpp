// Registration of the layer's font files under its own family names.
#include "platform/ui/qt/font_files.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <iterator>

namespace korva::ui {
namespace {

// The role picks the family name a file is registered under. The files of one role share that
// family, so the style, written into the name table, is what tells them apart.
struct FontFile {
    FontRole role;
    const char* path;  // below the font folder
    const char* style;
};

// Indexed by the value of FontRole, so the order must follow the enum's.
constexpr const char* kFamilies[] = {"Korva Sans", "Korva Serif", "Korva Mono", "Korva Interface"};

// The packages the README installs: fonts-liberation (metric twins of the faces the programs
// name) and fonts-dejavu-core (the windows' own texts).
constexpr FontFile kFiles[] = {
    {FontRole::kSans, "liberation/LiberationSans-Regular.ttf", "Regular"},
    {FontRole::kSans, "liberation/LiberationSans-Bold.ttf", "Bold"},
    {FontRole::kSans, "liberation/LiberationSans-Italic.ttf", "Italic"},
    {FontRole::kSans, "liberation/LiberationSans-BoldItalic.ttf", "Bold Italic"},
    {FontRole::kSerif, "liberation/LiberationSerif-Regular.ttf", "Regular"},
    {FontRole::kSerif, "liberation/LiberationSerif-Bold.ttf", "Bold"},
    {FontRole::kSerif, "liberation/LiberationSerif-Italic.ttf", "Italic"},
    {FontRole::kSerif, "liberation/LiberationSerif-BoldItalic.ttf", "Bold Italic"},
    {FontRole::kMono, "liberation/LiberationMono-Regular.ttf", "Regular"},
    {FontRole::kMono, "liberation/LiberationMono-Bold.ttf", "Bold"},
    {FontRole::kMono, "liberation/LiberationMono-Italic.ttf", "Italic"},
    {FontRole::kMono, "liberation/LiberationMono-BoldItalic.ttf", "Bold Italic"},
    {FontRole::kInterface, "dejavu/DejaVuSans.ttf", "Book"},
    {FontRole::kInterface, "dejavu/DejaVuSans-Bold.ttf", "Bold"},
};

// Numbers in a font file are big-endian. Each byte goes through uint8_t first, since a signed char
// of 0x80 or more would spread its sign bits over the result. Nothing is checked here: the caller
// makes sure that both bytes exist.
std::uint16_t u16(const QByteArray& d, qsizetype at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(d[at]) << 8) | static_cast<std::uint8_t>(d[at + 1]));
}

std::uint32_t u32(const QByteArray& d, qsizetype at) {
    return (static_cast<std::uint32_t>(u16(d, at)) << 16) | u16(d, at + 2);
}

void put16(QByteArray& d, std::uint16_t v) {
    d.append(static_cast<char>(v >> 8));
    d.append(static_cast<char>(v & 0xFF));
}

void put32(QByteArray& d, std::uint32_t v) {
    put16(d, static_cast<std::uint16_t>(v >> 16));
    put16(d, static_cast<std::uint16_t>(v & 0xFFFF));
}

void set32(QByteArray& d, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The sum of the table's 32-bit words, wrapping on overflow. Zeros fill the copy up to a multiple
// of four, so that a 6-byte table is summed as two whole words.
std::uint32_t table_checksum(const QByteArray& table) {
    std::uint32_t sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4) padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4) sum += u32(padded, i);
    return sum;
}

// A name string in the encoding of its platform: UTF-16 big-endian for Unicode and Windows
// names, single bytes for Macintosh ones.
QByteArray encoded_name(std::uint16_t platform, const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        // A Macintosh name has one byte a character, so anything beyond ASCII becomes a question
        // mark.
        if (platform == 1) out.append(static_cast<char>(c.unicode() < 0x80 ? c.unicode() : '?'));
        else put16(out, c.unicode());
    }
    return out;
}

// The name table with the family (1), full (4), PostScript (6) and typographic (16, 17) names
// replaced, every other name kept.
QByteArray renamed_name_table(const QByteArray& table, const QString& family, const QString& style) {
    // The table starts with 6 bytes of header and 12 for each record. One too short for its own
    // count gives an empty result, which renamed_font passes on as its failure.
    if (table.size() < 6) return {};
    const std::uint16_t count = u16(table, 2), strings = u16(table, 4);
    if (table.size() < 6 + 12 * static_cast<qsizetype>(count)) return {};
    QString postscript = family + "-" + style;
    // A PostScript name may not contain spaces: "Korva Sans" with "Bold Italic" gives
    // "KorvaSans-BoldItalic".
    postscript.remove(' ');
    QByteArray records, storage;
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * i;
        const std::uint16_t platform = u16(table, r), name_id = u16(table, r + 6);
        const std::uint16_t length = u16(table, r + 8), offset = u16(table, r + 10);
        QByteArray text;
        switch (name_id) {
            case 1:
            case 16: text = encoded_name(platform, family); break;
            case 2:
            case 17: text = encoded_name(platform, style); break;
            case 4: text = encoded_name(platform, family + " " + style); break;
            case 6: text = encoded_name(platform, postscript); break;
            default:
                // Only a kept name is read from the old strings, so only its range has to lie
                // inside the table.
                if (strings + offset + length > table.size()) return {};
                text = table.mid(strings + offset, length);
        }
        // Platform, encoding, language and name id are copied, which keeps the records in their
        // sorted order. The offset counts from the start of the strings, so it is the storage's
        // size before this text is appended.
        records.append(table.mid(r, 8));
        put16(records, static_cast<std::uint16_t>(text.size()));
        put16(records, static_cast<std::uint16_t>(storage.size()));
        storage.append(text);
    }
    QByteArray out;
    put16(out, 0);
    put16(out, count);
    put16(out, static_cast<std::uint16_t>(6 + 12 * count));
    return out + records + storage;
}

QString default_family() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

}  // namespace

// Every failure returns an empty array, which FontSet treats like a file that could not be read.
QByteArray renamed_font(const QByteArray& font, const QString& family, const QString& style) {
    if (font.size() < 12) return {};
    const std::uint16_t tables = u16(font, 4);
    if (font.size() < 12 + 16 * static_cast<qsizetype>(tables)) return {};
    // The tables in their order, the name table replaced; offsets and checksums made anew.
    QByteArray directory = font.left(12), body;
    // Table data begins behind the 12-byte header and 16 bytes for each table: at 188 for 11
    // tables. A table's offset is this plus the size of the body before it is added.
    const qsizetype start = 12 + 16 * tables;
    bool named = false;
    for (int i = 0; i < tables; ++i) {
        const qsizetype r = 12 + 16 * i;
        const std::uint32_t tag = u32(font, r), offset = u32(font, r + 8), length = u32(font, r + 12);
        if (offset + static_cast<qsizetype>(length) > font.size()) return {};
        QByteArray table = font.mid(offset, length);
        if (tag == 0x6E616D65) {  // 'name'
            table = renamed_name_table(table, family, style);
            if (table.isEmpty()) return {};
            named = true;
        }
        put32(directory, tag);
        put32(directory, table_checksum(table));
        put32(directory, static_cast<std::uint32_t>(start + body.size()));
        // The length leaves out the padding, while the body is filled up to a multiple of four so
        // that the next table starts aligned: a 10-byte table takes 12 bytes.
        put32(directory, static_cast<std::uint32_t>(table.size()));
        body.append(table);
        while (body.size() % 4) body.append('\0');
    }
    // Without a name table the font could not be given the family that the layer asks for.
    if (!named) return {};
    QByteArray out = directory + body;
    set32(out, 4, u32(font, 4));  // the table count and search fields stay as they were
    set32(out, 8, u32(font, 8));
    return out;
}

FontSet::FontSet(const std::string& font_dir, std::ostream& warnings) {
    // One failed file gives up its whole role: with only the bold serif missing, all serif text
    // takes the default family, although the other three files were registered.
    bool complete[4] = {true, true, true, true};
    for (const FontFile& f : kFiles) {
        const std::string path = font_dir + "/" + f.path;
        QFile file(QString::fromStdString(path));
        QByteArray data;
        if (file.open(QIODevice::ReadOnly)) data = renamed_font(file.readAll(), kFamilies[static_cast<int>(f.role)], f.style);
        // The data is empty when the file did not open or could not be renamed; Qt returns -1 when
        // it cannot load the font. Each case counts as missing.
        if (data.isEmpty() || QFontDatabase::addApplicationFontFromData(data) < 0) {
            missing_.push_back(path);
            complete[static_cast<int>(f.role)] = false;
        }
    }
    for (int role = 0; role < 4; ++role) families_[role] = complete[role] ? kFamilies[role] : default_family();
    if (!missing_.empty()) warnings << "korva: " << missing_note() << "\n";
}

QString FontSet::family(FontRole role) const { return families_[static_cast<int>(role)]; }

std::string FontSet::missing_note() const {
    if (missing_.empty()) return "";
    return std::to_string(missing_.size()) + " of the " + std::to_string(std::size(kFiles)) +
           " font files missing or unreadable (first " + missing_.front() +
           "); their text is drawn in the toolkit's default face";
}

// The static is built by the first call, which fixes the folder for the life of the process: a
// later change of KORVA_FONT_DIR has no effect.
const FontSet& layer_fonts() {
    static const FontSet fonts([] {
        // A variable that is set but empty counts as not set.
        const char* dir = std::getenv("KORVA_FONT_DIR");
        return std::string(dir && *dir ? dir : "/usr/share/fonts/truetype");
    }(), std::cerr);
    return fonts;
}

}  // namespace korva::ui
