// Opening by engine name, with the two devices the engine's names can denote.
#include "platform/named_files.h"

#include <cerrno>
#include <istream>
#include <ostream>

#include "platform/path_adapter.h"
#include "platform/platform.h"

namespace korva {

namespace {

// "NUL" and the printers: writes vanish, reads find end of file.
class NullDevice final : public File {
public:
    std::int64_t read(void*, std::size_t) override { return 0; }
    std::int64_t write(const void*, std::size_t n) override { return static_cast<std::int64_t>(n); }
    std::int64_t seek(std::int64_t, SeekOrigin) override { return 0; }
    std::int64_t size() override { return 0; }
    int close() override { return 0; }
};

// "CON": writes to the console output, reads from the console input.
class ConsoleDevice final : public File {
public:
    std::int64_t read(void* buffer, std::size_t n) override {
        std::istream& in = *PLATFORM.console_in;
        in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(n));
        return in.gcount();
    }
    std::int64_t write(const void* buffer, std::size_t n) override {
        std::ostream& out = *PLATFORM.console_out;
        out.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(n));
        out.flush();
        if (!out) {
            last_error_ = EIO;
            return -1;
        }
        return static_cast<std::int64_t>(n);
    }
    std::int64_t seek(std::int64_t, SeekOrigin) override { return 0; }
    std::int64_t size() override { return 0; }
    int close() override { return 0; }
};

// A new file, or one emptied, while a step runs: it is written under a temporary name. A file
// opened to be kept and written in place, a device or a pipe is opened as it stands.
bool creates_staged(const std::string& path, FileDisposition disposition) {
    if (!PLATFORM.staged.active() || PLATFORM.staged.staged(path)) return false;
    if (!PLATFORM.files->plain_or_absent(path)) return false;
    const bool exists = PLATFORM.files->exists(path);
    return disposition == FileDisposition::CreateAlways ||
           (disposition == FileDisposition::CreateNew && !exists) ||
           (disposition == FileDisposition::OpenAlways && !exists);
}

}  // namespace

std::unique_ptr<File> open_named(std::string_view name, FileAccess access,
                                 FileDisposition disposition, int& error) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    error = 0;
    switch (mapped.kind) {
        case PathKind::Null:
            return std::make_unique<NullDevice>();
        case PathKind::Console:
            return std::make_unique<ConsoleDevice>();
        case PathKind::File:
            if (access != FileAccess::Read) {
                if (auto refused = PLATFORM.outputs.conflict(mapped.path)) {
                    if (PLATFORM.outputs.refused) PLATFORM.outputs.refused(name, *refused);
                    error = EBUSY;
                    return nullptr;
                }
                std::unique_ptr<File> file;
                const bool staged = creates_staged(mapped.path, disposition);
                if (staged) file = PLATFORM.staged.create(mapped.path, access, error);
                // A folder that takes no new file may hold one to write over: written in place.
                if (!file && (!staged || (error == EACCES && PLATFORM.files->exists(mapped.path))))
                    file = PLATFORM.files->open(PLATFORM.staged.current(mapped.path), access,
                                                disposition, error);
                if (file) PLATFORM.outputs.wrote(mapped.path);
                return file;
            }
            return PLATFORM.files->open(PLATFORM.staged.current(mapped.path), access, disposition,
                                        error);
        case PathKind::Refused:
            break;
    }
    error = mapped.error;
    return nullptr;
}

int remove_named(std::string_view name) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind == PathKind::File && PLATFORM.staged.staged(mapped.path))
        return PLATFORM.staged.remove(mapped.path);
    if (mapped.kind == PathKind::File) return PLATFORM.files->remove(mapped.path);
    return mapped.kind == PathKind::Refused ? mapped.error : EPERM;
}

bool exists_named(std::string_view name) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind == PathKind::File)
        return PLATFORM.staged.staged(mapped.path) || PLATFORM.files->exists(mapped.path);
    return mapped.kind != PathKind::Refused;
}

std::string full_name_of(std::string_view name) {
    MappedPath mapped = map_path(name, *PLATFORM.files);
    if (mapped.kind == PathKind::File) return PLATFORM.files->full_name(mapped.path);
    return std::string(name.substr(0, name.find('\0')));
}

}  // namespace korva
