// Results-listing markup: tag allocation over TAGCOM, the line builders and their writers.
// The reader of the markup lives outside the engine, so the field layout here is a file format:
// one blank between fields, numbers without leading blanks, texts quoted with \" and \\ escapes.
#include "engine/core/listing_markup.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/job_state.h"
#include "engine/core/print_service.h"

namespace korva {

TagcomRecord TAGCOM;

namespace {

// Markup numbers are written as in a 9-column integer field stripped of its leading blanks, so
// a value too wide for the field gives the field's asterisks.
std::string markup_number(int32_t value) {
    if (value > 999'999'999 || value < -99'999'999) return std::string(9, '*');
    return std::to_string(value);
}

// Level as the table knows it: 0 means the current level, and anything outside 1-5 is brought
// back into the five-level table rather than indexing past it.
int32_t table_level(int32_t level) {
    if (level == 0) level = TAGCOM.current_level;
    return std::clamp(level, int32_t{1}, kMarkupLevels);
}

// Builds one markup line into a caller's blank-filled buffer; characters beyond the buffer are
// counted but not stored, so an over-long line is cut at the buffer's width.
class MarkupLine {
public:
    MarkupLine(TextRef line, int32_t tag) : line_(line) {
        line_.fill(kBlank);
        put("* Tag=");
        put(markup_number(tag));
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    void put(char c) { line_.set(++pos_, c); }
    void number_field(std::string_view key, int32_t value) {
        put(' ');
        put(key);
        put(markup_number(value));
    }
    void text_field(std::string_view key, std::string_view text) {
        put(' ');
        put(key);
        put('"');
        for (char c : text) {
            if (c == '"' || c == '\\') put('\\');
            put(c);
        }
        put('"');
    }
    // Content length + 2, as the section and information writers write them, within the line.
    int32_t written_length() const { return std::min(pos_ + 2, line_.size()); }

private:
    TextRef line_;
    int32_t pos_ = 0;  // last column written
};

int32_t next_tag() { return TAGCOM.next_tag++; }

void block_line(std::string_view kind, std::string_view level_key, int32_t level, TextRef line) {
    MarkupLine out(line, next_tag());
    out.put(" Type=");
    out.put(kind);
    if (level >= 1 && level <= 9) {
        out.put(' ');
        out.put(level_key);
        out.put(static_cast<char>('0' + level));
    }
}

// The block-marker writers build in a markup-width line and drop its trailing blanks.
template <typename Build>
void write_block(Build build) {
    FixedText<kMarkupLineWidth> line;
    build(line.ref());
    write_listing_record(line.view().sub(1, line.view().trimmed_size()));
}

}  // namespace

void TAGINI() { TAGCOM = TagcomRecord{}; }

void TAGLEV(int32_t level) {
    level = std::clamp(level, int32_t{1}, kMarkupLevels);
    if (level < TAGCOM.current_level) {
        std::fill(TAGCOM.open_section.begin() + (level - 1), TAGCOM.open_section.end(), 0);
    }
    TAGCOM.current_level = level;
}

void TAGNEW(int32_t level, int32_t& tag, int32_t& parent) {
    level = table_level(level);
    tag = next_tag();
    parent = level == 1 ? 0 : TAGCOM.open_section[level - 2];
    TAGCOM.open_section[level - 1] = tag;
}

void TAGNUM(int32_t& tag) { tag = next_tag(); }

void SECLIN(int32_t tag, int32_t level, int32_t parent, TextView name, int32_t orientation,
            int32_t fs, TextRef line, int32_t& length) {
    MarkupLine out(line, tag);
    out.put(" Type=Section");
    out.number_field("Level=", level == 0 ? TAGCOM.current_level : level);
    if (parent != 0) out.number_field("Parent=", parent);
    if (fs != 0) out.number_field("FS=", fs);
    if (orientation != 0) out.put(orientation == 1 ? " PO=Portrait" : " PO=Landscape");
    if (name.trimmed_size() > 0) out.text_field("Sname=", name.sub(1, name.trimmed_size()).str());
    length = out.written_length();
}

void SECOUT(int32_t tag, int32_t level, int32_t parent, TextView name, int32_t orientation,
            int32_t fs) {
    FixedText<kSectionLineWidth> line;
    int32_t length = 0;
    SECLIN(tag, level, parent, name, orientation, fs, line, length);
    write_listing_record(line.view().sub(1, length));
}

void INFLIN(int32_t tag, int32_t link, TextView description, TextRef line, int32_t& length) {
    MarkupLine out(line, tag);
    out.put(" Type=Inf");
    out.number_field("Link=", link);
    if (description.trimmed_size() > 0) {
        out.text_field("Desc=", description.sub(1, description.trimmed_size()).str());
    }
    length = out.written_length();
}

void INFOUT(TextView text) {
    int32_t last = text.trimmed_size();
    if (last > 0 && text(last) == kNul) --last;
    if (last <= 0) return;
    std::string_view body = text.sub(1, last).str();
    // A title taken from a statement ends at its line feed: the markup record is one line.
    body = body.substr(0, body.find_first_of(std::string_view("\n\0", 2)));
    size_t start = body.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    body.remove_prefix(start);
    if (body.size() > static_cast<size_t>(kInfoDescriptionWidth)) {
        size_t cut = body.substr(0, kInfoDescriptionWidth).rfind(' ');
        body = body.substr(0, cut == std::string_view::npos ? kInfoDescriptionWidth : cut);
    }
    FixedText<kMarkupLineWidth> line;
    int32_t length = 0;
    INFLIN(next_tag(), SETCOM.setup_tag, body, line, length);
    write_listing_record(line.view().sub(1, length));
}

void EBGLIN(int32_t level, TextRef line) { block_line("E_begin", "Elevel=", level, line); }
void EENLIN(TextRef line) { block_line("E_end", "", 0, line); }
void HBGLIN(int32_t level, TextRef line) { block_line("H_begin", "Hlevel=", level, line); }
void HENLIN(TextRef line) { block_line("H_end", "", 0, line); }

void EBEGIN(int32_t level) {
    write_block([level](TextRef line) { EBGLIN(level, line); });
}
void EEND() { write_block(EENLIN); }
void HBEGIN(int32_t level) {
    write_block([level](TextRef line) { HBGLIN(level, line); });
}
void HEND() { write_block(HENLIN); }

}  // namespace korva
