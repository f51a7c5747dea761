// A wide survey file for the benchmarks of both programs: a dictionary of many one-column
// numeric variables and a data file of a few cases, written once in the given folder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace korva::gui::testing {

inline constexpr int kLastColumn = 9999;  // the largest location a T record can hold

// The data file's path; both files are written when the data file is absent.
inline std::string WriteWideFile(const std::string& folder, int variables, int cases) {
    const std::string base = folder + "/wide_file_" + std::to_string(variables) + "x" + std::to_string(cases);
    if (std::filesystem::exists(base + ".dat") && std::filesystem::exists(base + ".dic")) return base + ".dat";
    std::ofstream dic(base + ".dic", std::ios::binary);
    char line[96];
    std::snprintf(line, sizeof line, "   3%4d%4d   1   1\r\n", 1, variables % 10000);
    dic << line;
    // A location has four columns: past column 9999 the variables share columns from the first.
    const int columns = std::min(variables, kLastColumn);
    for (int v = 0; v < variables; ++v) {
        std::snprintf(line, sizeof line, "T%4d VARIABLE %-15d %4d   1\r\n", (v + 1) % 10000, v + 1, v % columns + 1);
        dic << line;
    }
    std::ofstream dat(base + ".dat", std::ios::binary);
    std::string record(static_cast<size_t>(columns), '0');
    for (int c = 0; c < cases; ++c) {
        for (int v = 0; v < columns; ++v) record[static_cast<size_t>(v)] = static_cast<char>('0' + (c * 7 + v) % 10);
        dat << record << "\r\n";
    }
    return base + ".dat";
}

}  // namespace korva::gui::testing
