// The production file system over POSIX. Every system call goes through one set of wrappers
// that first consult the fault table, so a test can make the n-th open, read or write fail.
#pragma once

#include <map>
#include <string>

#include "platform/file_system.h"

namespace korva {

class PosixFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> open(const std::string& path, FileAccess access,
                               FileDisposition disposition, int& error) override;
    int remove(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool is_directory(const std::string& path) override;
    std::vector<std::string> list(const std::string& directory) override;
    std::string full_name(const std::string& path) override;
    FileIdentity identity(const std::string& path) override;
    int rename(const std::string& from, const std::string& to) override;
    bool plain_or_absent(const std::string& path) override;
    int copy_permissions(const std::string& from, const std::string& to) override;

private:
    // The resolved name of each absolute directory full_name has met: a run names its files
    // in a few directories, each resolved once instead of component by component every time.
    std::map<std::string, std::string, std::less<>> resolved_directories_;
};

}  // namespace korva
