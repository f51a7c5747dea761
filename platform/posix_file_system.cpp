// POSIX files behind the file-system interface. Read-only files get a read-ahead buffer so
// that the engine's 512-byte block reads do not each cost a system call; files that are
// written are never buffered, so their bytes reach the OS at once. A read-only file that
// changes while it is read (its bytes move, file_stamp.h) fails every read from then on; a
// device opened for reading is read whole (whole_read_file.h).
#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/file_stamp.h"
#include "platform/whole_read_file.h"

namespace korva {

namespace {

// Bytes a read-only file fetches from the OS at a time.
constexpr std::size_t kReadAhead = 64 * 1024;

// The system calls of this file system, each checked against the fault table first.
class SystemCalls {
public:
    SystemCalls(FaultTable& faults, std::string path) : faults_(faults), path_(std::move(path)) {}

    int open(const char* path, int flags) {
        if (int e = faults_.next(FaultCall::Open, path_)) return fail(e);
        int fd;
        do fd = ::open(path, flags | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        return fd;
    }
    std::int64_t read(int fd, void* buffer, std::size_t n) {
        if (int e = faults_.next(FaultCall::Read, path_)) return fail(e);
        ssize_t got;
        do got = ::read(fd, buffer, n);
        while (got < 0 && errno == EINTR);
        return got;
    }
    std::int64_t write(int fd, const void* buffer, std::size_t n) {
        if (int e = faults_.next(FaultCall::Write, path_)) return fail(e);
        // A short write is continued: the caller asked for all n bytes.
        const char* p = static_cast<const char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            ssize_t put = ::write(fd, p + done, n - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put < 0 ? -1 : fail(ENOSPC);
            done += static_cast<std::size_t>(put);
        }
        return static_cast<std::int64_t>(done);
    }
    std::int64_t seek(int fd, std::int64_t offset, int whence) {
        if (int e = faults_.next(FaultCall::Seek, path_)) return fail(e);
        return ::lseek(fd, offset, whence);
    }
    // Counted as a write: cutting a file changes its contents.
    int truncate(int fd, std::int64_t length) {
        if (int e = faults_.next(FaultCall::Write, path_)) return e;
        int result;
        do result = ::ftruncate(fd, static_cast<off_t>(length));
        while (result < 0 && errno == EINTR);
        return result == 0 ? 0 : errno;
    }
    int close(int fd) {
        if (int e = faults_.next(FaultCall::Close, path_)) {
            ::close(fd);
            return e;
        }
        return ::close(fd) == 0 ? 0 : errno;
    }
    int unlink(const char* path) {
        if (int e = faults_.next(FaultCall::Remove, path_)) return e;
        return ::unlink(path) == 0 ? 0 : errno;
    }

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    FaultTable& faults_;
    const std::string path_;  // the file's name as opened, for the faults planned of it
};

class PosixFile final : public File {
public:
    PosixFile(SystemCalls sys, int fd, bool read_ahead, bool regular, const struct stat& st)
        : sys_(std::move(sys)),
          fd_(fd),
          ahead_(read_ahead ? new char[kReadAhead] : nullptr),
          tracked_(regular && !read_ahead),
          opened_(FileStamp::of(st)) {}
    ~PosixFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    std::int64_t read(void* buffer, std::size_t n) override {
        if (!ahead_) return moved(sys_.read(fd_, buffer, n));
        char* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < n) {
            if (next_ == end_) {
                if (done > 0) break;
                if (n - done >= kReadAhead) return read_unchanged(out, n);
                std::int64_t got = read_unchanged(ahead_.get(), kReadAhead);
                if (got <= 0) return got;
                next_ = 0;
                end_ = static_cast<std::size_t>(got);
            }
            std::size_t take = std::min(n - done, end_ - next_);
            std::memcpy(out + done, ahead_.get() + next_, take);
            next_ += take;
            done += take;
        }
        return static_cast<std::int64_t>(done);
    }
    std::int64_t write(const void* buffer, std::size_t n) override {
        if (ahead_) return refuse(EBADF);
        return moved(sys_.write(fd_, buffer, n));
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        int whence = origin == SeekOrigin::Begin ? SEEK_SET
                     : origin == SeekOrigin::End ? SEEK_END
                                                 : SEEK_CUR;
        // The OS position is ahead of ours by the bytes still buffered.
        if (origin == SeekOrigin::Current) offset -= static_cast<std::int64_t>(end_ - next_);
        next_ = end_ = 0;
        // Direct records are mostly written one after another: a seek to where the file
        // already is costs no system call.
        if (tracked_ && origin == SeekOrigin::Begin && offset >= 0 && offset == position_)
            return offset;
        const std::int64_t result = checked(sys_.seek(fd_, offset, whence));
        if (tracked_) position_ = result;
        return result;
    }
    int truncate() override {
        if (ahead_) return last_error_ = EBADF;
        std::int64_t here = checked(sys_.seek(fd_, 0, SEEK_CUR));
        if (here < 0) return last_error_;
        if (tracked_) position_ = here;
        if (int error = sys_.truncate(fd_, here)) return last_error_ = error;
        return 0;
    }
    std::int64_t size() override {
        struct stat st;
        if (::fstat(fd_, &st) != 0) return refuse(errno);
        return st.st_size;
    }
    FileIdentity identity() override {
        struct stat st;
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
        return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }
    int close() override {
        int error = sys_.close(fd_);
        fd_ = -1;
        if (error) last_error_ = error;
        return error;
    }

private:
    // A read of a file only read here. A file cut, grown or written over since its open would
    // give bytes of two files, or lose its last lines without a word: once its bytes have
    // moved, this read and every later one fail. Renamed over or removed, it is read on whole.
    std::int64_t read_unchanged(void* buffer, std::size_t n) {
        if (changed_) return refuse(kFileChangedError);
        const std::int64_t got = checked(sys_.read(fd_, buffer, n));
        if (got >= 0 && !bytes_unchanged_since_open(opened_, stamp_of_open_file(fd_))) {
            changed_ = true;
            return refuse(kFileChangedError);
        }
        return got;
    }
    std::int64_t checked(std::int64_t result) {
        if (result < 0) last_error_ = errno;
        return result;
    }
    // The result of a read or write of a file without read-ahead, which moves its position.
    std::int64_t moved(std::int64_t result) {
        if (tracked_) position_ = result < 0 || position_ < 0 ? -1 : position_ + result;
        return checked(result);
    }
    std::int64_t refuse(int error) {
        last_error_ = error;
        return -1;
    }

