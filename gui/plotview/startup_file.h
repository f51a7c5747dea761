// The start-up parameter file named on plotview's command line: five text lines, of which the
// fourth is the first directory of the picture Save As and the fifth that of the Open dialog.
#pragma once

#include <optional>
#include <string>

namespace korva::gui {

struct StartupDirectories {
    std::string bitmapDir;  // line 4, '/' where its line feed was
    std::string dataDir;    // line 5, likewise
};

// The path the argument names: without its quotes when it is quoted (a shell has removed
// them otherwise).
std::string StartupFilePath(const std::string& argument);
// The two directories, or nothing when the file cannot be opened.
std::optional<StartupDirectories> ReadStartupFile(const std::string& path);

}  // namespace korva::gui
