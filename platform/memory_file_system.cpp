// In-memory files for tests. Open files share their bytes with the table, so a file written
// through one handle is seen at once through another, as on a real file system.
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>

namespace korva {

namespace {

// A file's bytes are its identity: every open of one path shares them.
FileIdentity identity_of(const std::shared_ptr<std::string>& bytes) {
    // The address of the shared string tells files apart: it stays the same while the bytes grow,
    // shrink or are renamed, and no other file can get it while a handle still holds the string.
    return {true, 0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bytes.get()))};
}

// Each handle has its own position over bytes it shares with the table and other handles. Planned
// faults are asked for before access is checked, so a planned error wins over EBADF. The fault
// table is held by reference and must outlive the handle.
class MemoryFile final : public File {
public:
    MemoryFile(std::shared_ptr<std::string> bytes, FileAccess access, FaultTable& faults,
               std::string path)
        : bytes_(std::move(bytes)), access_(access), faults_(faults), path_(std::move(path)) {}

    std::int64_t read(void* buffer, std::size_t n) override {
        if (int e = faults_.next(FaultCall::Read, path_)) return refuse(e);
        if (access_ == FileAccess::Write) return refuse(EBADF);
        std::size_t size = bytes_->size();
        // A seek or another handle's truncate can leave the position past the end; testing for
        // that first keeps the unsigned subtraction from wrapping. With 10 bytes, position 8 and n
        // 5 give 2; position 12 gives 0, the end of file.
        std::size_t take = position_ >= size ? 0 : std::min(n, size - position_);
        if (take) std::memcpy(buffer, bytes_->data() + position_, take);
        position_ += take;
        return static_cast<std::int64_t>(take);
    }
    std::int64_t write(const void* buffer, std::size_t n) override {
        if (int e = faults_.next(FaultCall::Write, path_)) return refuse(e);
        if (access_ == FileAccess::Read) return refuse(EBADF);
        // Grows the file only when the write ends past it, filling any gap with zeros: 4 bytes,
        // position 10 and n 3 make 13 bytes, of which 4 to 9 are zero.
        if (bytes_->size() < position_ + n) bytes_->resize(position_ + n, '\0');
        if (n) std::memcpy(bytes_->data() + position_, buffer, n);
        position_ += n;
        return static_cast<std::int64_t>(n);
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        if (int e = faults_.next(FaultCall::Seek, path_)) return refuse(e);
        std::int64_t base = origin == SeekOrigin::Begin ? 0
                            : origin == SeekOrigin::End ? static_cast<std::int64_t>(bytes_->size())
                                                        : static_cast<std::int64_t>(position_);
        // Refused before the position changes, since a negative target would become a huge
        // unsigned one. A target past the end is accepted and leaves the size alone until a write.
        if (base + offset < 0) return refuse(EINVAL);
        position_ = static_cast<std::size_t>(base + offset);
        return base + offset;
    }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_->size()); }
    FileIdentity identity() override { return identity_of(bytes_); }
    // Cuts the file at the current position and never extends it. It draws on the faults planned
    // for writes, and returns the errno value itself where read and write return -1.
    int truncate() override {
        if (int e = faults_.next(FaultCall::Write, path_)) return last_error_ = e;
        if (access_ == FileAccess::Read) return last_error_ = EBADF;
        if (position_ < bytes_->size()) bytes_->resize(position_);
        return 0;
    }
    int close() override {
        if (int e = faults_.next(FaultCall::Close, path_)) return last_error_ = e;
        return 0;
    }

private:
    std::int64_t refuse(int error) {
        last_error_ = error;
        return -1;
    }
    std::shared_ptr<std::string> bytes_;
    FileAccess access_;
    FaultTable& faults_;
    const std::string path_;  // its absolute name, for the faults planned of it
    std::size_t position_ = 0;
};

// "/mem/a" gives "/mem"; "/a" and "/" both give "/", so the root is its own parent.
std::string parent_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

