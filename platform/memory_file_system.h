// A file system held in memory, for tests: files are byte vectors keyed by absolute path, the
// current directory is "/mem", and the fault table works as for the POSIX file system.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace korva {

class MemoryFileSystem final : public FileSystem {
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

    // Test helpers: put a file (its directories are made too), read one back, make a directory.
    void put(const std::string& path, std::string bytes);
    // Contents of path; empty when absent.
    std::string contents(const std::string& path) const;
    void make_directory(const std::string& path);

private:
    std::string absolute(const std::string& path) const;
    std::map<std::string, std::shared_ptr<std::string>> files_;
    std::set<std::string> directories_{"/", "/mem"};
};

}  // namespace korva