    SystemCalls sys_;
    int fd_;
    std::unique_ptr<char[]> ahead_;  // read-ahead buffer, read-only files only
    std::size_t next_ = 0;           // next unread byte in ahead_
    std::size_t end_ = 0;            // bytes valid in ahead_
    const bool tracked_;             // a regular file without read-ahead: position_ is kept
    std::int64_t position_ = 0;      // the OS position of a tracked file; -1 not known
    const FileStamp opened_;         // the file's stamp at the open
    bool changed_ = false;           // a read found it moved
};

}  // namespace

std::unique_ptr<File> PosixFileSystem::open(const std::string& path, FileAccess access,
                                            FileDisposition disposition, int& error) {
    int flags = access == FileAccess::Read    ? O_RDONLY
                : access == FileAccess::Write ? O_WRONLY
                                              : O_RDWR;
    if (disposition == FileDisposition::CreateAlways) flags |= O_CREAT | O_TRUNC;
    if (disposition == FileDisposition::OpenAlways) flags |= O_CREAT;
    if (disposition == FileDisposition::CreateNew) flags |= O_CREAT | O_EXCL;
    SystemCalls sys(faults, path);
    int fd = sys.open(path.c_str(), flags);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // A directory opens read-only on POSIX but is no file for the engine.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    error = 0;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A device read in place could not go back to its start: the first-line measurement and
    // the threaded reader would lose what they had read.
    if (access == FileAccess::Read && !regular) return read_whole(fd, faults, error);
    return std::make_unique<PosixFile>(std::move(sys), fd, access == FileAccess::Read && regular,
                                       regular, st);
}

int PosixFileSystem::remove(const std::string& path) {
    return SystemCalls(faults, path).unlink(path.c_str());
}

bool PosixFileSystem::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

FileIdentity PosixFileSystem::identity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool PosixFileSystem::plain_or_absent(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

int PosixFileSystem::copy_permissions(const std::string& from, const std::string& to) {
    struct stat st;
    if (::stat(from.c_str(), &st) != 0) return errno;
    return ::chmod(to.c_str(), st.st_mode & 07777) == 0 ? 0 : errno;
}

bool PosixFileSystem::is_directory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> PosixFileSystem::list(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

std::string PosixFileSystem::full_name(const std::string& path) {
    // A plain file (or one not made yet) of an absolute directory, its name neither "." nor
    // "..": the directory's resolved name and the file's own. A link takes the whole walk.
    const std::string::size_type last = path.rfind('/');
    const std::string_view name =
        last == std::string::npos ? std::string_view() : std::string_view(path).substr(last + 1);
    struct stat st;
    if (!path.empty() && path[0] == '/' && !name.empty() && name != "." && name != ".." &&
        (::lstat(path.c_str(), &st) != 0 ? errno == ENOENT : !S_ISLNK(st.st_mode))) {
        const std::string dir = path.substr(0, last == 0 ? 1 : last);
        auto known = resolved_directories_.find(dir);
        if (known == resolved_directories_.end()) {
            char resolved[PATH_MAX];
            if (!::realpath(dir.c_str(), resolved)) return path;
            known = resolved_directories_.emplace(dir, resolved).first;
        }
        std::string full = known->second;
        if (full.back() != '/') full += '/';
        return full.append(name);
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    // A file not made yet: resolve its directory and keep the last component.
    std::string::size_type slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!::realpath(dir.c_str(), resolved)) return path;
    std::string full = resolved;
    if (full.back() != '/') full += '/';
    return full + base;
}

}  // namespace korva
