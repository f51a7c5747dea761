// The gathering wrapper over any file of the file system.
#include "platform/gathered_file.h"

#include <cerrno>
#include <string>

namespace korva {

namespace {

class GatheredFile final : public File {
public:
    explicit GatheredFile(std::unique_ptr<File> file) : file_(std::move(file)) {
        held_.reserve(kGatherBlock);
    }

    std::int64_t read(void* buffer, std::size_t n) override {
        return flush() == 0 ? moved(file_->read(buffer, n)) : -1;
    }
    std::int64_t write(const void* buffer, std::size_t n) override {
        if (held_.size() + n > kGatherBlock && flush() != 0) return -1;
        if (n >= kGatherBlock) return moved(file_->write(buffer, n));
        held_.append(static_cast<const char*>(buffer), n);
        return static_cast<std::int64_t>(n);
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        // Direct records written one after another seek to the end of what is held: it stays
        // held, and they go out together.
        if (origin == SeekOrigin::Begin && !held_.empty() && position_ >= 0 &&
            offset == position_ + static_cast<std::int64_t>(held_.size()))
            return offset;
        if (flush() != 0) return -1;
        return position_ = kept(file_->seek(offset, origin));
    }
    std::int64_t size() override { return flush() == 0 ? kept(file_->size()) : -1; }
    int truncate() override {
        if (int error = flush()) return error;
        return last_error_ = file_->truncate();
    }
    int flush() override {
        if (held_.empty()) return 0;
        const std::int64_t written = moved(file_->write(held_.data(), held_.size()));
        const bool whole = written >= 0 && static_cast<std::size_t>(written) == held_.size();
        held_.clear();
        if (whole) return 0;
        position_ = -1;
        return last_error_ = written < 0 ? file_->last_error() : ENOSPC;
    }
    int close() override {
        const int error = flush();
        const int closed = file_->close();
        return error ? error : closed;
    }
    bool gathers() const override { return true; }
    FileIdentity identity() override { return file_->identity(); }

private:
    std::int64_t kept(std::int64_t result) {
        if (result < 0) last_error_ = file_->last_error();
        return result;
    }
    // The result of a read or write of the file, which moves its position.
    std::int64_t moved(std::int64_t result) {
        position_ = result < 0 || position_ < 0 ? -1 : position_ + result;
        return kept(result);
    }
    std::unique_ptr<File> file_;
    std::string held_;
    std::int64_t position_ = -1;  // where the file stands, before the held bytes; -1 not known
};

}  // namespace

std::unique_ptr<File> gather_writes(std::unique_ptr<File> file) {
    if (!file || file->gathers()) return file;
    return std::make_unique<GatheredFile>(std::move(file));
}

}  // namespace korva
