// The Win32 file calls that the engine's file manager is written against, over the platform
// file system: CreateFileA, ReadFile, WriteFile, SetFilePointer, CloseHandle, DeleteFileA and
// GetLastError, with the flags it passes. Handles are small numbers into the platform
// record's handle table; GetLastError gives the errno value of the last failed call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace korva {

using HANDLE = std::intptr_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = bool;

constexpr HANDLE INVALID_HANDLE_VALUE = -1;
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1u;
constexpr DWORD FILE_SHARE_WRITE = 0x2u;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Open files by handle; handle h is entry h - 1, so no valid handle is 0.
class HandleTable {
public:
    HANDLE add(std::unique_ptr<File> file);
    File* find(HANDLE handle) const;
    // Closes and frees the handle; 0 or an errno value (EBADF for an unknown handle).
    int close(HANDLE handle);
    // Closes every handle still open (the process is ending), once before_close_all has run.
    void close_all();
    // Stops what reads handles on other threads, so that no file closes under a read.
    std::function<void()> before_close_all;
    // Gathers the writes of the handle's file from now on (gathered_file.h); false for no file.
    bool gather(HANDLE handle);
    // The handle of an open file that is the host file identity names; 0 for none.
    HANDLE handle_holding(const FileIdentity& identity) const;

private:
    std::vector<std::unique_ptr<File>> files_;
};

// Opens name (share modes are accepted and need nothing here); INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileA(std::string_view name, DWORD access, DWORD share, const void* security,
                   DWORD disposition, DWORD attributes, HANDLE template_file);
// Reads up to n bytes; *read OUT the count (0 at end of file). FALSE on an error.
BOOL ReadFile(HANDLE file, void* buffer, DWORD n, DWORD* read, void* overlapped);
// Writes n bytes; *written OUT the count. FALSE on an error, a short write included.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD n, DWORD* written, void* overlapped);
// Moves the position; the new position, or INVALID_SET_FILE_POINTER.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method);
// Sends what the handle's file still holds (its gathered writes). FALSE on an error.
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE file);
BOOL DeleteFileA(std::string_view name);
DWORD GetLastError();

}  // namespace korva
