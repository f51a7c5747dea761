// A file's text, mapped or read; see file_text.h.
#include "gui/shared/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/shared/host_files.h"

namespace korva::gui {

namespace {
// A file of this size or more is mapped.
constexpr off_t kMappedSize = off_t{16} << 20;
}  // namespace

std::optional<FileText> ReadFileText(const std::string& name, int* error) {
    const std::string path = MapHostPath(name);
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat status {};
        std::unique_ptr<MappedFile> mapped;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= kMappedSize)
            mapped = MappedFile::map(fd, static_cast<size_t>(status.st_size));
        ::close(fd);  // a mapping keeps the file's bytes
        if (mapped) return FileText(std::move(mapped));
    }
    // Any other file, and a failure with the system's reason, as a file read whole.
    std::optional<std::string> text = ReadWholeFile(name, error);
    if (!text) return std::nullopt;
    return FileText(std::move(*text));
}

}  // namespace korva::gui
