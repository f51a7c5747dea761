#include "platform/ui/core/file_replace.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <vector>

namespace korva::ui {

namespace {

bool write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Bounds the search for a free temporary name beside the file.
constexpr int kTemporaryNameTries = 100;

// A new temporary file beside path, its name in temp. Made by a plain create, so it gets the
// mode any new file gets (0666 less the umask); mkstemp would give 0600.
int create_temporary(const std::string& path, std::string& temp) {
    for (int n = 0; n < kTemporaryNameTries; ++n) {
        temp = path + "." + std::to_string(::getpid()) + "." + std::to_string(n) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes) { return replace_file(path, {bytes}); }

namespace {

// The pieces of path written whole to a temporary beside it (named in temp), with the mode the
// file will keep; false, and no temporary left, when a byte could not be written.
bool write_temporary(const std::string& path, const std::vector<std::string_view>& pieces, std::string& temp) {
    struct stat existing {};
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) return false;
    const int fd = create_temporary(path, temp);
    if (fd < 0) return false;
    // A file replaced keeps its own permissions; on a file system that keeps none, the save
    // goes on without them.
    if (replacing) (void)::fchmod(fd, existing.st_mode & 07777);
    bool ok = true;
    for (std::string_view piece : pieces) ok = ok && write_all(fd, piece);
    ok = (::close(fd) == 0) && ok;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

bool replace_file(const std::string& path, std::initializer_list<std::string_view> pieces) {
    return replace_files({{path, std::vector<std::string_view>(pieces)}});
}

bool replace_files(std::initializer_list<FileContents> files) {
    std::vector<std::string> temps;
    for (const FileContents& file : files) {
        std::string temp;
        if (!write_temporary(file.path, file.pieces, temp)) {
            for (const std::string& written : temps) std::remove(written.c_str());
            return false;
        }
        temps.push_back(temp);
    }
    bool ok = true;
    std::size_t k = 0;
    for (const FileContents& file : files) {
        const std::string& temp = temps[k++];
        if (ok) ok = std::rename(temp.c_str(), file.path.c_str()) == 0;
        if (!ok) std::remove(temp.c_str());
    }
    return ok;
}

FileSizeLimit::FileSizeLimit(long long bytes) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    previous_soft_ = static_cast<long long>(limit.rlim_cur);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    handler_set_ = previous_handler_ != SIG_ERR;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (set_) {
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(previous_soft_);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (handler_set_) std::signal(SIGXFSZ, previous_handler_);
}

FileCreationMask::FileCreationMask(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}

FileCreationMask::~FileCreationMask() { ::umask(static_cast<mode_t>(previous_)); }

}  // namespace korva::ui
