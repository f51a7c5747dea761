// File-name helpers: extension change and test (new_ext, has_ext), renaming a file to another
// extension (copy_ext) and the shortened display form of a long path (Short_Name).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "anacore/strings.h"

namespace {

// Longest path shown unchanged.
constexpr size_t kShortNameLimit = 65;

bool is_separator(char c) { return c == '\\' || c == '/'; }

// path with the text after its last '.' (or a new '.') followed by up to 3 characters of ext.
std::string with_extension(const char* path, const char* ext) {
    std::string out = path;
    const size_t dot = out.rfind('.');
    if (dot == std::string::npos) {
        out += '.';
    } else {
        out.resize(dot + 1);
    }
    out.append(ext, strnlen(ext, 3));
    return out;
}

}  // namespace

extern "C" {

ANACORE_API int32_t ANACORE_CALL new_ext(char* path, const char* ext) {
    const std::string out = with_extension(path, ext);
    std::memcpy(path, out.c_str(), out.size() + 1);
    return 0;
}

ANACORE_API int32_t ANACORE_CALL copy_ext(const char* path, const char* ext) {
    const std::string target = with_extension(path, ext);
    errno = 0;
    // No file of the new name yet is the usual case, not a failure.
    if (std::remove(target.c_str()) != 0 && errno != ENOENT) return -1;
    errno = 0;
    if (std::rename(path, target.c_str()) != 0) {
        switch (errno) {
            case ENOENT:
                return -4;
            case EXDEV:
                return -5;
            default:
                return -3;
        }
    }
    return 0;
}

ANACORE_API int32_t ANACORE_CALL has_ext(const char* path, const char* ext) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) return 0;
    return std::strstr(dot + 1, ext) != nullptr ? 1 : -1;
}

ANACORE_API int32_t ANACORE_CALL Short_Name(char* out, const char* path) {
    const size_t len = std::strlen(path);
    if (len <= kShortNameLimit) {
        std::memcpy(out, path, len + 1);
        return 1;
    }
    size_t seps[2] = {0, 0};  // positions of the first two separators
    size_t count = 0;
    size_t last = 0;
    size_t second_last = 0;
    for (size_t i = 0; i < len; ++i) {
        if (!is_separator(path[i])) continue;
        if (count < 2) seps[count] = i;
        ++count;
        second_last = last;
        last = i;
    }
    if (count < 2) return 0;
    const std::string shown =
        std::string(path, seps[1] + 1) + "..." + std::string(path + second_last);
    std::memcpy(out, shown.c_str(), shown.size() + 1);
    return 1;
}

}  // extern "C"
