// Files of the windowed programs' readers: a name is mapped to the host path as the engine maps
// its own (components matched without regard to case when absent as written), and a text file is
// read whole into lines without their CR LF or LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korva::gui {

// The host path of name; name itself when it cannot be mapped.
std::string MapHostPath(const std::string& name);
bool HostFileExists(const std::string& name);
// 0 when the file can be opened for reading, else the system's error number (EISDIR for a
// directory).
int FileOpenError(const std::string& name);

// The whole file, or nothing when it cannot be opened or read; error then receives the
// system's error number (ENOENT for a file that does not exist).
std::optional<std::string> ReadWholeFile(const std::string& name, int* error = nullptr);
// The system's text for an error number.
std::string SystemReason(int error);

// The lines of a text, each without its line end. A last line without a line end counts; an end
// of text right after a line end adds no empty line. The pass that splits the lines also finds
// the first byte no text file holds.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string text);
    // Offset of the first byte that is neither text nor a line end (a control byte other than
    // tab, form feed and the end-of-file mark, DEL, or a CR without its LF); the size of the
    // text when there is none.
    size_t first_non_text() const { return nonText_; }
    // The whole text, line ends included.
    std::string_view text() const { return text_; }
    size_t size() const { return starts_.size(); }
    std::string_view line(size_t i) const {
        if (i >= starts_.size()) return {};
        const size_t begin = starts_[i];
        size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
        if (end > begin && text_[end - 1] == '\n') --end;
        if (end > begin && text_[end - 1] == '\r') --end;
        return std::string_view(text_).substr(begin, end - begin);
    }
    // Byte offset where line i starts (the size of the text for i == size()).
    size_t offset(size_t i) const { return i < starts_.size() ? starts_[i] : text_.size(); }
    // Index of the line that starts at or after offset.
    size_t line_at(size_t offset) const;

private:
    std::string text_;
    std::vector<size_t> starts_;
    size_t nonText_ = 0;
};

// Replaces the extension of the file-name part of path by ext (added when there is none).
std::string ReplaceExtension(const std::string& path, std::string_view ext);
// The extension of the file-name part without its point; "" when there is none.
std::string ExtensionOf(const std::string& path);
// The file beside path with extension ext, in the letter case of path's own extension ("dic"
// beside "survey.dat", "DIC" beside "SURVEY.DAT"); its file name as it is on disk when a file
// of that name exists there in another case.
std::string SiblingFileName(const std::string& path, std::string_view ext);

}  // namespace korva::gui
