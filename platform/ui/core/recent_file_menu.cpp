/*
 * Cuts a path to a menu width, puts the entry's number before it, and maps a command id back to
 * the name at that index.
 */
#include "platform/ui/core/recent_file_menu.h"

namespace korva::ui {

std::string abbreviate_path(const std::string& path, int width) {
    if (width < 4 || static_cast<int>(path.size()) <= width) return path;
    const size_t separator = path.find('/', 1);
    // The start is kept only if at least one character of the end still fits: with the separator
    // at 5, "/home/..." takes 9 of 30 and leaves 21.
    std::string head = separator != std::string::npos && static_cast<int>(separator) + 4 < width ? path.substr(0, separator + 1) : "";
    head += "...";
    const size_t tail = static_cast<size_t>(width) - head.size();
    return head + path.substr(path.size() - tail);
}

std::string recent_file_menu_text(int index, const std::string& path, int width) {
    return "&" + std::to_string(index + 1) + " " + abbreviate_path(path, width);
}

std::string recent_file_for_command(const RecentFiles& files, int id) {
    const int index = id - kIdFileMruFirst;
    if (index < 0 || index >= static_cast<int>(files.names().size())) return "";
    return files.names()[static_cast<size_t>(index)];
}

}  // namespace korva::ui
