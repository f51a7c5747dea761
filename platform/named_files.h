// Files by engine name: maps the name with the path adapter and opens, deletes or names the
// file on the platform record's file system, or hands out the null or console device.
// The Win32 handle layer and the numbered units both open their files here.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace korva {

// Opens the file an engine name denotes; nullptr with the errno value in error on failure.
std::unique_ptr<File> open_named(std::string_view name, FileAccess access,
                                 FileDisposition disposition, int& error);
// Deletes the file an engine name denotes (devices are never deleted); 0 or an errno value.
int remove_named(std::string_view name);
// Whether the file an engine name denotes exists (a device always does): the same mapping as
// opening, so that a name found here opens.
bool exists_named(std::string_view name);
// Absolute host name of the file an engine name denotes; the name itself for a device.
std::string full_name_of(std::string_view name);

}  // namespace korva
