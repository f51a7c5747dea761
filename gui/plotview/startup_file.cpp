/*
 * Finds two directories in a short text file. StartupFilePath gives the path, and ReadStartupFile
 * reads line by line, passing the fourth and fifth through DirectoryLine. A short file leaves the
 * directories it lacks empty.
 */
#include "gui/plotview/startup_file.h"

#include <cstdio>
#include <memory>

namespace korva::gui {

namespace {

constexpr int kLineBuffer = 261;  // at most 260 characters of each line

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// One line as a directory: its line feed (and a carriage return before it) becomes '/'.
std::string DirectoryLine(const char* line) {
    std::string text(line);
    // A last line without a line feed gets no '/' and is kept as it stands.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text += '/';
    }
    return text;
}

}  // namespace

std::string StartupFilePath(const std::string& argument) {
    // Without the length test a lone quote would count as both ends and come back empty.
    if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
        return argument.substr(1, argument.size() - 2);
    return argument;
}

std::optional<StartupDirectories> ReadStartupFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    if (!file) return std::nullopt;
    StartupDirectories dirs;
    char line[kLineBuffer];
    for (int i = 1; i <= 5; ++i) {
        if (!std::fgets(line, sizeof line, file.get())) break;
        if (i == 4) dirs.bitmapDir = DirectoryLine(line);
        if (i == 5) dirs.dataDir = DirectoryLine(line);
    }
    return dirs;
}

}  // namespace korva::gui
