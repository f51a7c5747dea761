// A generated file for the benchmarks of both programs: n cases of v integer variables of 4
// columns (values 0-9999) in the survey's dictionary layout, written once in the given folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace korva::gui::testing {

// The data file's path; both files are written when the data file is absent.
inline std::string WriteIntegerCasesFile(const std::string& folder, int n, int v = 10) {
    const std::string base = folder + "/plotview_bench_" + std::to_string(n) + (v == 10 ? "" : "x" + std::to_string(v));
    if (std::filesystem::exists(base + ".dat") && std::filesystem::exists(base + ".dic")) return base + ".dat";
    std::ofstream dic(base + ".dic");
    char card[81];
    std::snprintf(card, sizeof card, "   3   1%4d   1   1", v);
    dic << card << "\n";
    for (int j = 0; j < v; ++j) {
        char name[25], line[81];
        std::snprintf(name, sizeof name, "VAR%d", j + 1);
        std::snprintf(line, sizeof line, "T%4d %-24s %4d%4d", j + 1, name, j * 4 + 1, 4);
        dic << line << "\n";
    }
    std::ofstream dat(base + ".dat");
    std::mt19937 random(11);
    std::uniform_int_distribution<int> value(0, 9999);
    std::string line(static_cast<size_t>(v) * 4, ' ');
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < v; ++j) std::snprintf(&line[static_cast<size_t>(j) * 4], 5, "%4d", value(random));
        dat << line << "\n";
    }
    return base + ".dat";
}

}  // namespace korva::gui::testing