std::string MemoryFileSystem::absolute(const std::string& path) const {
    // An empty path becomes "/mem/" and then, without its trailing slash, "/mem". Inner "." and
    // ".." parts stay in the key as written.
    std::string full = path.empty() || path[0] != '/' ? "/mem/" + path : path;
    while (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}

std::unique_ptr<File> MemoryFileSystem::open(const std::string& path, FileAccess access,
                                             FileDisposition disposition, int& error) {
    std::string key = absolute(path);
    // Asked before the table is touched, so a planned failure neither creates nor empties a file.
    if (int e = faults.next(FaultCall::Open, key)) {
        error = e;
        return nullptr;
    }
    if (directories_.count(key)) {
        error = EISDIR;
        return nullptr;
    }
    auto found = files_.find(key);
    if (found == files_.end()) {
        if (disposition == FileDisposition::OpenExisting) {
            error = ENOENT;
            return nullptr;
        }
        // A missing parent is an error here, whereas put() makes it.
        if (!directories_.count(parent_of(key))) {
            error = ENOENT;
            return nullptr;
        }
        found = files_.emplace(key, std::make_shared<std::string>()).first;
    } else if (disposition == FileDisposition::CreateNew) {
        error = EEXIST;
        return nullptr;
    } else if (disposition == FileDisposition::CreateAlways) {
        // Emptied in place rather than replaced: handles already open see the file empty, and its
        // identity stays.
        found->second->clear();
    }
    error = 0;
    return std::make_unique<MemoryFile>(found->second, access, faults, key);
}

int MemoryFileSystem::remove(const std::string& path) {
    if (int e = faults.next(FaultCall::Remove, absolute(path))) return e;
    return files_.erase(absolute(path)) ? 0 : ENOENT;
}

bool MemoryFileSystem::exists(const std::string& path) {
    std::string key = absolute(path);
    return files_.count(key) || directories_.count(key);
}

bool MemoryFileSystem::is_directory(const std::string& path) {
    return directories_.count(absolute(path)) > 0;
}

std::vector<std::string> MemoryFileSystem::list(const std::string& directory) {
    std::string dir = absolute(directory);
    std::vector<std::string> names;
    auto add_child = [&](const std::string& key) {
        // The root is its own parent, so without the first test it would list itself.
        if (key != dir && parent_of(key) == dir) names.push_back(key.substr(key.rfind('/') + 1));
    };
    for (const auto& [key, bytes] : files_) add_child(key);
    for (const auto& key : directories_) add_child(key);
    return names;
}

std::string MemoryFileSystem::full_name(const std::string& path) { return absolute(path); }

FileIdentity MemoryFileSystem::identity(const std::string& path) {
    auto found = files_.find(absolute(path));
    return found == files_.end() ? FileIdentity{} : identity_of(found->second);
}

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    auto found = files_.find(absolute(from));
    if (found == files_.end()) return ENOENT;
    const std::string key = absolute(to);
    if (directories_.count(key)) return EISDIR;
    // Open files keep the bytes they share; the name moves.
    std::shared_ptr<std::string> bytes = found->second;
    // Erased before the new name is set, so that renaming a file to its own name keeps it.
    files_.erase(found);
    files_[key] = std::move(bytes);
    return 0;
}

bool MemoryFileSystem::plain_or_absent(const std::string& path) {
    return !directories_.count(absolute(path));
}

void MemoryFileSystem::put(const std::string& path, std::string bytes) {
    std::string key = absolute(path);
    make_directory(parent_of(key));
    // A fresh string, so handles opened earlier keep the old bytes.
    files_[key] = std::make_shared<std::string>(std::move(bytes));
}

std::string MemoryFileSystem::contents(const std::string& path) const {
    auto found = files_.find(absolute(path));
    return found == files_.end() ? std::string() : *found->second;
}

void MemoryFileSystem::make_directory(const std::string& path) {
    // Climbs until a directory is already known, whose own parents are then known too: "/mem/a/b"
    // adds itself and "/mem/a", then stops at "/mem". The root is there from the start, which ends
    // every climb.
    for (std::string dir = absolute(path); directories_.insert(dir).second; dir = parent_of(dir)) {
    }
}

}  // namespace korva
