// The start-up parameter file named on the command line of either windowed program: five text
// lines, of which line 4 is the directory Save As of pictures starts in and line 5 the one the
// Open dialog starts in.
#pragma once

#include <optional>
#include <string>

namespace korva::gui {

struct StartupDirectories {
    std::string bitmapDir;  // line 4
    std::string dataDir;    // line 5
};

// The path the argument names: without its quotes when it is quoted (a shell has removed them
// otherwise).
std::string StartupFilePath(const std::string& argument);
// The two directories, or nothing when the file cannot be opened. Lines may be of any length
// and end in CR LF or LF; a directory line that ended with a line end gets a trailing '/'.
std::optional<StartupDirectories> ReadStartupFile(const std::string& path);

}  // namespace korva::gui
