// What the system tells of a file that shows another program changed it: the file it is (device
// and inode), its size and the times of its last write and of its last change of any kind. A
// file copied over in place keeps its inode but not its times; one renamed over it is another
// inode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace korva::gui {

struct FileState {
    uint64_t device = 0, inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
    int64_t changedSeconds = 0, changedNanoseconds = 0;

    static FileState Of(const struct stat& status);
    bool operator==(const FileState&) const = default;
};

// The state of the file at a host path now; nothing when the system cannot tell it (the file
// is gone, say).
std::optional<FileState> CurrentFileState(const std::string& hostPath);

}  // namespace korva::gui
