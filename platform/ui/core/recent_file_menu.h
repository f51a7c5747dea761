// The recent-file entries of a File menu: commands 57616 and on, one per name of the list, shown
// as "&1 name" with the name cut to a width (its start, "...", then its end).
#pragma once

#include <string>

#include "platform/ui/core/recent_files.h"

namespace korva::ui {

inline constexpr int kIdFileMruFirst = 0xE110;  // 57616

// The shown name: the path itself when it fits, else its first characters up to and including
// the first separator, "..." and as much of its end as fits in width.
std::string abbreviate_path(const std::string& path, int width);
// "&<index + 1> " and the shown name.
std::string recent_file_menu_text(int index, const std::string& path, int width);
// The name of a recent-file command; "" when the id is not one of the list's entries.
std::string recent_file_for_command(const RecentFiles& files, int id);

}  // namespace korva::ui
