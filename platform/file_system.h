// The one file-system interface of the platform layer. PosixFileSystem serves the engine,
// MemoryFileSystem serves tests; everything above (handles, numbered units, the engine's file
// manager) reaches files only through these two classes. Paths here are host paths: the
// engine's names are mapped by the path adapter before they arrive.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault_table.h"

namespace korva {

// What an open may do with the file.
enum class FileAccess { Read, Write, ReadWrite };

// What an open does when the file exists or does not.
enum class FileDisposition {
    OpenExisting,  // fail when absent
    CreateAlways,  // create, or empty an existing file
    OpenAlways,    // create when absent, keep the contents otherwise
    CreateNew,     // create; fail (EEXIST) when the file exists, so no file is ever taken over
};

enum class SeekOrigin { Begin, Current, End };

// Which host file an open file or a path is: the same device and inode is the same file,
// whatever name reached it. `known` is false for devices and for files that do not exist.
struct FileIdentity {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The error of a read of a file opened for reading that changed since its open (its stamp,
// file_stamp.h, moved).
inline constexpr int kFileChangedError = ESTALE;

// One open file. Results of -1 report an error whose errno value is in last_error().
class File {
public:
    virtual ~File() = default;
    // Reads up to n bytes at the current position; the count read, 0 at end of file, or -1.
    virtual std::int64_t read(void* buffer, std::size_t n) = 0;
    // Writes n bytes at the current position; the count written, or -1.
    virtual std::int64_t write(const void* buffer, std::size_t n) = 0;
    // Moves the position; the new position from the start, or -1.
    virtual std::int64_t seek(std::int64_t offset, SeekOrigin origin) = 0;
    // Size of the file in bytes, or -1.
    virtual std::int64_t size() = 0;
    // Cuts the file at the current position; 0 or an errno value. Devices keep nothing: 0.
    virtual int truncate() { return 0; }
    // Sends bytes the file object still holds (a gathering file); 0 or an errno value.
    virtual int flush() { return 0; }
    // True for a file that gathers its writes (gathered_file.h).
    virtual bool gathers() const { return false; }
    // Releases the file; 0 or an errno value. Called once; the destructor closes silently.
    virtual int close() = 0;
    // errno value of the last failed operation.
    int last_error() const { return last_error_; }
    // The host file this is; not known for devices.
    virtual FileIdentity identity() { return {}; }

protected:
    int last_error_ = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens path; nullptr on failure with the errno value in error.
    virtual std::unique_ptr<File> open(const std::string& path, FileAccess access,
                                       FileDisposition disposition, int& error) = 0;
    // Deletes path; 0 or an errno value.
    virtual int remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool is_directory(const std::string& path) = 0;
    // Names of the entries of a directory ("" is the current directory); empty when unreadable.
    virtual std::vector<std::string> list(const std::string& directory) = 0;
    // Absolute form of an existing or new path.
    virtual std::string full_name(const std::string& path) = 0;
    // The host file path names; not known when it does not exist.
    virtual FileIdentity identity(const std::string& path) = 0;
    // Gives the file from its name to, replacing a file there; 0 or an errno value.
    virtual int rename(const std::string& from, const std::string& to) = 0;
    // Whether path names no file, or a plain file of its own (no device, pipe, link or second
    // name): a file whose bytes can be written elsewhere and take its name afterwards.
    virtual bool plain_or_absent(const std::string& path) = 0;
    // Gives to the permissions from; 0 or an errno value. Files that keep none: 0.
    virtual int copy_permissions(const std::string&, const std::string&) { return 0; }

    // Planned faults for tests.
    FaultTable faults;
};

}  // namespace korva
