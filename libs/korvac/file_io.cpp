// File helpers over the C++ standard library (no OS headers): the library never opens a file it
// only reads for writing, and never truncates a file it is about to replace.
#include "libs/korvac/file_io.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "platform/fileformat/text_lines.h"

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

void LineReader::EndLine(char c) {
    const int d = std::getc(f_);
    const bool more = d != EOF;
    const char next = static_cast<char>(d);
    if (ends_.past(c, &next, &next + (more ? 1 : 0)) == &next && more) std::ungetc(d, f_);
}

void LineReader::PassByteOrderMark(std::string& line) {
    started_ = true;
    for (const char mark : korva::LineEnds::kByteOrderMark) {
        const int c = std::getc(f_);
        if (c == EOF) return;
        if (static_cast<char>(c) != mark) {
            std::ungetc(c, f_);
            return;
        }
        line.push_back(mark);
    }
    line.clear();
}

void LineReader::Take(unsigned char c, std::string& line, std::size_t keep) {
    namespace ff = korva::fileformat;
    if (ff::is_foreign_byte(c) && !facts_.foreign) {
        facts_.foreign = true;
        facts_.foreignByte = c;
        facts_.foreignColumn = facts_.columns + 1;
    }
    const std::size_t first = facts_.columns;  // columns before c
    facts_.columns = c == static_cast<unsigned char>(ff::kTab)
                         ? static_cast<std::size_t>(ff::tab_end_column(static_cast<int>(first) + 1))
                         : first + 1;
    const char put = c == static_cast<unsigned char>(ff::kTab) ? ' ' : static_cast<char>(c);
    for (std::size_t column = first; column < facts_.columns; ++column) {
        if (column < keep) {
            line.push_back(put);
        } else if (put != ' ') {
            facts_.overflow = true;
        }
    }
}

void LineReader::CountAfterMark() {
    endMark_ = true;
    korva::fileformat::LinesAfterEndMark rest;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, f_)) > 0;)
        rest.add(block, block + got);
    if (std::ferror(f_)) Fail();
    linesAfterMark_ = rest.total();
}

bool LineReader::Fail() {
    failed_ = true;
    cause_ = FileCause(errno);
    return false;
}

bool LineReader::Next(std::string& line, std::size_t keep) {
    line.clear();
    facts_ = LineFacts();
    if (endMark_ || failed_) return false;
    if (!started_) PassByteOrderMark(line);
    facts_.columns = line.size();
    bool any = !line.empty();
    for (;;) {
        const int c = std::getc(f_);
        if (c == EOF) {
            if (std::ferror(f_)) return Fail();
            if (any) ++lineNumber_;
            return any;
        }
        if (static_cast<char>(c) == korva::fileformat::kEndMark) {
            // The text before the mark is the last line; what follows is not read.
            CountAfterMark();
            if (any) ++lineNumber_;
            return any && !failed_;
        }
        any = true;
        if (ends_.ends_line(static_cast<char>(c))) {
            EndLine(static_cast<char>(c));
            ++lineNumber_;
            return true;
        }
        Take(static_cast<unsigned char>(c), line, keep);
    }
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
