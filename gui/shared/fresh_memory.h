// The large buffers of a pass over the cases (the file's text, the value matrix). The system
// supplies a page of fresh memory at its first write, and on the virtual machines the windows
// often run on that costs more than the work then written into it; several threads are supplied
// faster than one, so a buffer's room is supplied on the passes' threads before it is written.
#pragma once

#include <cstddef>

#include "platform/large_pages.h"

namespace korva::gui {

// The pages under [data, data + bytes) supplied on the passes' threads, each its own part;
// a small buffer is left to its first write.
void SupplyOnThreads(void* data, size_t bytes);

// Room for n elements, on large pages and supplied on the passes' threads; nothing when the
// buffer has that room already.
template <class Buffer>
void ReserveSupplied(Buffer& buffer, size_t n) {
    if (buffer.capacity() >= n) return;
    reserve_on_large_pages(buffer, n);
    SupplyOnThreads(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}

}  // namespace korva::gui
