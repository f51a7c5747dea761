// Data files whose first line is shorter than the others, as an editor that trims trailing
// blanks leaves them, each written with its dictionary beside it in the line end asked for.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/shared/testing/temp_dir.h"
#include "platform/line_ends.h"

namespace korva::gui::testing {

// CASE in column 1 and MARK in columns 3-4, the first case without its mark.
inline const std::vector<std::string> kMarkLines = {"1", "2 15", "3 27"};

inline std::string MarkDictionary() {
    auto t = [](const char* number, const char* name, const char* location, const char* width) {
        std::string r(80, ' ');
        r.replace(0, 5, std::string("T") + number);
        r.replace(6, std::string(name).size(), name);
        r.replace(31, 8, std::string(location) + width);
        return r + "\n";
    };
    return "   3   1   2   1   1\n" + t("   1", "CASE", "   1", "   1") + t("   2", "MARK", "   3", "   2");
}

// The lines of the example survey, its first one column short: the interviewer's name, the
// last field, ends it.
inline std::vector<std::string> SurveyLinesWithTheFirstCut() {
    std::ifstream in(std::string(KORVA_EXAMPLES_DIR) + "/survey.dat", std::ios::binary);
    std::vector<std::string> lines = split_lines(std::string(std::istreambuf_iterator<char>(in), {}));
    if (!lines.empty() && !lines.front().empty()) lines.front().pop_back();
    return lines;
}

inline std::string SurveyDictionary() {
    std::ifstream in(std::string(KORVA_EXAMPLES_DIR) + "/survey.dic", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// name.dat of the lines, each ended by lineEnd, beside name.dic; the data file's path.
inline std::string WriteDataFile(const TempDir& dir, const std::string& name, const std::string& dictionary,
                                 const std::vector<std::string>& lines, const std::string& lineEnd) {
    std::string data;
    for (const std::string& line : lines) data += line + lineEnd;
    dir.write(name + ".dic", dictionary);
    return dir.write(name + ".dat", data);
}

}  // namespace korva::gui::testing
