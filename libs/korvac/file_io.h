// Files as the library reads and writes them: read-only opening, line reading with the line
// ends of every text reader of the system, a new file written beside its target and renamed
// into place, the file-exception cause numbers shown in messages, and extension replacement in
// the file-name part of a path.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/fileformat/line_splitter.h"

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

// What the line just read holds besides its text.
struct LineFacts {
    std::size_t columns = 0;  // the columns the whole line takes, tabs widened
    bool overflow = false;    // a character other than a blank stands past the columns kept
    bool foreign = false;     // the line holds a byte no text holds (the first is told)
    unsigned char foreignByte = 0;
    std::size_t foreignColumn = 0;  // from 1, tabs before it widened
};

// Reads a text file line by line by the line rule of every reader of the system, through the
// file format's line splitter (fileformat/line_splitter.h), a block at a time, without holding
// the file: lines end at CR LF, a CR or an LF alone; a byte-order mark that opens the file is
// passed over; a tab widens to the next of columns 9, 17, 25, ...; character 26 ends the file,
// the text before it being the last line, and the lines after it are counted; a byte no text
// holds is told with its column. Each line is read whole: a line longer than the columns kept
// is not continued as the next line.
class LineReader {
public:
    explicit LineReader(std::FILE* f) : f_(f) {}
    // The next line, tabs widened, into line: its first `keep` columns; false at the end of the
    // file (or of its text, at character 26) or after a read error.
    bool Next(std::string& line, std::size_t keep = std::string::npos);
    // What the last line read holds; its number in the file, from 1.
    const LineFacts& Facts() const { return facts_; }
    std::size_t LineNumber() const { return lineNumber_; }
    // Whether character 26 ended the text, and how many lines after it were not read.
    bool EndMark() const { return splitter_.end_mark(); }
    std::int64_t LinesAfterMark() const { return splitter_.lines_after_mark(); }
    // True after a read error; Cause() then gives its cause number.
    bool Failed() const { return failed_; }
    int Cause() const { return cause_; }

private:
    // Feeds the splitter the next block of the file, or tells it the file has ended; false at
    // the end, or after a read error.
    bool ReadBlock();

    // Bytes read at a time.
    static constexpr std::size_t kBlockBytes = 16384;

    std::FILE* f_;
    korva::fileformat::LineSplitter splitter_;
    std::array<char, kBlockBytes> block_{};
    LineFacts facts_;
    std::size_t lineNumber_ = 0;
    bool ended_ = false;  // the splitter has been told the file ended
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
