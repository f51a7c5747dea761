// A file's state as the system tells it; see file_state.h.
#include "gui/shared/file_state.h"

#include <sys/stat.h>

namespace korva::gui {

FileState FileState::Of(const struct stat& status) {
    FileState s;
    s.device = static_cast<uint64_t>(status.st_dev);
    s.inode = static_cast<uint64_t>(status.st_ino);
    s.size = static_cast<int64_t>(status.st_size);
    // Seconds and nanoseconds are kept apart, so two writes within the same second still compare
    // unequal wherever the file system records times that finely.
    s.modifiedSeconds = static_cast<int64_t>(status.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
    s.changedSeconds = static_cast<int64_t>(status.st_ctim.tv_sec);
    s.changedNanoseconds = static_cast<int64_t>(status.st_ctim.tv_nsec);
    return s;
}

std::optional<FileState> CurrentFileState(const std::string& hostPath) {
    struct stat status {};
    // stat follows symbolic links, so the state is the target's, and a link pointed at another
    // file shows up as another inode or device.
    if (::stat(hostPath.c_str(), &status) != 0) return std::nullopt;
    return FileState::Of(status);
}

}  // namespace korva::gui
