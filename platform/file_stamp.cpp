// A file's stamp as the system tells it; see file_stamp.h.
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace korva {

FileStamp FileStamp::of(const struct stat& status) {
    FileStamp s;
    s.identity = {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    s.size = static_cast<std::int64_t>(status.st_size);
    s.links = static_cast<std::uint64_t>(status.st_nlink);
    // Seconds and nanoseconds are both kept, so two writes within one second can still give
    // different stamps.
    s.written_seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    s.written_nanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    s.changed_seconds = static_cast<std::int64_t>(status.st_ctim.tv_sec);
    s.changed_nanoseconds = static_cast<std::int64_t>(status.st_ctim.tv_nsec);
    return s;
}

std::optional<FileStamp> stamp_of_open_file(int fd) {
    struct stat status {};
    // Asked through the descriptor, this tells of the file that was opened, even after its name
    // has gone to another file or been removed.
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return FileStamp::of(status);
}

std::optional<FileStamp> stamp_of_path(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so the stamp is that of the file a link leads to.
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileStamp::of(status);
}

}  // namespace korva
