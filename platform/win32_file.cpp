// The Win32 file calls over the platform file system and the path adapter.
#include "platform/win32_file.h"

#include <cerrno>

#include "platform/gathered_file.h"
#include "platform/named_files.h"
#include "platform/platform.h"
#include "platform/stop_signals.h"

namespace korva {

namespace {

// Returns false so that a BOOL call can record its error and return in one statement; calls that
// return a handle or a position use it only for the record. The codes are errno values.
BOOL fail(int error) {
    PLATFORM.last_error = error;
    return false;
}

}  // namespace

// A handle is its slot's index plus one, so 0 is never a handle. The lowest free slot is taken
// first: with handles 1, 2 and 3 open, closing 2 makes the next file 2 again.
HANDLE HandleTable::add(std::unique_ptr<File> file) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!files_[i]) {
            files_[i] = std::move(file);
            return static_cast<HANDLE>(i + 1);
        }
    }
    files_.push_back(std::move(file));
    return static_cast<HANDLE>(files_.size());
}

// Gives null for a number out of range and for a slot whose file has been closed.
File* HandleTable::find(HANDLE handle) const {
    if (handle < 1 || static_cast<std::size_t>(handle) > files_.size()) return nullptr;
    return files_[static_cast<std::size_t>(handle - 1)].get();
}

// The slot is freed even when the file's close reports an error, so a second close of the same
// handle gives EBADF.
int HandleTable::close(HANDLE handle) {
    File* file = find(handle);
    if (!file) return EBADF;
    int error = file->close();
    files_[static_cast<std::size_t>(handle - 1)].reset();
    return error;
}

void HandleTable::close_all() {
    // The hook runs first, while the files are still open and their handles still work.
    if (before_close_all) before_close_all();
    for (auto& file : files_) {
        if (file) file->close();
        file.reset();
    }
}

bool HandleTable::gather(HANDLE handle) {
    if (!find(handle)) return false;
    auto& file = files_[static_cast<std::size_t>(handle - 1)];
    // The wrapped file goes back into the same slot, so the handle its user holds stays good.
    file = gather_writes(std::move(file));
    return true;
}

// An identity that is not known matches nothing, not even another unknown one. Returns the lowest
// matching handle, or 0 for none.
HANDLE HandleTable::handle_holding(const FileIdentity& identity) const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i] && identity.known && files_[i]->identity() == identity)
            return static_cast<HANDLE>(i + 1);
    }
    return 0;
}

// The unnamed parameters (sharing, security, flags and template) have no effect here.
HANDLE CreateFileA(std::string_view name, DWORD access, DWORD, const void*, DWORD disposition,
                   DWORD, HANDLE) {
    bool reads = (access & GENERIC_READ) != 0;
    bool writes = (access & GENERIC_WRITE) != 0;
    if (!reads && !writes) {
        fail(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    FileAccess how = reads && writes ? FileAccess::ReadWrite
                     : reads         ? FileAccess::Read
                                     : FileAccess::Write;
    FileDisposition when = disposition == CREATE_ALWAYS ? FileDisposition::CreateAlways
                           : disposition == CREATE_NEW  ? FileDisposition::CreateNew
                           : disposition == OPEN_ALWAYS ? FileDisposition::OpenAlways
                                                        : FileDisposition::OpenExisting;
    // The choice above turns any other value into OpenExisting, so unknown dispositions have to be
    // turned away here, before the file is opened.
    if (disposition != CREATE_ALWAYS && disposition != CREATE_NEW &&
        disposition != OPEN_ALWAYS && disposition != OPEN_EXISTING) {
        fail(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    int error = 0;
    std::unique_ptr<File> file = open_named(name, how, when, error);
    if (!file) {
        fail(error);
        return INVALID_HANDLE_VALUE;
    }
    return PLATFORM.handles.add(std::move(file));
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD n, DWORD* read, void*) {
    honour_stop_signal();
    // Cleared first, so every failure leaves a count of 0. At the end of the file the call
    // succeeds with 0 bytes read.
    if (read) *read = 0;
    File* file = PLATFORM.handles.find(handle);
    if (!file) return fail(EBADF);
    std::int64_t got = file->read(buffer, n);
    if (got < 0) return fail(file->last_error());
    if (read) *read = static_cast<DWORD>(got);
    return true;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD n, DWORD* written, void*) {
    honour_stop_signal();
    if (written) *written = 0;
    File* file = PLATFORM.handles.find(handle);
    if (!file) return fail(EBADF);
    std::int64_t put = file->write(buffer, n);
    if (put < 0) return fail(file->last_error());
    if (written) *written = static_cast<DWORD>(put);
    // A short write is a failure, but the count is already stored: 60 of 100 bytes put gives
    // false, ENOSPC and 60 in written.
    if (static_cast<DWORD>(put) != n) return fail(ENOSPC);
    return true;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distance_high, DWORD method) {
    File* file = PLATFORM.handles.find(handle);
    if (!file || method > FILE_END) {
        fail(file ? EINVAL : EBADF);
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t offset = distance;
    // With a high half given, the low half is unsigned: distance -1 with high 0 means 4294967295,
    // while without a high half it means one byte back. The cast to uint32_t stops the sign from
    // overwriting the high bits.
    if (distance_high)
        offset = (static_cast<std::int64_t>(*distance_high) << 32) |
                 static_cast<std::uint32_t>(distance);
    SeekOrigin origin = method == FILE_BEGIN     ? SeekOrigin::Begin
                        : method == FILE_CURRENT ? SeekOrigin::Current
                                                 : SeekOrigin::End;
    std::int64_t position = file->seek(offset, origin);
    if (position < 0) {
        fail(file->last_error());
        return INVALID_SET_FILE_POINTER;
    }
    // Position 4294967301 is given back as high 1 and low 5; without distance_high the caller gets
    // only the low half.
    if (distance_high) *distance_high = static_cast<LONG>(position >> 32);
    return static_cast<DWORD>(position);
}

BOOL FlushFileBuffers(HANDLE handle) {
    File* file = PLATFORM.handles.find(handle);
    if (!file) return fail(EBADF);
    int error = file->flush();
    return error ? fail(error) : true;
}

BOOL CloseHandle(HANDLE handle) {
    int error = PLATFORM.handles.close(handle);
    return error ? fail(error) : true;
}

BOOL DeleteFileA(std::string_view name) {
    int error = remove_named(name);
    return error ? fail(error) : true;
}

// Successful calls here leave the value alone, so it tells something only right after a call that
// failed.
DWORD GetLastError() { return static_cast<DWORD>(PLATFORM.last_error); }

}  // namespace korva
