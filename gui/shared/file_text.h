// A data file's text for the reader, which looks at it while the file is opened: a large file
// mapped (not copied into fresh memory, which costs more than reading it), a smaller one read;
// with the file's state when it was opened, so that a file another program changed since (its
// values then not those the reader looked at, or a mixture) can be told.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"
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
    // Whether the file is no longer as it was opened (written, replaced or removed since: its
    // path's stamp moved); false for a text not read from a file or whose stamp the system did
    // not tell.
    bool ChangedSinceOpened() const;
    // The host path and stamp at the open of the file the text was read from.
    void SetOrigin(std::string hostPath, FileStamp opened) {
        hostPath_ = std::move(hostPath);
        opened_ = opened;
    }

private:
    std::string text_;
    std::unique_ptr<MappedFile> mapped_;
    std::string hostPath_;
    std::optional<FileStamp> opened_;
};

// The whole file, or nothing when it cannot be opened or read; error then receives the
// system's error number (ENOENT for a file that does not exist).
std::optional<FileText> ReadFileText(const std::string& name, int* error = nullptr);

}  // namespace korva::gui
