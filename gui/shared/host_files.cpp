#include "gui/shared/host_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/path_adapter.h"
#include "platform/posix_file_system.h"

namespace korva::gui {

namespace {
// Sizes the system reports beyond this are not trusted for the first allocation.
constexpr long kLargestReserve = 1L << 30;
}  // namespace

std::string MapHostPath(const std::string& name) {
    PosixFileSystem files;
    MappedPath mapped = map_path(name, files);
    return mapped.kind == PathKind::File ? mapped.path : name;
}

bool HostFileExists(const std::string& name) {
    PosixFileSystem files;
    return files.exists(MapHostPath(name));
}

int FileOpenError(const std::string& name) {
    const std::string path = MapHostPath(name);
    errno = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return errno != 0 ? errno : EIO;
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) ? EISDIR : 0;
}

std::optional<std::string> ReadWholeFile(const std::string& name, int* error) {
    const std::string path = MapHostPath(name);
    errno = 0;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    auto failed = [error] {
        if (error) *error = errno != 0 ? errno : EIO;
        return std::nullopt;
    };
    if (!f) return failed();
    if (const int opened = FileOpenError(name); opened != 0) {
        errno = opened;
        return failed();
    }
    std::string text;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(f.get());
        if (size > 0 && size < kLargestReserve) text.reserve(static_cast<size_t>(size));
        std::rewind(f.get());
    }
    char buffer[1 << 16];
    size_t n = 0;
    errno = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, n);
    if (std::ferror(f.get())) return failed();  // a directory opens but does not read
    return text;
}

std::string SystemReason(int error) { return std::strerror(error); }

TextLines::TextLines(std::string text) : text_(std::move(text)) {
    size_t at = 0;
    while (at < text_.size()) {
        starts_.push_back(at);
        const size_t end = text_.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
}

std::string_view TextLines::line(size_t i) const {
    if (i >= starts_.size()) return {};
    const size_t begin = starts_[i];
    size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    if (end > begin && text_[end - 1] == '\n') --end;
    if (end > begin && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(begin, end - begin);
}

size_t TextLines::line_at(size_t offset) const {
    return static_cast<size_t>(std::lower_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
}

namespace {
size_t NamePartStart(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}
size_t ExtensionPoint(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot < NamePartStart(path) ? std::string::npos : dot;
}
}  // namespace

std::string ReplaceExtension(const std::string& path, std::string_view ext) {
    const size_t dot = ExtensionPoint(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + std::string(ext);
}

std::string ExtensionOf(const std::string& path) {
    const size_t dot = ExtensionPoint(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string SiblingFileName(const std::string& path, std::string_view ext) {
    const std::string own = ExtensionOf(path);
    const bool lower = std::any_of(own.begin(), own.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    std::string cased(ext);
    for (char& c : cased) c = lower ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                    : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string name = ReplaceExtension(path, cased);
    // The folder stays as the user wrote it; only the file's own name is taken from the disk.
    PosixFileSystem files;
    const MappedPath mapped = map_path(name, files);
    if (mapped.kind != PathKind::File || !files.exists(mapped.path)) return name;
    const size_t start = NamePartStart(name);
    return name.substr(0, start) + mapped.path.substr(NamePartStart(mapped.path));
}

}  // namespace korva::gui
