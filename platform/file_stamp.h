// What the system tells of a file that shows another program changed it since it was opened
// for reading: which file it is (device and inode), its size, its links and the times of its
// last write and of its last change of any kind. A file written over in place keeps its inode
// but moves its times (the time of change even when the old write time is put back); one
// renamed over it or removed moves the time of change of the file that was opened and drops
// its links, and its name then names another file or none. Two questions, one stamp: does a
// name still give the bytes read from it at the open (a window that reads its file again by
// name), and did the bytes of a file held open move (a reader of an open file, which goes on
// reading the file it opened after a rename over it or a removal).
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
    std::uint64_t links = 0;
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
// Whether the bytes of a file held open since it was stamped `opened` are as they were, its
// open file now stamped `now`: its size and write time as at the open, and its time of change
// too unless its links moved (a rename over it or a removal, which leave its bytes as they were).
inline bool bytes_unchanged_since_open(const FileStamp& opened,
                                       const std::optional<FileStamp>& now) {
    return now && now->size == opened.size && now->written_seconds == opened.written_seconds &&
           now->written_nanoseconds == opened.written_nanoseconds &&
           ((now->changed_seconds == opened.changed_seconds &&
             now->changed_nanoseconds == opened.changed_nanoseconds) ||
            now->links != opened.links);
}

}  // namespace korva
