// CScratchFile: the case store's work file in the temporary directory, made with a unique name
// (mkstemps, owner-only) and deleted when the object goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "libs/korvac/file_io.h"

namespace korvac {

class CScratchFile {
public:
    // Makes and opens a new scratch file in directory (the system's temporary directory when
    // empty); on failure shows the scratch-file message and IsOpen() is false.
    explicit CScratchFile(const std::string& directory);
    ~CScratchFile();
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }
    // The current next offset; the next offset then grows by n.
    std::int64_t Allocate(std::int64_t n);
    // Writes or reads n bytes at offset; false (with Cause()) on failure.
    bool WriteAt(const char* data, std::size_t n, std::int64_t offset);
    bool ReadAt(char* buffer, std::size_t n, std::int64_t offset);
    int Cause() const { return cause_; }

private:
    // Positions at offset and runs io; false (with the cause kept) when either fails.
    bool Transfer(std::int64_t offset, const std::function<bool(std::FILE*)>& io);

    std::string path_;
    File file_;
    std::int64_t nextOffset_ = 0;
    int cause_ = 0;
};

}  // namespace korvac
