// Settings files of sections and keys ("[section]" lines, "key=value" lines, ';' comments), read
// and written the way the programs expect: names without regard to case, values trimmed and
// unquoted, the default when the file, section or key is missing, writes in place (order and
// comments kept, new keys at the end of their section, new sections at the end), CR LF lines,
// each write complete at once (a temporary file renamed over the old one).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korva::ui {

// Copies the value (or def) into buf, cut to size - 1 characters; returns the count copied.
int get_private_profile_string(std::string_view section, std::string_view key,
                               std::string_view def, char* buf, int size, const std::string& path);

// The value read as a decimal integer (leading digits), def when missing.
int get_private_profile_int(std::string_view section, std::string_view key, int def,
                            const std::string& path);

// Sets key in section; a null value removes the key. False when the file cannot be written.
bool write_private_profile_string(std::string_view section, std::string_view key,
                                  const char* value, const std::string& path);

// Sets several keys of one section in order, the file written once: the same file as one
// write_private_profile_string per key, all or nothing. False when the file cannot be written.
bool write_private_profile_keys(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& keys,
                                const std::string& path);

// The directory of the running program ("next to the program"), without a trailing '/'.
std::string module_directory();

}  // namespace korva::ui
