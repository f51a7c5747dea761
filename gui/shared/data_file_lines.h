// The lines of a dictionary or data file as the windowed programs read them: split by the file
// format's line rule (CR LF or LF, a byte-order mark passed over, character 26 ending the file),
// each with its tabs widened to the next of columns 9, 17, ...; and the faults for which the
// windows refuse a file (a byte no text holds, a line ended by a CR alone, a line longer than
// the reader takes), each named with its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/shared/file_text.h"
#include "gui/shared/text_check.h"

namespace korva::gui {

class FileLines {
public:
    FileLines() = default;
    explicit FileLines(std::string text);
    explicit FileLines(FileText text);

    size_t size() const { return lines_.size(); }
    std::string_view line(size_t i) const { return i < lines_.size() ? lines_[i] : std::string_view(); }
    const std::vector<std::string_view>& lines() const { return lines_; }
    // The columns of the longest line: with the tabs widened, the record length the file format
    // gives a file whose definition leaves it open.
    size_t LongestLine() const { return longest_; }
    // The first fault of the file, lines longer than maxLine columns (tabs widened) among them.
    TextFault Fault(size_t maxLine) const;
    // The lines after an end-of-file mark, which are not read.
    int64_t LinesAfterEndMark() const { return linesAfterMark_; }
    // Whether the file was cut short while its lines were looked at (FileText::CutShort).
    bool CutShort() const;
    // Whether the file is no longer as it was when its lines were taken (FileText::ChangedSinceOpened).
    bool ChangedSinceOpened() const;

private:
    // The text and the widened copies of its lines that held tabs, which the lines view; shared,
    // so that a copy of the lines views the same bytes.
    struct Storage;
    std::shared_ptr<const Storage> storage_;
    std::vector<std::string_view> lines_;
    TextFault foreign_, loneCr_;
    int64_t linesAfterMark_ = 0;
    size_t longest_ = 0;
};

}  // namespace korva::gui
