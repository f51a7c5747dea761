// What the system tells of a file that shows another program changed it since it was opened
// for reading: which file it is (device and inode), its size and the times of its last write
// and of its last change of any kind. A file written over in place keeps its inode but moves
// its times (the time of change even when the old write time is put back); one renamed over it
// or removed moves the time of change of the file that was opened, and its name then names
// another file or none. One rule for every reader of a file it does not write: a stamp taken
// later that differs from the one taken at the open means the bytes may be another file's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

struct stat;

namespace korva {

struct FileStamp {
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t written_seconds = 0, written_nanoseconds = 0;
    std::int64_t changed_seconds = 0, changed_nanoseconds = 0;

    static FileStamp of(const struct stat& status);
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file; nothing when the system cannot tell it.
std::optional<FileStamp> stamp_of_open_file(int fd);
// The stamp of the file a host path names now; nothing when the system cannot tell it (the
// file is gone, say).
std::optional<FileStamp> stamp_of_path(const std::string& path);

// Whether a file stamped `opened` at its open is as it was, now stamped `now`.
inline bool unchanged_since_open(const FileStamp& opened, const std::optional<FileStamp>& now) {
    return now && *now == opened;
}

}  // namespace korva
