// Large buffers backed by large pages. Where the system counts every first write to a small
// page of fresh memory (costly in a virtual machine), filling a buffer of tens of megabytes
// costs far more than the work it holds; asked for before the buffer is first written, large
// pages take most of that away.
#pragma once

#include <cstddef>

namespace korva {

// Asks for large pages under the whole large pages inside [data, data + bytes); nothing
// happens where the system has none or the range holds none.
void advise_large_pages(void* data, std::size_t bytes);

// Has the system supply the pages under [data, data + bytes) now, as a first write would,
// without writing them; nothing where it cannot. The caller's thread does the system's work, so
// that a buffer's room can be supplied by several threads at once before it is written.
void supply_pages(void* data, std::size_t bytes);

// Room for n elements in a vector or string, asked for on large pages before it is written;
// nothing when the buffer has that room already (kept from earlier use, it has been written).
template <class Buffer>
void reserve_on_large_pages(Buffer& buffer, std::size_t n) {
    if (buffer.capacity() >= n) return;
    buffer.reserve(n);
    advise_large_pages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace korva
