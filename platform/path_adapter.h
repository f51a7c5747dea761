// The path adapter: turns the engine's file names (backslashes, drive letters, upper-cased
// names, device names) into host paths. It is the only place that knows the host's rules;
// the engine keeps and prints its names exactly as written.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace korva {

// Longest file name the engine's name fields hold (255 characters); longer ones are refused,
// never cut, since a cut name can name another existing file.
constexpr std::size_t kMaxFileName = 255;

enum class PathKind {
    File,     // an ordinary file at `path`
    Null,     // the null device: writes vanish, reads find end of file
    Console,  // the console: writes to its output, reads from its input
    Refused,  // no usable name; `error` holds the errno value
};

struct MappedPath {
    PathKind kind = PathKind::Refused;
    std::string path;  // host path, for PathKind::File
    int error = 0;     // errno value, for PathKind::Refused
};

// Maps an engine file name (up to its first NUL; trailing blanks dropped) to a host path. Each
// component that does not exist as written is matched without regard to letter case.
MappedPath map_path(std::string_view name, FileSystem& files);

// The name as the host spells what opening it reaches, for showing to the user: the mapped path
// of a file (each existing component in its own letter case), and otherwise the name as written
// with "/" for "\" (a device, a name that maps to nothing).
std::string host_spelling(std::string_view name, FileSystem& files);

}  // namespace korva
