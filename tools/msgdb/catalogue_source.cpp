// Reads catalogue source files: one message a line, "<number> <kind> <Name> [<items>] |<text>".

#include "tools/msgdb/catalogue_source.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

namespace korva::msgdb {

namespace {

// Turns catalogue text into entries, line by line. parse_catalogue_source cuts the content into
// lines and hands each one that is neither blank nor a # comment to parse_line, which reads the
// words before the first bar as number, kind, name and items, and takes the rest as the text. A
// good line adds an entry; a bad one adds a diagnostic instead, and reading goes on, so one pass
// reports the faults of the whole file. Both vectors are only added to, so several files can share
// them. stored_field later gives an entry's text in its stored form.
struct KindWord {
    std::string_view word;
    MessageKind kind;
};

constexpr std::array<KindWord, 5> kKindWords{{
    {"line", MessageKind::kLine},
    {"text", MessageKind::kText},
    {"format", MessageKind::kFormat},
    {"format-text", MessageKind::kFormatText},
    {"raw", MessageKind::kRaw},
}};

// The delimiter put around line and text messages; the reader drops one character at each end.
constexpr char kLineDelimiter = '\'';

// Bounds the repeat count of an item list, so a typo cannot ask for millions of items.
constexpr int kMaxItemRepeat = 200;

// The words are views into head and hold only as long as the text behind it.
std::vector<std::string_view> split_words(std::string_view head) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < head.size()) {
        while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
        std::size_t start = i;
        while (i < head.size() && !std::isspace(static_cast<unsigned char>(head[i]))) ++i;
        if (i > start) words.push_back(head.substr(start, i - start));
    }
    return words;
}

// Accepts the digits only as a whole: "8x" fails on the end test, and a number too large for int
// fails on the error code. A minus sign does pass, so "-5" gives -5 and callers must test the
// range themselves.
std::optional<int> parse_count(std::string_view digits) {
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// One item word: an optional count, then I, R or A with an optional width ("8I", "A8", "2A4").
bool parse_item(std::string_view word, std::vector<ItemKind>& items) {
    // For "2A4" the digits give a repeat of 2, the letter gives text and the width is 4, so two
    // text items are added.
    std::size_t i = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
    int repeat = 1;
    if (i > 0) {
        auto count = parse_count(word.substr(0, i));
        if (!count || *count < 1 || *count > kMaxItemRepeat) return false;
        repeat = *count;
    }
    // A count with no letter after it, such as "8", is no item.
    if (i >= word.size()) return false;
    ItemKind kind;
    switch (word[i]) {
        case 'I':
            kind = ItemKind::kInteger;
            break;
        case 'R':
            kind = ItemKind::kReal;
            break;
        case 'A':
            kind = ItemKind::kText;
            break;
        default:
            return false;
    }
    std::string_view width = word.substr(i + 1);
    // Only A may have a width, so "I4" is refused. The width is checked but not kept: A8 and A2
    // both add a plain text item.
    if (!width.empty() &&
        (kind != ItemKind::kText || !parse_count(width) || *parse_count(width) < 1))
        return false;
    items.insert(items.end(), repeat, kind);
    return true;
}

bool parse_items(std::string_view list, std::vector<ItemKind>& items) {
    std::size_t start = 0;
    // The test is <= so that a comma at the end is still followed by one empty word, which
    // parse_item refuses: "A8," is a bad list.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string_view word = list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!parse_item(word, items)) return false;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

bool valid_name(std::string_view name) {
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The whole word must match, case included, so "Line" is unknown.
std::optional<MessageKind> kind_of(std::string_view word) {
    for (const auto& entry : kKindWords)
        if (entry.word == word) return entry.kind;
    return std::nullopt;
}

bool is_format_kind(MessageKind kind) {
    return kind == MessageKind::kFormat || kind == MessageKind::kFormatText;
}

// Parses one non-comment line; returns the fault, or an empty text when the entry is good.
std::string parse_line(std::string_view line, MessageEntry& entry) {
    // The first bar ends the head, so the message text may hold bars of its own.
    std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return "no '|' before the message text";
    std::vector<std::string_view> words = split_words(line.substr(0, bar));
    // The item list has to be a single word: a blank after a comma, as in "A8, A2", makes a fifth
    // word and the line is refused.
    if (words.size() < 3 || words.size() > 4) return "expected <number> <kind> <Name> [<items>]";

    // Only the form of the number is tested here; check_catalogue tests its range and that it is
    // unique.
    auto number = parse_count(words[0]);
    if (!number) return "message number is not a number: " + std::string(words[0]);
    entry.number = *number;

    auto kind = kind_of(words[1]);
    if (!kind) return "unknown kind: " + std::string(words[1]);
    entry.kind = *kind;

    if (!valid_name(words[2]))
        return "name must be CamelCase letters and digits: " + std::string(words[2]);
    entry.name = std::string(words[2]);

    if (words.size() == 4) {
        if (!is_format_kind(entry.kind)) return "only formats take items";
        if (!parse_items(words[3], entry.items)) return "bad item list: " + std::string(words[3]);
    }

    std::string_view text = line.substr(bar + 1);
    // One closing bar is dropped, which lets a text end in blanks that can be seen in the source.
    // A text that itself ends in a bar needs two: "|a||" gives "a|".
    if (!text.empty() && text.back() == '|') text.remove_suffix(1);
    entry.text = std::string(text);
    return {};
}

}  // namespace

std::string describe(const Diagnostic& diagnostic) {
    return diagnostic.file + ":" + std::to_string(diagnostic.line) + ": " + diagnostic.message;
}

void parse_catalogue_source(std::string_view content, const std::string& file,
                            std::vector<MessageEntry>& entries,
                            std::vector<Diagnostic>& diagnostics) {
    int line_number = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // A last line without a newline is still read; start then passes the end of the content
        // and the loop stops.
        if (end == std::string_view::npos) end = content.size();
        std::string_view line = content.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so diagnostics give the true line of
        // the file.
        ++line_number;
        // Drops the end of a CRLF pair, which would otherwise join the text and hide a closing
        // bar.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;

        // A new entry for each line keeps items gathered from a refused line out of the next one.
        MessageEntry entry;
        entry.file = file;
        entry.line = line_number;
        std::string fault = parse_line(line, entry);
        if (fault.empty())
            entries.push_back(std::move(entry));
        else
            diagnostics.push_back({file, line_number, fault});
    }
}

// Line and text messages are wrapped in apostrophes, so Korva is stored as 7 characters; formats
// and raw texts are stored as written. record_length measures this form, so a change here also
// moves the record limit.
std::string stored_field(const MessageEntry& entry) {
    if (entry.kind == MessageKind::kLine || entry.kind == MessageKind::kText)
        return kLineDelimiter + entry.text + kLineDelimiter;
    return entry.text;
}

}  // namespace korva::msgdb
