// Fixtures of job tests: files of the source tree read whole or as lines, and dictionary
// records built column by column.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korva::jobtest {

inline std::string read_source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> source_lines(const std::string& path) {
    std::istringstream in(read_source(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An 80-column record with each text placed from its column.
inline std::string card(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string r(80, ' ');
    for (const auto& [column, text] : fields) r.replace(size_t(column - 1), text.size(), text);
    return r;
}

inline std::string right(const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

inline std::string number(int n, size_t width = 4) { return right(std::to_string(n), width); }

// A variable record in location-and-width form, with further fields placed after.
inline std::string variable(int n, const std::string& name, int location, int width,
                            std::initializer_list<std::pair<int, std::string>> more = {}) {
    std::string r = card({{1, "T"}, {2, number(n)}, {7, name}, {32, number(location)},
                          {36, number(width)}});
    for (const auto& [column, text] : more) r.replace(size_t(column - 1), text.size(), text);
    return r;
}

inline std::string descriptor(int first, int last, int per_case, char format = '1') {
    return card({{1, "   3"}, {5, number(first)}, {9, number(last)}, {13, number(per_case)},
                 {20, std::string(1, format)}});
}

}  // namespace korva::jobtest
