// Reading the start-up parameter file.
#include "gui/ksv/startup_file.h"

#include <fstream>
#include <vector>

namespace korva::ksv {
namespace {

constexpr int kStartupLines = 5;

// The line without its line end; ended tells whether it had one.
std::string DirectoryLine(std::string line, bool ended) {
    // Binary mode leaves the CR of a CR LF line end in the text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line stays empty instead of turning into the root directory '/'.
    if (ended && !line.empty() && line.back() != '/') line += '/';
    return line;
}

}  // namespace

std::string StartupPathFromArgument(const std::string& argument) {
    std::string path = argument;
    // Without the size check a lone quote, being both front and back, would be stripped too.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    return path;
}

std::optional<StartupDirs> ReadStartupFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::pair<std::string, bool>> lines;
    std::string line;
    while (static_cast<int>(lines.size()) < kStartupLines && std::getline(in, line)) lines.emplace_back(line, !in.eof());
    // A file of three lines is padded to five, so both directories come out empty.
    lines.resize(kStartupLines, {"", false});
    return StartupDirs{DirectoryLine(lines[3].first, lines[3].second), DirectoryLine(lines[4].first, lines[4].second)};
}

}  // namespace korva::ksv
