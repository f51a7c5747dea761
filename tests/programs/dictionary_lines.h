// Helpers of the program job tests that build their own datasets and read numbers back from
// the listing: format-1 dictionary records, and the numbers of a printed line.
#pragma once

#include <cctype>
#include <cstdio>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

namespace korva::jobtest {

// A variable record of format 1: number, name, location, width and decimals.
inline std::string variable_record(int number, const std::string& name, int location, int width,
                                   int decimals = 0) {
    char line[81];
    std::snprintf(line, sizeof line, "T%4d %-24s %4d%4d%1d", number, name.c_str(), location, width,
                  decimals);
    return line;
}

// The descriptor record of a dictionary of variables 1 to last, one record per case.
inline std::string descriptor_record(int last) {
    char line[81];
    std::snprintf(line, sizeof line, "   3   1%4d   1   1", last);
    return line;
}

// The words of a printed line that read as numbers, in order (fixed and exponent forms).
inline std::vector<std::string> number_words_of(const std::string& line) {
    // Digits, points and signs stay, and an exponent letter between a digit and its power.
    std::string text = line;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = line[k];
        const bool exponent = c == 'E' && k > 0 && k + 1 < line.size() &&
                              std::isdigit(static_cast<unsigned char>(line[k - 1])) &&
                              (line[k + 1] == '+' || line[k + 1] == '-');
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              exponent))
            text[k] = ' ';
    }
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) {
        try {
            (void)std::stod(word);
            out.push_back(word);
        } catch (...) {
        }
    }
    return out;
}

// The numbers of a printed line, in order (fixed and exponent forms).
inline std::vector<double> numbers_of(const std::string& line) {
    std::vector<double> out;
    for (const std::string& word : number_words_of(line)) out.push_back(std::stod(word));
    return out;
}

// The decimals each number of a printed line is written with (the digits after its point, 0
// without one), in the order of numbers_of.
inline std::vector<int> decimals_of(const std::string& line) {
    std::vector<int> out;
    for (const std::string& word : number_words_of(line)) {
        const std::size_t point = word.find('.');
        const std::size_t end = std::min(word.find('E'), word.size());
        out.push_back(point == std::string::npos || point > end ? 0 : int(end - point - 1));
    }
    return out;
}

}  // namespace korva::jobtest
