// Dictionary records and small datasets for the job tests of the programs that write output
// datasets: records in the card form of program_fixtures.h, the people fixture, and the output
// of a shell command (the awk references).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/programs/program_fixtures.h"

namespace korva::jobtest {

inline std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}
inline std::string right(int v, size_t n) { return right(std::to_string(v), n); }

// A variable record of format 1; decimals, type and codes as written in their columns.
inline std::string t_record(int number, const std::string& name, int location, int width,
                            const std::string& decimals = "", const std::string& type = "",
                            const std::string& md1 = "", const std::string& md2 = "",
                            const std::string& reference = "") {
    return card({{1, "T"},
                 {2, right(number, 4)},
                 {7, name},
                 {32, right(location, 4)},
                 {36, right(width, 4)},
                 {40, decimals},
                 {41, type},
                 {45, md1.empty() ? "" : right(md1, 7)},
                 {52, md2.empty() ? "" : right(md2, 7)},
                 {59, reference}});
}

inline std::string c_record(int number, int code, const std::string& label,
                            const std::string& reference = "") {
    return card({{1, "C"}, {2, right(number, 4)}, {6, reference}, {15, std::to_string(code)},
                 {22, label}});
}

inline std::string descriptor(int first, int last) {
    return card({{4, "3"}, {5, right(first, 4)}, {9, right(last, 4)}, {16, "1"}, {20, "1"}});
}

// The people fixture: ID, REGION with code labels, AGE (MD1 99), INCOME (1 decimal), NAME.
inline const std::vector<std::string> kPeopleDictionary = {
    descriptor(1, 5),
    t_record(1, "ID", 1, 3),
    t_record(2, "REGION", 4, 1),
    c_record(2, 1, "NORTH"),
    c_record(2, 2, "SOUTH"),
    t_record(3, "AGE", 5, 2, "", "", "99"),
    t_record(4, "INCOME", 7, 5, "1"),
    t_record(5, "NAME", 12, 4, "", "1"),
};
inline const std::vector<std::string> kPeopleData = {"00112001000ANNA", "00213002000BOB ",
                                                     "00329903000CARL", "00424004000DORA"};

// What a shell command writes on its standard output.
inline std::string command_output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

}  // namespace korva::jobtest
