// Engine file names to host paths: "\" becomes "/", a leading drive "X:" is dropped, device
// names become devices, and components are matched case-insensitively when the exact name
// is absent (setup lines arrive upper-cased, host names often are not).
#include "platform/path_adapter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

#include "platform/platform.h"

namespace korva {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// Device names, with or without their colon, in any letter case.
PathKind device_kind(std::string_view component) {
    if (!component.empty() && component.back() == ':') component.remove_suffix(1);
    if (same_ignoring_case(component, "NUL")) return PathKind::Null;
    if (same_ignoring_case(component, "CON")) return PathKind::Console;
    constexpr std::array<std::string_view, 3> kPrinters{"LPT1", "LPT2", "LPT3"};
    for (std::string_view printer : kPrinters)
        if (same_ignoring_case(component, printer)) return PathKind::Null;
    return PathKind::File;
}

std::string join(const std::string& directory, std::string_view component) {
    if (directory.empty()) return std::string(component);
    if (directory.back() == '/') return directory + std::string(component);
    return directory + "/" + std::string(component);
}

// A file a step is writing under a temporary name exists under its own for every name.
bool exists_now(FileSystem& files, const std::string& path) {
    return files.exists(path) || PLATFORM.staged.staged(path);
}

// The entry of directory that matches component without regard to case; the component as
// written when there is none. Several matches: the first in byte order, so runs repeat.
std::string resolve_component(FileSystem& files, const std::string& directory,
                              std::string_view component) {
    std::string exact = join(directory, component);
    if (component == "." || component == ".." || exists_now(files, exact)) return exact;
    std::vector<std::string> names = files.list(directory);
    for (std::string& staged : PLATFORM.staged.names_in(directory)) names.push_back(std::move(staged));
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (same_ignoring_case(name, component)) return join(directory, name);
    return exact;
}

}  // namespace

MappedPath map_path(std::string_view name, FileSystem& files) {
    MappedPath mapped;
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) {
        mapped.error = ENOENT;
        return mapped;
    }
    if (name.size() > kMaxFileName) {
        mapped.error = ENAMETOOLONG;
        return mapped;
    }
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path.erase(0, 2);
    std::string_view last = path;
    if (auto slash = last.rfind('/'); slash != std::string_view::npos)
        last.remove_prefix(slash + 1);
    if (PathKind device = device_kind(last); device != PathKind::File) {
        mapped.kind = device;
        return mapped;
    }
    if (path.empty()) {
        mapped.error = ENOENT;
        return mapped;
    }
    mapped.kind = PathKind::File;
    if (exists_now(files, path)) {
        mapped.path = path;
        return mapped;
    }
    std::string resolved = path[0] == '/' ? "/" : "";
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty()) continue;
        resolved = resolve_component(files, resolved, component);
    }
    mapped.path = resolved;
    return mapped;
}

std::string host_spelling(std::string_view name, FileSystem& files) {
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const MappedPath mapped = map_path(name, files);
    if (mapped.kind == PathKind::File) return mapped.path;
    std::string shown(name);
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

}  // namespace korva
