// A large file's bytes mapped read-only, for a reader that looks at them without copying them
// into fresh memory. A file cut short by another program while it is mapped would end the
// process at the first look past its new end; here those pages read as zeros instead, and the
// mapping says so: what was read is then not the file, and the reader refuses it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace korva {

class MappedFile {
public:
    // The first size bytes (size > 0) of the open file fd, or nothing where the system cannot
    // map them or too many files are mapped at once. fd stays the caller's: it may be closed at
    // once, the mapping keeps the file's bytes until it is destroyed.
    static std::unique_ptr<MappedFile> map(int fd, std::size_t size);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }
    // Whether a page past the file's end was looked at since the mapping was made.
    bool cut_short() const;

private:
    MappedFile(const char* data, std::size_t size, int slot) : data_(data), size_(size), slot_(slot) {}

    const char* data_;
    std::size_t size_;
    int slot_;
};

}  // namespace korva
