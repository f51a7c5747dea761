// Writing a whole file so that a reader never sees it half written: the bytes go to a temporary
// file beside it, which is renamed over the old one only when every byte was written. A failed
// write leaves the old file as it was and no temporary file behind. Only a regular file is ever
// replaced: a path naming a device, a directory or anything else is refused untouched.
#pragma once

#include <string>
#include <string_view>

namespace korva::ui {

// False when the file could not be written completely.
bool replace_file(const std::string& path, std::string_view bytes);

// For tests: while it lives, no file of the process can grow beyond the given size, as on a disk
// that is full; a write past it fails instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long previous_soft_ = 0;
    bool set_ = false;
};

}  // namespace korva::ui
