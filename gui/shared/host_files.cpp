#include "gui/shared/host_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/large_pages.h"
#include "platform/line_ends.h"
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
        if (size > 0 && size < kLargestReserve) reserve_on_large_pages(text, static_cast<size_t>(size));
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

namespace {

constexpr uint64_t kOnes = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Whether the 8 bytes hold a byte below 32 or DEL: the only ones the scan looks at one by one.
bool HasControlByte(uint64_t x) {
    const uint64_t del = x ^ (0x7f * kOnes);
    return (((x - 0x20 * kOnes) & ~x) | ((del - kOnes) & ~del)) & kHighBits;
}

// Tab, form feed and the end-of-file mark some editors leave stand in text files.
bool IsTextControl(unsigned char c) { return c == '\t' || c == '\f' || c == 0x1a; }

}  // namespace

TextLines::TextLines(std::string text) : text_(std::move(text)) {
    const char* const data = text_.data();
    const size_t size = text_.size();
    nonText_ = size;
    // Room for as many lines as the first one's length gives, so that the list is not copied
    // as it grows; lines shorter than a few columns are not trusted for it.
    if (const void* lf = std::memchr(data, '\n', size)) {
        const size_t firstLength = static_cast<size_t>(static_cast<const char*>(lf) - data) + 1;
        reserve_on_large_pages(starts_, size / std::max<size_t>(firstLength, 16) + 1);
    }
    // A byte-order mark that opens the file is no part of its first line.
    const size_t first = korva::LineEnds::byte_order_mark(data, data + size);
    if (size > first) starts_.push_back(first);
    // One look at each byte: a word at a time past text, byte by byte where a word holds a
    // control byte; after the first byte that is not text only the line ends are sought.
    size_t i = 0;
    while (i < size && nonText_ == size) {
        if (i + 8 <= size) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            if (!HasControlByte(word)) {
                i += 8;
                continue;
            }
        }
        const size_t stop = std::min(size, i + 8);
        for (; i < stop; ++i) {
            const unsigned char c = static_cast<unsigned char>(data[i]);
            if (c >= 0x20 && c != 0x7f) continue;
            if (c == '\n') {
                if (i + 1 < size) starts_.push_back(i + 1);
            } else if ((c == '\r' && (i + 1 >= size || data[i + 1] != '\n')) || (c != '\r' && !IsTextControl(c))) {
                if (nonText_ == size) nonText_ = i;
            }
        }
    }
    while (i < size) {
        const void* lf = std::memchr(data + i, '\n', size - i);
        if (!lf) break;
        i = static_cast<size_t>(static_cast<const char*>(lf) - data) + 1;
        if (i < size) starts_.push_back(i);
    }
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
