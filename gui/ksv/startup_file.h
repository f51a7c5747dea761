// The start-up parameter file named on the command line: five text lines, of which line 4 is
// the directory Save As of pictures starts in and line 5 the one File Open starts in.
#pragma once

#include <optional>
#include <string>

namespace korva::ksv {

struct StartupDirs {
    std::string bitmapDir;
    std::string dataDir;
};

// The path from the command line: surrounding double quotes removed.
std::string StartupPathFromArgument(const std::string& argument);
// The two directories, or nothing when the file cannot be opened. Lines may be of any length
// and end in CR LF or LF; a directory line that ended with a line end gets a trailing '/'.
std::optional<StartupDirs> ReadStartupFile(const std::string& path);

}  // namespace korva::ksv
