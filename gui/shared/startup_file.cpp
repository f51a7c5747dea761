// Reading the start-up parameter file.
#include "gui/shared/startup_file.h"

#include <fstream>
#include <utility>
#include <vector>

namespace korva::gui {
namespace {

constexpr int kStartupLines = 5;

// The line without its line end; ended tells whether it had one.
std::string DirectoryLine(std::string line, bool ended) {
    // The CR goes before the slash test; otherwise "/p\r" would become "/p\r/".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line stays empty instead of becoming the root directory "/".
    if (ended && !line.empty() && line.back() != '/') line += '/';
    return line;
}

}  // namespace

std::string StartupFilePath(const std::string& argument) {
    // A lone quote is both first and last character; the size test keeps size() - 2 from wrapping.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        return argument.substr(1, argument.size() - 2);
    return argument;
}

std::optional<StartupDirectories> ReadStartupFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::pair<std::string, bool>> lines;
    // getline sets eof when it meets the end before a line feed, which marks that line as unended.
    std::string line;
    while (static_cast<int>(lines.size()) < kStartupLines && std::getline(in, line)) lines.emplace_back(line, !in.eof());
    // Padding makes indexes 3 and 4 valid for a shorter file.
    lines.resize(kStartupLines, {"", false});
    return StartupDirectories{DirectoryLine(lines[3].first, lines[3].second),
                              DirectoryLine(lines[4].first, lines[4].second)};
}

}  // namespace korva::gui
