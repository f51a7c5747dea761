// Files as the library reads and writes them: read-only opening, line reading with the line
// ends of every text reader of the system, a new file written beside its target and renamed
// into place, the file-exception cause numbers shown in messages, and extension replacement in
// the file-name part of a path.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/line_ends.h"

namespace korvac {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Line end written after every record.
inline constexpr const char* kLineEnd = "\r\n";

// The file-exception cause number (0 none, 1 generic, 2 not found, 3 bad path, 4 too many open
// files, 5 access denied, 10 hard I/O, 13 disk full, ...) for a C errno value.
int FileCause(int error_number);

// Opens path for reading only; null with errno set on failure.
File OpenForReading(const std::string& path);

// Reads lines ended by CR LF, a CR or an LF alone, as every text reader of the system ends them
// (LineEnds), and passes over a byte-order mark that opens the file. A line longer than limit
// characters continues as the next line; a line end just after the limit still belongs to the
// line.
class LineReader {
public:
    explicit LineReader(std::FILE* f) : f_(f) {}
    // The next line into line; false at the end of the file or after a read error.
    bool Next(std::string& line, std::size_t limit = std::string::npos);
    // True after a read error; Cause() then gives its cause number.
    bool Failed() const { return failed_; }
    int Cause() const { return cause_; }

private:
    // Takes the LF that pairs with the line end c.
    void EndLine(char c);
    // At the file's start: passes over its byte-order mark; the bytes of a mark begun but not
    // completed are the first line's first characters, put into line.
    void PassByteOrderMark(std::string& line);

    std::FILE* f_;
    korva::LineEnds ends_;
    bool started_ = false;  // the file's first bytes have been read
    bool failed_ = false;
    int cause_ = 0;
};

// A replacement for target (the file it leads to when it is a link) written to a new file in the
// same directory and renamed over it by Commit, so a failed write never touches the old file.
class ReplacingFile {
public:
    explicit ReplacingFile(std::filesystem::path target) : target_(std::move(target)) {}
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file; false with Cause() set when it cannot be made.
    bool Open();
    // Writes n bytes; false (and the file failed) on error.
    bool Write(const char* data, std::size_t n);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Flushes, closes and renames into place; false with Cause() set on any failure, the new
    // file then removed.
    bool Commit();
    int Cause() const { return cause_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    File file_;
    int cause_ = 0;
    bool failed_ = false;
};

// path with the extension of its file-name part (from the last '.') replaced by extension; a file
// name without '.' gets extension added. A '.' in a directory name is not an extension.
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace korvac
