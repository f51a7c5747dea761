// A data file's text for the reader, which looks at it while the file is opened: a large file
// mapped (not copied into fresh memory, which costs more than reading it), a smaller one read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mapped_file.h"

namespace korva::gui {

class FileText {
public:
    FileText() = default;
    explicit FileText(std::string text) : text_(std::move(text)) {}
    explicit FileText(std::unique_ptr<MappedFile> mapped) : mapped_(std::move(mapped)) {}

    std::string_view view() const { return mapped_ ? mapped_->bytes() : std::string_view(text_); }
    // Whether the file was cut short while it was looked at: what was read is not the file.
    bool CutShort() const { return mapped_ && mapped_->cut_short(); }

private:
    std::string text_;
    std::unique_ptr<MappedFile> mapped_;
};

// The whole file, or nothing when it cannot be opened or read; error then receives the
// system's error number (ENOENT for a file that does not exist).
std::optional<FileText> ReadFileText(const std::string& name, int* error = nullptr);

}  // namespace korva::gui
