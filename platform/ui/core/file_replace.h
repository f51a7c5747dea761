// Writing a whole file so that a reader never sees it half written: the bytes go to a temporary
// file beside it, which is renamed over the old one only when every byte was written. A failed
// write leaves the old file as it was and no temporary file behind. Only a regular file is ever
// replaced: a path naming a device, a directory or anything else is refused untouched. A new file
// gets the mode a plain create gives (0666 less the umask); a replaced one keeps its own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

// False when the file could not be written completely.
bool replace_file(const std::string& path, std::string_view bytes);
// The same for a file made of several pieces, written one after the other.
bool replace_file(const std::string& path, std::initializer_list<std::string_view> pieces);

// A file's path and the pieces it is made of.
struct FileContents {
    std::string path;
    std::vector<std::string_view> pieces;
};
// Files that belong together (a dictionary and its data): every one is written to its
// temporary first, and only when all were written whole are they renamed over the old ones, so
// a failed write leaves every old file as it was. False when one could not be written (or, very
// rarely, renamed: the files renamed before it then hold the new bytes).
bool replace_files(std::initializer_list<FileContents> files);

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
    void (*previous_handler_)(int) = nullptr;
    bool handler_set_ = false;
    bool set_ = false;
};

// For tests: while it lives, the process makes its files with the given umask (0022 and the
// like), as under a user's own setting; the one before is put back after.
class FileCreationMask {
public:
    explicit FileCreationMask(unsigned mask);
    ~FileCreationMask();
    FileCreationMask(const FileCreationMask&) = delete;
    FileCreationMask& operator=(const FileCreationMask&) = delete;

private:
    unsigned previous_ = 0;
};

}  // namespace korva::ui
