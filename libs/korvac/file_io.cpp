// File helpers over the C++ standard library (no OS headers): the library never opens a file it
// only reads for writing, and never truncates a file it is about to replace.
#include "libs/korvac/file_io.h"

#include <cerrno>
#include <random>
#include <system_error>


namespace korvac {

namespace {

// File-exception causes by error condition.
struct CauseEntry {
    std::errc condition;
    int cause;
};
constexpr CauseEntry kCauses[] = {
    {std::errc::no_such_file_or_directory, 2},
    {std::errc::not_a_directory, 3},
    {std::errc::filename_too_long, 3},
    {std::errc::too_many_files_open, 4},
    {std::errc::too_many_files_open_in_system, 4},
    {std::errc::permission_denied, 5},
    {std::errc::operation_not_permitted, 5},
    {std::errc::read_only_file_system, 5},
    {std::errc::is_a_directory, 5},
    {std::errc::file_exists, 5},
    {std::errc::io_error, 10},
    {std::errc::no_space_on_device, 13},
};
constexpr int kGenericCause = 1;
// Tries at a free name for the new file beside the target.
constexpr int kNameTries = 100;

std::string random_suffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kChars) - 2);
    std::string s;
    for (int k = 0; k < 6; ++k) s.push_back(kChars[pick(device)]);
    return s;
}

}  // namespace

int FileCause(int error_number) {
    if (error_number == 0) return 0;
    for (const CauseEntry& e : kCauses) {
        if (static_cast<int>(e.condition) == error_number) return e.cause;
    }
    return kGenericCause;
}

File OpenForReading(const std::string& path) {
    errno = 0;
    return File(std::fopen(path.c_str(), "rb"));
}

bool LineReader::ReadBlock() {
    if (ended_ || failed_) return false;
    errno = 0;
    const std::size_t got = std::fread(block_.data(), 1, block_.size(), f_);
    if (got > 0) {
        splitter_.feed(std::string_view(block_.data(), got));
        return true;
    }
    if (std::ferror(f_)) {
        failed_ = true;
        cause_ = FileCause(errno);
        return false;
    }
    splitter_.finish();
    ended_ = true;
    return true;
}

bool LineReader::Next(std::string& line, std::size_t keep) {
    namespace ff = korva::fileformat;
    line.clear();
    facts_ = LineFacts();
    if (failed_) return false;
    splitter_.keep_columns(keep);
    ff::SplitLine got;
    while (!splitter_.next(got)) {
        if (!ReadBlock()) return false;
    }
    const ff::LineFacts& f = got.facts;
    lineNumber_ = f.number;
    facts_.columns = f.columns;
    facts_.overflow = f.text_past_kept;
    facts_.foreign = f.has_foreign;
    facts_.foreignByte = f.foreign_byte;
    facts_.foreignColumn = f.foreign_column;
    line = f.tab ? ff::widen_tabs(got.text) : std::string(got.text);
    if (line.size() > keep) line.resize(keep);
    // The lines after an end mark are counted now, so that EndMark and LinesAfterMark hold as
    // soon as the last line is read.
    if (splitter_.end_mark()) {
        for (ff::SplitLine rest; !splitter_.next(rest) && ReadBlock();) {
        }
    }
    return !failed_;
}

ReplacingFile::~ReplacingFile() {
    if (file_ != nullptr) {
        file_.reset();
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

bool ReplacingFile::Open() {
    // A name that is a link stands for the file it leads to: that file is replaced and the link
    // kept, as writing to the name would do.
    std::error_code link_ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target_, link_ec))) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target_, link_ec);
        if (!link_ec) target_ = resolved;
    }
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        temp_ = target_;
        temp_ += "." + random_suffix() + ".tmp";
        errno = 0;
        // "x": made new or not at all, never an existing file of someone else's.
        file_.reset(std::fopen(temp_.c_str(), "wbx"));
        if (file_ != nullptr) break;
        if (errno != EEXIST) break;
    }
    if (file_ == nullptr) {
        cause_ = FileCause(errno == 0 ? EIO : errno);
        return false;
    }
    std::error_code ec;
    const std::filesystem::file_status old = std::filesystem::status(target_, ec);
    if (!ec && std::filesystem::is_regular_file(old)) {
        std::filesystem::permissions(temp_, old.permissions(), ec);
    }
    return true;
}

bool ReplacingFile::Write(const char* data, std::size_t n) {
    if (file_ == nullptr || failed_) return false;
    errno = 0;
    if (n > 0 && std::fwrite(data, 1, n, file_.get()) != n) {
        failed_ = true;
        cause_ = FileCause(errno == 0 ? EIO : errno);
    }
    return !failed_;
}

bool ReplacingFile::Commit() {
    if (file_ == nullptr) return false;
    errno = 0;
    const bool flushed = std::fflush(file_.get()) == 0 && !std::ferror(file_.get());
    std::FILE* f = file_.release();
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (failed_ || !flushed || !closed) {
        if (!failed_) cause_ = FileCause(errno == 0 ? EIO : errno);
        std::filesystem::remove(temp_, ec);
        return false;
    }
    std::filesystem::rename(temp_, target_, ec);
    if (ec) {
        cause_ = FileCause(ec.value());
        std::filesystem::remove(temp_, ec);
        return false;
    }
    return true;
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    const std::size_t name_start =
        path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < name_start) return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace korvac
