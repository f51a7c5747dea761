// Devices read whole; see whole_read_file.h.
#include "platform/whole_read_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace korva {

namespace {

// Bytes asked of the device at a time.
constexpr std::size_t kDeviceRead = 64 * 1024;

class WholeReadFile final : public File {
public:
    explicit WholeReadFile(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int64_t read(void* buffer, std::size_t n) override {
        // position_ never passes the size, so the subtraction cannot wrap. At the end take is 0,
        // which callers see as the end of the file.
        const std::size_t take = std::min(n, bytes_.size() - position_);
        if (take > 0) std::memcpy(buffer, bytes_.data() + position_, take);
        position_ += take;
        return static_cast<std::int64_t>(take);
    }
    std::int64_t write(const void*, std::size_t) override {
        last_error_ = EBADF;
        return -1;
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        const std::int64_t base = origin == SeekOrigin::Begin ? 0
                                  : origin == SeekOrigin::End
                                      ? static_cast<std::int64_t>(bytes_.size())
                                      : static_cast<std::int64_t>(position_);
        // Past the end a read finds nothing, as in a plain file.
        const std::int64_t to = base + offset;
        if (to < 0) {
            last_error_ = EINVAL;
            return -1;
        }
        // Held at the size to keep the rule that read() relies on.
        position_ = std::min(static_cast<std::size_t>(to), bytes_.size());
        return to;
    }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    int close() override { return 0; }

private:
    const std::string bytes_;
    std::size_t position_ = 0;
};

}  // namespace

// Takes over fd: it is closed after the last read and also when a read fails.
std::unique_ptr<File> read_whole(int fd, FaultTable& faults, int& error) {
    std::string bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kDeviceRead);
        ssize_t got;
        // An injected error replaces the device read and then takes the same path as a real one.
        // It is asked for once per block, so retries after EINTR are not counted.
        if (int e = faults.next(FaultCall::Read)) {
            got = -1;
            errno = e;
        } else {
            do got = ::read(fd, bytes.data() + had, kDeviceRead);
            while (got < 0 && errno == EINTR);
        }
        if (got < 0) {
            // Saved before the close, which may change errno.
            error = errno;
            ::close(fd);
            return nullptr;
        }
        // Drops the unfilled tail: 100 bytes got of 65536 leave the next block starting at 100. A
        // short read is normal for a pipe; only a read of 0 ends the loop.
        bytes.resize(had + static_cast<std::size_t>(got));
        if (got == 0) break;
    }
    ::close(fd);
    error = 0;
    return std::make_unique<WholeReadFile>(std::move(bytes));
}

}  // namespace korva
