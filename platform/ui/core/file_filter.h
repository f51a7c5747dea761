// File dialog filters written as "text|pattern|text|pattern||" (patterns separated by ';').
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korva::ui {

struct FileFilter {
    std::string text;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Pairs up to the first empty text; a text without a pattern is dropped.
std::vector<FileFilter> parse_file_filter(std::string_view filter);

}  // namespace korva::ui
