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
        return flush() == 0 ? kept(file_->read(buffer, n)) : -1;
    }
    std::int64_t write(const void* buffer, std::size_t n) override {
        if (held_.size() + n > kGatherBlock && flush() != 0) return -1;
        if (n >= kGatherBlock) return kept(file_->write(buffer, n));
        held_.append(static_cast<const char*>(buffer), n);
        return static_cast<std::int64_t>(n);
    }
    std::int64_t seek(std::int64_t offset, SeekOrigin origin) override {
        return flush() == 0 ? kept(file_->seek(offset, origin)) : -1;
    }
    std::int64_t size() override { return flush() == 0 ? kept(file_->size()) : -1; }
    int truncate() override {
        if (int error = flush()) return error;
        return last_error_ = file_->truncate();
    }
    int flush() override {
        if (held_.empty()) return 0;
        const std::int64_t written = file_->write(held_.data(), held_.size());
        const bool whole = written >= 0 && static_cast<std::size_t>(written) == held_.size();
        held_.clear();
        if (whole) return 0;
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
    std::unique_ptr<File> file_;
    std::string held_;
};

}  // namespace

std::unique_ptr<File> gather_writes(std::unique_ptr<File> file) {
    if (!file || file->gathers()) return file;
    return std::make_unique<GatheredFile>(std::move(file));
}

}  // namespace korva
