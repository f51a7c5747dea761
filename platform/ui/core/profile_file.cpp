// Settings files: a line model of the file, lookups without regard to case and whole-file writes.
#include "platform/ui/core/profile_file.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/ui/core/file_replace.h"

namespace korva::ui {
namespace {

// Returns a narrower view of the caller's characters, so the text behind s must outlive the
// result. The casts are needed because isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The size test comes first because std::equal with three iterators would read past the end of a
// shorter b.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits at LF and drops one CR before it, so CR LF and bare LF files give the same lines. A file
// that cannot be opened gives no lines and exists = false.
std::vector<std::string> read_lines(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Takes the text between '[' and the first ']', trimmed: "[ Fonts ] x" gives "Fonts".
std::optional<std::string_view> section_name(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

std::optional<std::string_view> key_name(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return trim(t.substr(0, eq));
}

// The lines [begin, end) of a section's body; begin = npos when there is no such section.
struct SectionSpan {
    // The body starts at header + 1; end is one past its last line.
    std::size_t header = std::string::npos, end = 0;
};

// The first section of the name wins. Once it is found, the next header of any name closes it;
// without one it runs to the last line.
SectionSpan find_section(const std::vector<std::string>& lines, std::string_view section) {
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = section_name(lines[i]);
        if (!name) continue;
        if (span.header != std::string::npos) {
            span.end = i;
            return span;
        }
        if (same_name(*name, section)) span.header = i;
    }
    span.end = lines.size();
    return span;
}

// When a key is repeated in the section, its first line is the one read, replaced or removed.
std::optional<std::size_t> find_key(const std::vector<std::string>& lines, SectionSpan span,
                                    std::string_view key) {
    if (span.header == std::string::npos) return std::nullopt;
    for (std::size_t i = span.header + 1; i < span.end; ++i)
        if (auto name = key_name(lines[i]); name && same_name(*name, key)) return i;
    return std::nullopt;
}

// Expects a line that key_name accepted, so '=' is there. Strips one pair of equal outer quotes; a
// quote without its partner stays part of the value.
std::string_view value_of(std::string_view line) {
    std::string_view v = trim(line.substr(line.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Every line gets CR LF, so a file with bare LF endings is changed throughout by its first write.
bool write_whole_file(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return replace_file(path, text);
}

}  // namespace

int get_private_profile_string(std::string_view section, std::string_view key,
                               std::string_view def, char* buf, int size, const std::string& path) {
    if (!buf || size <= 0) return 0;
    bool exists = false;
    const auto lines = read_lines(path, exists);
    std::string_view value = def;
    std::string holder;
    // A key present with an empty value gives "" and 0, not def.
    if (auto at = find_key(lines, find_section(lines, section), key)) {
        holder = std::string(value_of(lines[*at]));
        value = holder;
    }
    // One place is kept for the terminating zero: size 6 and "Times New Roman" give n = min(15, 5)
    // = 5, "Times".
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buf, value.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

int get_private_profile_int(std::string_view section, std::string_view key, int def,
                            const std::string& path) {
    char buf[64];
    // An empty stored value also counts 0 characters and so gives def, while text that strtol
    // cannot read as a number gives 0.
    if (get_private_profile_string(section, key, "", buf, sizeof buf, path) == 0) return def;
    return static_cast<int>(std::strtol(buf, nullptr, 10));
}

namespace {

// One key set (or removed, for a null value) in the line model, as a single write would do it.
void apply_key(std::vector<std::string>& lines, std::string_view section, std::string_view key,
               const char* value) {
    SectionSpan span = find_section(lines, section);
    const auto at = find_key(lines, span, key);
    if (!value) {
        if (at) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return;
    }
    const std::string entry = std::string(key) + "=" + value;
    if (at) {
        // The key keeps the file's spelling, but spaces around '=' and quotes go: "K = old" set
        // through "k" becomes "K=new".
        lines[*at] = std::string(*key_name(lines[*at])) + "=" + value;
    } else if (span.header != std::string::npos) {
        // Steps back over blank lines at the section's end, so the new key joins the others and
        // the gap before the next header stays.
        std::size_t insert = span.end;
        while (insert > span.header + 1 && trim(lines[insert - 1]).empty()) --insert;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), entry);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
}

}  // namespace

bool write_private_profile_string(std::string_view section, std::string_view key,
                                  const char* value, const std::string& path) {
    bool exists = false;
    auto lines = read_lines(path, exists);
    // Removing an absent key is a success that leaves the file alone, or uncreated.
    if (!value && !find_key(lines, find_section(lines, section), key)) return true;
    apply_key(lines, section, key, value);
    return write_whole_file(path, lines);
}

bool write_private_profile_keys(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keys,
                                const std::string& path) {
    bool exists = false;
    auto lines = read_lines(path, exists);
    // Each key is applied to the lines the previous one left, so a later repeat of a name
    // overwrites the earlier value.
    for (const auto& [key, value] : keys) apply_key(lines, section, key, value.c_str());
    return write_whole_file(path, lines);
}

std::string module_directory() {
    char buf[4096];
    // readlink writes no terminating zero, so its count sets the length of the string.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace korva::ui
