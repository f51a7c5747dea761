// CScratchFile. The name is "s", one letter from the library's scratch counter, six characters
// made unique by mkstemps and ".tmp"; the letter cycles through a-z so the name never holds a
// separator or a NUL whatever the counter's value.
#include "libs/korvac/scratch_file.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "libs/korvac/library_state.h"
#include "libs/korvac/messages.h"

namespace korvac {

namespace {
// Gives the library a temporary file used as a block store: the constructor creates it, Allocate
// hands out ranges, WriteAt and ReadAt move bytes through Transfer, and the destructor deletes it.
// A failed creation is reported once and leaves file_ null, after which transfers just return
// false. The reason for the latest failure stays in cause_, which a later success does not clear.
constexpr int kLetters = 26;
constexpr const char* kSuffix = ".tmp";
// Must equal the length of kSuffix: mkstemps uses it to find the six X's.
constexpr int kSuffixLength = 4;
}  // namespace

CScratchFile::CScratchFile(const std::string& directory) {
    std::string dir = directory;
    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::temp_directory_path(ec).string();
    }
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    // A count of 27 gives 'b'; 255 gives 'v', then the counter wraps to 'a'.
    const char letter = static_cast<char>('a' + KORVAC.scratch_counter % kLetters);
    ++KORVAC.scratch_counter;
    path_ = dir + "s" + letter + "XXXXXX" + kSuffix;
    std::vector<char> name(path_.begin(), path_.end());
    name.push_back('\0');
    errno = 0;
    const int fd = ::mkstemps(name.data(), kSuffixLength);
    if (fd >= 0) {
        // mkstemps filled in the X's, so the destructor needs this real name.
        path_.assign(name.data());
        file_.reset(::fdopen(fd, "w+b"));
    }
    if (file_ == nullptr) {
        cause_ = FileCause(errno == 0 ? EIO : errno);
        if (fd >= 0) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
        Report(Msg::ScratchOpen, {path_, cause_});
    }
}

CScratchFile::~CScratchFile() {
    if (file_ == nullptr) return;
    file_.reset();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

// Only reserves: after Allocate(100) the next range starts 100 bytes further on, and ranges are
// never reused.
std::int64_t CScratchFile::Allocate(std::int64_t n) {
    const std::int64_t at = nextOffset_;
    nextOffset_ += n;
    return at;
}

bool CScratchFile::Transfer(std::int64_t offset, const std::function<bool(std::FILE*)>& io) {
    errno = 0;
    // Seeking every time also permits switching between reading and writing on one stream.
    if (file_ == nullptr || std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        !io(file_.get())) {
        // A short read at the file's end sets no errno, hence EIO.
        cause_ = FileCause(errno == 0 ? EIO : errno);
        return false;
    }
    return true;
}

bool CScratchFile::WriteAt(const char* data, std::size_t n, std::int64_t offset) {
    return Transfer(offset, [&](std::FILE* f) { return std::fwrite(data, 1, n, f) == n; });
}

bool CScratchFile::ReadAt(char* buffer, std::size_t n, std::int64_t offset) {
    return Transfer(offset, [&](std::FILE* f) { return std::fread(buffer, 1, n, f) == n; });
}

}  // namespace korvac
