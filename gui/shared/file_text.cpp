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

bool FileText::ChangedSinceOpened() const {
    return opened_ && !unchanged_since_open(*opened_, stamp_of_path(hostPath_));
}

std::optional<FileText> ReadFileText(const std::string& name, int* error) {
    const std::string path = MapHostPath(name);
    // The stamp of a plain file (a pipe or a device has none that tells a change), taken before
    // any byte is read: a change during the read shows as well.
    std::optional<FileStamp> opened;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        struct stat status {};
        std::unique_ptr<MappedFile> mapped;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            opened = FileStamp::of(status);
            if (status.st_size >= kMappedSize)
                mapped = MappedFile::map(fd, static_cast<size_t>(status.st_size));
        }
        ::close(fd);  // a mapping keeps the file's bytes
        if (mapped) {
            FileText text(std::move(mapped));
            text.SetOrigin(path, *opened);
            return text;
        }
    }
    // Any other file, and a failure with the system's reason, as a file read whole.
    std::optional<std::string> whole = ReadWholeFile(name, error);
    if (!whole) return std::nullopt;
    FileText text(std::move(*whole));
    if (opened) text.SetOrigin(path, *opened);
    return text;
}

}  // namespace korva::gui
